// fuzz_actions - feeds arbitrary bytes to the action file reader with the
// menu parser, then walks every menu it read, splits and expands each entry's
// arguments as a command would, and builds their shell argument vectors.
#include "platform/actions.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {
int command(const char *, Action_EvalContext *) { return 0; }
const char *variable(Action_EvalContext *, const Action_StringList *words, void *) {
    // A call with words returns the first one, so input text flows into the expansion. Without
    // words the value holds both quote characters, a dollar sign and parentheses, which the
    // expansion and argument building must cope with.
    return words->count ? words->words[0] : "v'$(x)\"";
}

Action_ToolContext *tool() {
    // Built on the first call and reused for every later input; what belongs to one input lives in
    // the eval context instead.
    static Action_ToolContext *t = [] {
        Action_ToolContext *c = Action_ToolContextCreate();
        for (const char *name : {"CQLEVAL", "SHELL", "MESSAGE", "HELP"})
            Action_ToolContextAddCommand(c, name, command);
        for (const char *name : {"selection", "CQLVariable", "menuDirectory"})
            Action_ToolContextAddVariable(c, name, variable, nullptr);
        return c;
    }();
    return t;
}

int problems = 0;
void onError(CIO_Input *input, const char *message) {
    // A trap aborts the process, which is how the fuzzer learns of a broken rule: each error needs
    // a non-empty message and a position counted from 1.
    if (!message || !*message || CIO_InputLine(input) < 1 || CIO_InputColumn(input) < 1) __builtin_trap();
    ++problems;
}

void walk(const Action_Menu *menu, Action_EvalContext *ctx) {
    if (!menu->title || !menu->key) __builtin_trap();
    for (int i = 0; i < menu->count; ++i) {
        const Action_MenuItem &item = menu->items[i];
        if (item.kind == ACTION_ITEM_MENU) {
            walk(item.submenu, ctx);
        } else if (item.kind == ACTION_ITEM_ENTRY) {
            // The reader checked the arguments: they must split and expand.
            Action_StringList *words = Action_CommandStringListParse(item.arguments);
            if (!words) __builtin_trap();
            for (int w = 0; w < words->count; ++w) {
                char *text = Action_ToolContextDecodeVariables(tool(), ctx, words->words[w]);
                if (!text) __builtin_trap();
                std::free(text);
            }
            Action_CommandStringListDestroy(words);
            // Takes the raw argument string, not the words decoded above, so splitting and
            // expansion are exercised a second time on this path.
            Action_StringList *args = Action_ShellCommandArgs(tool(), ctx, item.arguments);
            if (!args) __builtin_trap();
            Action_CommandStringListDestroy(args);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Action_EvalContext *ctx = Action_EvalContextCreate();
    Action_MenuBar *bar = Action_MenuBarCreate();
    Action_ParserList *list = Action_ParserListCreate();
    Action_ParserListAddActionData(list, "MENU", Action_MenuBarParse, bar);
    CIO_Input *in = StringInput_CreateBytes(reinterpret_cast<const char *>(data), size, "fuzz.act");
    // The counter outlives a call, so a count left from the previous input would upset both checks
    // below.
    problems = 0;
    int ok = Action_LoadActions(tool(), ctx, list, in, onError);
    // The comparison yields 1 or 0, so a clean load must return exactly 1 and one with errors 0.
    if (ok != (problems == 0)) __builtin_trap();
    if (problems > ACTION_MAX_ERRORS + 1) __builtin_trap();
    // Runs after a failed load too, so menus kept despite errors must also be well formed.
    for (int i = 0; i < Action_MenuBarCount(bar); ++i) walk(Action_MenuBarGet(bar, i), ctx);
    CIO_InputDestroy(in);
    Action_ParserListDestroy(list);
    Action_MenuBarDestroy(bar);
    Action_EvalContextDestroy(ctx);
    return 0;
}

// menus.cpp - MENU sections of action files built into window menus: the
// toolkit's section parser and the entries that run their commands.
#include "platform/actions.h"
#include "platform/kernel.hpp"
#include "platform/toolkit.h"

#include <deque>
#include <memory>
#include <string>

namespace {

struct ContextDeleter {
    void operator()(Action_EvalContext *c) const { Action_EvalContextDestroy(c); }
};

// What picking one entry runs.
struct Entry {
    Action_ToolContext *tool;
    Action_EvalContext *context; // one of the store's contexts
    std::string command;
    std::string arguments;
};

// Entries and their contexts live as long as the program: menus are never
// taken apart, and the toolkit's key table points at them.
struct Store {
    std::deque<std::unique_ptr<Action_EvalContext, ContextDeleter>> contexts;
    std::deque<Entry> entries;
    unsigned long keys = 0;
};

Store &store() {
    static Store s;
    return s;
}

void runEntry(void *data) {
    auto *e = static_cast<Entry *>(data);
    if (!e) return;
    int rc = Action_ToolContextRunCommand(e->tool, e->context, e->command.c_str(), e->arguments.c_str());
    if (rc != 0) WDraw_Bell();
}

struct Builder {
    const Action_Section *section;
    Action_EvalContext *context;
    bool full = false; // the menu ids ran out

    void fill(WMenu *menu, const Action_Menu *from) {
        for (int i = 0; i < from->count && !full; ++i) {
            const Action_MenuItem &item = from->items[i];
            switch (item.kind) {
            case ACTION_ITEM_SEPARATOR: WMenu_AddSeparator(menu); break;
            case ACTION_ITEM_MENU:
                if (WMenu *sub = WMenu_CreateMenu(menu, item.title, item.key)) fill(sub, item.submenu);
                break;
            case ACTION_ITEM_ENTRY: {
                Store &s = store();
                // Every entry gets a key of its own: two files may give their
                // entries the same key names.
                std::string key = "action:" + std::to_string(++s.keys) + ":" + (item.key ? item.key : "");
                if (!WMenu_CreateEntry(menu, item.title, key.c_str())) {
                    full = true;
                    Action_SectionError(section, item.line, item.column,
                                        "no more menu entries can be made: this entry and the rest of the "
                                        "section are left out");
                    break;
                }
                s.entries.push_back(Entry{section->tool, context, item.command ? item.command : "",
                                          item.arguments ? item.arguments : ""});
                WMenu_Key(key.c_str(), runEntry, &s.entries.back());
                break;
            }
            default: break;
            }
        }
    }
};

} // namespace

extern "C" int WMenu_ParseMenuDescription(const Action_Section *section) {
    if (!section) return 0;
    Action_Menu *menu = Action_MenuParse(section);
    if (!menu) return 0;
    // A failure is shown by the guard; the section says where (-1).
    int ok = query::kernel::guard("WMenu_ParseMenuDescription", -1, [&] {
        auto *into = static_cast<WMenu *>(Action_EvalContextGetParam(section->context, "WMenu_MenuContext"));
        if (into) {
            Store &s = store();
            s.contexts.emplace_back(Action_EvalContextCopy(section->context));
            Action_EvalContext *context = s.contexts.back().get();
            if (!context) return -1;
            if (WMenu *top = WMenu_CreateMenu(into, menu->title, menu->key)) {
                Builder b{section, context};
                b.fill(top, menu);
            }
        }
        return 1;
    });
    if (ok < 0) {
        Action_SectionError(section, section->line, section->column, "out of memory: the menu is left out");
        ok = 0;
    }
    Action_MenuDestroy(menu);
    return ok;
}

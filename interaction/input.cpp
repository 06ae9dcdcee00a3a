// input.cpp - the input values dialog: one line per item, made from the
// line templates inside a pane that scrolls when the lines are taller than
// the screen allows, laid out after the widest prompt; OK, Cancel, Reset,
// Default and Help; Enter is OK, Escape the close box, Tab goes from line
// to line and on to the buttons.
#include "interaction/input.h"

#include "core/tool_dialogs.h"
#include "platform/kernel/messages.h"
#include "platform/kernel.h"
#include "platform/kernel.hpp"
#include "resources/resources.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <memory>
#include <string>
#include <vector>

namespace {

// Runs one modal dialog that asks for a list of values and stores the answers back into the items.
// Query_QueryInputValues fills a single shared state record and starts the modal loop. dialogProc
// then builds one child window per item, lays the windows out and chains them for Tab. Values
// travel from an item through the value callback to its control, and come back as the item's
// result only when OK is accepted. Since the exported functions and the window procedures share
// that one record, a second dialog cannot run beside the first.
struct Line {
    int kind;
    WDraw_Win *window;
    QueryInputItem *item;
};

// Everything the window procedures need during one run. The item list and the client data belong
// to the caller. The help key is not touched by a run, so it holds for later dialogs until it is
// set again.
struct InputDialog {
    void *parent = nullptr;
    std::string title;
    QueryInputList *items = nullptr;
    QueryInputOkCallback ok = nullptr;
    QueryInputCancelCallback cancel = nullptr;
    QueryInputValueCallback toWidget = nullptr;
    QueryInputPasteCallback paste = nullptr;
    void *clientData = nullptr;
    // Also the busy mark: while it is set, Query_QueryInputValues refuses to start another dialog.
    WDraw_Win *window = nullptr;
    std::vector<Line> lines;
    // The top edge for the next line window. After the last line it is the height of all lines
    // together, which layout relies on.
    int nextTop = 4;
    // False from the start of a run until the line windows are destroyed. It keeps the destroy
    // message and the end of the run from cleaning up a second time.
    bool cleaned = true;
    bool hasHelpKey = false;
    std::string helpKey;
};

InputDialog &state() {
    static InputDialog d;
    return d;
}

// The lines area stops growing at this many text lines; beyond, it scrolls.
constexpr int kMaxVisibleLines = 34;

// A kind without a template gets no line at all, so its item is neither shown nor written. A new
// kind needs a case here and in controlsOf, showValue and QueryInputValues_Action.
const WDialog_Resource *templateOf(int kind) {
    switch (kind) {
    case QUERY_INPUT_SEPARATOR: return &IDD_QUERY_INPUT_SEPARATOR;
    case QUERY_INPUT_BOOLEAN: return &IDD_QUERY_INPUT_BOOLEAN;
    case QUERY_INPUT_STRING: return &IDD_QUERY_INPUT_STRING;
    case QUERY_INPUT_REFERENCE: return &IDD_QUERY_INPUT_REFERENCE;
    case QUERY_INPUT_MENU: return &IDD_QUERY_INPUT_MENU;
    case QUERY_INPUT_LIST: return &IDD_QUERY_INPUT_LIST;
    case QUERY_INPUT_FILE: return &IDD_QUERY_INPUT_FILE;
    case QUERY_INPUT_CHECK: return &IDD_QUERY_INPUT_CHECK;
    default: return nullptr;
    }
}

// The controls of a line besides its prompt, in Tab order.
std::vector<int> controlsOf(int kind) {
    // layout moves exactly these controls and tabOrder visits them, so a control left out would
    // keep its template position and stay out of the Tab chain. A separator has none.
    switch (kind) {
    case QUERY_INPUT_BOOLEAN: return {IDC_QUERY_INPUT_TRUE, IDC_QUERY_INPUT_FALSE};
    case QUERY_INPUT_STRING: return {IDC_QUERY_INPUT_STRING};
    case QUERY_INPUT_REFERENCE: return {IDC_QUERY_INPUT_REFERENCE, IDC_QUERY_INPUT_PASTE};
    case QUERY_INPUT_MENU: return {IDC_QUERY_INPUT_MENU};
    case QUERY_INPUT_LIST: return {IDC_QUERY_INPUT_LIST};
    case QUERY_INPUT_FILE: return {IDC_QUERY_INPUT_FILE, IDC_QUERY_INPUT_BROWSE};
    case QUERY_INPUT_CHECK: return {IDC_QUERY_INPUT_CHECK};
    default: return {};
    }
}

// The list's words are item pointers here. An index past the end, or a missing list, gives null,
// as does a zero word; the caller skips these.
QueryInputItem *itemAt(size_t i) {
    QueryInputList *items = state().items;
    return items && i < items->count ? reinterpret_cast<QueryInputItem *>(items->words[i]) : nullptr;
}

std::string textOf(WDraw_Win *control) {
    // The control hands out a malloc'd text; the pointer releases it even when building the string
    // throws. A null text reads as empty.
    std::unique_ptr<char, void (*)(void *)> t(WText_String(control), std::free);
    std::string s = t ? t.get() : "";
    return s;
}

// Sets a text field from the value callback's new text.
void setText(WDraw_Win *field, uintptr_t w) {
    // Takes the text over: it must be a malloc'd block that nobody else will free. Null empties
    // the field.
    char *text = reinterpret_cast<char *>(w);
    WText_SetString(field, text ? text : "");
    std::free(text);
}

bool isNumeric(CQL_Type t) { return t == CQL_integerType || t == CQL_numberType; }

// What a line of integer or number type accepts: a text that reads back as
// a value of its type, "undef" or nothing (no value); prefixes of those may
// still be typed on.
int checkNumber(const char *text, void *data) {
    return query::kernel::guard("QueryInputValues", 0, [&] {
        auto *item = static_cast<QueryInputItem *>(data);
        std::string t = text ? text : "";
        // The answers are 2 for a complete text, 1 for one that may still become complete and 0
        // for one that cannot. Empty and "undef" are complete, because a line may be left without
        // a value.
        if (t.empty() || t == "undef") return 2;
        // Lets "undef" be typed letter by letter: "un" matches the first two letters and gives 1,
        // while "ux" goes on to the number checks.
        if (std::string("undef").compare(0, t.size(), t) == 0) return 1;
        // A comma is never read as part of a number (not as a decimal mark,
        // not as a thousands separator): OK says so.
        if (t.find(',') != std::string::npos) return 1;
        CQL_Type type = item->type;
        CQL_Value v = type->fromText(t.c_str());
        bool defined = !type->isNull(v);
        // A number must also be finite, so a text that reads as infinity or NaN is not taken as
        // complete.
        if (defined && type == CQL_numberType && !std::isfinite(CQL_ToFloat(v))) defined = false;
        if (defined) return 2;
        // A number on its way: sign, digits, one point, an exponent being typed.
        size_t i = 0;
        // Reached only by texts that do not read back as a value. In a number line "-", "1e" and
        // "1e+" give 1, because more digits may follow; "12x" gives 0 at the x. An integer line
        // gives 0 for a point or an exponent.
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        bool point = false, exponent = false;
        for (; i < t.size(); ++i) {
            char c = t[i];
            if (c >= '0' && c <= '9') continue;
            if (type == CQL_numberType && c == '.' && !point && !exponent) point = true;
            else if (type == CQL_numberType && (c == 'e' || c == 'E') && !exponent && i > 0) {
                exponent = true;
                // Steps over the sign that follows the e, which the loop would otherwise refuse,
                // since signs are accepted only at the front and here.
                if (i + 1 < t.size() && (t[i + 1] == '+' || t[i + 1] == '-')) ++i;
            } else
                return 0;
        }
        return 1;
    });
}

// Why OK refuses the text of a number line.
std::string whyNoNumber(const QueryInputItem *item, const std::string &text) {
    // The most specific reason wins. A comma is reported first, so "1,5" in a number line gets the
    // comma message. An integer text of only signs and digits with at least one digit was refused
    // for its value, not its form, and gets the undefined message. A lone "-" has no digit and
    // keeps the general one.
    const bool integer = item->type == CQL_integerType;
    const std::string prompt = item->prompt ? item->prompt : "";
    const char *key = integer ? "query:InputNoInteger" : "query:InputNoNumber";
    if (text.find(',') != std::string::npos) key = integer ? "query:InputIntegerComma" : "query:InputNumberComma";
    else if (integer && text.find_first_not_of("+-0123456789") == std::string::npos &&
             text.find_first_of("0123456789") != std::string::npos)
        key = "query:InputIntegerUndefined";
    return query::message(key, {text, prompt});
}

// The state of a line's control for the value callback's answer `w`.
void showValue(const Line &line, uintptr_t w) {
    // The meaning of the word depends on the kind: a truth value, a text that setText frees, a
    // signed position, or a pointer to a list of indices that is only read here.
    WDraw_Win *win = line.window;
    switch (line.kind) {
    case QUERY_INPUT_BOOLEAN:
        WCheckB_On(WDialog_Item(win, w ? IDC_QUERY_INPUT_TRUE : IDC_QUERY_INPUT_FALSE), 1);
        break;
    case QUERY_INPUT_STRING: setText(WDialog_Item(win, IDC_QUERY_INPUT_STRING), w); break;
    case QUERY_INPUT_REFERENCE: setText(WDialog_Item(win, IDC_QUERY_INPUT_REFERENCE), w); break;
    case QUERY_INPUT_FILE: setText(WDialog_Item(win, IDC_QUERY_INPUT_FILE), w); break;
    case QUERY_INPUT_MENU:
        WEnum_SetPos(WDialog_Item(win, IDC_QUERY_INPUT_MENU), static_cast<int>(static_cast<intptr_t>(w)));
        break;
    case QUERY_INPUT_LIST: {
        WDraw_Win *list = WDialog_Item(win, IDC_QUERY_INPUT_LIST);
        int n = WList_Count(list);
        // Clears the old selection first, so that Reset and Default replace it instead of adding
        // to it. A value list of 0 and 2 then selects the first and the third entry; a null list
        // leaves nothing selected.
        for (int i = 0; i < n; ++i) WList_SetSelected(list, i, 0);
        auto *indices = reinterpret_cast<QueryInputList *>(w);
        for (size_t i = 0; indices && i < indices->count; ++i)
            WList_SetSelected(list, static_cast<int>(indices->words[i]), 1);
        break;
    }
    case QUERY_INPUT_CHECK: WCheckB_On(WDialog_Item(win, IDC_QUERY_INPUT_CHECK), w ? 1 : 0); break;
    default: break;
    }
}

// Asks the host for the word a control should show in place of the stored value; without a
// callback the stored value is used as it is.
uintptr_t widgetValue(QueryInputItem *item, uintptr_t value) {
    QueryInputValueCallback f = state().toWidget;
    return f ? f(item, value) : value;
}

void createLine(WDraw_Win *pane, QueryInputItem *item) {
    InputDialog &d = state();
    int kind = static_cast<int>(item->kind);
    const WDialog_Resource *res = templateOf(kind);
    if (!res) return;
    WDraw_Win *line = WDialog_CreateChild(res, pane, QueryInputItem_DialogProc);
    if (!line) return;
    // The item is attached only after the window exists, so QueryInputItem_DialogProc must cope
    // with messages that arrive before it.
    WDraw_SetUserData(line, item);
    int r[4];
    WDraw_GetGeometry(line, r);
    int width = 0, height = 0;
    WDraw_GetWidgetMetrics(d.window, &width, &height);
    // The line starts as wide as the dialog's template and keeps its own height; layout adjusts
    // the width once all prompts are known.
    WDraw_SetGeometry(line, 0, d.nextTop, width, r[3]);
    d.nextTop += r[3];
    WText_SetString(WDialog_Item(line, IDC_QUERY_INPUT_PROMPT), item->prompt ? item->prompt : "");
    Line l{kind, line, item};
    // A list's value is a pointer to its indices and goes to showValue directly below, so the
    // callback is not asked for it here.
    uintptr_t w = kind == QUERY_INPUT_LIST ? 0 : widgetValue(item, item->value);
    switch (kind) {
    case QUERY_INPUT_MENU:
    case QUERY_INPUT_LIST: {
        WDraw_Win *list = WDialog_Item(line, kind == QUERY_INPUT_MENU ? IDC_QUERY_INPUT_MENU : IDC_QUERY_INPUT_LIST);
        for (size_t i = 0; item->choices && i < item->choices->count; ++i)
            WList_Add(list, reinterpret_cast<const char *>(item->choices->words[i]));
        // A list line shows the indices its value holds.
        showValue(l, kind == QUERY_INPUT_LIST ? item->value : w);
        break;
    }
    case QUERY_INPUT_STRING:
        if (isNumeric(item->type)) WText_SetValidator(WDialog_Item(line, IDC_QUERY_INPUT_STRING), checkNumber, item);
        showValue(l, w);
        break;
    default: showValue(l, w); break;
    }
    // Only lines whose window was made get into this list, and all later work (layout, Tab order,
    // OK, Reset) goes through it.
    d.lines.push_back(l);
}

// Widens the lines after the widest prompt and places the group box and the
// buttons below them.
void layout() {
    // Must run once per dialog, after all lines exist: it shifts controls from where they stand,
    // so a second run would shift them again.
    InputDialog &d = state();
    int bx = 6, by = 13;
    WDialog_BaseUnits(d.window, &bx, &by);
    int p = 0;
    for (const Line &l : d.lines)
        p = std::max(p, WDraw_TextWidth(WDialog_Item(l.window, IDC_QUERY_INPUT_PROMPT),
                                        l.item->prompt ? l.item->prompt : ""));
    // The templates are taken to leave 6 base units for the prompt; delta is what the widest
    // prompt needs beyond that. With bx 6 and a widest prompt of 50 pixels it is 50 - 36 = 14.
    // With a prompt of 20 it is -16, and the controls move left.
    int delta = p - 6 * bx;
    // A separator's text has the whole line.
    int width = 0, height = 0;
    WDraw_GetWidgetMetrics(d.window, &width, &height);
    // The dialog grows for long prompts but does not shrink for short ones: a delta of 14 widens
    // it by 14, one of -16 leaves it as it is.
    if (p >= 6 * bx) width += delta;
    int linesHeight = d.nextTop;
    // With by 13 the pane stops at 34 * 13 = 442 pixels. Taller content scrolls, and the window
    // then gets extra width for the scroll bar, so that the bar does not cover the lines.
    int visible = std::min(linesHeight, kMaxVisibleLines * by);
    bool scrolls = visible < linesHeight;
    int scrollBar = scrolls ? 2 * bx + 4 : 0;
    int top = 4;
    for (const Line &l : d.lines) {
        int r[4];
        WDraw_GetGeometry(l.window, r);
        WDraw_SetGeometry(l.window, 0, top, r[2] + delta, r[3]);
        top += r[3];
        WDraw_Win *prompt = WDialog_Item(l.window, IDC_QUERY_INPUT_PROMPT);
        int pr[4];
        WDraw_GetGeometry(prompt, pr);
        if (l.kind == QUERY_INPUT_SEPARATOR) {
            // A separator has no controls beside its text, so the prompt may run to the right edge
            // less one base unit, and is never narrower than the widest prompt.
            WDraw_SetGeometry(prompt, pr[0], pr[1], std::max(p, width - pr[0] - bx), pr[3]);
            continue;
        }
        WDraw_SetGeometry(prompt, pr[0], pr[1], p, pr[3]);
        for (int id : controlsOf(l.kind)) {
            WDraw_Win *c = WDialog_Item(l.window, id);
            int cr[4];
            WDraw_GetGeometry(c, cr);
            WDraw_SetGeometry(c, cr[0] + delta, cr[1], cr[2], cr[3]);
        }
    }
    int clientWidth = width + scrollBar;
    int bottom = visible;
    WDraw_Win *pane = WDialog_Item(d.window, IDC_QUERY_INPUT_LINES);
    WDraw_SetGeometry(pane, 0, 0, clientWidth, visible);
    // The content keeps the full height of the lines even when the pane is cut; that difference is
    // what scrolls.
    WPane_SetContentSize(pane, width, linesHeight + (scrolls ? 4 : 0));
    WDraw_ResizeWindow(d.window, clientWidth, bottom + static_cast<int>(3.5 * by));

    int w = clientWidth, dd = w - 2 * bx;
    WDraw_SetGeometry(WDialog_Item(d.window, IDC_QUERY_INPUT_GROUP), bx / 2, bottom, w - bx, 3 * by);
    // The left edges spread the five buttons over the width. With w 300 and bx 6, dd is 288 and
    // they are 6, 69, 132, 195 and 258.
    const int xs[] = {bx, dd / 4 - bx / 2, dd / 2 - 2 * bx, 3 * dd / 4 - static_cast<int>(3.5 * bx), dd - 5 * bx};
    const int ids[] = {IDC_QUERY_INPUT_OK, IDC_QUERY_INPUT_CANCEL, IDC_QUERY_INPUT_RESET, IDC_QUERY_INPUT_DEFAULT,
                       IDC_QUERY_INPUT_HELP};
    // Buttons are 6 bx wide, or wider when a caption needs it; Help keeps to
    // the right edge.
    int bw = 6 * bx;
    // All five buttons share the width of the longest caption plus one base unit of margin on each
    // side.
    for (int id : ids) {
        WDraw_Win *b = WDialog_Item(d.window, id);
        char *caption = WText_String(b);
        bw = std::max(bw, WDraw_TextWidth(b, caption) + 2 * bx);
        std::free(caption);
    }
    for (int i = 0; i < 5; ++i) {
        // At the default width of 36 both terms give 258 for w 300, so Help stays put. With
        // buttons of 50 the second term gives 300 - 6 - 50 = 244, and Help moves left to stay
        // inside.
        int x = i == 4 ? std::min(xs[i], w - bx - bw) : xs[i];
        WDraw_SetGeometry(WDialog_Item(d.window, ids[i]), x, bottom + by, bw, by * 3 / 2);
    }
}

// Tab goes through the lines' controls in order, then the buttons; the
// first control has the focus.
void tabOrder() {
    InputDialog &d = state();
    std::vector<WDraw_Win *> chain;
    for (const Line &l : d.lines)
        for (int id : controlsOf(l.kind)) chain.push_back(WDialog_Item(l.window, id));
    for (int id : {IDC_QUERY_INPUT_OK, IDC_QUERY_INPUT_CANCEL, IDC_QUERY_INPUT_RESET, IDC_QUERY_INPUT_DEFAULT,
                   IDC_QUERY_INPUT_HELP})
        chain.push_back(WDialog_Item(d.window, id));
    // Links each control to the one after it. A text line followed by a file line gives text,
    // file, Browse, OK and so on.
    for (size_t i = 1; i < chain.size(); ++i) WDialog_SetTabOrder(chain[i - 1], chain[i]);
    if (!chain.empty()) WDraw_SetFocus(chain.front());
}

void end(int result) {
    // The line windows go before the modal loop ends. This also marks the state as cleaned, so the
    // later destroy message leaves them alone. The result is 1 for OK and 2 for Cancel.
    WDraw_Win *w = state().window;
    QueryInputValues_CleanWidget();
    WDialog_EndModal(w, result);
}

int dialogProc(WDraw_Win *dialog, unsigned message, uintptr_t wparam, intptr_t) {
    return query::kernel::guard("QueryInputValues", 0, [&] {
        InputDialog &d = state();
        switch (message) {
        case WDIALOG_MSG_INITDIALOG: {
            // The order matters: the init call stores the window and empties the line list,
            // createLine needs that window for its width, and layout and tabOrder need the
            // finished lines.
            QueryInputValues_Init(dialog);
            WDraw_SetWindowText(dialog, d.title.c_str());
            WDraw_Win *pane = WDialog_Item(dialog, IDC_QUERY_INPUT_LINES);
            for (size_t i = 0; d.items && i < d.items->count; ++i)
                if (QueryInputItem *item = itemAt(i)) createLine(pane, item);
            layout();
            tabOrder();
            WDialog_SetDefaultButton(dialog, IDC_QUERY_INPUT_OK);
            return 0;
        }
        case WDIALOG_MSG_COMMAND:
            switch (static_cast<int>(wparam)) {
            case IDC_QUERY_INPUT_OK:
                // The dialog ends only on an answer of exactly 1. A refused number, a failure or a
                // host callback that returns something else leaves it open with the user's
                // entries.
                if (QueryInputValues_Action() == 1) end(1);
                return 1;
            case IDC_QUERY_INPUT_CANCEL:
                if (QueryInputValues_Cancel() == 1) end(2);
                return 1;
            case IDC_QUERY_INPUT_RESET: QueryInputValues_Reset(); return 1;
            case IDC_QUERY_INPUT_DEFAULT: QueryInputValues_Default(); return 1;
            case IDC_QUERY_INPUT_HELP: QueryInput_Help(); return 1;
            default: return 0;
            }
        case WDIALOG_MSG_CLOSE:
            // The close box: no callback, the lists stay as they were.
            QueryInputValues_CleanWidget();
            return 1;
        case WDIALOG_MSG_DESTROY:
            if (!d.cleaned) QueryInputValues_CleanWidget();
            // Clearing the window lets the next dialog start.
            d.window = nullptr;
            return 0;
        default: return 0;
        }
    });
}

// Called by the file or directory chooser with the picked path; `field` is the control that was
// passed along when the chooser was opened.
void setPath(const char *path, void *field) { WText_SetString(static_cast<WDraw_Win *>(field), path); }

} // namespace

extern "C" {

QueryInputList *QueryInputList_Create(void) {
    return query::kernel::guard<QueryInputList *>("QueryInputList_Create", nullptr, [] {
        return new QueryInputList{0, nullptr, 0};
    });
}

// Returns 1 when the word was added and 0 for a null list or when memory runs out. The words are
// stored as given, without a copy of what they may point to.
int QueryInputList_Append(QueryInputList *list, uintptr_t word) {
    if (!list) return 0;
    if (list->count == list->capacity) {
        // The room doubles when it is used up: 8 words first, then 16, 32 and so on. When realloc
        // fails the old array is still valid, so the list stays as it was.
        size_t cap = list->capacity ? list->capacity * 2 : 8;
        auto *words = static_cast<uintptr_t *>(std::realloc(list->words, cap * sizeof(uintptr_t)));
        if (!words) {
            std::bad_alloc e;
            query::kernel::failed("QueryInputList_Append", &e);
            return 0;
        }
        list->words = words;
        list->capacity = cap;
    }
    list->words[list->count++] = word;
    return 1;
}

void QueryInputList_Destroy(QueryInputList *list) {
    if (!list) return;
    // Frees the array and the record only. Items or texts the words point to remain the caller's
    // to release. The array comes from realloc and the record from new, hence the two ways of
    // freeing.
    std::free(list->words);
    delete list;
}

void *QueryInputValues_Create(void *parent) {
    // Makes no window: it only remembers the parent over which later dialogs open.
    state().parent = parent;
    return parent;
}
} // extern "C"

namespace {
// The dialog learns the tool's main window at Query_ToolInit.
[[maybe_unused]] const bool kToolDialog =
    (query::setToolDialog(query::ToolDialog::input, [](void *mainWindow) { QueryInputValues_Create(mainWindow); }),
     true);
} // namespace

extern "C" {

int Query_QueryInputValues(const char *title, QueryInputList *items, QueryInputOkCallback ok,
                           QueryInputCancelCallback cancel, QueryInputValueCallback toWidget,
                           QueryInputPasteCallback paste, void *clientData) {
    InputDialog &d = state();
    // Tested before anything is stored, so a call made from a callback of the open dialog cannot
    // overwrite that dialog's items and callbacks.
    if (d.window) return 0; // one dialog at a time
    int result = query::kernel::guard("Query_QueryInputValues", 0, [&] {
        d.title = title ? title : "";
        d.items = items;
        d.ok = ok;
        d.cancel = cancel;
        d.toWidget = toWidget;
        d.paste = paste;
        d.clientData = clientData;
        // Set before the loop starts, so that the lines are destroyed on whichever way out comes
        // first.
        d.cleaned = false;
        int shown = WDialog_RunModal(&IDD_QUERY_QUERYINPUTVALUES, static_cast<WDraw_Win *>(d.parent), dialogProc);
        if (!d.cleaned) QueryInputValues_CleanWidget();
        return shown;
    });
    // Outside the guard on purpose: after an exception too, the window must be cleared, or each
    // later call would be refused as busy. The item list is dropped because it belongs to the
    // caller.
    d.window = nullptr;
    d.items = nullptr;
    return result;
}

void QueryInput_SetHelpLabel(const char *key) {
    query::kernel::guard("QueryInput_SetHelpLabel", [&] {
        // The text is copied, so the caller may release its own. NULL brings back the default help
        // topic.
        state().helpKey = key ? key : "";
        state().hasHelpKey = key != nullptr;
    });
}

WDraw_Win *QueryInputValues_Window(void) { return state().window; }

void QueryInputValues_Init(WDraw_Win *dialog) {
    InputDialog &d = state();
    // Starts an empty line list; it destroys no windows, since an earlier run's lines are released
    // by QueryInputValues_CleanWidget.
    d.lines.clear();
    d.nextTop = 4;
    d.window = dialog;
    query::kernel::guard("QueryInputValues_Init", [&] { WDraw_SetText(dialog, "query"); });
}

// Without memory for a text the dialog stays open (0), after the message.
int QueryInputValues_Action(void) {
    return query::kernel::guard("QueryInputValues_Action", 0, [&] {
        InputDialog &d = state();
        // Every number line must read back as its type first.
        for (const Line &l : d.lines) {
            if (l.kind != QUERY_INPUT_STRING || !isNumeric(l.item->type)) continue;
            WDraw_Win *field = WDialog_Item(l.window, IDC_QUERY_INPUT_STRING);
            // This check runs over all lines before the first result is written, so a refused
            // number leaves each item's result untouched. The focus goes to the first line at
            // fault, and only that one is reported.
            if (!WText_Acceptable(field)) {
                WDraw_Bell();
                WDraw_SetFocus(field);
                WDialog_MessageOver(d.window, query::message("query:ViewMessageTitle").c_str(),
                                    whyNoNumber(l.item, textOf(field)).c_str(), WDIALOG_MESSAGE);
                return 0;
            }
        }
        for (const Line &l : d.lines) {
            QueryInputItem *item = l.item;
            switch (l.kind) {
            case QUERY_INPUT_SEPARATOR:
            // Nothing is read back from these. The text of a reference line is for display, and
            // its result is left as it stands.
            case QUERY_INPUT_REFERENCE: break;
            case QUERY_INPUT_BOOLEAN:
                item->result = WCheckB_Checked(WDialog_Item(l.window, IDC_QUERY_INPUT_TRUE)) ? 1 : 0;
                break;
            case QUERY_INPUT_CHECK:
                item->result = WCheckB_Checked(WDialog_Item(l.window, IDC_QUERY_INPUT_CHECK)) ? 1 : 0;
                break;
            case QUERY_INPUT_STRING:
            case QUERY_INPUT_FILE: {
                std::string t = textOf(WDialog_Item(l.window, l.kind == QUERY_INPUT_STRING ? IDC_QUERY_INPUT_STRING
                                                                                           : IDC_QUERY_INPUT_FILE));
                // A text is cut to 4095 bytes, which makes 4096 with its end mark: one of 5000
                // bytes loses its last 905.
                if (t.size() > 4095) t.resize(4095);
                char *copy = strdup(t.c_str());
                if (!copy) throw std::bad_alloc();
                // The old result is freed only once the copy exists, so running out of memory
                // leaves it intact. It must therefore be 0 or a malloc'd text when the dialog
                // starts.
                std::free(reinterpret_cast<char *>(item->result));
                item->result = reinterpret_cast<uintptr_t>(copy);
                break;
            }
            case QUERY_INPUT_MENU:
                // Goes through the signed type so that a negative position survives: -1 comes back
                // as -1 when showValue converts the word.
                item->result = static_cast<uintptr_t>(
                    static_cast<intptr_t>(WEnum_Pos(WDialog_Item(l.window, IDC_QUERY_INPUT_MENU))));
                break;
            case QUERY_INPUT_LIST: {
                WDraw_Win *list = WDialog_Item(l.window, IDC_QUERY_INPUT_LIST);
                // The caller supplies the list in the item's result, and the selected indices are
                // appended to it in rising order. Without a list the selection is not stored.
                auto *result = reinterpret_cast<QueryInputList *>(item->result);
                int n = WList_Count(list);
                for (int i = 0; result && i < n; ++i)
                    if (WList_IsSelected(list, i)) QueryInputList_Append(result, static_cast<uintptr_t>(i));
                break;
            }
            default: std::fputs("Query: Unexpected type in QueryInputValues_Action\n", stdout); break;
            }
        }
        // The host has the last word, after all results are in place. Without a callback the
        // answer is 1 and the dialog closes.
        return d.ok ? d.ok(d.items, d.clientData) : 1;
    });
}

int QueryInputValues_Cancel(void) {
    InputDialog &d = state();
    // No control is read, so the items' results stay as they were. The host may keep the dialog
    // open by answering something other than 1.
    return d.cancel ? d.cancel(d.items, d.clientData) : 1;
}

void QueryInputValues_Reset(void) {
    // Changes only what the controls show; results are written by OK alone. Separators are skipped
    // because they carry no value.
    for (const Line &l : state().lines)
        if (l.kind != QUERY_INPUT_SEPARATOR) showValue(l, widgetValue(l.item, l.item->value));
}

void QueryInputValues_Default(void) {
    for (const Line &l : state().lines)
        if (l.kind != QUERY_INPUT_SEPARATOR) showValue(l, widgetValue(l.item, l.item->defaultValue));
}

// The help viewer raises what it cannot show: that is shown as an error.
void QueryInput_Help(void) {
    InputDialog &d = state();
    query::kernel::guard("QueryInput_Help", [&] {
        try {
            Help_Display(d.hasHelpKey ? d.helpKey.c_str() : "HELP_input_cql");
        } catch (const query::kernel::Exception &e) {
            Query_DisplayError(e.text().c_str());
        }
    });
}

void QueryInputValues_CleanWidget(void) {
    InputDialog &d = state();
    std::vector<Line> lines; // takes the list over: no allocation
    // Empties the shared list before a window is destroyed, so messages sent meanwhile find no
    // half-destroyed lines, and a second call finds nothing to do.
    lines.swap(d.lines);
    for (const Line &l : lines) WDialog_Destroy(l.window);
    d.cleaned = true;
}

int QueryInputItem_DialogProc(WDraw_Win *line, unsigned message, uintptr_t wparam, intptr_t) {
    switch (message) {
    case WDIALOG_MSG_INITDIALOG:
        query::kernel::guard("QueryInputItem_DialogProc", [&] { WDraw_SetText(line, "query"); });
        return 0;
    case WDIALOG_MSG_COMMAND: {
        auto *item = static_cast<QueryInputItem *>(WDraw_GetUserData(line));
        // Commands that come before createLine has attached the item are ignored.
        if (!item) return 0;
        return query::kernel::guard("QueryInputItem_DialogProc", 0, [&] {
            if (wparam == IDC_QUERY_INPUT_BROWSE) {
                WDraw_Win *field = WDialog_Item(line, IDC_QUERY_INPUT_FILE);
                const char *first = item->choices && item->choices->count
                                        ? reinterpret_cast<const char *>(item->choices->words[0])
                                        : nullptr;
                // For a file line the first choice is not an entry to pick but the chooser's
                // pattern. The word "directory" asks for the directory chooser instead, and
                // without a choice every file is offered.
                std::string pattern = first ? first : "*";
                std::string start = textOf(field);
                // The chooser opens over the dialog it serves.
                WDraw_Win *parent = state().window;
                const char *title = item->prompt ? item->prompt : "";
                if (pattern == "directory") WDialog_OpenDirectory(parent, title, start.c_str(), setPath, field);
                // A name that does not exist yet is taken too (a file the run will
                // write), without asking about one that does.
                else
                    WDialog_OpenFile(parent, WDIALOG_FILE_NAME, title, start.c_str(), pattern.c_str(), setPath,
                                     field);
                return 1;
            }
            if (wparam == IDC_QUERY_INPUT_PASTE) {
                // The host returns a malloc'd text for the reference it took, which is freed here
                // after it is shown. Null, or no callback, leaves the field unchanged.
                char *text = state().paste ? state().paste(item) : nullptr;
                if (text) WText_SetString(WDialog_Item(line, IDC_QUERY_INPUT_REFERENCE), text);
                std::free(text);
                return 1;
            }
            return 0;
        });
    }
    default: return 0;
    }
}

} // extern "C"

// print.cpp - the print dialog: the format list of the kinds a request
// allows, the destination, orientation and shrink choices the user made last
// time, the file chooser with the dictionary's patterns and the file name's
// extension that follows the chosen format.
#include "interaction/print.h"

#include "core/tool_dialogs.h"
#include "core/views.h"
#include "platform/kernel/messages.h"
#include "platform/kernel.h"
#include "platform/kernel.hpp"
#include "resources/resources.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// One row ties a print kind to the two dictionary keys that query::word looks up, so a row in
// kKinds is what makes a file format appear in the list. Kinds without a row, such as printer and
// clipboard, are never list entries.
struct Kind {
    int bit;
    const char *label; // dictionary key of the format list entry
    const char *mask;  // dictionary key of the chooser's patterns
};

// The format list's fixed order.
const Kind kKinds[] = {
    {QUERY_PRINTKIND_PICTURE, "query:printEmfLabel", "query:printEmfMask"},
    {QUERY_PRINTKIND_PS, "query:printPsLabel", "query:printPsMask"},
    {QUERY_PRINTKIND_EPS, "query:printEpsLabel", "query:printEpsMask"},
    {QUERY_PRINTKIND_HTML, "query:printHtmlLabel", "query:printHtmlMask"},
    {QUERY_PRINTKIND_MIF, "query:printMifLabel", "query:printMifMask"},
    {QUERY_PRINTKIND_RTF, "query:printRtfLabel", "query:printRtfMask"},
};

// State that outlives a single request. Hiding the window keeps it, so the widgets still hold the
// user's last choices when the next request arrives. The entryKinds vector must stay in step with
// the format list, because a list position is turned into a kind only through it.
struct PrintDialog {
    void *parent = nullptr;
    WDraw_Win *window = nullptr;
    int request = 0;
    QueryPrintCallback callback = nullptr;
    std::string helpKey; // empty: none
    bool hasHelpKey = false;
    void *clientData = nullptr;
    std::vector<int> entryKinds; // the kind of each format list entry
};

// The single instance is built on first use, so all requests share one dialog and a new request
// overwrites the callback and client data of the one before.
PrintDialog &state() {
    static PrintDialog d;
    return d;
}

// Looks in the current window on each call, so it is meant for use only after
// WDIALOG_MSG_INITDIALOG has stored that window.
WDraw_Win *item(int id) { return WDialog_Item(state().window, id); }

// Returns null for a kind without a row, including the 0 that selectedKind gives for no selection;
// callers test for it.
const Kind *kindOf(int bit) {
    for (const Kind &k : kKinds)
        if (k.bit == bit) return &k;
    return nullptr;
}

// The kind of the selected format entry, 0 when none is selected.
int selectedKind() {
    int pos = WEnum_Pos(item(IDC_QUERY_PRINT_FORMAT));
    const auto &kinds = state().entryKinds;
    // The range check covers both no selection (a negative position) and a list not filled yet.
    // With entryKinds {PS, HTML}, position 1 gives HTML and position 2 gives 0.
    return pos >= 0 && pos < static_cast<int>(kinds.size()) ? kinds[pos] : 0;
}

std::string fieldText(int id) {
    // The text is the caller's to release with free; the smart pointer does so even if building
    // the std::string throws. A null result becomes an empty string.
    std::unique_ptr<char, void (*)(void *)> t(WText_String(item(id)), std::free);
    std::string s = t ? t.get() : "";
    return s;
}

// The patterns of a kind's mask ("*.svg *.png" gives ".svg" and ".png").
std::vector<std::string> extensions(const Kind &k) {
    std::vector<std::string> out;
    std::string mask = query::word(k.mask);
    size_t at = 0;
    while ((at = mask.find("*.", at)) != std::string::npos) {
        // The search starts after the star, so the extension keeps its dot. In "*.svg *.png" the
        // first match is at 0 and ends at 5, giving the four characters ".svg"; the second has no
        // end mark and runs to the end of the mask.
        size_t end = mask.find_first_of(" ;,)", at + 1);
        out.push_back(mask.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1));
        at += 2;
    }
    return out;
}

// The file name follows the chosen kind: its last component gets the kind's
// first extension unless it already has one of the kind's.
void followExtension() {
    const Kind *k = kindOf(selectedKind());
    if (!k) return;
    std::string name = fieldText(IDC_QUERY_PRINT_FILE);
    if (name.empty()) return;
    std::vector<std::string> ext = extensions(*k);
    if (ext.empty()) return;
    size_t slash = name.rfind('/');
    size_t base = slash == std::string::npos ? 0 : slash + 1;
    if (base >= name.size()) return; // a directory: nothing to follow
    size_t dot = name.rfind('.');
    // A dot in a directory name or at the start of the last component doesn't begin an extension.
    // In "dir.d/plot" base is 6 and the last dot is at 3, so the new extension is appended;
    // ".plot" likewise keeps its whole name.
    if (dot == std::string::npos || dot <= base) dot = name.size();
    std::string current = name.substr(dot);
    for (const std::string &e : ext)
        if (current == e) return;
    // The old extension is replaced, not added to: "out/plot.ps" has its dot at 8, so a kind whose
    // first extension is ".eps" turns it into "out/plot.eps".
    WText_SetString(item(IDC_QUERY_PRINT_FILE), (name.substr(0, dot) + ext.front()).c_str());
}

bool act();

int dialogProc(WDraw_Win *dialog, unsigned message, uintptr_t wparam, intptr_t lparam) {
    return query::kernel::guard("QueryPrint", 0, [&] {
        switch (message) {
        case WDIALOG_MSG_INITDIALOG:
            state().window = dialog;
            WCheckB_On(WDialog_Item(dialog, IDC_QUERY_PRINT_PRINT), 1);
            WCheckB_On(WDialog_Item(dialog, IDC_QUERY_PRINT_PORTRAIT), 1);
            WCheckB_On(WDialog_Item(dialog, IDC_QUERY_PRINT_COMBINED), 1);
            WDraw_SetText(dialog, "query");
            WDialog_SetDefaultButton(dialog, IDC_QUERY_PRINT_OK);
            return 0;
        case WDIALOG_MSG_COMMAND:
            switch (static_cast<int>(wparam)) {
            case IDC_QUERY_PRINT_OK:
                if (act()) WDraw_ShowWindow(dialog, 0);
                return 1;
            case IDC_QUERY_PRINT_CANCEL: WDraw_ShowWindow(dialog, 0); return 1;
            case IDC_QUERY_PRINT_HELP: QueryPrint_Help(); return 1;
            case IDC_QUERY_PRINT_CHOOSE: QueryPrint_QueryFile(); return 1;
            case IDC_QUERY_PRINT_FORMAT: followExtension(); return 1;
            default: return 0;
            }
        case WDIALOG_MSG_CLOSE: WDraw_ShowWindow(dialog, 0); return 1;
        case WDIALOG_MSG_MINMAX: {
            // The controls keep their places: the dialog is never smaller
            // than its template, which holds them all.
            int bx = 0, by = 0;
            WDialog_BaseUnits(dialog, &bx, &by);
            auto *mm = reinterpret_cast<int *>(lparam);
            mm[0] = IDD_QUERY_PRINT.width * bx / 4;
            mm[1] = IDD_QUERY_PRINT.height * by / 8;
            return 1;
        }
        case WDIALOG_MSG_DESTROY: QueryPrint_Terminate(); return 0;
        default: return 0;
        }
    });
}

// OK: the choices go to the callback; false (the dialog stays) when a file
// kind has no file name or memory ran out (after the guard's message).
bool act() {
    PrintDialog &d = state();
    if (!d.window) return false;
    return query::kernel::guard("QueryPrint_Action", false, [&] {
        int mode = 0;
        std::string file;
        if (WCheckB_Checked(item(IDC_QUERY_PRINT_PRINT))) {
            mode = QUERY_PRINTKIND_PRINTER;
        } else if (WCheckB_Checked(item(IDC_QUERY_PRINT_COPY))) {
            mode = QUERY_PRINTKIND_CLIPBOARD;
        } else {
            mode = selectedKind();
            if (!mode) mode = QUERY_PRINTKIND_PS;
            file = fieldText(IDC_QUERY_PRINT_FILE);
        }
        int landscape = WCheckB_Checked(item(IDC_QUERY_PRINT_LANDSCAPE));
        int separate = WCheckB_Checked(item(IDC_QUERY_PRINT_COMBINED)) ? 0 : 1;
        int all = WCheckB_Checked(item(IDC_QUERY_PRINT_ALLITEMS));
        if (mode <= QUERY_PRINTKIND_RTF && file.empty()) {
            Query_DisplayError(query::message("query:NoFileName", {"print"}).c_str());
            WDraw_SetFocus(item(IDC_QUERY_PRINT_FILE));
            return false;
        }
        if (d.callback) d.callback(mode, landscape, separate, file.c_str(), all, d.clientData);
        return true;
    });
}

// Takes the path from the chooser that QueryPrint_QueryFile opens. The name is stored as picked;
// followExtension isn't called here.
void chosen(const char *path, void *) {
    WText_SetString(item(IDC_QUERY_PRINT_FILE), path);
    WCheckB_On(item(IDC_QUERY_PRINT_COMBINED), 1);
}

} // namespace

extern "C" {

// Does nothing while a window exists. The parent is remembered so that Query_QueryPrint can create
// the dialog again after it was destroyed.
void QueryPrint_Create(void *parent) {
    PrintDialog &d = state();
    if (d.window) return;
    d.parent = parent;
    WDialog_Create(&IDD_QUERY_PRINT, static_cast<WDraw_Win *>(parent), dialogProc);
}

WDraw_Win *QueryPrint_Window(void) { return state().window; }
} // extern "C"

namespace {
// The dialog learns the tool's main window at Query_ToolInit.
[[maybe_unused]] const bool kToolDialog = (query::setToolDialog(query::ToolDialog::print, QueryPrint_Create), true);
} // namespace

extern "C" {

void Query_QueryPrint(int request, QueryPrintCallback callback, const char *helpKey, void *clientData) {
    PrintDialog &d = state();
    if (!d.window) QueryPrint_Create(d.parent);
    if (!d.window) {
        WDraw_Bell();
        return;
    }
    query::kernel::guard("Query_QueryPrint", [&] {
        d.request = request;
        d.callback = callback;
        d.hasHelpKey = helpKey != nullptr;
        d.helpKey = helpKey ? helpKey : "";
        d.clientData = clientData;

        WDraw_Win *list = item(IDC_QUERY_PRINT_FORMAT);
        int remembered = selectedKind();
        WList_Clear(list);
        d.entryKinds.clear();
        int select = -1;
        for (const Kind &k : kKinds) {
            if (!(request & k.bit)) continue;
            WList_Add(list, query::word(k.label).c_str());
            if (k.bit == remembered) select = static_cast<int>(d.entryKinds.size());
            d.entryKinds.push_back(k.bit);
        }
        if (select < 0 && !d.entryKinds.empty()) select = 0;
        WEnum_SetPos(list, select);
        if (selectedKind() != remembered) followExtension();

        if (request & QUERY_PRINT_SEVERAL_ITEMS) WButton_On(item(IDC_QUERY_PRINT_ALLITEMS));
        else
            WButton_Off(item(IDC_QUERY_PRINT_ALLITEMS));
        if (request & QUERY_PRINTKIND_CLIPBOARD) WButton_On(item(IDC_QUERY_PRINT_COPY));
        else
            WButton_Off(item(IDC_QUERY_PRINT_COPY));
        if (request & QUERY_PRINTKIND_PRINTER) WButton_On(item(IDC_QUERY_PRINT_PRINT));
        else
            WButton_Off(item(IDC_QUERY_PRINT_PRINT));

        // The dialog belongs to the window of the view it prints for.
        int count = 0;
        QueryView *const *views = QueryView_GetViews(&count);
        for (int i = 0; i < count; ++i)
            if (static_cast<void *>(views[i]) == clientData && views[i]->window)
                WDialog_SetOwner(d.window, static_cast<WDraw_Win *>(views[i]->window));
        WDraw_ShowWindow(d.window, 1);
        WDraw_RaiseWindow(d.window);
    });
}

void QueryPrint_QueryFile(void) {
    PrintDialog &d = state();
    if (!d.window) return;
    query::kernel::guard("QueryPrint_QueryFile", [&] {
        std::string start = fieldText(IDC_QUERY_PRINT_FILE);
        const Kind *k = kindOf(selectedKind());
        std::string pattern = "*";
        // The chooser gets the label followed by the mask in parentheses; without a selected kind
        // the pattern stays "*" and admits any file.
        if (k) pattern = query::word(k->label) + " (" + query::word(k->mask) + ")";
        WDialog_OpenFile(d.window, 1, query::word("query:printFileselTitle").c_str(), start.c_str(), pattern.c_str(),
                         chosen, nullptr);
    });
}

void QueryPrint_Help(void) {
    PrintDialog &d = state();
    // A separate flag is tested because a null key and an empty key both leave helpKey empty; only
    // null means there is no help.
    if (!d.hasHelpKey) {
        WDraw_Bell();
        return;
    }
    // The help viewer raises what it cannot show: that is shown as an error.
    query::kernel::guard("QueryPrint_Help", [&] {
        try {
            Help_Display(d.helpKey.c_str());
        } catch (const query::kernel::Exception &e) {
            Query_DisplayError(e.text().c_str());
        }
    });
}

// Runs the same step as the OK button but ignores the result and leaves the window showing, since
// hiding is done in dialogProc.
void QueryPrint_Action(void) { act(); }

// Forgets the window and what depended on it, without destroying it. The parent stays, so a later
// request can build a new dialog.
void QueryPrint_Terminate(void) {
    PrintDialog &d = state();
    d.window = nullptr;
    d.entryKinds.clear();
    d.callback = nullptr;
    d.clientData = nullptr;
}

} // extern "C"

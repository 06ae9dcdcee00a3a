// desktop.cpp - the views of an interactive run wired together (desktop.h):
// the result view's graph lines into the graph view, FilePositions into the
// module view, and the File and Edit menus of the three views with their
// mnemonics and shortcuts.
#include "views/desktop.h"

#include "core/cql_binding.h"
#include "core/views.h"
#include "platform/kernel/messages.h"
#include "platform/kernel.hpp"
#include "platform/toolkit.h"
#include "views/filepos.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Set;
struct Entry;

// What an entry's callback gets: the set and the entry.
struct Binding {
    Set *set;
    const Entry *entry;
    std::string key;
};

// One menu entry: what it says, its shortcut, what it does.
struct Entry {
    const char *name;     // '&' marks its mnemonic
    const char *shortcut; // NULL: none
    void (*run)(Binding &b);
    int kind = 0;                  // the print kind of a save, copy or print entry
    const char *pattern = nullptr; // the chooser's pattern of a save entry
    bool allItems = false;
};

struct Set {
    QueryViews views{};
    std::deque<Binding> bindings; // the key table points at them
    int serial = 0;               // makes the keys of this set unique
};

// The sets made so far and not closed.
std::vector<std::unique_ptr<Set>> &sets() {
    static std::vector<std::unique_ptr<Set>> all;
    return all;
}
int &setCount() {
    static int n = 0;
    return n;
}

// A menu command runs under the guard: nothing it throws leaves the
// window system's callback.
template <void (*F)(Binding &)>
void guarded(Binding &b) {
    query::kernel::guard("QueryViews menu", [&] { F(b); });
}

WDraw_Win *windowOf(QueryView *view) { return static_cast<WDraw_Win *>(QueryView_GetWindow(view)); }

// A File entry that cannot act says why, over its view.
// `key`: the dictionary's text of the reason.
void refuse(QueryView *view, const char *key) {
    WDialog_MessageOver(view ? windowOf(view) : nullptr, query::message("query:ViewMessageTitle").c_str(),
                        query::message(key).c_str(), WDIALOG_MESSAGE);
}

// ---- The result view ----

bool resultCanAct(Set &s, const Entry &e) {
    QueryCqlView *v = s.views.resultView;
    if (e.allItems) {
        QueryListIter it;
        auto *first = v->indexList ? static_cast<QueryCqlViewItem *>(QueryList_Items_First(v->indexList, &it))
                                   : nullptr;
        if (!first || !first->drawable) {
            refuse(&v->view, "query:ResultSaveAllFirstLine");
            return false;
        }
        return true;
    }
    if (!v->shownDrawable) {
        refuse(&v->view, "query:ResultNothingShown");
        return false;
    }
    return true;
}

void resultOutput(Binding &b);
void graphOutput(Binding &b);

void resultPrintDialog(Binding &b) { QueryCqlView_PrintAction(nullptr, b.set->views.resultView); }

// The file a save entry writes goes to its print kind (the chooser calls
// back with the entry's binding).
void saveChosen(const char *path, void *data) {
    auto *b = static_cast<Binding *>(data);
    const Entry &e = *b->entry;
    QueryViews &views = b->set->views;
    if (e.run == guarded<resultOutput>)
        QueryCqlView_PrintCallback(e.kind, 0, 0, path, e.allItems ? 1 : 0, views.resultView);
    else if (e.run == guarded<graphOutput>)
        QueryGraphView_PrintCallback(e.kind, 0, 0, path, 0, views.graphView);
    else
        QueryModuleView_PrintCallback(e.kind, 0, 0, path, 0, views.moduleView);
}

void chooseAndSave(Binding &b, QueryView *view) {
    query::kernel::guard("QueryViews save", [&] {
        // The chooser's title is the entry's name without its mnemonic mark.
        std::string title = b.entry->name;
        title.erase(std::remove(title.begin(), title.end(), '&'), title.end());
        WDialog_OpenFile(windowOf(view), 1, title.c_str(), "", b.entry->pattern, saveChosen, &b);
    });
}

void resultOutput(Binding &b) {
    const Entry &e = *b.entry;
    QueryCqlView *v = b.set->views.resultView;
    if (!resultCanAct(*b.set, e)) return;
    if (e.pattern) chooseAndSave(b, &v->view);
    else
        QueryCqlView_PrintCallback(e.kind, 0, 0, nullptr, e.allItems ? 1 : 0, v);
}

// ---- The graph view ----

bool graphCanAct(Set &s) {
    QueryGraphView *g = s.views.graphView;
    if (g && g->graph) return true;
    refuse(g ? &g->view : nullptr, "query:GraphViewNoGraph");
    return false;
}

void graphPrintDialog(Binding &b) {
    if (graphCanAct(*b.set)) QueryGraphView_PrintAction(nullptr, b.set->views.graphView);
}

void graphOutput(Binding &b) {
    if (!graphCanAct(*b.set)) return;
    QueryGraphView *g = b.set->views.graphView;
    if (b.entry->pattern) chooseAndSave(b, &g->view);
    else
        QueryGraphView_PrintCallback(b.entry->kind, 0, 0, nullptr, 0, g);
}

void graphFindField(Binding &b) {
    if (QueryGraphView *g = b.set->views.graphView; g && g->nodeNameField) {
        WDraw_SetFocus(g->nodeNameField);
        WText_SelectAll(g->nodeNameField);
    }
}

void graphFindNext(Binding &b) {
    QueryGraphView *g = b.set->views.graphView;
    if (!g || !g->nodeNameField) return;
    std::unique_ptr<char, void (*)(void *)> t(WText_String(g->nodeNameField), std::free);
    if (!QueryGraphView_FindName(g, t ? t.get() : "")) WDraw_Bell();
}

// ---- The module view ----

bool moduleCanAct(Set &s) {
    QueryModuleView *m = s.views.moduleView;
    if (m && m->module) return true;
    refuse(m ? &m->view : nullptr, "query:ModuleViewNoModule");
    return false;
}

void modulePrintDialog(Binding &b) {
    if (moduleCanAct(*b.set)) QueryModuleView_PrintAction(nullptr, b.set->views.moduleView);
}

void moduleOutput(Binding &b) {
    if (!moduleCanAct(*b.set)) return;
    QueryModuleView *m = b.set->views.moduleView;
    if (b.entry->pattern) chooseAndSave(b, &m->view);
    else
        QueryModuleView_PrintCallback(b.entry->kind, 0, 0, nullptr, 0, m);
}

void moduleFindField(Binding &b) {
    if (QueryModuleView *m = b.set->views.moduleView; m && m->searchField) {
        WDraw_SetFocus(m->searchField);
        WText_SelectAll(m->searchField);
    }
}

void moduleSearch(QueryModuleView *m, int forward) {
    if (!m || !m->searchField) return;
    std::unique_ptr<char, void (*)(void *)> t(WText_String(m->searchField), std::free);
    std::string what = t ? t.get() : "";
    if (what.size() > 4095) what.resize(4095);
    QueryModuleView_Search(m, what.c_str(), forward);
}
void moduleFindNext(Binding &b) { moduleSearch(b.set->views.moduleView, 1); }
void moduleFindPrevious(Binding &b) { moduleSearch(b.set->views.moduleView, 0); }

// ---- Every view ----

void closeResult(Binding &b) { QueryView_Unmap(&b.set->views.resultView->view); }
void closeGraph(Binding &b) { QueryView_Unmap(&b.set->views.graphView->view); }
void closeModule(Binding &b) { QueryView_Unmap(&b.set->views.moduleView->view); }

// Every view closes: the host's main loop ends with the last window.
void quit(Binding &) {
    int count = 0;
    QueryView *const *views = QueryView_GetViews(&count);
    for (int i = 0; i < count; ++i)
        if (views[i]->window) QueryView_Unmap(views[i]);
}

const Entry kSeparator = {nullptr, nullptr, nullptr};

const Entry kResultFile[] = {
    {"&Print or save...", "Ctrl+P", guarded<resultPrintDialog>},
    kSeparator,
    {"&Save as PostScript...", "Ctrl+S", guarded<resultOutput>, QUERY_PRINT_PS, "PostScript (*.ps)"},
    {"Save &all as PostScript...", nullptr, guarded<resultOutput>, QUERY_PRINT_PS, "PostScript (*.ps)", true},
    {"Save as &EPS...", nullptr, guarded<resultOutput>, QUERY_PRINT_EPS, "EPS (*.eps)"},
    {"Save as &HTML...", nullptr, guarded<resultOutput>, QUERY_PRINT_HTML, "HTML (*.html)"},
    {"Save pic&ture...", nullptr, guarded<resultOutput>, QUERY_PRINT_PICTURE, "Pictures (*.svg *.png)"},
    {"&Copy picture", "Ctrl+C", guarded<resultOutput>, QUERY_PRINT_CLIPBOARD},
    {"P&rint...", nullptr, guarded<resultOutput>, QUERY_PRINT_PRINTER},
    kSeparator,
    {"&Close", "Ctrl+W", guarded<closeResult>},
    {"&Quit", "Ctrl+Q", guarded<quit>},
};

const Entry kGraphFile[] = {
    {"&Print or save...", "Ctrl+P", guarded<graphPrintDialog>},
    kSeparator,
    {"&Save as PostScript...", "Ctrl+S", guarded<graphOutput>, QUERY_PRINT_PS, "PostScript (*.ps)"},
    {"Save as &EPS...", nullptr, guarded<graphOutput>, QUERY_PRINT_EPS, "EPS (*.eps)"},
    {"Save pic&ture...", nullptr, guarded<graphOutput>, QUERY_PRINT_PICTURE, "Pictures (*.svg *.png)"},
    {"Save as &MIF...", nullptr, guarded<graphOutput>, QUERY_PRINT_MIF, "MIF (*.mif)"},
    {"Save as RT&F...", nullptr, guarded<graphOutput>, QUERY_PRINT_RTF, "RTF (*.rtf)"},
    {"&Copy picture", "Ctrl+C", guarded<graphOutput>, QUERY_PRINT_CLIPBOARD},
    {"P&rint...", nullptr, guarded<graphOutput>, QUERY_PRINT_PRINTER},
    kSeparator,
    {"&Close", "Ctrl+W", guarded<closeGraph>},
    {"&Quit", "Ctrl+Q", guarded<quit>},
};

const Entry kGraphEdit[] = {
    {"&Find node...", "Ctrl+F", guarded<graphFindField>},
    {"Find &next", "F3", guarded<graphFindNext>},
};

const Entry kModuleFile[] = {
    {"&Print or save...", "Ctrl+P", guarded<modulePrintDialog>},
    kSeparator,
    {"&Save as PostScript...", "Ctrl+S", guarded<moduleOutput>, QUERY_PRINT_PS, "PostScript (*.ps)"},
    {"&Copy text", nullptr, guarded<moduleOutput>, QUERY_PRINT_CLIPBOARD},
    {"P&rint...", nullptr, guarded<moduleOutput>, QUERY_PRINT_PRINTER},
    kSeparator,
    {"&Close", "Ctrl+W", guarded<closeModule>},
    {"&Quit", "Ctrl+Q", guarded<quit>},
};

const Entry kModuleEdit[] = {
    {"&Find...", "Ctrl+F", guarded<moduleFindField>},
    {"Find &next", "F3", guarded<moduleFindNext>},
    {"Find &previous", "Shift+F3", guarded<moduleFindPrevious>},
};

void runBinding(void *data) {
    auto *b = static_cast<Binding *>(data);
    if (b && b->entry && b->entry->run) b->entry->run(*b);
}

template <size_t N>
void addMenu(Set &s, QueryView *view, const char *name, const char *tag, const Entry (&entries)[N]) {
    auto *bar = static_cast<WMenu *>(view->menuBar);
    WMenu *menu = bar ? WMenu_CreateMenu(bar, name, tag) : nullptr;
    if (!menu) return;
    int k = 0;
    for (const Entry &e : entries) {
        if (!e.name) {
            WMenu_AddSeparator(menu);
            continue;
        }
        std::string key = "views:" + std::to_string(s.serial) + ":" + tag + ":" + std::to_string(k++);
        int id = WMenu_CreateEntry(menu, e.name, key.c_str());
        if (!id) continue;
        s.bindings.push_back({&s, &e, key});
        WMenu_Key(key.c_str(), runBinding, &s.bindings.back());
        if (e.shortcut) WMenu_SetShortcut(id, e.shortcut);
    }
}

// A CQL file picked in a menu of the CQL path runs in the view.
void evalInView(void *owner, const char *file, int count, const char **names, const char **values) {
    auto *view = reinterpret_cast<QueryCqlView *>(static_cast<QueryView *>(owner));
    Query_SetCursorBusy();
    Query_CqlEval(view, file, 1, count, names, values);
    Query_ResetCursor();
}

// The module view of the selection's FilePosition; the view shows itself
// when it has the module.
QueryModuleView *moduleViewOf(QueryView *view) { return reinterpret_cast<QueryModuleView *>(view); }
void moduleSelection(QueryView *view, QueryReference *selection) {
    QueryModuleView_SelectionCallback(view, selection);
    QueryModuleView *m = moduleViewOf(view);
    if (selection && selection->type == query_FilePositionType && selection->value && QueryModuleView_GetModule(m))
        QueryView_Map(view);
}

// The status line of the result view: the current selection, a file
// position as "module line:column" (of its start; lines and columns from 1,
// a CR LF one line end), anything else in its text form.
std::string positionText(QueryModuleView *m, const QueryFilePosition &fp) {
    std::string module = fp.module && fp.module->name ? fp.module->name : "";
    const char *dir = m ? QueryModuleView_GetDirectory(m) : nullptr;
    std::string path = dir && *dir && module.front() != '/' ? std::string(dir) + "/" + module : module;
    std::unique_ptr<FILE, int (*)(FILE *)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f) return module + " " + std::to_string(fp.start) + "-" + std::to_string(fp.stop);
    int line = 1, column = 1, at = 0, c = 0;
    while (at < fp.start && (c = std::fgetc(f.get())) != EOF) {
        if (c == '\n') {
            ++line, column = 1;
            ++at;
        } else if (c != '\r') {
            ++column;
            ++at;
        } else {
            // A CR counts unless an LF follows it.
            int next = std::fgetc(f.get());
            if (next != '\n') ++column, ++at;
            if (next != EOF) std::ungetc(next, f.get());
        }
    }
    return module + " " + std::to_string(line) + ":" + std::to_string(column);
}

void showSelection(QueryView *view, QueryReference *selection) {
    QueryCqlView *result = reinterpret_cast<QueryCqlView *>(view);
    std::string text;
    if (selection && selection->value && selection->type == query_FilePositionType) {
        QueryModuleView *m = nullptr;
        for (auto &s : sets())
            if (s->views.resultView == result) m = s->views.moduleView;
        text = positionText(m, *static_cast<const QueryFilePosition *>(CQL_ToPtr(selection->value)));
    } else if (selection && selection->type && selection->type->toText &&
               !selection->type->isNull(selection->value)) {
        char *t = selection->type->toText(selection->value);
        text = t ? t : "";
        std::free(t);
    }
    WDialog_SetStatusText(windowOf(&result->view), text.c_str());
}

// Find: the graph's node of the current selection.
void findInGraph(QueryGraphView *view, QueryReference *selection) { QueryGraphView_Center(view, selection); }

} // namespace

extern "C" {

QueryViews *QueryViews_Open(const char *file, const char *sourceDir) {
    return query::kernel::guard<QueryViews *>("QueryViews_Open", nullptr, [&]() -> QueryViews * {
        auto s = std::make_unique<Set>();
        s->serial = ++setCount();
        QueryCqlView *result = QueryCqlView_Create(nullptr, file ? file : "CQL");
        if (!result) return nullptr;
        s->views.resultView = result;
        addMenu(*s, &result->view, "&File", "file", kResultFile);
        QueryCqlView_SetEvalCallback(result, evalInView);
        QueryView_SetSelectionCallback(&result->view, showSelection);
        WDialog_SetStatusText(windowOf(&result->view), "");
        QueryCqlView_CreateMenus(result);
        WDraw_ResizeWindow(windowOf(&result->view), 860, 680);

        if (QueryGraphView *g = QueryGraphView_Create(nullptr, "Graph")) {
            s->views.graphView = g;
            QueryCqlView_SetManagedGraphView(result, g);
            QueryGraphView_SetFindCallback(g, findInGraph);
            addMenu(*s, &g->view, "&File", "graphFile", kGraphFile);
            addMenu(*s, &g->view, "&Edit", "graphEdit", kGraphEdit);
            WDraw_ResizeWindow(windowOf(&g->view), 760, 620);
        }
        if (QueryModuleView *m = QueryModuleView_Create(nullptr, "Source")) {
            s->views.moduleView = m;
            // Module names are read against the source directory, else the
            // directory of the CQL file.
            std::string dir = file ? file : "";
            auto slash = dir.rfind('/');
            dir = slash == std::string::npos ? "." : dir.substr(0, slash);
            if (sourceDir) dir = sourceDir;
            QueryModuleView_SetDirectory(m, dir.empty() ? "/" : dir.c_str());
            QueryView_SetSelectionCallback(&m->view, moduleSelection);
            addMenu(*s, &m->view, "&File", "moduleFile", kModuleFile);
            addMenu(*s, &m->view, "&Edit", "moduleEdit", kModuleEdit);
            WDraw_ResizeWindow(windowOf(&m->view), 760, 560);
        }
        sets().push_back(std::move(s));
        return &sets().back()->views;
    });
}

void QueryViews_Close(QueryViews *views) {
    if (!views) return;
    query::kernel::guard("QueryViews_Close", [&] {
        auto &all = sets();
        auto it = std::find_if(all.begin(), all.end(), [views](const auto &s) { return &s->views == views; });
        if (it == all.end()) return;
        Set *s = it->get();
        if (views->resultView) QueryView_SetSelectionCallback(&views->resultView->view, nullptr);
        // The menu keys of the set run nothing any more.
        for (Binding &b : s->bindings) WMenu_Key(b.key.c_str(), nullptr, nullptr);
        QueryCqlView_SetManagedGraphView(views->resultView, nullptr);
        QueryGraphView_Destroy(views->graphView);
        QueryModuleView_Destroy(views->moduleView);
        // The result view's window goes with the display.
        if (views->resultView) QueryView_Unmap(&views->resultView->view);
        all.erase(it);
    });
}

} // extern "C"

// Tests of the wired views of an interactive run (QueryViews_Open) in real
// (offscreen) Qt windows: the File and Edit menus of the three views with
// their mnemonics and shortcuts, the message of a File entry that cannot
// act, finding a node by its name, searching on Return, the line field,
// the module view's printing, and the text control functions.
#include "core/cql_binding.h"
#include "core/views.h"
#include "drawables/drawable.h"
#include "drawables/list.h"
#include "graph/graph.h"
#include "platform/kernel/messages.h"
#include "platform/toolkit/device.hpp"
#include "resources/resources.h"
#include "views/desktop.h"
#include "views/filepos.h"
#include "display.hpp"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The handle arrives as void *, so the static_cast is only valid if the pointer was stored as a
// toolkit Window. The dynamic_cast then crosses from that base to the QWidget base of the same
// object and gives null when the window is no widget, or when w is null.
QWidget *widgetOf(void *w) { return dynamic_cast<QWidget *>(static_cast<query::toolkit::Window *>(w)); }
// Finds a dialog's control by its Qt object name, "control" followed by the numeric id, so id 7 is
// looked up as "control7". The search covers nested children too. The result is null if the handle
// is no widget, if no child has that name, or if the child is not a T.
template <typename T>
T *controlOf(void *dialog, int id) {
    QWidget *d = widgetOf(dialog);
    return d ? d->findChild<T *>(QStringLiteral("control%1").arg(id)) : nullptr;
}

// Binary mode keeps line ends as given. The tests compare character offsets and write a file with
// "\r\n" on purpose, so no translation may happen here.
void write(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}
// Gives an empty string for a file that cannot be opened; a test sees that as a failed content
// check, not as an error from here.
std::string read(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first message box that opens from now on: its text and the window it
// is transient for; it is closed at once.
struct BoxWatch {
    QString text;
    QWidget *owner = nullptr;
    bool seen = false;
    // Bounds the waiting: the first poll plus at most 199 repeats 5 ms apart, about a second, so a
    // box that does not open ends in seen == false and not in a hang.
    int polls = 0;
    // Call this before the action that opens the box. A modal box runs its own event loop inside
    // the triggering call, and only a timer queued beforehand can run there and close it. The
    // timers capture this, so the object has to stay in place while polling goes on.
    void arm() {
        QTimer::singleShot(0, qApp, [this] { poll(); });
    }
    void poll() {
        // Another modal widget, or none, makes the cast give null, and polling goes on.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            text = box->text();
            owner = box->parentWidget();
            seen = true;
            // Text and owner are read first because closing the box ends its modal loop, after
            // which the code that opened it may destroy it.
            box->done(0);
            return;
        }
        if (++polls < 200) QTimer::singleShot(5, qApp, [this] { poll(); });
    }
};

// Looks up a menu entry by the exact texts of menu and entry, mnemonic ampersands included, so
// "&File" matches and "File" does not. Bar actions without a submenu are skipped. Null means no
// window, no menu bar or no such entry.
QAction *entry(QWidget *window, const QString &menu, const QString &name) {
    QMenuBar *bar = window ? window->findChild<QMenuBar *>() : nullptr;
    if (!bar) return nullptr;
    for (QAction *m : bar->actions()) {
        if (m->text() != menu || !m->menu()) continue;
        for (QAction *a : m->menu()->actions())
            if (a->text() == name) return a;
    }
    return nullptr;
}

// The error callbacks are lambdas without captures, so the list they fill must be reachable
// without one. It is created on first use and lives on across the tests.
std::vector<std::string> &errors() {
    static std::vector<std::string> e;
    return e;
}

// The tests rely on exact offsets in this text: "parse" stands at 4 and 63, "print" at 38, 78 (as
// the start of printf_) and 109. The whole is 125 characters in 12 lines, each ended by a newline.
// The third function has parentheses and a backslash so that PostScript escaping shows. Changing a
// character here shifts the numbers in the search, line, selection and status tests.
const char kModule[] =
    "int parse(void)\n{\n    return 1;\n}\n"       // 0 .. 33
    "int print(void)\n{\n    return parse();\n}\n" // 34 .. 73
    "int printf_(char *s)\n{\n    return (print)() \\ 2;\n}\n";

// Gives each test a fresh directory with m.c and a newly opened set of three views. The display
// and the error callback are shared by the whole suite.
class DesktopTest : public ::testing::Test {
protected:
    // The display has to be open before the library is initialised and before any view is created.
    // The tool record holds a null main window.
    static void SetUpTestSuite() {
        viewtest::openDisplayOrExit();
        void *tool[1] = {nullptr};
        Query_ToolInit(tool, nullptr);
        // The views' own errors (a module that cannot be read) are collected.
        Query_SetErrorCallback([](int kind, const char *text) {
            if (kind == 0) errors().emplace_back(text);
        });
    }
    // Takes the collector out again so that later suites in the same process do not report into
    // this suite's list.
    static void TearDownTestSuite() { Query_SetErrorCallback(nullptr); }
    void SetUp() override {
        char tmpl[] = "/tmp/desktop_test_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        dir = tmpl;
        // Written before the views open, in the same directory as the path handed to
        // QueryViews_Open. The run.cql file itself is not created.
        write(dir + "/m.c", kModule);
        views = QueryViews_Open((dir + "/run.cql").c_str(), nullptr);
        ASSERT_NE(nullptr, views);
        ASSERT_NE(nullptr, views->graphView);
        ASSERT_NE(nullptr, views->moduleView);
        // Of the three views only the result view is mapped here; tests that look at the graph or
        // module window map or show it themselves.
        QueryView_Map(&views->resultView->view);
        QApplication::processEvents();
    }
    void TearDown() override {
        // The views go first and pending events are handled, and only then is the directory with
        // their files removed.
        QueryViews_Close(views);
        QApplication::processEvents();
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    QWidget *result() { return widgetOf(views->resultView->view.window); }
    QWidget *graph() { return widgetOf(views->graphView->view.window); }
    QWidget *module() { return widgetOf(views->moduleView->view.window); }

    // parse <- print <- printf_, each node its function's range in m.c.
    void loadGraph() {
        QueryGraph *g = QueryGraph_Create("calls of m.c");
        const struct {
            int key;
            const char *name;
            int start, stop;
        } nodes[] = {{1, "parse", 0, 33}, {2, "print", 34, 73}, {3, "printf_", 74, 125}};
        for (const auto &n : nodes) {
            CQL_Value v = Query_FilePositionMake("m.c", n.start, n.stop);
            QueryReference *r = QueryReference_Create(v, query_FilePositionType);
            // The value is freed as soon as the reference exists, and the reference is destroyed
            // as soon as the node exists, so each stage must hold its own copy.
            // QueryCqlView_AddLabel differs: it takes over the reference it is given.
            query_FilePositionType->free(v);
            QueryGraphNode_Create(g, n.key, n.name, 0, r);
            QueryReference_Destroy(r);
        }
        QueryGraphLink_Create(g, QueryGraphNode_Get(g, 2), QueryGraphNode_Get(g, 1));
        QueryGraphLink_Create(g, QueryGraphNode_Get(g, 3), QueryGraphNode_Get(g, 2));
        QueryGraphView_LoadGraph(views->graphView, g);
        QueryView_Map(&views->graphView->view);
        QApplication::processEvents();
    }
    // Keyboard focus and shortcuts work only in Qt's active window, so the window is shown and
    // made active, and the events are processed, before any key is sent.
    void activate(QWidget *w) {
        w->show();
        w->activateWindow();
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
    }

    std::string dir;
    QueryViews *views = nullptr;
};

TEST_F(DesktopTest, EveryViewHasItsMenusWithMnemonicsAndShortcuts) {
    const struct {
        int view; // 0 result, 1 graph, 2 module
        const char *menu, *name, *keys;
    } cases[] = {
        {0, "&File", "&Print or save...", "Ctrl+P"},
        {0, "&File", "&Save as PostScript...", "Ctrl+S"},
        {0, "&File", "&Copy picture", "Ctrl+C"},
        {0, "&File", "&Close", "Ctrl+W"},
        {0, "&File", "&Quit", "Ctrl+Q"},
        {1, "&File", "&Print or save...", "Ctrl+P"},
        {1, "&File", "&Save as PostScript...", "Ctrl+S"},
        {1, "&File", "Save as &MIF...", ""},
        {1, "&File", "Save as RT&F...", ""},
        {1, "&File", "&Copy picture", "Ctrl+C"},
        {1, "&File", "&Close", "Ctrl+W"},
        {1, "&Edit", "&Find node...", "Ctrl+F"},
        {1, "&Edit", "Find &next", "F3"},
        {2, "&File", "&Print or save...", "Ctrl+P"},
        {2, "&File", "&Save as PostScript...", "Ctrl+S"},
        {2, "&File", "&Copy text", ""},
        {2, "&File", "&Quit", "Ctrl+Q"},
        {2, "&Edit", "&Find...", "Ctrl+F"},
        {2, "&Edit", "Find &previous", "Shift+F3"},
    };
    for (const auto &c : cases) {
        QWidget *w = c.view == 0 ? result() : c.view == 1 ? graph() : module();
        QAction *a = entry(w, c.menu, c.name);
        ASSERT_NE(nullptr, a) << c.view << " " << c.menu << " " << c.name;
        // Portable text spells the keys the same on each platform and in each language. An empty
        // string in the table is a check too: that entry must have no shortcut.
        EXPECT_EQ(c.keys, a->shortcut().toString(QKeySequence::PortableText).toStdString()) << c.name;
    }
}

// Nothing has been loaded into any view at this point, so each chosen entry lacks what it needs
// and has to explain itself.
TEST_F(DesktopTest, AFileEntryThatCannotActSaysWhyOverItsView) {
    QueryView_Map(&views->graphView->view);
    QueryView_Map(&views->moduleView->view);
    QApplication::processEvents();
    const struct {
        int view; // 0 result, 1 graph, 2 module
        const char *name, *says;
    } cases[] = {
        {1, "&Print or save...", "shows no graph"},
        {1, "&Copy picture", "shows no graph"},
        {2, "&Save as PostScript...", "shows no module"},
        {0, "Save &all as PostScript...", "first line"},
        {0, "&Copy picture", "No table, chart or text is shown"},
    };
    for (const auto &c : cases) {
        QWidget *w = c.view == 0 ? result() : c.view == 1 ? graph() : module();
        QAction *a = entry(w, "&File", c.name);
        ASSERT_NE(nullptr, a) << c.name;
        // A new watch for each case starts with seen false and a full count of polls, so a box
        // from the case before cannot count for this one.
        BoxWatch box;
        box.arm();
        // Does not return until the modal box is closed, which the poll armed above does from
        // inside the box's event loop.
        a->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(box.seen) << c.name;
        EXPECT_TRUE(box.text.contains(c.says)) << c.name << ": " << box.text.toStdString();
        EXPECT_EQ(w, box.owner) << c.name;
    }
    // The reasons and the box's title are the dictionary's, as every other text.
    {
        // The stream is a temporary: it is destroyed at the end of this statement, which flushes
        // and closes the file before the option below names it as the dictionary.
        std::ofstream(dir + "/other.dic") << "query:ViewMessageTitle\tNachricht\n"
                                          << "query:ModuleViewNoModule\tKein Modul: %1.\n";
        Fast_SetStringOption("QUERY_DICTIONARY", (dir + "/other.dic").c_str());
        BoxWatch box;
        QString title;
        // Queued ahead of the watch's poll, so the title is read while the box is still open; the
        // poll that follows closes it.
        QTimer::singleShot(0, qApp, [&] {
            if (QWidget *m = QApplication::activeModalWidget()) title = m->windowTitle();
        });
        box.arm();
        entry(module(), "&File", "&Save as PostScript...")->trigger();
        QApplication::processEvents();
        // Put back before the checks, so that later tests get their texts from the default
        // dictionary again.
        Fast_SetStringOption("QUERY_DICTIONARY", nullptr);
        // With no module loaded the %1 of the entry is replaced by an empty name, which leaves the
        // space and the full stop side by side.
        EXPECT_EQ("Kein Modul: .", box.text.toStdString());
        EXPECT_EQ("Nachricht", title.toStdString());
    }
}

// A help page whose browser fails after it started (xdg-open with no browser
// to run ends with an error and a line on its standard error) is told in a
// message box with the browser's reason, not only on standard error.
TEST_F(DesktopTest, AFailingBrowserIsToldInAMessageBox) {
    write(dir + "/xdg-open", "#!/bin/sh\necho \"xdg-open: no method available for opening '$1'\" >&2\nexit 3\n");
    // A file written through a stream has no execute permission, and without it the search through
    // PATH would pass over the script.
    ASSERT_EQ(0, chmod((dir + "/xdg-open").c_str(), 0755));
    // Copied into a string because the pointer from getenv need not survive the setenv that
    // follows.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The test's directory comes first, so its xdg-open is found before an installed one.
    setenv("PATH", (dir + ":" + path).c_str(), 1);
    Fast_SetStringOption("QUERY_HELP_VIEWER", nullptr);
    // Clearing the option and the viewer hook leaves the library to its own way of starting a
    // browser. The former hook is kept and set again below.
    Help_Viewer before = Help_SetViewer(nullptr);
    QueryErrorCallback collector = [](int kind, const char *text) {
        if (kind == 0) errors().emplace_back(text);
    };
    Query_SetErrorCallback(nullptr); // the library's own display: the box
    BoxWatch box;
    box.arm();
    // Success here only means that the browser was started. Its failure comes later, when the
    // process ends, and has to be picked up by the event loop.
    EXPECT_EQ(0, Help_TryDisplay("HELP_print")) << Query_LastErrorText();
    // Both calls, joined by the comma, are the loop's body: handle events for up to 10 ms, then
    // sleep 5 ms to give the script time to end. The loop stops when the box was seen, or after
    // 400 rounds, at least two seconds.
    for (int i = 0; i < 400 && !box.seen; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10), usleep(5000);
    // Callback, viewer and PATH are restored before the checks, so the tests that follow do not
    // inherit them whatever the outcome.
    Query_SetErrorCallback(collector);
    Help_SetViewer(before);
    setenv("PATH", path.c_str(), 1);
    EXPECT_TRUE(box.seen);
    // The message has to carry both the page that was asked for and the line the script wrote to
    // its standard error.
    EXPECT_TRUE(box.text.contains("HELP_print.html")) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains("no method available")) << box.text.toStdString();
}

TEST_F(DesktopTest, ShortcutsReachTheFindFieldsAndTheNodeNameFindsNodes) {
    loadGraph();
    QueryGraphView *g = views->graphView;
    auto *name = controlOf<QLineEdit>(g->view.window, IDC_QUERY_GRAPHVIEW_NAME);
    ASSERT_NE(nullptr, name);
    name->setText("old");
    activate(graph());
    // The key goes to the window and not to the field, so it is the shortcut that must move the
    // focus.
    QTest::keyClick(graph(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(name->hasFocus());
    // What the field held is selected: typing replaces it.
    EXPECT_EQ("old", name->selectedText().toStdString());

    // A start of names: Return finds the first, Return again the next one,
    // and after the last the first again; case does not matter.
    QTest::keyClicks(name, "PRI");
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_NE(nullptr, g->currentNode);
    EXPECT_STREQ("print", g->currentNode->name);
    EXPECT_EQ("print", name->text().toStdString());
    const QueryFilePosition *sel = static_cast<const QueryFilePosition *>(CQL_ToPtr(Query_GetSelection()->value));
    EXPECT_EQ(34, sel->start);
    // The field now reads "print", a whole name, and still Return has to move on to "printf_":
    // pressing it again continues the search and does not start a new one.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_STREQ("printf_", g->currentNode->name);
    // F3 goes on with the same search from outside the field. After "printf_" no further name
    // begins with "pri", so it wraps round to "print".
    QTest::keyClick(graph(), Qt::Key_F3);
    EXPECT_STREQ("print", g->currentNode->name);
    // A whole name that is also the start of another finds itself first.
    name->setText("parse");
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_STREQ("parse", g->currentNode->name);
    // A name that is not found gives 0 and leaves the current node where it was.
    EXPECT_EQ(0, QueryGraphView_FindName(g, "nothing"));
    EXPECT_STREQ("parse", g->currentNode->name);
}

TEST_F(DesktopTest, TheModuleViewSearchesOnReturnAndItsLineFieldTakesDigits) {
    QueryModuleView *m = views->moduleView;
    // Must come before the load, which is given the bare name "m.c" and needs the directory to
    // find it.
    QueryModuleView_SetDirectory(m, dir.c_str());
    ASSERT_EQ(1, QueryModuleView_Load(m, "m.c"));
    QueryView_Map(&m->view);
    activate(module());
    QTest::keyClick(module(), Qt::Key_F, Qt::ControlModifier);
    auto *search = controlOf<QLineEdit>(m->view.window, IDC_QUERY_MODULEVIEW_SEARCH);
    ASSERT_NE(nullptr, search);
    EXPECT_TRUE(search->hasFocus());
    QTest::keyClicks(search, "parse");
    QTest::keyClick(search, Qt::Key_Return);
    // "int " takes offsets 0 to 3, so the first "parse" starts at 4. The next Return finds the
    // call in print at 63, and Shift+F3 goes back to 4.
    EXPECT_EQ(4, m->selStart);
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(63, m->selStart);
    QTest::keyClick(module(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(4, m->selStart);

    auto *line = controlOf<QLineEdit>(m->view.window, IDC_QUERY_MODULEVIEW_LINE);
    ASSERT_NE(nullptr, line);
    // Emptied first so that the typed keys alone make up the number. The x must be refused, which
    // leaves "15".
    line->clear();
    QTest::keyClicks(line, "1x5");
    EXPECT_EQ("15", line->text().toStdString());
    // Line 15 is past the end (12 lines): the caret goes to the last line,
    // and the field keeps what the user typed.
    EXPECT_EQ("15", line->text().toStdString());
    EXPECT_EQ(12, QueryModuleView_LineOf(m, m->selStart));
}

TEST_F(DesktopTest, TheModuleViewPrintsAListingAndCopiesItsText) {
    QueryModuleView *m = views->moduleView;
    QueryModuleView_SetDirectory(m, dir.c_str());
    ASSERT_EQ(1, QueryModuleView_Load(m, "m.c"));
    std::string ps = dir + "/m.ps";
    QueryModuleView_PrintCallback(QUERY_PRINT_PS, 0, 0, ps.c_str(), 0, m);
    std::string out = read(ps);
    // rfind from position 0 can only match at the very start, so this is a test for a prefix.
    EXPECT_EQ(0u, out.rfind("%!PS-Adobe-3.0\n", 0));
    EXPECT_NE(std::string::npos, out.find("%%Pages: 1\n"));
    EXPECT_NE(std::string::npos, out.find("(int parse\\(void\\)) "));
    // Parentheses and backslashes of the text are escaped.
    EXPECT_NE(std::string::npos, out.find("(    return \\(print\\)\\(\\) \\\\ 2;) "));
    EXPECT_NE(std::string::npos, out.find("showpage\n%%EOF\n"));

    // The end of a selection is exclusive: 4 to 9 covers the five letters of "parse".
    WTextView_SetSel(m->textControl, 4, 9);
    QueryModuleView_PrintCallback(QUERY_PRINT_CLIPBOARD, 0, 0, nullptr, 0, m);
    EXPECT_EQ("parse", QApplication::clipboard()->text().toStdString());
    // With an empty selection the copy has to take the whole text.
    WTextView_SetSel(m->textControl, 0, 0);
    QueryModuleView_PrintCallback(QUERY_PRINT_CLIPBOARD, 0, 0, nullptr, 0, m);
    EXPECT_EQ(kModule, QApplication::clipboard()->text().toStdString());
}

TEST_F(DesktopTest, TheTextControlFunctionsOfTheModuleView) {
    QueryModuleView *m = views->moduleView;
    QueryModuleView_SetDirectory(m, dir.c_str());
    ASSERT_EQ(1, QueryModuleView_Load(m, "m.c"));
    // The last match that starts within the range wins, and case is ignored. Without a limit (-1)
    // "parse" gives 63; with 60 as the end only the one at 4 is left; starting at 5 excludes that
    // one too. The end limits where a match starts, not where it stops: with 70 to 79 "print" is
    // found at 78 although it runs on to 82. An empty search text finds nothing.
    const struct {
        int start, end;
        const char *text;
        int expected;
    } finds[] = {{0, -1, "parse", 63},   {0, 60, "parse", 4}, {5, 60, "parse", -7}, {0, -1, "PRINT", 109},
                 {0, -1, "nothing", -7}, {0, -1, "", -7},     {70, 79, "print", 78}};
    for (const auto &f : finds) {
        QueryFindText find{f.start, f.end, f.text};
        // The last argument is what the caller wants back for "not found"; -7 cannot be mistaken
        // for an offset.
        EXPECT_EQ(f.expected, SearchTextBackwards(m->textControl, &find, -7)) << f.text << " " << f.start;
    }
    // A control that is not the module's text gives the caller's default back, even with no search
    // record.
    EXPECT_EQ(-7, SearchTextBackwards(m->lineField, nullptr, -7));

    const struct { int start, line; } shows[] = {{0, 1}, {34, 5}, {74, 9}, {500, 13}};
    for (const auto &s : shows) {
        CQL_Value v = Query_FilePositionMake("m.c", s.start, s.start);
        QueryReference *r = QueryReference_Create(v, query_FilePositionType);
        query_FilePositionType->free(v);
        EXPECT_EQ(s.line, ShowSelectedLines(m->textControl, r)) << s.start;
        QueryReference_Destroy(r);
    }
    EXPECT_EQ(0, ShowSelectedLines(m->searchField, nullptr));
}

// The start of the FilePosition of the current selection, -1 for none.
int selectedStart() {
    // Gives -1 also for a selection of another type and for a position without a value, so the
    // cast below is reached only for a real file position.
    QueryReference *r = Query_GetSelection();
    if (!r || r->type != query_FilePositionType || !r->value) return -1;
    return static_cast<const QueryFilePosition *>(CQL_ToPtr(r->value))->start;
}

TEST_F(DesktopTest, ArrowKeysMoveThroughTheIndexAndTheNeighbourList) {
    QueryCqlView *cv = views->resultView;
    for (int start : {10, 20, 30}) {
        CQL_Value v = Query_FilePositionMake("m.c", start, start + 1);
        QueryReference *r = QueryReference_Create(v, query_FilePositionType);
        query_FilePositionType->free(v);
        QueryCqlView_AddLabel(cv, ("line " + std::to_string(start)).c_str(), "", r); // takes the reference
    }
    QueryCqlView_Show(cv);
    activate(result());
    auto *index = dynamic_cast<QWidget *>(static_cast<query::toolkit::Window *>(cv->indexWindow));
    ASSERT_NE(nullptr, index);
    index->setFocus();
    // Up/Down pick the line above and below (the first pick starts at the
    // top), Home and End the ends; picking selects the line's reference.
    const struct {
        Qt::Key key;
        int start;
    } steps[] = {{Qt::Key_Down, 10}, {Qt::Key_Down, 20}, {Qt::Key_Down, 30}, {Qt::Key_Down, 30},
                 {Qt::Key_Up, 20},   {Qt::Key_Home, 10}, {Qt::Key_End, 30}};
    for (const auto &s : steps) {
        QTest::keyClick(index, s.key);
        EXPECT_EQ(s.start, selectedStart()) << s.key;
    }

    loadGraph();
    QueryGraphView *g = views->graphView;
    // print: the centre, then printf_ (linking in), then parse (linked to).
    QueryGraphView_SelectNode(g, QueryGraphNode_Get(g->graph, 2));
    // Button 0 is the centre itself, so the indices used below run print, printf_, parse.
    ASSERT_EQ(3, QueryGraphView_ButtonCount(g));
    // Each neighbour's button is as wide as its name: parse's narrower than printf_'s.
    EXPECT_LT(QueryGraphView_ButtonAt(g, 2)->element.width, QueryGraphView_ButtonAt(g, 1)->element.width);
    // ... and holds it whole: wider than the name in the font buttons are
    // drawn with, with the label's padding on both sides.
    for (int i = 0; i < QueryGraphView_ButtonCount(g); ++i) {
        const QueryGraphViewButton *b = QueryGraphView_ButtonAt(g, i);
        WDraw_TextMetrics m{};
        // Measured on the neighbour pane's own device with the attribute for text, since widths
        // from another device or font would not be comparable.
        WDraw_GetTextMetrics(GraphX_GetDevice(g->neighbourPane), QueryDraw_GetAttr(QUERY_ATTR_TEXT), b->node->name,
                             &m);
        EXPECT_GE(b->element.width, m.width + 2 * g->graph->labelHPad) << b->node->name;
        // The upper bound allows three character widths of slack, so a button of one fixed
        // generous width would fail for the short names.
        EXPECT_LE(b->element.width, m.width + 2 * g->graph->labelHPad + 3 * g->graph->charWidth) << b->node->name;
    }
    auto *neighbours = dynamic_cast<QWidget *>(static_cast<query::toolkit::Window *>(g->neighbourWindow));
    activate(graph());
    neighbours->setFocus();
    // The centre counts as the starting point here, so the first Down goes to button 1, printf_.
    // In the index, where nothing was picked, the first Down took the top line.
    QTest::keyClick(neighbours, Qt::Key_Down);
    EXPECT_EQ(QueryGraphView_ButtonAt(g, 1), g->pressedItem);
    auto *name = controlOf<QLineEdit>(g->view.window, IDC_QUERY_GRAPHVIEW_NAME);
    EXPECT_EQ(std::string(QueryGraphView_ButtonAt(g, 1)->node->name), name->text().toStdString());
    QTest::keyClick(neighbours, Qt::Key_Return);
    // Making printf_ the current node rebuilds the list around it. Buttons and their count are
    // therefore asked for again from here on and not kept from before.
    EXPECT_EQ(QueryGraphView_ButtonAt(g, 0)->node, g->currentNode); // the centre is the new current node
    EXPECT_EQ(QueryGraphNode_Get(g->graph, 3), g->currentNode);
    EXPECT_EQ(74, selectedStart());
    QTest::keyClick(neighbours, Qt::Key_End);
    EXPECT_EQ(QueryGraphView_ButtonAt(g, QueryGraphView_ButtonCount(g) - 1), g->pressedItem);
    QTest::keyClick(neighbours, Qt::Key_Home);
    EXPECT_EQ(QueryGraphView_ButtonAt(g, 0), g->pressedItem);
}

TEST_F(DesktopTest, TheResultViewsStatusLineShowsTheSelection) {
    write(dir + "/crlf.c", "a\r\nbc\r\nd\n");
    QStatusBar *status = result()->findChild<QStatusBar *>();
    ASSERT_NE(nullptr, status);
    // The line is below the panes, which still fill the window.
    auto *item = dynamic_cast<QWidget *>(static_cast<query::toolkit::Window *>(views->resultView->itemWindow));
    ASSERT_NE(nullptr, item);
    // The pane's lower edge, in window coordinates, may end at most 30 pixels above the status
    // line; otherwise the line would have been given room by leaving a gap.
    EXPECT_GT(item->mapTo(result(), QPoint(0, item->height())).y(), result()->height() - status->height() - 30);
    EXPECT_EQ(result()->height(), status->y() + status->height());
    // Guards against the status line taking a share of the window's spare height: it may exceed
    // its preferred height by 4 pixels at most.
    EXPECT_LE(status->height(), status->sizeHint().height() + 4);
    const struct {
        const char *module;
        int start;
        const char *shows;
    } cases[] = {{"m.c", 0, "m.c 1:1"},
                 {"m.c", 38, "m.c 5:5"},
                 {"crlf.c", 5, "crlf.c 3:1"},
                 {"crlf.c", 3, "crlf.c 2:2"},
                 {"gone.c", 7, "gone.c 7-9"}};
    for (const auto &c : cases) {
        CQL_Value v = Query_FilePositionMake(c.module, c.start, c.start + 2);
        QueryReference *r = QueryReference_Create(v, query_FilePositionType);
        query_FilePositionType->free(v);
        Query_SetSelection(r);
        QueryReference_Destroy(r);
        // The reference is already destroyed and no events were processed, so the message must
        // have been set during Query_SetSelection.
        EXPECT_EQ(c.shows, status->currentMessage().toStdString()) << c.module << " " << c.start;
    }
    QueryReference *text = QueryReference_Create(CQL_FromPtr(const_cast<char *>("a name")), CQL_stringType);
    Query_SetSelection(text);
    QueryReference_Destroy(text);
    EXPECT_EQ("a name", status->currentMessage().toStdString());
}

// The largest difference of the red, green and blue parts of two colours.
int distance(QColor a, QColor b) {
    // The alpha part is left out. For example, (0,160,160) against (112,64,40) gives 112, 96 and
    // 120, so the distance is 120.
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

TEST_F(DesktopTest, TheCanvasesPaintWithTheWindowsPalette) {
    QueryCqlView *cv = views->resultView;
    for (int start : {10, 20}) {
        CQL_Value v = Query_FilePositionMake("m.c", start, start + 1);
        QueryReference *r = QueryReference_Create(v, query_FilePositionType);
        query_FilePositionType->free(v);
        QueryCqlView_AddLabel(cv, ("line " + std::to_string(start)).c_str(), "", r);
    }
    QueryCqlView_Show(cv);
    // A palette of no grey: every colour painted can be told apart.
    const QColor base(0x20, 0x30, 0x48), text(0xf0, 0xe0, 0x70), button(0x70, 0x40, 0x28),
        highlight(0x00, 0xa0, 0xa0);
    QPalette p(text, button, button.lighter(130), button.darker(130), button.darker(115), text, Qt::yellow, base,
               QColor(0x30, 0x30, 0x30));
    // The constructor above has no parameters for the highlight and the button text, so these two
    // are set by role.
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::ButtonText, text);
    result()->setPalette(p);
    activate(result());
    auto *index = dynamic_cast<QAbstractScrollArea *>(static_cast<query::toolkit::Window *>(cv->indexWindow));
    ASSERT_NE(nullptr, index);
    QWidget *vp = index->viewport();
    int count = 0;
    QueryListItem *const *items = QueryList_Items(cv->indexList, &count);
    ASSERT_EQ(2, count);
    // Lines are numbered from 1 here, so this presses items[1] in the array fetched above.
    QueryCqlView_SelectItem(cv, 2); // the second line pressed
    QApplication::processEvents();
    QImage shot = vp->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const qreal dpr = shot.devicePixelRatio();
    // Takes widget coordinates. The grabbed image holds device pixels, so positions are multiplied
    // by the ratio before a pixel is read.
    auto at = [&](int x, int y) { return shot.pixelColor(static_cast<int>(x * dpr), static_cast<int>(y * dpr)); };
    // The background is the palette's base, never the fixed white.
    EXPECT_EQ(base, at(2, 2));
    int textLike = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            QColor c = shot.pixelColor(x, y);
            ASSERT_NE(QColor(Qt::white), c) << x << "," << y;
            ASSERT_NE(QColor(0xbf, 0xbf, 0xbf), c) << x << "," << y; // the fixed button grey
            // Smoothed glyph edges blend into the background, so only pixels within 8 of the text
            // colour count as text.
            if (distance(c, text) <= 8) ++textLike;
        }
    EXPECT_GT(textLike, 20) << "titles and labels in the palette's text colour";
    // Button faces in the palette's button colour; the pressed line tinted
    // with its highlight.
    auto faceOf = [&](const QueryListItem *item) {
        // The point is 8 pixels in from the right edge at half height, on the face itself, away
        // from the border and from the short label.
        const GraphX_Element &e = item->item.element;
        return at(e.x + e.width - 8, e.y + e.height / 2);
    };
    // (the style may shade them a little).
    const QColor face = faceOf(items[0]), pressed = faceOf(items[1]);
    EXPECT_LE(distance(button, face), 48) << face.name().toStdString();
    // The limit of 48 alone is not enough: base is only 80 away from the button colour, so a face
    // 48 off could still lie nearer to base. The face has to be closest to the button colour.
    for (const QColor &other : {base, text, highlight}) EXPECT_LT(distance(button, face), distance(other, face));
    EXPECT_GT(distance(face, pressed), 24) << pressed.name().toStdString();
    // A pressed line that merely differs could be just darker; it must also have moved towards the
    // highlight.
    EXPECT_LT(distance(highlight, pressed), distance(highlight, face));
}

TEST_F(DesktopTest, TheCanvasesPaintAtTheDevicePixelRatio) {
    QueryCqlView *cv = views->resultView;
    QueryCqlView_AddLabel(cv, "a line of text", "", nullptr);
    QueryCqlView_Show(cv);
    activate(result());
    auto *index = dynamic_cast<QAbstractScrollArea *>(static_cast<query::toolkit::Window *>(cv->indexWindow));
    ASSERT_NE(nullptr, index);
    QWidget *vp = index->viewport();
    // Painted at twice the pixels, the text has detail that the same picture
    // painted at one pixel and blown up lacks: nothing paints through a
    // buffer of the widget's own size.
    QImage one(vp->size(), QImage::Format_RGB32), two(vp->size() * 2, QImage::Format_RGB32);
    // Set before rendering, so the widget is drawn at the same logical size into twice as many
    // pixels each way.
    two.setDevicePixelRatio(2);
    vp->render(&one);
    vp->render(&two);
    // The fast transformation repeats pixels without smoothing, so each pixel of the small picture
    // becomes a block of two by two. A canvas that painted through a buffer of its own size would
    // come out nearly the same, and the count below would stay low.
    QImage blown = one.scaled(two.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    int differ = 0;
    for (int y = 0; y < two.height(); ++y)
        for (int x = 0; x < two.width(); ++x)
            if (distance(two.pixelColor(x, y), blown.pixelColor(x, y)) > 32) ++differ;
    EXPECT_GT(differ, 200);
}

TEST_F(DesktopTest, TheGraphViewIsTitledAndItsFittedDrawingFillsThePane) {
    // a -> b, a -> c, c -> d: three columns, two rows.
    QueryGraph *g = QueryGraph_Create("fill of m.c");
    for (int k = 1; k <= 4; ++k)
        QueryGraphNode_Create(g, k, std::string(1, static_cast<char>('a' + k - 1)).c_str(), 0, nullptr);
    QueryGraphLink_Create(g, QueryGraphNode_Get(g, 1), QueryGraphNode_Get(g, 2));
    QueryGraphLink_Create(g, QueryGraphNode_Get(g, 1), QueryGraphNode_Get(g, 3));
    QueryGraphLink_Create(g, QueryGraphNode_Get(g, 3), QueryGraphNode_Get(g, 4));
    QueryGraphView *gv = views->graphView;
    QueryGraphView_LoadGraph(gv, g);
    QueryView_Map(&gv->view);
    QApplication::processEvents();
    EXPECT_EQ("fill of m.c", graph()->windowTitle().toStdString());

    // Checked at the opening size, then with the window 240 wider and 120 higher, so the drawing
    // must be fitted again on a resize and not only on loading.
    for (int grow : {0, 240}) {
        if (grow) {
            graph()->resize(graph()->width() + grow, graph()->height() + grow / 2);
            QApplication::processEvents();
        }
        int w = 0, h = 0;
        WDraw_GetWidgetMetrics(gv->graphWindow, &w, &h);
        // The same graph composed as printing does: nodes at their size,
        // the drawing no larger than its natural size.
        QueryGraph *plain = QueryGraph_Copy(g);
        // The copy is composed separately to get the natural layout for the same pane size,
        // without touching the graph the view shows. Nodes are then compared by index.
        plain->labelMode = QUERY_GRAPH_SHAPES_ONLY;
        QueryGraph_Compose(plain, w, h);
        int left = 1 << 30, right = 0, bottom = 0, plainRight = 0;
        for (int i = 0; i < g->nodes.count; ++i) {
            const SGB_Box *b = g->nodes.items[i]->box, *q = plain->nodes.items[i]->box;
            left = std::min(left, b->x);
            right = std::max(right, b->x + b->width);
            bottom = std::max(bottom, b->y + b->height);
            plainRight = std::max(plainRight, q->x + q->width);
            // Fitting may move nodes apart but must not stretch them.
            EXPECT_EQ(q->width, b->width) << i;
            EXPECT_EQ(q->height, b->height) << i;
            // Each link still leaves its node and reaches the next one where
            // it did: the ends keep their distance to the nodes.
            for (int j = 0; j < g->nodes.items[i]->outLinks.count; ++j) {
                const SGB_Box *l = g->nodes.items[i]->outLinks.items[j]->box;
                const SGB_Box *pl = plain->nodes.items[i]->outLinks.items[j]->box;
                ASSERT_EQ(pl->pointCount, l->pointCount);
                // Points are stored flat as x, y pairs, so with 3 points the last x is at index 4
                // and its y at 5.
                const int last = 2 * (l->pointCount - 1);
                const SGB_Box *to = g->nodes.items[i]->outLinks.items[j]->to->box;
                const SGB_Box *pto = plain->nodes.items[i]->outLinks.items[j]->to->box;
                EXPECT_NEAR(l->points[0] - b->x, pl->points[0] - q->x, 1) << i << "->" << j;
                EXPECT_NEAR(l->points[last] - to->x, pl->points[last] - pto->x, 1) << i << "->" << j;
                EXPECT_NEAR(l->points[last + 1] - to->y, pl->points[last + 1] - pto->y, 1) << i << "->" << j;
            }
        }
        QueryGraph_Destroy(plain);
        // Makes sure there is something to prove: if the natural drawing already filled the pane,
        // the margin checks below would pass without any fitting.
        EXPECT_LT(plainRight, w - 100) << "the natural drawing is narrower than the pane";
        // The fitted drawing leaves 10 pixels at the left, right and bottom. The far edges may be
        // off by one from rounding.
        EXPECT_EQ(10, left);
        EXPECT_NEAR(w - 10, right, 1) << w;
        EXPECT_NEAR(h - 10, bottom, 1) << h;
    }
}

TEST_F(DesktopTest, ViewsOpenCascadedAndQuitClosesThemAll) {
    QueryView_Map(&views->graphView->view);
    QueryView_Map(&views->moduleView->view);
    QApplication::processEvents();
    // Positions are read after the events were processed, once all three windows are mapped; the
    // result view was mapped in SetUp.
    QPoint r = result()->pos(), g = graph()->pos(), m = module()->pos();
    EXPECT_NE(r, g);
    EXPECT_NE(g, m);
    EXPECT_NE(r, m);
    QAction *quit = entry(module(), "&File", "&Quit");
    ASSERT_NE(nullptr, quit);
    quit->trigger();
    QApplication::processEvents();
    // Quit, triggered from the module view, has to hide the other two windows as well. The views
    // still exist afterwards: these checks read their windows, and TearDown closes them.
    EXPECT_FALSE(result()->isVisible());
    EXPECT_FALSE(graph()->isVisible());
    EXPECT_FALSE(module()->isVisible());
}

} // namespace

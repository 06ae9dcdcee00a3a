// Tests of the menus of the CQL path in an offscreen result view: directory
// menus and action files read into the menu bar (titles, order, nesting),
// entries picked as the user would (CQLEVAL runs, SHELL argument vectors,
// MESSAGE, HELP), the variables, and bad input of every kind.
#include "core/cql_binding.h"
#include "platform/kernel/messages.h"
#include "core/views.h"
#include "drawables/list.h"
#include "interaction/menus.h"
#include "platform/toolkit/device.hpp"
#include "views/cql_view.h"
#include "views/filepos.h"
#include "display.hpp"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Loads directories and menu files into the menu bar of a result view, triggers the entries and
// checks what they did. The suite sets up one tool context and interpreter, while each test gets
// its own temporary directory and view. load() fills the bar, tree() prints it as one line of text
// and pick() triggers an entry. The effects are then read from index(), the labels in the view,
// from files written by commands, or from errors and infos, which capture() fills. The
// interpreter, the selection and the menu ids outlive a test, so tests clear what they check.
std::vector<std::string> errors, infos;
// Kind 0 goes to errors, all others to infos. The text must not be null, as a string is built from
// it.
void capture(int kind, const char *text) { (kind == 0 ? errors : infos).emplace_back(text); }

// A file that cannot be opened gives an empty string, which the wait for the help viewer uses as
// "not there yet".
std::string slurp(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes missing parent directories, so a test can name nested paths at once. Binary mode keeps
// control and NUL bytes as given, and the file is closed when the statement ends.
void write(const fs::path &p, const std::string &text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::string allErrors() {
    std::string s;
    for (auto &e : errors) s += e + "\n";
    return s;
}

// "Title[item,item,-,Sub[...]]" for a menu, "-" for a separator.
std::string dump(QMenu *menu);
// Calls dump() for submenus, which calls back here, hence the declaration above. A menu without
// entries prints as "Title[]".
std::string dumpActions(const QList<QAction *> &actions) {
    std::string s;
    for (QAction *a : actions) {
        if (!s.empty()) s += ",";
        if (a->isSeparator()) s += "-";
        else if (a->menu())
            s += dump(a->menu());
        else
            s += a->text().toStdString();
    }
    return s;
}
std::string dump(QMenu *menu) { return menu->title().toStdString() + "[" + dumpActions(menu->actions()) + "]"; }

// The tool context is shared by the suite; the directory and the view are new for each test. The
// view is the owner passed to load(), so it is where the entries run their queries.
class MenusTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Comes first because the views made in SetUp need an open display.
        viewtest::openDisplayOrExit();
        tool = Action_ToolContextCreate();
        void *record[1] = {nullptr};
        Query_ToolInit(record, tool);
        QueryView_AddActions(tool);
        Query_CQLInit();
        Query_InitFilepos();
        // Installed last, so messages from the set-up calls are not captured.
        Query_SetErrorCallback(capture);
    }
    static void TearDownTestSuite() {
        // The display stays open for the next suite (display_environment.cpp).
        query_toolContext = nullptr;
        Action_ToolContextDestroy(tool);
    }

    void SetUp() override {
        errors.clear();
        infos.clear();
        char name[] = "/tmp/query-menus-XXXXXX";
        // A failed assertion here skips the test body but not TearDown, which therefore checks
        // view before using it.
        ASSERT_NE(nullptr, mkdtemp(name));
        dir = name;
        view = QueryCqlView_Create(nullptr, "Results");
        ASSERT_NE(nullptr, view);
        QueryView_Map(&view->view);
        QApplication::processEvents();
    }
    void TearDown() override {
        // Unmapped before the directory is removed; the events that follow from it are handled
        // right after.
        if (view) QueryView_Unmap(&view->view);
        QApplication::processEvents();
        std::error_code ec;
        // One test takes all rights from this directory, and remove_all could not list it without
        // them. In the other tests it does not exist, and the error code overload keeps that from
        // throwing.
        fs::permissions(dir / "locked", fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
        // The selection belongs to the process, so it is reset here for the next test.
        Query_SetSelection(nullptr);
    }

    QMenuBar *bar() {
        // The handle is first taken as a toolkit Window; the dynamic_cast then goes across to
        // QWidget and gives null if the object is not one.
        auto *w = dynamic_cast<QWidget *>(static_cast<query::toolkit::Window *>(view->view.window));
        return w ? w->findChild<QMenuBar *>() : nullptr;
    }
    // "(no bar)" keeps a view without a menu bar apart from an empty bar, which gives an empty
    // string.
    std::string tree() { return bar() ? dumpActions(bar()->actions()) : "(no bar)"; }

    // The entry reached through the titles, picked as a user would.
    bool pick(const std::vector<std::string> &titles) {
        // Walks down one level per title: each title but the last must name a submenu, and the
        // last is triggered. A missing title or an empty list gives false. The bar is not checked,
        // so a menu has to be loaded before.
        QList<QAction *> actions = bar()->actions();
        for (size_t i = 0; i < titles.size(); ++i) {
            QAction *found = nullptr;
            // The loop does not stop at a match, so of several entries with the same title the
            // last one is taken.
            for (QAction *a : actions)
                if (a->text().toStdString() == titles[i]) found = a;
            if (!found) return false;
            if (i + 1 == titles.size()) {
                found->trigger();
                // Handles events the entry has queued, so their effects can be checked when pick()
                // returns.
                QApplication::processEvents();
                return true;
            }
            if (!found->menu()) return false;
            actions = found->menu()->actions();
        }
        return false;
    }

    std::vector<std::string> index() {
        std::vector<std::string> labels;
        int n = 0;
        // Without an index list n stays 0 and the result is empty. A null label reads as an empty
        // string, which keeps the number of labels equal to the number of items.
        QueryListItem *const *items = view->indexList ? QueryList_Items(view->indexList, &n) : nullptr;
        for (int i = 0; i < n; ++i) labels.emplace_back(items[i]->label ? items[i]->label : "");
        return labels;
    }

    // Adds to the bar: menus from earlier loads of the same view stay.
    void load(const fs::path &path) { QueryView_LoadMenu(&view->view, nullptr, path.c_str(), view, nullptr); }

    static Action_ToolContext *tool;
    fs::path dir;
    QueryCqlView *view = nullptr;
};
Action_ToolContext *MenusTest::tool = nullptr;

using Labels = std::vector<std::string>;

TEST_F(MenusTest, DirectoriesGiveSortedNestedMenusAndTheirFilesRunInTheView) {
    fs::path q = dir / "Queries";
    write(q / "b.cql", "Text(\"from b\");");
    write(q / "a.cql", "Text(\"from a\");");
    write(q / "sub" / "c.cql", "Text(\"from c\");");
    write(q / "sub" / "deeper" / "d.cql", "Text(\"from d\");");
    write(q / "notes.txt", "not a query");
    write(q / ".hidden.cql", "Text(\"hidden\");");
    fs::create_directories(q / "empty");
    fs::create_symlink(q, q / "loop");               // not followed: no endless menu
    fs::create_symlink(q / "a.cql", q / "link.cql"); // a link to a file is the file
    load(q);
    // The text file, the hidden file, the empty directory and the link to a directory leave no
    // trace in the menu.
    EXPECT_EQ("Queries[a.cql,b.cql,link.cql,sub[c.cql,deeper[d.cql]]]", tree());
    EXPECT_TRUE(errors.empty()) << allErrors();

    ASSERT_TRUE(pick({"Queries", "sub", "deeper", "d.cql"}));
    EXPECT_EQ(Labels{"from d"}, index());
    ASSERT_TRUE(pick({"Queries", "a.cql"}));
    EXPECT_EQ(Labels{"from a"}, index()); // the view was reset
    // A trailing '/' still names the directory.
    load(q.string() + "/");
    // The second load appends its menu, so back() is the new one. Taking whatever follows the last
    // '/' as the title would leave it empty here.
    EXPECT_EQ("Queries", bar()->actions().back()->text().toStdString());
}

TEST_F(MenusTest, ActionFileEntriesRunTheirCommands) {
    // Shows its parameters in one label, so the test can read from the view what the menu entry
    // passed.
    write(dir / "q.cql", "Text(\"n=\" + param(\"n\") + \" m=\" + param(\"m\"));");
    // Stands in for the help viewer: it writes its arguments to help.txt beside itself, where the
    // test looks for them.
    write(dir / "viewer.sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/help.txt\"\n");
    fs::permissions(dir / "viewer.sh", fs::perms::owner_all);
    setenv("QUERY_HELP_VIEWER", (dir / "viewer.sh").c_str(), 1);
    write(dir / "tools.menu",
          "# tools\n"
          "MENU Tools KEY tools\n"
          "    ENTRY Run CQLEVAL FILE q.cql n=3 m=a=b\n"
          "    ENTRY Extend CQLEVAL EXTEND 'Text(\"extra\");'\n"
          "    SEPARATOR\n"
          "    MENU Sub\n"
          "        ENTRY \"Say three\" MESSAGE one \"two %{menuDirectory}\" 'three'\n"
          "    END\n"
          "    ENTRY Bad CQLEVAL FILE q.cql limit\n"
          "    ENTRY Missing CQLEVAL FILE nothere.cql\n"
          "    ENTRY Empty MESSAGE\n"
          "    ENTRY Help HELP actions\n"
          "    ENTRY NoHelp HELP ../../etc/passwd\n"
          "    ENTRY NoView CQLEVAL NOVIEW 'Text(\"lost\");'\n"
          "END\n");
    load(dir / "tools.menu");
    EXPECT_EQ("Tools[Run,Extend,-,Sub[Say three],Bad,Missing,Empty,Help,NoHelp,NoView]", tree());
    ASSERT_TRUE(errors.empty()) << allErrors();

    ASSERT_TRUE(pick({"Tools", "Run"}));
    // A parameter is split at its first '=' only, so m=a=b sets m to "a=b".
    EXPECT_EQ(Labels{"n=3 m=a=b"}, index());
    ASSERT_TRUE(pick({"Tools", "Extend"}));
    // EXTEND keeps the labels that are there; the plain run before it started from an empty view.
    EXPECT_EQ((Labels{"n=3 m=a=b", "extra"}), index());
    ASSERT_TRUE(pick({"Tools", "NoView"}));
    // NOVIEW evaluates its text without adding to the view or resetting it.
    EXPECT_EQ((Labels{"n=3 m=a=b", "extra"}), index());

    infos.clear();
    ASSERT_TRUE(pick({"Tools", "Sub", "Say three"}));
    ASSERT_EQ(1u, infos.size());
    // One box: each pending text is followed by the list's three line ends.
    EXPECT_EQ("one\n\n\ntwo " + dir.string() + "\n\n\nthree\n\n\n", infos[0]);
    infos.clear();
    ASSERT_TRUE(pick({"Tools", "Empty"})); // no texts: nothing shown
    EXPECT_TRUE(infos.empty());

    errors.clear();
    ASSERT_TRUE(pick({"Tools", "Bad"}));
    ASSERT_EQ(1u, errors.size());
    // "limit" has no '=', so it is no parameter. This is found when the entry is picked, as the
    // file itself loaded without errors.
    EXPECT_NE(std::string::npos, errors[0].find("menu entry: bad parameter \"limit\"")) << errors[0];
    ASSERT_TRUE(pick({"Tools", "Missing"}));
    ASSERT_EQ(2u, errors.size());
    EXPECT_NE(std::string::npos, errors[1].find("nothere.cql")) << errors[1];
    // The view must not be reset before the parameters and the file are known to be good, or the
    // old labels would be gone.
    EXPECT_EQ((Labels{"n=3 m=a=b", "extra"}), index()); // nothing evaluated

    ASSERT_TRUE(pick({"Tools", "Help"}));
    std::string shown;
    // The viewer is not waited for by the entry, so its output is polled for up to 100 times 20
    // ms, two seconds.
    for (int i = 0; i < 100 && shown.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        shown = slurp(dir / "help.txt");
    }
    EXPECT_NE(std::string::npos, shown.find("data/query/docs/actions.md")) << shown;
    errors.clear();
    ASSERT_TRUE(pick({"Tools", "NoHelp"}));
    ASSERT_EQ(1u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find("is not a help key")) << errors[0];
    // The script it names is removed with the directory after this test.
    unsetenv("QUERY_HELP_VIEWER");
}

TEST_F(MenusTest, ShellGetsEveryValueAsOneArgumentAndRunsNothingElse) {
    // The first argument is the output file; each of the others is written in brackets on its own
    // line, so a value split in two would show as two pairs of brackets.
    write(dir / "argv.sh", "#!/bin/sh\nout=$1; shift\nfor a; do printf '[%s]\\n' \"$a\"; done > \"$out\"\n");
    std::string marker = (dir / "marker").string();
    // Mixes quotes, blanks, substitutions, separators and a last backslash. Each touch would make
    // its own marker file, and the %{selection} inside the value must stay as it is, not be
    // expanded a second time.
    std::string hostile = "it's \"a b\" $(touch " + marker + "1) `touch " + marker + "2`; touch " + marker +
                          "3 && echo %{selection} | touch " + marker + "4 '\\";
    write(dir / "shell.menu",
          "MENU Shell\n"
          "    ENTRY Argv SHELL sh " +
              (dir / "argv.sh").string() + " " + (dir / "out.txt").string() +
              " %{selection} \"dq %{selection}\" 'sq %{selection}' %{selectionType} pre%{selectionType}post\n"
              "    ENTRY Fails SHELL exit 3\n"
              "END\n");
    load(dir / "shell.menu");
    ASSERT_EQ("Shell[Argv,Fails]", tree());
    // For a string the value is the pointer to its characters, so hostile has to stay alive and
    // unchanged here.
    QueryReference *ref = QueryReference_Create(reinterpret_cast<CQL_Value>(hostile.c_str()), CQL_stringType);
    Query_SetSelection(ref);
    QueryReference_Destroy(ref);

    ASSERT_TRUE(pick({"Shell", "Argv"}));
    // Read without waiting, so the command must have ended when pick() returns, unlike the one
    // started by Open for a position. The last line shows that a variable inside a word joins with
    // the text around it: "pre", "string" and "post" make one argument.
    EXPECT_EQ("[" + hostile + "]\n[dq " + hostile + "]\n[sq " + hostile + "]\n[string]\n[prestringpost]\n",
              slurp(dir / "out.txt"));
    for (int i = 1; i <= 4; ++i) EXPECT_FALSE(fs::exists(marker + std::to_string(i))) << i;
    EXPECT_TRUE(pick({"Shell", "Fails"})); // a failing command rings the bell only
    EXPECT_TRUE(errors.empty()) << allErrors();
}

TEST_F(MenusTest, VariablesReadTheRunTheSelectionAndTheDirectories) {
    Query_SetDataDirectory(dir.c_str());
    // Leaves a variable and two functions in the interpreter, which the menu's variables look up
    // when the entry is picked.
    Query_CqlEvalString(nullptr,
                        "let g: integer = 42;\n"
                        "function greet(who: string, how: string): string { return how + \" \" + who; }\n"
                        "function count(who: string): integer { return 1; }\n",
                        0);
    // The brackets make an empty expansion visible and show which of the variables gave it.
    write(dir / "vars.menu",
          "MENU Vars\n"
          "    ENTRY Show MESSAGE \"%{CQLVariable g}\" \"%{CQLFunction greet bob hello}\" "
          "\"[%{CQLVariable g g}][%{CQLVariable none}][%{CQLFunction count bob}][%{CQLFunction greet bob}]\" "
          "\"[%{selection}][%{selectionType}][%{selectionURL}]\" \"%{dataDirectory}\"\n"
          "END\n");
    load(dir / "vars.menu");
    ASSERT_TRUE(errors.empty()) << allErrors();
    Query_SetSelection(nullptr); // the void selection counts as none
    infos.clear();
    ASSERT_TRUE(pick({"Vars", "Show"}));
    ASSERT_EQ(1u, infos.size());
    // The four empty brackets are an extra argument, an unknown variable, a function that returns
    // an integer and a call with one argument too few. Each expands to nothing, and the message is
    // still shown. The next three are empty because nothing is selected.
    EXPECT_EQ("42\n\n\nhello bob\n\n\n[][][][]\n\n\n[][][]\n\n\n" + dir.string() + "\n\n\n", infos[0]);

    CQL_Value fp = Query_FilePositionMake("src/a.c", 3, 9);
    QueryReference *ref = QueryReference_Create(fp, query_FilePositionType);
    // The test gives up its value while the reference is still in use, so it relies on the
    // reference having a hold of its own.
    query_FilePositionType->free(fp);
    Query_SetSelection(ref);
    QueryReference_Destroy(ref);
    infos.clear();
    ASSERT_TRUE(pick({"Vars", "Show"}));
    ASSERT_EQ(1u, infos.size());
    // The URL names the module without the range.
    EXPECT_NE(std::string::npos, infos[0].find("[src/a.c 3-9][FilePosition][file:/src/a.c]")) << infos[0];
}

TEST_F(MenusTest, BadInputIsLocatedAndTheRestStillLoads) {
    std::string binary =
        "MENU Good\n    ENTRY One MESSAGE one\nEND\n"
        "MENU Broken\n"
        "    ENTRY NoCommand\n"              // line 5
        "    ENTRY X NOSUCH args\n"          // line 6
        "    ENTRY Y MESSAGE %{nosuchvar}\n" // line 7
        "    ENTRY Z MESSAGE \"open quote\n" // line 8
        "    ENTRY B MESSAGE bin\x01\xff\n"  // line 9
        "    WHAT is this\n"                 // line 10
        "    ENTRY Kept MESSAGE kept\n"
        "END\n"
        "stray words\n" // line 13
        "MENU \"Also good\"\n    ENTRY Two MESSAGE two\nEND\n";
    // The length is given because a string built from the pointer alone would end at the first NUL
    // and be empty.
    binary += std::string("\0\0\0", 3) + "\n"; // line 17
    write(dir / "bad.menu", binary);
    load(dir / "bad.menu");
    // A bad line costs only itself: Broken keeps its one good entry, and the menu after the stray
    // words is still read.
    EXPECT_EQ("Good[One],Broken[Kept],Also good[Two]", tree());
    ASSERT_EQ(1u, errors.size()) << allErrors(); // one box for the file
    const std::string &e = errors[0];
    // Each problem in the one form FILE:LINE:COLUMN: error: REASON.
    for (const char *where : {"5:20", "6:13", "7:21", "8:21", "9:24", "10:5", "13:1", "17:1"})
        EXPECT_NE(std::string::npos, e.find((dir / "bad.menu").string() + ":" + where + ": error: "))
            << where << "\n"
            << e;
    EXPECT_NE(std::string::npos, e.find("unknown command \"NOSUCH\"")) << e;
    EXPECT_NE(std::string::npos, e.find("unknown variable \"nosuchvar\"")) << e;
    // Searching backwards from position 0 can match only at the start, so the text must begin with
    // a location and no heading.
    EXPECT_EQ(0u, e.rfind((dir / "bad.menu").string() + ":", 0)) << e;
    EXPECT_EQ(std::string::npos, e.find("QueryMenu")) << e;

    // Paths that cannot be read: each reported, nothing hangs.
    errors.clear();
    // The links point to each other, so the path never resolves and opening it fails.
    fs::create_symlink(dir / "l2", dir / "l1");
    fs::create_symlink(dir / "l1", dir / "l2");
    // A plain open for reading would block here, because no process has the pipe open for writing.
    mkfifo((dir / "fifo.menu").c_str(), 0600);
    load(dir / "l1");
    load(dir / "missing.menu");
    load(dir / "fifo.menu");
    ASSERT_EQ(3u, errors.size()) << allErrors();
    EXPECT_NE(std::string::npos, errors[0].find("menu: cannot open the file \"" + (dir / "l1").string() + "\": "))
        << errors[0];
    if (geteuid() != 0) { // root reads every directory
        write(dir / "locked" / "x.cql", "");
        fs::permissions(dir / "locked", fs::perms::none);
        errors.clear();
        load(dir / "locked");
        ASSERT_EQ(1u, errors.size()) << allErrors();
        EXPECT_NE(std::string::npos, errors[0].find("locked")) << errors[0];
    }
    // The failed loads have left the bar as it was, and the entries of the first load still work.
    EXPECT_EQ("Good[One],Broken[Kept],Also good[Two]", tree());
    ASSERT_TRUE(pick({"Also good", "Two"}));
    EXPECT_EQ("two\n\n\n", infos.back());
}

TEST_F(MenusTest, ProblemsBeyondTheLimitAndCommandsWithoutArguments) {
    std::string text = "MENU Many\n";
    for (int i = 0; i < 40; ++i) text += "    ENTRY E" + std::to_string(i) + " NOSUCH\n";
    text += "    ENTRY Last MESSAGE last\nEND\n";
    write(dir / "many.menu", text);
    load(dir / "many.menu");
    // Forty bad lines still give a single message, which says that there were too many instead of
    // growing without limit.
    ASSERT_EQ(1u, errors.size());
    EXPECT_NE(std::string::npos, errors[0].find("too many problems")) << errors[0];
    // A CQLEVAL with nothing to run, or only FILE, does nothing (the bell).
    errors.clear();
    write(dir / "empty.menu",
          "MENU E\n    ENTRY A CQLEVAL\n    ENTRY B CQLEVAL FILE\n    ENTRY C CQLEVAL EXTEND\nEND\n");
    load(dir / "empty.menu");
    // pick() is true because the entries exist and were triggered; that they ran nothing is seen
    // from the empty errors and the empty index.
    for (const char *e : {"A", "B", "C"}) EXPECT_TRUE(pick({"E", e}));
    EXPECT_TRUE(errors.empty()) << allErrors();
    EXPECT_TRUE(index().empty());
}

TEST_F(MenusTest, MenuInitLoadsTheMenusOfMenuPath) {
    write(dir / "Mine" / "x.cql", "Text(\"from x\");");
    write(dir / "own.menu", "MENU Own\n    ENTRY Hi MESSAGE hi\nEND\n");
    // A ';' separates the parts of the path, which may be directories or menu files.
    std::string path = (dir / "Mine").string() + ";" + (dir / "own.menu").string();
    setenv("MENU_PATH", path.c_str(), 1);
    void *record[1] = {nullptr};
    Query_MenuInit(record, tool, &view->view, nullptr);
    unsetenv("MENU_PATH");
    int count = 0;
    Query_GetCQLPath(&count);
    // Both parts of MENU_PATH count, the directory as well as the menu file.
    EXPECT_EQ(2, count);
    EXPECT_EQ("Mine[x.cql],Own[Hi]", tree());
    ASSERT_TRUE(pick({"Mine", "x.cql"}));
    EXPECT_EQ(Labels{"from x"}, index()); // run in the owner view
    EXPECT_TRUE(errors.empty()) << allErrors();
}

// Uses up the menu ids of the process: keep it last.
TEST_F(MenusTest, ZTenMegabytesOfEntriesLoadWithinTheMenuIds) {
    std::string text = "MENU Big\n";
    // A line is under 60 bytes, so ten megabytes make more than a hundred thousand entries, far
    // beyond the thousand checked below.
    for (int i = 0; text.size() < 10u * 1024 * 1024; ++i)
        text += "    ENTRY \"Entry " + std::to_string(i) + "\" MESSAGE \"text of entry " + std::to_string(i) +
                "\"\n";
    text += "END\nMENU After\n    ENTRY Fine MESSAGE fine\nEND\n";
    write(dir / "big.menu", text);
    auto start = std::chrono::steady_clock::now();
    load(dir / "big.menu");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 60.0);
    // Running out of ids is reported once, not for each entry that could not be made.
    ASSERT_EQ(1u, errors.size()) << allErrors();
    EXPECT_NE(std::string::npos, errors[0].find("no more menu entries can be made")) << errors[0];
    QList<QAction *> top = bar()->actions();
    ASSERT_LE(1, top.size());
    ASSERT_NE(nullptr, top[0]->menu());
    int n = static_cast<int>(top[0]->menu()->actions().size());
    // A range and not an exact number, because the tests that ran before in this process have
    // taken ids too.
    EXPECT_GT(n, 900);
    EXPECT_LE(n, 1000);
    // Entries made before the ids ran out must still work.
    ASSERT_TRUE(pick({"Big", "Entry 7"}));
    EXPECT_EQ("text of entry 7\n\n\n", infos.back());
}

} // namespace

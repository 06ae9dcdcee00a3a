// Tests of the graph built-ins through CQL runs (GraphReport into PostScript
// and HTML reports, GraphCreate's three forms, every warning and argument
// error) and of graphs loaded from table files.
#include "support.h"

#include "core/builtins.h"
#include "platform/kernel/messages.h"
#include "graph/graph.h"
#include "platform/kernel.h"
#include "platform/cql.h"
#include "report/postscript.h"
#include "report/report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

extern "C" {
// Runs CQL scripts that turn small call tables into graphs, then checks the PostScript or HTML
// written, the messages shown and the graph objects built. The fixture tests put their table into
// one file, let a helper wrap the script between loading it and ending the report, and search the
// returned text and the script's globals. Installed shapes and string options are shared state, so
// the shapes are set before a script runs and the options are cleared after use. The later tests
// load graphs straight from a table file, without a report, and destroy what they get.
typedef CQL_Table *(*QueryGraphLoadTableCallback)(CQL_Table *table);
// Names with C linkage carry no parameter types, so a declaration here that no longer matches the
// definition would still link; change both together.
void QueryGraph_SetLoadTableCallback(QueryGraphLoadTableCallback callback);
QueryGraph *QueryGraph_FromCQLFile(const char *file);
}

using namespace testsupport;

namespace {

// a -> b; b has no link; c links to 1234, which has no row of its own
const char *kCalls =
    "#@TITLE\tCalls of the example\n"
    "node1:integer\tname\ttype:integer\tnode2:integer\tref:integer\n"
    "1\ta\t0\t2\t11\n"
    "2\tb\t1\t0\t12\n"
    "3\tc\t2\t1234\t13\n";

// GoogleTest builds a new fixture object for each test, so the temporary directory, the table file
// and the collected messages do not carry over from one test to the next.
class GraphRun : public ::testing::Test {
protected:
    void SetUp() override {
        Query_CQLInit();
        // the installed shapes, as cql loads them
        char *path = Fast_GetInstalSubDir("data\\query\\shapes\\query.shapes");
        // The path is heap memory owned by the caller and is freed once the file is open; the
        // input must stay open until the shapes are parsed.
        CIO_Input *in = TextFileInput_Open(path);
        std::free(path);
        Query_GraphShapesSet(QueryShapes_Parse(in, nullptr));
        FileInput_Close(in);
        // Tests that need another table write calls.tsv again under the same name, so this stored
        // path stays valid for them.
        table = dir.file("calls.tsv", kCalls);
        report = (dir.path / "graphs").string();
    }
    void TearDown() override { QueryMessage_SetMode(0); }

    // Loads the table file anew on each call, so rewriting calls.tsv beforehand is enough to
    // change the input. The format serves both as the argument of ReportCreate and as the
    // extension of the file read back. The report path is the same for each call, so a test that
    // needs two reports must keep the first returned text.
    std::string run(const std::string &body, const char *format = "ps") {
        shownText.clear();
        Recorder rec;
        Query_CqlEvalString(nullptr,
                            ("let t = load(\"" + table + "\");\nlet r = ReportCreate(\"Graphs\", \"" + report +
                             "\", \"" + format + "\");\n" + body + "\nReportEnd(r);\n")
                                .c_str(),
                            0);
        // Messages are joined with a bar after each one, so a search can match part of a message
        // without caring about its position.
        for (const Shown &s : rec.all()) shownText += s.text + "|";
        // A stopped run did not get to the ReportEnd at the end of the script, so the report is
        // ended here, before its file is read.
        if (Query_LastRunFailed() && global("r") >= 0) QueryReport_End(global("r"));
        return read(report + "." + format);
    }
    // A file that cannot be opened gives an empty string, not an error; a check that some text is
    // absent would then pass, so pair it with one that expects text.
    static std::string read(const std::string &file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static int global(const char *name) {
        CQL_Value v = 0;
        CQL_GetGlobalVariable(name, &v);
        return CQL_ToInt(v);
    }
    // Calls of a drawing procedure: lines ending with its name (not the
    // prolog's definitions and comments).
    static int calls(const std::string &text, const std::string &procedure) {
        int n = 0;
        std::stringstream s(text);
        // The leading space makes the name a whole word: a line ending in "FBLines" does not count
        // as a call of "Lines".
        const std::string tail = " " + procedure;
        for (std::string line; std::getline(s, line);)
            if (line.size() > tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0 &&
                line[0] != '%' && line[0] != '/')
                ++n;
        return n;
    }
    bool shown(const std::string &text) const { return shownText.find(text) != std::string::npos; }

    TempDir dir;
    std::string table, report, shownText;
};

TEST_F(GraphRun, GraphReportWritesNodesLabelsAndLinks) {
    std::string ps = run("let ok = GraphReport(r, t, \"Calls\", 1, 0, 0);");
    EXPECT_EQ(global("ok"), 1) << shownText;
    EXPECT_NE(ps.find("(Calls) 40 20 Title"), std::string::npos) << ps;
    for (const char *label : {"(a) ", "(b) ", "(c) ", "() "}) EXPECT_NE(ps.find(label), std::string::npos) << label;
    // two links (a -> b, c -> 1234) and the open lines of the installed
    // icons: a and 1234 are modules (one band each), b a file (its fold)
    EXPECT_EQ(calls(ps, "Lines"), 2 + 3) << ps;
    EXPECT_EQ(calls(ps, "FBLines"), 3);
    EXPECT_EQ(calls(ps, "FBArc"), 1); // c is a function: a disc
    // Four labels for three named rows: node 1234 exists only as a link target and still writes an
    // empty one.
    EXPECT_EQ(calls(ps, "Label"), 4);
}

TEST_F(GraphRun, LabelModeTwoNamesNodesByTheirKeys) {
    std::string ps = run("let ok = GraphReport(r, t, \"Keys\", 2, 0, 0);");
    EXPECT_EQ(global("ok"), 1) << shownText;
    // 1234 has no row of its own: it keeps an empty name
    for (const char *label : {"(1) ", "(2) ", "(3) ", "() "}) EXPECT_NE(ps.find(label), std::string::npos) << label;
    // A star marks a shortened label; keys must not get one.
    EXPECT_EQ(ps.find("(*"), std::string::npos);
    // with key 1234 in node1 the labels are 4 characters long
    dir.file("calls.tsv", "node1:integer\tname\ttype:integer\tnode2:integer\n1234\tx\t0\t7\n7\ty\t0\t0\n");
    ps = run("let ok = GraphReport(r, t, \"Keys\", 2, 0, 0);");
    EXPECT_NE(ps.find("(1234) "), std::string::npos) << ps;
    EXPECT_NE(ps.find("(7) "), std::string::npos);
    // Label mode 0 draws the shapes without any label call.
    std::string shapes = run("let ok = GraphReport(r, t, \"Shapes\", 0, 0, 0);");
    EXPECT_EQ(calls(shapes, "Label"), 0);
}

// The label options: which end of a long name a label keeps and how many
// characters it has; neither applies to keys (label mode 2); a bad value is
// a warning and the default holds.
TEST_F(GraphRun, LabelOptionsChooseTheKeptEndAndTheLength) {
    dir.file("calls.tsv",
             "node1:integer\tname\ttype:integer\tnode2:integer\n"
             "1\tplatform_kernel_messages\t0\t2\n2\tshort\t0\t0\n");
    // Holds an option for one scope: the destructor clears it, so each case starts from the
    // defaults even after one that set a bad value. It keeps only the pointer to the name, which
    // must outlive the object; string literals do.
    struct Option {
        const char *name;
        Option(const char *n, const char *v) : name(n) { Fast_SetStringOption(n, v); }
        ~Option() { Fast_SetStringOption(name, nullptr); }
    };
    // The length includes the star. The name has 24 characters, so "end" with 10 gives the star
    // and the last 9, "*_messages", while "start" with 20 gives the first 16 + 3 and the star.
    // With 64 the whole name fits and no star appears. The values 0, 65 and "12x" are refused,
    // which leaves 15: the star and 14 characters.
    struct Case {
        const char *keep, *chars;
        int mode;
        const char *label, *warning;
    } cases[] = {
        {nullptr, nullptr, 1, "(*ernel_messages) ", nullptr},
        {"end", "10", 1, "(*_messages) ", nullptr},
        {"start", nullptr, 1, "(platform_kerne*) ", nullptr},
        {"start", "20", 1, "(platform_kernel_mes*) ", nullptr},
        {"start", "64", 1, "(platform_kernel_messages) ", nullptr},
        {"start", "3", 2, "(1) ", nullptr},
        {"middle", nullptr, 1, "(*ernel_messages) ",
         "QUERY_GRAPH_LABEL_KEEP has the bad value \"middle\"; the default end"},
        {nullptr, "0", 1, "(*ernel_messages) ", "QUERY_GRAPH_LABEL_CHARS has the bad value \"0\"; the default 15"},
        {nullptr, "65", 1, "(*ernel_messages) ", "the bad value \"65\""},
        {nullptr, "12x", 1, "(*ernel_messages) ", "the bad value \"12x\""},
    };
    for (const Case &c : cases) {
        // Both options must be set before the run, and they last until the end of this pass of the
        // loop.
        Option keep("QUERY_GRAPH_LABEL_KEEP", c.keep), chars("QUERY_GRAPH_LABEL_CHARS", c.chars);
        const std::string ps = run("let ok = GraphReport(r, t, \"Labels\", " + std::to_string(c.mode) + ", 0, 0);");
        const std::string what = std::string(c.keep ? c.keep : "-") + " " + (c.chars ? c.chars : "-");
        EXPECT_EQ(global("ok"), 1) << what << ": " << shownText;
        EXPECT_NE(ps.find(c.label), std::string::npos) << what << ": " << c.label;
        EXPECT_NE(ps.find(c.mode == 2 ? "(2) " : "(short) "), std::string::npos) << what;
        // A case without a warning text must show no message naming either option, so good values
        // have to be accepted silently.
        if (c.warning) EXPECT_TRUE(shown(c.warning)) << what << ": " << shownText;
        else
            EXPECT_FALSE(shown("QUERY_GRAPH_LABEL")) << what << ": " << shownText;
    }
}

// A link leaves its node where the node's drawn label ends (2 points after
// it), whatever the label's length, not at the edge of the node's box.
TEST_F(GraphRun, LinksStartWhereTheDrawnLabelEnds) {
    // The three linking nodes have drawn labels of 1, 8 and 15 characters; the last name is cut to
    // "*r_than_fifteen". A start fixed at the box edge could not fit all three.
    dir.file("calls.tsv",
             "node1:integer\tname\ttype:integer\tnode2:integer\n"
             "1\tm\t0\t4\n2\tmid_size\t0\t4\n3\ta_name_longer_than_fifteen\t0\t4\n4\tend\t0\t0\n");
    const std::string ps = run("let ok = GraphReport(r, t, \"Starts\", 1, 0, 0);");
    EXPECT_EQ(global("ok"), 1) << shownText;
    // Label width is computed as characters times one fixed width, so the expected start of a link
    // needs no measuring of single letters.
    const int cw = Query_PrintFonts()[QUERY_FONT_LABEL].charWidth;
    std::stringstream lines(ps);
    std::string line, label;
    int labelX = 0, checked = 0;
    for (std::string l; std::getline(lines, l);) {
        std::smatch m;
        // Remembers the latest label and its x position; the next line ending in "Lines" is taken
        // as that node's link. This relies on a link being written after its node's label. Node
        // "end" has no link and is passed over.
        if (std::regex_match(l, m, std::regex("\\((.*)\\) (-?\\d+) (-?\\d+) Label"))) {
            label = m[1], labelX = std::stoi(m[2]);
        } else if (!label.empty() && label != "end" && std::regex_match(l, m, std::regex("(-?\\d+) .* Lines"))) {
            // For "mid_size" the link must start at the label's x plus 8 character widths plus 2.
            EXPECT_EQ(std::stoi(m[1]), labelX + static_cast<int>(label.size()) * cw + 2) << label << ": " << l;
            ++checked;
            // Clearing the label keeps later line drawings, such as those of icons, from being
            // compared with a label already checked.
            label.clear();
        }
    }
    // Without this count the test would pass if the patterns matched nothing.
    EXPECT_EQ(checked, 3) << ps;
}

TEST_F(GraphRun, ColumnAndTypeProblemsAreWarnings) {
    // A heading without a type is a text column, so "node1" and "node2" fail as text and "type"
    // fails as number.
    struct Case {
        const char *table;
        const char *message;
    } cases[] = {
        {"node1:integer\tname\tnode2:integer\n1\ta\t0\n", "query:CqlBadCol"}, // no type column
        {"node1\tname\ttype:integer\tnode2:integer\n1\ta\t0\t0\n", "query:CqlBadType"},
        {"node1:integer\tname\ttype:integer\tnode2\n1\ta\t0\tx\n", "query:CqlBadType"},
        {"node1:integer\tname\ttype:number\tnode2:integer\n1\ta\t1.5\t0\n", "query:CqlBadType"},
    };
    for (const Case &c : cases) {
        dir.file("calls.tsv", c.table);
        run("let ok = GraphReport(r, t, \"Bad\", 1, 0, 0);");
        EXPECT_EQ(global("ok"), 0) << c.table;
        // The run must finish, which is why ok holds false here instead of being undefined.
        EXPECT_FALSE(Query_LastRunFailed()) << c.table;
        const std::string expected = std::string(c.message) == "query:CqlBadCol"
                                         ? query::message("query:CqlBadCol", {"CQL", "type"})
                                         : query::message("query:CqlBadType", {"CQL", "integer"});
        EXPECT_TRUE(shown(expected)) << c.table << " " << shownText;
    }
}

TEST_F(GraphRun, UndefinedArgumentsStopTheRun) {
    for (const char *call :
         {"GraphReport(r, t, undef, 1, 0, 0)", "GraphReport(r, t, \"x\", undef, 0, 0)", "GraphCreate(t, undef)",
          "GraphCreate(t, \"x\", \"node1\", \"name\", undef, \"node2\")"}) {
        // The assignment is not reached when the call stops the run, so the result of ok is not
        // checked.
        run(std::string("let ok = ") + call + ";");
        EXPECT_TRUE(Query_LastRunFailed()) << call;
        EXPECT_TRUE(shown(query::message("query:CqlArgUndef", {"CQL"}))) << call << " " << shownText;
    }
}

TEST_F(GraphRun, GraphCreateFormsBuildWithTheirColumns) {
    // None of the headings has a standard name, so only the forms that name their columns can
    // succeed on this table.
    dir.file("calls.tsv", "k:integer\tn\tt:integer\tto:integer\tfp:integer\n1\ta\t0\t2\t5\n2\tb\t0\t0\t6\n");
    run("let a = GraphCreate(t, \"g\", \"k\", \"n\", \"t\", \"to\");\n"
        "let b = GraphCreate(t, \"g\", \"k\", \"n\", \"t\", \"to\", \"fp\");\n"
        "let c = GraphCreate(t, \"g\", \"k\", \"n\", \"t\", \"to\", \"missing\");\n"
        "let d = GraphCreate(t, \"g\");");
    EXPECT_EQ(global("a"), 1) << shownText;
    EXPECT_EQ(global("b"), 1);
    EXPECT_EQ(global("c"), 1); // a missing ref column only leaves the references out
    EXPECT_EQ(global("d"), 0); // the standard names are not in this table
    EXPECT_TRUE(shown(query::message("query:CqlBadCol", {"CQL", "node1"}))) << shownText;
}

TEST_F(GraphRun, HtmlReportsShowGraphsAsPictures) {
    std::string html = run("let ok = GraphReport(r, t, \"Calls\", 1, 0, 0);", "html");
    EXPECT_EQ(global("ok"), 1) << shownText;
    bool found = false;
    // The picture is found by its extension, so the test does not depend on how the report names
    // it.
    for (auto &entry : std::filesystem::directory_iterator(dir.path)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".eps") == 0) {
            const std::string eps = read(entry.path().string());
            // Searching backwards from position 0 can match only at the start, so this tests the
            // first bytes of the file.
            EXPECT_EQ(eps.rfind("%!PS-Adobe-3.0 EPSF-3.0", 0), 0u);
            EXPECT_NE(eps.find("(a) "), std::string::npos);
            found = true;
        }
        if (name.rfind("graphs_", 0) == 0 && name.find(".html") != std::string::npos) {
            const std::string page = read(entry.path().string());
            EXPECT_NE(page.find("<CENTER><P>Calls</P></CENTER>"), std::string::npos) << page;
        }
    }
    EXPECT_TRUE(found) << "no EPS picture beside the report";
}

TEST(GraphFile, LoadsATableFileWithItsTitleAndReportsAMissingFile) {
    Query_CQLInit();
    TempDir dir;
    const std::string file = dir.file("calls.tsv", kCalls);
    Recorder rec;
    QueryGraph *g = QueryGraph_FromCQLFile(file.c_str());
    ASSERT_NE(g, nullptr);
    EXPECT_STREQ(g->name, "Calls of the example");
    // The nodes are 1, 2, 3 and the link target 1234; the 0 in b's node2 column means no link and
    // adds no node.
    EXPECT_EQ(QueryGraph_NodeCount(g), 4);
    EXPECT_EQ(g->labelMode, QUERY_GRAPH_LABELS);
    EXPECT_EQ(g->flattenMode, 1);
    EXPECT_NE(g->nodes.items[0]->ref, nullptr);
    EXPECT_NE(g->shapes, nullptr);
    QueryGraph_Destroy(g);

    const std::string missing = (dir.path / "missing.tsv").string();
    g = QueryGraph_FromCQLFile(missing.c_str());
    // A failed load still returns a graph, empty and named after the file, so the caller must
    // destroy it as usual.
    ASSERT_NE(g, nullptr);
    EXPECT_STREQ(g->name, missing.c_str());
    EXPECT_EQ(QueryGraph_NodeCount(g), 0);
    EXPECT_NE(rec.warnings().find(query::message("query:OpenFileError", {"CQL", missing, std::strerror(ENOENT)})),
              std::string::npos)
        << rec.warnings() << rec.infos() << rec.errors();
    QueryGraph_Destroy(g);

    // a file that is not a table, and a table without the graph columns
    for (const char *text : {"node1:integer\tname\n1\tx\textra\n", "a\tb\n1\t2\n"}) {
        const std::string bad = dir.file("bad.tsv", text);
        g = QueryGraph_FromCQLFile(bad.c_str());
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(QueryGraph_NodeCount(g), 0) << text;
        EXPECT_STREQ(g->name, bad.c_str());
        QueryGraph_Destroy(g);
    }
}

TEST(GraphFile, TheLoadTableCallbackSeesEveryTable) {
    Query_CQLInit();
    TempDir dir;
    const std::string file = dir.file("calls.tsv", kCalls);
    // Static, because a lambda passed as a plain function pointer cannot capture a local variable.
    static int seen = 0;
    QueryGraph_SetLoadTableCallback([](CQL_Table *t) {
        ++seen;
        return t;
    });
    QueryGraph *g = QueryGraph_FromCQLFile(file.c_str());
    // The callback stays set beyond this load, so it is removed before other tests load graphs.
    QueryGraph_SetLoadTableCallback(nullptr);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(QueryGraph_NodeCount(g), 4);
    QueryGraph_Destroy(g);
}

TEST(GraphFile, HundredThousandNodesWithSelfLinksAndCycles) {
    Query_CQLInit();
    TempDir dir;
    std::string text = "node1:integer\tname\ttype:integer\tnode2:integer\n";
    text.reserve(3000000);
    // Node 100000 links back to 1 and closes the ring. At multiples of 1000 the first row is the
    // self link and the extra row restores the ring link; at 500, 1500 and so on the extra row
    // repeats a link already there.
    for (int k = 1; k <= 100000; ++k) {
        // a ring with a self link every 1000th node and a duplicate link every 500th
        text += std::to_string(k) + "\tn\t0\t" + std::to_string(k % 1000 == 0 ? k : k % 100000 + 1) + "\n";
        if (k % 500 == 0) text += std::to_string(k) + "\tn\t0\t" + std::to_string(k % 100000 + 1) + "\n";
    }
    const std::string file = dir.file("big.tsv", text);
    QueryGraph *g = QueryGraph_FromCQLFile(file.c_str());
    ASSERT_EQ(QueryGraph_NodeCount(g), 100000);
    // Created after loading, so it records the messages of the layout alone.
    Recorder rec;
    QueryGraph_Compose(g, 1000000, 1000000); // far wider than 32000 units
    // Exceeding the size limit changes the label mode and reports an error, yet the links are
    // still routed, as the count below shows.
    EXPECT_EQ(g->labelMode, QUERY_GRAPH_TOO_LARGE);
    EXPECT_NE(rec.errors().find(query::message("query:GraphSizeErr", {"CALL", "32000"})), std::string::npos);
    int routed = 0;
    for (int i = 0; i < g->nodes.count; ++i)
        for (int j = 0; j < g->nodes.items[i]->outLinks.count; ++j)
            routed += g->nodes.items[i]->outLinks.items[j]->box->pointCount >= 2;
    // 100000 first rows and 200 extra rows make 100200 links; the 100 self links get no route of
    // two or more points, which leaves 100100. Repeated links are counted separately, not merged.
    EXPECT_EQ(routed, 100000 - 100 + 200);
    QueryGraph_Destroy(g);
}

} // namespace

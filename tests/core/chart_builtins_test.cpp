// Tests of the chart built-ins through CQL runs: the report forms write
// histograms, pie charts and Kiviat diagrams into PostScript reports (read
// back here), the view forms build and hand over their charts, and every
// warning and argument error gives its keyed message and its result.
#include "support.h"

#include "core/builtins.h"
#include "platform/kernel/messages.h"
#include "platform/cql.h"
#include "report/report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace testsupport;

namespace {

// Four functions; `parse` has no complexity, `huge` a complexity whose "%f"
// text is 46 characters long.
const char *kFunctions =
    "name\tloc:integer\tcx:number\tfile\n"
    "main\t120\t4.5\ta.c\n"
    "parse\t300\t\tb.c\n"
    "lex\t80\t12.25\tc.c\n";

class ChartRun : public ::testing::Test {
protected:
    void SetUp() override {
        Query_CQLInit();
        table = dir.file("functions.tsv", kFunctions);
        report = (dir.path / "charts").string();
    }
    void TearDown() override { QueryMessage_SetMode(0); }

    // Runs `body` between the loading of the table (t) and a report (r) that
    // is ended afterwards; returns the report's text.
    std::string run(const std::string &body) {
        shownText.clear();
        Recorder rec;
        Query_CqlEvalString(nullptr,
                            ("let t = load(\"" + table + "\");\n" + "let r = ReportCreate(\"Charts\", \"" + report +
                             "\", \"ps\");\n" + body + "\nReportEnd(r);\n")
                                .c_str(),
                            0);
        for (const Shown &s : rec.all()) shownText += s.text + "|";
        // A stopped run never reached its ReportEnd: end the report here.
        if (Query_LastRunFailed() && global("r") >= 0) QueryReport_End(global("r"));
        std::ifstream in(report + ".ps", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // A boolean or integer global of the last run (undefined, 2147483647,
    // when the run stopped before setting it).
    static int global(const char *name) {
        CQL_Value v = 0;
        CQL_Type type = CQL_GetGlobalVariable(name, &v);
        EXPECT_TRUE(type == CQL_booleanType || type == CQL_integerType) << name;
        return CQL_ToInt(v);
    }

    // The calls of a drawing procedure: lines that end with its name (the
    // prolog's definitions and comments do not).
    static std::vector<std::string> calls(const std::string &text, const std::string &procedure) {
        std::vector<std::string> out;
        std::stringstream s(text);
        const std::string tail = " " + procedure;
        for (std::string line; std::getline(s, line);)
            if (line.size() > tail.size() && line.compare(line.size() - tail.size(), tail.size(), tail) == 0 &&
                line[0] != '%' && line[0] != '/')
                out.push_back(line);
        return out;
    }

    bool shown(const std::string &text) const { return shownText.find(text) != std::string::npos; }

    TempDir dir;
    std::string table, report, shownText;
};

} // namespace

TEST_F(ChartRun, HistoReportWritesBarsLegendLabelsAndClippedValues) {
    const std::string ps = run(
        "let ok = HistoReport(r, t, \"Sizes\", \"name\", 80, [\"loc\", \"cx\"], 20, \"6\", 0, 200, 50, 0);");
    EXPECT_EQ(global("ok"), 1) << shownText;
    EXPECT_NE(ps.find("(Sizes) 40 20 Title"), std::string::npos) << ps;
    EXPECT_NE(ps.find("( loc cx) 30 70 Label"), std::string::npos); // the legend of the value columns
    EXPECT_EQ(calls(ps, "FRect").size(), 5u);                       // parse has no complexity
    EXPECT_NE(ps.find("(   300 ) "), std::string::npos);            // over the maximum of 200
    for (const char *label : {"(main) ", "(parse) ", "(lex) "})
        EXPECT_NE(ps.find(label), std::string::npos) << label;
    EXPECT_EQ(calls(ps, "Button").size(), 3u);
}

TEST_F(ChartRun, LabelsOfNumbersAndIntegersAreWrittenInFull) {
    char huge[64];
    std::snprintf(huge, sizeof huge, "%f", static_cast<double>(3e38f));
    dir.file("functions.tsv", std::string("name\tloc:integer\tcx:number\n") + "a\t7\t2.5\nb\t8\t3e38\nc\t9\t\n");
    std::string ps = run(
        "let ok = HistoReport(r, t, \"By size\", \"cx\", 1000, [\"loc\"], 20, \"6\", 0, 10, 5, 0);\n"
        "let ok2 = HistoReport(r, t, \"By loc\", \"loc\", 80, [\"loc\"], 20, \"6\", 0, 10, 5, 0);");
    EXPECT_EQ(global("ok"), 1);
    EXPECT_EQ(global("ok2"), 1);
    EXPECT_NE(ps.find("(2.500000) "), std::string::npos) << ps;
    EXPECT_NE(ps.find(std::string("(") + huge + ") "), std::string::npos) << huge;
    EXPECT_NE(ps.find("(7) "), std::string::npos);
    EXPECT_EQ(calls(ps, "Button").size(), 6u); // the undefined label is an empty button
}

TEST_F(ChartRun, PieReportSkipsUndefinedValuesAndFormatsLabels) {
    const std::string ps = run(
        "let ok = PieReport(r, t, \"Complexity\", \"name\", \"cx\", 200, 120, \"8\", 0);\n"
        "let ok2 = PieReport(r, t, \"Sizes\", \"file\", \"loc\", 200, 120, \"3\", 0);");
    EXPECT_EQ(global("ok"), 1) << shownText;
    EXPECT_EQ(global("ok2"), 1);
    EXPECT_EQ(calls(ps, "FArc").size(), 2u + 3u) << ps;
    EXPECT_NE(ps.find("(main    ) "), std::string::npos);
    EXPECT_EQ(ps.find("(parse   ) "), std::string::npos);
    EXPECT_NE(ps.find("(a.c) "), std::string::npos);
    // 120 + 300 + 80: the largest slice, 300 of 500: angles 5529 and 5529 + 13824 in 64ths of a degree.
    EXPECT_NE(ps.find(" 86.390625 302.390625 FArc"), std::string::npos) << ps;
}

TEST_F(ChartRun, PieOfOnlyUndefinedValuesIsShownWithoutSlices) {
    dir.file("functions.tsv", "name\tcx:number\na\t\nb\t\n");
    const std::string ps = run("let ok = PieReport(r, t, \"Nothing\", \"name\", \"cx\", 100, 100, \"5\", 0);");
    EXPECT_EQ(global("ok"), 1);
    EXPECT_NE(ps.find("(Nothing) 40 20 Title"), std::string::npos) << ps;
    EXPECT_TRUE(calls(ps, "FArc").empty());
}

TEST_F(ChartRun, KiviatReportDrawsAxesRingsAndOnePolygonPerRow) {
    const std::string ps = run(
        "let ok = KiviatReport(r, t, \"Shape\", \"name\", [\"loc\", \"cx\", \"loc\"], [[0, 100, 400], [0, 5.5, 20], "
        "[400, 100, 0]], 200, 160, \"6\", 0);");
    EXPECT_EQ(global("ok"), 1) << shownText;
    EXPECT_EQ(calls(ps, "0 360 Arc").size(), 2u) << ps;
    EXPECT_EQ(calls(ps, "Lines gr").size(), 3u);
    EXPECT_EQ(calls(ps, "FBRect").size(), 3u);
    EXPECT_NE(ps.find("(loc) "), std::string::npos);
    EXPECT_NE(ps.find("(parse ) "), std::string::npos);
}

TEST_F(ChartRun, AnEmptyValueColumnListGivesAnEmptyLegendAndNoBars) {
    const std::string ps = run("let ok = HistoReport(r, t, \"None\", \"name\", 80, [], 20, \"6\", 0, 10, 5, 0);");
    EXPECT_EQ(global("ok"), 1);
    EXPECT_NE(ps.find("() 30 70 Label"), std::string::npos) << ps;
    EXPECT_TRUE(calls(ps, "FRect").empty());
    EXPECT_EQ(calls(ps, "Button").size(), 3u);
}

// Column problems are warnings: the built-in returns false, nothing is
// written, and the run goes on.
TEST_F(ChartRun, ColumnProblemsWarnReturnFalseAndTheRunGoesOn) {
    const std::string histo = "HistoReport(r, t, \"H\", ";
    const std::string pie = "PieReport(r, t, \"P\", ";
    const std::string kiviat = "KiviatReport(r, t, \"K\", ";
    struct Case {
        std::string call;
        std::string key;
        std::vector<std::string> args;
    } cases[] = {
        {histo + "\"nosuch\", 80, [\"loc\"], 20, \"6\", 0, 10, 5, 0)", "query:CqlBadCol2", {"CQL", "nosuch", "H"}},
        {histo + "\"name\", 80, [\"loc\", 3], 20, \"6\", 0, 10, 5, 0)", "query:CqlBadType2", {"CQL", "string", "H"}},
        {histo + "\"name\", 80, [\"loc\", \"gone\"], 20, \"6\", 0, 10, 5, 0)",
         "query:CqlBadCol2",
         {"CQL", "gone", "H"}},
        // A value column of text, first or after a numeric one: nothing drawn, as for a pie.
        {histo + "\"name\", 80, [\"file\"], 20, \"6\", 0, 10, 5, 0)",
         "query:CqlBadType2",
         {"CQL", "integer/number", "H"}},
        {histo + "\"name\", 80, [\"loc\", \"name\"], 20, \"6\", 0, 10, 5, 0)",
         "query:CqlBadType2",
         {"CQL", "integer/number", "H"}},
        {pie + "\"nosuch\", \"loc\", 100, 100, \"5\", 0)", "query:CqlBadCol2", {"CQL", "nosuch", "P"}},
        {pie + "\"name\", \"file\", 100, 100, \"5\", 0)", "query:CqlBadType2", {"CQL", "integer/number", "P"}},
        {pie + "\"name\", \"gone\", 100, 100, \"5\", 0)", "query:CqlBadType2", {"CQL", "integer/number", "P"}},
        {kiviat + "\"loc\", [\"cx\"], [[0, 1]], 100, 100, \"5\", 0)", "query:CqlBadCol2", {"CQL", "loc", "K"}},
        {kiviat + "\"nosuch\", [\"cx\"], [[0, 1]], 100, 100, \"5\", 0)", "query:CqlBadCol2", {"CQL", "nosuch", "K"}},
        {kiviat + "\"name\", [], [], 100, 100, \"5\", 0)", "query:CqlNoAxes", {"CQL", "K"}},
        {kiviat + "\"name\", [\"cx\", 2], [[0, 1], [0, 1]], 100, 100, \"5\", 0)",
         "query:CqlBadCol2",
         {"CQL", "", "K"}},
        {kiviat + "\"name\", [\"cx\", \"gone\"], [[0, 1], [0, 1]], 100, 100, \"5\", 0)",
         "query:CqlBadCol2",
         {"CQL", "gone", "K"}},
    };
    for (const Case &c : cases) {
        const std::string ps = run("let ok = " + c.call + ";\nlet after = 1;");
        EXPECT_TRUE(shown(query::message(c.key.c_str(), c.args))) << c.call << "\n" << shownText;
        EXPECT_EQ(global("ok"), 0) << c.call;
        EXPECT_EQ(global("after"), 1) << c.call;
        EXPECT_TRUE(calls(ps, "Title").size() == 1u) << c.call << "\n" << ps; // only the report's own title
    }
}

// Undefined arguments of histograms and pies stop the run; the Kiviat
// built-in reports its argument errors and returns false, and the run goes on.
TEST_F(ChartRun, ArgumentErrorsStopTheRunExceptInsideTheKiviatBuiltin) {
    struct Case {
        std::string call;
        const char *key;
        bool runGoesOn;
    } cases[] = {
        {"HistoReport(r, t, undef, \"name\", 80, [\"loc\"], 20, \"6\", 0, 10, 5, 0)", "query:CqlUndefValue", false},
        {"HistoReport(r, t, \"H\", \"name\", 80, [\"loc\"], 20, \"6\", 0, 10, undef, 0)", "query:CqlUndefValue",
         false},
        {"HistoReport(undef, t, \"H\", \"name\", 80, [\"loc\"], 20, \"6\", 0, 10, 5, 0)", "query:CqlUndefValue",
         false},
        {"PieReport(r, t, \"P\", \"name\", \"loc\", undef, 100, \"5\", 0)", "query:CqlUndefValue", false},
        {"KiviatReport(r, t, \"K\", \"name\", [\"cx\"], [[0, 1]], 100, 100, undef, 0)", "query:CqlArgUndef", true},
        {"KiviatReport(r, t, \"K\", \"name\", [\"cx\", \"loc\", \"cx\"], [[0, 5, 10], [0, 5, 10], [0, 5]], 100, 100, "
         "\"5\", 0)",
         "query:CqlBadLimNum", true},
        {"KiviatReport(r, t, \"K\", \"name\", [\"cx\", \"loc\", \"cx\"], [[0, 5, 10], [0, 5, 10]], 100, 100, \"5\", 0)",
         "query:CqlBadLimNum", true},
        {"KiviatReport(r, t, \"K\", \"name\", [\"cx\", \"loc\"], [[0, 5, 10], [0, \"x\", 10]], 100, 100, \"5\", 0)",
         "query:CqlBadLim", true},
        {"KiviatReport(r, t, \"K\", \"name\", [\"cx\", \"loc\"], [5, [0, 5]], 100, 100, \"5\", 0)",
         "query:CqlBadLim", true},
        {"KiviatReport(r, t, \"K\", \"name\", [\"cx\", \"loc\"], [[0, 5], 5], 100, 100, \"5\", 0)",
         "query:CqlBadLim", true},
        {"KiviatReport(r, t, \"K\", \"name\", [\"cx\", \"loc\"], [[], []], 100, 100, \"5\", 0)",
         "query:CqlBadLimNum", true},
        {"KiviatReport(99, t, \"K\", \"name\", [\"cx\"], [[0, 1]], 100, 100, \"5\", 0)", "query:CqlNonExRep", true},
        {"HistoReport(99, t, \"H\", \"name\", 80, [\"loc\"], 20, \"6\", 0, 10, 5, 0)", "query:CqlNonExRep", false},
    };
    for (const Case &c : cases) {
        const std::string ps = run("let ok = " + c.call + ";\nlet after = 1;");
        const std::string text = c.key == std::string("query:CqlNonExRep") ? query::message(c.key, {"report"})
                                                                           : query::message(c.key, {"CQL"});
        EXPECT_TRUE(shown(text)) << c.call << "\n" << shownText;
        if (c.runGoesOn) {
            EXPECT_EQ(global("ok"), 0) << c.call;
            EXPECT_EQ(global("after"), 1) << c.call;
            EXPECT_EQ(Query_LastRunFailed(), 0) << c.call;
        } else {
            EXPECT_EQ(global("after"), CQL_INTEGER_UNDEF) << c.call;
            EXPECT_EQ(Query_LastRunFailed(), 1) << c.call;
        }
        EXPECT_TRUE(calls(ps, "Button").empty()) << c.call;
    }
}

// A failure while the Kiviat built-in's arguments are evaluated is not an
// argument error of its own: it stops the run instead of becoming false.
TEST_F(ChartRun, FailuresInsideKiviatArgumentsStopTheRun) {
    const std::string tail = ", \"K\", \"name\", [\"cx\"], [[0, 1]], 100, 100, \"5\", 0);\nlet after = 1;";
    struct Case {
        std::string text;
        std::string shownText;
    } cases[] = {
        {"function g(): table { error(\"inner stop\"); return t; }\nlet ok = KiviatReport(r, g()" + tail,
         "inner stop"},
        {"let ok = KiviatReport(r, load(\"/nonexistent/k.tsv\")" + tail, "/nonexistent/k.tsv"},
        {"let ok = KiviatReport(r, sql(\"SELECT * FROM nosuch\")" + tail, "nosuch"},
        {"function f(n: integer): table { return f(n + 1); }\nlet ok = KiviatReport(r, f(0)" + tail,
         "nested too deeply"},
    };
    for (const Case &c : cases) {
        run(c.text);
        EXPECT_TRUE(shownText.find(c.shownText) != std::string::npos) << c.text << "\n" << shownText;
        EXPECT_EQ(global("after"), CQL_INTEGER_UNDEF) << c.text;
        EXPECT_EQ(Query_LastRunFailed(), 1) << c.text;
    }
}

// The view forms build the chart with references from the reference column
// (or none) and hand it to the current view; without one it is destroyed.
// Either way every reference is given back (the sanitizer checks leaks).
TEST_F(ChartRun, ViewFormsBuildTheirChartsAndReturnTrue) {
    if (query::builtinsMode() != 1) GTEST_SKIP() << "this process was started in batch mode";
    run("let a = HistoCreate(t, \"H\", \"name\", 80, [\"loc\", \"cx\"], 20, \"6\", 0, 200, 50);\n"
        "let b = HistoCreate(t, \"H\", \"name\", 80, [\"loc\"], 20, \"6\", 0, 200, 50, \"file\");\n"
        "let c = PieCreate(t, \"P\", \"name\", \"loc\", 100, 100, \"5\");\n"
        "let d = PieCreate(t, \"P\", \"name\", \"cx\", 100, 100, \"5\", \"name\");\n"
        "let e = KiviatCreate(t, \"K\", \"name\", [\"loc\"], [[0, 10, 1000]], 100, 100, \"5\");\n"
        "let f = KiviatCreate(t, \"K\", \"name\", [\"loc\", \"cx\"], [[0, 1000], [0, 10]], 100, 100, \"5\", \"nosuch\");");
    for (const char *name : {"a", "b", "c", "d", "e", "f"}) EXPECT_EQ(global(name), 1) << name << "\n" << shownText;
    EXPECT_EQ(shownText, "");
}

// Tests of the table built-ins from CQL texts: TableReport into PostScript
// reports with its cell conversions and row limit, every warning (the run
// goes on, false, nothing written) and argument error (the run stops), and,
// in a fresh interactive process, TableCreate with and without a reference
// column and Text handing their results to the current CQL view.
#include "support.h"
#include "view_standin.h"

#include "core/table_reader.h"
#include "drawables/table.h"
#include "platform/cql.h"
#include "report/report.h"
#include "values/reference.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace testsupport;

// The recording CQL result view: view_standin.h.

namespace {

// Returns the raw value of a global. A type other than the expected one fails the test but does
// not stop it, so the caller still gets a value.
CQL_Value global(const char *name, CQL_Type expected) {
    CQL_Value v = 0;
    CQL_Type t = CQL_GetGlobalVariable(name, &v);
    EXPECT_EQ(t, expected) << name;
    return v;
}

// A file that cannot be opened reads as the empty string, so a report that was never written
// simply contains none of the texts looked for.
std::string readAll(const std::string &path) {
    std::string s;
    if (FILE *f = std::fopen(path.c_str(), "rb")) {
        char buf[65536];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
        std::fclose(f);
    }
    return s;
}

// The search goes on one byte after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int countOf(const std::string &s, const std::string &what) {
    int n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

// A table file of the four kinds of cells, with an undefined row.
const char *kCells =
    "name\tloc:integer\tcov:number\tok:boolean\n"
    "alpha\t3\t0.25\ttrue\n"
    "\t\t\t\n";

// Runs CQL texts that write a report into a temporary directory. The bodies given to run() can use
// the globals t, the loaded table, and r, the report's handle.
class TableReportRun : public ::testing::Test {
protected:
    void SetUp() override {
        Query_CQLInitBatch();
        QueryMessage_SetMode(0);
        cells = dir.file("cells.tsv", kCells);
        report = (dir.path / "out.ps").string();
    }
    // Runs `body` after `let t = load(cells); let r = ReportCreate(...)`, then
    // ends the report (also when the run was stopped) and returns its text.
    std::string run(const std::string &body) {
        std::string text = "let t = load(\"" + cells + "\");\nlet r = ReportCreate(\"Report\", \"" + report +
                           "\", \"ps\");\n" + body;
        // The run gets no view: what the body does is judged by the report file, the recorded
        // messages and the globals.
        Query_CqlEvalString(nullptr, text.c_str(), 0);
        CQL_Value r = 0;
        // The handle is taken from the global because a stopped run cannot end the report itself.
        // The type check skips this when r holds no integer, and the report is ended before its
        // file is read.
        if (CQL_GetGlobalVariable("r", &r) == CQL_integerType) QueryReport_End(CQL_ToInt(r));
        return readAll(report);
    }
    TempDir dir;
    std::string cells, report;
};

TEST_F(TableReportRun, WritesTheChosenColumnsWithTheCellConversions) {
    Recorder rec;
    // Formats pair with columns by position. Width 5 turns true into "true " and 3 into "    3";
    // 5.2 is width 5 with two decimals, giving " 0.25". The undefined name becomes six blanks, the
    // width of its own column. The columns are also listed in another order than in the file.
    std::string ps = run(
        "let ok = TableReport(r, t, \"Cells\", [\"ok\", \"name\", \"loc\", \"cov\"], "
        "[\"5\", \"6\", \"5\", \"5.2\"], 0);\n");
    // Messages of whatever kind count here, so a mere warning fails the test as well.
    EXPECT_EQ(rec.all().size(), 0u) << rec.infos() << rec.errors();
    EXPECT_EQ(global("ok", CQL_booleanType), 1u);
    EXPECT_EQ(countOf(ps, "(Cells) 40 20 Title\n"), 1);
    // Another type's cells in its text form; undefined ones: blanks for a
    // string, "undef" for numbers.
    for (const char *label : {"(true )", "(alpha )", "(    3)", "( 0.25)", "(undef)", "(      )", "(undef)"})
        EXPECT_NE(ps.find(std::string(label) + " "), std::string::npos) << label;
    EXPECT_EQ(countOf(ps, "(undef) "), 3) << ps; // boolean, integer and number of the second row
}

TEST_F(TableReportRun, WarningsReturnFalseWriteNothingAndTheRunGoesOn) {
    // Each case has one mistake: fewer formats than columns, a column that is a number, a column
    // the table lacks, a format that is a number, and a column that is itself a list.
    struct Case {
        const char *columns, *formats;
        std::string expected;
    } cases[] = {
        {"[\"name\", \"loc\"]", "[\"6\"]", query::message("query:CqlBadColNum2", {"CQL", "Bad"})},
        {"[\"name\", 3]", "[\"6\", \"5\"]", query::message("query:CqlBadType2", {"CQL", "string", "Bad"})},
        {"[\"name\", \"size\"]", "[\"6\", \"5\"]", query::message("query:CqlBadCol2", {"CQL", "size", "Bad"})},
        {"[\"name\", \"loc\"]", "[\"6\", 5]", query::message("query:CqlBadType2", {"CQL", "string", "Bad"})},
        {"[\"name\", [\"loc\"]]", "[\"6\", \"5\"]", query::message("query:CqlBadType2", {"CQL", "string", "Bad"})},
    };
    for (const Case &c : cases) {
        // A new recorder for each case empties the shared list, so the count of one message below
        // belongs to this case alone.
        Recorder rec;
        std::string ps = run(std::string("let ok = TableReport(r, t, \"Bad\", ") + c.columns + ", " + c.formats +
                             ", 0);\nlet after = 1;\n");
        // Asserted rather than expected, because the next line reads the first element.
        ASSERT_EQ(rec.all().size(), 1u) << c.columns << " " << c.formats << ": " << rec.infos() << rec.errors();
        EXPECT_NE(rec.all()[0].text.find(c.expected), std::string::npos) << rec.all()[0].text;
        EXPECT_EQ(global("ok", CQL_booleanType), 0u) << c.columns;
        // The statement after the failing call has run, which tells a warning from an argument
        // error.
        EXPECT_EQ(global("after", CQL_integerType), 1u) << c.columns;
        EXPECT_EQ(countOf(ps, "(Bad)"), 0) << c.columns;
        EXPECT_EQ(Query_LastRunFailed(), 0);
    }
}

// Each case leaves one of the six arguments undefined. The typed let gives the undefined value the
// type of its argument; the row limit gets a bare undef.
TEST_F(TableReportRun, UndefinedArgumentsStopTheRun) {
    const std::string undefValue = query::message("query:CqlUndefValue", {"CQL"});
    const char *cases[] = {
        "let h: integer = undef; let ok = TableReport(h, t, \"X\", [\"name\"], [\"6\"], 0);",
        "let u: table = undef; let ok = TableReport(r, u, \"X\", [\"name\"], [\"6\"], 0);",
        "let s: string = undef; let ok = TableReport(r, t, s, [\"name\"], [\"6\"], 0);",
        "let l: list = undef; let ok = TableReport(r, t, \"X\", l, [\"6\"], 0);",
        "let l: list = undef; let ok = TableReport(r, t, \"X\", [\"name\"], l, 0);",
        "let ok = TableReport(r, t, \"X\", [\"name\"], [\"6\"], undef);",
    };
    for (const char *c : cases) {
        Recorder rec;
        std::string ps = run(std::string(c) + "\nlet after = 1;\n");
        EXPECT_EQ(rec.infos(), "") << c;
        // The two messages must be neighbours: the undefined value first, then the abort. The bars
        // are those that errors() puts after each text.
        EXPECT_NE(rec.errors().find(undefValue + "|" + query::word("query:CQL_ABORT") + "|"), std::string::npos)
            << c << ": " << rec.errors();
        EXPECT_EQ(Query_LastRunFailed(), 1) << c;
        // Read directly and not through global(), which would fail on the type of a variable that
        // the stopped run never set.
        CQL_Value v = 0;
        CQL_GetGlobalVariable("after", &v);
        EXPECT_NE(CQL_ToInt(v), 1) << c; // never reached
        EXPECT_EQ(countOf(ps, "(X)"), 0) << c;
    }
    // A handle of no open report: the report module's message, run stopped,
    // the table is destroyed on the way out.
    Recorder rec;
    // Adding 7 to the handle gives a number that ReportCreate did not return in this run.
    run("let ok = TableReport(r + 7, t, \"X\", [\"name\"], [\"6\"], 0);\nlet after = 1;\n");
    EXPECT_NE(rec.errors().find(query::message("query:CqlNonExRep", {"report"})), std::string::npos) << rec.errors();
    EXPECT_EQ(Query_LastRunFailed(), 1);
}

// 65520 rows are shown; one more gives the warning and shows nothing.
TEST_F(TableReportRun, AtMost65520Rows) {
    // Tests both sides of the limit: the largest table that is shown and the smallest that is
    // refused.
    for (int rows : {QUERY_TABLE_MAX_ROWS, QUERY_TABLE_MAX_ROWS + 1}) {
        std::string text = "n:integer\n";
        // Each cell holds its row's index, so the last row of the largest table is 65519. Finding
        // it and 0 in the report shows that neither end was cut off.
        for (int i = 0; i < rows; ++i) text += std::to_string(i) + "\n";
        std::string big = dir.file("big.tsv", text);
        Recorder rec;
        std::string ps = run("let b = load(\"" + big +
                             "\");\nlet ok = TableReport(r, b, \"Big\", [\"n\"], [\"6\"], 0);\n");
        bool shown = rows == QUERY_TABLE_MAX_ROWS;
        EXPECT_EQ(global("ok", CQL_booleanType), shown ? 1u : 0u) << rows;
        if (shown) {
            EXPECT_EQ(rec.all().size(), 0u) << rec.infos();
            EXPECT_EQ(countOf(ps, "(Big) 40 20 Title\n"), 1);
            EXPECT_NE(ps.find("( 65519) "), std::string::npos);
            EXPECT_NE(ps.find("(     0) "), std::string::npos);
        } else {
            ASSERT_EQ(rec.all().size(), 1u);
            // The warning names the table by its title and states the limit, not the number of
            // rows that were given.
            EXPECT_NE(rec.all()[0].text.find(query::message("query:CqlTableLength", {"CQL", "Big", "65520"})),
                      std::string::npos);
            EXPECT_EQ(countOf(ps, "(Big)"), 0);
        }
    }
}

// ---- Conversions --------------------------------------------------------------------

TEST(TableCells, ConversionsOfEveryKindOfCell) {
    // Handed to the conversions that can give a text. Each result is compared before the next call
    // gets the same string, so a result that points into it is never read late.
    std::string holder;
    using namespace query::tables;
    EXPECT_EQ(valueType(CQL_integerType), query_IntegerType);
    EXPECT_EQ(valueType(CQL_numberType), query_NumberType);
    EXPECT_EQ(valueType(CQL_stringType), query_StringType);
    // Booleans have no value type of their own in a table: they are stored as strings, and so is a
    // column without a type.
    EXPECT_EQ(valueType(CQL_booleanType), query_StringType);
    EXPECT_EQ(valueType(nullptr), query_StringType);

    EXPECT_EQ(CQL_ToInt(tableCell(CQL_integerType, CQL_FromInt(-4), holder)), -4);
    // An undefined cell keeps a marker of its own kind: the integer or number constant, or an
    // empty string for text.
    EXPECT_EQ(CQL_ToInt(tableCell(CQL_integerType, CQL_integerType->nullValue(), holder)), CQL_INTEGER_UNDEF);
    EXPECT_EQ(CQL_ToFloat(tableCell(CQL_numberType, CQL_FromFloat(1.5f), holder)), 1.5f);
    EXPECT_EQ(CQL_ToFloat(tableCell(CQL_numberType, CQL_numberType->nullValue(), holder)), CQL_NUMBER_UNDEF);
    EXPECT_STREQ(static_cast<const char *>(CQL_ToPtr(tableCell(CQL_stringType, CQL_FromPtr("s"), holder))), "s");
    EXPECT_STREQ(
        static_cast<const char *>(CQL_ToPtr(tableCell(CQL_stringType, CQL_stringType->nullValue(), holder))), "");
    EXPECT_STREQ(static_cast<const char *>(CQL_ToPtr(tableCell(CQL_booleanType, 1, holder))), "true");

    EXPECT_STREQ(labelText(CQL_integerType, CQL_FromInt(12), holder), "12");
    EXPECT_STREQ(labelText(CQL_numberType, CQL_FromFloat(0.5f), holder), "0.500000");
    // A float near the top of its range must come out in full, so the text cannot be cut to a
    // short fixed length.
    EXPECT_EQ(std::string(labelText(CQL_numberType, CQL_FromFloat(3e38f), holder)).size(), 46u); // 39 digits . 6
    EXPECT_STREQ(labelText(CQL_stringType, CQL_stringType->nullValue(), holder), "");
    EXPECT_STREQ(labelText(CQL_booleanType, 0, holder), "false");
    EXPECT_EQ(cellNumber(CQL_integerType, CQL_FromInt(7)), 7.0f);
    // An undefined integer becomes the undefined number; converting the integer marker itself
    // would give an ordinary value.
    EXPECT_EQ(cellNumber(CQL_integerType, CQL_integerType->nullValue()), CQL_NUMBER_UNDEF);
    // Strings are not parsed, not even one that spells a number.
    EXPECT_EQ(cellNumber(CQL_stringType, CQL_FromPtr("3")), CQL_NUMBER_UNDEF);
}

// ---- Interactive: TableCreate and Text into the current view ------------------------

struct Failures {
    // Collects the failures of a case that runs in a child process, where the parent sees just the
    // exit code and what is written to stderr.
    std::string text;
    // Goes on after a failure, so one run reports several; code that depends on a check has to
    // test the condition again itself.
    void check(bool ok, const std::string &what) {
        if (!ok) text += what + "\n";
    }
    // Prints what was collected and returns the exit code: 0 without failures, otherwise 1.
    int done() {
        std::fputs(text.c_str(), stderr);
        return text.empty() ? 0 : 1;
    }
};

// Body of the child process; its result becomes the exit code. The recording view keeps what the
// script hands over in added(), which is then compared item by item.
int interactiveCase(const std::string &cells) {
    Failures f;
    Query_CQLInit();
    QueryMessage_SetMode(0);
    // The view is just an address to pass around. The recording view's functions ignore this
    // argument, so no real view has to stand behind it.
    int viewMarker = 0;
    QueryCqlView *view = reinterpret_cast<QueryCqlView *>(&viewMarker);
    Recorder rec;
    std::string text = "let t = load(\"" + cells +
                       "\");\n"
                       "let a = TableCreate(t, \"Plain\", [\"name\", \"loc\"], [\"6\", \"5\"]);\n"
                       "let b = TableCreate(t, \"Refs\", [\"loc\"], [\"5\"], \"name\");\n"
                       "let c = TableCreate(t, \"No ref column\", [\"loc\"], [\"5\"], \"absent\");\n"
                       "let d = TableCreate(t, \"Bad\", [\"nope\"], [\"5\"]);\n"
                       "Text(\"a line\");\n"
                       "let s: string = undef; Text(s);\n";
    Query_CqlEvalString(view, text.c_str(), 0);
    f.check(rec.errors().empty(), "errors: " + rec.errors());
    // A list of warnings is shown as a warning.
    f.check(rec.warnings().find(query::message("query:CqlBadCol2", {"CQL", "nope", "Bad"})) != std::string::npos,
            "no BadCol2 warning: " + rec.warnings() + rec.infos());
    f.check(global("a", CQL_booleanType) == 1 && global("b", CQL_booleanType) == 1 &&
                global("c", CQL_booleanType) == 1 && global("d", CQL_booleanType) == 0,
            "results");
    std::vector<Added> &got = added();
    // Four of the six calls show something: the tables Plain, Refs and No ref column, and the text
    // "a line". Bad ends in a warning, and the undefined text adds nothing.
    f.check(got.size() == 4, "added " + std::to_string(got.size()) + " items");
    // check() does not stop the case, so the indexes below need this guard.
    if (got.size() == 4) {
        // Nothing follows the bar because the note is empty. The undefined row counts as a row,
        // which makes two.
        f.check(got[0].label == "Plain|" &&
                    QueryTable_RowCount(reinterpret_cast<QueryTable *>(got[0].drawable)) == 2,
                "Plain: " + got[0].label);
        // One entry is captured for each row, so two null pointers mean two rows without item
        // data.
        f.check(got[0].refs == std::vector<QueryReference *>{nullptr, nullptr}, "Plain rows carry data");
        // The reference column's values, as references of its CQL type.
        f.check(got[1].label == "Refs|" && got[1].refs.size() == 2, "Refs: " + got[1].label);
        if (got[1].refs.size() == 2 && got[1].refs[0] && got[1].refs[1]) {
            f.check(got[1].refs[0]->type == CQL_stringType &&
                        std::string(static_cast<const char *>(CQL_ToPtr(got[1].refs[0]->value))) == "alpha",
                    "first reference");
            // The undefined name in the second row still gets a reference; it is the value inside
            // that is null, not the pointer.
            f.check(CQL_stringType->isNull(got[1].refs[1]->value) != 0, "undefined reference value");
        } else {
            f.check(false, "Refs rows without references");
        }
        f.check(got[2].refs == std::vector<QueryReference *>{nullptr, nullptr},
                "a missing reference column gives no data");
        // A text arrives as a label without a drawable.
        f.check(got[3].drawable == nullptr && got[3].label == "a line|", "Text: " + got[3].label);
    }
    // Destroys the tables kept so far and empties the list, which the check without a view needs
    // to find empty.
    clearAdded();

    // Without a current view nothing is shown and the result is true.
    std::string noView = "let e = TableCreate(load(\"" + cells + "\"), \"X\", [\"loc\"], [\"5\"]);";
    Query_CqlEvalString(nullptr, noView.c_str(), 0);
    f.check(global("e", CQL_booleanType) == 1 && added().empty(), "no view");
    return f.done();
}

TEST(TableCreateRun, HandsTablesAndTextsToTheCurrentViewWithReferences) {
    // In this style the child starts the test program again and runs this test from its beginning,
    // so the interactive set-up does not meet the batch set-up of other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    std::string cells = dir.file("cells.tsv", kCells);
    // _Exit ends the child with the case's result at once, without running the destructors of
    // static objects.
    EXPECT_EXIT(std::_Exit(interactiveCase(cells)), testing::ExitedWithCode(0), "");
}

// A host that calls a text's function outside a run (a menu's Open) makes
// its view current with Query_SetCQLView: the built-ins show in that view,
// and in none once it is set to NULL. Query_Init and Query_Extend, which a
// host may call at any time, leave the current view alone.
int currentViewCase() {
    Failures f;
    Query_CQLInit();
    QueryMessage_SetMode(0);
    Recorder rec;
    // This run has no view and just defines Open, which is called later, after the run has ended.
    Query_CqlEvalString(nullptr, "function Open(s: string): boolean { Text(s); return true; }", 0);
    f.check(Query_LastRunFailed() == 0 && rec.errors().empty(), "the text does not run: " + rec.errors());
    CQL_Function *open = Query_CQLGetFunction(0, CQL_stringType);
    f.check(open != nullptr, "no Open function");
    // Without the function there is nothing to call, so the case ends here with its failure.
    if (!open) return f.done();
    int viewMarker = 0;
    std::string shown = "shown", hidden = "hidden";
    // The argument points into the string's own buffer, so shown has to outlive the call; it is a
    // local of the whole case.
    CQL_Value arg = CQL_FromPtr(shown.data());
    Query_SetCQLView(reinterpret_cast<QueryCqlView *>(&viewMarker));
    // Both are called between setting the view and using it: if either reset the current view,
    // "shown" would not arrive.
    Query_Init();
    Query_Extend();
    CQL_EvalSeparateFunction(open, &arg);
    Query_SetCQLView(nullptr);
    // The same function is called again with another text and no current view, so the two calls
    // can be told apart by label.
    arg = CQL_FromPtr(hidden.data());
    CQL_EvalSeparateFunction(open, &arg);
    std::vector<Added> &got = added();
    // One item labelled "shown|" proves both halves: the first call reached the view and the
    // second added nothing.
    f.check(got.size() == 1 && got[0].label == "shown|", "the view got " + std::to_string(got.size()) + " items" +
                                                             (got.empty() ? "" : ", first " + got[0].label));
    f.check(rec.errors().empty(), "errors: " + rec.errors());
    clearAdded();
    return f.done();
}

TEST(TableCreateRun, FunctionsCalledOutsideARunShowInTheViewTheHostSet) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Runs in a child of its own, so the list of added items and the current view start out
    // untouched by the other case.
    EXPECT_EXIT(std::_Exit(currentViewCase()), testing::ExitedWithCode(0), "");
}

} // namespace

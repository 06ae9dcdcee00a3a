// Memory exhaustion on the binding's paths: one CQL run (Query_CqlEval of a
// file) hands every drawable kind to the CQL view (the stand-in of
// view_standin.h) and writes a PostScript report of every kind, once with
// allocation N failing for every N from the first allocation on, until a
// run makes fewer allocations than N. Each run ends without a crash, either
// with what the run without failure gives (the library absorbed it) or with
// an error message of the library's own (never a bare exception text), and
// under the sanitizers nothing is left behind.
#include "support.h"
#include "support/failing_allocator.hpp"
#include "view_standin.h"

#include "core/cql_binding.h"
#include "platform/cql.h"
#include "platform/kernel.hpp"
#include "platform/toolkit.h"
#include "report/report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace testsupport;
namespace alloc = testsupport::allocation;

namespace {

const char *kFunctions =
    "name\tloc:integer\tcx:number\n"
    "main\t120\t4.5\n"
    "parse\t300\t8\n"
    "lex\t80\t12.25\n";

const char *kCalls =
    "node1:integer\tname\ttype:integer\tnode2:integer\n"
    "1\tmain\t0\t2\n"
    "2\tparse\t1\t3\n"
    "3\tlex\t2\t0\n";

// Every kind into the view, then every kind into a report; the functions
// are also a table of the run's database.
std::string script(const std::string &functions, const std::string &calls, const std::string &report) {
    return "let t = load(\"" + functions +
           "\", \"functions\");\n"
           "let g = load(\"" +
           calls +
           "\");\n"
           "Text(\"A text for the view\");\n"
           "let a = TableCreate(t, \"Functions\", [\"name\", \"loc\"], [\"8\", \"5\"], \"name\");\n"
           "let b = HistoCreate(t, \"Lines\", \"name\", 40, [\"loc\", \"cx\"], 20, \"6\", 0, 300, 50);\n"
           "let c = PieCreate(t, \"Share\", \"name\", \"loc\", 120, 90, \"8\");\n"
           "let d = KiviatCreate(t, \"Shape\", \"name\", [\"loc\", \"cx\"], [[0, 150, 300], [0, 10, 20]], 120, "
           "120, \"8\");\n"
           "let e = GraphCreate(g, \"Calls\");\n"
           "let r = ReportCreate(\"All kinds\", \"" +
           report +
           "\", \"ps\");\n"
           "SectionStart(r, \"Kinds\");\n"
           "Paragraph(r, \"A paragraph long enough to be set as a text of its own.\");\n"
           "TableReport(r, t, \"Functions\", [\"name\", \"loc\", \"cx\"], [\"8\", \"5\", \"6.2\"], 0);\n"
           "HistoReport(r, t, \"Lines\", \"name\", 40, [\"loc\"], 20, \"6\", 0, 300, 50, 0);\n"
           "PieReport(r, t, \"Share\", \"name\", \"loc\", 120, 90, \"8\", 0);\n"
           "KiviatReport(r, t, \"Shape\", \"name\", [\"loc\", \"cx\"], [[0, 150, 300], [0, 10, 20]], 120, 120, "
           "\"8\", 0);\n"
           "GraphReport(r, g, \"Calls\", 1, 0, 0);\n"
           "SectionEnd(r);\n"
           "ReportEnd(r);\n";
}

// What a run leaves to a user: what the view holds and the report's text
// without the lines that hold the time or the user.
std::string outcome(const std::string &report) {
    std::string all;
    for (const Added &a : added()) all += a.label + (a.drawable ? " (drawable)\n" : "\n");
    std::ifstream in(report, std::ios::binary);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("%%CreationDate", 0) != 0 && line.rfind("%%For", 0) != 0) all += line + "\n";
    return all;
}

struct Failures {
    std::string text;
    int count = 0;
    void add(const std::string &what) {
        if (++count <= 10) text += what + "\n";
    }
};

int exhaustEveryAllocation(const std::string &file, const std::string &report) {
    Failures f;
    Query_CQLInit();
    int viewMarker = 0;
    auto *view = reinterpret_cast<QueryCqlView *>(&viewMarker);
    auto runOnce = [&](long failAt) {
        std::remove((report + ".ps").c_str());
        alloc::arm(failAt);
        Query_CqlEval(view, file.c_str(), 1, 0, nullptr, nullptr);
        alloc::disarm();
        QueryReport_EndAll(); // a stopped run never reached its ReportEnd
        std::string got = outcome(report + ".ps");
        clearAdded();
        return got;
    };
    std::string clean;
    {
        Recorder rec;
        clean = runOnce(-1);
        if (Query_LastRunFailed() || !rec.errors().empty())
            f.add("the run fails without a failing allocation: " + rec.errors());
    }
    const char *kinds[] = {"A text for the view|", "Functions|", "Lines|", "Share|", "Shape|", "Calls|"};
    for (const char *k : kinds)
        if (clean.find(k) == std::string::npos) f.add(std::string("the view lacks ") + k);
    if (clean.find("%%EOF") == std::string::npos) f.add("no whole report");
    long n = 0;
    for (;; ++n) {
        Recorder rec;
        const std::string got = runOnce(n);
        if (!alloc::fired) break; // the run needed fewer allocations: all were tried
        for (const Shown &s : rec.all())
            if (s.text.find("bad_alloc") != std::string::npos)
                f.add("allocation " + std::to_string(n) + ": a bare exception text: " + s.text);
        if (got != clean && rec.errors().empty())
            f.add("allocation " + std::to_string(n) + " failed without a message");
    }
    if (n < 1000) f.add("only " + std::to_string(n) + " allocations tried");
    if (runOnce(-1) != clean) f.add("the run without failure changed after the failures");
#if defined(__SANITIZE_ADDRESS__)
    // The child ends without the exit handlers that would look for leaks.
    if (__lsan_do_recoverable_leak_check()) f.add("memory leaked");
#endif
    std::fputs(f.text.c_str(), stderr);
    return f.count == 0 ? 0 : 1;
}

TEST(AllocationFailure, EveryFailingAllocationOfACqlRunEndsItWithAMessageOrItsResult) {
    // A fresh interactive process: the view built-ins are those of the tool.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    const std::string file = dir.file("kinds.cql",
                                      script(dir.file("functions.tsv", kFunctions), dir.file("calls.tsv", kCalls),
                                             (dir.path / "kinds").string()));
    EXPECT_EXIT(std::_Exit(exhaustEveryAllocation(file, (dir.path / "kinds").string())), testing::ExitedWithCode(0),
                "");
}

// A host's type whose values are heap records made with new: its copy fails
// under the failing allocator.
CQL_Value boxedCopy(CQL_Value v) { return v ? CQL_FromPtr(new int(*static_cast<int *>(CQL_ToPtr(v)))) : 0; }
void boxedFree(CQL_Value v) { delete static_cast<int *>(CQL_ToPtr(v)); }
CQL_Value boxedNull() { return cql_valueUnion = 0; }
int boxedIsNull(CQL_Value v) { return v == 0; }
CQL_TypeDesc boxedDesc{"boxed",   "box",     nullptr,   nullptr,     nullptr, nullptr, boxedCopy,
                       boxedCopy, boxedFree, boxedNull, boxedIsNull, nullptr, nullptr};

CQL_Value listOf(std::initializer_list<std::pair<CQL_Type, CQL_Value>> cells) {
    CQL_List *l = CQL_ListMake();
    for (auto [t, v] : cells) CQL_ListAppend(l, CQL_ListElementMake(t, v));
    return CQL_FromPtr(l);
}

// A C host's calls with the next allocation failing: each gives its failure
// value, Query_LastErrorCode says EX_MEMORY and Query_LastErrorText says why,
// and nothing is thrown (a C host would end in terminate). Each case first
// runs without a failure, to show that the failure is the allocator's.
TEST(AllocationFailure, CHostCallsGiveTheirFailureValueAndTheReason) {
    const std::string longText = "a text too long for a short string's own buffer";
    CQL_Value text = CQL_stringType->fromText(longText.c_str());
    CQL_Value flat = listOf({{CQL_stringType, CQL_stringType->copy(text)}, {CQL_integerType, CQL_FromInt(1)}});
    CQL_Value nestedA = listOf({{CQL_listType, listOf({{CQL_integerType, CQL_FromInt(1)}})}});
    CQL_Value nestedB = listOf({{CQL_listType, listOf({{CQL_integerType, CQL_FromInt(2)}})}});
    CQL_Value nestedA2 = listOf({{CQL_listType, listOf({{CQL_integerType, CQL_FromInt(1)}})}});
    FILE *sink = std::tmpfile();
    ASSERT_NE(sink, nullptr);
    struct Case {
        const char *call;
        std::function<bool()> failed; // true when the call gave its failure value
    };
    const Case cases[] = {
        {"CQL_TryValueToText",
         [&] {
             char *t = reinterpret_cast<char *>(1);
             const int status = CQL_TryValueToText(CQL_listType, flat, &t);
             const bool failed = status == -EX_MEMORY && t == nullptr;
             std::free(status == 0 ? t : nullptr);
             return failed;
         }},
        {"CQL_TryValueWrite", [&] { return CQL_TryValueWrite(CQL_listType, sink, flat) == -EX_MEMORY; }},
        {"CQL_TryValueEqual",
         [&] {
             int equal = 7;
             return CQL_TryValueEqual(CQL_listType, nestedA, nestedA2, &equal) == -EX_MEMORY && equal == 0;
         }},
        {"CQL_TryValueLess",
         [&] {
             int less = 7;
             return CQL_TryValueLess(CQL_listType, nestedA, nestedB, &less) == -EX_MEMORY && less == 0;
         }},
        {"CQL_TryValueCopy",
         [&] {
             int one = 1;
             CQL_Value copy = 7;
             const int status = CQL_TryValueCopy(&boxedDesc, CQL_FromPtr(&one), &copy);
             if (status == 0) boxedFree(copy);
             return status == -EX_MEMORY && copy == 0;
         }},
        {"GraphX_Create",
         [] {
             GraphX_Tree *tree = GraphX_Create();
             GraphX_Destroy(tree);
             return tree == nullptr;
         }},
        {"WLayout_Create",
         [] {
             WLayout *layout = WLayout_Create(nullptr);
             WLayout_Free(layout);
             return layout == nullptr;
         }},
        {"WDraw_ScreenAttrCreate",
         [] {
             WDraw_Attr *attr = WDraw_ScreenAttrCreate(nullptr);
             WDraw_ScreenAttrFree(attr);
             return attr == nullptr;
         }},
        {"WDraw_LookupColor",
         [] {
             unsigned rgb = 0;
             return WDraw_LookupColor("Light Goldenrod Yellow", &rgb) == 0 && rgb == 0;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        bool failed = true;
        EXPECT_NO_THROW(failed = c.failed());
        EXPECT_FALSE(failed) << "fails without a failing allocation";
        query::kernel::setLastError(EX_NONE, "");
        alloc::arm(0);
        EXPECT_NO_THROW(failed = c.failed());
        const bool fired = alloc::fired;
        alloc::disarm();
        EXPECT_TRUE(fired) << "the call allocated nothing";
        EXPECT_TRUE(failed) << "no failure value";
        EXPECT_EQ(Query_LastErrorCode(), EX_MEMORY);
        EXPECT_STREQ(Query_LastErrorText(), "not enough memory");
    }
    std::fclose(sink);
    for (CQL_Value l : {flat, nestedA, nestedB, nestedA2}) CQL_listType->free(l);
    CQL_stringType->free(text);
}

// appendRow puts a row in whole or not at all: a copy that fails after the
// row's first cells were made takes them back (under the sanitizers nothing
// leaks), the table keeps its rows, and the next row goes in in its place.
TEST(AllocationFailure, AppendRowTakesBackTheCellsOfARowItCouldNotFinish) {
    const char *names[] = {"n", "b"};
    const CQL_Type types[] = {CQL_integerType, &boxedDesc};
    CQL_Table *t = CQL_InternalTableCreate(2, names, types);
    ASSERT_NE(t, nullptr);
    int one = 1, failing = 99, two = 2;
    CQL_Value row[] = {CQL_FromInt(1), CQL_FromPtr(&one)};
    ASSERT_EQ(t->ops->appendRow(t, row), 0); // the columns have room for more now
    CQL_Value failingRow[] = {CQL_FromInt(99), CQL_FromPtr(&failing)};
    query::kernel::setLastError(EX_NONE, "");
    alloc::arm(0); // the boxed copy, after the integer cell
    int status = 0;
    EXPECT_NO_THROW(status = t->ops->appendRow(t, failingRow));
    const bool fired = alloc::fired;
    alloc::disarm();
    ASSERT_TRUE(fired);
    EXPECT_EQ(status, -EX_MEMORY);
    EXPECT_EQ(Query_LastErrorCode(), EX_MEMORY);
    EXPECT_EQ(t->ops->rowCount(t), 1u);
    CQL_Value nextRow[] = {CQL_FromInt(2), CQL_FromPtr(&two)};
    ASSERT_EQ(t->ops->appendRow(t, nextRow), 0);
    ASSERT_EQ(t->ops->rowCount(t), 2u);
    CQL_Accessor *n = t->ops->columnAccessor(t, "n"), *b = t->ops->columnAccessor(t, "b");
    CQL_Cursor *cursor = nullptr;
    CQL_Row_First(t, &cursor);
    ASSERT_NE(cursor, nullptr);
    cursor->ops->advance(cursor);
    EXPECT_EQ(CQL_ToInt(cursor->ops->valueOf(cursor, n)), 2);
    EXPECT_EQ(*static_cast<int *>(CQL_ToPtr(cursor->ops->valueOf(cursor, b))), 2);
    cursor->ops->release(cursor);
    t->ops->releaseAccessor(t, n);
    t->ops->releaseAccessor(t, b);
    CQL_tableType->free(CQL_FromPtr(t));
}

} // namespace

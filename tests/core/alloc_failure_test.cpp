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
#include "report/report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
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

} // namespace

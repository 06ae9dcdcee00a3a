// Memory exhaustion at the C face: a replaced operator new fails once, on the
// Nth allocation of a whole report with every drawable kind, in every format
// written without outside programs. Whatever allocation fails, the run ends
// without a crash, and unless the library absorbed the failure (the report is
// the same as without it) it says so in a message: nothing is lost silently.
// Under the sanitizers, nothing leaks.
#include "core/support.h"
#include "support/failing_allocator.hpp"

#include "core/cql_binding.h"
#include "report/report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace alloc = testsupport::allocation;

namespace {

fs::path goldenDir() {
    const char *source = std::getenv("QUERY_SOURCE_DIR");
    return fs::path(source ? source : ".") / "tests" / "report" / "golden";
}

// Runs the report of every kind into `out` with allocation `failAt` failing
// (-1: none); the number of allocations the run made.
long runKinds(const std::string &format, const std::string &out, long failAt) {
    const std::string script = (goldenDir() / "kinds.cql").string();
    const char *names[] = {"format", "out"};
    const char *values[] = {format.c_str(), out.c_str()};
    Query_CQLInitBatch();
    Query_SetDataDirectory(goldenDir().c_str());
    alloc::arm(failAt);
    Query_CqlEval(nullptr, script.c_str(), 1, 2, names, values);
    alloc::disarm();
    QueryReport_EndAll();
    return alloc::counted;
}

// The files a run wrote under `base` (its name taken out), without the lines
// that hold the time of writing: what a user gets of the report.
std::string written(const fs::path &dir, const std::string &base) {
    std::vector<fs::path> files;
    for (const auto &e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().filename().string().rfind(base, 0) == 0) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::string all;
    for (const fs::path &f : files) {
        all += "== " + f.filename().string().substr(base.size()) + "\n";
        std::ifstream in(f, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            for (size_t at; (at = line.find(base)) != std::string::npos;) line.erase(at, base.size());
            if (line.find("Date") == std::string::npos && line.find("creatim") == std::string::npos &&
                line.find("%%For") == std::string::npos)
                all += line + "\n";
        }
    }
    return all;
}

} // namespace

TEST(AllocationFailure, EveryFailingAllocationEndsTheReportWithAMessage) {
    for (const char *format : {"ps", "html", "rtf", "mif"}) {
        SCOPED_TRACE(format);
        testsupport::TempDir dir;
        long total = 0;
        {
            testsupport::Recorder rec;
            total = runKinds(format, (dir.path / "clean").string(), -1);
            ASSERT_EQ(Query_LastRunFailed(), 0) << rec.errors();
            ASSERT_GT(total, 100);
        }
        // The first allocations, then points spread over the whole run.
        std::vector<long> points = {0, 1, 2, 3};
        for (long k = 1; k < 24; ++k) points.push_back(total * k / 24);
        int i = 0;
        for (long n : points) {
            testsupport::Recorder rec;
            runKinds(format, (dir.path / ("fail" + std::to_string(i++))).string(), n);
            if (!alloc::fired) continue;
            // A failure the library could absorb changes nothing; any other says so.
            const std::string base = "fail" + std::to_string(i - 1);
            if (written(dir.path, base) == written(dir.path, "clean")) continue;
            EXPECT_TRUE(Query_LastRunFailed() || !rec.errors().empty())
                << "allocation " << n << " of " << total << " failed without a message";
        }
    }
}

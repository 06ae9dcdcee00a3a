// Memory exhaustion at the C face: a replaced operator new fails once, on the
// Nth allocation of a whole report with every drawable kind, in every format
// written without outside programs. Whatever allocation fails, the run ends
// without a crash, and unless the library absorbed the failure (the report is
// the same as without it) it says so in a message: nothing is lost silently.
// Under the sanitizers, nothing leaks.
#include "core/support.h"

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

namespace {
// -1: allocations never fail; else how many succeed before the one that fails.
long countdown = -1;
long counted = 0;  // allocations since the last reset
bool fired = false;
const char *running = "";  // the format of the run, for a debugger

void *allocate(std::size_t n) {
    ++counted;
    if (countdown == 0) {
        countdown = -1;
        fired = true;
        return nullptr;
    }
    if (countdown > 0) --countdown;
    return std::malloc(n ? n : 1);
}
}  // namespace

void *operator new(std::size_t n) {
    if (void *p = allocate(n)) return p;
    throw std::bad_alloc();
}
void *operator new[](std::size_t n) {
    if (void *p = allocate(n)) return p;
    throw std::bad_alloc();
}
void *operator new(std::size_t n, const std::nothrow_t &) noexcept { return allocate(n); }
void *operator new[](std::size_t n, const std::nothrow_t &) noexcept { return allocate(n); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { std::free(p); }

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
    running = format.c_str();
    counted = 0;
    fired = false;
    countdown = failAt;
    Query_CqlEval(nullptr, script.c_str(), 1, 2, names, values);
    countdown = -1;
    QueryReport_EndAll();
    return counted;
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

}  // namespace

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
            if (!fired) continue;
            // A failure the library could absorb changes nothing; any other says so.
            const std::string base = "fail" + std::to_string(i - 1);
            if (written(dir.path, base) == written(dir.path, "clean")) continue;
            EXPECT_TRUE(Query_LastRunFailed() || !rec.errors().empty())
                << "allocation " << n << " of " << total << " failed without a message";
        }
    }
}

// Tests of the report model: file names, handles, the numeric locale,
// section numbering, the paragraph state and bad handles, seen through the
// PostScript writer's output.
#include "core/support.h"
#include "ps_check.h"

#include "core/cql_binding.h"
#include "report/report.h"
#include "platform/kernel.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <csignal>
#include <set>

#include <sys/resource.h>
#include <filesystem>
#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes(void); // the sanitizer's allocator
#else
#include <malloc.h>
#endif
#include <string>
#include <vector>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Passing nullptr asks setlocale for the current name without changing it. The name is copied into
// a string because a later setlocale call may overwrite the buffer it points to.
std::string numericLocale() { return std::setlocale(LC_NUMERIC, nullptr); }

// Bytes of the heap in use now.
size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// "% begin chapter" comments in order.
std::vector<std::string> chapters(const std::string &ps) {
    // The prefix "% begin chapter " is 16 characters long, so substr(16) leaves just the number
    // and title, such as "1.1. Q".
    std::vector<std::string> out;
    for (auto &l : pscheck::lines(ps))
        if (l.rfind("% begin chapter ", 0) == 0) out.push_back(l.substr(16));
    return out;
}

// The body text lines ("(...) x y Text") in order, without their operands.
std::vector<std::string> bodyLines(const std::string &ps) {
    std::vector<std::string> out;
    for (auto &l : pscheck::lines(ps)) {
        // The length test comes first: without it, size() - 5 would wrap around for a short line
        // and compare would throw. It also makes l[0] valid for empty lines.
        if (l.size() < 5 || l.compare(l.size() - 5, 5, " Text") != 0 || l[0] != '(') continue;
        // Cutting at the last ')' keeps parentheses inside the text. For "(x) 72 700 Text" it is
        // at index 2, so one character, "x", is taken from index 1. Escapes stay as the PostScript
        // file has them.
        out.push_back(l.substr(1, l.rfind(')') - 1));
    }
    return out;
}

} // namespace

TEST(ReportFileName, ExtensionDependsOnTheLastComponentOnly) {
    TempDir dir;
    fs::create_directories(dir.path / "a.dir");
    fs::create_directories(dir.path / "out");
    struct Case {
        const char *given, *written;
    } cases[] = {
        {"rep", "rep.ps"},      {"a.dir/rep", "a.dir/rep.ps"}, {"./out/rep", "out/rep.ps"},
        {"rep.txt", "rep.txt"}, {"out/rep.", "out/rep."},
    };
    for (const Case &c : cases) {
        std::string given = (dir.path / c.given).string();
        int h = QueryReport_Create("ps", given.c_str(), "T");
        ASSERT_GE(h, 0) << c.given;
        QueryReport_End(h);
        EXPECT_TRUE(fs::exists(dir.path / c.written)) << c.given;
    }
}

// Report files go out through one large buffer: a report of many pages is
// written in a few large writes, not in thousands of 4 KiB ones.
TEST(ReportFile, WritesGoThroughOneLargeBuffer) {
    Recorder rec;
    TempDir dir;
    const std::string path = (dir.path / "big.ps").string();
    FILE *f = QueryReport_FileOpenWrite(path.c_str());
    ASSERT_NE(f, nullptr);
    const std::string line(99, 'x');
    for (int i = 0; i < 5000; ++i) std::fprintf(f, "%s\n", line.c_str()); // 500 KB
    // Written beside its name until it is closed: one scratch file, empty.
    EXPECT_FALSE(fs::exists(path));
    std::vector<fs::path> scratch(fs::directory_iterator(dir.path), fs::directory_iterator());
    ASSERT_EQ(scratch.size(), 1u);
    EXPECT_EQ(scratch[0].filename().string().rfind("big.ps.tmp-", 0), 0u) << scratch[0];
    EXPECT_EQ(fs::file_size(scratch[0]), 0u) << "written before the buffer was full";
    EXPECT_EQ(QueryReport_FileClose(f, path.c_str()), 0);
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(dir.path), fs::directory_iterator()).size(), 1u);
    EXPECT_EQ(fs::file_size(path), 500000u);
    EXPECT_EQ(QueryMessage_Pending() + rec.errors() + rec.warnings() + rec.infos(), "");
}

// A PostScript, MIF or RTF report on a full disk is one error naming its file,
// seen when the file is closed (it goes out through one large buffer).
TEST(ReportFile, FullDiskIsAnError) {
    for (const char *format : {"ps", "mif", "rtf"}) {
        Recorder rec;
        TempDir dir;
        const fs::path file = dir.path / (std::string("rep.") + format);
        fs::create_symlink("/dev/full", file);
        const int h = QueryReport_Create(format, (dir.path / "rep").c_str(), "T");
        ASSERT_GE(h, 0) << format;
        for (int i = 0; i < 200; ++i) QueryReport_ParagraphStart(h, "some text for the page", nullptr);
        QueryReport_End(h);
        const std::string shown = QueryMessage_Pending() + rec.errors() + rec.warnings() + rec.infos();
        const std::string error = "error: cannot write the file \"" + file.string() + "\"";
        const size_t at = shown.find(error);
        EXPECT_NE(at, std::string::npos) << format << ": " << shown;
        EXPECT_EQ(shown.find("cannot write", at + error.size()), std::string::npos) << format << ": " << shown;
        QueryMessage_Reset();
    }
}

// A report whose directory is removed while it is written has nothing left
// under its names: the writes into the open files succeed, and only the end
// can tell. Each file lost is named once, as an error, and nothing else is.
TEST(ReportFile, DirectoryRemovedDuringTheReportIsAnError) {
    struct Case {
        const char *format;
        std::vector<std::string> files;
    } cases[] = {
        {"ps", {"rep.ps"}}, {"mif", {"rep.mif"}}, {"rtf", {"rep.rtf"}}, {"html", {"rep.html", "rep_1.html"}}};
    for (const Case &c : cases) {
        Recorder rec;
        TempDir dir;
        const fs::path sub = dir.path / "out";
        fs::create_directories(sub);
        const int h = QueryReport_Create(c.format, (sub / "rep").c_str(), "T");
        ASSERT_GE(h, 0) << c.format;
        QueryReport_ParagraphStart(h, "written before", nullptr);
        fs::remove_all(sub);
        QueryReport_ParagraphStart(h, "written after", nullptr);
        QueryReport_End(h);
        const std::string shown = QueryMessage_Pending() + rec.errors() + rec.infos();
        std::string want;
        for (const std::string &f : c.files)
            want += "error: the file \"" + (sub / f).string() + "\" was removed before it was complete.|";
        EXPECT_EQ(shown, want) << c.format;
        QueryMessage_Reset();
    }
}

// A report file that cannot be written whole (here: the file size limit,
// as a full disk would) leaves the earlier file under its name and nothing
// beside it; a report written whole replaces it and leaves nothing beside.
TEST(ReportFile, HalfWrittenReportsNeverReplaceTheirFile) {
    struct Case {
        const char *format, *written;
    } cases[] = {{"ps", "rep.ps"}, {"mif", "rep.mif"}, {"rtf", "rep.rtf"}, {"html", "rep_1.html"}};
    for (const Case &c : cases) {
        for (bool full : {true, false}) {
            Recorder rec;
            TempDir dir;
            const std::string earlier = dir.file(c.written, "earlier");
            struct rlimit old {};
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
            void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
            if (full) {
                struct rlimit small = old;
                small.rlim_cur = 32 * 1024;
                ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
            }
            const int h = QueryReport_Create(c.format, (dir.path / "rep").c_str(), "T");
            for (int i = 0; h >= 0 && i < 3000; ++i)
                QueryReport_ParagraphStart(h, "some text for the page", nullptr);
            if (h >= 0) QueryReport_End(h);
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldHandler);
            const std::string shown = QueryMessage_Pending() + rec.errors() + rec.warnings() + rec.infos();
            QueryMessage_Reset();
            ASSERT_GE(h, 0) << c.format;
            std::set<std::string> scratch;
            for (const auto &e : fs::directory_iterator(dir.path))
                if (e.path().filename().string().find(".tmp-") != std::string::npos)
                    scratch.insert(e.path().filename());
            EXPECT_EQ(scratch, std::set<std::string>{}) << c.format << (full ? " full" : "");
            if (full) {
                EXPECT_NE(shown.find("cannot write the file"), std::string::npos) << c.format << ": " << shown;
                EXPECT_EQ(pscheck::readFile(earlier), "earlier") << c.format;
            } else {
                EXPECT_EQ(shown, "") << c.format;
                EXPECT_GT(fs::file_size(earlier), 1000u) << c.format;
            }
        }
    }
}

TEST(ReportCreate, UnknownFormatAndUnwritableFilesCreateNothingAndKeepTheLocale) {
    Recorder rec;
    TempDir dir;
    std::string before = numericLocale();
    EXPECT_EQ(QueryReport_Create("PDF", (dir.path / "x").c_str(), "T"), -1);
    EXPECT_EQ(QueryReport_Create("PS", (dir.path / "x").c_str(), "T"), -1);
    EXPECT_EQ(QueryReport_Create("eps", (dir.path / "x").c_str(), "T"), -1);
    EXPECT_TRUE(fs::is_empty(dir.path));
    EXPECT_EQ(QueryMessage_Pending(), std::string());
    // A missing directory, and a name without a last component.
    EXPECT_EQ(QueryReport_Create("ps", (dir.path / "no/such/dir/rep").c_str(), "T"), -1);
    EXPECT_EQ(QueryReport_Create("ps", (dir.path.string() + "/").c_str(), "T"), -1);
    std::string shown = QueryMessage_Pending() + rec.errors() + rec.warnings() + rec.infos();
    EXPECT_NE(shown.find("cannot write the file \"" + (dir.path / "no/such/dir/rep.ps").string() + "\""),
              std::string::npos)
        << shown;
    EXPECT_EQ(numericLocale(), before);
    QueryMessage_Reset();
}

TEST(ReportHandles, AreNeverReusedAndEndedHandlesAreRefusedOutsideARun) {
    Recorder rec;
    TempDir dir;
    int a = QueryReport_Create("ps", (dir.path / "a").c_str(), nullptr);
    int b = QueryReport_Create("ps", (dir.path / "b").c_str(), nullptr);
    ASSERT_GE(a, 0);
    EXPECT_EQ(b, a + 1);
    QueryReport_End(a);
    QueryReport_ParagraphStart(b, "still here", nullptr);
    int c = QueryReport_Create("ps", (dir.path / "c").c_str(), nullptr);
    EXPECT_EQ(c, a + 2);
    QueryMessage_Reset();
    // Outside a run a bad handle is reported and the call returns.
    for (int bad : {a, -1, c + 100}) {
        QueryReport_ParagraphStart(bad, "lost", nullptr);
        QueryReport_End(bad);
    }
    std::string shown = QueryMessage_Pending() + rec.errors() + rec.warnings() + rec.infos();
    EXPECT_NE(shown.find("there is no open report with this handle"), std::string::npos) << shown;
    QueryMessage_Reset();
    QueryReport_End(b);
    QueryReport_End(c);
    std::string text = pscheck::readFile((dir.path / "b.ps").string());
    EXPECT_EQ(bodyLines(text), std::vector<std::string>{"still here"});
    EXPECT_EQ(pscheck::readFile((dir.path / "a.ps").string()).find("lost"), std::string::npos);
}

// Handles are never reused, and there is no cap below the handles an int
// holds: more than 65,535 reports, each ended before the next, are created
// one after another, each with the next handle. (About 15 s in a sanitizer
// build: each report still opens, writes and closes its file.)
TEST(ReportHandles, ManyMoreThanSixteenBitsOfReportsCanBeCreatedOneAfterAnother) {
    Recorder rec;
    TempDir dir;
    const std::string base = (dir.path / "r").string();
    fs::create_symlink("/dev/null", base + ".ps"); // nothing to write out: the test stays fast
    const int first = QueryReport_Create("ps", base.c_str(), nullptr);
    ASSERT_GE(first, 0);
    QueryReport_End(first);
    const size_t heapBefore = heapInUse();
    const int count = 65600;
    int failedAt = -1, unexpectedAt = -1;
    for (int i = 1; i <= count && failedAt < 0 && unexpectedAt < 0; ++i) {
        const int h = QueryReport_Create("ps", base.c_str(), nullptr);
        if (h < 0) failedAt = i;
        else if (h != first + i)
            unexpectedAt = i;
        QueryReport_End(h);
    }
    EXPECT_EQ(failedAt, -1) << QueryMessage_Pending() << rec.errors();
    EXPECT_EQ(unexpectedAt, -1);
    // An ended report keeps only its slot: the list's room (doubling) and no
    // more, far less than the report records (over 1 KB each) would take.
    const size_t heapAfter = heapInUse();
    EXPECT_LT(heapAfter > heapBefore ? heapAfter - heapBefore : 0, size_t{4} << 20);
    EXPECT_EQ(QueryReport_EndAll(), 0);
    EXPECT_EQ(QueryMessage_Pending() + rec.errors() + rec.infos(), "");
    // A report after all of them is written as any other.
    fs::remove(base + ".ps");
    const int last = QueryReport_Create("ps", base.c_str(), nullptr);
    EXPECT_EQ(last, first + count + 1);
    QueryReport_ParagraphStart(last, "the last one", nullptr);
    QueryReport_End(last);
    EXPECT_NE(pscheck::readFile(base + ".ps").find("(the last one)"), std::string::npos);
}

// Reports never switch the process's locale: it stays what the host set
// while reports open, overlap and fail to open.
TEST(ReportLocale, ReportsLeaveTheProcessLocaleAlone) {
    TempDir dir;
    ASSERT_NE(std::setlocale(LC_NUMERIC, "C.utf8"), nullptr);
    int a = QueryReport_Create("ps", (dir.path / "a").c_str(), nullptr);
    EXPECT_EQ(numericLocale(), "C.utf8");
    int b = QueryReport_Create("ps", (dir.path / "b").c_str(), nullptr);
    QueryReport_End(a);
    EXPECT_EQ(numericLocale(), "C.utf8");
    EXPECT_EQ(QueryReport_Create("ps", (dir.path / "none/x").c_str(), nullptr), -1);
    EXPECT_EQ(numericLocale(), "C.utf8");
    QueryReport_End(b);
    EXPECT_EQ(numericLocale(), "C.utf8");
    QueryMessage_Reset();
    std::setlocale(LC_NUMERIC, "C");
}

// A locale with a decimal comma, compiled for this test; skipped when the
// machine cannot build one.
TEST(ReportLocale, NumbersUseAFullStopUnderADecimalCommaLocale) {
    TempDir dir;
    std::string cmd = "localedef -i de_DE -f UTF-8 " + pscheck::shellQuote((dir.path / "de_DE.UTF-8").string()) +
                      " >/dev/null 2>&1";
    std::system(cmd.c_str());
    setenv("LOCPATH", dir.path.c_str(), 1);
    const char *set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    if (!set) {
        unsetenv("LOCPATH");
        GTEST_SKIP() << "no de_DE locale could be made";
    }
    char probe[32];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5");
    // The kernel's formatter and parser use '.' whatever the locale.
    char c[32];
    query::kernel::formatC(c, sizeof c, "%.1f|%g", 0.5, 2.25);
    EXPECT_STREQ(c, "0.5|2.25");
    EXPECT_EQ(query::kernel::parseC("1.5", nullptr), 1.5);
    int h = QueryReport_Create("ps", (dir.path / "wide").c_str(), nullptr);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "de_DE.UTF-8"); // the process's stays
    // A title far wider than the page is shrunk: its scale has a fraction.
    QueryReport_SectionStart(h, std::string(400, 'W').c_str(), nullptr);
    QueryReport_End(h);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "de_DE.UTF-8");
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
    std::string text = pscheck::readFile((dir.path / "wide.ps").string());
    EXPECT_NE(text.find("0.0"), std::string::npos);
    EXPECT_EQ(text.find(",0000"), std::string::npos);
    pscheck::expectRenders((dir.path / "wide.ps").string());
}

TEST(ReportSections, NumbersNestAndContinue) {
    TempDir dir;
    int h = QueryReport_Create("ps", (dir.path / "s").c_str(), nullptr);
    QueryReport_SectionEnd(h); // none open: nothing happens
    QueryReport_SectionStart(h, "P", nullptr);
    QueryReport_SectionStart(h, "Q", nullptr);
    QueryReport_SectionEnd(h);
    QueryReport_SectionStart(h, "R", "Heading2");
    QueryReport_SectionEnd(h);
    QueryReport_SectionEnd(h);
    QueryReport_SectionStart(h, "S", nullptr);
    QueryReport_SectionStart(h, "T", nullptr);
    QueryReport_End(h);
    std::string text = pscheck::readFile((dir.path / "s.ps").string());
    EXPECT_EQ(chapters(text), (std::vector<std::string>{"1. P", "1.1. Q", "1.2. R", "2. S", "2.1. T"}));
    // Headings print their numbers with the title.
    EXPECT_NE(text.find("(1.2. R) 0 0 Title"), std::string::npos);
}

TEST(ReportSections, DeeperThanTheLimitAreLeftOutAndEndsStayBalanced) {
    Recorder rec;
    TempDir dir;
    int h = QueryReport_Create("ps", (dir.path / "deep").c_str(), nullptr);
    for (int i = 0; i < 300; ++i) QueryReport_SectionStart(h, "x", nullptr);
    for (int i = 0; i < 300; ++i) QueryReport_SectionEnd(h);
    QueryReport_SectionStart(h, "after", nullptr);
    QueryReport_End(h);
    std::string text = pscheck::readFile((dir.path / "deep.ps").string());
    std::vector<std::string> ch = chapters(text);
    ASSERT_EQ(ch.size(), 257u);
    // The comment of the deepest heading is cut to stay a valid DSC line.
    EXPECT_EQ(ch[255].rfind("1.1.1.1.1.", 0), 0u);
    EXPECT_LE(ch[255].size() + 16, 255u);
    EXPECT_EQ(ch[256], "2. after");
    std::string shown = QueryMessage_Pending() + rec.errors() + rec.warnings() + rec.infos();
    EXPECT_NE(shown.find("at most 256 levels"), std::string::npos) << shown;
    QueryMessage_Reset();
    pscheck::expectRenders((dir.path / "deep.ps").string());
}

TEST(ReportParagraphs, OpenAndCloseAsNeeded) {
    TempDir dir;
    int h = QueryReport_Create("ps", (dir.path / "p").c_str(), nullptr);
    QueryReport_ParagraphCont(h, "x"); // opens a paragraph holding x
    QueryReport_ParagraphEnd(h);
    QueryReport_ParagraphEnd(h);                    // nothing open: no second block
    QueryReport_ParagraphLink(h, "link", "target"); // opens an empty one first
    QueryReport_ParagraphStart(h, "start ", nullptr);
    QueryReport_ParagraphCont(h, "cont ");
    QueryReport_ParagraphLink(h, "link", "t");
    QueryReport_Anchor(h, "a"); // keeps the paragraph open
    QueryReport_ParagraphCont(h, "!");
    QueryReport_SectionStart(h, "closes it", nullptr);
    QueryReport_End(h);
    std::string text = pscheck::readFile((dir.path / "p.ps").string());
    EXPECT_EQ(bodyLines(text), (std::vector<std::string>{"x", "link", "start cont link!"}));
}

TEST(ReportInRun, BadHandleStopsTheRun) {
    Recorder rec;
    Query_CQLInitBatch();
    Query_CqlEvalString(nullptr, "let r = ReportCreate(\"t\", undef); Paragraph(r, \"x\"); let after = 1;", 1);
    EXPECT_EQ(Query_LastRunFailed(), 1);
    CQL_Value v = 0;
    if (CQL_GetGlobalVariable("after", &v)) {
        EXPECT_NE(CQL_ToInt(v), 1);
    }
    CQL_Type t = CQL_GetGlobalVariable("r", &v);
    ASSERT_EQ(t, CQL_integerType);
    EXPECT_EQ(CQL_ToInt(v), -2);
    std::string shown = rec.errors() + rec.warnings() + rec.infos();
    EXPECT_NE(shown.find("there is no open report with this handle"), std::string::npos) << shown;
    EXPECT_NE(rec.errors().find("The CQL run was stopped."), std::string::npos) << rec.errors();
}

// A host learns how a report went: the status form of ReportEnd says when a
// write failed, and an unknown format is named with the formats there are.
TEST(ReportStatus, EndStatusSaysWhetherEveryByteWasWrittenAndUnknownFormatsAreNamed) {
    TempDir dir;
    Recorder rec;
    int good = QueryReport_Create("ps", (dir.path / "good").c_str(), nullptr);
    ASSERT_GE(good, 0);
    QueryReport_ParagraphStart(good, "fine", nullptr);
    EXPECT_EQ(QueryReport_EndStatus(good), 0);
    EXPECT_EQ(rec.errors(), "");
    // A file on a full device: every write fails.
    const std::filesystem::path onFull = dir.path / "full.ps";
    std::filesystem::create_symlink("/dev/full", onFull);
    int full = QueryReport_Create("ps", onFull.c_str(), nullptr);
    ASSERT_GE(full, 0);
    QueryReport_ParagraphStart(full, "lost", nullptr);
    EXPECT_EQ(QueryReport_EndStatus(full), -1);
    EXPECT_NE(rec.errors().find("full.ps"), std::string::npos) << rec.errors();
    EXPECT_EQ(QueryReport_EndStatus(full), -1); // no longer open
    QueryMessage_Reset();
    Recorder formats;
    EXPECT_EQ(QueryReport_Create("odt", (dir.path / "x").c_str(), nullptr), -1);
    const std::string said = formats.errors() + formats.warnings() + formats.infos() + QueryMessage_Pending();
    EXPECT_NE(said.find("\"odt\""), std::string::npos) << said;
    EXPECT_NE(said.find("ps, html, mif, rtf, pdf"), std::string::npos) << said;
    QueryMessage_Reset();
}

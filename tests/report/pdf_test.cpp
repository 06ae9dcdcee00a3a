// Tests of the PDF report writer: the PDF has the pages and texts of the
// PostScript form, the title, an outline of the sections, working links and
// anchors; a failed conversion is an error and leaves nothing behind.
#include "core/support.h"
#include "pdf_check.h"
#include "ps_check.h"

#include "drawables/table.h"
#include "support/as_drawable.hpp"
#include "platform/kernel.h"
#include "report/report.h"
#include "values/types.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// Sets a string option for the life of the object. A previously unset option is remembered through
// `had`, so the destructor clears it with a null value instead of leaving an empty string behind.
struct Option {
    std::string name, old;
    bool had;
    Option(const char *n, const char *value) : name(n) {
        const char *o = Fast_GetStringOption(n);
        had = o != nullptr;
        // The old value is copied before the option is changed, so restoring it does not depend on
        // the returned pointer staying good after the set below.
        if (o) old = o;
        Fast_SetStringOption(n, value);
    }
    ~Option() { Fast_SetStringOption(name.c_str(), had ? old.c_str() : nullptr); }
};

// Lets a unique_ptr release the table through QueryTable_Destroy, including when a failed
// assertion leaves the function early.
struct TableDeleter {
    void operator()(QueryTable *t) const { QueryTable_Destroy(t); }
};
using Table = std::unique_ptr<QueryTable, TableDeleter>;

// The cells lie flat, two per row: row i is at 2i and 2i + 1, so row 3 gives "item3" and
// "value21". All texts differ, which lets the test look for each one separately, and the same list
// both fills the table and serves as the expectation.
std::vector<std::string> cellTexts(int rows) {
    std::vector<std::string> cells;
    for (int i = 0; i < rows; ++i) {
        cells.push_back("item" + std::to_string(i));
        cells.push_back("value" + std::to_string(i * 7));
    }
    return cells;
}

// Builds a two-column string table from such a flat list. The row values point into `cells`, which
// the caller here keeps alive longer than the table.
Table table(const char *title, const std::vector<std::string> &cells) {
    const char *names[] = {"Item", "Value"};
    const char *widths[] = {"12", "12"};
    const QueryType *types[] = {query_StringType, query_StringType};
    Table t(QueryTable_Create(title, 2, types, names, widths));
    // Takes complete pairs: an odd last cell would be left out, and an empty list gives a table
    // without rows.
    for (size_t i = 0; i + 1 < cells.size(); i += 2) {
        CQL_Value v[] = {CQL_FromPtr(const_cast<char *>(cells[i].c_str())),
                         CQL_FromPtr(const_cast<char *>(cells[i + 1].c_str()))};
        QueryTable_AddRow(t.get(), v, nullptr);
    }
    return t;
}

// The text ends in a blank because the link follows it directly. The test searches for it with
// that blank, after pdfcheck::text has turned the line breaks into single blanks.
const char *const kLong =
    "This paragraph is long enough to be broken into several justified lines, so that the words of "
    "its link are found on a later line than the first one, after blanks were widened to fill the "
    "lines before it, which is where a link rectangle could be ";

// One report in either format: nested sections, paragraphs with links to an
// anchor on a later page and to a web page, and a table over two pages.
void writeReport(const char *format, const std::string &name, const std::vector<std::string> &cells) {
    // `name` has no extension; the files turn up as name.ps and name.pdf. A failed ASSERT leaves
    // this helper but not the test that called it, which then goes on to its own checks.
    int h = QueryReport_Create(format, name.c_str(), "Quarterly (draft)");
    ASSERT_GE(h, 0);
    QueryReport_SectionStart(h, "Overview", nullptr);
    QueryReport_ParagraphStart(h, "See the ", nullptr);
    QueryReport_ParagraphLink(h, "results section", "#results");
    QueryReport_ParagraphCont(h, " or the ");
    // The parentheses in the address are special characters in a PDF string, so this link also
    // checks that they survive the way into the file and back.
    QueryReport_ParagraphLink(h, "project page", "https://example.org/p(1)");
    QueryReport_ParagraphCont(h, ".");
    // Overview is still open here, so Scope and Method become 1.1 and 1.2, and Deep inside Method
    // becomes 1.2.1. The three SectionEnd calls in a row further down close Deep, Method and
    // Overview.
    QueryReport_SectionStart(h, "Scope", nullptr);
    QueryReport_ParagraphStart(h, "Scope text.", nullptr);
    QueryReport_SectionEnd(h);
    QueryReport_SectionStart(h, "Method", nullptr);
    QueryReport_SectionStart(h, "Deep", nullptr);
    QueryReport_ParagraphStart(h, kLong, nullptr);
    // This target is written without the "#" of the first link; both have to lead to the same
    // anchor.
    QueryReport_ParagraphLink(h, "misplaced by mistake", "results");
    QueryReport_ParagraphCont(h, " and the rest of the paragraph follows.");
    QueryReport_SectionEnd(h);
    QueryReport_SectionEnd(h);
    QueryReport_SectionEnd(h);
    QueryReport_SectionStart(h, "Data", nullptr);
    // The table lives until the function returns, which is after QueryReport_End, so the report
    // can refer to it until it is finished.
    Table t = table("Measured values", cells);
    QueryReport_Table(h, asDrawable(t.get()), 0, 0);
    QueryReport_SectionEnd(h);
    QueryReport_NewPage(h);
    QueryReport_SectionStart(h, "Results", nullptr);
    QueryReport_ParagraphStart(h, "Filler before the anchor.", nullptr);
    // The anchor stands between two paragraphs. The test takes the page of the text after it,
    // found by the word "here.", as the page the links must lead to.
    QueryReport_Anchor(h, "results");
    QueryReport_ParagraphStart(h, "The results are here.", nullptr);
    QueryReport_SectionEnd(h);
    QueryReport_End(h);
}

// Names without their directory, not descending into subdirectories. A set makes the comparison
// independent of the order in which the directory is read.
std::set<std::string> filesIn(const fs::path &dir) {
    std::set<std::string> names;
    for (auto &e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// The page of the first word `w` found, 0 when none.
int pageOfWord(const std::multimap<std::string, pdfcheck::Box> &words, const std::string &w) {
    // Pages count from 1 in pdfcheck::words, so the 0 for a missing word cannot equal the page of
    // a real destination.
    auto it = words.find(w);
    return it == words.end() ? 0 : it->second.page;
}

} // namespace

TEST(PdfReport, HasThePagesTextOutlineAndLinksOfTheReport) {
    Recorder rec;
    TempDir dir;
    struct Mask {
        mode_t old = umask(022);
        ~Mask() { umask(old); }
    } mask;
    const std::vector<std::string> cells = cellTexts(90);
    const std::string base = (dir.path / "report").string();
    writeReport("ps", base, cells);
    writeReport("pdf", base, cells);
    EXPECT_EQ(QueryMessage_Pending() + rec.errors(), "");
    QueryMessage_Reset();
    EXPECT_EQ(filesIn(dir.path), (std::set<std::string>{"report.pdf", "report.ps"})); // no temporary left
    const std::string pdf = base + ".pdf";
    EXPECT_EQ(fs::status(pdf).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read)
        << "a report gets the usual file mode (umask 022)";

    // Title and the pages of the PostScript form.
    const int psPages = pscheck::expectDocumentStructure(pscheck::readFile(base + ".ps"));
    EXPECT_GE(psPages, 3);
    EXPECT_EQ(pdfcheck::info(pdf, "Title"), "Quarterly (draft)");
    EXPECT_EQ(pdfcheck::info(pdf, "Creator").rfind("libquery ", 0), 0u) << pdfcheck::info(pdf, "Creator");
    // The links are seen: page 1 (which holds them) has blue underlines that
    // the same page of the PostScript form lacks.
    auto bluePixels = [](const std::string &command) {
        const std::string ppm = pdfcheck::output(command);
        int blue = 0;
        size_t at = 0;
        for (int fields = 0; fields < 4 && at < ppm.size(); ++fields) {
            while (at < ppm.size() && std::isspace(static_cast<unsigned char>(ppm[at]))) ++at;
            while (at < ppm.size() && !std::isspace(static_cast<unsigned char>(ppm[at]))) ++at;
        }
        for (++at; at + 2 < ppm.size(); at += 3) {
            const int r = static_cast<unsigned char>(ppm[at]), b = static_cast<unsigned char>(ppm[at + 2]);
            blue += b > 150 && r < 120;
        }
        return blue;
    };
    const std::string plain = (dir.path / "plain.pdf").string();
    ASSERT_EQ(std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile=" +
                           pscheck::shellQuote(plain) + " " + pscheck::shellQuote(base + ".ps"))
                              .c_str()),
              0);
    EXPECT_GT(bluePixels("pdftoppm -r 72 -f 1 -l 1 " + pscheck::shellQuote(pdf)),
              bluePixels("pdftoppm -r 72 -f 1 -l 1 " + pscheck::shellQuote(plain)) + 40);
    fs::remove(plain);
    EXPECT_EQ(pdfcheck::info(pdf, "Pages"), std::to_string(psPages));

    // Every heading, paragraph and cell is text of the PDF.
    const std::string all = pdfcheck::text(pdf);
    for (const char *t : {"Quarterly (draft)", "1. Overview", "1.1. Scope", "1.2. Method", "1.2.1. Deep", "2. Data",
                          "3. Results", "See the results section or the project page.", "Scope text.",
                          "misplaced by mistake and the rest of the paragraph follows.", "Filler before the anchor.",
                          "The results are here.", "Measured values"})
        EXPECT_NE(all.find(t), std::string::npos) << t;
    for (const std::string &c : cells) EXPECT_NE(all.find(" " + c + " "), std::string::npos) << c;
    EXPECT_NE(pdfcheck::text(pdf, 1, 1).find(kLong), std::string::npos);

    // The outline: the numbered sections in order, nested as they are, each
    // leading to the page of its heading.
    const pdfcheck::Document doc = pdfcheck::read(pdf);
    const std::vector<pdfcheck::OutlineItem> items = pdfcheck::outline(doc);
    const std::vector<std::pair<int, std::string>> expected = {{0, "1. Overview"}, {1, "1.1. Scope"},
                                                               {1, "1.2. Method"}, {2, "1.2.1. Deep"},
                                                               {0, "2. Data"},     {0, "3. Results"}};
    ASSERT_EQ(items.size(), expected.size());
    const auto dests = pdfcheck::destinations(pdf);
    const auto words = pdfcheck::words(pdf);
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].depth, expected[i].first) << items[i].title;
        EXPECT_EQ(items[i].title, expected[i].second);
        ASSERT_EQ(dests.count(items[i].dest), 1u) << items[i].title;
        const std::string number = expected[i].second.substr(0, expected[i].second.find(' '));
        EXPECT_EQ(dests.at(items[i].dest), pageOfWord(words, number)) << items[i].title;
    }
    EXPECT_EQ(dests.at(items.back().dest), psPages) << "Results starts the last page";

    // Links: two to the anchor, which is on the page of the text after it,
    // and one to the web page; each lies over its words.
    const std::vector<pdfcheck::Link> links = pdfcheck::links(doc);
    auto covers = [&](const pdfcheck::Link &l, const std::string &word) {
        for (auto [it, end] = words.equal_range(word); it != end; ++it) {
            const pdfcheck::Box &b = it->second;
            if (b.page == l.page && b.x0 >= l.x0 - 2 && b.x1 <= l.x1 + 2 && b.y0 >= l.y0 - 4 && b.y1 <= l.y1 + 4)
                return true;
        }
        return false;
    };
    // Most of a word lies under the link (its last character may not).
    auto overlaps = [&](const pdfcheck::Link &l, const std::string &word) {
        for (auto [it, end] = words.equal_range(word); it != end; ++it) {
            const pdfcheck::Box &b = it->second;
            if (b.page == l.page && b.x0 >= l.x0 - 2 && l.x1 - b.x0 > 0.7 * (b.x1 - b.x0) && b.y0 >= l.y0 - 4 &&
                b.y1 <= l.y1 + 4)
                return true;
        }
        return false;
    };
    int toWeb = 0;
    bool first = false, misplaced = false, mistake = false;
    for (const pdfcheck::Link &l : links) {
        EXPECT_EQ(l.page, 1);
        for (const char *outside : {"See", "or", "could", "rest", "follows."})
            EXPECT_FALSE(covers(l, outside)) << outside << ": " << l.x0 << " " << l.y0 << " " << l.x1 << " " << l.y1;
        if (!l.uri.empty()) {
            ++toWeb;
            EXPECT_EQ(l.uri, "https://example.org/p(1)");
            EXPECT_TRUE(covers(l, "project") && overlaps(l, "page.")) << l.x0 << " " << l.y0;
            continue;
        }
        ASSERT_EQ(dests.count(l.dest), 1u) << l.dest;
        EXPECT_EQ(dests.at(l.dest), pageOfWord(words, "here."));
        const bool a = covers(l, "results") && covers(l, "section");
        const bool m1 = covers(l, "misplaced"), m2 = covers(l, "mistake");
        EXPECT_TRUE(a || m1 || m2 || covers(l, "by")) << l.x0 << " " << l.y0 << " " << l.x1 << " " << l.y1;
        first = first || a;
        misplaced = misplaced || m1;
        mistake = mistake || m2;
    }
    EXPECT_TRUE(first && misplaced && mistake);
    EXPECT_EQ(toWeb, 1);
}

namespace {
// Whether the process `pid` has ended (gone, or a zombie waiting for init).
bool endedNow(const std::string &pidText) {
    std::string stat;
    {
        std::ifstream in("/proc/" + pidText + "/stat");
        if (!in) return true;
        std::getline(in, stat);
    }
    const size_t paren = stat.rfind(')');
    return paren == std::string::npos || stat.size() < paren + 3 || stat[paren + 2] == 'Z';
}

// A process sent SIGKILL is gone only once the kernel has run its exit, which
// on a loaded machine can be some milliseconds after the signal: wait up to
// three seconds for that.
bool ended(const std::string &pidText) {
    for (int i = 0; i < 300; ++i) {
        if (endedNow(pidText)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}
} // namespace

// A converter that does not end is stopped with its whole process group
// after QUERY_PDF_TIMEOUT seconds (SIGTERM, then SIGKILL for one that ignores
// it); the report is an error and no file is left.
TEST(PdfReport, ConverterThatHangsIsEndedWithItsGroupAfterTheTimeout) {
    TempDir dir;
    fs::create_directories(dir.path / "out");
    const std::string pids = (dir.path / "pids").string();
    struct Case {
        std::string name, trap;
    } cases[] = {{"hangs", ""}, {"ignores-term", "trap '' TERM\n"}};
    for (const Case &c : cases) {
        const std::string program =
            dir.file("tools/" + c.name, "#!/bin/sh\n" + c.trap + "sleep 60 &\necho $$ $! > '" + pids + "'\nwait\n");
        fs::permissions(program, fs::perms::owner_all);
        Recorder rec;
        Option gs("QUERY_GHOSTSCRIPT", program.c_str());
        Option timeout("QUERY_PDF_TIMEOUT", "1");
        const std::string file = (dir.path / "out" / c.name).string();
        int h = QueryReport_Create("pdf", file.c_str(), "T");
        ASSERT_GE(h, 0);
        QueryReport_ParagraphStart(h, "text", nullptr);
        QueryReport_End(h);
        const std::string shown = QueryMessage_Pending() + rec.errors() + rec.warnings() + rec.infos();
        QueryMessage_Reset();
        EXPECT_NE(shown.find("did not end within 1 seconds"), std::string::npos) << c.name << ": " << shown;
        EXPECT_EQ(filesIn(dir.path / "out"), std::set<std::string>{}) << c.name;
        std::ifstream in(pids);
        std::string shell, child;
        in >> shell >> child;
        ASSERT_FALSE(child.empty()) << c.name;
        EXPECT_TRUE(ended(shell)) << c.name << " converter " << shell;
        EXPECT_TRUE(ended(child)) << c.name << " converter's child " << child;
    }
    // A value that is no number of seconds is warned about; the default
    // limit is used and the report is made.
    const std::string quick =
        dir.file("tools/quick",
                 "#!/bin/sh\n"
                 "for a in \"$@\"; do case \"$a\" in -sOutputFile=*) out=\"${a#-sOutputFile=}\";; esac; done\n"
                 "printf '%%PDF-1.7' > \"$out\"\n");
    fs::permissions(quick, fs::perms::owner_all);
    Recorder rec;
    Option gs("QUERY_GHOSTSCRIPT", quick.c_str());
    Option timeout("QUERY_PDF_TIMEOUT", "soon");
    int h = QueryReport_Create("pdf", (dir.path / "out" / "quick").c_str(), "T");
    ASSERT_GE(h, 0);
    QueryReport_End(h);
    const std::string shown = QueryMessage_Pending() + rec.errors() + rec.warnings() + rec.infos();
    QueryMessage_Reset();
    EXPECT_NE(shown.find("QUERY_PDF_TIMEOUT is \"soon\", not a number of seconds: 300"), std::string::npos) << shown;
    EXPECT_EQ(filesIn(dir.path / "out"), std::set<std::string>{"quick.pdf"});
}

TEST(PdfReport, FailedConversionIsAnErrorAndLeavesNoFile) {
    TempDir dir;
    const std::string writesPart =
        dir.file("tools/writes-part",
                 "#!/bin/sh\n"
                 "for a in \"$@\"; do case \"$a\" in -sOutputFile=*) out=\"${a#-sOutputFile=}\";; esac; done\n"
                 "printf '%%PDF-1.7 half' > \"$out\"\nexit 3\n");
    const std::string writesNothing = dir.file("tools/writes-nothing", "#!/bin/sh\nexit 0\n");
    fs::permissions(writesPart, fs::perms::owner_all);
    fs::permissions(writesNothing, fs::perms::owner_all);
    struct Case {
        std::string program, shown;
    } cases[] = {
        {(dir.path / "tools/no-such-gs").string(), "(Ghostscript) could not be run"},
        {writesPart, "ended with status 3"},
        {writesNothing, "cannot write the file"},
    };
    fs::create_directories(dir.path / "out");
    const std::string old = dir.file("out/kept.pdf", "an earlier report");
    for (const Case &c : cases) {
        Recorder rec;
        Option gs("QUERY_GHOSTSCRIPT", c.program.c_str());
        for (const char *name : {"new", "kept"}) {
            const std::string file = (dir.path / "out" / name).string();
            int h = QueryReport_Create("pdf", file.c_str(), "T");
            ASSERT_GE(h, 0);
            QueryReport_ParagraphStart(h, "text", nullptr);
            QueryReport_End(h);
            const std::string shown = QueryMessage_Pending() + rec.errors() + rec.warnings() + rec.infos();
            QueryMessage_Reset();
            EXPECT_NE(shown.find("\"" + file + ".pdf\""), std::string::npos) << shown;
            EXPECT_NE(shown.find(c.shown), std::string::npos) << c.program << ": " << shown;
        }
        EXPECT_EQ(filesIn(dir.path / "out"), std::set<std::string>{"kept.pdf"}) << c.program;
        EXPECT_EQ(pscheck::readFile(old), "an earlier report");
    }
    // A directory that cannot hold the report: nothing is created.
    Recorder rec;
    const std::string missing = (dir.path / "no/such/r").string();
    EXPECT_EQ(QueryReport_Create("pdf", missing.c_str(), "T"), -1);
    EXPECT_NE((QueryMessage_Pending() + rec.errors() + rec.warnings() + rec.infos())
                  .find("cannot write the file \"" + missing + ".pdf\""),
              std::string::npos);
    QueryMessage_Reset();
}

// Pages as a reader turns them: every page of the PDF holds more than its
// number (a NewPage on a page that holds nothing yet adds no page, as after
// a landscape graph, which ends its own page); a page of landscape items
// opens upright (turned a quarter clockwise), a portrait one as it is; and
// every section heading (with its first paragraph) is on the page of what
// follows it, never alone at a page foot.
TEST(PdfReport, PagesOpenUprightHoldTheirHeadingsAndAreNeverEmpty) {
    const char *cql = std::getenv("QUERY_CQL");
    ASSERT_NE(cql, nullptr);
    TempDir dir;
    std::ofstream(dir.path / "rows.tsv") << [] {
        std::string t = "name\tvalue:integer\n";
        for (int i = 0; i < 20; ++i) t += "row" + std::to_string(i) + "\t" + std::to_string(10 * i) + "\n";
        return t;
    }();
    std::ofstream(dir.path / "links.tsv") << "node1:integer\tname\ttype:integer\tnode2:integer\n1\tmain.c\t1\t2\n"
                                             "2\tutil.h\t2\t3\n3\tlast.h\t2\t0\n";
    struct Item {
        const char *heading, *call, *caption; // caption: a text the item itself shows
        bool landscape, newPage;              // newPage: a NewPage follows the item
    };
    // Each heading is followed by an item that starts a new page: a change of
    // orientation, a landscape graph, a table or chart that does not fit.
    const std::vector<Item> items = {
        {"Portrait rows", "TableReport(r, t, \"Rows upright\", [\"name\", \"value\"], [\"16\", \"6\"], 0);",
         "Rows upright", false, false},
        {"Turned rows", "TableReport(r, t, \"Rows turned\", [\"name\", \"value\"], [\"16\", \"6\"], 1);",
         "Rows turned", true, false},
        {"Upright graph", "GraphReport(r, g, \"Graph upright\", 1, 0, 0);", "Graph upright", false, true},
        {"Turned graph", "Paragraph(r, \"Three rows.\");\nGraphReport(r, g, \"Graph turned\", 1, 0, 1);",
         "Graph turned", true, true},
        {"Turned chart", "HistoReport(r, t, \"Chart turned\", \"name\", 30, [\"value\"], 20, \"6\", 0, 200, 50, 1);",
         "Chart turned", true, false},
        {"Upright chart",
         "HistoReport(r, t, \"Chart upright\", \"name\", 30, [\"value\"], 40, \"6\", 0, 200, 20, 0);",
         "Chart upright", false, false},
    };
    std::string script =
        "let t = load(QueryDataFile(\"rows.tsv\"), \"rows\");\n"
        "let g = load(QueryDataFile(\"links.tsv\"), \"links\");\n"
        "let r = ReportCreate(\"Pages\", param(\"out\"), param(\"format\"));\n";
    for (const Item &i : items)
        script += "SectionStart(r, \"" + std::string(i.heading) + "\");\n" + i.call + "\n" +
                  (i.newPage ? "NewPage(r);\n" : "") + "SectionEnd(r);\n";
    script += "Paragraph(r, \"The closing paragraph.\");\nReportEnd(r);\n";
    std::ofstream(dir.path / "pages.cql") << script;
    for (const char *format : {"ps", "pdf"}) {
        const std::string run = "cd " + pscheck::shellQuote(dir.path.string()) + " && " + pscheck::shellQuote(cql) +
                                " --data-dir . pages.cql out=pages format=" + format + " >run.log 2>&1";
        ASSERT_EQ(std::system(run.c_str()), 0) << pscheck::readFile((dir.path / "run.log").string());
    }
    const std::string pdf = (dir.path / "pages.pdf").string();
    const int pages = std::stoi(pdfcheck::info(pdf, "Pages"));
    EXPECT_EQ(pscheck::expectDocumentStructure(pscheck::readFile((dir.path / "pages.ps").string())), pages);
    // PostScript keeps its pages unturned: a printer gets them as before.
    EXPECT_EQ(pscheck::readFile((dir.path / "pages.ps").string()).find("/Rotate"), std::string::npos);
    std::map<int, int> rotation;
    for (const std::string &line : pscheck::lines(
             pdfcheck::output("pdfinfo -f 1 -l " + std::to_string(pages) + " " + pscheck::shellQuote(pdf)))) {
        int page = 0, rot = 0;
        if (std::sscanf(line.c_str(), "Page %d rot: %d", &page, &rot) == 2) rotation[page] = rot;
    }
    for (int p = 1; p <= pages; ++p) {
        const std::string text = pdfcheck::text(pdf, p, p);
        EXPECT_NE(text.find_first_not_of("0123456789 "), std::string::npos) << "page " << p << " is empty: " << text;
    }
    for (const Item &i : items) {
        int page = 0;
        for (int p = 1; p <= pages && !page; ++p)
            if (pdfcheck::text(pdf, p, p).find(i.caption) != std::string::npos) page = p;
        ASSERT_GT(page, 0) << i.caption;
        EXPECT_NE(pdfcheck::text(pdf, page, page).find(i.heading), std::string::npos)
            << i.heading << " is not on the page of " << i.caption;
        EXPECT_EQ(rotation[page], i.landscape ? 90 : 0) << i.caption;
    }
    // A heading's first paragraph (a row count) goes with it onto a
    // landscape graph's page.
    for (int p = 1; p <= pages; ++p) {
        if (pdfcheck::text(pdf, p, p).find("Graph turned") != std::string::npos) {
            EXPECT_NE(pdfcheck::text(pdf, p, p).find("Three rows."), std::string::npos) << "page " << p;
        }
    }
}

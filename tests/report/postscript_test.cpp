// Tests of PostScript and EPS output: item placement and scaling, page
// handling, DSC structure, the prolog vocabulary rendered by Ghostscript,
// missing installation files, and a multi-page report.
#include "core/support.h"
#include "pdf_check.h"
#include "ps_check.h"

#include "drawables/table.h"
#include "drawables/text.h"
#include "report/postscript.h"
#include "report/report.h"
#include "support/as_drawable.hpp"
#include "platform/kernel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// What a function writes to a stream, as a string.
template <typename Fn>
std::string captured(Fn fn) {
    char *buffer = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&buffer, &size);
    fn(f);
    std::fclose(f);
    std::string s(buffer, size);
    std::free(buffer);
    return s;
}

// Points the installation directory elsewhere for the life of the object.
struct InstallDir {
    std::string saved;
    bool had;
    explicit InstallDir(const std::string &dir) {
        const char *old = std::getenv("QUERY_HOME");
        had = old != nullptr;
        if (had) saved = old;
        setenv("QUERY_HOME", dir.c_str(), 1);
        Msg_Unload();
    }
    ~InstallDir() {
        if (had) setenv("QUERY_HOME", saved.c_str(), 1);
        else
            unsetenv("QUERY_HOME");
        Msg_Unload(); // the dictionary lives there too
    }
};

} // namespace

TEST(PSItem, ShrinksToThePageAndMovesToANewPageWhenTheRoomIsShort) {
    struct Case {
        const char *what;
        int landscape, separate, rect[4], pageY;
        const char *expected; // the transformation written
        int pageYAfter, pagesAfter;
    } cases[] = {
        {"wide, combined", 0, 0, {0, 0, 1000, 200}, 0, "50 750 translate\n0.500000 -0.500000 scale\n", 100, 1},
        {"wide, separate", 0, 1, {0, 0, 1000, 200}, 0, "50 750 translate\n0.500000 -1.000000 scale\n", 200, 1},
        {"no room, combined", 0, 0, {0, 0, 100, 100}, 600, "showpage\n%%Page: 2 2\n", 100, 2},
        {"fits below", 0, 0, {0, 0, 100, 100}, 500, "50 220 translate\n1.000000 -1.000000 scale\n", 630, 1},
        {"tall, combined", 0, 0, {0, 0, 350, 1400}, 0, "50 750 translate\n0.500000 -0.500000 scale\n", 700, 1},
        {"short room, separate", 0, 1, {0, 0, 100, 100}, 600, "showpage\n%%Page: 2 2\n", 100, 2},
        {"tall, separate", 0, 1, {0, 0, 100, 1400}, 0, "50 750 translate\n1.000000 -0.500000 scale\n", 700, 1},
        {"wide below, combined",
         0,
         0,
         {0, 0, 1000, 200},
         500,
         "50 220 translate\n0.500000 -0.500000 scale\n",
         630,
         1},
        {"landscape",
         1,
         0,
         {0, 0, 1400, 100},
         100,
         "180 50 translate 90 rotate\n0.500000 -0.500000 scale\n",
         180,
         1},
        {"empty item on a used page", 0, 0, {0, 0, 0, 0}, 10, "showpage\n%%Page: 2 2\n", 0, 2},
    };
    for (const Case &c : cases) {
        int page = 1, pageY = c.pageY;
        std::string out = captured([&](FILE *f) {
            Query_StartPSItem(f, c.landscape, c.separate, c.rect, &page, &pageY);
            Query_StopPSItem(f, 0);
        });
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.what << "\n" << out;
        EXPECT_EQ(out.rfind("save\n", 0) == 0 || out.rfind("showpage\n", 0) == 0, true) << c.what;
        EXPECT_EQ(pageY, c.pageYAfter) << c.what;
        EXPECT_EQ(page, c.pagesAfter) << c.what;
    }
}

TEST(PSPages, FirstPageHasNoShowpageAndEachPageItsPrologAndNumber) {
    // The counter starts at 0, meaning no page yet; Query_PSNewPage raises it and writes the new
    // number.
    int page = 0;
    std::string out = captured([&](FILE *f) {
        Query_PSNewPage(f, &page);
        Query_PSNewPage(f, &page);
    });
    EXPECT_EQ(out.rfind("%%Page: 1 1\n/pagenum (1) def\n", 0), 0u) << out;
    EXPECT_NE(out.find("showpage\n%%Page: 2 2\n/pagenum (2) def\n"), std::string::npos);
    // Two pages but one "showpage": it is written when a page follows another, so the first page
    // must not have one before it.
    EXPECT_EQ(pscheck::countLinesStartingWith(out, "showpage"), 1);
    EXPECT_EQ(pscheck::countLinesStartingWith(out, "% ps_start_page.ps"), 2);
    EXPECT_EQ(page, 2);
}

TEST(PSHeader, CommentLinesAreSanitisedAndForNeedsUSER) {
    const char *oldUser = std::getenv("USER");
    std::string savedUser = oldUser ? oldUser : "";
    unsetenv("USER");
    std::string a = captured([](FILE *f) { Query_StartPS(f, "plain", 0); });
    EXPECT_EQ(a.find("%%For:"), std::string::npos);
    setenv("USER", "eve\nshowpage", 1);
    std::string title = "two\nlines (and) %%EOF\r" + std::string(600, 'x');
    std::string b = captured([&](FILE *f) { Query_StartPS(f, title.c_str(), 1); });
    if (oldUser) setenv("USER", savedUser.c_str(), 1);
    else
        unsetenv("USER");
    EXPECT_NE(b.find("%%For: eve showpage\n"), std::string::npos) << b;
    EXPECT_NE(b.find("%%Orientation: Landscape\n"), std::string::npos);
    EXPECT_NE(b.find("/landscape true def\n/pagewidth 700 def\n/pageheight 500 def\n"), std::string::npos);
    for (auto &l : pscheck::lines(b)) {
        if (l.rfind("%%Title:", 0) == 0) {
            EXPECT_LE(l.size(), 255u);
            // Plain text, not a PostScript string: no escapes, control bytes blank.
            EXPECT_NE(l.find("%%Title: two lines (and) %%EOF x"), std::string::npos) << l;
        }
    }
    EXPECT_EQ(pscheck::countLinesStartingWith(b, "%%EOF"), 0);
    std::string eps = captured([](FILE *f) {
        int rect[4] = {0, 0, 100, 100};
        Query_StartEPS(f, "a(b)\\c\tx", 0, 0, rect);
    });
    EXPECT_NE(eps.find("\n%%Title: a(b)\\c x\n"), std::string::npos) << eps;
}

// Portrait items are stacked down a page and landscape items across it: a
// change of orientation starts a new page (items of one orientation share
// pages as before), for tables and drawables alike.
TEST(PSReport, AChangeOfOrientationStartsANewPage) {
    TempDir dir;
    const std::string file = (dir.path / "turns").string();
    int h = QueryReport_Create("ps", file.c_str(), nullptr);
    ASSERT_GE(h, 0);
    const QueryType *types[] = {query_StringType};
    const char *names[] = {"name"};
    const char *widths[] = {"8"};
    std::unique_ptr<QueryTable, void (*)(QueryTable *)> table(QueryTable_Create("T", 1, types, names, widths),
                                                              QueryTable_Destroy);
    CQL_Value row[] = {CQL_FromPtr(const_cast<char *>("cell"))};
    QueryTable_AddRow(table.get(), row, nullptr);
    std::unique_ptr<QueryText, void (*)(QueryText *)> text(QueryText_Create("Some text.", 1.2f, 1),
                                                           QueryText_Destroy);
    struct Step {
        bool isTable;
        int landscape;
        int page; // the page the item lands on
    } steps[] = {{true, 0, 1}, {false, 0, 1}, {true, 1, 2}, {false, 1, 2}, {false, 0, 3}, {true, 1, 4}};
    for (const Step &s : steps) {
        if (s.isTable) QueryReport_Table(h, asDrawable(table.get()), s.landscape, 0);
        else
            QueryReport_Drawable(h, asDrawable(text.get()), s.landscape, 0);
    }
    QueryReport_End(h);
    const std::string ps = pscheck::readFile(file + ".ps");
    EXPECT_EQ(pscheck::expectDocumentStructure(ps), 4);
    // Each item's transformation (the line after its "save") tells its page
    // and orientation.
    int page = 0;
    std::vector<std::pair<int, bool>> items;
    std::string previous;
    for (const std::string &l : pscheck::lines(ps)) {
        if (l.rfind("%%Page: ", 0) == 0) ++page;
        if (previous == "save") items.emplace_back(page, l.find("90 rotate") != std::string::npos);
        previous = l;
    }
    ASSERT_EQ(items.size(), std::size(steps)) << ps;
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].first, steps[i].page) << "item " << i;
        EXPECT_EQ(items[i].second, steps[i].landscape == 1) << "item " << i;
    }
    pscheck::expectRenders(file + ".ps");
}

// The prologs re-encode the fonts with /hyphen at 45, where
// ISOLatin1Encoding has /minus: a "-" in a text prints as a hyphen.
TEST(Prolog, HyphensAreHyphens) {
    TempDir dir;
    // The names hyphenMissing and softHyphenMissing are defined nowhere, so reaching one is an
    // error in Ghostscript and fails the rendering. Code 173 is the soft hyphen of ISO Latin-1.
    // The dup keeps the encoding array for the second lookup, which uses it up, so nothing stays
    // on the stack.
    const char *check =
        "Start\n"
        "[/Times-Roman-Latin1 /Courier-Latin1] {\n"
        "  findfont /Encoding get dup 45 get /hyphen ne { hyphenMissing } if\n"
        "  173 get /hyphen ne { softHyphenMissing } if\n"
        "} forall\n"
        "Stop\n";
    std::string eps = (dir.path / "hyphen.eps").string();
    FILE *f = std::fopen(eps.c_str(), "w");
    int rect[4] = {0, 0, 100, 100};
    Query_StartEPS(f, "hyphen", 0, 0, rect);
    // The check is passed as an argument, not as the format, and the four percent signs print as
    // two.
    std::fprintf(f, "%s%%%%EOF\n", check);
    std::fclose(f);
    pscheck::expectRenders(eps);
    std::string ps = (dir.path / "hyphen.ps").string();
    // The same check as a document, whose prolog is another file than that of an EPS picture. A
    // document also needs a page begun before the drawing, and Query_EndPS gets the page number
    // reached.
    f = std::fopen(ps.c_str(), "w");
    int page = 0;
    Query_StartPS(f, "hyphen", 0);
    Query_PSNewPage(f, &page);
    std::fputs(check, f);
    Query_EndPS(f, page);
    std::fclose(f);
    pscheck::expectRenders(ps);
}

TEST(PSReport, MultiPageReportIsValidAndNothingRunsOffThePage) {
    TempDir dir;
    std::string file = (dir.path / "long").string();
    int h = QueryReport_Create("ps", file.c_str(), "A long report");
    ASSERT_GE(h, 0);
    std::string words;
    // Sixty pieces of five words or more make a paragraph of many lines; twelve such paragraphs
    // force page breaks inside the running text.
    for (int i = 0; i < 60; ++i) words += "word" + std::to_string(i) + " and some more text ";
    for (int s = 0; s < 3; ++s) {
        QueryReport_SectionStart(h, ("Section " + std::to_string(s)).c_str(), nullptr);
        for (int p = 0; p < 4; ++p) QueryReport_ParagraphStart(h, words.c_str(), nullptr);
        QueryReport_SectionEnd(h);
    }
    QueryReport_NewPage(h);
    QueryReport_ParagraphStart(h, "last", nullptr);
    QueryReport_End(h);
    std::string text = pscheck::readFile(file + ".ps");
    int pages = pscheck::expectDocumentStructure(text);
    EXPECT_GE(pages, 4);
    // The pages Ghostscript renders must equal the pages the document's comments announce.
    EXPECT_EQ(pscheck::expectRenders(file + ".ps"), pages);
    // Every text line's foot (translate y - line offset - line step) stays
    // above the bottom margin of 50 points; items are never scaled here.
    int itemY = 0;
    for (auto &l : pscheck::lines(text)) {
        int x = 0, y = 0;
        if (std::sscanf(l.c_str(), "%d %d translate", &x, &y) == 2) itemY = y;
        if (l.size() > 5 && l[0] == '(' && (l.ends_with(" Text") || l.ends_with(" Title"))) {
            // The last parenthesis ends the string, since the text may hold some of its own; the
            // two numbers behind it are the line's position in the item.
            size_t close = l.rfind(')');
            ASSERT_EQ(std::sscanf(l.c_str() + close + 1, "%d %d", &x, &y), 2) << l;
            // y grows downwards in the item, so it is subtracted. For an item placed at 750 a line
            // at 600 gives 750 - 600 - 18 = 132, which is fine, and 682 is the largest offset
            // allowed.
            EXPECT_GE(itemY - y - 18, 50) << l;
        }
        // Guards the sum above, which takes the offsets as points and would be wrong for a scaled
        // item.
        if (!l.empty() && l[0] >= '0' && l[0] <= '9' && l.ends_with(" scale")) {
            EXPECT_EQ(l, "1.000000 -1.000000 scale");
        }
    }
}

TEST(EPS, BoundingBoxFollowsTheShrunkItem) {
    struct Case {
        int landscape, separate, rect[4];
        const char *box, *transform;
    } cases[] = {
        {0, 0, {0, 0, 1000, 200}, "%%BoundingBox: 47 647 553 753\n", "50 750 translate\n0.500000 -0.500000 scale\n"},
        {0, 1, {0, 0, 1000, 200}, "%%BoundingBox: 47 547 553 753\n", "50 750 translate\n0.500000 -1.000000 scale\n"},
        {1,
         0,
         {0, 0, 300, 200},
         "%%BoundingBox: 47 47 253 353\n",
         "50 50 translate 90 rotate\n1.000000 -1.000000 scale\n"},
    };
    TempDir dir;
    int n = 0;
    for (const Case &c : cases) {
        std::string path = (dir.path / ("p" + std::to_string(n++) + ".eps")).string();
        FILE *f = std::fopen(path.c_str(), "w");
        ASSERT_TRUE(f);
        Query_StartEPS(f, path.c_str(), c.landscape, c.separate, c.rect);
        std::fprintf(f, "0.5 0 0 %d %d FRect\n(corner) 0 0 Title\nStop\n%%%%EOF\n", c.rect[2], c.rect[3]);
        std::fclose(f);
        std::string text = pscheck::readFile(path);
        EXPECT_EQ(text.rfind("%!PS-Adobe-3.0 EPSF-3.0\n", 0), 0u);
        EXPECT_NE(text.find(c.box), std::string::npos) << text.substr(0, 200);
        EXPECT_NE(text.find(c.transform), std::string::npos);
        EXPECT_EQ(pscheck::expectRenders(path), 1);
    }
}

// The box of an EPS picture of a graph holds everything Ghostscript draws
// of it (its bbox device): the outer link routes bending past the laid-out
// extent, their arrow heads and line widths; upright and turned, and in the
// pictures of an HTML web.
TEST(EPS, BoundingBoxHoldsEveryRouteOfAGraph) {
    const char *cql = std::getenv("QUERY_CQL");
    ASSERT_NE(cql, nullptr);
    TempDir dir;
    std::ofstream(dir.path / "links.tsv")
        << "node1:integer\tname\ttype:integer\tnode2:integer\n1\tmain.c\t1\t2\n"
           "1\tmain.c\t1\t3\n2\treport_writer.h\t2\t3\n3\tplatform_kernel_messages.h\t2\t0\n"
           "4\tother.c\t1\t3\n4\tother.c\t1\t1\n";
    std::ofstream(dir.path / "web.cql") << "let g = load(QueryDataFile(\"links.tsv\"), \"links\");\n"
                                           "let r = ReportCreate(\"Web\", \"web\", \"html\");\n"
                                           "GraphReport(r, g, \"Upright\", 1, 0, 0);\n"
                                           "GraphReport(r, g, \"Turned\", 1, 0, 1);\nReportEnd(r);\n";
    const std::string run = "cd " + pscheck::shellQuote(dir.path.string()) + " && " + pscheck::shellQuote(cql) +
                            " --data-dir . web.cql >run.log 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << pscheck::readFile((dir.path / "run.log").string());
    for (const char *name : {"web_1_1.eps", "web_1_2.eps"}) {
        const std::string path = (dir.path / name).string();
        const std::string text = pscheck::readFile(path);
        double box[4] = {0, 0, 0, 0}, drawn[4] = {0, 0, 0, 0};
        const size_t at = text.find("%%BoundingBox:");
        ASSERT_NE(at, std::string::npos) << name;
        ASSERT_EQ(std::sscanf(text.c_str() + at, "%%%%BoundingBox: %lf %lf %lf %lf", &box[0], &box[1], &box[2],
                              &box[3]),
                  4);
        const std::string bbox = (dir.path / "bbox.txt").string();
        ASSERT_EQ(std::system(("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox " + pscheck::shellQuote(path) + " 2>" +
                               pscheck::shellQuote(bbox))
                                  .c_str()),
                  0);
        const std::string found = pscheck::readFile(bbox);
        const size_t hi = found.find("%%HiResBoundingBox:");
        ASSERT_NE(hi, std::string::npos) << found;
        ASSERT_EQ(std::sscanf(found.c_str() + hi, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &drawn[0], &drawn[1],
                              &drawn[2], &drawn[3]),
                  4);
        EXPECT_LE(box[0], drawn[0]) << name;
        EXPECT_LE(box[1], drawn[1]) << name;
        EXPECT_GE(box[2], drawn[2]) << name;
        EXPECT_GE(box[3], drawn[3]) << name;
    }
}

// Every procedure of the drawing vocabulary with its operands; an operand
// left over or missing makes Ghostscript fail.
TEST(Prolog, DefinesTheWholeVocabularyWithItsOperandOrders) {
    // For the line procedures the last number is one less than the number of points: three points
    // take 2, two points take 1. The variants that begin with F take one more number in front of
    // the coordinates. The second Button has an empty label, which must work as well.
    const char *calls =
        "(A title) 40 20 Title\n(Body text) 0 40 Text\n(label) 10 70 Label\n"
        "(button) 10 80 100 30 Button\n() 10 120 100 30 Button\n"
        "10 200 60 220 110 200 2 Lines\n10 230 110 260 1 RLines\n"
        "0.5 150 200 200 200 175 240 2 FBLines\n"
        "0.3 250 200 40 60 FRect\n0.8 300 200 40 60 FBRect\n"
        "100 350 50 30 0 360 Arc\n0.6 250 350 40 40 45 270 FBArc\n0.9 400 350 50 50 0 90 FArc\n"
        "gs 0.5 setgray 2 setlinewidth 10 400 200 420 1 Lines gr\n";
    TempDir dir;
    // In an EPS picture ...
    std::string eps = (dir.path / "vocabulary.eps").string();
    FILE *f = std::fopen(eps.c_str(), "w");
    int rect[4] = {0, 0, 500, 450};
    Query_StartEPS(f, "vocabulary", 0, 0, rect);
    // After "Stop" the operand stack must be empty. The name operandsLeftOver is defined nowhere,
    // so a leftover makes Ghostscript stop with an error.
    std::fprintf(f, "%sStop\ncount 0 ne { operandsLeftOver } if\n%%%%EOF\n", calls);
    std::fclose(f);
    EXPECT_EQ(pscheck::expectRenders(eps), 1);
    // ... and in a document, portrait and landscape.
    for (int landscape : {0, 1}) {
        std::string ps = (dir.path / ("vocabulary" + std::to_string(landscape) + ".ps")).string();
        f = std::fopen(ps.c_str(), "w");
        int page = 0, pageY = 0;
        Query_StartPS(f, "vocabulary", landscape);
        Query_PSNewPage(f, &page);
        // The page was begun just before, so `page` is 1 and `pageY` 0, and the item takes the top
        // of that page instead of opening a second one.
        Query_StartPSItem(f, landscape, 0, rect, &page, &pageY);
        std::fputs(calls, f);
        // Counted before Query_StopPSItem, while the item is still open; this is why one object is
        // expected here and none in the EPS picture.
        std::fputs("count 1 ne { operandsLeftOver } if\n", f); // the item's save object
        Query_StopPSItem(f, 0);
        Query_EndPS(f, page);
        std::fclose(f);
        std::string text = pscheck::readFile(ps);
        EXPECT_EQ(pscheck::expectDocumentStructure(text), 1);
        EXPECT_EQ(pscheck::expectRenders(ps), 1);
    }
}

TEST(Prolog, MissingFilesAreReportedOnceAndNothingIsCopied) {
    Recorder rec;
    TempDir dir;
    InstallDir install(dir.path.string());
    std::string out = captured([](FILE *f) {
        int page = 0;
        Query_StartPS(f, "t", 0);
        Query_PSNewPage(f, &page);
        Query_PSNewPage(f, &page);
    });
    EXPECT_EQ(out.find("QueryDict"), std::string::npos);
    std::string shown = QueryMessage_Pending() + rec.errors() + rec.warnings() + rec.infos();
    for (const char *name : {"ps_start.ps", "ps_start_page.ps"}) {
        std::string path = (dir.path / "data/query/pslib" / name).string();
        // The dictionary lives under the installation directory too: the
        // message shows as its key and arguments.
        size_t first = shown.find("query:FileRead prolog " + path + "|");
        EXPECT_NE(first, std::string::npos) << shown;
        EXPECT_EQ(shown.find(path, shown.find(path) + 1), std::string::npos) << "reported twice: " << name;
    }
    QueryMessage_Reset();
    EXPECT_EQ(Query_InsertFile(stdout, (dir.path / "none").c_str()), 1);
}

// A prolog missing from the installation is an error in every document that
// lacks it, not only the first of the process.
TEST(Prolog, MissingFilesAreAnErrorInEveryDocument) {
    Recorder rec;
    TempDir dir;
    InstallDir install(dir.path.string());
    for (int document = 0; document < 2; ++document) {
        captured([](FILE *f) { Query_StartPS(f, "t", 0); });
        captured([](FILE *f) {
            const int rect[4] = {0, 0, 10, 10};
            Query_StartEPS(f, "t", 0, 0, rect);
        });
    }
    const std::string shown = QueryMessage_Pending() + rec.errors() + rec.warnings() + rec.infos();
    for (const char *name : {"ps_start.ps", "eps_start.ps"}) {
        const std::string said = "query:FileRead prolog " + (dir.path / "data/query/pslib" / name).string() + "|";
        const size_t first = shown.find(said);
        ASSERT_NE(first, std::string::npos) << shown;
        EXPECT_NE(shown.find(said, first + 1), std::string::npos) << "once only: " << name << "\n" << shown;
    }
    QueryMessage_Reset();
}

// Only regular files are copied: a FIFO would block, a device never end.
TEST(Prolog, OnlyRegularFilesAreCopied) {
    alarm(30); // a copy that blocks fails the test
    TempDir dir;
    const std::string fifo = (dir.path / "fifo").string();
    // Nothing writes to this FIFO, so an ordinary open for reading would wait without end. It is
    // joined below by a device that yields endless bytes and by a directory.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string &path : {fifo, std::string("/dev/zero"), dir.path.string()}) {
        // Starts at a value that is not expected, so the check cannot pass without a result from
        // the call.
        int result = -1;
        const std::string out = captured([&](FILE *f) { result = Query_InsertFile(f, path.c_str()); });
        EXPECT_EQ(result, 1) << path;
        EXPECT_EQ(out, "") << path;
    }
    // Cancels the pending signal, which would otherwise end the process during a later test.
    alarm(0);
}

// The page prolog is read when a document starts and copied onto each of its
// pages: every page gets exactly the file's bytes, and the next document
// reads the file again (a changed file or installation directory is seen).
TEST(Prolog, EachDocumentCopiesThePagePrologFileOntoEveryPage) {
    Recorder rec;
    TempDir dir;
    InstallDir install(dir.path.string());
    dir.file("data/query/pslib/ps_start.ps", "% document\n");
    auto document = [] {
        return captured([](FILE *f) {
            int page = 0;
            Query_StartPS(f, "t", 0);
            for (int i = 0; i < 3; ++i) Query_PSNewPage(f, &page);
        });
    };
    auto count = [](const std::string &text, const std::string &part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    const std::string first = "% page prolog A\n/a { (x\\)) } def\n", second = "% page prolog B\n";
    dir.file("data/query/pslib/ps_start_page.ps", first);
    std::string a = document();
    EXPECT_EQ(count(a, "/pagenum (1) def\n" + first + "showpage\n%%Page: 2 2\n"), 1) << a;
    EXPECT_EQ(count(a, first), 3) << a;
    dir.file("data/query/pslib/ps_start_page.ps", second);
    std::string b = document();
    EXPECT_EQ(count(b, first), 0) << b;
    EXPECT_EQ(count(b, "/pagenum (3) def\n" + second), 1) << b;
    EXPECT_EQ(count(b, second), 3) << b;
    // Gone when the next document starts: each page tries the file itself,
    // and the missing file is reported.
    std::filesystem::remove(dir.path / "data/query/pslib/ps_start_page.ps");
    std::string c = document();
    EXPECT_EQ(count(c, "page prolog"), 0) << c;
    EXPECT_NE((QueryMessage_Pending() + rec.errors() + rec.warnings() + rec.infos()).find("ps_start_page.ps"),
              std::string::npos);
    QueryMessage_Reset();
}

// Charts in colour where reports are read on screen (PDF, the pictures of
// HTML webs) and in grey where they are printed (PostScript), unless
// QUERY_CHART_COLOURS says otherwise; a bad value is a warning and the
// format's default. Colour output draws through the colour prolog, which
// Ghostscript renders with the palette's green.
TEST(ChartColours, FollowTheFormatAndTheOption) {
    const char *cql = std::getenv("QUERY_CQL");
    ASSERT_NE(cql, nullptr);
    TempDir dir;
    std::ofstream(dir.path / "rows.tsv") << "name\tv:integer\tw:integer\na\t10\t5\nb\t20\t15\nc\t30\t25\n";
    std::ofstream(dir.path / "chart.cql")
        << "let t = load(QueryDataFile(\"rows.tsv\"), \"rows\");\n"
           "let r = ReportCreate(\"Colours\", param(\"out\"), param(\"format\"));\n"
           "HistoReport(r, t, \"Bars\", \"name\", 40, [\"v\", \"w\"], 20, \"6\", 0, 40, 10, 0);\n"
           "PieReport(r, t, \"Pie\", \"name\", \"v\", 120, 90, \"14\", 0);\nReportEnd(r);\n";
    const std::string green = "[0.235 0.702 0.443]"; // mediumseagreen, the palette's first colour
    struct Case {
        const char *format, *option, *file; // file: where the chart's PostScript is
        bool colour;
        const char *warning;
    } cases[] = {
        {"ps", nullptr, "c.ps", false, nullptr},
        {"ps", "colour", "c.ps", true, nullptr},
        {"pdf", nullptr, nullptr, true, nullptr},
        {"pdf", "grey", nullptr, false, nullptr},
        {"html", nullptr, "c_1_1.eps", true, nullptr},
        {"html", "grey", "c_1_1.eps", false, nullptr},
        {"ps", "purple", "c.ps", false, "QUERY_CHART_COLOURS has the bad value \"purple\"; the default grey"},
        {"html", "purple", "c_1_1.eps", true, "the default colour"},
    };
    for (const Case &c : cases) {
        const std::string what = std::string(c.format) + " " + (c.option ? c.option : "-");
        fs::remove_all(dir.path / "out");
        fs::create_directories(dir.path / "out");
        const std::string run = "cd " + pscheck::shellQuote((dir.path / "out").string()) + " && " +
                                pscheck::shellQuote(cql) +
                                (c.option ? std::string(" --option QUERY_CHART_COLOURS=") + c.option : "") +
                                " --data-dir .. ../chart.cql out=c format=" + c.format + " >log 2>&1";
        ASSERT_EQ(std::system(run.c_str()), 0) << what << pscheck::readFile((dir.path / "out/log").string());
        const std::string log = pscheck::readFile((dir.path / "out/log").string());
        if (c.warning) EXPECT_NE(log.find(c.warning), std::string::npos) << what << ": " << log;
        else
            EXPECT_EQ(log.find("QUERY_CHART_COLOURS"), std::string::npos) << what << ": " << log;
        if (c.file) {
            const std::string text = pscheck::readFile((dir.path / "out" / c.file).string());
            EXPECT_EQ(text.find(green + " 0 ") != std::string::npos || text.find(green + " ") != std::string::npos,
                      c.colour)
                << what;
            EXPECT_EQ(text.find("/SetFill") != std::string::npos, c.colour) << what;
            EXPECT_EQ(pscheck::expectRenders((dir.path / "out" / c.file).string()) >= 1, true) << what;
        }
        // What a reader sees: green pixels in colour, none in grey.
        const std::string pdf = (dir.path / "out/seen.pdf").string();
        const std::string source = c.file ? (dir.path / "out" / c.file).string() : (dir.path / "out/c.pdf").string();
        const std::string toPdf = c.file
                                      ? "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -sDEVICE=pdfwrite -sOutputFile=" +
                                            pscheck::shellQuote(pdf) + " " + pscheck::shellQuote(source)
                                      : "cp " + pscheck::shellQuote(source) + " " + pscheck::shellQuote(pdf);
        ASSERT_EQ(std::system(toPdf.c_str()), 0) << what;
        const std::string ppm = (dir.path / "out/seen.ppm").string();
        ASSERT_EQ(
            std::system(
                ("pdftoppm -r 36 -f 1 -l 1 " + pscheck::shellQuote(pdf) + " > " + pscheck::shellQuote(ppm)).c_str()),
            0);
        const std::string pixels = pscheck::readFile(ppm);
        int greenPixels = 0;
        for (size_t at = pixels.size() % 3; at + 2 < pixels.size(); at += 3) {
            const int r = static_cast<unsigned char>(pixels[at]), g = static_cast<unsigned char>(pixels[at + 1]),
                      b = static_cast<unsigned char>(pixels[at + 2]);
            greenPixels += g > r + 60 && g > b + 30;
        }
        EXPECT_EQ(greenPixels > 10, c.colour) << what << ": " << greenPixels;
    }
}

// A graph that fitting to a page would make unreadable is printed, with
// QUERY_GRAPH_MIN_LABEL, at the scale that keeps its labels that large, in
// page tiles in reading order, each marked with its row and column; without
// the option (or when fitting keeps the labels large enough) it is fitted to
// one page as before, and a bad value is a warning.
TEST(GraphTiles, MinimumLabelSizePrintsLargeGraphsInTiles) {
    const char *cql = std::getenv("QUERY_CQL");
    ASSERT_NE(cql, nullptr);
    TempDir dir;
    {
        std::ofstream t(dir.path / "big.tsv");
        t << "node1:integer\tname\ttype:integer\tnode2:integer\n";
        for (int i = 1; i <= 160; ++i) t << i << "\tnode_" << i << "\t1\t" << (i + 7 <= 160 ? i + 7 : 0) << "\n";
    }
    std::ofstream(dir.path / "small.tsv")
        << "node1:integer\tname\ttype:integer\tnode2:integer\n1\ta\t1\t2\n2\tb\t1\t0\n";
    std::ofstream(dir.path / "g.cql")
        << "let g = load(QueryDataFile(param(\"table\")), \"g\");\n"
           "let r = ReportCreate(\"Tiles\", \"t\", param(\"format\"));\n"
           "GraphReport(r, g, \"Big\", 1, 0, 0);\nParagraph(r, \"After.\");\nReportEnd(r);\n";
    struct Case {
        const char *option, *table;
        bool tiles;
        const char *warning;
    } cases[] = {
        {nullptr, "big.tsv", false, nullptr},
        {"6", "big.tsv", true, nullptr},
        {"6", "small.tsv", false, nullptr},
        {"tiny", "big.tsv", false, "QUERY_GRAPH_MIN_LABEL has the bad value \"tiny\""},
    };
    for (const Case &c : cases) {
        const std::string what = std::string(c.option ? c.option : "-") + " " + c.table;
        for (const char *format : {"ps", "pdf"}) {
            const std::string run = "cd " + pscheck::shellQuote(dir.path.string()) + " && " +
                                    pscheck::shellQuote(cql) +
                                    (c.option ? std::string(" --option QUERY_GRAPH_MIN_LABEL=") + c.option : "") +
                                    " --data-dir . g.cql table=" + c.table + " format=" + format + " >log 2>&1";
            ASSERT_EQ(std::system(run.c_str()), 0) << what << pscheck::readFile((dir.path / "log").string());
            const std::string log = pscheck::readFile((dir.path / "log").string());
            if (c.warning) EXPECT_NE(log.find(c.warning), std::string::npos) << what << ": " << log;
            else
                EXPECT_EQ(log.find("QUERY_GRAPH_MIN_LABEL"), std::string::npos) << what << ": " << log;
        }
        const std::string ps = pscheck::readFile((dir.path / "t.ps").string());
        const int pages = pscheck::expectRenders((dir.path / "t.ps").string());
        // The tiles in reading order: "% tile ROW COLUMN of ROWS x COLUMNS".
        std::vector<std::array<int, 4>> tiles;
        for (const std::string &line : pscheck::lines(ps)) {
            std::array<int, 4> t{};
            if (std::sscanf(line.c_str(), "%% tile %d %d of %d x %d", &t[0], &t[1], &t[2], &t[3]) == 4)
                tiles.push_back(t);
        }
        EXPECT_EQ(!tiles.empty(), c.tiles) << what;
        // The HTML picture is made at the legible scale too (up to 3000
        // points a side), not fitted to the 500 points of a page.
        {
            const std::string run = "cd " + pscheck::shellQuote(dir.path.string()) +
                                    " && QUERY_EPS_TO_HTML= " + pscheck::shellQuote(cql) +
                                    (c.option ? std::string(" --option QUERY_GRAPH_MIN_LABEL=") + c.option : "") +
                                    " --data-dir . g.cql table=" + c.table + " format=html >log 2>&1";
            ASSERT_EQ(std::system(run.c_str()), 0) << what << pscheck::readFile((dir.path / "log").string());
            const std::string eps = pscheck::readFile((dir.path / "t_1_1.eps").string());
            int box[4] = {0, 0, 0, 0};
            const size_t b = eps.find("%%BoundingBox:");
            ASSERT_NE(b, std::string::npos) << what;
            ASSERT_EQ(
                std::sscanf(eps.c_str() + b, "%%%%BoundingBox: %d %d %d %d", &box[0], &box[1], &box[2], &box[3]), 4);
            const int width = box[2] - box[0];
            if (c.tiles) EXPECT_GT(width, 600) << what;
            else
                EXPECT_LE(width, 506) << what;
            EXPECT_LE(width, 3006) << what;
        }
        if (tiles.empty()) continue;
        const int rows = tiles[0][2], cols = tiles[0][3];
        EXPECT_GT(rows * cols, 1) << what;
        ASSERT_EQ(tiles.size(), static_cast<size_t>(rows * cols)) << what;
        for (size_t i = 0; i < tiles.size(); ++i)
            EXPECT_EQ(tiles[i], (std::array<int, 4>{static_cast<int>(i) / cols + 1, static_cast<int>(i) % cols + 1,
                                                    rows, cols}));
        EXPECT_GE(pages, rows * cols + 1) << what; // a page a tile, the paragraph after them
        // Labels of 6 points from a 12-point font: the tiles are drawn at half size.
        EXPECT_NE(ps.find("0.500000 -0.500000 scale"), std::string::npos) << what;
        // Each tile's page of the PDF shows its mark.
        const std::string pdf = pdfcheck::text((dir.path / "t.pdf").string());
        size_t at = 0;
        for (const auto &t : tiles) {
            const std::string mark = "Big (row " + std::to_string(t[0]) + " of " + std::to_string(rows) +
                                     ", column " + std::to_string(t[1]) + " of " + std::to_string(cols) + ")";
            const size_t found = pdf.find(mark, at);
            EXPECT_NE(found, std::string::npos) << what << ": " << mark;
            if (found != std::string::npos) at = found;
        }
    }
}

// html_test.cpp - HTML report webs: the files and links of a report, the
// escapes, pictures and their converter, failures, and validity against the
// HTML 3.2 DTD.
#include "report/html.h"
#include "report/report.h"

#include "platform/kernel/messages.h"
#include "drawables/table.h"
#include "drawables/text.h"
#include "platform/kernel.h"
#include "support/as_drawable.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string rather than an error, so a test that searches
// the text for something fails on a missing file, while one that expects the text to be absent
// passes. Binary mode keeps the bytes exactly as written, which the whole-file comparisons need.
std::string slurp(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void spit(const fs::path &p, const std::string &text) { std::ofstream(p, std::ios::binary) << text; }

using testsupport::TempDir;

// Sets an option for the life of the object and puts the old value back.
struct Option {
    std::string name;
    std::string old;
    // Tells an option that was not set from one set to the empty string; old is empty in both
    // cases, but the destructor must put back nullptr for the first.
    bool had;
    Option(const char *n, const char *value) : name(n) {
        const char *o = Fast_GetStringOption(n);
        had = o != nullptr;
        // The old value is copied before the option is changed, so restoring it does not depend on
        // how long the returned pointer stays valid.
        if (o) old = o;
        Fast_SetStringOption(n, value);
    }
    ~Option() { Fast_SetStringOption(name.c_str(), had ? old.c_str() : nullptr); }
};

// Records what the library shows.
std::vector<std::string> &shownTexts() {
    // The list is shared by the whole program because the callback gets only a number and a text,
    // with no pointer through which it could reach a Shown object. The function-local static is
    // built on first use.
    static std::vector<std::string> texts;
    return texts;
}
// A null text is recorded as an empty one, since a std::string must not be built from a null
// pointer.
void recordShown(int, const char *text) { shownTexts().push_back(text ? text : ""); }
// Collects messages between its construction and its destruction. All objects share one list and
// one callback, so two must not be alive together: the second would clear the texts of the first,
// and its end would remove the callback for both. Tests with several stages put each in its own
// block.
struct Shown {
    Shown() {
        shownTexts().clear();
        // Message state left by an earlier test is reset before the callback is set, so that the
        // list starts with what this test causes.
        QueryMessage_Reset();
        Query_SetErrorCallback(recordShown);
    }
    ~Shown() {
        Query_SetErrorCallback(nullptr);
        QueryMessage_Reset();
    }
    // Joins the texts with a bar after each one, so two messages read as "a|b|". An empty result
    // therefore means that nothing at all was shown, not even an empty message.
    std::string all() const {
        std::string s;
        for (auto &t : shownTexts()) s += t + "|";
        return s;
    }
};

// A drawable with or without an HTML form: a grey box of w x h points with
// its title, and a marker line in its PostScript.
struct Fake {
    // Must stay the first member: the class functions get a pointer to this header and cast it
    // back to the Fake around it.
    QueryDrawable header;
    const char *title;
    int htmlForm;
    int w, h;
    // Counts the calls of fakeLayout, so that a test can check that a report lays a drawable out
    // exactly once.
    int layouts;
};

const char *fakeLabel(QueryDrawable *d) { return reinterpret_cast<Fake *>(d)->title; }
int fakeLayout(QueryDrawable *d, int rect[4], QueryFontMetrics *, int mode) {
    Fake *f = reinterpret_cast<Fake *>(d);
    EXPECT_EQ(mode, 0);
    f->layouts += 1;
    rect[0] = rect[1] = 0;
    rect[2] = f->w;
    rect[3] = f->h;
    return 0;
}
void fakePrintPS(QueryDrawable *d, FILE *out) {
    Fake *f = reinterpret_cast<Fake *>(d);
    std::fprintf(out, "%% fake picture %s\n", f->title);
    std::fprintf(out, "0.4 10 70 %d %d FRect\n", f->w - 20, f->h - 80);
    std::fprintf(out, "(%s) 40 20 Title\n", f->title);
}
int fakeWriteHTML(QueryDrawable *d, QueryReport *r) {
    Fake *f = reinterpret_cast<Fake *>(d);
    if (!f->htmlForm) return 0;
    std::fputs("<P>own form</P>\n", r->pageOut);
    return 1;
}
const QueryDrawableClass kFakeClass = {nullptr, nullptr,     fakeLabel,     fakeLayout, nullptr,
                                       nullptr, fakePrintPS, fakeWriteHTML, nullptr,    nullptr};

// The value initialisation zeroes the header and the layout count before the fields are filled in.
// The title is kept as a pointer, so it has to outlive the drawable; the tests pass literals.
Fake fake(const char *title, int htmlForm = 0, int w = 300, int h = 200) {
    Fake f{};
    f.header.cls = &kFakeClass;
    f.title = title;
    f.htmlForm = htmlForm;
    f.w = w;
    f.h = h;
    return f;
}
QueryDrawable *asDrawable(Fake &f) { return &f.header; }

// Decodes in a single pass, so "%2520" becomes "%20" and not a blank. A percent sign without two
// hex digits after it is kept as it is: "%4" at the end of a string stays "%4". The digits are
// tested before std::stoi sees them, because it throws on text that is no number.
std::string percentDecode(const std::string &s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() + 0 && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Undoes the escapes of an attribute value. "&amp;" has to come last: if it were replaced first,
// "&amp;lt;" would turn into "&lt;" and then into "<", although the attribute stands for the text
// "&lt;". Searching on from the character after each replacement keeps a new "&" from being read
// as part of another entity.
std::string unescapeAttribute(std::string s) {
    const std::pair<const char *, const char *> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&#34;", "\""}, {"&amp;", "&"}};
    for (auto &[from, to] : entities) {
        for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1))
            s.replace(at, std::strlen(from), to);
    }
    return s;
}

// Every HREF and SRC of an HTML file that is not an outside URL must name an
// existing file, and a fragment an anchor NAME of that file. Returns the
// broken links (empty when all work); `count` gets the number checked.
std::vector<std::string> brokenLinks(const fs::path &file, int *count = nullptr,
                                     const std::set<std::string> &ignore = {}) {
    // Finds only upper-case attribute names with values in double quotes. The expression and the
    // text must both outlive the iterators of the loop, which refer to them and do not copy them.
    static const std::regex link("(HREF|SRC)=\"([^\"]*)\"");
    std::vector<std::string> broken;
    const std::string text = slurp(file);
    int n = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), link); it != std::sregex_iterator(); ++it) {
        // The layers come off in the reverse order of writing: first the HTML escapes of the
        // attribute, then the split at "#", then the percent escapes of the file part.
        const std::string raw = unescapeAttribute((*it)[2]);
        // The ignored names are compared in their URL form, before percent decoding, and an
        // ignored link does not enter the count.
        if (ignore.count(raw)) continue;
        ++n;
        const size_t hash = raw.find('#');
        // Splitting comes before decoding because a "%23" in the path is a "#" of the file name
        // and not the start of a fragment: "r%231_1.html#0" must give the file "r#1_1.html" and
        // the fragment "0". Without a "#" the substring is the whole link.
        const std::string target = percentDecode(raw.substr(0, hash));
        // A link that is only a fragment points into the file itself; other links are relative to
        // the directory of the file that holds them, as in a browser.
        const fs::path p = target.empty() ? file : file.parent_path() / target;
        if (!fs::exists(p)) {
            broken.push_back(raw + " (no file " + p.string() + ")");
            continue;
        }
        if (hash != std::string::npos) {
            const std::string name = "NAME=\"" + raw.substr(hash + 1) + "\"";
            if (slurp(p).find(name) == std::string::npos) broken.push_back(raw + " (no anchor)");
        }
    }
    if (count) *count = n;
    return broken;
}

// Lists one directory without descending, and subdirectories count as entries. Sorting is needed
// because directory iteration has no fixed order and the tests compare whole lists.
std::vector<fs::path> filesOf(const fs::path &dir) {
    std::vector<fs::path> files;
    for (auto &e : fs::directory_iterator(dir)) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// ---- The web of files ------------------------------------------------------------

TEST(HtmlReport, TitleOnlyReportHasContentsAndOnePage) {
    TempDir dir;
    // The name has no extension, so the contents file gets ".html" and the page adds "_1" to the
    // same base. Both files are compared in full, which makes any change of the fixed layout show
    // up here.
    const int h = QueryReport_Create("html", (dir / "rep").c_str(), "T");
    ASSERT_GE(h, 0);
    QueryReport_End(h);
    EXPECT_EQ(slurp(dir / "rep.html"),
              "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\n<HTML>\n<HEAD>\n<TITLE>T</TITLE>\n"
              "</HEAD>\n<BODY>\n"
              "<P><B><FONT SIZE=+2><A HREF=\"rep_1.html#0\">T</A></FONT></B></P>"
              "<A HREF=\"rep.html\">Contents</A>\n</BODY>\n</HTML>\n");
    EXPECT_EQ(slurp(dir / "rep_1.html"),
              "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\n<HTML>\n<HEAD>\n<TITLE>T</TITLE>\n"
              "</HEAD>\n<BODY>\n<A HREF=\"rep.html\">Contents</A>\n"
              "<P><A NAME=\"0\"></A><B><FONT SIZE=+2>T</FONT></B></P>"
              "<A HREF=\"rep.html\">Contents</A>\n</BODY>\n</HTML>\n");
    EXPECT_EQ(filesOf(dir.path).size(), 2u);
}

// Without a title there is neither a TITLE element nor the anchor 0 that the contents would link
// to. The page is then just its head and foot navigation, which is why two Contents links follow
// each other directly.
TEST(HtmlReport, NoTitleWritesNoTitleLines) {
    TempDir dir;
    const int h = QueryReport_Create("html", (dir / "rep").c_str(), nullptr);
    ASSERT_GE(h, 0);
    QueryReport_End(h);
    const std::string contents = slurp(dir / "rep.html"), page = slurp(dir / "rep_1.html");
    EXPECT_EQ(contents.find("<TITLE>"), std::string::npos);
    EXPECT_EQ(page.find("NAME=\"0\""), std::string::npos);
    EXPECT_NE(page.find("<BODY>\n<A HREF=\"rep.html\">Contents</A>\n<A HREF=\"rep.html\">Contents</A>\n</BODY>"),
              std::string::npos);
}

TEST(HtmlReport, PagesAreChainedByPreviousAndNext) {
    TempDir dir;
    const int h = QueryReport_Create("html", (dir / "rep").c_str(), "T");
    ASSERT_GE(h, 0);
    QueryReport_NewPage(h);
    QueryReport_NewPage(h);
    QueryReport_End(h);
    auto has = [&](const char *file, const char *text) { return slurp(dir / file).find(text) != std::string::npos; };
    EXPECT_FALSE(has("rep_1.html", "Previous"));
    EXPECT_TRUE(has("rep_1.html", "<A HREF=\"rep_2.html\">Next</A>\n<A HREF=\"rep.html\">Contents</A>\n</BODY>"));
    EXPECT_TRUE(
        has("rep_2.html", "<BODY>\n<A HREF=\"rep_1.html\">Previous</A>\n<A HREF=\"rep.html\">Contents</A>\n"));
    EXPECT_TRUE(has("rep_2.html", "<A HREF=\"rep_3.html\">Next</A>"));
    EXPECT_TRUE(has("rep_3.html", "<A HREF=\"rep_2.html\">Previous</A>"));
    EXPECT_FALSE(has("rep_3.html", "Next"));
    EXPECT_FALSE(has("rep_2.html", "<TITLE>")); // later pages have no title
    EXPECT_EQ(filesOf(dir.path).size(), 4u);
    for (auto &f : filesOf(dir.path)) {
        EXPECT_TRUE(brokenLinks(f).empty()) << f;
    }
}

// A link to an anchor of the same report reaches it in whichever page file
// a page break put it: earlier, later or the same page, a named anchor or a
// heading's number; a link to another document stays as it is.
TEST(HtmlReport, LinksToAnchorsReachThemInTheirPageFile) {
    TempDir dir;
    const int h = QueryReport_Create("html", (dir / "rep").c_str(), "T");
    ASSERT_GE(h, 0);
    QueryReport_Anchor(h, "top");
    QueryReport_ParagraphStart(h, "See ", nullptr);
    QueryReport_ParagraphLink(h, "later", "#sec2");
    QueryReport_ParagraphLink(h, "here", "#top");
    QueryReport_ParagraphLink(h, "away", "other.html#sec2");
    QueryReport_ParagraphEnd(h);
    QueryReport_NewPage(h);
    QueryReport_SectionStart(h, "Two", nullptr); // anchor 1, page 2
    QueryReport_Anchor(h, "sec2");
    QueryReport_ParagraphStart(h, "Back to ", nullptr);
    QueryReport_ParagraphLink(h, "the top", "#top");
    QueryReport_ParagraphLink(h, "heading", "#1");
    QueryReport_ParagraphEnd(h);
    QueryReport_End(h);
    const std::string one = slurp(dir / "rep_1.html"), two = slurp(dir / "rep_2.html");
    EXPECT_NE(one.find("<A HREF=\"rep_2.html#sec2\">\nlater"), std::string::npos) << one;
    EXPECT_NE(one.find("<A HREF=\"#top\">\nhere"), std::string::npos) << one;
    EXPECT_NE(one.find("<A HREF=\"other.html#sec2\">\naway"), std::string::npos) << one;
    EXPECT_NE(two.find("<A HREF=\"rep_1.html#top\">\nthe top"), std::string::npos) << two;
    EXPECT_NE(two.find("<A HREF=\"#1\">\nheading"), std::string::npos) << two;
    for (const char *file : {"rep_1.html", "rep_2.html"}) {
        const std::vector<std::string> broken = brokenLinks(dir / file, nullptr, {"other.html#sec2"});
        EXPECT_TRUE(broken.empty()) << file << ": " << (broken.empty() ? "" : broken[0]);
    }
}

// Follows two numberings at once: section numbers nest (1, 1.1, 1.2, 2), while anchors simply
// count up (1 to 4) whatever the depth. Each contents line must name the page that was open when
// its section started, so section 1 leads to the first page and the others to the second.
TEST(HtmlReport, SectionsAreNumberedAndLinkedFromTheContents) {
    TempDir dir;
    const int h = QueryReport_Create("html", (dir / "rep").c_str(), "T");
    ASSERT_GE(h, 0);
    QueryReport_SectionStart(h, "Intro <I>first</I>", nullptr); // 1, anchor 1, page 1
    QueryReport_NewPage(h);
    QueryReport_SectionStart(h, "Sub", nullptr); // 1.1, anchor 2
    QueryReport_SectionEnd(h);
    QueryReport_SectionStart(h, "Results", "Heading2"); // 1.2, anchor 3
    QueryReport_SectionEnd(h);
    QueryReport_SectionEnd(h);
    // This section is still open when the report ends, so QueryReport_End has to cope with an
    // unfinished section.
    QueryReport_SectionStart(h, "Second", nullptr); // 2, anchor 4
    QueryReport_End(h);
    const std::string contents = slurp(dir / "rep.html");
    EXPECT_NE(contents.find("<P><A HREF=\"rep_1.html#1\">1. Intro <I>first</I></A></P>\n"), std::string::npos);
    EXPECT_NE(contents.find("<P><A HREF=\"rep_2.html#2\">1.1. Sub</A></P>\n"), std::string::npos);
    EXPECT_NE(contents.find("<P><A HREF=\"rep_2.html#3\">1.2. Results</A></P>\n"), std::string::npos);
    EXPECT_NE(contents.find("<P><A HREF=\"rep_2.html#4\">2. Second</A></P>\n"), std::string::npos);
    EXPECT_NE(slurp(dir / "rep_1.html").find("<H1><A NAME=\"1\"></A><B>1. Intro <I>first</I></B></H1>\n"),
              std::string::npos);
    const std::string page2 = slurp(dir / "rep_2.html");
    EXPECT_NE(page2.find("<H2><A NAME=\"3\"></A><B>1.2. Results</B></H2>\n"), std::string::npos);
    EXPECT_NE(page2.find("<H1><A NAME=\"4\"></A><B>2. Second</B></H1>\n"), std::string::npos);
    int checked = 0;
    EXPECT_TRUE(brokenLinks(dir / "rep.html", &checked).empty());
    EXPECT_EQ(checked, 6); // title, four headings, Contents
}

TEST(HtmlReport, ParagraphTextIsEscapedAndAttributesToo) {
    TempDir dir;
    const int h = QueryReport_Create("html", (dir / "rep").c_str(), nullptr);
    ASSERT_GE(h, 0);
    // A line break in the text becomes a BR, and the byte A9 becomes "&copy;" while E9 is passed
    // through as a raw byte.
    QueryReport_ParagraphStart(h, "a < b & \"c\"\nnext \xA9 \xE9", nullptr);
    QueryReport_ParagraphCont(h, " operator<");
    // The link text and its address are escaped by different rules: a double quote becomes
    // "&quot;" in text but "&#34;" inside an attribute, as the expected page below shows.
    QueryReport_ParagraphLink(h, "vector<int>", "x.html?a=1&b=\"2\"");
    QueryReport_ParagraphEnd(h);
    QueryReport_Anchor(h, "n<\"&>");
    QueryReport_End(h);
    const std::string page = slurp(dir / "rep_1.html");
    EXPECT_NE(page.find("<UL><P>a &lt; b &amp; &quot;c&quot;<BR>\nnext &copy; \xE9 operator&lt;"
                        "<A HREF=\"x.html?a=1&amp;b=&#34;2&#34;\">\nvector&lt;int&gt;</A>\n</P></UL>\n"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("<A NAME=\"n&lt;&#34;&amp;&gt;\"></A>\n"), std::string::npos);
}

TEST(HtmlReport, HtmlStringTable) {
    const struct {
        const char *text;
        const char *written;
    } cases[] = {
        {"", ""},
        {"plain text 123", "plain text 123"},
        {"\n", "<BR>\n"},
        {"<>&\"", "&lt;&gt;&amp;&quot;"},
        {"\xA9", "&copy;"},
        {"'\t\xA8\xAA\xFF", "'\t\xA8\xAA\xFF"}, // other bytes as they are
        {"x&y\n\nz", "x&amp;y<BR>\n<BR>\nz"},
    };
    for (auto &c : cases) {
        char *buffer = nullptr;
        size_t size = 0;
        FILE *f = open_memstream(&buffer, &size);
        QueryReport_HtmlString(f, c.text);
        // The buffer and its size are only dependable after the stream has been closed, so the
        // comparison has to follow fclose. The buffer belongs to the caller and is released with
        // free.
        std::fclose(f);
        EXPECT_EQ(std::string(buffer, size), c.written) << c.text;
        std::free(buffer);
    }
}

// The directory has a dot in its name and the report has none, so a search for the extension over
// the whole path would cut at "a.dir" and put the files outside the directory.
TEST(HtmlReport, FilesStayInTheDirectoryOfTheReport) {
    TempDir dir;
    fs::create_directories(dir.path / "a.dir");
    const int h = QueryReport_Create("html", (dir / "a.dir/rep").c_str(), "T");
    ASSERT_GE(h, 0);
    QueryReport_SectionStart(h, "S", nullptr);
    QueryReport_NewPage(h);
    QueryReport_End(h);
    EXPECT_EQ(filesOf(dir.path), std::vector<fs::path>{dir.path / "a.dir"});
    const auto files = filesOf(dir.path / "a.dir");
    EXPECT_EQ(files, (std::vector<fs::path>{dir.path / "a.dir/rep.html", dir.path / "a.dir/rep_1.html",
                                            dir.path / "a.dir/rep_2.html"}));
    for (auto &f : files) {
        EXPECT_TRUE(brokenLinks(f).empty()) << f;
    }
}

// Names that a URL reads differently from a file name, and an extension other
// than .html: every link still reaches its file.
TEST(HtmlReport, LinksReachFilesWhateverTheReportIsNamed) {
    const char *names[] = {"my report.htm", "r#1%20?.html", "x&y\"z.html", "d.e.f"};
    Option noConverter("QUERY_EPS_TO_HTML", ""); // the pictures are not made
    for (const char *name : names) {
        TempDir dir;
        Fake pic = fake("pic");
        const int h = QueryReport_Create("html", (dir / name).c_str(), "T");
        ASSERT_GE(h, 0) << name;
        QueryReport_SectionStart(h, "S", nullptr);
        QueryReport_NewPage(h);
        QueryReport_Drawable(h, asDrawable(pic), 0, 0);
        QueryReport_SectionStart(h, "S2", nullptr);
        QueryReport_End(h);
        ASSERT_TRUE(fs::exists(dir.path / name)) << name;
        const auto files = filesOf(dir.path);
        // contents, two pages, one EPS; the picture is not made (no converter)
        EXPECT_EQ(files.size(), 4u) << name;
        for (auto &f : files) {
            if (f.extension() == ".eps") continue;
            int checked = 0;
            // The picture itself is not made without a converter.
            std::set<std::string> ignore;
            for (auto &g : files)
                if (g.extension() == ".eps") ignore.insert(query::html::urlPath(g.stem().string()));
            EXPECT_TRUE(brokenLinks(f, &checked, ignore).empty()) << name << " " << f;
            EXPECT_GE(checked, 2) << f;
        }
    }
}

TEST(HtmlReport, BasePathIsTakenFromTheLastComponent) {
    const struct {
        const char *file, *base;
    } cases[] = {{"rep.html", "rep"},
                 {"a.dir/rep.html", "a.dir/rep"},
                 {"a.dir/rep", "a.dir/rep"},
                 {"./rep.x.html", "./rep.x"},
                 {"/t/r", "/t/r"}};
    for (auto &c : cases) EXPECT_EQ(query::html::basePath(c.file), c.base) << c.file;
}

// ---- Pictures ---------------------------------------------------------------------

TEST(HtmlReport, DrawablesWithoutHtmlFormBecomeNumberedEpsPictures) {
    TempDir dir;
    Option noConverter("QUERY_EPS_TO_HTML", "");
    Fake a = fake("Chart A"), b = fake("Chart B"), c = fake("Chart C", 0, 1000, 200), own = fake("own", 1);
    const int h = QueryReport_Create("html", (dir / "rep").c_str(), "T");
    ASSERT_GE(h, 0);
    QueryReport_NewPage(h);
    QueryReport_Drawable(h, asDrawable(a), 0, 0);
    QueryReport_Drawable(h, asDrawable(own), 0, 0);
    QueryReport_Drawable(h, asDrawable(b), 0, 0);
    QueryReport_NewPage(h);
    QueryReport_Drawable(h, asDrawable(c), 0, 0);
    QueryReport_End(h);
    EXPECT_EQ(a.layouts, 1);
    EXPECT_EQ(own.layouts, 1);

    const std::string page2 = slurp(dir / "rep_2.html");
    EXPECT_NE(page2.find("<CENTER><P><A HREF=\"rep_2_1.eps\"><IMG SRC=\"rep_2_1\"></A></P></CENTER>\n"
                         "<CENTER><P>Chart A</P></CENTER><P>own form</P>\n"
                         "<CENTER><P><A HREF=\"rep_2_2.eps\"><IMG SRC=\"rep_2_2\"></A></P></CENTER>\n"
                         "<CENTER><P>Chart B</P></CENTER>"),
              std::string::npos)
        << page2;
    EXPECT_NE(slurp(dir / "rep_3.html").find("<IMG SRC=\"rep_3_1\">"), std::string::npos);
    // Only the EPS files: no converter, no pictures.
    EXPECT_EQ(filesOf(dir.path),
              (std::vector<fs::path>{dir.path / "rep.html", dir.path / "rep_1.html", dir.path / "rep_2.html",
                                     dir.path / "rep_2_1.eps", dir.path / "rep_2_2.eps", dir.path / "rep_3.html",
                                     dir.path / "rep_3_1.eps"}));
    const std::string eps = slurp(dir / "rep_2_1.eps");
    EXPECT_EQ(eps.rfind("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 47 547 353 753\n", 0), 0u) << eps;
    EXPECT_NE(eps.find("%%Title: " + (dir / "rep_2_1.eps") + "\n"), std::string::npos);
    EXPECT_NE(eps.find("% fake picture Chart A\n"), std::string::npos);
    EXPECT_EQ(eps.substr(eps.size() - 11), "Stop\n%%EOF\n");
    // A picture wider than 500 points is shrunk into the page.
    EXPECT_NE(slurp(dir / "rep_3_1.eps").find("%%BoundingBox: 47 647 553 753\n"), std::string::npos);
}

// A recording converter: writes its arguments, one a line, into the file
// named by RECORD_TO, and makes the picture.
std::string recorder(const TempDir &dir) {
    // The program's own name has a blank, so running it works only if the path is taken as one
    // word.
    const std::string path = dir / "bin/record args";
    fs::create_directories(dir.path / "bin");
    // The arguments are appended to the record, so a second run of the converter would show up as
    // extra lines. The last line writes to the final argument: with two arguments the inner shell
    // text becomes "echo ${2}", and since the value comes from a parameter expansion, a "$(...)"
    // inside it is not run.
    spit(path,
         "#!/bin/sh\n"
         "for a in \"$@\"; do printf '%s\\n' \"$a\"; done >> \"$RECORD_TO\"\n"
         "printf 'picture' > \"$(eval echo \\${$#})\"\n");
    // The direct run needs the execute permission, which a newly written file does not have.
    chmod(path.c_str(), 0755);
    return path;
}

// Unset, the option is the installed converter: a host's HTML report gets
// the pictures its pages show.
TEST(HtmlReport, TheInstalledConverterMakesThePicturesByDefault) {
    TempDir dir;
    Option unset("QUERY_EPS_TO_HTML", nullptr);
    unsetenv("QUERY_EPS_TO_HTML");
    std::unique_ptr<char, void (*)(void *)> installed(Fast_GetInstalSubDir("data\\query\\bin\\eps2png"), std::free);
    if (Path_FileType(installed.get()) != PATH_TYPE_REGULAR) GTEST_SKIP() << "no installed converter";
    Fake a = fake("Chart A");
    const int h = QueryReport_Create("html", (dir / "rep").c_str(), "T");
    ASSERT_GE(h, 0);
    QueryReport_NewPage(h);
    QueryReport_Drawable(h, asDrawable(a), 0, 0);
    QueryReport_End(h);
    EXPECT_TRUE(fs::exists(dir.path / "rep_2_1.eps"));
    EXPECT_TRUE(fs::exists(dir.path / "rep_2_1.png") || fs::exists(dir.path / "rep_2_1"))
        << "files: " << filesOf(dir.path).size();
}

TEST(HtmlReport, ConverterGetsEachPathAsOneArgumentAndRunsNothingElse) {
    // Directories whose names a shell would split, expand or run.
    const char *dirs[] = {
        "with blank", "quote'in\"it", "$(touch INJECTED)", "semi;touch INJECTED", "back`touch INJECTED`tick",
        "-dash",      "star*"};
    const fs::path start = fs::current_path();
    TempDir dir;
    const std::string program = recorder(dir);
    const std::string record = dir / "args.txt";
    setenv("RECORD_TO", record.c_str(), 1);
    for (bool viaShell : {false, true}) {
        // A plain program path runs directly; a command line runs through
        // the shell with its own options first.
        const std::string quoted = "'" + program + "'";
        Option converter("QUERY_EPS_TO_HTML", viaShell ? ("sh " + quoted + " --own").c_str() : program.c_str());
        for (const char *name : dirs) {
            fs::remove(record);
            const fs::path sub = dir.path / "web" / name;
            fs::create_directories(sub);
            fs::current_path(dir.path / "web");
            Fake pic = fake("pic");
            // Relative names, so that one starting with '-' reaches the converter.
            const std::string base = std::string(name) + "/rep";
            const int h = QueryReport_Create("html", base.c_str(), nullptr);
            ASSERT_GE(h, 0) << name;
            QueryReport_Drawable(h, asDrawable(pic), 0, 0);
            QueryReport_End(h);
            fs::current_path(start);
            std::string prefix = name[0] == '-' ? "./" : "";
            // The picture is written as a scratch file beside its name,
            // renamed to it once the converter has ended well.
            const std::string scratch = base + "_1_1.tmp-" + std::to_string(getpid()) + "-";
            std::string expected = (viaShell ? "--own\n" : "") + prefix + base + "_1_1.eps\n" + prefix + scratch;
            const std::string recorded = slurp(record);
            EXPECT_EQ(recorded.substr(0, expected.size()), expected) << name << (viaShell ? " (shell)" : "");
            EXPECT_EQ(recorded.size(), expected.size() + 7) << recorded;
            EXPECT_EQ(recorded.back(), '\n') << recorded;
            EXPECT_EQ(slurp(sub / "rep_1_1"), "picture") << name;
            EXPECT_EQ(filesOf(sub), (std::vector<fs::path>{sub / "rep.html", sub / "rep_1.html", sub / "rep_1_1",
                                                           sub / "rep_1_1.eps"}))
                << name;
            EXPECT_FALSE(fs::exists(dir.path / "web" / "INJECTED")) << name;
            EXPECT_FALSE(fs::exists(sub / "INJECTED")) << name;
            fs::remove_all(dir.path / "web");
        }
    }
    unsetenv("RECORD_TO");
}

TEST(HtmlReport, ConverterExitStatusAndMissingConverter) {
    TempDir dir;
    // The file names are added after the command line, so they become arguments of the ":" and the
    // exit status of the shell is 3. The next line checks the status of a program that is run
    // directly.
    EXPECT_EQ(query::html::runConverter("exit 3; :", "a.eps", "a"), 3);
    EXPECT_EQ(query::html::runConverter("/bin/false", "a.eps", "a"), 1);
    // A converter that is missing leaves the picture unmade; the page still
    // refers to it and nothing is shown.
    Shown shown;
    Option converter("QUERY_EPS_TO_HTML", (dir / "no such converter").c_str());
    Fake pic = fake("pic");
    const int h = QueryReport_Create("html", (dir / "rep").c_str(), nullptr);
    ASSERT_GE(h, 0);
    QueryReport_Drawable(h, asDrawable(pic), 0, 0);
    QueryReport_End(h);
    EXPECT_NE(slurp(dir / "rep_1.html").find("<IMG SRC=\"rep_1_1\">"), std::string::npos);
    EXPECT_TRUE(fs::exists(dir.path / "rep_1_1.eps"));
    EXPECT_FALSE(fs::exists(dir.path / "rep_1_1"));
    EXPECT_EQ(shown.all(), "");
}

// A drawable whose PostScript is large (about 200 KB): a file size limit
// below that stops its EPS file half-way, as a full disk would.
void bigPrintPS(QueryDrawable *d, FILE *out) {
    fakePrintPS(d, out);
    for (int i = 0; i < 4000; ++i) std::fprintf(out, "%% filler line %04d of a large picture %s\n", i, "....");
}
const QueryDrawableClass kBigClass = {nullptr, nullptr,    fakeLabel,     fakeLayout, nullptr,
                                      nullptr, bigPrintPS, fakeWriteHTML, nullptr,    nullptr};

// The files of `dir` whose names hold ".tmp-" (scratch files left behind).
std::vector<fs::path> scratchFiles(const fs::path &dir) {
    std::vector<fs::path> left;
    for (const fs::path &f : filesOf(dir))
        if (f.filename().string().find(".tmp-") != std::string::npos) left.push_back(f);
    return left;
}

// A picture whose EPS file cannot be written whole, or whose converter fails
// half-way (exits with an error, is killed, writes nothing), leaves no
// truncated file under the picture's name and nothing beside it: an earlier
// file of that name stays as it was, the failure is one error and the
// report's end status is -1. A converter that ends well replaces the
// earlier picture.
TEST(HtmlReport, PicturesThatFailHalfWayLeaveNoPartialFile) {
    struct Case {
        const char *what;
        const char *converter; // the script's body; NULL: no converter
        bool limitFileSize;    // the EPS file meets a file size limit
        const char *failed;    // the file that is not replaced; NULL: none
        const char *error;     // the error told; NULL: none
    } cases[] = {
        {"EPS file too large", nullptr, true, "rep_1_1.eps", "cannot write the file \"DIR/rep_1_1.eps\""},
        {"converter fails", "printf 'half a pic' >\"$2\"\nexit 3\n", false, "rep_1_1",
         "cannot make the picture \"DIR/rep_1_1\": the converter \"DIR/bin/convert\" ended with status 3."},
        {"converter killed", "printf 'half a pic' >\"$2\"\nkill -9 $$\nprintf 'rest' >>\"$2\"\n", false, "rep_1_1",
         "cannot make the picture \"DIR/rep_1_1\": the converter \"DIR/bin/convert\" ended with status 137."},
        {"converter writes nothing", "exit 0\n", false, "rep_1_1",
         "cannot make the picture \"DIR/rep_1_1\": the converter \"DIR/bin/convert\" ended without writing it."},
        {"converter ends well", "printf 'picture' >\"$2\"\n", false, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        TempDir dir;
        Shown shown;
        QueryMessage_SetMode(1);
        const std::string program = dir / "bin/convert";
        fs::create_directories(dir.path / "bin");
        if (c.converter) {
            spit(program, std::string("#!/bin/sh\n") + c.converter);
            chmod(program.c_str(), 0755);
        }
        Option converter("QUERY_EPS_TO_HTML", c.converter ? program.c_str() : "");
        spit(dir.path / "rep_1_1.eps", "earlier eps");
        spit(dir.path / "rep_1_1", "earlier picture");
        Fake pic = fake("pic");
        pic.header.cls = &kBigClass;
        const int h = QueryReport_Create("html", (dir / "rep").c_str(), nullptr);
        ASSERT_GE(h, 0) << c.what;
        struct rlimit old {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
        if (c.limitFileSize) {
            struct rlimit small = old;
            small.rlim_cur = 64 * 1024;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        QueryReport_Drawable(h, asDrawable(pic), 0, 0);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        const int status = QueryReport_EndStatus(h);
        std::string errors = QueryMessage_Pending();
        QueryMessage_SetMode(0);
        QueryMessage_Reset();
        EXPECT_EQ(scratchFiles(dir.path), std::vector<fs::path>{}) << c.what;
        if (c.failed) {
            EXPECT_EQ(status, -1) << c.what;
            std::string error = std::string("error: ") + c.error;
            for (size_t at; (at = error.find("DIR")) != std::string::npos;) error.replace(at, 3, dir.path.string());
            EXPECT_NE(errors.find(error), std::string::npos) << c.what << ": " << errors;
            EXPECT_EQ(errors.find("error:", errors.find(error) + error.size()), std::string::npos)
                << c.what << ": " << errors;
            const bool eps = fs::path(c.failed).extension() == ".eps";
            const std::string kept = slurp(dir.path / c.failed);
            EXPECT_TRUE(kept == (eps ? "earlier eps" : "earlier picture"))
                << c.what << ": " << kept.size() << " bytes: " << kept.substr(0, 40);
        } else {
            EXPECT_EQ(status, 0) << c.what << ": " << errors;
            EXPECT_EQ(errors, "") << c.what;
            EXPECT_EQ(slurp(dir.path / "rep_1_1"), "picture") << c.what;
        }
        // The EPS file is complete whenever the converter ran.
        if (c.converter) {
            const std::string eps = slurp(dir.path / "rep_1_1.eps");
            EXPECT_EQ(eps.substr(eps.size() - 11), "Stop\n%%EOF\n") << c.what;
        }
    }
}

// PNG width and height from the IHDR chunk.
std::pair<int, int> pngSize(const std::string &png) {
    // Reads a big-endian number of four bytes. The casts to unsigned char matter: 400 is stored as
    // 00 00 01 90, and a signed 90 would count as -112 instead of 144.
    auto word = [&](size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    // The signature takes 8 bytes, the length and type of the first chunk another 8, so the width
    // is at 16 and the height at 20 and at least 24 bytes are needed. Anything else, such as the
    // empty text of a missing picture, gives 0 x 0.
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
    return {word(16), word(20)};
}

TEST(HtmlReport, InstalledConverterMakesPngCroppedToTheBoundingBox) {
    if (std::system("command -v gs >/dev/null 2>&1") != 0) GTEST_SKIP() << "Ghostscript is not installed";
    char *converter = Fast_GetInstalSubDir("data\\query\\bin\\eps2png");
    const std::string program = converter;
    std::free(converter);
    ASSERT_TRUE(fs::exists(program));
    TempDir dir;
    Option option("QUERY_EPS_TO_HTML", program.c_str());
    const fs::path sub = dir.path / "r %d $(x) 'q'";
    fs::create_directories(sub);
    Fake portrait = fake("Portrait", 0, 300, 150), wide = fake("Wide", 0, 1000, 100);
    const int h = QueryReport_Create("html", (sub / "rep").c_str(), "T");
    ASSERT_GE(h, 0);
    QueryReport_Drawable(h, asDrawable(portrait), 0, 0);
    QueryReport_Drawable(h, asDrawable(wide), 0, 0);
    QueryReport_Drawable(h, asDrawable(portrait), 1, 0); // landscape
    QueryReport_End(h);
    // 96 dots per inch: 300 x 150 points and the box's margin of 3 points
    // all round are 408 x 208 pixels; the wide one is shrunk to 500 x 50
    // points; the landscape one is turned.
    EXPECT_EQ(pngSize(slurp(sub / "rep_1_1")), std::make_pair(408, 208));
    EXPECT_EQ(pngSize(slurp(sub / "rep_1_2")), std::make_pair(675, 75));
    EXPECT_EQ(pngSize(slurp(sub / "rep_1_3")), std::make_pair(208, 408));
    for (auto &f : filesOf(sub)) {
        if (f.extension() == ".html") {
            EXPECT_TRUE(brokenLinks(f).empty()) << f;
        }
    }
}

TEST(HtmlReport, TextDrawableWritesItselfEscaped) {
    TempDir dir;
    QueryText *text = QueryText_Create("x < y\nz", 1.2f, 1);
    const int h = QueryReport_Create("html", (dir / "rep").c_str(), nullptr);
    ASSERT_GE(h, 0);
    QueryReport_Drawable(h, testsupport::asDrawable(text), 0, 0);
    QueryReport_End(h);
    QueryText_Destroy(text);
    EXPECT_NE(slurp(dir / "rep_1.html").find("<UL><P>x &lt; y<BR>\nz</P></UL>\n"), std::string::npos);
    EXPECT_EQ(filesOf(dir.path).size(), 2u); // no picture
}

// ---- Failures -----------------------------------------------------------------------

TEST(HtmlReport, ContentsOrFirstPageThatCannotBeCreated) {
    TempDir dir;
    {
        Shown shown;
        EXPECT_EQ(QueryReport_Create("html", (dir / "missing/rep").c_str(), "T"), -1);
        EXPECT_NE(shown.all().find("cannot write the file \"" + (dir / "missing/rep.html") + "\""),
                  std::string::npos)
            << shown.all();
    }
    {
        Shown shown;
        // A directory under the page's name makes opening the page fail after the contents file
        // has already been created.
        fs::create_directories(dir.path / "rep_1.html"); // the page's name is taken
        EXPECT_EQ(QueryReport_Create("html", (dir / "rep").c_str(), "T"), -1);
        EXPECT_NE(shown.all().find(dir / "rep_1.html"), std::string::npos) << shown.all();
        // The contents file is finished and closed.
        const std::string contents = slurp(dir / "rep.html");
        // The two closing lines are 8 characters each. A shorter file would make the subtraction
        // wrap and substr throw, which also fails the test.
        EXPECT_EQ(contents.substr(contents.size() - 16), "</BODY>\n</HTML>\n");
    }
}

TEST(HtmlReport, LaterPageThatCannotBeCreatedEndsTheReport) {
    TempDir dir;
    Shown shown;
    fs::create_directories(dir.path / "rep_2.html");
    const int h = QueryReport_Create("html", (dir / "rep").c_str(), "T");
    ASSERT_GE(h, 0);
    QueryReport_NewPage(h); // outside a run: the report is ended, nothing is stopped
    EXPECT_NE(shown.all().find(dir / "rep_2.html"), std::string::npos) << shown.all();
    const std::string page1 = slurp(dir / "rep_1.html");
    // The link to the next page is already in the first page when opening that next page fails, so
    // it stays there although no such file was made. Both files must still be closed as complete
    // documents.
    EXPECT_NE(page1.find("<A HREF=\"rep_2.html\">Next</A>\n<A HREF=\"rep.html\">Contents</A>\n</BODY>\n</HTML>\n"),
              std::string::npos);
    EXPECT_EQ(slurp(dir / "rep.html").substr(slurp(dir / "rep.html").size() - 16), "</BODY>\n</HTML>\n");
    // The handle no longer leads to a report, so a caller that goes on after a page break has to
    // expect nullptr here.
    EXPECT_EQ(QueryReport_Get(h), nullptr);
    QueryReport_End(h); // already ended
    EXPECT_NE(shown.all().find("report"), std::string::npos);
}

TEST(HtmlReport, EpsFileThatCannotBeCreatedLeavesThePictureOut) {
    TempDir dir;
    Shown shown;
    QueryMessage_SetMode(1);
    fs::create_directories(dir.path / "rep_1_1.eps");
    Fake a = fake("A"), b = fake("B");
    const int h = QueryReport_Create("html", (dir / "rep").c_str(), nullptr);
    ASSERT_GE(h, 0);
    QueryReport_Drawable(h, asDrawable(a), 0, 0);
    EXPECT_NE(std::string(QueryMessage_Pending())
                  .find("error: result view: cannot open the file \"" + (dir / "rep_1_1.eps") +
                        "\": " + std::strerror(EISDIR)),
              std::string::npos)
        << QueryMessage_Pending();
    fs::remove(dir.path / "rep_1_1.eps");
    QueryReport_Drawable(h, asDrawable(b), 0, 0); // gets the number not used up
    QueryReport_End(h);
    QueryMessage_SetMode(0);
    const std::string page = slurp(dir / "rep_1.html");
    EXPECT_EQ(page.find("<CENTER><P>A</P>"), std::string::npos);
    EXPECT_NE(page.find("<IMG SRC=\"rep_1_1\"></A></P></CENTER>\n<CENTER><P>B</P></CENTER>"), std::string::npos);
    EXPECT_NE(slurp(dir / "rep_1_1.eps").find("fake picture B"), std::string::npos);
}

// Every file of a web is checked when it is closed: a full disk (the file is
// /dev/full) is an error naming the file, for the contents file, a page
// closed by a page break or by the end, and a picture (which is then left
// out of its page).
TEST(HtmlReport, FullDiskIsAnErrorForEveryFile) {
    struct Case {
        const char *full;  // the file that goes to /dev/full
        bool newPage;      // a page break before the drawable
        bool reportGoesOn; // the drawable still reaches a page
    } cases[] = {
        {"rep.html", false, true},   {"rep_1.html", false, true},
        {"rep_1.html", true, false}, // closed by the page break: the report ends there
        {"rep_2.html", true, true},  {"rep_1_1.eps", false, true},
    };
    for (const Case &c : cases) {
        TempDir dir;
        Shown shown;
        fs::create_symlink("/dev/full", dir.path / c.full);
        Fake a = fake("A");
        const int h = QueryReport_Create("html", (dir / "rep").c_str(), "T");
        ASSERT_GE(h, 0) << c.full;
        if (c.newPage) QueryReport_NewPage(h);
        if (QueryReport_Get(h)) {
            QueryReport_Drawable(h, asDrawable(a), 0, 0);
            QueryReport_End(h);
        }
        EXPECT_EQ(QueryReport_Get(h), nullptr);
        const std::string expected = "error: cannot write the file \"" + (dir / c.full) + "\"";
        EXPECT_NE(shown.all().find(expected), std::string::npos) << c.full << ": " << shown.all();
        // Only the full file is reported.
        EXPECT_EQ(shown.all().find("cannot write", shown.all().find(expected) + expected.size()), std::string::npos)
            << shown.all();
        // The page the drawable went to, unless it is the full file (which
        // reads as endless zeros).
        const fs::path last = dir.path / (c.newPage ? "rep_2.html" : "rep_1.html");
        if (c.reportGoesOn && !fs::is_symlink(last)) {
            const std::string page = slurp(last);
            if (std::string(c.full) == "rep_1_1.eps")
                EXPECT_EQ(page.find("rep_1_1"), std::string::npos) << page; // the picture is left out
            else
                EXPECT_NE(page.find("<CENTER><P>A</P></CENTER>"), std::string::npos) << c.full;
        }
    }
}

// ---- Validity -------------------------------------------------------------------------

const char *kCatalog = "/usr/share/xml/w3c-sgml-lib/schema/dtd/sgml.soc";

// The errors onsgmls finds in a file against its DOCTYPE (HTML 3.2), without
// the file name and position.
std::set<std::string> sgmlErrors(const fs::path &file) {
    // The messages go into a file beside the checked one, which is removed as soon as it has been
    // read. The paths are put in single quotes for the shell, so they must not contain one
    // themselves.
    const std::string out = file.string() + ".errors";
    const std::string cmd = "onsgmls -s -c '" + std::string(kCatalog) + "' '" + file.string() + "' 2>'" + out + "'";
    // The validator returns a non-zero status whenever it finds errors, which is expected here;
    // only a shell that could not be started counts as a failure.
    EXPECT_NE(std::system(cmd.c_str()), -1);
    std::set<std::string> errors;
    std::istringstream in(slurp(out));
    fs::remove(out);
    for (std::string line; std::getline(in, line);) {
        // The text after the four characters ":E: " is the message itself. Lines without this mark
        // are skipped, and because a set is returned, an error that occurs ten times in a file
        // counts once.
        const size_t at = line.find(":E: ");
        if (at != std::string::npos) errors.insert(line.substr(at + 4));
    }
    return errors;
}

bool haveValidator() { return std::system("command -v onsgmls >/dev/null 2>&1") == 0 && fs::exists(kCatalog); }

std::map<std::string, std::set<std::string>> errorsOfReport(const fs::path &dir) {
    std::map<std::string, std::set<std::string>> found;
    // The list is complete before the first file is checked, so the temporary error files do not
    // turn up in it. Each HTML file gets an entry even without errors, which means that the
    // expected maps must name all files of the report.
    for (auto &f : filesOf(dir)) {
        if (f.extension() != ".html") continue;
        found[f.filename().string()] = sgmlErrors(f);
    }
    return found;
}

// What the report's own formats make invalid, and nothing else: the title
// line's FONT SIZE=+2 is not quoted (contents and first page of a titled
// report), a file headed without a title has no TITLE (every file of an
// untitled report, every page after the first), a paragraph is <UL><P>
// without LI, "&quot;" is not an entity of HTML 3.2, and a table has
// ALIGN=ABSCENTER and unclosed, unquoted <FONT SIZE=+1> header cells.
// Headings, anchors, links, pictures and escaped texts add no error of their
// own.
TEST(HtmlReport, OnlyTheFormatsKnownInvalidConstructsFailValidation) {
    if (!haveValidator()) GTEST_SKIP() << "onsgmls or the W3C DTDs are not installed";
    const std::string unquoted = "an attribute value must be a literal unless it contains only name characters";
    const std::string noLI = "start tag for \"LI\" omitted, but its declaration does not permit this";
    const std::string noTitle = "end tag for \"HEAD\" which is not finished";
    const std::string quot1 = "general entity \"quot\" not defined and no default entity";
    const std::string quot2 = "reference to entity \"quot\" for which no system identifier could be generated";
    using Errors = std::map<std::string, std::set<std::string>>;
    const struct Case {
        const char *what;
        const char *title;
        void (*write)(int h);
        Errors expected;
    } cases[] = {
        {"titled report", "T", [](int) {}, {{"rep.html", {unquoted}}, {"rep_1.html", {unquoted}}}},
        {"untitled report", nullptr, [](int) {}, {{"rep.html", {noTitle}}, {"rep_1.html", {noTitle}}}},
        {"headings, anchors, pictures",
         "T",
         [](int h) {
             Fake pic = fake("Chart & <B>caption</B>");
             QueryReport_SectionStart(h, "Section <I>one</I>", nullptr);
             QueryReport_Anchor(h, "here & \"there\" <x>");
             QueryReport_Drawable(h, asDrawable(pic), 0, 0);
             QueryReport_SectionStart(h, "Sub", nullptr);
             QueryReport_Drawable(h, asDrawable(pic), 1, 1);
             QueryReport_SectionEnd(h);
             QueryReport_SectionEnd(h);
         },
         {{"rep.html", {unquoted}}, {"rep_1.html", {unquoted}}}},
        {"second page",
         "T",
         [](int h) {
             QueryReport_NewPage(h);
             QueryReport_SectionStart(h, "S", nullptr);
         },
         {{"rep.html", {unquoted}}, {"rep_1.html", {unquoted}}, {"rep_2.html", {noTitle}}}},
        {"paragraph",
         "T",
         [](int h) {
             QueryReport_ParagraphStart(h, "a < b & c\nline \xA9", nullptr);
             QueryReport_ParagraphLink(h, "link", "http://example.org/?a=1&b=\"2\"");
         },
         {{"rep.html", {unquoted}}, {"rep_1.html", {unquoted, noLI}}}},
        {"text drawable",
         "T",
         [](int h) {
             QueryText *text = QueryText_Create("text < drawable", 1.2f, 1);
             QueryReport_Drawable(h, testsupport::asDrawable(text), 0, 0);
             QueryText_Destroy(text);
         },
         {{"rep.html", {unquoted}}, {"rep_1.html", {unquoted, noLI}}}},
        {"quote in a paragraph",
         "T",
         [](int h) { QueryReport_ParagraphStart(h, "say \"x\"", nullptr); },
         {{"rep.html", {unquoted}}, {"rep_1.html", {unquoted, noLI, quot1, quot2}}}},
        // The header cells' <FONT SIZE=+1> is unquoted and never closed, and
        // ABSCENTER is no TABLE alignment of HTML 3.2.
        {"table",
         "T",
         [](int h) {
             const QueryType *types[] = {query_StringType, query_IntegerType};
             const char *names[] = {"name", "loc"};
             QueryTable *table = QueryTable_Create("Top <B>1</B>", 2, types, names, nullptr);
             const char *cell = "operator<";
             const CQL_Value row[] = {reinterpret_cast<CQL_Value>(cell), 12};
             QueryTable_AddRow(table, row, nullptr);
             QueryReport_Table(h, testsupport::asDrawable(table), 0, 0);
             QueryTable_Destroy(table);
         },
         {{"rep.html", {unquoted}},
          {"rep_1.html",
           {unquoted, "end tag for \"FONT\" omitted, but its declaration does not permit this",
            "value of attribute \"ALIGN\" cannot be \"ABSCENTER\"; must be one of \"LEFT\", \"CENTER\", \"RIGHT\""}}}},
    };
    for (const Case &c : cases) {
        TempDir dir;
        const int h = QueryReport_Create("html", (dir / "rep").c_str(), c.title);
        ASSERT_GE(h, 0);
        c.write(h);
        QueryReport_End(h);
        EXPECT_EQ(errorsOfReport(dir.path), c.expected) << c.what;
    }
}

} // namespace

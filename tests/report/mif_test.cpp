// mif_test.cpp - MIF reports: the three sections and the text flow, string
// escapes, frames and their drawing objects, tables, failures, and every MIF
// written read back by the MIF reader of tests/support.
#include "report/mif.h"
#include "report/picture_mif.h"
#include "report/report.h"

#include "platform/kernel/messages.h"
#include "drawables/histogram.h"
#include "drawables/kiviat.h"
#include "drawables/pie.h"
#include "drawables/table.h"
#include "drawables/text.h"
#include "platform/toolkit.h"
#include "support/as_drawable.hpp"
#include "support/mif_reader.h"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as written, which the byte-for-byte comparisons below depend on. A
// file that cannot be opened gives an empty string, so a missing report shows up as a failed
// comparison or a reader fault.
std::string slurp(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using testsupport::asDrawable;
using testsupport::TempDir;

// The error callback is a plain function with no pointer to a caller's object, so the recorded
// texts have to live in one place that both recordShown and Shown can reach. The function-local
// static is built on first use.
std::vector<std::string> &shownTexts() {
    static std::vector<std::string> texts;
    return texts;
}
// A null text is kept as an empty entry, because building a std::string from a null pointer is
// undefined.
void recordShown(int, const char *text) { shownTexts().push_back(text ? text : ""); }
// Records what the library shows while it lives.
struct Shown {
    Shown() {
        // The list is shared by all Shown objects, so it is emptied here or the messages of an
        // earlier one would still be found. Only one Shown should live at a time: a second one
        // would wipe the first one's list, and its destructor would take the callback away.
        shownTexts().clear();
        QueryMessage_Reset();
        Query_SetErrorCallback(recordShown);
    }
    ~Shown() {
        // The callback goes before the messages are reset, so nothing shown after this point
        // reaches the list.
        Query_SetErrorCallback(nullptr);
        QueryMessage_Reset();
    }
    // Each text ends in a bar, so a search can be made over all messages at once while their
    // borders stay visible in a failure's output.
    std::string all() const {
        std::string s;
        for (auto &t : shownTexts()) s += t + "|";
        return s;
    }
};

// Reads a MIF file back with the reader; a fault fails the test.
mifreader::Document readBack(const std::string &file) {
    // The text is read outside the try block so that the handler can print its start beside the
    // reader's complaint; 4000 characters keep the log readable.
    const std::string text = slurp(file);
    try {
        return mifreader::check(text);
    } catch (const mifreader::Error &e) {
        ADD_FAILURE() << file << ": " << e.what() << "\n" << text.substr(0, 4000);
        // An empty document lets the calling test go on to its own checks. Callers therefore
        // assert on a size before they index into what they got back.
        return {};
    }
}

// The paragraphs of the text flow.
std::vector<const mifreader::Statement *> paragraphs(const mifreader::Document &d) {
    // The pointers refer to statements inside d, so d must outlive the result. A document without
    // a text flow gives an empty list.
    std::vector<const mifreader::Statement *> out;
    if (const mifreader::Statement *flow = d.section("TextFlow"))
        for (const auto &p : flow->children)
            if (p.name == "Para") out.push_back(&p);
    return out;
}

// A missing tag and a tag without a value both give an empty string, so a comparison fails with a
// readable message instead of reading past the values.
std::string tagOf(const mifreader::Statement &para) {
    const mifreader::Statement *t = para.child("PgfTag");
    return t && !t->values.empty() ? t->values[0].text : "";
}

// A drawable whose MIF form is a frame with a rectangle across it, a line,
// an ellipse and an arc.
struct Picture {
    // The header has to stay the first member: the library hands back a QueryDrawable pointer, and
    // the functions below cast it straight to Picture.
    QueryDrawable header;
    const char *title;
    int w, h;
    int layouts;
};
const char *pictureLabel(QueryDrawable *d) { return reinterpret_cast<Picture *>(d)->title; }
// Checks the arguments the report lays a drawable out with, mode 0 and a box of 10000 by 10000
// units, and counts the calls so that a test can tell that layout ran exactly once. The size goes
// into the header, where the library can read it.
int pictureLayout(QueryDrawable *d, int rect[4], QueryFontMetrics *, int mode) {
    Picture *p = reinterpret_cast<Picture *>(d);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(rect[2], 10000);
    EXPECT_EQ(rect[3], 10000);
    ++p->layouts;
    d->width = p->w;
    d->height = p->h;
    return 0;
}
// Everything is drawn between the start and the stop of the frame, in the report's frameFlow. The
// ellipse and arc take a centre and full extents, not radii: for a picture of 300 by 200 the
// ellipse is 150 by 100 around (150, 100). All objects thus stay inside the frame, which the
// reader insists on.
int pictureWriteMIF(QueryDrawable *d, QueryReport *report) {
    Picture *p = reinterpret_cast<Picture *>(d);
    QueryMifReport *r = QueryReport_Mif(report);
    QueryReport_MifFrameStart(report, p->w, p->h);
    QueryReport_MifTitle(r->frameFlow, p->title);
    QueryReport_MifRect(r->frameFlow, 0, 0, p->w, p->h, -1);
    QueryReport_MifLine(r->frameFlow, 0, 0, p->w, p->h);
    QueryReport_MifEllipse(r->frameFlow, p->w / 2, p->h / 2, p->w / 2, p->h / 2, 3);
    QueryReport_MifArc(r->frameFlow, p->w / 2, p->h / 2, p->w / 4, p->h / 4, 0.0f, 90.0f, 1);
    QueryReport_MifText(r->frameFlow, p->title, 10, p->h - 10, 0);
    QueryReport_MifFrameStop(report, p->title);
    return 1;
}
// The entries go by position, so the order must follow QueryDrawableClass. Only the label, the
// layout and the MIF writer are filled in, which is what a MIF report needs of a drawable in these
// tests.
const QueryDrawableClass kPictureClass = {nullptr, nullptr, pictureLabel, pictureLayout,   nullptr,
                                          nullptr, nullptr, nullptr,      pictureWriteMIF, nullptr};

// Lets a table be released through the library also when an ASSERT leaves the test early.
struct TableDeleter {
    void operator()(QueryTable *t) const { QueryTable_Destroy(t); }
};
using Table = std::unique_ptr<QueryTable, TableDeleter>;

// Builds a table whose columns are all strings. QueryTable_AddRow gets a bare pointer without a
// count, so each row must have one cell for each name. With no names and no rows it makes the
// table without columns that the table test uses.
Table table(const char *title, std::vector<const char *> names, std::vector<const char *> widths,
            const std::vector<std::vector<const char *>> &rows) {
    std::vector<const QueryType *> types(names.size(), query_StringType);
    Table t(QueryTable_Create(title, static_cast<int>(names.size()), types.data(), names.data(), widths.data()));
    for (const auto &row : rows) {
        std::vector<CQL_Value> v;
        // The const_cast is there because the value constructor takes a plain pointer; the cells
        // are string literals or strings owned by the test.
        for (const char *c : row) v.push_back(CQL_FromPtr(const_cast<char *>(c)));
        QueryTable_AddRow(t.get(), v.data(), nullptr);
    }
    return t;
}

// A text buffer's bytes, read through a fresh buffer that the test owns.
struct Buffer {
    // Gives the drawing functions a target of their own, so that single statements can be compared
    // without a report or a file around them.
    QueryMifBuffer *b = QueryMifBuffer_Create();
    ~Buffer() { QueryMifBuffer_Destroy(b); }
    std::string text() const { return query::mif::contents(b); }
};

// ---- The document ------------------------------------------------------------------

TEST(MifReport, EmptyReportIsHeaderThreeEmptySectionsAndTheEndComment) {
    TempDir dir;
    // The name is given without an extension and the report lands in rep.mif.
    const int h = QueryReport_Create("mif", (dir / "rep").c_str(), nullptr);
    ASSERT_GE(h, 0);
    QueryReport_End(h);
    const std::string text = slurp(dir / "rep.mif");
    // The whole file is compared, not a search made in it, so any change to the fixed frame of a
    // document, down to a blank or a line end, shows here first.
    EXPECT_EQ(text,
              "<MIFFile 5.00>\n"
              "<Document <DPageSize 21cm 29.7cm>>\n"
              "<Tbls \n> # end of Tbls\n"
              "<AFrames \n> # end of Frames\n"
              "<TextFlow \n <TFTag `A'>\n <TFAutoConnect Yes >\n> # end of TextFlow\n"
              "# End of MIFFile\n");
    readBack(dir / "rep.mif");
}

TEST(MifReport, TitleSectionsParagraphsLinksAnchorsAndPageBreaks) {
    TempDir dir;
    const int h = QueryReport_Create("mif", (dir / "rep").c_str(), "The title");
    ASSERT_GE(h, 0);
    // The second section opens while the first is still open, and the heading tag follows the
    // depth: One becomes Heading1 and One.One becomes Heading2. Both pass no style; a section with
    // a style, such as Two below, uses that as its tag instead.
    QueryReport_SectionStart(h, "One", nullptr);
    QueryReport_SectionStart(h, "One.One", nullptr);
    // At this point no paragraph is open to hold the marker, so the anchor has to wait for the
    // next one, which is the body paragraph below.
    QueryReport_Anchor(h, "here");
    QueryReport_ParagraphStart(h, "first", nullptr);
    // The continuation and the link add to the open paragraph. Three calls therefore give the
    // single text "first moresee", with no blank put in before the link.
    QueryReport_ParagraphCont(h, " more");
    QueryReport_ParagraphLink(h, "see", "here");
    QueryReport_SectionEnd(h);
    QueryReport_SectionEnd(h);
    QueryReport_NewPage(h);
    QueryReport_SectionStart(h, "Two", "Chapter");
    QueryReport_ParagraphStart(h, "after the break", "Note");
    // Section Two is still open here; ending the report must give a complete document all the
    // same.
    QueryReport_End(h);

    const std::string text = slurp(dir / "rep.mif");
    const mifreader::Document d = readBack(dir / "rep.mif");
    const auto paras = paragraphs(d);
    // The six are the title, three section headings and two body paragraphs. The page break makes
    // none of its own. This is an assertion that stops the test because the loop indexes the
    // arrays by the number of paragraphs found.
    ASSERT_EQ(paras.size(), 6u);
    const char *tags[] = {"Title", "Heading1", "Heading2", "Body", "Chapter", "Note"};
    const char *texts[] = {"The title", "One", "One.One", "first moresee", "Two", "after the break"};
    for (size_t i = 0; i < paras.size(); ++i) {
        EXPECT_EQ(tagOf(*paras[i]), tags[i]);
        EXPECT_EQ(mifreader::text(*paras[i]), texts[i]);
    }
    // The page break puts the next paragraph, and that one only, at a page top.
    EXPECT_EQ(text.find("<PgfPlacement PageTop>"), text.rfind("<PgfPlacement PageTop>"));
    EXPECT_NE(text.find("<Para <PgfTag `Chapter'>\n<Pgf <PgfPlacement PageTop>> <ParaLine \n"), std::string::npos);
    // The anchor is a newlink marker right after the next paragraph's first
    // line opens; the link is underlined with a gotolink marker.
    EXPECT_NE(text.find("<Para <PgfTag `Body'>\n <ParaLine \n<Marker <MType 8> <MTypeName `Hypertext'> "
                        "<MText `newlink here'>>\n <String `first'>\n"),
              std::string::npos);
    // The font is set back right after the linked text, otherwise whatever followed in the
    // paragraph would stay underlined.
    EXPECT_NE(text.find(" <Font <FTag `'> <FUnderlining FSingle> <FLocked No>>\n <Marker <MType 8> <MTypeName "
                        "`Hypertext'> <MText `gotolink here'>>\n <String `see'>\n <Font <FTag `'> <FLocked No>>\n"),
              std::string::npos);
}

// Links in the forms a MIF reader acts on: a link to an anchor of the
// report (by name, "#name" or "page.html#name") is a gotolink that a newlink
// of the document answers; a web address is a URL command.
TEST(MifReport, LinksAreHypertextCommandsThatAReaderResolves) {
    // All five links are written before either anchor exists, so they are forward references: the
    // writer must give the command from the target's form alone, without knowing yet whether the
    // anchor will come.
    TempDir dir;
    const int h = QueryReport_Create("mif", (dir / "rep").c_str(), nullptr);
    QueryReport_ParagraphStart(h, "See ", nullptr);
    struct Case {
        const char *target, *command;
    } cases[] = {
        {"#sec2", "gotolink sec2"},
        {"sec2", "gotolink sec2"},
        {"rep_2.html#top", "gotolink top"},
        {"https://example.org/p?q=1", "message URL https://example.org/p?q=1"},
        {"mailto:someone@example.org", "message URL mailto:someone@example.org"},
    };
    for (const Case &c : cases) QueryReport_ParagraphLink(h, "this", c.target);
    QueryReport_NewPage(h);
    // This anchor is followed by a section and not a plain paragraph, so a heading has to be able
    // to carry the marker as well.
    QueryReport_Anchor(h, "top");
    QueryReport_SectionStart(h, "Two", nullptr);
    QueryReport_Anchor(h, "sec2");
    QueryReport_ParagraphStart(h, "Here.", nullptr);
    QueryReport_End(h);
    const mifreader::Document d = readBack(dir / "rep.mif");
    // The commands are collected from the parsed document, after the string escapes have been
    // undone, and compared in whole. A page part before the number sign must be gone:
    // rep_2.html#top has to come out as "gotolink top".
    const std::vector<std::string> commands = mifreader::hypertext(d);
    for (const Case &c : cases)
        EXPECT_NE(std::find(commands.begin(), commands.end(), c.command), commands.end()) << c.target;
    // Fails if a gotolink names an anchor that no newlink defines, for instance when an anchor is
    // lost or the two sides shorten its name differently. Web and mail addresses are not gotolinks
    // and need no anchor.
    EXPECT_EQ(mifreader::unresolvedLinks(d), std::vector<std::string>{});
}

TEST(MifReport, StylesTargetsAndAnchorNamesAreEscapedAndLateAnchorsKept) {
    TempDir dir;
    const int h = QueryReport_Create("mif", (dir / "rep").c_str(), nullptr);
    QueryReport_ParagraphStart(h, "x", "Odd'>style");
    // Each special character takes its own path: the greater-than sign and the backslash get a
    // backslash in front, the two quotes become the hex codes d5 and d4, and the line end becomes
    // a blank. The blank after a hex code ends the escape and is not part of the text.
    QueryReport_ParagraphLink(h, "l", "to>'`\\target\n");
    // Nothing follows this anchor, so only the end of the report can still write it out.
    QueryReport_Anchor(h, "end>'");
    QueryReport_End(h);
    const std::string text = slurp(dir / "rep.mif");
    const mifreader::Document d = readBack(dir / "rep.mif");
    EXPECT_NE(text.find("<PgfTag `Odd\\xd5 \\>style'>"), std::string::npos);
    EXPECT_NE(text.find("<MText `gotolink to\\>\\xd5 \\xd4 \\\\target '>"), std::string::npos);
    // An anchor that no paragraph followed gets a paragraph of its own.
    EXPECT_NE(text.find("<MText `newlink end\\>\\xd5 '>"), std::string::npos);
    // One paragraph is "x" with its link, the other is the one made for the anchor.
    EXPECT_EQ(paragraphs(d).size(), 2u);
}

// ---- Strings -------------------------------------------------------------------------

TEST(MifString, EscapesAsTheCharacterTableSays) {
    // A length of -1 takes the text up to its NUL; a positive one cuts it, so "abcdef" with 3
    // gives "abc". Input bytes are read as Latin-1 and the output stays ASCII: byte e9 becomes the
    // hex escape 8e. A tab or line end cannot stand inside a string, so the string is closed, the
    // character written as a statement and a new string opened.
    struct Case {
        const char *text;
        int length;
        const char *written;
    } cases[] = {
        {"plain", -1, " <String `plain'>\n"},
        {"a<b>c\\d", -1, " <String `a\\<b\\>c\\\\d'>\n"},
        {"`q'", -1, " <String `\\xd4 q\\xd5 '>\n"},
        {"a\tb", -1, " <String `a'>\n <Char Tab>\n <String `b'>\n"},
        {"a\nb", -1, " <String `a'>\n <Char HardReturn>>\n <ParaLine\n <String `b'>\n"},
        {"abcdef", 3, " <String `abc'>\n"},
        {"ab", 10, " <String `ab'>\n"}, // a length past the NUL stops at the NUL
        {"", -1, " <String `'>\n"},
        {"\xa0\xc0\xc2\xc4\xc8\xc9\xca\xd4", -1, " <String `\\x11 \\xcb \\xe5 \\x80 \\xe9 \\x83 \\xe6 \\xef '>\n"},
        {"\xe0\xe2\xe4\xe6\xe7\xe8\xe9\xea\xeb\xee\xef\xf4\xf6\xf9\xfb\xfc", -1,
         " <String `\\x88 \\x89 \\x8a \\xbe \\x8d \\x8f \\x8e \\x90 \\x91 \\x94 \\x95 \\x99 \\x9a \\x9d \\x9e \\x9f '>\n"},
        // Beyond the accented letters above: other Latin-1 characters by their
        // code, characters the MIF set lacks spelled in ASCII, control bytes
        // as blanks.
        {"\xa9\xf1\xbd\xd7\x01\x7f\x85\r", -1, " <String `\\xa9 \\x96 1/2x    '>\n"},
    };
    for (const Case &c : cases) {
        // A new buffer for each case, since the writer appends and an earlier result would
        // otherwise stand in front of the next. In the last case the four bytes 01, 7f, 85 and the
        // carriage return account for the four blanks at its end.
        Buffer b;
        QueryReport_MifString(b.b, c.text, c.length);
        EXPECT_EQ(b.text(), c.written) << c.text;
    }
}

TEST(MifString, EveryByteValueGivesValidMifInEveryPlace) {
    std::string all;
    // Starts at 1 because a zero byte would end the C string. The 255 bytes include both quotes,
    // the angle brackets, the backslash and the control characters.
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    TempDir dir;
    const int h = QueryReport_Create("mif", (dir / "rep").c_str(), all.c_str());
    // The same string then goes in as title, heading, style tag, anchor name, link text, link
    // target, caption, table cell and drawable text, since these places do not all treat a tab or
    // a line end alike. Reading the file back is the main check.
    QueryReport_SectionStart(h, all.c_str(), all.c_str());
    QueryReport_Anchor(h, all.c_str());
    QueryReport_ParagraphStart(h, all.c_str(), all.c_str());
    QueryReport_ParagraphLink(h, all.c_str(), all.c_str());
    // The drawable lives on the stack with only its class set. The title points into the string
    // above, which outlives the report.
    Picture p{{&kPictureClass, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr}, all.c_str(), 300, 200, 0};
    QueryReport_Drawable(h, &p.header, 0, 0);
    Table t = table(all.c_str(), {all.c_str()}, {"20"}, {{all.c_str()}});
    QueryReport_Table(h, asDrawable(t.get()), 0, 0);
    QueryText *text = QueryText_Create(all.c_str(), 1.2f, 1);
    QueryReport_Drawable(h, asDrawable(text), 0, 0);
    // The text is destroyed before the report ends, so the report must have taken what it needs
    // from a drawable by the time the call returns.
    QueryText_Destroy(text);
    QueryReport_End(h);
    const mifreader::Document d = readBack(dir / "rep.mif");
    // The tab and the line end survive in running text.
    const std::string body = mifreader::text(*paragraphs(d).at(2));
    EXPECT_NE(body.find('\t'), std::string::npos);
    EXPECT_NE(body.find('\n'), std::string::npos);
    // In a text line of a frame they are blanks: one line, no hard return.
    EXPECT_EQ(d.all("TextLine").size(), 2u);
}

// ---- Frames and drawing --------------------------------------------------------------

TEST(MifFrame, WideFrameIsShrunkTo504PointsAndTheScaleComesBack) {
    TempDir dir;
    const int h = QueryReport_Create("mif", (dir / "rep").c_str(), nullptr);
    QueryReport *r = QueryReport_Get(h);
    QueryMifReport *m = QueryReport_Mif(r);
    ASSERT_NE(m, nullptr);
    // Outside a frame one drawing unit is 0.7 points. The value is read before any frame opens, so
    // it also depends on earlier tests having put the scale back.
    EXPECT_FLOAT_EQ(QueryReport_MifScale(), 0.7f);
    QueryReport_MifFrameStart(r, 1000, 200);
    // 1000 units at 0.7 would be 700 points, over the limit of 504, so the frame gets 504 / 1000 =
    // 0.504 points a unit. The height shrinks along with it: 200 units become 100.8 points, as the
    // shape below shows.
    EXPECT_FLOAT_EQ(QueryReport_MifScale(), 0.504f);
    QueryReport_MifRect(m->frameFlow, 0, 0, 1000, 200, -1);
    QueryReport_MifFrameStop(r, "wide");
    EXPECT_FLOAT_EQ(QueryReport_MifScale(), 0.7f);
    // The scale can be read from the global function and from the report. Both have to be back at
    // 0.7, or the next frame would be drawn too small.
    EXPECT_FLOAT_EQ(m->frameScale, 0.7f);
    QueryReport_MifFrameStart(r, 100, 100);
    // 100 units at 0.7 are 70 points, well under the limit, so this frame keeps the normal scale.
    QueryReport_MifRect(m->frameFlow, 0, 0, 100, 100, 2);
    QueryReport_MifFrameStop(r, "narrow");
    QueryReport_End(h);
    const std::string text = slurp(dir / "rep.mif");
    const mifreader::Document d = readBack(dir / "rep.mif");
    EXPECT_NE(text.find("<Frame\n <ID 1>\n <FrameType Below>\n <ShapeRect  0 pt 0 pt 504.0 pt 100.8 pt>\n"),
              std::string::npos);
    // The rectangle covers the entire frame and must have exactly the frame's size, which shows
    // that the frame and its objects use the same scale. The fill argument -1 is written as 15.
    EXPECT_NE(text.find("  <Fill 15> \n  <ShapeRect 0.0 pt 0.0 pt 504.0 pt 100.8 pt> \n"
                        "  <BRect 0.0 pt 0.0 pt 504.0 pt 100.8 pt> \n"),
              std::string::npos);
    EXPECT_NE(text.find(" <ShapeRect  0 pt 0 pt 70.0 pt 70.0 pt>\n"), std::string::npos);
    EXPECT_EQ(d.all("Frame").size(), 2u);
    // Captions are Figure paragraphs after their frames' anchors.
    const auto paras = paragraphs(d);
    // Each frame gives two paragraphs, its anchor and then its caption, so the captions stand at
    // index 1 and 3.
    ASSERT_EQ(paras.size(), 4u);
    EXPECT_EQ(tagOf(*paras[1]), "Figure");
    EXPECT_EQ(mifreader::text(*paras[3]), "narrow");
}

TEST(MifFrame, DrawingObjectsAsWritten) {
    // Sets the global scale and group id by hand so that the functions can draw into a loose
    // buffer without an open frame. With 0.5 the expected numbers are half the arguments, and
    // group 7 is easy to find in them.
    query::mif::setFrame(0.5f, 7);
    struct Case {
        const char *name;
        // The lambdas capture nothing, so they turn into plain function pointers and the cases can
        // stand in a simple array.
        void (*draw)(QueryMifBuffer *);
        const char *written;
    } cases[] = {
        {"pen", [](QueryMifBuffer *b) { QueryReport_MifPen(b, 3, 4); }, "<Pen 4>\n<PenWidth 1.5>\n"},
        {"pen defaults", [](QueryMifBuffer *b) { QueryReport_MifPen(b, -1, -1); }, "<Pen 0>\n<PenWidth 0.5>\n"},
        {"line", [](QueryMifBuffer *b) { QueryReport_MifLine(b, 2, 4, 6, 8); },
         " <PolyLine \n  <GroupID 7>\n  <NumPoints 2> \n  <Point 1.0 pt 2.0 pt> \n  <Point 3.0 pt 4.0 pt> \n >\n"},
        {"polyline",
         [](QueryMifBuffer *b) {
             // Points are x and y pairs in one array, so a count of 3 reads six numbers.
             const int p[] = {0, 0, 10, 20, 30, 0};
             QueryReport_MifPolyline(b, p, 3, -1);
         },
         " <PolyLine \n  <GroupID 7>\n  <Fill 15> \n  <NumPoints 3> \n  <Point 0.0 pt 0.0 pt> \n"
         "  <Point 5.0 pt 10.0 pt> \n  <Point 15.0 pt 0.0 pt> \n >\n"},
        {"no points",
         [](QueryMifBuffer *b) {
             // With a count of 0 not even an empty object may be written, although the array holds
             // a point.
             const int p[] = {1, 1};
             QueryReport_MifPolyline(b, p, 0, 1);
         },
         ""},
        {"ellipse", [](QueryMifBuffer *b) { QueryReport_MifEllipse(b, 11, 11, 5, 5, 2); },
         " <Ellipse \n  <GroupID 7>\n  <Fill 2> \n  <ShapeRect 4.5 pt 4.5 pt 2.5 pt 2.5 pt> \n >\n"},
        {"arc", [](QueryMifBuffer *b) { QueryReport_MifArc(b, 20, 20, 10, 10, 30.0f, 45.0f, -1); },
         " <Arc \n  <GroupID 7>\n  <Fill 15> \n  <ArcRect 7.5 pt 7.5 pt 5.0 pt 5.0 pt> \n"
         "  <ArcTheta 60.000000> \n  <ArcDTheta -45.000000> \n >\n"},
        {"arc of no angle",
         [](QueryMifBuffer *b) {
             // An angle that is not finite counts as 0, so no "nan" or "inf" gets into the file.
             // The start then comes out as 90 - 0 and the sweep as minus 0, which prints with its
             // sign.
             QueryReport_MifArc(b, 0, 0, 0, 0, std::numeric_limits<float>::quiet_NaN(),
                                std::numeric_limits<float>::infinity(), 1);
         },
         " <Arc \n  <GroupID 7>\n  <Fill 1> \n  <ArcRect 0.0 pt 0.0 pt 0.0 pt 0.0 pt> \n"
         "  <ArcTheta 90.000000> \n  <ArcDTheta -0.000000> \n >\n"},
    };
    // Two results are worth tracing. The ellipse at 11 with extent 5 starts at 11 - 5 / 2 = 9
    // units in whole numbers, which is 4.5 points. The arc from 30 degrees over 45 is written as
    // 90 - 30 = 60 and -45, because MIF counts its angles clockwise from the top.
    for (const Case &c : cases) {
        Buffer b;
        c.draw(b.b);
        EXPECT_EQ(b.text(), c.written) << c.name;
    }
    // The scale and the group id are global and would carry over into later tests in the same
    // process, some of which expect 0.7.
    query::mif::setFrame(0.7f, QUERY_MIF_GROUP_ID_BASE);
}

TEST(MifFrame, TextLinesAndButtonsStayOneLineEach) {
    // The metrics come from the library, so the expected position of a line further down follows
    // the font and is not tied to one set of numbers.
    const QueryFontMetrics &font = Query_PrintFonts()[QUERY_FONT_LABEL];
    Buffer b;
    // The tab and the line end must turn into blanks, since a hard return has no place in a text
    // line. The position (10, 20) at 0.7 gives 7 and 14 points, and alignment 2 is written as
    // Right.
    QueryReport_MifText(b.b, "a\nb\tc", 10, 20, 2);
    EXPECT_NE(b.text().find("  <TLAlignment Right> \n  <TLOrigin 7.0 pt 14.0 pt> \n"), std::string::npos);
    EXPECT_NE(b.text().find(" <String `a b c'>\n"), std::string::npos);
    EXPECT_EQ(b.text().find("HardReturn"), std::string::npos);

    // 25 characters at 10 per line: a frame and three lines; a width of 0
    // characters per line counts as 1.
    Buffer button;
    // The label is cut by count alone, into abcdefghij, klmnopqrst and uvwxy; the middle part is
    // looked for below as a complete string.
    QueryReport_MifButton(button.b, "abcdefghijklmnopqrstuvwxy", 10, 0, 0, 100, 40);
    const std::string t = button.text();
    size_t lines = 0;
    // The search goes on one character past each hit, so each text line is counted once.
    for (size_t at = t.find("<TextLine"); at != std::string::npos; at = t.find("<TextLine", at + 1)) ++lines;
    EXPECT_EQ(lines, 3u);
    EXPECT_NE(t.find("<String `klmnopqrst'>"), std::string::npos);
    char origin[64];
    // The origin of the second line: 5 units from the left are 3.5 points, and it stands one font
    // size below 3 + ascent.
    std::snprintf(origin, sizeof origin, "<TLOrigin 3.5 pt %.1f pt>", (3 + font.ascent + font.size) * 0.7);
    EXPECT_NE(t.find(origin), std::string::npos) << t;
    Buffer narrow;
    // Taken literally, 0 characters per line would never use up the label. Finding "c" alone in a
    // string shows that each line took one character.
    QueryReport_MifButton(narrow.b, "abc", 0, 0, 0, 10, 10);
    EXPECT_NE(narrow.text().find("<String `c'>"), std::string::npos);
}

TEST(MifFrame, FramesLeftOpenOrStoppedTwiceStillGiveValidMif) {
    TempDir dir;
    const int h = QueryReport_Create("mif", (dir / "rep").c_str(), nullptr);
    QueryReport *r = QueryReport_Get(h);
    QueryReport_MifFrameStart(r, 10, 10);
    QueryReport_MifFrameStart(r, 10, 10); // the first is closed
    QueryReport_MifFrameStop(r, "b");
    QueryReport_MifFrameStop(r, "again"); // nothing open: nothing written
    QueryReport_MifFrameStart(r, 10, 10); // left open: closed at the end
    QueryReport_End(h);
    const mifreader::Document d = readBack(dir / "rep.mif");
    // Three frames were started and each must be there once, with an anchor and a caption
    // paragraph, which makes six. The extra stop must not add a fourth caption.
    EXPECT_EQ(d.all("Frame").size(), 3u);
    EXPECT_EQ(paragraphs(d).size(), 6u);
    // Not a MIF report: the frame functions do nothing.
    const int ps = QueryReport_Create("ps", (dir / "p").c_str(), nullptr);
    // A PostScript report has no MIF part, so the lookup gives null and the functions must notice
    // this by themselves. The table insertion answers 0.
    EXPECT_EQ(QueryReport_Mif(QueryReport_Get(ps)), nullptr);
    QueryReport_MifFrameStart(QueryReport_Get(ps), 10, 10);
    EXPECT_EQ(QueryReport_MifTableInsert(QueryReport_Get(ps)), 0);
    QueryReport_End(ps);
}

TEST(MifFrame, DrawablesAreLaidOutAndGiveUniqueIdsThroughTheReport) {
    TempDir dir;
    const int h = QueryReport_Create("mif", (dir / "rep").c_str(), nullptr);
    Picture a{{&kPictureClass, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr}, "A", 300, 200, 0};
    // At 2000 units this picture is over the width limit and gets a scale of its own, 504 / 2000 =
    // 0.252, while the first one keeps 0.7.
    Picture b{{&kPictureClass, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr}, "B", 2000, 100, 0};
    QueryReport_Drawable(h, &a.header, 1, 1);
    Table t = table("T", {"x"}, {"4"}, {{"1"}});
    QueryReport_Table(h, asDrawable(t.get()), 0, 0);
    QueryReport_Drawable(h, &b.header, 0, 0);
    // The same table goes in a second time and must get a new id and a new body. Frames, groups
    // and tables alternate here so that numbering which starts again for each object would show as
    // a repeated id, which the reader rejects.
    QueryReport_Table(h, asDrawable(t.get()), 0, 0);
    QueryReport_End(h);
    // The count is raised by the picture's own layout function, so 1 means the report laid the
    // drawable out once before writing it.
    EXPECT_EQ(a.layouts, 1);
    const mifreader::Document d = readBack(dir / "rep.mif");
    EXPECT_EQ(d.all("Frame").size(), 2u);
    EXPECT_EQ(d.all("Tbl").size(), 2u);
    EXPECT_EQ(d.all("Group").size(), 2u);
}

// ---- Charts ------------------------------------------------------------------------------

// The charts' one description drawn in MIF frames: every object inside its
// frame, the frame no wider than 504 points, the caption the chart's title.
TEST(MifCharts, HistogramPieAndKiviatAreFramesOfTheirPictures) {
    TempDir dir;
    const int h = QueryReport_Create("mif", (dir / "rep").c_str(), nullptr);
    QueryHisto *histo = QueryHisto_Create("Sizes <h>", 2, nullptr, 40, "loc", 20, "6", 0, 300, 50);
    QueryHisto *wide = QueryHisto_Create("Wide", 1, nullptr, 40, "n", 20, "4", 0, 10, 5);
    // Six values over two series. The last is the one the histogram takes as undefined and draws
    // no bar for, which leaves the five bars counted below.
    const float v[][2] = {{120, 30}, {400, 5}, {-3, 2147483648.0f}};
    // The labels hold a backtick and a line end, so the charts' own texts also have to go through
    // the escapes.
    const char *labels[] = {"alpha", "beta`s", "gamma\n"};
    for (int i = 0; i < 3; ++i) QueryHisto_AddRow(histo, labels[i], v[i], nullptr);
    const float one = 3;
    // 40 rows of 40 units are 1600 units, or 1120 points at the normal scale. This chart alone is
    // certain to reach the limit, and its frame is later compared with exactly 504.
    for (int i = 0; i < 40; ++i) QueryHisto_AddRow(wide, "w", &one, nullptr); // 40 x 40 units: wider than 504 points
    QueryPie *pie = QueryPie_Create("Share", 220, 160, "10");
    QueryPie_AddRow(pie, "a", 1, nullptr);
    QueryPie_AddRow(pie, "b>", 1, nullptr);
    QueryPie_AddRow(pie, "c", 2, nullptr);
    const char *axes[] = {"loc", "complexity", "coverage"};
    // Three levels for each of three axes, one axis after the other: 0, 150 and 300 belong to loc,
    // 15 and 30 to complexity, 0.5 and 1 to coverage.
    const float levels[] = {0, 150, 300, 0, 15, 30, 0, 0.5f, 1};
    QueryKiviat *kiviat = QueryKiviat_Create("Shape", 3, 3, axes, levels, 260, 260, "12");
    const float row[] = {200, 10, 0.75f};
    QueryKiviat_AddRow(kiviat, "f", row, nullptr);
    // A row without a name must be drawn too and must not be read as a string.
    QueryKiviat_AddRow(kiviat, nullptr, row, nullptr);
    QueryReport_Drawable(h, &histo->header, 0, 0);
    QueryReport_Drawable(h, &wide->header, 0, 0);
    QueryReport_Drawable(h, &pie->header, 0, 0);
    QueryReport_Drawable(h, &kiviat->header, 0, 0);
    QueryReport_End(h);
    // The charts belong to the test, so they are released here, after the report has ended.
    QueryHisto_Destroy(histo);
    QueryHisto_Destroy(wide);
    QueryPie_Destroy(pie);
    QueryKiviat_Destroy(kiviat);

    const mifreader::Document d = readBack(dir / "rep.mif");
    const auto frames = d.all("Frame");
    ASSERT_EQ(frames.size(), 4u);
    for (const auto *f : frames) {
        // The shape is left, top, width and height, so index 2 is the width and index 3 the
        // height.
        const auto r = mifreader::numbers(*f->child("ShapeRect"), 4, true);
        EXPECT_LE(r[2], 504.0);
        EXPECT_GT(r[3], 0.0);
    }
    EXPECT_DOUBLE_EQ(mifreader::numbers(*frames[1]->child("ShapeRect"), 4, true)[2], 504.0);
    const auto paras = paragraphs(d);
    // Four charts with an anchor and a caption each; the captions are the odd indexes, so 1 is the
    // histogram and 7 the Kiviat diagram.
    ASSERT_EQ(paras.size(), 8u);
    EXPECT_EQ(mifreader::text(*paras[1]), "Sizes <h>");
    EXPECT_EQ(mifreader::text(*paras[7]), "Shape");
    // Bars, slices and rings, and the texts of the pictures.
    size_t rects = 0, arcs = 0, ellipses = 0;
    // The comparison adds 1 or 0. Frames keep the order in which the charts were added, so 0 is
    // the histogram, 2 the pie and 3 the Kiviat diagram.
    for (const auto &o : frames[0]->children) rects += o.name == "Rectangle";
    for (const auto &o : frames[2]->children) arcs += o.name == "Arc";
    for (const auto &o : frames[3]->children) ellipses += o.name == "Ellipse";
    EXPECT_EQ(rects, 3u /* buttons */ + 5u /* bars: 400 clipped, -3 a stub, no bar for undefined */);
    EXPECT_EQ(arcs, 3u);
    EXPECT_EQ(ellipses, 2u);
    std::string texts;
    for (const auto *t : d.all("TextLine")) texts += mifreader::text(*t) + "|";
    // The six characters of the second label fall into two lines of three, and the second of them
    // has the backtick in its MIF code d4. The bars on both sides prove that it is a line by
    // itself.
    EXPECT_NE(texts.find("|a\xd4"
                         "s|"),
              std::string::npos)
        << texts; // the label in lines of 3
    EXPECT_NE(texts.find("Sizes <h>|"), std::string::npos) << texts;
    EXPECT_NE(texts.find("b>"), std::string::npos) << texts;
}

// ---- Tables ----------------------------------------------------------------------------

TEST(MifTable, ColumnsCellsAndWidths) {
    TempDir dir;
    const int h = QueryReport_Create("mif", (dir / "rep").c_str(), nullptr);
    Table narrow = table("Small <one>", {"name", "n"}, {"6", "4"}, {{"a>b", "1"}, {"c`d'", "2"}});
    Table wide = table("Wide", {"a", "b"}, {"60", "40"}, {{"x", "y"}});
    Table empty = table("Empty", {"a"}, {"5"}, {});
    // Without columns there can be no table statement, so this case takes a path of its own in the
    // writer.
    Table none = table("No columns", {}, {}, {});
    QueryReport_Table(h, asDrawable(narrow.get()), 0, 0);
    QueryReport_Table(h, asDrawable(wide.get()), 0, 0);
    QueryReport_Table(h, asDrawable(empty.get()), 0, 0);
    QueryReport_Table(h, asDrawable(none.get()), 0, 0);
    QueryReport_End(h);
    const std::string text = slurp(dir / "rep.mif");
    const mifreader::Document d = readBack(dir / "rep.mif");
    const auto tbls = d.all("Tbl");
    // Four tables went in, but the one without columns is not written as a table.
    ASSERT_EQ(tbls.size(), 3u);
    // 6 / 0.7 points per character, and a table of 100 characters is 504
    // points wide (5.04 per character).
    EXPECT_NE(text.find(" <TblID 1>\n <TblTag `Format A'>\n <TblNumColumns 2>\n <TblColumnWidth 51.428572 pt>\n"
                        " <TblColumnWidth 34.285715 pt>\n"),
              std::string::npos);
    // At the normal 6 / 0.7 points a character, 100 characters would need about 857 points. The
    // width is therefore shared out over 504: 60 characters get 302.4 points and 40 get 201.6.
    EXPECT_NE(text.find(" <TblColumnWidth 302.400000 pt>\n <TblColumnWidth 201.600000 pt>\n"), std::string::npos);
    EXPECT_EQ(mifreader::text(*tbls[0]->child("TblTitle")), "Small <one>");
    const auto &rows = tbls[0]->child("TblBody")->children;
    ASSERT_EQ(rows.size(), 2u);
    // Body cells are filled up with blanks to the column's width: three characters in a column of
    // 6 get three blanks.
    EXPECT_EQ(mifreader::text(rows[0].children[0]), "a>b   ");
    // The quotes come back in their MIF codes d4 and d5. The literal is split in two because the
    // letter d after the first code would be read as a further hex digit.
    EXPECT_EQ(mifreader::text(rows[1].children[0]),
              "c\xd4"
              "d\xd5  ");
    // The heading is not filled up: "n" stands alone although its column is 4 wide.
    EXPECT_EQ(mifreader::text(tbls[0]->child("TblH")->children[0].children[1]), "n");
    // The heading and body tags are set in the first cell of each.
    EXPECT_EQ(text.find("CellHeading"), text.rfind("CellHeading", text.find("<TblID 2>")));
    // An empty table has one empty body row; a table without columns is its
    // title paragraph.
    EXPECT_EQ(tbls[2]->child("TblBody")->children.size(), 1u);
    const auto paras = paragraphs(d);
    // Three paragraphs anchor the three tables, in order, and the fourth is the bare title.
    ASSERT_EQ(paras.size(), 4u);
    EXPECT_EQ(tagOf(*paras[3]), "TableTitle");
    EXPECT_EQ(mifreader::text(*paras[3]), "No columns");
}

// ---- Failures ----------------------------------------------------------------------------

TEST(MifReport, UnwritableFileAndReportEndedTwice) {
    TempDir dir;
    {
        // The braces end this recorder before the next one starts, since both use the same list
        // and the same callback.
        Shown shown;
        EXPECT_EQ(QueryReport_Create("mif", (dir / "missing/rep").c_str(), "T"), -1);
        EXPECT_NE(shown.all().find("rep.mif"), std::string::npos) << shown.all();
    }
    // The root user may write regardless of the permission bits, so the call would succeed and the
    // check would be meaningless.
    if (geteuid() != 0) {
        // A directory without write permission.
        fs::create_directory(dir.path / "ro");
        // Read and search stay allowed, so that creating the file is the step that fails and not
        // finding the directory.
        chmod((dir.path / "ro").c_str(), 0500);
        Shown shown;
        EXPECT_EQ(QueryReport_Create("mif", (dir / "ro/rep").c_str(), "T"), -1);
        EXPECT_NE(shown.all().find("cannot write"), std::string::npos) << shown.all();
        // The owner's write permission is given back before the directory is left to the temporary
        // directory's cleanup.
        chmod((dir.path / "ro").c_str(), 0700);
    }
    const int h = QueryReport_Create("mif", (dir / "rep").c_str(), "T");
    ASSERT_GE(h, 0);
    QueryReport_End(h);
    const std::string written = slurp(dir / "rep.mif");
    Shown shown;
    // The handle is no longer valid from here on. Both calls must be turned away with a message,
    // and the comparison below proves that the finished file was not opened or written again.
    QueryReport_End(h); // outside a run: a message, nothing else
    QueryReport_ParagraphStart(h, "late", nullptr);
    EXPECT_NE(shown.all().find("no open report"), std::string::npos) << shown.all();
    EXPECT_EQ(slurp(dir / "rep.mif"), written);
    readBack(dir / "rep.mif");
}

TEST(MifReport, FullDiskIsReportedWhenTheReportEnds) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    TempDir dir;
    // The device accepts being opened and then fails each write for lack of space. The link gives
    // it a name with the extension the report uses, so creation succeeds and the fault can only
    // come up later.
    fs::create_symlink("/dev/full", dir.path / "full.mif");
    Shown shown;
    const int h = QueryReport_Create("mif", (dir / "full.mif").c_str(), nullptr);
    ASSERT_GE(h, 0);
    // 2000 texts of 42 characters are 84,000 bytes before any markup, enough to overflow an
    // ordinary output buffer, so writes fail during the run as well as at the end.
    for (int i = 0; i < 2000; ++i)
        QueryReport_ParagraphStart(h, "a paragraph of some length to fill buffers", nullptr);
    QueryReport_End(h);
    EXPECT_NE(shown.all().find("full.mif"), std::string::npos) << shown.all();
}

// ---- The example -----------------------------------------------------------------------

TEST(MifReport, ExampleReportReadsBack) {
    TempDir dir;
    const char *cql = std::getenv("QUERY_CQL");
    const char *source = std::getenv("QUERY_SOURCE_DIR");
    // Both variables must be set by whatever runs the tests; constructing a string from a null
    // pointer further down would be undefined.
    ASSERT_TRUE(cql && source);
    // Runs the real program in the temporary directory, with an out directory made first because
    // the result is read from there. The single quotes keep paths with blanks in one piece, and
    // standard error goes to a file so that a failure can show it.
    const std::string cmd = std::string("cd '") + dir.path.string() + "' && mkdir out && '" + cql +
                            "' --data-dir '" + source + "/examples/data' '" + source +
                            "/examples/metrics.cql' format=mif >out.txt 2>err.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << slurp(dir.path / "err.txt");
    const mifreader::Document d = readBack(dir / "out/metrics.mif");
    EXPECT_EQ(d.all("Tbl").size(), 2u);
    // The exact number of rows depends on the example data, so only a lower bound is checked.
    EXPECT_GT(d.all("Row").size(), 100u);
    EXPECT_EQ(d.all("Frame").size(), 3u); // histogram, pie chart and Kiviat diagram
}

TEST(MifReport, IncludeGraphExampleReadsBack) {
    TempDir dir;
    const char *cql = std::getenv("QUERY_CQL");
    const char *source = std::getenv("QUERY_SOURCE_DIR");
    ASSERT_TRUE(cql && source);
    const std::string cmd = std::string("cd '") + dir.path.string() + "' && mkdir out && '" + cql +
                            "' --data-dir '" + source + "/examples/data' '" + source +
                            "/examples/includes.cql' format=mif >out.txt 2>err.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << slurp(dir.path / "err.txt");
    const mifreader::Document d = readBack(dir / "out/includes.mif");
    EXPECT_EQ(d.all("Frame").size(), 8u); // a graph per folder and the whole project
    EXPECT_GT(d.all("Polygon").size(), 200u);
    // The shape is written to one decimal, so the limit leaves half of the last digit, 0.05, for
    // rounding.
    for (const auto *f : d.all("Frame")) EXPECT_LE(mifreader::numbers(*f->child("ShapeRect"), 4, true)[2], 504.05);
}

// Charts are drawn in their fill patterns (greys) unless QUERY_CHART_COLOURS
// says colour: then bars, slices and Kiviat rows take the palette's colours
// from the document's colour catalogue, Kiviat lines at least 1.5 points
// wide, and every other object stays black. "grey" and a bad value (a
// warning) give the patterns, byte for byte.
TEST(MifCharts, ChartColoursOptionSwitchesToThePaletteAndBack) {
    TempDir dir;
    const char *cql = std::getenv("QUERY_CQL");
    const char *source = std::getenv("QUERY_SOURCE_DIR");
    ASSERT_TRUE(cql && source);
    unsigned palette[10];
    // The expected colours are looked up through the library's own palette, so the test follows a
    // change to it. A name that does not resolve stops the test before the value is used.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(WDraw_LookupColor(QueryDraw_PaletteColour(i), &palette[i]));
    struct Case {
        const char *option;
        bool colour;
        const char *warning;
    } cases[] = {
        {nullptr, false, nullptr},
        {"grey", false, nullptr},
        {"colour", true, nullptr},
        {"purple", false, "QUERY_CHART_COLOURS has the bad value \"purple\""},
    };
    std::string patterns; // the document without the option
    // The case without the option must stay first: it fills in the document that the grey and the
    // bad value are compared with.
    for (const Case &c : cases) {
        const std::string what = c.option ? c.option : "unset";
        // Each run overwrites the files of the one before in the same directory, which is why
        // mkdir has -p here.
        const std::string cmd = std::string("cd '") + dir.path.string() + "' && mkdir -p out && '" + cql + "'" +
                                (c.option ? std::string(" --option QUERY_CHART_COLOURS=") + c.option : "") +
                                " --data-dir '" + source + "/examples/data' '" + source +
                                "/examples/metrics.cql' format=mif >out.txt 2>err.txt";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << what << slurp(dir.path / "err.txt");
        const std::string err = slurp(dir.path / "err.txt");
        // A bad value must not make the program fail, only warn. The other cases must not mention
        // the option at all, so a warning for a good value is caught too.
        if (c.warning) EXPECT_NE(err.find(c.warning), std::string::npos) << what << ": " << err;
        else
            EXPECT_EQ(err.find("QUERY_CHART_COLOURS"), std::string::npos) << what << ": " << err;
        const std::string text = slurp(dir.path / "out/metrics.mif");
        const mifreader::Document d = readBack(dir / "out/metrics.mif");
        const auto frames = d.all("Frame");
        ASSERT_EQ(frames.size(), 3u) << what;
        if (!c.option) patterns = text;
        if (!c.colour) {
            // Equality with the first document also covers the charts' drawing statements; the two
            // checks after it tell what went wrong when colour gets in.
            EXPECT_EQ(text, patterns) << what;
            EXPECT_TRUE(d.all("ObColor").empty()) << what;
            EXPECT_EQ(d.section("ColorCatalog"), nullptr) << what;
            continue;
        }
        EXPECT_NE(text, patterns);
        const std::map<std::string, unsigned> catalog = mifreader::catalogColours(d);
        ASSERT_EQ(catalog.size(), 10u);
        // Each catalogue colour is a palette colour (within the rounding of
        // the percentages).
        for (const auto &[tag, rgb] : catalog) {
            // The number in the tag starts at 1 and the palette at 0, so Chart1 is compared with
            // palette entry 0. The prefix is checked first because the number is read from the
            // sixth character on.
            ASSERT_EQ(tag.rfind("Chart", 0), 0u) << tag;
            const unsigned want = palette[std::stoi(tag.substr(5)) - 1];
            // Red, green and blue are compared one at a time, as signed numbers, because an
            // unsigned difference below zero would wrap to a huge value.
            for (int shift : {16, 8, 0})
                EXPECT_LE(
                    std::abs(static_cast<int>((rgb >> shift) & 0xff) - static_cast<int>((want >> shift) & 0xff)), 2)
                    << tag;
        }
        // Histogram bars, pie slices, Kiviat rows: colours of their series;
        // texts, axes and frames black.
        const char *seriesObject[] = {"Rectangle", "Arc", "PolyLine"};
        // A count of 0 means that the number is not fixed here; for the pie only the lower bound
        // of two colours further down applies.
        const size_t seriesCount[] = {2, 0, 5}; // loc and complexity; the modules; five functions
        for (size_t f = 0; f < frames.size(); ++f) {
            std::map<std::string, int> used;
            for (const mifreader::ColouredObject &o : mifreader::objectColours(*frames[f])) {
                if (o.object->name == "TextLine") {
                    EXPECT_EQ(o.colour, "Black") << what << " frame " << f;
                }
                // Axes, outlines and texts are black and belong to no series, so they are left out
                // of the count.
                if (o.colour == "Black") continue;
                ++used[o.colour];
                if (o.object->name == "Rectangle" || o.object->name == "Arc") {
                    EXPECT_EQ(mifreader::integerOf(*o.object, "Fill"), 0) << "solid in its colour";
                }
            }
            // Series 1 to n, n as the script has them (the pie: a slice a module).
            if (seriesCount[f]) {
                EXPECT_EQ(used.size(), seriesCount[f]) << "frame " << f << " (" << seriesObject[f] << ")";
            }
            EXPECT_GE(used.size(), 2u) << "frame " << f;
            // The colours must be handed out from the first on and without gaps: with five in use
            // they have to be Chart1 to Chart5, not any five of the ten.
            for (size_t i = 1; i <= used.size(); ++i)
                EXPECT_EQ(used.count("Chart" + std::to_string(i)), 1u) << "frame " << f << ": series " << i;
        }
        // The Kiviat rows' lines: the pen width in force at each coloured
        // polyline is at least 1.5 points.
        double pen = 0.5;
        std::string colour = "Black";
        int rows = 0;
        for (const auto &o : frames[2]->children) {
            if (o.name == "PenWidth") pen = mifreader::numbers(o, 1, false)[0];
            if (o.name == "ObColor") colour = o.values[0].text;
            if (o.name == "PolyLine" && colour != "Black") {
                ++rows;
                EXPECT_GE(pen, 1.5);
            }
        }
        // Without this count the loop would pass just as well if it had found no coloured line at
        // all.
        EXPECT_EQ(rows, 5);
    }
}

// The reader itself rejects what it must.
TEST(MifReader, RejectsMalformedAndInconsistentDocuments) {
    // The documents below are put together from these small pieces, so that each bad one differs
    // from a valid one in a single point.
    const std::string head = "<MIFFile 5.00>\n";
    const std::string frame = "<AFrames <Frame <ID 1> <ShapeRect 0 pt 0 pt 10 pt 10 pt>>>\n";
    const char *bad[] = {
        "<MIFFile 5.00>\n<Tbls \n",                                         // unbalanced
        "<MIFFile 5.00>\n<TextFlow <Para <ParaLine <String `a>b'>>>>\n",    // raw '>'
        "<MIFFile 5.00>\n<TextFlow <Para <ParaLine <String `a\\xz '>>>>\n", // bad escape
        "<MIFFile 5.00>\n<TextFlow <Para <ParaLine <String `\xe9'>>>>\n",   // not ASCII
        "<MIFFile 5.00>\n<TextFlow <Para <ParaLine <ATbl 1>>>>\n",          // no such table
        "<MIFFile 5.00>\n<TextFlow <Para <ParaLine <AFrame 2>>>>\n",        // no such frame
        "<MIFFile 5.00>\n<TextFlow <Para <Bogus 1>>>\n",                    // not in a paragraph
        "<MIFFile 5.01>\n",                                                 // another version
    };
    for (const char *b : bad) EXPECT_THROW(mifreader::check(b), mifreader::Error) << b;
    const std::string flow = "<TextFlow <Para <ParaLine <AFrame 1>>>>\n";
    // The same pieces must be accepted when they are put together properly, otherwise the
    // rejections that follow could have any cause.
    EXPECT_NO_THROW(mifreader::check(head + frame + flow));
    EXPECT_THROW(mifreader::check(head + frame + flow + flow), mifreader::Error); // anchored twice
    EXPECT_THROW(mifreader::check(head +
                                  "<AFrames <Frame <ID 1> <ShapeRect 0 pt 0 pt 10 pt 10 pt> "
                                  "<PolyLine <NumPoints 1> <Point 11.0 pt 1.0 pt>>>>\n" +
                                  flow),
                 mifreader::Error); // outside its frame
    EXPECT_THROW(mifreader::check(head +
                                  "<AFrames <Frame <ID 1> <ShapeRect 0 pt 0 pt 10 pt 10 pt> "
                                  "<Group <ID 1>>>>\n" +
                                  flow),
                 mifreader::Error); // id used twice
    EXPECT_THROW(mifreader::check(head + "<AFrames <Frame <ID 1> <ShapeRect 0 pt 0 pt nan pt 10 pt>>>\n" + flow),
                 mifreader::Error); // not a number
    // The number is well formed but too large for a double, so a reader that only looks at the
    // spelling would let it pass.
    EXPECT_THROW(mifreader::check(head + "<AFrames <Frame <ID 1> <ShapeRect 0 pt 0 pt 1e999 pt 10 pt>>>\n" + flow),
                 mifreader::Error);
    EXPECT_THROW(mifreader::check(head + "<TextFlow <Para <ParaLine <PolyLine <NumPoints 0>>>>>\n"),
                 mifreader::Error); // drawing outside a frame
    // Polygons and dashed pens.
    auto inFrame = [&](const std::string &objects) {
        return head + "<AFrames <Frame <ID 1> <ShapeRect 0 pt 0 pt 10 pt 10 pt> " + objects + ">>\n" + flow;
    };
    const std::string dashes =
        "<DashedPattern <DashedStyle Dashed> <NumSegments 2> <DashSegment 2.8 pt> <DashSegment 1.4 pt>>";
    // The good forms come first: a triangle inside the frame, a dash pattern within one line, and
    // the solid style that ends dashing for the whole frame.
    EXPECT_NO_THROW(
        mifreader::check(inFrame("<Polygon <NumPoints 3> <Point 1 pt 1 pt> <Point 5 pt 1 pt> <Point 1 pt 5 pt>> "
                                 "<PolyLine " +
                                 dashes +
                                 " <NumPoints 2> <Point 1 pt 1 pt> <Point 5 pt 5 pt>> "
                                 "<DashedPattern <DashedStyle Solid>>")));
    const std::string badFrames[] = {
        "<Polygon <NumPoints 2> <Point 1 pt 1 pt> <Point 5 pt 1 pt>>",                    // two points
        "<Polygon <NumPoints 3> <Point 1 pt 1 pt> <Point 5 pt 1 pt> <Point 11 pt 5 pt>>", // outside
        "<PolyLine <DashedPattern <DashedStyle Dashed> <NumSegments 2> <DashSegment 2 pt>> <NumPoints 1> <Point 1 pt 1 pt>>",
        "<DashedPattern <DashedStyle Dashed> <NumSegments 1> <DashSegment 2 pt>>", // odd count
        "<DashedPattern <DashedStyle Dashed> <NumSegments 2> <DashSegment 2 pt> <DashSegment 0 pt>>",
        "<DashedPattern <DashedStyle Dotted>>",
        "<DashedPattern <DashedStyle Solid> <NumSegments 2> <DashSegment 2 pt> <DashSegment 1 pt>>",
    };
    for (const std::string &b : badFrames) EXPECT_THROW(mifreader::check(inFrame(b)), mifreader::Error) << b;
    // Colours: a catalogue before the sections that draw, each colour named
    // once with its four percentages, and object colours that it or every
    // document defines.
    const std::string red =
        "<ColorCatalog <Color <ColorTag `Red1'> <ColorCyan 0> <ColorMagenta 100> "
        "<ColorYellow 100> <ColorBlack 0>>>\n";
    // A colour set between objects holds from there on, while one set inside an object holds for
    // that object only. The second line is therefore black again after the first one's cyan. Cyan
    // and Black are not in the catalogue, which is allowed because every document has them.
    const std::string objects =
        "<ObColor `Red1'> <Rectangle <Fill 0> <ShapeRect 1 pt 1 pt 2 pt 2 pt>> "
        "<ObColor `Black'> <PolyLine <ObColor `Cyan'> <NumPoints 1> <Point 1 pt 1 pt>> "
        "<PolyLine <NumPoints 1> <Point 1 pt 1 pt>>";
    const std::string coloured = head + red + "<AFrames <Frame <ID 1> <ShapeRect 0 pt 0 pt 10 pt 10 pt> " + objects +
                                 ">>\n" + flow;
    // Checked once inside the assertion so that a fault ends the test with a message; the second
    // call then keeps the document for the checks below.
    ASSERT_NO_THROW(mifreader::check(coloured));
    const mifreader::Document d = mifreader::check(coloured);
    // No cyan and no black with full magenta and yellow leave red at 255 and green and blue at 0.
    EXPECT_EQ(mifreader::catalogColours(d).at("Red1"), 0xff0000u);
    std::string seen;
    for (const auto &o : mifreader::objectColours(*d.all("Frame")[0])) seen += o.object->name + ":" + o.colour + " ";
    EXPECT_EQ(seen, "Rectangle:Red1 PolyLine:Cyan PolyLine:Black ");
    // One fault each: a colour that is not defined, a catalogue after the frames, two catalogues,
    // a percentage of 120, a missing black part, and one name defined twice.
    const std::string badColours[] = {
        head + "<AFrames <Frame <ID 1> <ShapeRect 0 pt 0 pt 10 pt 10 pt> " + objects + ">>\n" + flow, // no Red1
        head + "<AFrames <Frame <ID 1> <ShapeRect 0 pt 0 pt 10 pt 10 pt>>>\n" + red + flow,           // too late
        head + red + red + flow,                                                                      // twice
        head +
            "<ColorCatalog <Color <ColorTag `Red1'> <ColorCyan 0> <ColorMagenta 120> <ColorYellow 100> "
            "<ColorBlack 0>>>\n" +
            flow,
        head + "<ColorCatalog <Color <ColorTag `Red1'> <ColorCyan 0> <ColorMagenta 100> <ColorYellow 100>>>\n" +
            flow,
        head +
            "<ColorCatalog <Color <ColorTag `Red1'> <ColorCyan 0> <ColorMagenta 100> <ColorYellow 100> "
            "<ColorBlack 0>> <Color <ColorTag `Red1'> <ColorCyan 0> <ColorMagenta 100> <ColorYellow 100> "
            "<ColorBlack 0>>>\n" +
            flow,
    };
    for (const std::string &b : badColours) EXPECT_THROW(mifreader::check(b), mifreader::Error) << b;
}

TEST(MifFrame, PolygonsAndDashedPolylinesOfThePictureTarget) {
    TempDir dir;
    // This name already has the extension, and the report is read back under exactly this name, so
    // it must not be added again.
    const std::string file = dir / "p.mif";
    const int h = QueryReport_Create("mif", file.c_str(), nullptr);
    QueryReport *r = QueryReport_Get(h);
    ASSERT_NE(QueryReport_Mif(r), nullptr);
    QueryReport_MifFrameStart(r, 100, 100);
    QueryPictureMIF ctx{r, "poly", nullptr};
    const WDraw_Point tri[] = {{10, 10}, {50, 10}, {10, 50}}, two[] = {{60, 60}, {90, 90}};
    // Calls the picture operations directly, with the frame opened by the test, so that the order
    // of the statements can be checked without a chart or a graph in between.
    query_picture_mif_ops.fillPolygon(&ctx, tri, 3, 3, 10);
    query_picture_mif_ops.fillPolygon(&ctx, two, 2, 3, 10); // too few points for a polygon: a line
    // The dash pattern is written inside the line and followed by a solid style for the frame. The
    // plain line drawn next would otherwise be at risk of coming out dashed, which is why it is
    // part of the test.
    query_picture_mif_ops.dashedPolyline(&ctx, tri, 3);
    query_picture_mif_ops.polyline(&ctx, two, 2, -1, 0);
    QueryReport_MifFrameStop(r, "poly");
    QueryReport_End(h);
    const mifreader::Document d = readBack(file);
    const auto *frame = d.section("AFrames")->child("Frame");
    ASSERT_NE(frame, nullptr);
    std::vector<std::string> order;
    for (const auto &c : frame->children)
        if (c.name == "Polygon" || c.name == "PolyLine" || c.name == "DashedPattern")
            order.push_back(c.name + (c.child("DashedPattern") ? "+dashed" : "") +
                            (c.child("DashedStyle") ? " " + c.child("DashedStyle")->values[0].text : ""));
    // Five entries from four calls: the extra one is the return to the solid style. The second
    // call appears as a line because a polygon needs at least three points.
    EXPECT_EQ(order, (std::vector<std::string>{"Polygon", "PolyLine", "PolyLine+dashed", "DashedPattern Solid",
                                               "PolyLine"}));
    const auto *polygon = frame->child("Polygon");
    EXPECT_EQ(mifreader::integerOf(*polygon, "Fill"), 3);
    EXPECT_EQ(mifreader::integerOf(*polygon, "NumPoints"), 3);
    // Dashes of 4 and 2 units at 0.7 points a unit.
    const auto dashed = d.all("DashSegment");
    ASSERT_EQ(dashed.size(), 2u);
    EXPECT_DOUBLE_EQ(dashed[0]->values[0].number, 2.8);
    EXPECT_DOUBLE_EQ(dashed[1]->values[0].number, 1.4);
}

} // namespace

// rtf_test.cpp - RTF reports: the document's paragraphs and styles, the text
// escapes, the drawing functions' coordinates and properties, the table and
// text forms, bad installation files and output files, and every document
// checked for structure and converted by LibreOffice.
#include "report/rtf.h"
#include "report/report.h"

#include "platform/kernel/messages.h"
#include "drawables/histogram.h"
#include "drawables/kiviat.h"
#include "drawables/pie.h"
#include "drawables/table.h"
#include "drawables/text.h"
#include "graph/graph.h"
#include "platform/kernel.h"
#include "report/postscript.h"
#include "support/as_drawable.hpp"
#include "support/rtf_check.h"
#include "values/types.h"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads as raw bytes, since the tests compare documents byte for byte and the texts hold Latin-1
// bytes. A file that can't be opened yields an empty string rather than an error, so a missing
// document shows up in the comparison that follows.
std::string slurp(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void spit(const fs::path &p, const std::string &text) {
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, and a
    // reader started next finds the whole text.
    std::ofstream(p, std::ios::binary) << text;
}

using testsupport::asDrawable;
using testsupport::TempDir;

// The list lives outside Shown because the error callback is a plain function pointer and can't
// carry an object. A local static is built on first use, so no order of initialisation matters.
std::vector<std::string> &shownTexts() {
    static std::vector<std::string> texts;
    return texts;
}
void recordShown(int, const char *text) { shownTexts().push_back(text ? text : ""); }
// Captures the error texts shown while the object lives. Use one at a time: all objects share one
// list, and the destructor sets the callback to null instead of putting an earlier one back, so
// the end of an inner object would also stop an outer one.
struct Shown {
    Shown() {
        shownTexts().clear();
        QueryMessage_Reset();
        Query_SetErrorCallback(recordShown);
    }
    ~Shown() {
        Query_SetErrorCallback(nullptr);
        QueryMessage_Reset();
    }
    // Puts a bar after each text, so messages "a" and "b" give "a|b|". Tests search the result for
    // a fragment, which makes them independent of how many messages came and in which order.
    std::string all() const {
        std::string s;
        for (auto &t : shownTexts()) s += t + "|";
        return s;
    }
};

// An installation directory of its own for the life of the object: the
// build's data, with the RTF files replaced (an empty text: the file is
// left out).
struct Home {
    TempDir dir;
    std::string old;
    // Tells an option that was unset from one that was set, so the destructor can unset it again
    // instead of leaving an empty path.
    bool had;
    // Must be constructed before the report is created, because that is when the installation
    // files are read and refused. The environment has to name the build directory in
    // QUERY_BUILD_DIR.
    Home(const std::string &style, const std::string &start) {
        const char *o = Fast_GetStringOption("QUERY_HOME");
        had = o != nullptr;
        // The text is copied into the object, so the old value no longer depends on the option
        // that is overwritten below.
        if (o) old = o;
        const fs::path build = std::getenv("QUERY_BUILD_DIR");
        fs::copy(build / "data", dir.path / "data", fs::copy_options::recursive);
        const fs::path rtf = dir.path / "data/query/rtf";
        // Both copied files go first. An empty argument then leaves its file missing, which is how
        // the tests ask for "cannot read the file", while any other text becomes the whole file.
        fs::remove(rtf / "rtf_style.rtf");
        fs::remove(rtf / "rtf_start.rtf");
        if (!style.empty()) spit(rtf / "rtf_style.rtf", style);
        if (!start.empty()) spit(rtf / "rtf_start.rtf", start);
        Fast_SetStringOption("QUERY_HOME", dir.path.c_str());
    }
    // The body runs before the member dir is destroyed, so the option stops naming the temporary
    // directory before that object goes.
    ~Home() { Fast_SetStringOption("QUERY_HOME", had ? old.c_str() : nullptr); }
};

// Leaves exactly one group open, the document's own: the font table closes its two groups, but not
// the first brace. The brace written at the end of a report closes it. A start file with none or
// two left open is refused.
const char *const kStart = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times;}}\n";

// Writes a report to `file` through `body` and returns the document.
std::string document(const std::string &file, const char *title,
                     const std::function<void(int, QueryReport *)> &body) {
    // The print fonts are set up before the report exists, as layout and text boxes work from
    // their metrics. Tests that create a report without this helper make the same call themselves.
    Query_PSInitFonts();
    const int h = QueryReport_Create("rtf", file.c_str(), title);
    EXPECT_GE(h, 0) << file;
    // A refused report ends here with an empty document, so body is never called with a negative
    // handle.
    if (h < 0) return "";
    // Body gets both the handle, for the paragraph, section and drawable calls, and the report
    // itself, for the calls that write RTF shapes directly.
    body(h, QueryReport_Get(h));
    // Ending the report comes before reading the file back, as the end writes the closing brace.
    QueryReport_End(h);
    return slurp(fs::exists(file) ? file : file + ".rtf"); // a name without '.' gets ".rtf"
}

// The part of a document after its start file.
std::string afterStart(const std::string &doc, const std::string &start) {
    // An expectation, not an assertion, so the rest is still returned and compared. The minimum in
    // the next statement keeps substr from throwing when the document is shorter than the start
    // file, for instance empty after a failed creation.
    EXPECT_EQ(doc.compare(0, start.size(), start), 0) << "the document does not begin with the start file";
    return doc.substr(std::min(start.size(), doc.size()));
}

// Runs the escaping alone, without a report, by giving it a stream that writes to memory. A
// negative length means up to the NUL. The result includes the newline that ends each string.
std::string rtfString(const char *text, int length) {
    char *buffer = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&buffer, &size);
    QueryReport_RtfString(f, text, length);
    // The buffer and its size are dependable only after the stream is flushed or closed, so the
    // close comes before the copy. The buffer was allocated by the stream and is the caller's to
    // free.
    std::fclose(f);
    std::string s(buffer, size);
    std::free(buffer);
    return s;
}

// The values of a shape property in document order.
std::vector<std::string> property(const std::string &doc, const std::string &name) {
    // Position i is the i-th place that carries the property, not the i-th shape. With one plain
    // frame, relLeft starts with the frame's outline, whereas fFlipH has an earlier entry for the
    // group itself and so is one longer.
    std::vector<std::string> out;
    // The name goes into the pattern unescaped, which holds for names made of letters. The value
    // ends at the first closing brace.
    const std::regex re("\\{\\\\sp\\{\\\\sn " + name + "\\}\\{\\\\sv ([^}]*)\\}\\}");
    for (auto it = std::sregex_iterator(doc.begin(), doc.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

// A drawable whose RTF form is `draw` on a frame of w x h units.
struct Fake {
    // Has to stay the first member: the class functions receive a QueryDrawable pointer and cast
    // it back to Fake, which works only while both share one address.
    QueryDrawable header;
    const char *title;
    int w, h;
    std::function<void(QueryReport *)> draw;
    // Counts layout calls, so a test can prove that each output lays the drawable out once.
    int layouts = 0;
};
const char *fakeLabel(QueryDrawable *d) { return reinterpret_cast<Fake *>(d)->title; }
// Stands in for a real layout and checks what the report hands it: mode 0, the print fonts and an
// area of 10000 by 10000 units to fit in. The wanted size is returned through the last two numbers
// of rect.
int fakeLayout(QueryDrawable *d, int rect[4], QueryFontMetrics *fonts, int mode) {
    Fake *f = reinterpret_cast<Fake *>(d);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(fonts, query_print_fonts);
    EXPECT_EQ(rect[2], 10000);
    EXPECT_EQ(rect[3], 10000);
    f->layouts += 1;
    rect[2] = f->w, rect[3] = f->h;
    return 0;
}
// Follows the order of a frame: start with the size, then the title, the shapes, and the stop,
// which takes the caption. Shapes have to fall between start and stop.
int fakeWriteRTF(QueryDrawable *d, QueryReport *r) {
    Fake *f = reinterpret_cast<Fake *>(d);
    QueryReport_RtfFrameStart(r, f->w, f->h);
    QueryReport_RtfTitle(r, f->title);
    // An empty std::function throws when called, and fake() leaves draw empty by default.
    if (f->draw) f->draw(r);
    QueryReport_RtfFrameStop(r, f->title);
    return 1;
}
// Filled by position: the label is third, the layout fourth and the RTF writer last. The null
// slots are operations these tests never reach, so a change to the class's layout has to be
// followed here.
const QueryDrawableClass kFakeClass = {nullptr, nullptr, fakeLabel, fakeLayout, nullptr,
                                       nullptr, nullptr, nullptr,   nullptr,    fakeWriteRTF};
// The braces zero the header and the other members before the few that matter are set. Callers
// keep the returned object alive for as long as a report may use the address of its header.
Fake fake(const char *title, int w, int h, std::function<void(QueryReport *)> draw = nullptr) {
    Fake f{};
    f.header.cls = &kFakeClass;
    f.title = title;
    f.w = w, f.h = h;
    f.draw = std::move(draw);
    return f;
}

// Every shape kind at least once, inside a 500 x 300 frame.
void everyShape(QueryReport *r) {
    // The three lines run down to the right, back both ways, and up to the right. The first two
    // need no flip and the third needs a vertical one, so both forms get written.
    QueryReport_RtfLine(r, 10, 50, 200, 60);
    QueryReport_RtfLine(r, 200, 100, 10, 90);
    QueryReport_RtfLine(r, 60, 280, 120, 200);
    const int points[] = {20, 150, 60, 120, 100, 170, 140, 130};
    // The pen applies to the shapes drawn after it, so it is set for the polyline and given back
    // with -1 and -1 before the rectangle. The first number is a width in points, the second a
    // colour number.
    QueryReport_RtfPen(r, 2.0f, 12);
    QueryReport_RtfPolyline(r, points, 4, -1);
    QueryReport_RtfPen(r, -1.0f, -1);
    QueryReport_RtfRect(r, 220, 60, 60, 40, 0);
    QueryReport_RtfEllipse(r, 340, 80, 80, 50, 3);
    // The two angles are a start and an extent, not an end: 0 + 90, then 90 + 200, then 290 + 70
    // reach 360, so the three arcs go once round. The last has fill -1 and is an open curve
    // instead of a wedge.
    QueryReport_RtfArc(r, 420, 200, 120, 100, 0.0f, 90.0f, 5);
    QueryReport_RtfArc(r, 420, 200, 120, 100, 90.0f, 200.0f, 7);
    QueryReport_RtfArc(r, 420, 200, 140, 120, 290.0f, 70.0f, -1);
    // The last argument says which point of the text x stands for: 0 its left end, 1 its middle, 2
    // its right end. The texts hold braces and a backslash, so the escapes are tried inside shapes
    // too.
    QueryReport_RtfText(r, "left {text}", 20, 220, 0);
    QueryReport_RtfText(r, "centred \\ text", 150, 240, 1);
    QueryReport_RtfText(r, "right", 300, 260, 2);
    QueryReport_RtfButton(r, "a button label that wraps", 10, 180, 180, 90, 60);
}

// Each third row has a name with braces and the others one with a Latin-1 byte, so long tables
// exercise the escapes in their cells. The caller owns the table and must destroy it.
QueryTable *smallTable(const char *title, int rows) {
    const QueryType *types[] = {query_StringType, query_IntegerType, query_NumberType};
    const char *names[] = {"name {n}", "lines", "cover\\age"};
    const char *widths[] = {"12", "6", "6.2"};
    QueryTable *t = QueryTable_Create(title, 3, types, names, widths);
    for (int i = 0; i < rows; ++i) {
        std::string name = i % 3 == 0 ? "f{" + std::to_string(i) + "}" : "caf\xe9_" + std::to_string(i);
        float cover = (i % 10) / 10.0f;
        uint32_t bits;
        // The cell wants the float's bit pattern. A cast from float would convert the number
        // instead and turn 0.9 into 0. The pattern passes through a 32-bit integer to fill the low
        // bits of the value.
        std::memcpy(&bits, &cover, sizeof bits);
        CQL_Value values[] = {CQL_FromPtr(const_cast<char *>(name.c_str())), CQL_FromInt(i * 7),
                              static_cast<CQL_Value>(bits)};
        QueryTable_AddRow(t, values, nullptr);
    }
    return t;
}

// The three charts with a few rows each (owned by the caller).
struct Charts {
    QueryHisto *histo;
    QueryPie *pie;
    QueryKiviat *kiviat;
    Charts() {
        // The scale runs from 0 to 300 in steps of 50, and the rows are chosen to leave it: 317
        // and 400 lie above the maximum and -5 below the minimum.
        histo = QueryHisto_Create("Sizes {h}", 2, nullptr, 40, "loc complexity", 20, "6", 0, 300, 50);
        const float a[] = {317, 25}, b[] = {160, 400}, c[] = {-5, 90};
        QueryHisto_AddRow(histo, "write_list2", a, nullptr);
        QueryHisto_AddRow(histo, "copy", b, nullptr);
        QueryHisto_AddRow(histo, "eval_page", c, nullptr);
        pie = QueryPie_Create("Modules", 220, 160, "14");
        const char *modules[] = {"src/lexer.c", "src/main.c", "src/html.c", "src/eval.c", "src/table.c"};
        for (int i = 0; i < 5; ++i) QueryPie_AddRow(pie, modules[i], 10.0f + 7 * i, nullptr);
        const char *axes[] = {"loc", "complexity", "coverage"};
        // Three levels for each axis in turn: loc 0, 150, 300, then complexity 0, 15, 30, then
        // coverage 0, 0.5, 1. The first row's 317 lies beyond its outermost level.
        const float levels[] = {0, 150, 300, 0, 15, 30, 0, 0.5f, 1};
        kiviat = QueryKiviat_Create("Shape", 3, 3, axes, levels, 260, 260, "14");
        const float r1[] = {317, 25, 0.5f}, r2[] = {100, 5, 0.9f};
        QueryKiviat_AddRow(kiviat, "write_list2", r1, nullptr);
        QueryKiviat_AddRow(kiviat, "copy", r2, nullptr);
    }
    ~Charts() {
        QueryHisto_Destroy(histo);
        QueryPie_Destroy(pie);
        QueryKiviat_Destroy(kiviat);
    }
    // The order is part of the expected documents. The report only borrows the charts, so the
    // object must outlive the call.
    void report(int h) {
        QueryReport_Drawable(h, &histo->header, 0, 0);
        QueryReport_Drawable(h, &pie->header, 0, 0);
        QueryReport_Drawable(h, &kiviat->header, 0, 0);
    }
};

} // namespace

TEST(RtfReport, DocumentIsTheStartFileThenStyledParagraphsThenTheClosingBrace) {
    // With a style file holding only Normal, every other style is the default.
    Home home("Normal\t\\s0\\qj\\f0\\fs22\n", kStart);
    TempDir out;
    // The title given at creation becomes the first paragraph. The title and the heading find no
    // style in the file and fall back to \nowidctlpar, while the paragraph with a null style takes
    // Normal.
    const std::string doc = document(out / "r.rtf", "T", [](int h, QueryReport *) {
        QueryReport_SectionStart(h, "S", nullptr);
        QueryReport_ParagraphStart(h, "P", nullptr);
    });
    EXPECT_EQ(afterStart(doc, kStart),
              "\\pard\\plain \\nowidctlpar {\nT\n\\par }\n"
              "\\pard\\plain \\nowidctlpar {\nS\n\\par }\n"
              "\\pard\\plain \\s0\\qj\\f0\\fs22 {\nP\n\\par }\n"
              "}\n");
}

TEST(RtfReport, HeadingLevelsStylesPagesLinksAndAnchors) {
    Home home("Heading1 \\s1\\b\nHeading2   \\s2\\i\nNote\t\\s9\nNormal \\s0\nNormal \\s0\\qj\n", kStart);
    TempDir out;
    // A null title writes no title paragraph, so the document goes straight from the start file to
    // the first heading.
    const std::string doc = document(out / "r", nullptr, [](int h, QueryReport *) {
        QueryReport_SectionStart(h, "One", nullptr);
        QueryReport_SectionStart(h, "One.One", nullptr);
        // An anchor leaves nothing in the RTF, and a link keeps its text but loses its target, as
        // the expected document shows.
        QueryReport_Anchor(h, "here");
        QueryReport_ParagraphStart(h, "A", "Note");
        // Continuing adds a line to the open paragraph, so A, B and C share one group and the
        // style Note. With no paragraph open, as for D below, the same call starts one in Normal.
        QueryReport_ParagraphCont(h, "B");
        QueryReport_ParagraphLink(h, "C", "target.html");
        QueryReport_SectionEnd(h);
        QueryReport_NewPage(h);
        // A style named here replaces the one the nesting level would give: this section stands at
        // level two but uses Note, not Heading2.
        QueryReport_SectionStart(h, "Styled", "Note");
        QueryReport_ParagraphCont(h, "D");
    });
    EXPECT_TRUE(fs::exists(out / "r.rtf"));
    // Normal is in the style file twice and the later entry counts, so D is written with \s0\qj
    // and not \s0. Names and values may be separated by tabs or by several blanks.
    EXPECT_EQ(afterStart(doc, kStart),
              "\\pard\\plain \\s1\\b {\nOne\n\\par }\n"
              "\\pard\\plain \\s2\\i {\nOne.One\n\\par }\n"
              "\\pard\\plain \\s9 {\nA\nB\nC\n\\par }\n"
              "\\page\n"
              "\\pard\\plain \\s9 {\nStyled\n\\par }\n"
              "\\pard\\plain \\s0\\qj {\nD\n\\par }\n"
              "}\n");
}

TEST(RtfReport, StringEscapesEveryByteAsTheTableSays) {
    EXPECT_EQ(rtfString("\tx", -1), "\\tab x\n");
    EXPECT_EQ(rtfString("a\nb", -1), "a\\line b\n");
    EXPECT_EQ(rtfString("{a\\b}", -1), "\\{a\\\\b\\}\n");
    EXPECT_EQ(rtfString("abcdef", 3), "abc\n");
    EXPECT_EQ(rtfString("ab", 10), "ab\n"); // a length never reads past the NUL
    EXPECT_EQ(rtfString(nullptr, -1), "\n");
    // Restates the escape rules independently of the writer: ranges written as two hex digits, a
    // few bytes with words of their own, and the rest unchanged. Both ends of each range belong to
    // it.
    auto escaped = [](int c) {
        static const int hex[][2] = {{169, 169}, {174, 174}, {180, 182}, {188, 196}, {198, 207},
                                     {209, 214}, {216, 221}, {224, 239}, {241, 246}, {248, 253}};
        for (auto &r : hex)
            if (c >= r[0] && c <= r[1]) {
                // Room for the longest form: a backslash, a quote, two digits and the NUL take
                // five bytes.
                char b[8];
                std::snprintf(b, sizeof b, "\\'%02x", c);
                return std::string(b);
            }
        switch (c) {
        case 9: return std::string("\\tab ");
        case 10: return std::string("\\line ");
        case '\\': return std::string("\\\\");
        case '{': return std::string("\\{");
        case '}': return std::string("\\}");
        case 160: return std::string("\\~");
        case 171: return std::string("\\ldblquote ");
        case 187: return std::string("\\rdblquote ");
        // Bytes outside the ranges are expected raw, even above 127. For example 240 falls between
        // the ranges ending at 239 and starting at 241, and comes out as itself.
        default: return std::string(1, static_cast<char>(c));
        }
    };
    // Starts at 1, because a zero byte would end the text. Where char is signed, the values from
    // 128 reach the writer as negative characters, so the loop covers that as well.
    for (int c = 1; c < 256; ++c) {
        const char text[] = {static_cast<char>(c), 0};
        EXPECT_EQ(rtfString(text, -1), escaped(c) + "\n") << "byte " << c;
    }
    EXPECT_EQ(rtfString("\xe9t\xe9", -1), "\\'e9t\\'e9\n");
}

TEST(RtfReport, FramesShrinkToTheTextWidthForTheRestOfTheReport) {
    TempDir out;
    const std::string doc = document(out / "r.rtf", nullptr, [](int, QueryReport *r) {
        // A unit is 15 twips at first and the text is 9200 twips wide, so 613 units fit. For 1226
        // units 15 x 613 / 1226 is 7.5, cut to 7, which makes the frame 1226 x 7 = 8582 twips
        // wide.
        QueryReport_RtfFrameStart(r, 1226, 100); // 613 units fit: 7 twips a unit from now on
        QueryReport_RtfFrameStop(r, "wide");
        EXPECT_FLOAT_EQ(query::rtf::asRtf(r)->twipsPerUnit, 7.0f);
        // The font scale keeps the exact ratio instead of the cut one: 1.33 x 613 / 1226 = 0.665.
        EXPECT_NEAR(query::rtf::asRtf(r)->fontScale, 0.665f, 1e-6);
        // This frame would fit at 15 twips a unit, but the smaller scale stays: 100 by 50 units
        // come out as 700 by 350 twips.
        QueryReport_RtfFrameStart(r, 100, 50);
        QueryReport_RtfText(r, "x", 10, 20, 0);
        QueryReport_RtfFrameStop(r, "narrow");
        QueryReport_RtfFrameStart(r, 20000, 10); // 15 x 613 / 20000 is 0: still one twip a unit
        QueryReport_RtfFrameStop(r, "very wide");
        EXPECT_FLOAT_EQ(query::rtf::asRtf(r)->twipsPerUnit, 1.0f);
        EXPECT_EQ(query::rtf::asRtf(r)->frameCount, 3);
    });
    EXPECT_NE(doc.find("\\shpleft0\\shptop0\\shpright8582\\shpbottom700\n"), std::string::npos);
    EXPECT_NE(doc.find("\\shpleft0\\shptop0\\shpright700\\shpbottom350\n"), std::string::npos);
    EXPECT_NE(doc.find("\\shpleft0\\shptop0\\shpright20000\\shpbottom10\n"), std::string::npos);
    // The label font's 12 points at 0.665: \fs8.
    EXPECT_NE(doc.find("{\\shptxt \\pard\\plain\\ql \\fs8{\nx\n\\par}}\n}}\n"), std::string::npos);
    // Frame ids, then each frame's outline, count up from 1026.
    EXPECT_EQ(property(doc, "groupRight"), (std::vector<std::string>{"8582", "700", "20000"}));
    // A frame uses one id for its group and one for its outline, and the text box takes another.
    // So the three frames have 1026 and 1027, 1028 to 1030, and 1031 and 1032. Readers need ids
    // that don't repeat.
    std::vector<int> ids;
    const std::regex id("shplid(\\d+)");
    for (auto it = std::sregex_iterator(doc.begin(), doc.end(), id); it != std::sregex_iterator(); ++it)
        ids.push_back(std::stoi((*it)[1]));
    EXPECT_EQ(ids, (std::vector<int>{1026, 1027, 1028, 1029, 1030, 1031, 1032}));
    EXPECT_EQ(rtfcheck::problems(doc), "");
}

TEST(RtfReport, ShapesTakeTheirPlaceInTwipsWithFillsLinesAndPens) {
    Home home("Color3 55295\nColor12 255\n", kStart);
    TempDir out;
    const std::string doc = document(out / "r.rtf", nullptr, [](int, QueryReport *r) {
        QueryReport_RtfFrameStart(r, 300, 200);
        QueryReport_RtfLine(r, 10, 50, 0, 0); // both ways back: the same segment, unflipped
        QueryReport_RtfLine(r, 0, 50, 10, 0); // upward: flipped vertically
        QueryReport_RtfRect(r, 5, 6, 7, 8, -1);
        // The first two numbers are the centre. Width and height are halved as integers, so 21 by
        // 11 reaches 10 and 5 units each way: 40 to 60 across and 35 to 45 down, or 600 to 900 and
        // 525 to 675 twips.
        QueryReport_RtfEllipse(r, 50, 40, 21, 11, 3);
        QueryReport_RtfPen(r, 0.5f, 12);
        // The points span 10 to 40 across and 5 to 25 down, which gives a box from 150 to 600 and
        // 75 to 375 twips. Vertices are relative to that box: the first is (0, (20 - 5) x 15) =
        // (0,225).
        const int points[] = {10, 20, 30, 5, 40, 25};
        QueryReport_RtfPolyline(r, points, 3, 4);
        QueryReport_RtfPolyline(r, points, 0, 4); // nothing
        QueryReport_RtfPen(r, -1.0f, -1);
        QueryReport_RtfFrameStop(r, "c");
    });
    // Outline, two lines, rectangle, ellipse, polyline.
    EXPECT_EQ(property(doc, "relLeft"), (std::vector<std::string>{"0", "0", "0", "75", "600", "150"}));
    // The first entry belongs to the frame's outline. The rectangle's top is 6 x 15 = 90 and the
    // polyline's is its highest point, 5 x 15 = 75.
    EXPECT_EQ(property(doc, "relTop"), (std::vector<std::string>{"0", "0", "0", "90", "525", "75"}));
    EXPECT_EQ(property(doc, "relRight"), (std::vector<std::string>{"4500", "150", "150", "180", "900", "600"}));
    EXPECT_EQ(property(doc, "relBottom"), (std::vector<std::string>{"3000", "750", "750", "210", "675", "375"}));
    // The frame's own flips come first.
    EXPECT_EQ(property(doc, "fFlipH"), (std::vector<std::string>{"0", "0", "0", "0", "0", "0", "0"}));
    // The fourth entry is the upward line, as the group and the outline come before the two lines.
    // A line's box has no direction of its own, so without the flip it would be drawn along the
    // other diagonal.
    EXPECT_EQ(property(doc, "fFlipV"), (std::vector<std::string>{"0", "0", "0", "1", "0", "0", "0"}));
    EXPECT_EQ(property(doc, "shapeType"), (std::vector<std::string>{"1", "20", "20", "1", "3", "0"}));
    // A negative fill writes fFilled 0 and no colour; colour 3 is the style
    // file's, colour 4 (missing there) is 1.
    EXPECT_EQ(property(doc, "fillColor"), (std::vector<std::string>{"55295", "1"}));
    EXPECT_EQ(property(doc, "lineColor"), (std::vector<std::string>{"255"}));
    // Line widths are in EMUs, 12700 to a point, so the half-point pen gives 6350. Shapes drawn
    // before the pen was set write neither a width nor a colour.
    EXPECT_EQ(property(doc, "lineWidth"), (std::vector<std::string>{"6350"}));
    // The spelling of the property name is the RTF format's own and must not be corrected. The
    // value starts with the size of an entry in bytes and the number of entries.
    EXPECT_EQ(property(doc, "pVerticies"), (std::vector<std::string>{"8;3;(0,225);(300,0);(450,300)"}));
    // Seven entries follow the two leading numbers. The move 16384 and each 1 use one vertex,
    // three in all, which matches the vertex list; 44032 uses none, and 32768 ends the path.
    EXPECT_EQ(property(doc, "pSegmentInfo"), (std::vector<std::string>{"2;7;16384;44032;1;44032;1;44032;32768"}));
    EXPECT_EQ(property(doc, "geoRight"), (std::vector<std::string>{"450"}));
    EXPECT_EQ(property(doc, "geoBottom"), (std::vector<std::string>{"300"}));
    EXPECT_EQ(rtfcheck::problems(doc), "");
}

TEST(RtfReport, ArcsAreWedgesWhenFilledAndCurvesWhenNot) {
    TempDir out;
    const std::string doc = document(out / "r.rtf", nullptr, [](int, QueryReport *r) {
        QueryReport_RtfFrameStart(r, 300, 200);
        QueryReport_RtfArc(r, 100, 100, 80, 40, 0.0f, 90.0f, 2);   // quarter wedge
        QueryReport_RtfArc(r, 100, 100, 80, 40, 90.0f, 10.0f, -1); // short curve
        QueryReport_RtfFrameStop(r, "c");
    });
    const auto vertices = property(doc, "pVerticies");
    // Asserted, because the checks below index the list and would read past its end if an arc were
    // missing.
    ASSERT_EQ(vertices.size(), 2u);
    // The ellipse box is 1200 x 600 twips: the wedge runs from the centre to
    // 3 o'clock, along 18 steps to 12 o'clock and back to the centre.
    EXPECT_EQ(vertices[0].substr(0, 22), "8;21;(600,300);(1200,3");
    // Eighteen steps over 90 degrees are 5 degrees each. They make 19 points on the curve, and the
    // centre at both ends brings the count to 21.
    EXPECT_NE(vertices[0].find(";(600,0);(600,300)"), std::string::npos) << vertices[0];
    // Ten degrees take two steps and so three vertices, with no centre, as the arc is unfilled.
    // The second point is at 95 degrees: 600 + 600 x cos 95 is about 547.7, cut to 547.
    EXPECT_EQ(vertices[1].substr(0, 17), "8;3;(600,0);(547,");
    // Index 0 is the frame's outline. The wedge's box is that of the whole ellipse, not just the
    // drawn part: the left edge is 100 - 80 / 2 = 60 units, or 900 twips, though the wedge lies
    // right of the centre.
    EXPECT_EQ(property(doc, "relLeft")[1], "900");
    // The short curve stays at the top of its ellipse, yet its box reaches down to 100 + 40 / 2 =
    // 120 units, or 1800 twips.
    EXPECT_EQ(property(doc, "relBottom")[2], "1800");
    EXPECT_EQ(rtfcheck::problems(doc), "");
}

TEST(RtfReport, ButtonsAndTextsAreTextBoxesInTheLabelFont) {
    TempDir out;
    // A reference and not a copy: the metrics are set up inside document(), and the values are
    // read from it only after that call.
    const QueryFontMetrics &label = query_print_fonts[QUERY_FONT_LABEL];
    const std::string doc = document(out / "r.rtf", nullptr, [](int, QueryReport *r) {
        QueryReport_RtfFrameStart(r, 300, 200);
        // The first number is the most characters a line may hold, followed by the left and top
        // edges, the width and the height. 25 letters at 10 a line give pieces of 10, 10 and 5.
        QueryReport_RtfButton(r, "abcdefghijklmnopqrstuvwxy", 10, 10, 20, 100, 40);
        QueryReport_RtfButton(r, "xyz", 0, 10, 80, 100, 40); // below 1 counts as 1
        QueryReport_RtfText(r, "mid", 100, 150, 1);
        QueryReport_RtfText(r, "end", 100, 150, 2);
        QueryReport_RtfFrameStop(r, "c");
    });
    // Font sizes in RTF are in half points. The label size is multiplied by 1.33 and rounded to
    // the nearest whole number, as the writer is expected to do.
    const int fs = static_cast<int>(std::floor(label.size * 1.33f + 0.5));
    // Each line of a button is a text box of its own holding one paragraph,
    // one label line high, 5 units in and the first 3 units down.
    const std::string box = "{\\shptxt \\pard\\plain \\fs" + std::to_string(fs) + "{\n";
    for (const char *piece : {"abcdefghij", "klmnopqrst", "uvwxy", "x", "y", "z"})
        EXPECT_NE(doc.find(box + piece + "\n\\par}}\n}}\n"), std::string::npos) << piece;
    // Eight text boxes: three lines for each button and the two texts. The inner margin has to be
    // zero, because the positions below are worked out for text that begins at the edge of its
    // box.
    EXPECT_EQ(property(doc, "dxTextLeft"), std::vector<std::string>(8, "0"));
    // A button is its frame, then a text box without a line for each line.
    EXPECT_EQ(property(doc, "shapeType"),
              (std::vector<std::string>{"1", "1", "202", "202", "202", "1", "202", "202", "202", "202", "202"}));
    EXPECT_EQ(property(doc, "fLine"),
              (std::vector<std::string>{"1", "1", "0", "0", "0", "1", "0", "0", "0", "0", "0"}));
    const int lh = label.ascent + label.descent;
    // Index 0 is the outline and 1 the first button's frame, so 2 is its first line of text. The
    // line runs from 10 + 5 to 10 + 100 - 5 units, a margin of 5 on each side.
    EXPECT_EQ(property(doc, "relLeft")[2], std::to_string(15 * 15));
    EXPECT_EQ(property(doc, "relRight")[2], std::to_string(105 * 15));
    // The boxes touch: the bottom of line k is the top of line k + 1, with the first top at 20 + 3
    // = 23 units.
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(property(doc, "relTop")[2 + k], std::to_string((23 + k * lh) * 15)) << k;
        EXPECT_EQ(property(doc, "relBottom")[2 + k], std::to_string((23 + (k + 1) * lh) * 15)) << k;
    }
    EXPECT_EQ(property(doc, "relBottom")[1], "900");
    // The width is estimated as characters times the label's character width. Indexes 9 and 10 are
    // the two texts, after the outline and two buttons of four shapes each. The centred one starts
    // half its width left of x, the right-aligned one its full width.
    const int tw = 3 * label.charWidth;
    EXPECT_EQ(property(doc, "relLeft")[9], std::to_string((100 - tw / 2) * 15));
    EXPECT_EQ(property(doc, "relLeft")[10], std::to_string((100 - tw) * 15));
    // The given y is the middle of the text's height, so the box starts half the font size above
    // it.
    EXPECT_EQ(property(doc, "relTop")[9], std::to_string((150 - label.size / 2) * 15));
    EXPECT_NE(doc.find("\\pard\\plain\\qc \\fs"), std::string::npos);
    EXPECT_NE(doc.find("\\pard\\plain\\qr \\fs"), std::string::npos);
    EXPECT_EQ(rtfcheck::problems(doc), "");
}

TEST(RtfReport, DrawablesAreLaidOutInOnePieceAndWriteTheirFrame) {
    TempDir out;
    Fake chart = fake("Chart {1}", 200, 100, everyShape);
    const std::string doc = document(out / "r.rtf", nullptr, [&](int h, QueryReport *) {
        QueryReport_ParagraphStart(h, "open", nullptr);
        QueryReport_Drawable(h, &chart.header, 1, 1);
        // The cast works because a graph is reached through the same drawable header, so the fake
        // can pose as one. The name passed here must not turn up in the document; the caption
        // comes from the drawable.
        QueryReport_Graph(h, reinterpret_cast<QueryGraph *>(&chart.header), "unused", 0, 0);
    });
    // Once for Drawable and once for Graph. The layout function itself checks that the call with 1
    // and 1 still asks for mode 0 and the full area.
    EXPECT_EQ(chart.layouts, 2);
    // The paragraph is closed first; each frame ends with its caption.
    // The frame is alone in a paragraph whose one line is exactly as high as
    // the frame (100 units), kept with its caption, and lies over that line.
    EXPECT_NE(doc.find("open\n\\par }\n\\pard\\plain \\sl-1500\\slmult0\\keepn\n{\\shpgrp"), std::string::npos);
    EXPECT_NE(doc.find("\\shpwr3\\shplockanchor"), std::string::npos);
    EXPECT_NE(doc.find("}}\\par\n\\pard\\plain \\s16"), std::string::npos);
    EXPECT_NE(doc.find("Chart \\{1\\}\n\\par}\n"), std::string::npos);
    EXPECT_EQ(doc.find("unused"), std::string::npos);
    EXPECT_EQ(rtfcheck::problems(doc), "");
}

TEST(RtfReport, ChartsDrawTheirOnePictureAsFramesWithSeriesColours) {
    Home home(
        "Color0 100\nColor1 101\nColor2 102\nColor3 103\nColor4 104\nColor10 0\n"
        "PictureTitle \\s16\n",
        kStart);
    TempDir out;
    Charts charts;
    // The charts are created before the report and destroyed after it, so they are alive while the
    // document is written.
    const std::string doc = document(out / "r.rtf", nullptr, [&](int h, QueryReport *) { charts.report(h); });
    EXPECT_EQ(rtfcheck::problems(doc), "");
    // One frame each, captioned with the chart's title.
    EXPECT_EQ(property(doc, "groupRight").size(), 3u);
    for (const char *caption : {"Sizes \\{h\\}", "Modules", "Shape"})
        EXPECT_NE(doc.find("}}\\par\n\\pard\\plain \\s16 {\n" + std::string(caption) + "\n\\par}\n"),
                  std::string::npos)
            << caption;
    // Bars take colours 0 and 1 (a value under the minimum is a stub, one
    // over the maximum a clipped bar), slices 0 to 4 as wedges, the Kiviat
    // swatches 0 and 1; series lines are 2 points wide.
    const auto fills = property(doc, "fillColor");
    // Colour 0 appears for the first series in each of the three rows, for the first slice and for
    // the first Kiviat swatch. Only the pie has five members, so colour 4 is found once.
    EXPECT_EQ(std::count(fills.begin(), fills.end(), "100"), 3 + 1 + 1);
    EXPECT_EQ(std::count(fills.begin(), fills.end(), "101"), 3 + 1 + 1);
    EXPECT_EQ(std::count(fills.begin(), fills.end(), "104"), 1);
    const auto widths = property(doc, "lineWidth");
    // Two points are 2 x 12700 = 25400, and only the lines of the two Kiviat rows have that width.
    EXPECT_EQ(std::count(widths.begin(), widths.end(), "25400"), 2);
    // The histogram's tick numbers are text boxes ending 9 units left of the axis.
    EXPECT_NE(doc.find("{\\shptxt \\pard\\plain\\qr \\fs16{\n   300\n"), std::string::npos);
    for (const char *label : {"write_list2", "src/table.c", "complexity"})
        EXPECT_NE(doc.find(label), std::string::npos) << label;
}

// Charts take the style file's colours unless QUERY_CHART_COLOURS says
// grey: then every series fill and line is the grey level PostScript gives
// it (series i of n: i/n of white, n at most 10), Kiviat lines still 2 points
// wide. "colour" and a bad value (a warning) are the default, byte for byte.
TEST(RtfReport, ChartColoursOptionTurnsChartsGreyAndBack) {
    Home home("Color0 100\nColor1 101\nColor2 102\nColor3 103\nColor4 104\nColor10 0\n", kStart);
    TempDir out;
    Charts charts;
    struct Case {
        const char *option;
        bool grey;
        bool warned;
    } cases[] = {{nullptr, false, false}, {"colour", false, false}, {"grey", true, false}, {"purple", false, true}};
    // Filled by the first case, the one without the option, and the reference for the later ones.
    // That case must therefore stay first in the list.
    std::string coloured;
    for (const Case &c : cases) {
        const std::string what = c.option ? c.option : "unset";
        Fast_SetStringOption("QUERY_CHART_COLOURS", c.option);
        Shown shown;
        const std::string doc = document(out / (what + ".rtf"), nullptr,
                                         [&](int h, QueryReport *) { charts.report(h); });
        // Unset before the checks, so the option doesn't carry over into the next case or another
        // test.
        Fast_SetStringOption("QUERY_CHART_COLOURS", nullptr);
        EXPECT_EQ(rtfcheck::problems(doc), "") << what;
        // Compares two truth values, so a warning that appears without cause fails as much as one
        // that is missing.
        EXPECT_EQ(shown.all().find("QUERY_CHART_COLOURS") != std::string::npos, c.warned)
            << what << ": " << shown.all();
        if (c.warned) {
            EXPECT_NE(shown.all().find("\"purple\"; the default colour"), std::string::npos) << shown.all();
        }
        if (!c.option) coloured = doc;
        const auto widths = property(doc, "lineWidth");
        EXPECT_EQ(std::count(widths.begin(), widths.end(), "25400"), 2) << what; // the Kiviat rows
        if (!c.grey) {
            EXPECT_EQ(doc, coloured) << what;
            continue;
        }
        // Line colours are added to the fills because grey must hold for both; a coloured outline
        // around a grey fill would otherwise pass.
        std::vector<std::string> colours = property(doc, "fillColor");
        for (const std::string &v : property(doc, "lineColor")) colours.push_back(v);
        // One byte stands for the whole colour once all three are known to be equal. Of two bars
        // the second is 1/2 of 255, rounded to 128; of five slices the levels are fifths: 0, 51,
        // 102, 153 and 204.
        std::set<long> greys;
        for (const std::string &v : colours) {
            const long n = std::stol(v);
            // A colour packs three bytes, and grey means all are equal, as in 128 x 65536 + 128 x
            // 256 + 128. The last part isn't reduced, so a number with more than 24 bits fails
            // too.
            EXPECT_TRUE(n % 256 == (n >> 8) % 256 && n % 256 == n >> 16) << v << " is no grey";
            greys.insert(n % 256);
        }
        // Two bars: black and half grey; five slices: fifths.
        for (long level : {0L, 128L, 51L, 102L, 153L, 204L}) EXPECT_EQ(greys.count(level), 1u) << level;
        for (const char *styleColour : {"100", "101", "104"})
            EXPECT_EQ(std::count(colours.begin(), colours.end(), styleColour), 0) << styleColour;
    }
}

// A graph whose labels fitting to the text width would make smaller than
// QUERY_GRAPH_MIN_LABEL is drawn at the scale that keeps them that large, in
// page tiles in reading order: a frame a tile, each no wider than the text
// and on a page of its own, captioned with the graph's name and its row and
// column, the tiles overlapping so that every label is whole in one of them.
// Without the option, with a graph that fits, or with a bad value (a
// warning) the graph is one fitted frame as before.
TEST(RtfReport, LargeGraphPrintsInPageTilesWithTheMinimumLabelSize) {
    const char *cql = std::getenv("QUERY_CQL");
    ASSERT_NE(cql, nullptr);
    TempDir dir;
    {
        // The stream is closed at the end of its block, before the program reads the file.
        std::ofstream t(dir.path / "big.tsv");
        t << "node1:integer\tname\ttype:integer\tnode2:integer\n";
        // Each node links to the one 7 further on, and the last seven have 0 for no link. That
        // makes 160 labels in long chains, far too large for one page at a readable size.
        for (int i = 1; i <= 160; ++i) t << i << "\tnode_" << i << "\t1\t" << (i + 7 <= 160 ? i + 7 : 0) << "\n";
    }
    std::ofstream(dir.path / "small.tsv")
        << "node1:integer\tname\ttype:integer\tnode2:integer\n1\ta\t1\t2\n2\tb\t1\t0\n";
    std::ofstream(dir.path / "g.cql")
        << "let g = load(QueryDataFile(param(\"table\")), \"g\");\n"
           "let r = ReportCreate(\"Tiles\", \"t\", \"rtf\");\n"
           "GraphReport(r, g, \"Big\", 1, 0, 0);\nParagraph(r, \"After.\");\nReportEnd(r);\n";
    struct Case {
        const char *option, *table;
        bool tiles;
        bool warned;
    } cases[] = {
        {nullptr, "big.tsv", false, false},
        {"6", "big.tsv", true, false},
        {"6", "small.tsv", false, false},
        {"tiny", "big.tsv", false, true},
    };
    for (const Case &c : cases) {
        const std::string what = std::string(c.option ? c.option : "-") + " " + c.table;
        // Run as a separate program, so that the option comes in through the command line and ends
        // with the process. Each case overwrites the log and t.rtf, which is why both are read
        // back inside the loop.
        const std::string run = "cd '" + dir.path.string() + "' && '" + cql + "'" +
                                (c.option ? std::string(" --option QUERY_GRAPH_MIN_LABEL=") + c.option : "") +
                                " --data-dir . g.cql table=" + c.table + " >log 2>&1";
        ASSERT_EQ(std::system(run.c_str()), 0) << what << slurp(dir / "log");
        EXPECT_EQ(slurp(dir / "log").find("QUERY_GRAPH_MIN_LABEL has the bad value") != std::string::npos, c.warned)
            << what << ": " << slurp(dir / "log");
        const std::string doc = slurp(dir / "t.rtf");
        EXPECT_EQ(rtfcheck::problems(doc), "") << what;
        // The frames, each with its caption and its labels.
        struct Frame {
            std::string caption;
            int width = 0, height = 0;
            std::vector<std::pair<int, std::string>> labels; // font size, text
        };
        std::vector<Frame> frames;
        // The group's right and bottom edges give the frame's size, as its left and top are 0. A
        // label is the text after a font size. The caption is the first paragraph after the
        // group's closing braces.
        const std::regex group("\\\\shpright(\\d+)\\\\shpbottom(\\d+)"), label("\\\\fs(\\d+)\\{\n([^\n]*)\n\\\\par"),
            caption("\\}\\}\\\\par\n\\\\pard\\\\plain [^{]*\\{\n([^\n]*)\n\\\\par\\}");
        for (size_t at = doc.find("{\\shpgrp"); at != std::string::npos;) {
            const size_t next = doc.find("{\\shpgrp", at + 1);
            // A part runs from one frame to the start of the next, or to the end of the document,
            // so it includes the caption written after its frame.
            const std::string part = doc.substr(at, next == std::string::npos ? std::string::npos : next - at);
            Frame f;
            std::smatch m;
            if (std::regex_search(part, m, group)) f.width = std::stoi(m[1]), f.height = std::stoi(m[2]);
            if (std::regex_search(part, m, caption)) f.caption = m[1];
            for (auto it = std::sregex_iterator(part.begin(), part.end(), label); it != std::sregex_iterator(); ++it)
                f.labels.emplace_back(std::stoi((*it)[1]), (*it)[2]);
            frames.push_back(f);
            at = next;
        }
        ASSERT_FALSE(frames.empty()) << what;
        // With no option, with the small graph and with the bad value, the result must be one
        // frame with the plain name as its caption and no page break.
        if (!c.tiles) {
            EXPECT_EQ(frames.size(), 1u) << what;
            EXPECT_EQ(frames[0].caption, "Big") << what;
            EXPECT_EQ(doc.find("\\pagebb"), std::string::npos) << what;
            continue;
        }
        // The size of the grid isn't fixed here but read from the first caption. The number of
        // frames, the page breaks and the other captions then have to agree with it.
        int rows = 0, cols = 0;
        ASSERT_EQ(std::sscanf(frames[0].caption.c_str(), "Big (row 1 of %d, column 1 of %d)", &rows, &cols), 2)
            << frames[0].caption;
        EXPECT_GT(rows * cols, 1) << what;
        ASSERT_EQ(frames.size(), static_cast<size_t>(rows * cols)) << what;
        // Every tile but the first starts a page (its paragraph breaks before).
        size_t breaks = 0;
        for (size_t at = doc.find("\\keepn\\pagebb\n{\\shpgrp"); at != std::string::npos;
             at = doc.find("\\keepn\\pagebb\n{\\shpgrp", at + 1))
            ++breaks;
        EXPECT_EQ(breaks, frames.size() - 1) << what;
        std::set<std::string> whole;
        for (size_t i = 0; i < frames.size(); ++i) {
            const Frame &f = frames[i];
            // Reading order goes along the rows: in a grid with 3 columns, frame 4 counted from 0
            // is row 4 / 3 + 1 = 2, column 4 % 3 + 1 = 2.
            const std::string mark = "Big (row " + std::to_string(i / cols + 1) + " of " + std::to_string(rows) +
                                     ", column " + std::to_string(i % cols + 1) + " of " + std::to_string(cols) +
                                     ")";
            EXPECT_EQ(f.caption, mark) << what;
            EXPECT_LE(f.width, 9200) << mark;              // the text width
            EXPECT_LE(f.height, 14570 - 140 * 20) << mark; // a page less the room for its caption
            for (const auto &[size, text] : f.labels) {
                EXPECT_EQ(size, 12) << mark << ": " << text; // 6 points, half points
                // Gathered over all tiles, because a label cut at the edge of one tile has to be
                // whole in a neighbour. A set counts a label in the overlap once.
                whole.insert(text);
            }
        }
        for (int n = 1; n <= 160; ++n)
            EXPECT_EQ(whole.count("node_" + std::to_string(n)), 1u) << "node_" << n << " is whole in no tile";
    }
}

TEST(RtfReport, TableIsARealTableNarrowedToTheTextWidth) {
    const QueryType *types[] = {query_StringType, query_IntegerType};
    const char *names[] = {"n{a}me", "v"};
    const char *widths[] = {"60", "40"};
    QueryTable *t = QueryTable_Create("Tab\\le", 2, types, names, widths);
    const char *cell = "x}y";
    CQL_Value row[] = {CQL_FromPtr(const_cast<char *>(cell)), CQL_FromInt(7)};
    QueryTable_AddRow(t, row, nullptr);
    QueryTable_AddRow(t, row, nullptr);
    // Without an entry for the header row, the expected document falls back to \s1 there, while
    // the title and the cells take the styles given.
    Home home("TableTitle \\s17\\b\nTableCell \\s19\\intbl\n", kStart);
    TempDir out;
    const std::string doc = document(out / "r.rtf", nullptr, [&](int h, QueryReport *r) {
        QueryReport_Table(h, asDrawable(t), 0, 0);
        EXPECT_EQ(query::rtf::asRtf(r)->tableCount, 1);
    });
    // Destroyed only after document() has returned, since the report reads the table while it
    // writes.
    QueryTable_Destroy(t);
    // 100 characters in 9200 twips: 92 a character.
    const std::string cells60 =
        "\\clbrdrb\\brdrs\\brdrw15\\clbrdrr\\brdrs\\brdrw15\\cellx5520 \n"
        "\\clbrdrb\\brdrs\\brdrw15\\clbrdrr\\brdrs\\brdrw15\\cellx9200 \n";
    // Body cells are padded to their column width, counted before escaping: three characters and
    // 57 blanks make 60, and the number is set to the right behind 39 blanks to make 40. Only the
    // first cell of a body row has a left border; the next one shares the right border of the cell
    // before it.
    const std::string bodyRow = "\\trowd \\s19\\intbl\n\\clbrdrl\\brdrs\\brdrw15" + cells60 + "{\nx\\}y" +
                                std::string(57, ' ') + "\n\\cell \n" + std::string(39, ' ') +
                                "7\n\\cell \n} \\row\n";
    // Header cells have a border on all four sides, twice as wide as that of the body.
    const std::string header =
        "\\clbrdrt\\brdrs\\brdrw30\\clbrdrb\\brdrs\\brdrw30\\clbrdrl\\brdrs\\brdrw30\\clbrdrr\\brdrs\\brdrw30";
    EXPECT_EQ(afterStart(doc, kStart),
              "\\pard\\plain \\s17\\b {\nTab\\\\le\n\\par }\n"
              "\\trowd \\s1\n" +
                  header + "\\cellx5520 \n" + header +
                  "\\cellx9200 \n"
                  "{\nn\\{a\\}me\n\\cell \nv\n\\cell \n} \\row\n" +
                  bodyRow + bodyRow + "}\n");
    EXPECT_EQ(rtfcheck::problems(doc), "");
}

TEST(RtfReport, TextDrawableIsOneNormalParagraph) {
    Home home("Normal \\s0\\qj\n", kStart);
    TempDir out;
    // The newline inside the text becomes \line, not a second paragraph, so the whole drawable
    // stays in one Normal group. The size and the other argument leave no trace in the RTF.
    QueryText *text = QueryText_Create("one {two}\nthree", 1.2f, 1);
    const std::string doc = document(out / "r.rtf", nullptr,
                                     [&](int h, QueryReport *) { QueryReport_Drawable(h, asDrawable(text), 0, 0); });
    QueryText_Destroy(text);
    EXPECT_EQ(afterStart(doc, kStart), "\\pard\\plain \\s0\\qj {\none \\{two\\}\\line three\n\\par }\n}\n");
}

TEST(RtfReport, MissingOrMalformedInstallationFilesAreErrorsAndWriteNothing) {
    const std::string goodStyle = "Normal \\s0\n";
    // An empty text leaves the file out. The message is a fragment to find in what was shown.
    // 16777216 is 2 to the power 24, the first number that no longer fits a colour of three bytes.
    struct Case {
        const char *what;
        std::string style, start, message;
    } cases[] = {
        {"no style file", "", kStart, "cannot read the file"},
        {"no start file", goodStyle, "", "cannot read the file"},
        {"long key", std::string(31, 'K') + " \\b\n", kStart, "longer than 30"},
        {"text value", "Normal \\s0 hello\n", kStart, "not RTF control words"},
        {"brace in value", "Normal \\s0}\n", kStart, "not RTF control words"},
        {"key without value", "Normal \\s0\nTitle\n", kStart, "no value"},
        {"colour not a number", "Color1 red\n", kStart, "not a colour number"},
        {"colour too large", "Color1 16777216\n", kStart, "not a colour number"},
        {"start not RTF", goodStyle, "hello {\\rtf1\n", "does not open"},
        {"start closes the document", goodStyle, "{\\rtf1 {\\fonttbl}}\n", "closes the document"},
        {"start leaves two groups", goodStyle, "{\\rtf1 {\\fonttbl\n", "2 groups"},
    };
    Query_PSInitFonts();
    for (const Case &c : cases) {
        // A new installation for each case; its destructor puts the old option back at the end of
        // the pass, before the next one is set.
        Home home(c.style, c.start);
        TempDir out;
        Shown shown;
        EXPECT_EQ(QueryReport_Create("rtf", (out / "r.rtf").c_str(), "T"), -1) << c.what;
        EXPECT_NE(shown.all().find(c.message), std::string::npos) << c.what << ": " << shown.all();
        // The fragment stops where the names of the style file and the start file part, so one
        // check covers both and shows that the message names the file.
        EXPECT_NE(shown.all().find("data/query/rtf/rtf_st"), std::string::npos) << c.what << ": " << shown.all();
        // The installation files are checked before the output is opened, so a refused report
        // leaves no empty document behind.
        EXPECT_FALSE(fs::exists(out / "r.rtf")) << c.what;
    }
    // Exactly 30 characters, white space of every kind and a later entry for
    // the same key are fine.
    Home home(std::string(30, 'K') + "\t \\b\n\n  Normal\n\t\\s1\nNormal \\s0\\qj  \n", kStart);
    TempDir out;
    // The value of Normal may stand on the next line, and blanks after a value don't belong to it:
    // the later entry is written as \s0\qj with a single blank before the brace.
    const std::string doc = document(out / "r.rtf", nullptr, [](int h, QueryReport *) {
        QueryReport_ParagraphStart(h, "p", nullptr);
        QueryReport_ParagraphStart(h, "k", std::string(30, 'K').c_str());
    });
    EXPECT_NE(doc.find("\\pard\\plain \\s0\\qj {\np\n"), std::string::npos);
    EXPECT_NE(doc.find("\\pard\\plain \\b {\nk\n"), std::string::npos);
}

TEST(RtfReport, UnwritableFileIsReportedAndCreatesNothing) {
    TempDir out;
    Shown shown;
    Query_PSInitFonts();
    // Neither directory in the path exists, so the file can't be opened. The installation is the
    // usual one here, which makes the output file the only cause of failure.
    EXPECT_EQ(QueryReport_Create("rtf", (out / "missing/dir/r.rtf").c_str(), "T"), -1);
    EXPECT_NE(shown.all().find("cannot write the file"), std::string::npos) << shown.all();
}

TEST(RtfCheck, RejectsWhatReadersWouldNotRead) {
    // The smallest document the checker accepts. Showing first that it passes proves that the
    // rejections below come from their faults and not from the common frame.
    const std::string ok = "{\\rtf1\\ansi\\pard\\plain {\nx\n\\par }\n}";
    EXPECT_EQ(rtfcheck::problems(ok), "");
    // Leaves two groups open, as shape does, so that properties can be added after them. With the
    // document's own group, five closing braces are needed at the end.
    const std::string group =
        "\\pard\\plain\n{\\shpgrp{\\*\\shpinst\n\\shpleft0\\shptop0\\shpright10\\shpbottom10\n"
        "\\shplid1026\n{\\sp{\\sn groupLeft}{\\sv 0}}{\\sp{\\sn groupTop}{\\sv 0}}"
        "{\\sp{\\sn groupRight}{\\sv 10}}{\\sp{\\sn groupBottom}{\\sv 10}}\n";
    const std::string shape =
        "{\\shp{\\*\\shpinst\\shplid1027\n{\\sp{\\sn relLeft}{\\sv 0}}{\\sp{\\sn relTop}{\\sv 0}}"
        "{\\sp{\\sn relRight}{\\sv 5}}{\\sp{\\sn relBottom}{\\sv 5}}";
    // Both building blocks pass once the shape has its type. The cases below start from this form
    // and change it.
    EXPECT_EQ(rtfcheck::problems("{\\rtf1 " + group + shape + "{\\sp{\\sn shapeType}{\\sv 1}}}}}}}"), "");
    struct Case {
        // The expected text is only a part of the problem found, so the checker may report more
        // about the same document.
        const char *what, *expected;
        std::string doc;
    } cases[] = {
        {"unbalanced", "groups left open", "{\\rtf1 {\\b x}"},
        {"closes too often", "closing brace", "{\\rtf1 x}}"},
        {"not RTF", "does not start", "{\\rtf2 x}"},
        {"unknown word", "unknown control word \\bogus", "{\\rtf1 \\bogus x}"},
        {"bad hex", "two lower-case hex", "{\\rtf1 \\'E9}"},
        {"unknown symbol", "unknown control symbol", "{\\rtf1 \\| x}"},
        {"shape without type", "lacks shapeType", "{\\rtf1 " + group + shape + "}}}}}"},
        {"shape outside a group", "outside a shape group", "{\\rtf1 " + shape + "{\\sp{\\sn shapeType}{\\sv 1}}}}}"},
        {"vertex count", "says 3 entries but holds 2",
         "{\\rtf1 " + group + shape +
             "{\\sp{\\sn shapeType}{\\sv 0}}{\\sp{\\sn geoRight}{\\sv 5}}{\\sp{\\sn geoBottom}{\\sv 5}}"
             "{\\sp{\\sn pVerticies}{\\sv 8;3;(0,0);(5,5)}}{\\sp{\\sn pSegmentInfo}{\\sv 2;1;32768}}}}}}}"},
        {"text box without text", "without \\shptxt",
         "{\\rtf1 " + group + shape + "{\\sp{\\sn shapeType}{\\sv 202}}}}}}}"},
        {"segments use too few vertices", "uses 2 vertices of 3",
         "{\\rtf1 " + group + shape +
             "{\\sp{\\sn shapeType}{\\sv 0}}{\\sp{\\sn geoRight}{\\sv 5}}{\\sp{\\sn geoBottom}{\\sv 5}}"
             "{\\sp{\\sn pVerticies}{\\sv 8;3;(0,0);(5,5);(0,5)}}{\\sp{\\sn pSegmentInfo}{\\sv 2;4;16384;44032;1;32768}}}}}}}"},
        {"segments without their end", "does not end with an end",
         "{\\rtf1 " + group + shape +
             "{\\sp{\\sn shapeType}{\\sv 0}}{\\sp{\\sn geoRight}{\\sv 5}}{\\sp{\\sn geoBottom}{\\sv 5}}"
             "{\\sp{\\sn pVerticies}{\\sv 8;2;(0,0);(5,5)}}{\\sp{\\sn pSegmentInfo}{\\sv 2;3;16384;1;24577}}}}}}}"},
        {"unknown dashing", "unknown lineDashing",
         "{\\rtf1 " + group + shape + "{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn lineDashing}{\\sv 11}}}}}}}"},
        {"filled without colour", "without fillColor",
         "{\\rtf1 " + group + shape + "{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fFilled}{\\sv 1}}}}}}}"},
    };
    for (const Case &c : cases)
        EXPECT_NE(rtfcheck::problems(c.doc).find(c.expected), std::string::npos)
            << c.what << ": " << rtfcheck::problems(c.doc);
}

// Every kind of document the writer makes, checked for structure and
// converted to PDF by LibreOffice in one run, with the pages each must have.
TEST(RtfLibreOffice, EveryDocumentConvertsWithItsPages) {
    // Both tools are looked for up front, and without them the test is skipped, not failed. The
    // structure checks in this test are skipped along with the conversion.
    if (std::system("command -v soffice >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "LibreOffice (soffice) or pdfinfo is not installed";
    TempDir dir;
    struct Doc {
        std::string name;
        int pages;                      // exact, or at least -pages when negative
        std::vector<std::string> texts; // headings and paragraphs its PDF must hold
    };
    std::vector<Doc> docs;
    // Writes a document, checks its structure and notes it for the one conversion at the end. The
    // name serves for the .rtf, the PDF and the reports on it, so it must be unique.
    auto add = [&](const std::string &name, int pages, const char *title,
                   const std::function<void(int, QueryReport *)> &body) {
        const std::string doc = document(dir / (name + ".rtf"), title, body);
        EXPECT_EQ(rtfcheck::problems(doc), "") << name;
        docs.push_back({name, pages, {}});
    };
    add("paragraphs", 2, "Paragraphs {and} \\ escapes", [](int h, QueryReport *) {
        QueryReport_SectionStart(h, "Latin-1: caf\xe9, \xabquoted\xbb, \xa9 \xc5 \xdf \xff", nullptr);
        // The bytes 1 and 31 go into the document as they are, and the conversion shows that they
        // do no harm to the text around them.
        QueryReport_ParagraphStart(h, "Braces {x}, backslashes \\y, tab\tand\nline, control \x01\x1f bytes.",
                                   nullptr);
        QueryReport_SectionStart(h, "Level two", nullptr);
        QueryReport_SectionStart(h, "Level three", nullptr);
        QueryReport_ParagraphCont(h, "Text");
        QueryReport_SectionEnd(h);
        QueryReport_SectionEnd(h);
        QueryReport_SectionEnd(h);
        // The page break is what makes the expected number of pages exactly 2.
        QueryReport_NewPage(h);
        QueryReport_ParagraphStart(h, "Second page.", nullptr);
    });
    Fake shapes = fake("Every shape", 500, 300, everyShape);
    Fake wide = fake("Wide frame", 1226, 300, everyShape);
    add("shapes", 1, "Shapes", [&](int h, QueryReport *) {
        QueryReport_ParagraphStart(h, "Before.", nullptr);
        // The frame at full size comes before the wide one, because a wide frame reduces the scale
        // for the rest of the report and the first would then shrink as well.
        QueryReport_Drawable(h, &shapes.header, 0, 0);
        QueryReport_Drawable(h, &wide.header, 0, 0);
        QueryReport_ParagraphStart(h, "After.", nullptr);
    });
    Charts charts;
    add("charts", 2, "Charts", [&](int h, QueryReport *) {
        QueryReport_SectionStart(h, "Three charts", nullptr);
        charts.report(h);
    });
    QueryTable *small = smallTable("Small {table}", 12);
    QueryTable *big = smallTable("Big table", 1200);
    QueryText *text = QueryText_Create("A text drawable with {braces} and \\ backslashes.", 1.2f, 1);
    // At least 15 pages, as the exact number depends on the fonts at hand; the 1200 rows of the
    // big table provide them.
    add("tables", -15, "Tables", [&](int h, QueryReport *) {
        QueryReport_Table(h, asDrawable(small), 0, 0);
        QueryReport_Drawable(h, asDrawable(text), 0, 0);
        QueryReport_Table(h, asDrawable(big), 0, 0);
    });
    QueryTable_Destroy(small);
    QueryTable_Destroy(big);
    QueryText_Destroy(text);
    // A graph: icons of a filled polygon and of a filled and an open arc, a
    // marked node, labels cut to 15 characters and a link back.
    QueryShapes *icons = QueryShapes_Create(2, 1, 10, 10, 14, 12);
    const int square[] = {0, 0, 10, 0, 0, 10, -10, 0, 0, -10};
    // The angles are in 64ths of a degree: the disc runs all the way round, and the rim starts at
    // 45 and covers 180.
    const int disc[] = {0, 0, 10, 10, 0, 360 * 64}, rim[] = {0, 0, 10, 10, 45 * 64, 180 * 64};
    QueryShapes_LinesAdd(icons, 0, 1, 5, square);
    QueryShapes_ArcAdd(icons, 1, 1, disc);
    QueryShapes_ArcAdd(icons, 1, 0, rim);
    QueryGraph *graph = QueryGraph_Create("Calls {graph}");
    const char *names[] = {"main", "parse_arguments", "a_rather_long_function_name", "write_report", "close"};
    // Ids start at 1, as the links refer to them, and the types alternate between 0 and 1, one for
    // each of the two icons.
    for (int k = 0; k < 5; ++k) QueryGraphNode_Create(graph, k + 1, names[k], k % 2, nullptr);
    // The link from 5 to 2 closes the cycle 2, 4, 5, so the layout has to deal with one that
    // points backwards.
    const int links[][2] = {{1, 2}, {1, 3}, {2, 4}, {3, 4}, {4, 5}, {5, 2}, {1, 5}};
    for (const auto &l : links)
        QueryGraphLink_Create(graph, QueryGraphNode_Get(graph, l[0]), QueryGraphNode_Get(graph, l[1]));
    QueryGraphNode_Get(graph, 3)->marked = 1;
    graph->labelMode = QUERY_GRAPH_LABELS;
    // The print metrics are read here directly, which is possible because the add() calls above
    // have already set the fonts up. Moved before them, this could take over metrics that are not
    // yet filled in.
    graph->charWidth = query_print_fonts[QUERY_FONT_LABEL].charWidth;
    graph->charHeight = query_print_fonts[QUERY_FONT_LABEL].ascent + query_print_fonts[QUERY_FONT_LABEL].descent;
    graph->textBase = query_print_fonts[QUERY_FONT_LABEL].ascent;
    QueryGraph_ShapesSet(graph, icons);
    // Given up before the graph is written, so the test also shows that the graph doesn't rely on
    // the caller's hold on the icons.
    QueryShapes_Destroy(icons);
    add("graph", 1, "Graph", [&](int h, QueryReport *) {
        QueryReport_ParagraphStart(h, "Before the graph.", nullptr);
        QueryReport_Graph(h, graph, "", 0, 0);
        QueryReport_ParagraphStart(h, "After the graph.", nullptr);
    });
    EXPECT_NE(slurp(dir / "graph.rtf").find("lineDashing"), std::string::npos);
    QueryGraph_Destroy(graph);

    // The example report, written by the cql program.
    fs::create_directories(dir.path / "example/out");
    const std::string source = std::getenv("QUERY_SOURCE_DIR");
    // The program runs inside the example directory because the script writes its result to out/
    // relative to it.
    const std::string run = "cd '" + dir / "example" + "' && '" + std::getenv("QUERY_CQL") + "' --data-dir '" +
                            source + "/examples/data' '" + source + "/examples/metrics.cql' format=rtf >'" +
                            dir / "example.log" + "' 2>&1";
    EXPECT_EQ(std::system(run.c_str()), 0) << slurp(dir / "example.log");
    // The converter is given files from the top directory by name, so each result made below
    // example/ is copied there first.
    fs::copy_file(dir.path / "example/out/metrics.rtf", dir.path / "metrics.rtf");
    EXPECT_EQ(rtfcheck::problems(slurp(dir / "metrics.rtf")), "");
    docs.push_back({"metrics", -20, {}});
    const std::string graphs = "cd '" + dir / "example" + "' && '" + std::getenv("QUERY_CQL") + "' --data-dir '" +
                               source + "/examples/data' '" + source + "/examples/includes.cql' format=rtf >'" +
                               dir / "includes.log" + "' 2>&1";
    EXPECT_EQ(std::system(graphs.c_str()), 0) << slurp(dir / "includes.log");
    // Its graph pages convert as the graph above does; checked for structure
    // only, as converting its many shapes would double the conversion's time.
    EXPECT_EQ(rtfcheck::problems(slurp(dir / "example/out/includes.rtf")), "");

    // Reports of every kind the cql program writes, in several orders and
    // sizes, each section's heading and paragraph after its drawings: every
    // heading and paragraph must be in LibreOffice's PDF (a drawing that
    // LibreOffice gives up on drops everything after it). The first is a
    // histogram after a histogram, with a value above the maximum and labels
    // of many lines.
    {
        std::ofstream(dir.path / "example/packages.tsv")
            << "name\tpackages:integer\nlibs\t501\npython\t112\nlibdevel\t89\ndevel\t82\nutils\t52\nperl\t52\n"
               "admin\t42\njava\t40\nmisc\t33\nx11\t19\nintrospection\t12\ninterpreters\t12\nfonts\t12\n"
               "editors\t11\ntext\t10\noldlibs\t10\ndoc\t8\nnet\t7\ndatabase\t7\nweb\t6\n";
        std::ofstream(dir.path / "example/links.tsv")
            << "node1:integer\tname\ttype:integer\tnode2:integer\n1\tmain.c\t1\t2\n1\tmain.c\t1\t3\n"
               "2\treport_writer.h\t2\t3\n3\tplatform_kernel_messages.h\t2\t0\n";
        // One script line for each kind of output, with the variables r, p and g set up by the
        // script's beginning. Names with an l in front differ in the last argument, 1 instead of
        // 0, for landscape.
        const std::map<std::string, std::string> kinds = {
            {"histo", "HistoReport(r, p, \"Packages\", \"name\", 12, [\"packages\"], 20, \"6\", 0, 250, 50, 0);"},
            {"wide", "HistoReport(r, p, \"Wide bars\", \"name\", 40, [\"packages\"], 10, \"6\", 0, 600, 100, 0);"},
            {"lhisto", "HistoReport(r, p, \"Landscape\", \"name\", 30, [\"packages\"], 20, \"6\", 0, 250, 50, 1);"},
            {"pie", "PieReport(r, p, \"Shares\", \"name\", \"packages\", 120, 90, \"14\", 0);"},
            {"kiviat",
             "KiviatReport(r, p, \"Kiviat\", \"name\", [\"packages\", \"packages\", \"packages\"], "
             "[[0, 250, 500], [0, 250, 500], [0, 250, 500]], 160, 160, \"14\", 0);"},
            {"table", "TableReport(r, p, \"Table\", [\"name\", \"packages\"], [\"16\", \"6\"], 0);"},
            {"ltable", "TableReport(r, p, \"Landscape table\", [\"name\", \"packages\"], [\"16\", \"6\"], 1);"},
            {"graph", "GraphReport(r, g, \"Includes\", 1, 0, 0);"},
            {"lgraph", "GraphReport(r, g, \"Landscape includes\", 1, 0, 1);"},
            {"page", "NewPage(r);"},
        };
        const std::vector<std::vector<std::string>> orders = {
            {"histo", "histo"},
            {"histo", "wide", "histo", "pie", "kiviat"},
            {"kiviat", "pie", "histo", "table", "graph", "histo"},
            {"table", "histo", "ltable", "lhisto", "page", "lgraph", "page", "graph", "wide"},
            {"graph", "graph", "pie", "pie", "kiviat", "kiviat", "wide", "wide", "histo"},
        };
        for (size_t o = 0; o < orders.size(); ++o) {
            // A page count of -1 asks for at least one page. What matters for these documents is
            // the texts, not the length.
            Doc doc{"order" + std::to_string(o + 1), -1, {}};
            std::string script =
                "let p = load(QueryDataFile(\"packages.tsv\"), \"packages\");\n"
                "let g = load(QueryDataFile(\"links.tsv\"), \"links\");\n"
                "let r = ReportCreate(\"Order " +
                std::to_string(o + 1) + "\", \"" + doc.name + "\", \"rtf\");\n";
            for (size_t k = 0; k < orders[o].size(); ++k) {
                // A tag such as 2x3, the third part of the second order, makes each heading and
                // paragraph unique. A text that is found then proves that this very section
                // survived, even if a kind occurs twice.
                const std::string n = std::to_string(o + 1) + "x" + std::to_string(k + 1);
                doc.texts.push_back("Heading " + n + " " + orders[o][k]);
                doc.texts.push_back("Paragraph " + n + " closes the section of the " + orders[o][k] + ".");
                // The heading is the last text but one and the paragraph the last, as both were
                // just added. The drawing is placed between them, so the paragraph is lost if
                // reading stops at the drawing.
                script += "SectionStart(r, \"" + doc.texts[doc.texts.size() - 2] + "\");\n" +
                          kinds.at(orders[o][k]) + "\nParagraph(r, \"" + doc.texts.back() + "\");\nSectionEnd(r);\n";
            }
            script += "ReportEnd(r);\n";
            std::ofstream(dir.path / "example" / (doc.name + ".cql")) << script;
            const std::string write = "cd '" + dir / "example" + "' && '" + std::getenv("QUERY_CQL") +
                                      "' --data-dir . " + doc.name + ".cql >'" + dir / (doc.name + ".log") +
                                      "' 2>&1";
            EXPECT_EQ(std::system(write.c_str()), 0) << slurp(dir / (doc.name + ".log"));
            fs::copy_file(dir.path / "example" / (doc.name + ".rtf"), dir.path / (doc.name + ".rtf"));
            EXPECT_EQ(rtfcheck::problems(slurp(dir / (doc.name + ".rtf"))), "") << doc.name;
            docs.push_back(doc);
        }
    }

    // A graph printed in page tiles (QUERY_GRAPH_MIN_LABEL) and charts in
    // grey (QUERY_CHART_COLOURS): every tile's caption on a page of its own,
    // and the text after them.
    {
        std::ofstream t(dir.path / "example/big.tsv");
        t << "node1:integer\tname\ttype:integer\tnode2:integer\n";
        for (int i = 1; i <= 160; ++i) t << i << "\tnode_" << i << "\t1\t" << (i + 7 <= 160 ? i + 7 : 0) << "\n";
    }
    struct Optioned {
        const char *name, *option, *body;
    } optioned[] = {
        {"tiles", "QUERY_GRAPH_MIN_LABEL=6",
         "let g = load(QueryDataFile(\"big.tsv\"), \"g\");\nSectionStart(r, \"Heading of the tiles\");\n"
         "GraphReport(r, g, \"Big\", 1, 0, 0);\nParagraph(r, \"Paragraph after the tiles.\");\nSectionEnd(r);\n"},
        {"grey", "QUERY_CHART_COLOURS=grey",
         "let p = load(QueryDataFile(\"packages.tsv\"), \"packages\");\nSectionStart(r, \"Heading of grey charts\");\n"
         "HistoReport(r, p, \"Packages\", \"name\", 12, [\"packages\", \"packages\"], 20, \"6\", 0, 250, 50, 0);\n"
         "PieReport(r, p, \"Shares\", \"name\", \"packages\", 120, 90, \"14\", 0);\n"
         "KiviatReport(r, p, \"Kiviat\", \"name\", [\"packages\", \"packages\", \"packages\"], "
         "[[0, 250, 500], [0, 250, 500], [0, 250, 500]], 160, 160, \"14\", 0);\n"
         "Paragraph(r, \"Paragraph after the grey charts.\");\nSectionEnd(r);\n"},
    };
    for (const Optioned &o : optioned) {
        std::ofstream(dir.path / "example" / (std::string(o.name) + ".cql"))
            << "let r = ReportCreate(\"Optioned\", \"" << o.name << "\", \"rtf\");\n"
            << o.body << "ReportEnd(r);\n";
        const std::string write = "cd '" + dir / "example" + "' && '" + std::getenv("QUERY_CQL") + "' --option " +
                                  o.option + " --data-dir . " + o.name + ".cql >'" +
                                  dir / (std::string(o.name) + ".log") + "' 2>&1";
        EXPECT_EQ(std::system(write.c_str()), 0) << slurp(dir / (std::string(o.name) + ".log"));
        fs::copy_file(dir.path / "example" / (std::string(o.name) + ".rtf"),
                      dir.path / (std::string(o.name) + ".rtf"));
        const std::string rtf = slurp(dir / (std::string(o.name) + ".rtf"));
        EXPECT_EQ(rtfcheck::problems(rtf), "") << o.name;
        Doc doc{o.name, -1, {}};
        // Captions are collected from the RTF and then expected in the PDF. The document of grey
        // charts has none, so its page count stays at -1.
        const std::regex mark("Big \\(row (\\d+) of (\\d+), column (\\d+) of (\\d+)\\)");
        for (auto it = std::sregex_iterator(rtf.begin(), rtf.end(), mark); it != std::sregex_iterator(); ++it) {
            doc.texts.push_back((*it)[0]);
            // Rows times columns, negative to mean at least: a grid of 2 by 3 gives -6. Each match
            // sets the same value, as the captions agree on the size of the grid.
            doc.pages = -std::stoi((*it)[2]) * std::stoi((*it)[4]); // a page a tile
        }
        const bool tiles = std::string(o.name) == "tiles";
        if (tiles) {
            // A page count still at -1 would mean that no caption matched and that the graph had
            // been fitted into a single frame.
            EXPECT_LT(doc.pages, -1) << "no tiles";
        }
        doc.texts.push_back(std::string("Heading of ") + (tiles ? "the tiles" : "grey charts"));
        doc.texts.push_back(std::string("Paragraph after the ") + (tiles ? "tiles." : "grey charts."));
        docs.push_back(doc);
    }

    // All files go into one command, as starting the converter takes far longer than converting
    // one more document.
    std::string files;
    for (const Doc &d : docs) files += " '" + dir / (d.name + ".rtf") + "'";
    // A profile directory of its own keeps the run apart from the user's settings and from an
    // instance that is already open.
    const std::string command = "cd '" + dir.path.string() + "' && soffice -env:UserInstallation=file://" +
                                (dir / "profile") + " --headless --convert-to pdf --outdir '" + (dir / "pdf") + "'" +
                                files + " >'" + (dir / "soffice.log") + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << slurp(dir / "soffice.log");
    for (const Doc &d : docs) {
        const std::string pdf = dir / ("pdf/" + d.name + ".pdf");
        // Asserted, because the steps after it need the PDF. The converter can end with success
        // and still have left a document out, so its exit status alone isn't enough.
        ASSERT_TRUE(fs::exists(pdf)) << d.name << ": no PDF\n" << slurp(dir / "soffice.log");
        const std::string info = dir / (d.name + ".info");
        ASSERT_EQ(std::system(("pdfinfo '" + pdf + "' >'" + info + "' 2>&1").c_str()), 0) << slurp(info);
        std::smatch m;
        const std::string text = slurp(info);
        ASSERT_TRUE(std::regex_search(text, m, std::regex("Pages:\\s+(\\d+)"))) << text;
        const int pages = std::stoi(m[1]);
        // A positive number must match exactly; a negative one is a lower limit, so -15 accepts 15
        // pages or more.
        if (d.pages > 0) EXPECT_EQ(pages, d.pages) << d.name;
        else
            EXPECT_GE(pages, -d.pages) << d.name;
        if (d.texts.empty()) continue;
        const std::string txt = dir / (d.name + ".txt");
        ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + txt + "' 2>&1").c_str()), 0) << d.name;
        // Lines of the PDF's text joined by single blanks: a paragraph may wrap.
        const std::string shown = std::regex_replace(slurp(txt), std::regex("\\s+"), " ");
        for (const std::string &t : d.texts)
            EXPECT_NE(shown.find(t), std::string::npos) << d.name << ": \"" << t << "\" is lost";
    }
}

// In the cql program a missing or malformed installation file is an error
// diagnostic of the run (the run's exit status follows its errors), and no
// report is made.
TEST(RtfReport, CqlReportsABadInstallationFileAsAnError) {
    struct Case {
        const char *what;
        std::string style, start, message;
    } cases[] = {
        {"missing style file", "", kStart, "cannot read the file \""},
        {"malformed start file", "Normal \\s0\n", "{\\rtf1 }}", "the file \""},
    };
    for (const Case &c : cases) {
        Home home(c.style, c.start);
        TempDir out;
        // The child process doesn't see the option that Home sets in this one, so the directory is
        // passed to it through the environment.
        const std::string command = "QUERY_HOME='" + home.dir.path.string() + "' '" + std::getenv("QUERY_CQL") +
                                    "' -e 'let r = ReportCreate(\"T\", \"" + out / "r" +
                                    "\", \"rtf\"); message(\"handle \" + string(r));' >'" + out / "output" +
                                    "' 2>&1";
        const int status = std::system(command.c_str());
        // Only a normal end is required here, as opposed to a signal. The value of the status
        // isn't compared, as a run with errors may return something other than 0.
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        const std::string output = slurp(out / "output");
        EXPECT_NE(output.find("-e:1:9: error: " + c.message), std::string::npos) << c.what << ": " << output;
        EXPECT_NE(output.find("rtf_st"), std::string::npos) << c.what << ": " << output;
        // The script goes on after the error and prints the handle it received, which shows that
        // the failure reaches it as -1.
        EXPECT_NE(output.find("handle -1"), std::string::npos) << c.what << ": " << output;
        EXPECT_FALSE(fs::exists(out / "r.rtf")) << c.what;
    }
}

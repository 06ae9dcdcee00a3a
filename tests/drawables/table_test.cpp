// Tests of the table drawable: sizes, the paged layout outcomes, every row
// exactly once in PostScript reports whatever the page boundaries, the
// PostScript and HTML forms, the canvas picture with its clickable rows, and
// copying and destroying with item data.
#include "drawables/table.h"
#include "platform/toolkit/device.hpp"
#include "platform/toolkit/recording.hpp"
#include "report/html.h"
#include "report/postscript.h"
#include "report/report.h"
#include "support/as_drawable.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

using query::toolkit::OffscreenWindow;
using query::toolkit::RecordingDevice;
using Kind = query::toolkit::RecordingDevice::Kind;
using testsupport::asDrawable;
using testsupport::ops;

namespace {

struct TableDeleter {
    void operator()(QueryTable *t) const { QueryTable_Destroy(t); }
};
using Table = std::unique_ptr<QueryTable, TableDeleter>;

// Fonts whose label font gives a line of 4 units: rows 10 high, a one-line
// header 10 high, 2 units a character.
void smallFonts(QueryFontMetrics fonts[3]) {
    for (int i = 0; i < 3; ++i) fonts[i] = QueryFontMetrics{};
    fonts[QUERY_FONT_LABEL].ascent = 3;
    fonts[QUERY_FONT_LABEL].descent = 1;
    fonts[QUERY_FONT_LABEL].charWidth = 2;
}

// A table of one string column "id" (width 6) whose rows hold r00000, r00001 ...
Table numberedTable(int rows, const char *columnName = "id", const char *title = "T") {
    const QueryType *types[] = {query_StringType};
    const char *names[] = {columnName};
    const char *specs[] = {"6"};
    Table t(QueryTable_Create(title, 1, types, names, specs));
    char text[16];
    for (int i = 0; i < rows; ++i) {
        std::snprintf(text, sizeof text, "r%05d", i);
        CQL_Value v = CQL_FromPtr(text);
        QueryTable_AddRow(t.get(), &v, nullptr);
    }
    return t;
}

// A table of a string, an integer and a number column with two rows.
Table mixedTable(const char *title = "Mixed") {
    const QueryType *types[] = {query_StringType, query_IntegerType, query_NumberType};
    const char *names[] = {"name", "loc", "coverage"};
    const char *specs[] = {"8", "5", "6.2"};
    Table t(QueryTable_Create(title, 3, types, names, specs));
    CQL_Value a[] = {CQL_FromPtr("alpha"), CQL_FromInt(42), CQL_FromFloat(0.5f)};
    CQL_Value b[] = {CQL_FromPtr(nullptr), CQL_FromInt(CQL_INTEGER_UNDEF), CQL_FromFloat(CQL_NUMBER_UNDEF)};
    QueryTable_AddRow(t.get(), a, nullptr);
    QueryTable_AddRow(t.get(), b, nullptr);
    return t;
}

std::string readFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string printed(QueryTable *t) {
    FILE *f = std::tmpfile();
    ops(t).printPS(f);
    std::fflush(f);
    std::rewind(f);
    std::string out;
    for (int c; (c = std::fgetc(f)) != EOF;) out += static_cast<char>(c);
    std::fclose(f);
    return out;
}

int layout(QueryTable *t, QueryFontMetrics *fonts, int mode, int height, int out[4] = nullptr) {
    int rect[4] = {0, 0, 500, height};
    int r = ops(t).layout(rect, fonts, mode);
    if (out)
        for (int i = 0; i < 4; ++i) out[i] = rect[i];
    return r;
}

std::pair<int, int> piece(QueryTable *t) {
    int first = -1, count = -1;
    QueryTable_Piece(t, &first, &count);
    return {first, count};
}

class TableTest : public ::testing::Test {
protected:
    void SetUp() override { smallFonts(fonts); }
    QueryFontMetrics fonts[3];
};

TEST_F(TableTest, HeaderIsAsHighAsTheLongestNameNeedsAndWholeLayoutHoldsEveryRow) {
    struct Case {
        const char *name;
        const char *spec;
        int headerHeight; // lines x 4 + 6
    } cases[] = {
        {"abcdef", "4", 2 * 4 + 6},                            // 4 + 2 characters
        {"abcd", "4", 4 + 6},          {"", "4", 6},           // no header line
        {"abcdefghi", "3", 3 * 4 + 6}, {"ab", "0", 2 * 4 + 6}, // widths below 1 count as 1
    };
    for (const Case &c : cases) {
        const QueryType *types[] = {query_StringType, query_IntegerType};
        const char *names[] = {"", c.name}; // an empty name needs no line
        const char *specs[] = {"10", c.spec};
        Table t(QueryTable_Create("title", 2, types, names, specs));
        CQL_Value row[] = {CQL_FromPtr("v"), CQL_FromInt(1)};
        for (int i = 0; i < 7; ++i) QueryTable_AddRow(t.get(), row, nullptr);
        int rect[4];
        EXPECT_EQ(layout(t.get(), fonts, 0, 0, rect), 0) << c.name;
        int width = std::max(1, std::atoi(c.spec));
        EXPECT_EQ(rect[0], 10);
        EXPECT_EQ(rect[1], 20);
        EXPECT_EQ(rect[2], (10 + width) * 2 + 10 * 2) << c.name;
        EXPECT_EQ(rect[3], c.headerHeight + 7 * 10 + 50) << c.name;
        EXPECT_EQ(piece(t.get()), std::make_pair(0, 7));
        EXPECT_STREQ(ops(t.get()).label(), "title");
    }
}

// Every outcome of the paged layout. Heights: mode 1 needs 70 for the title
// and 10 for the header, mode 2 only the header; rows are 10 high.
TEST_F(TableTest, PagedLayoutOutcomes) {
    struct Step {
        int mode, height;
        int result, first, count, rectHeight;
    };
    struct Case {
        const char *what;
        int rows;
        std::vector<Step> steps;
    } cases[] = {
        {"25 rows, 10 a piece",
         25,
         {{1, 180, QUERY_LAYOUT_MORE, 0, 10, 160},
          {2, 110, QUERY_LAYOUT_MORE, 10, 10, 110},
          {2, 110, 0, 20, 5, 60}}},
        {"12 rows: two would be left alone",
         12,
         {{1, 180, QUERY_LAYOUT_NEWPAGE | QUERY_LAYOUT_MORE, 0, 10, 160}, {1, 300, 0, 0, 12, 180}}},
        {"11 rows: one would be left alone", 11, {{1, 180, QUERY_LAYOUT_NEWPAGE | QUERY_LAYOUT_MORE, 0, 10, 160}}},
        {"13 rows: three follow", 13, {{1, 180, QUERY_LAYOUT_MORE, 0, 10, 160}, {2, 110, 0, 10, 3, 40}}},
        {"exactly full", 10, {{1, 180, 0, 0, 10, 160}}},
        {"no rows", 0, {{1, 0, 0, 0, 0, 60}}},
        // Room for one row: a new page, but the piece holds that row.
        {"room for one row", 5, {{1, 95, QUERY_LAYOUT_NEWPAGE | QUERY_LAYOUT_MORE, 0, 1, 70}}},
        // No room at all: still one row, and MORE only while rows follow.
        {"no room, rows follow", 3, {{1, 20, QUERY_LAYOUT_NEWPAGE | QUERY_LAYOUT_MORE, 0, 1, 70}}},
        {"no room, one row", 1, {{1, 20, QUERY_LAYOUT_NEWPAGE, 0, 1, 70}}},
        {"negative room", 1, {{1, -50, QUERY_LAYOUT_NEWPAGE, 0, 1, 70}}},
        // After a new-page answer the same piece is laid out again in mode 2
        // (it was not printed); a printed piece is followed by the next one.
        {"retry in mode 2",
         30,
         {{1, 180, QUERY_LAYOUT_MORE, 0, 10, 160},
          {2, 5, QUERY_LAYOUT_NEWPAGE | QUERY_LAYOUT_MORE, 10, 1, 20},
          {2, 110, QUERY_LAYOUT_MORE, 10, 10, 110}}},
    };
    for (const Case &c : cases) {
        Table t = numberedTable(c.rows);
        int k = 0;
        for (const Step &s : c.steps) {
            int rect[4];
            EXPECT_EQ(layout(t.get(), fonts, s.mode, s.height, rect), s.result) << c.what << " step " << k;
            EXPECT_EQ(piece(t.get()), std::make_pair(s.first, s.count)) << c.what << " step " << k;
            EXPECT_EQ(rect[3], s.rectHeight) << c.what << " step " << k;
            EXPECT_EQ(rect[2], 6 * 2 + 10);
            ++k;
        }
    }

    // A printed new-page piece is followed by the next piece, not repeated:
    // the writer prints it as it is on an empty page.
    Table t = numberedTable(12);
    EXPECT_EQ(layout(t.get(), fonts, 1, 180), QUERY_LAYOUT_NEWPAGE | QUERY_LAYOUT_MORE);
    printed(t.get());
    EXPECT_EQ(layout(t.get(), fonts, 2, 110), 0);
    EXPECT_EQ(piece(t.get()), std::make_pair(10, 2));
}

// The rows named in a PostScript text, in order.
std::vector<std::string> rowsIn(const std::string &ps) {
    std::vector<std::string> rows;
    static const std::regex label(R"(^\((r\d{5})\) \d+ \d+ Label$)");
    std::istringstream in(ps);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, label)) rows.push_back(m[1]);
    }
    return rows;
}

int countOf(const std::string &s, const std::string &what) {
    int n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

// The table placed by the PostScript writer: an "id" column holding r00000,
// r00001 ... and, for a header taller than the page, a second column whose
// 800-character name in width 1 makes the header 800 lines high.
Table reportTable(int rows, bool tallHeader) {
    const std::string tall(800, 'h');
    const QueryType *types[] = {query_StringType, query_StringType};
    const char *names[] = {"id", tall.c_str()};
    const char *specs[] = {"6", "1"};
    Table t(QueryTable_Create("Numbered", tallHeader ? 2 : 1, types, names, specs));
    char text[16];
    for (int i = 0; i < rows; ++i) {
        std::snprintf(text, sizeof text, "r%05d", i);
        CQL_Value v[] = {CQL_FromPtr(text), CQL_FromPtr("")};
        QueryTable_AddRow(t.get(), v, nullptr);
    }
    return t;
}

// Through the PostScript writer: tables whose row counts fall on and around
// every page boundary of the first three pages, alone on the first page or
// after another table, with a one-line header and with a header taller than
// the page. Every row appears exactly once and in order, under one title.
TEST(TableReport, EveryRowIsPrintedExactlyOnceWhateverThePageBoundaries) {
    Query_PSInitFonts();
    char tmpl[] = "/tmp/query_table_testXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::filesystem::path dir = tmpl;
    const std::string file = (dir / "pages.ps").string();
    struct Config {
        const char *what;
        int before; // rows of a table placed first (-1: none)
        bool tallHeader;
        int maxRows;
    } configs[] = {
        {"alone", -1, false, 130},
        {"after a table", 20, false, 130},
        {"after a table filling the page", 36, false, 50},
        {"header taller than the page", -1, true, 5},
        {"header taller than the page, after a table", 3, true, 5},
    };
    for (const Config &c : configs) {
        for (int n = 0; n <= c.maxRows; ++n) {
            int h = QueryReport_Create("ps", file.c_str(), nullptr);
            ASSERT_GE(h, 0);
            if (c.before >= 0) {
                const QueryType *types[] = {query_IntegerType};
                const char *names[] = {"n"};
                const char *specs[] = {"4"};
                Table other(QueryTable_Create("first", 1, types, names, specs));
                CQL_Value v = CQL_FromInt(7); // labels "(   7)": not counted as rows
                for (int i = 0; i < c.before; ++i) QueryTable_AddRow(other.get(), &v, nullptr);
                QueryReport_Table(h, asDrawable(other.get()), 0, 1);
            }
            Table t = reportTable(n, c.tallHeader);
            QueryReport_Table(h, asDrawable(t.get()), 0, 1);
            QueryReport_End(h);
            const std::string ps = readFile(file);
            const std::vector<std::string> rows = rowsIn(ps);
            ASSERT_EQ(rows.size(), static_cast<size_t>(n)) << c.what << ", " << n << " rows";
            char text[16];
            for (int i = 0; i < n; ++i) {
                std::snprintf(text, sizeof text, "r%05d", i);
                ASSERT_EQ(rows[static_cast<size_t>(i)], text) << c.what << ", " << n << " rows";
            }
            EXPECT_EQ(countOf(ps, "(Numbered) 40 20 Title\n"), 1) << c.what << ", " << n << " rows";
            if (c.tallHeader) { // one row a piece, each piece under its own header
                EXPECT_EQ(countOf(ps, "(id) "), std::max(n, 1)) << n << " rows";
            }
        }
    }
    std::filesystem::remove_all(dir);
}

TEST(TablePrint, FirstPieceHasTitleAndHeaderAt70ContinuationsHeaderAt10) {
    Query_PrintFonts(); // read now, so that the metrics set below stay
    QueryFontMetrics saved = query_print_fonts[QUERY_FONT_LABEL];
    query_print_fonts[QUERY_FONT_LABEL].ascent = 8;
    query_print_fonts[QUERY_FONT_LABEL].descent = 2;
    query_print_fonts[QUERY_FONT_LABEL].charWidth = 7;
    Table t = mixedTable("Sizes (all)");
    int rect[4] = {0, 0, 500, 0};
    ASSERT_EQ(ops(t.get()).layout(rect, query_print_fonts, 0), 0);
    // The header is two lines high ("coverage" in width 6): 26; rows 16;
    // buttons width x 7 + 10 wide.
    EXPECT_EQ(printed(t.get()),
              "(Sizes \\(all\\)) 40 20 Title\n"
              "() 11 71 64 24 Button\n(name) 15 81 Label\n"
              "() 77 71 43 24 Button\n(loc) 81 81 Label\n"
              "() 122 71 50 24 Button\n(covera) 126 81 Label\n(ge) 126 91 Label\n"
              "() 11 97 64 14 Button\n(alpha   ) 15 107 Label\n"
              "() 77 97 43 14 Button\n(   42) 81 107 Label\n"
              "() 122 97 50 14 Button\n(  0.50) 126 107 Label\n"
              "() 11 113 64 14 Button\n(undef   ) 15 123 Label\n"
              "() 77 113 43 14 Button\n(undef) 81 123 Label\n"
              "() 122 113 50 14 Button\n(undef ) 126 123 Label\n");
    // Paged: the first piece under the title, the next one at the top.
    Table many = numberedTable(30);
    rect[3] = 70 + 16 + 16 * 10;
    ASSERT_EQ(ops(many.get()).layout(rect, query_print_fonts, 1), QUERY_LAYOUT_MORE);
    std::string first = printed(many.get());
    EXPECT_EQ(first.rfind("(T) 40 20 Title\n() 11 71 ", 0), 0u) << first;
    rect[3] = 16 + 16 * 10;
    ASSERT_EQ(ops(many.get()).layout(rect, query_print_fonts, 2), QUERY_LAYOUT_MORE);
    std::string next = printed(many.get());
    EXPECT_EQ(next.rfind("() 11 11 ", 0), 0u) << next;
    EXPECT_EQ(countOf(next, "Title"), 0);
    EXPECT_EQ(rowsIn(next).front(), "r00010");
    EXPECT_EQ(rowsIn(next).size(), 10u);
    query_print_fonts[QUERY_FONT_LABEL] = saved;
}

std::string printButton(const char *text, int per, int x, int y, int w, int h) {
    FILE *f = std::tmpfile();
    QueryDraw_PrintButton(f, text, per, x, y, w, h);
    std::fflush(f);
    std::rewind(f);
    std::string out;
    for (int c; (c = std::fgetc(f)) != EOF;) out += static_cast<char>(c);
    std::fclose(f);
    return out;
}

// The table writes its buttons itself (in one buffer): byte for byte what the
// shared PostScript button writes, for texts in one line and in several,
// with characters that need escapes, and lines longer than the escaper's cap
// of 1023 characters (plain, and with escapes).
TEST(TablePrint, CellButtonsAreTheSharedButtonsByteForByte) {
    Query_PrintFonts(); // read now, so that the metrics set below stay
    QueryFontMetrics saved = query_print_fonts[QUERY_FONT_LABEL];
    query_print_fonts[QUERY_FONT_LABEL].ascent = 8;
    query_print_fonts[QUERY_FONT_LABEL].descent = 2;
    query_print_fonts[QUERY_FONT_LABEL].charWidth = 7;
    const std::string longPlain(2500, 'x');
    const std::string longEscaped = std::string(1000, 'y') + "((" + std::string(1500, ')');
    struct Case {
        const char *text;
        int width;
    } cases[] = {
        {"plain", 4},
        {"(a)\\b", 4},
        {"a much longer text (in parts)", 4},
        {"", 4},
        {"\x01\xe9()", 4},
        {longPlain.c_str(), 1100},
        {longPlain.c_str(), 1022},
        {longEscaped.c_str(), 1100},
        {longEscaped.c_str(), 600},
    };
    for (const Case &c : cases) {
        const char *text = c.text;
        const QueryType *types[] = {query_StringType};
        const char *names[] = {text}; // the header: one line or several
        const std::string spec = std::to_string(c.width);
        const char *specs[] = {spec.c_str()};
        Table t(QueryTable_Create("T", 1, types, names, specs));
        CQL_Value v = CQL_FromPtr(text);
        QueryTable_AddRow(t.get(), &v, nullptr);
        int rect[4] = {0, 0, 500, 0};
        ops(t.get()).layout(rect, query_print_fonts, 0);
        const size_t width = static_cast<size_t>(c.width);
        const size_t lines = (std::strlen(text) + width - 1) / width;
        const int headerHeight = static_cast<int>(lines) * 10 + 6;
        const int buttonWidth = c.width * 7 + 10;
        std::string cell = text; // the cell: cut or padded to the width
        cell.resize(width, ' ');
        const std::string expected = "(T) 40 20 Title\n" +
                                     printButton(names[0], c.width, 10, 70, buttonWidth, headerHeight) +
                                     printButton(cell.c_str(), c.width, 10, 70 + headerHeight, buttonWidth, 16);
        EXPECT_EQ(printed(t.get()), expected) << text << " in width " << c.width;
    }
    query_print_fonts[QUERY_FONT_LABEL] = saved;
}

std::string html(QueryTable *t) {
    QueryReport r{};
    r.pageOut = std::tmpfile();
    EXPECT_EQ(ops(t).writeHTML(&r), 1);
    std::fflush(r.pageOut);
    std::rewind(r.pageOut);
    std::string out;
    for (int c; (c = std::fgetc(r.pageOut)) != EOF;) out += static_cast<char>(c);
    std::fclose(r.pageOut);
    return out;
}

TEST(TableHtml, RealTableWithNamesAndCellsEscapedAndTheCaptionAsGiven) {
    const QueryType *types[] = {query_StringType, query_IntegerType};
    const char *names[] = {"a<b", "n&m"};
    const char *specs[] = {"7", "3"};
    Table t(QueryTable_Create("<I>Sizes</I>", 2, types, names, specs));
    CQL_Value row[] = {CQL_FromPtr("x\"y>z"), CQL_FromInt(5)};
    QueryTable_AddRow(t.get(), row, nullptr);
    EXPECT_EQ(html(t.get()),
              "<CENTER><TABLE ALIGN=ABSCENTER BORDER=1 CELLSPACING=0 CELLPADDING=5 >\n"
              "<CAPTION><I>Sizes</I></CAPTION>\n"
              "<TR ALIGN=LEFT VALIGN=TOP>\n"
              "<TD><FONT SIZE=+1>a&lt;b</TD>\n"
              "<TD><FONT SIZE=+1>n&amp;m</TD>\n"
              "</TR>\n"
              "<TR ALIGN=LEFT VALIGN=TOP>\n"
              "<TD>x&quot;y&gt;z  </TD>\n"
              "<TD>  5</TD>\n"
              "</TR>\n"
              "</TABLE></CENTER>\n");
    // Without a page stream nothing is written, and the table still has its
    // HTML form (no picture is made of it).
    QueryReport none{};
    EXPECT_EQ(ops(t.get()).writeHTML(&none), 1);
}

TEST(HtmlString, EscapesMarkupLineEndsAndTheCopyrightSign) {
    struct Case {
        const char *in, *out;
    } cases[] = {
        {"plain", "plain"},
        {"a<b>c", "a&lt;b&gt;c"},
        {"&\"", "&amp;&quot;"},
        {"one\ntwo", "one<BR>\ntwo"},
        {"\xa9 2024", "&copy; 2024"},
        {"\xe9t\xe9", "\xe9t\xe9"},
        {"", ""},
    };
    for (const Case &c : cases) {
        FILE *f = std::tmpfile();
        QueryReport_HtmlString(f, c.in);
        QueryReport_HtmlString(f, nullptr);
        std::fflush(f);
        std::rewind(f);
        std::string out;
        for (int ch; (ch = std::fgetc(f)) != EOF;) out += static_cast<char>(ch);
        std::fclose(f);
        EXPECT_EQ(out, c.out) << c.in;
    }
}

// ---- Screen ------------------------------------------------------------------

struct Hit {
    int event;
    void *data;
};
std::vector<Hit> hits;
void onClick(QueryDrawable *, int event, void *, void *data) { hits.push_back({event, data}); }

class TableScreen : public ::testing::Test {
protected:
    void SetUp() override {
        QueryDraw_Terminate();
        QueryDraw_Init(&display);
        saved = query_view_fonts[QUERY_FONT_LABEL];
        const QueryDrawMetrics *m = QueryDraw_TextMetrics();
        query_view_fonts[QUERY_FONT_LABEL].ascent = m->ascent;
        query_view_fonts[QUERY_FONT_LABEL].descent = m->descent;
        query_view_fonts[QUERY_FONT_LABEL].charWidth = m->width;
        lh = m->lineHeight;
        cw = m->width;
        hits.clear();
    }
    void TearDown() override {
        query_view_fonts[QUERY_FONT_LABEL] = saved;
        QueryDraw_Terminate();
    }
    RecordingDevice display;
    QueryFontMetrics saved;
    int lh = 0, cw = 0;
};

TEST_F(TableScreen, RowsBecomeItemsBelowTheHeaderAndClicksFindThem) {
    RecordingDevice dev;
    OffscreenWindow win(&dev, 800, 600);
    GraphX_Tree *tree = GraphX_Create();
    GraphX_AttachWidget(tree, &win, 1, 1, 1);
    const QueryType *types[] = {query_StringType, query_IntegerType};
    const char *names[] = {"name", "lines of code"};
    const char *specs[] = {"6", "5"};
    Table t(QueryTable_Create("Title", 2, types, names, specs));
    int data[3] = {0, 1, 2};
    CQL_Value rows[3][2] = {{CQL_FromPtr("a"), CQL_FromInt(1)},
                            {CQL_FromPtr("bb"), CQL_FromInt(22)},
                            {CQL_FromPtr("ccc"), CQL_FromInt(333)}};
    for (int i = 0; i < 3; ++i) QueryTable_AddRow(t.get(), rows[i], &data[i]);
    QueryDrawable_SetActionOutCallback(asDrawable(t.get()), onClick, nullptr);
    ops(t.get()).draw(tree);

    // Title, the header pieces ("name"; "lines", " of c", "ode"), three rows.
    ASSERT_EQ(GraphX_ElementCount(tree), 1u + 4u + 3u);
    const int headerHeight = 3 * lh + 6, rowHeight = lh + 6;
    const int width = (6 + 5) * cw + 20;
    std::vector<std::pair<int, int>> headerAt;
    for (size_t i = 1; i <= 4; ++i) headerAt.push_back({GraphX_ElementAt(tree, i)->x, GraphX_ElementAt(tree, i)->y});
    const int second = 10 + 6 * cw + 10 + 5;
    EXPECT_EQ(headerAt,
              (std::vector<std::pair<int, int>>{{15, 73}, {second, 73}, {second, 73 + lh}, {second, 73 + 2 * lh}}));
    for (int k = 0; k < 3; ++k) {
        GraphX_Element *e = GraphX_ElementAt(tree, 5 + static_cast<size_t>(k));
        EXPECT_EQ(e->x, 10);
        EXPECT_EQ(e->y, 70 + headerHeight + k * rowHeight);
        EXPECT_EQ(e->width, width);
        EXPECT_EQ(e->height, rowHeight);
    }

    struct Case {
        int x, y;
        int *data;
    } cases[] = {
        {10, 70 + headerHeight, &data[0]},
        {10 + width - 1, 70 + headerHeight + rowHeight - 1, &data[0]},
        {50, 70 + headerHeight + rowHeight, &data[1]}, // a bottom border belongs to the next row
        {50, 70 + headerHeight + 3 * rowHeight - 1, &data[2]},
        {50, 70 + headerHeight + 3 * rowHeight, nullptr},
        {10 + width, 70 + headerHeight, nullptr},
        {50, 75, nullptr}, // the header is not an item
    };
    for (const Case &c : cases) {
        hits.clear();
        ops(t.get()).click(QUERY_CLICK_SINGLE, tree, c.x, c.y);
        if (c.data) {
            ASSERT_EQ(hits.size(), 1u) << c.x << "," << c.y;
            EXPECT_EQ(hits[0].data, c.data);
        } else {
            EXPECT_TRUE(hits.empty()) << c.x << "," << c.y;
        }
    }

    // Painting: every cell of a row is a button with its formatted text, the
    // highlighted row pressed (its top edge in the shadow colour).
    ops(t.get()).click(QUERY_CLICK_DOUBLE, tree, 50, 70 + headerHeight + rowHeight + 2);
    dev.clear();
    GraphX_Repaint(tree);
    std::string painted = dev.dump();
    const int y1 = 70 + headerHeight + rowHeight, y0 = 70 + headerHeight;
    const int ascent = QueryDraw_TextMetrics()->ascent;
    auto text = [&](int x, int y, const char *s) {
        return "text black " + std::to_string(x) + " " + std::to_string(y + ascent + 3) + " \"" + s + "\"";
    };
    EXPECT_NE(painted.find(text(15, y1, "bb    ")), std::string::npos) << painted;
    EXPECT_NE(painted.find(text(15 + 6 * cw + 10, y1, "   22")), std::string::npos) << painted;
    EXPECT_NE(painted.find(text(15 + 6 * cw + 10, y0, "    1")), std::string::npos) << painted;
    const int right1 = 10 + 6 * cw + 10 - 2;
    EXPECT_NE(painted.find("line gray50 10 " + std::to_string(y1) + " " + std::to_string(right1) + " " +
                           std::to_string(y1)),
              std::string::npos)
        << painted;
    EXPECT_NE(painted.find("line white 10 " + std::to_string(y0) + " " + std::to_string(right1) + " " +
                           std::to_string(y0)),
              std::string::npos)
        << painted;

    // Without an action-out callback a click calls nothing.
    QueryDrawable_SetActionOutCallback(asDrawable(t.get()), nullptr, nullptr);
    hits.clear();
    ops(t.get()).click(QUERY_CLICK_SINGLE, tree, 50, y0 + 1);
    EXPECT_TRUE(hits.empty());
    GraphX_Destroy(tree);
}

// ---- Copies and item data ----------------------------------------------------------

std::vector<int> freed; // the values of the data given back (-1 for NULL)
void *copyInt(QueryDrawable *, void *, void *data) { return new int(*static_cast<int *>(data) + 100); }
void freeInt(QueryDrawable *, void *, void *data) {
    freed.push_back(data ? *static_cast<int *>(data) : -1);
    delete static_cast<int *>(data);
}

TEST(TableData, CopiesAreIndependentAndEveryRowsDataIsGivenBackOnce) {
    freed.clear();
    const QueryType *types[] = {query_StringType};
    const char *names[] = {"s"};
    const char *specs[] = {"4"};
    Table t(QueryTable_Create("orig", 1, types, names, specs));
    QueryDrawable_SetDataCallback(asDrawable(t.get()), copyInt, freeInt, nullptr);
    char buffer[8] = "abc";
    for (int i = 0; i < 3; ++i) {
        CQL_Value v = CQL_FromPtr(buffer);
        QueryTable_AddRow(t.get(), &v, new int(i));
    }
    buffer[0] = 'X'; // the table holds its own copies of the cells
    Table copy(ops(t.get()).copy());
    ASSERT_TRUE(copy);
    EXPECT_STREQ(ops(copy.get()).label(), "orig");
    EXPECT_EQ(QueryTable_RowCount(copy.get()), 3);
    t.reset();
    EXPECT_EQ(freed, (std::vector<int>{0, 1, 2})); // each original row's data once, in order
    freed.clear();
    std::string h = html(copy.get());
    EXPECT_EQ(countOf(h, "<TD>abc </TD>"), 3) << h;
    copy.reset();
    EXPECT_EQ(freed, (std::vector<int>{100, 101, 102})); // the copies made by copyData
    freed.clear();

    // Without a copy callback the copy's rows carry no data.
    Table plain = numberedTable(2);
    QueryDrawable_SetDataCallback(asDrawable(plain.get()), nullptr, freeInt, nullptr);
    Table plainCopy(ops(plain.get()).copy());
    QueryDrawable_SetDataCallback(asDrawable(plain.get()), nullptr, nullptr, nullptr);
    plainCopy.reset();
    EXPECT_EQ(freed, (std::vector<int>{-1, -1}));
    freed.clear();
}

TEST(TableData, EmptyTablesAndNullArgumentsAreHeld) {
    Table none(QueryTable_Create(nullptr, 0, nullptr, nullptr, nullptr));
    ASSERT_TRUE(none);
    EXPECT_STREQ(ops(none.get()).label(), "");
    QueryFontMetrics fonts[3];
    smallFonts(fonts);
    int rect[4] = {0, 0, 500, 0};
    EXPECT_EQ(ops(none.get()).layout(rect, fonts, 0), 0);
    EXPECT_EQ(rect[2], 0);
    QueryTable_AddRow(none.get(), nullptr, nullptr);
    EXPECT_EQ(QueryTable_RowCount(none.get()), 1);
    QueryTable_Destroy(nullptr);
    EXPECT_EQ(QueryTable_RowCount(nullptr), 0);
}

} // namespace

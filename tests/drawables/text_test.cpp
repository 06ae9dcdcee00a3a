// Tests of the text drawable: line breaking, justification, pieces across
// pages, blank lines, over-wide words and characters, and its PostScript.
#include "drawables/text.h"

#include "support/as_drawable.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::asDrawable;
using testsupport::ops;

// Fonts where every character is one unit wide and a line is 11 high, so
// that a line step at spacing 1.2 is 13.
struct Fonts {
    QueryFontMetrics f[3]{};
    Fonts() {
        for (auto &m : f) {
            m.ascent = 8;
            m.descent = 3;
            m.charWidth = 1;
            for (int &w : m.widths) w = 1000;
            m.widths[0] = 0;
        }
    }
};

using TextPtr = std::unique_ptr<QueryText, void (*)(QueryText *)>;

TextPtr text(const char *s, int isBody = 1) { return TextPtr(QueryText_Create(s, 1.2f, isBody), QueryText_Destroy); }

std::vector<std::string> linesOf(QueryText *t) {
    std::vector<std::string> out;
    for (int i = 0; i < QueryText_LineCount(t); ++i) out.push_back(QueryText_Line(t, i));
    return out;
}

struct Piece {
    int result;
    std::vector<std::string> lines;
    int width, height;
};

Piece layout(QueryText *t, Fonts &fonts, int width, int height, int mode) {
    int rect[4] = {0, 0, width, height};
    int result = ops(t).layout(rect, fonts.f, mode);
    return {result, linesOf(t), rect[2], rect[3]};
}

std::string printed(QueryText *t) {
    char *buffer = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&buffer, &size);
    ops(t).printPS(f);
    std::fclose(f);
    std::string s(buffer, size);
    std::free(buffer);
    return s;
}

} // namespace

TEST(TextLayout, BreaksJustifiesAndKeepsParagraphEnds) {
    Fonts fonts;
    struct Case {
        const char *text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"", 10, {""}},
        {"A\n\nB", 10, {"A", "", "B"}},
        // room for 7 more blanks, 3 inner blanks: 2 each and 1 more at the first
        {"ab cd ef gh ijklmnopqrst", 18, {"ab    cd   ef   gh", "ijklmnopqrst"}},
        // a line ended by a line end is not justified
        {"ab cd\nef", 10, {"ab cd", "ef"}},
        // blanks after a full line give an empty last line
        {"abcd efgh   ", 9, {"abcd efgh", ""}},
        // a word wider than the line is cut where it stops fitting
        {"abcdefghij kl", 4, {"abcd", "efgh", "ij", "kl"}},
    };
    for (const Case &c : cases) {
        TextPtr t = text(c.text);
        Piece p = layout(t.get(), fonts, c.width, 1000, 1);
        EXPECT_EQ(p.result, 0) << c.text;
        EXPECT_EQ(p.lines, c.lines) << c.text;
        EXPECT_EQ(p.height, 13 * static_cast<int>(c.lines.size())) << c.text;
        EXPECT_EQ(QueryText_LineStep(t.get()), 13);
        EXPECT_EQ(asDrawable(t.get())->height, p.height);
    }
}

TEST(TextLayout, ACharacterWiderThanTheLineStandsAlone) {
    Fonts fonts;
    fonts.f[0].widths[static_cast<unsigned char>('W')] = 50000;
    fonts.f[0].widths[0xE9] = 2000; // bytes above 127 index the table unsigned
    TextPtr t = text("aWb \xE9\xE9", 0);
    Piece p = layout(t.get(), fonts, 5, 1000, 0);
    EXPECT_EQ(p.lines, (std::vector<std::string>{"a", "W", "b", "\xE9\xE9"}));
    EXPECT_EQ(p.width, 50); // the piece is as wide as its widest line
    EXPECT_EQ(p.result, 0);
}

TEST(TextLayout, PiecesFollowThePageAndDropBlankLinesAtTheirEnd) {
    Fonts fonts;
    TextPtr t = text("l1\nl2\nl3\nl4\nl5");
    std::vector<Piece> pieces;
    pieces.push_back(layout(t.get(), fonts, 100, 26, 1));
    while (pieces.back().result == QUERY_LAYOUT_MORE) pieces.push_back(layout(t.get(), fonts, 100, 26, 2));
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].lines, (std::vector<std::string>{"l1", "l2"}));
    EXPECT_EQ(pieces[1].lines, (std::vector<std::string>{"l3", "l4"}));
    EXPECT_EQ(pieces[2].lines, (std::vector<std::string>{"l5"}));
    EXPECT_EQ(pieces[2].result, 0);

    TextPtr blank = text("a\nb\n\n\nc");
    Piece full = layout(blank.get(), fonts, 100, 26, 1);
    EXPECT_EQ(full.lines, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(full.result, QUERY_LAYOUT_MORE);
    // The blank lines at the end of the first piece are not carried over.
    Piece next = layout(blank.get(), fonts, 100, 26, 2);
    EXPECT_EQ(next.lines, (std::vector<std::string>{"c"}));
    EXPECT_EQ(next.result, 0);
}

TEST(TextLayout, AFirstLineThatDoesNotFitAsksForANewPageOnceThenIsTaken) {
    Fonts fonts;
    TextPtr t = text("one two");
    Piece first = layout(t.get(), fonts, 100, 5, 1);
    EXPECT_EQ(first.result, QUERY_LAYOUT_MORE | QUERY_LAYOUT_NEWPAGE);
    EXPECT_TRUE(first.lines.empty());
    // The caller starts a new page and asks again in the same mode.
    Piece retry = layout(t.get(), fonts, 100, 500, 1);
    EXPECT_EQ(retry.result, 0);
    EXPECT_EQ(retry.lines, std::vector<std::string>{"one two"});
    // On a page that is already empty the caller goes on with mode 2: the
    // line is then taken even though it is taller than the room.
    TextPtr tall = text("x");
    EXPECT_EQ(layout(tall.get(), fonts, 100, 5, 1).result, QUERY_LAYOUT_MORE | QUERY_LAYOUT_NEWPAGE);
    Piece taken = layout(tall.get(), fonts, 100, 5, 2);
    EXPECT_EQ(taken.result, 0);
    EXPECT_EQ(taken.lines, std::vector<std::string>{"x"});
}

TEST(TextPrint, WritesEachNonEmptyLineAtItsOffset) {
    Fonts fonts;
    TextPtr body = text("A\n\n(B)");
    layout(body.get(), fonts, 10, 1000, 0);
    EXPECT_EQ(printed(body.get()), "(A) 0 0 Text\n(\\(B\\)) 0 26 Text\n");
    TextPtr title = text("");
    Piece p = layout(title.get(), fonts, 10, 1000, 0);
    EXPECT_EQ(p.height, 13);
    EXPECT_EQ(printed(title.get()), "");
    // A line too long for one PostScript string is written in parts placed
    // side by side, nothing dropped.
    for (int &w : fonts.f[2].widths) w = 0;
    fonts.f[2].widths[static_cast<unsigned char>('x')] = 500;
    std::string line(1000, '\x01');
    line += "xx";
    TextPtr wide = text(line.c_str());
    layout(wide.get(), fonts, 10, 1000, 0);
    std::string ps = printed(wide.get());
    int parts = 0;
    size_t bytes = 0;
    for (size_t at = 0; (at = ps.find(" Text\n", at)) != std::string::npos; at += 6) ++parts;
    for (size_t at = 0; (at = ps.find("\\001", at)) != std::string::npos; at += 4) ++bytes;
    EXPECT_EQ(parts, 6);
    EXPECT_EQ(bytes, 1000u);
    EXPECT_NE(ps.find("(xx) 0 0 Text\n"), std::string::npos) << ps.substr(ps.size() - 40);
}

TEST(TextCopy, IsIndependentAndKeepsStyle) {
    Fonts fonts;
    TextPtr t = text("copy me", 0);
    layout(t.get(), fonts, 100, 100, 0);
    TextPtr c(ops(t.get()).copy(), QueryText_Destroy);
    ASSERT_TRUE(c);
    EXPECT_STREQ(ops(c.get()).label(), "copy me");
    EXPECT_NE(ops(c.get()).label(), ops(t.get()).label());
    EXPECT_EQ(QueryText_LineCount(c.get()), 0);
    layout(c.get(), fonts, 100, 100, 0);
    EXPECT_EQ(printed(c.get()), "(copy me) 0 0 Title\n");
}

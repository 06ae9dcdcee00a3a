// Tests of the histogram drawable: axis and group geometry, the bar rule
// (inside, over and under the scale, missing values), screen and PostScript
// output, scales that give no axis, clicks, copies and item data.
#include "drawables/histogram.h"

#include "chart_fixture.h"

#include <cmath>
#include <limits>

using charttest::Chart;
using charttest::DataLedger;
using charttest::linesWith;
using query::histogram::Bar;

namespace {

constexpr float kUndef = CQL_NUMBER_UNDEF;

// The common chart of these tests: a scale from 0 to 100 in steps of 25, each step 20 pixels high,
// and groups 80 wide. The axis is 4 x 20 = 80 pixels high, so one unit is 0.8 pixels.
QueryHisto *sizes(int valueCount = 2) {
    return QueryHisto_Create("Sizes", valueCount, "name", 80, " loc cx", 20, "6", 0, 100, 25);
}

} // namespace

// Horizontal positions build up from the axis: group k starts at 69 + 80k, and the total width
// adds 5 after the last group. Vertical ones build up from the baseline at 210: the buttons start
// 7 lower and end 3 above the bottom of the drawing.
TEST_F(Chart, HistogramLayoutPlacesAxisGroupsAndLabelButtons) {
    QueryHisto *h = sizes();
    const float a[] = {50, 150}, b[] = {-5, kUndef};
    QueryHisto_AddRow(h, "alpha", a, nullptr);
    // The longest label sets the button height for the whole row. Its 25 characters need three
    // lines of 11, so "alpha" gets a three-line button as well.
    QueryHisto_AddRow(h, "a label of twenty-five ch", b, nullptr);
    int rect[4];
    EXPECT_EQ(layoutFor(&h->header, query_view_fonts, rect), 0);
    EXPECT_EQ(h->axisBottom, 210); // four steps of 20 under the axis top at 130
    EXPECT_EQ(h->axisX, 6 * 10 + 9);
    EXPECT_EQ(h->charsPerLine, 70 / 6);
    EXPECT_EQ(h->labelLines, 3); // 25 characters, 11 a line
    EXPECT_EQ(h->maxLabelLength, 25u);
    const int labelHeight = 3 * 10 + 6;
    for (int k = 0; k < 2; ++k) {
        const GraphX_Element &e = h->groups[k]->item.element;
        EXPECT_EQ(e.x, 69 + k * 80);
        EXPECT_EQ(e.y, 217);
        EXPECT_EQ(e.width, 80);
        EXPECT_EQ(e.height, labelHeight);
    }
    EXPECT_EQ(rect[0], 0);
    EXPECT_EQ(rect[1], 0);
    EXPECT_EQ(rect[2], 69 + 2 * 80 + 5);
    EXPECT_EQ(rect[3], 210 + 7 + labelHeight + 3);
    EXPECT_EQ(h->header.width, rect[2]);
    EXPECT_EQ(h->header.height, rect[3]);
    EXPECT_STREQ(h->header.cls->label(&h->header), "Sizes");
    QueryHisto_Destroy(h);
    // Destroying a null histogram has to be accepted.
    QueryHisto_Destroy(nullptr);
}

TEST_F(Chart, HistogramBarsFollowTheScaleAndClipOverTheMaximum) {
    QueryHisto *h = sizes(3);
    int rect[4];
    // The layout has to come first, because barOf takes the position of the baseline from it.
    layoutFor(&h->header, query_view_fonts, rect);
    // Three values in an 80-wide group (d = 8): bars at 10, 30 and 50, 19 wide.
    struct Case {
        int i;
        float v;
        Bar::Kind kind;
        int left, y, width, height;
    } cases[] = {
        {0, 50, Bar::Normal, 10, 170, 19, 40},  // (50 - 0) x 20 / 25
        {1, 100, Bar::Normal, 30, 130, 19, 80}, // the maximum reaches the axis top
        {2, 0, Bar::Normal, 50, 210, 19, 0},
        {0, 150, Bar::Over, 10, 110, 19, 100}, // 20 units over the axis top
        {1, std::numeric_limits<float>::infinity(), Bar::Over, 30, 110, 19, 100},
        {2, -5, Bar::Under, 50, 210, 19, 4}, // a stub under the baseline
        {0, kUndef, Bar::None, 0, 0, 0, 0},
        {1, std::nanf(""), Bar::None, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        // Called with 0 as the left edge of the group, so the expected left values are offsets
        // within it. How far a value lies beyond the scale makes no difference: 150 and infinity
        // both give a bar 100 high, and anything under the minimum gets the same stub of 4.
        Bar b = query::histogram::barOf(h, 0, c.i, c.v);
        EXPECT_EQ(b.kind, c.kind) << c.v;
        // A missing value has no bar, so the zeros in its rows are placeholders and are not
        // compared.
        if (c.kind == Bar::None) continue;
        EXPECT_EQ(b.left, c.left) << c.v;
        EXPECT_EQ(b.y, c.y) << c.v;
        EXPECT_EQ(b.width, c.width) << c.v;
        EXPECT_EQ(b.height, c.height) << c.v;
    }
    destroy(&h->header);
}

TEST_F(Chart, HistogramDrawsTicksBarsValueLineBaselinesAndButtons) {
    QueryHisto *h = sizes();
    const float a[] = {50, 150}, b[] = {kUndef, kUndef};
    QueryHisto_AddRow(h, "alpha", a, nullptr);
    QueryHisto_AddRow(h, "empty", b, nullptr);
    const std::string out = drawn(&h->header);

    // Tick labels from the baseline up to the axis top, right-aligned 9 left of the axis.
    std::vector<std::string> texts = linesWith(out, "text black");
    // The same "text black" lines also hold group labels and the clipped value. The ticks are
    // picked out by their full six-character padding, quotes included, which "   150 " with its
    // trailing blank does not match.
    std::vector<std::string> ticks;
    for (const std::string &t : texts)
        if (t.find("\"     0\"") != std::string::npos || t.find("\"    25\"") != std::string::npos ||
            t.find("\"    50\"") != std::string::npos || t.find("\"    75\"") != std::string::npos ||
            t.find("\"   100\"") != std::string::npos)
            ticks.push_back(t);
    // An ASSERT, since ticks[4] is read below.
    ASSERT_EQ(ticks.size(), 5u) << out;
    EXPECT_NE(ticks[0].find("\"     0\""), std::string::npos);
    EXPECT_NE(ticks[4].find("\"   100\""), std::string::npos);
    // The axis runs 4 past the baseline at 210, and each tick mark starts 4 to its left.
    EXPECT_NE(out.find("polyline black 69,130 69,214"), std::string::npos) << out;
    EXPECT_NE(out.find("polyline black 65,210 69,210"), std::string::npos);
    EXPECT_NE(out.find("polyline black 65,130 69,130"), std::string::npos);

    // Bars of group 0 in palette colours 0 and 1; the group of missing values has none.
    EXPECT_EQ(linesWith(out, "fill").size() - linesWith(out, "gray75").size(), 2u) << out;
    // With two bars the divisor is 6 and a part is 13.33, so the edges fall at 13, 40 and 66 after
    // cutting off fractions. From the group's left edge at 69 that gives bars at 82 and 109, with
    // widths 26 and 25 once the gap of 1 is taken off.
    EXPECT_NE(out.find("rect mediumseagreen 82 170 26 40 fill"), std::string::npos) << out;
    EXPECT_NE(out.find("rect yellowgreen 109 110 25 100 fill"), std::string::npos);
    // The clipped value above the group, its baselines, both label buttons.
    EXPECT_NE(out.find("\"   150 \""), std::string::npos);
    // Each group draws its own baseline and ends it with a short stroke down to 214. The second
    // one is there although that group has no bars.
    EXPECT_NE(out.find("polyline black 69,210 149,210 149,214"), std::string::npos);
    EXPECT_NE(out.find("polyline black 149,210 229,210 229,214"), std::string::npos);
    EXPECT_NE(out.find("\"alpha\""), std::string::npos);
    EXPECT_NE(out.find("\"empty\""), std::string::npos);
    EXPECT_NE(out.find("\" loc cx\""), std::string::npos);
    destroy(&h->header);
}

// The print fonts move the axis from 69 to 81, and the bars, baselines and buttons move with it.
// Vertical positions of the scale stay the same, because the tick height is given in Create and
// not taken from a font.
TEST_F(Chart, HistogramPostScriptUsesThePrintFontLayout) {
    QueryHisto *h = QueryHisto_Create("T(1)", 2, "name", 80, "L", 20, "6", 0, 100, 25);
    const float a[] = {50, 150};
    QueryHisto_AddRow(h, "g", a, nullptr);
    int rect[4];
    layoutFor(&h->header, query_print_fonts, rect);
    // The whole output is compared, so the order counts too: title, label, axis, ticks from the
    // bottom up, then each group. Of the two values only 150 is written above its bar, since 50 is
    // within the scale. The second bar has grey 0.5, its index 1 divided by the 2 bars.
    EXPECT_EQ(printed(&h->header),
              "(T\\(1\\)) 40 20 Title\n"
              "(L) 30 70 Label\n"
              "81 130 81 214 1 Lines\n"
              "77 210 81 210 1 Lines\n(     0) 30 213 Label\n"
              "77 190 81 190 1 Lines\n(    25) 30 193 Label\n"
              "77 170 81 170 1 Lines\n(    50) 30 173 Label\n"
              "77 150 81 150 1 Lines\n(    75) 30 153 Label\n"
              "77 130 81 130 1 Lines\n(   100) 30 133 Label\n"
              "0.000000 94 170 26 40 FRect\n"
              "0.500000 121 110 25 100 FRect\n"
              "(   150 ) 96 104 Label\n"
              "81 210 161 210 161 214 2 Lines\n"
              "() 82 218 78 16 Button\n"
              "(g) 86 229 Label\n");
    destroy(&h->header);
}

// With more than ten bars the grey is the index modulo 10 in tenths, so bars 10 and 11 look like
// bars 0 and 1. The two-bar chart above divides by its own count instead.
TEST_F(Chart, HistogramGreyLevelsRepeatEveryTenBars) {
    QueryHisto *h = QueryHisto_Create("t", 12, nullptr, 300, "", 20, "4", 0, 10, 5);
    float v[12];
    // 5 lies inside the scale from 0 to 10, so each of the twelve values gives a drawn bar.
    for (float &x : v) x = 5;
    QueryHisto_AddRow(h, "x", v, nullptr);
    int rect[4];
    layoutFor(&h->header, query_print_fonts, rect);
    std::vector<std::string> bars = linesWith(printed(&h->header), "FRect");
    ASSERT_EQ(bars.size(), 12u);
    const char *grey[] = {"0.000000", "0.100000", "0.200000", "0.300000", "0.400000", "0.500000",
                          "0.600000", "0.700000", "0.800000", "0.900000", "0.000000", "0.100000"};
    // rfind with position 0 can match at the start alone, which makes this a test for the prefix.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(bars[i].rfind(grey[i], 0), 0u) << bars[i];
    destroy(&h->header);
}

// With no groups the width is the axis position plus the right margin of 5. The six polylines are
// the axis and the ticks for 0, 25, 50, 75 and 100; group baselines would add to that count.
TEST_F(Chart, HistogramWithoutRowsShowsAxisAndTicksOnly) {
    QueryHisto *h = sizes();
    int rect[4];
    layoutFor(&h->header, query_view_fonts, rect);
    EXPECT_EQ(rect[2], h->axisX + 5);
    const std::string out = drawn(&h->header);
    EXPECT_TRUE(linesWith(out, "rect").empty()) << out; // no bars, no buttons
    EXPECT_EQ(linesWith(out, "polyline").size(), 1u + 5u);
    destroy(&h->header);
}

// A scale without a meaningful axis must neither divide by zero nor loop:
// the axis has no height and no ticks, no bar is drawn, and every defined
// value is printed above its group.
TEST_F(Chart, HistogramScalesWithoutAnAxisShowTheValuesAsText) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
    // Each row breaks one condition: a step that is zero, negative or not finite, a maximum under
    // the minimum, a tick height under 1, or bounds that are not finite. The last three are finite
    // but too large. 10001 steps are one over the limit, and 10000 steps of 2000 pixels would make
    // an axis 20 million pixels high.
    struct Case {
        float min, max, step;
        int tickHeight;
    } cases[] = {
        {0, 100, 0, 20},      {0, 100, -25, 20}, {0, 100, nan, 20},   {0, 100, inf, 20}, {100, 0, 25, 20},
        {0, 100, 25, 0},      {0, 100, 25, -3},  {nan, 100, 25, 20},  {0, inf, 25, 20},  {-inf, 0, 25, 20},
        {0, 1e9f, 1e-3f, 20}, {0, 10001, 1, 1},  {0, 10000, 1, 2000},
    };
    for (const Case &c : cases) {
        QueryHisto *h = QueryHisto_Create("t", 2, nullptr, 80, "", c.tickHeight, "6", c.min, c.max, c.step);
        const float v[] = {50, 150};
        QueryHisto_AddRow(h, "g", v, nullptr);
        int rect[4];
        layoutFor(&h->header, query_print_fonts, rect);
        // 130 is the axis top, so an equal bottom means an axis of height 0.
        EXPECT_EQ(h->axisBottom, 130) << c.min << " " << c.max << " " << c.step << " " << c.tickHeight;
        const std::string ps = printed(&h->header);
        // Ticks and the axis both print as one-segment lines, while a group's baseline has two
        // segments and is not counted.
        EXPECT_EQ(linesWith(ps, " 1 Lines").size(), 1u) << ps; // the axis alone
        EXPECT_TRUE(linesWith(ps, "FRect").empty()) << ps;
        // Each value is padded to six characters and followed by a blank. 50 is listed although it
        // lies between 0 and 100, because without an axis there is no bar to show it.
        EXPECT_NE(ps.find("(    50    150 )"), std::string::npos) << ps;
        const std::string screen = drawn(&h->header);
        // Label buttons are filled in gray75 and bars in palette colours, so equal counts mean
        // that no bar was painted.
        EXPECT_TRUE(linesWith(screen, "fill").size() == linesWith(screen, "gray75").size()) << screen;
        destroy(&h->header);
    }
    // The largest scale that still has an axis: 10000 steps of one unit.
    QueryHisto *h = QueryHisto_Create("t", 1, nullptr, 80, "", 1, "6", 0, 10000, 1);
    int rect[4];
    layoutFor(&h->header, query_print_fonts, rect);
    EXPECT_EQ(h->axisBottom, 130 + 10000);
    // Ticks stand at both ends of the scale, so 10000 steps give 10001 labels. The extra one is
    // the empty axis label; the title ends in "Title" and does not match.
    EXPECT_EQ(linesWith(printed(&h->header), "Label").size(), 1u + 10001u);
    destroy(&h->header);
    // min == max is a valid axis of one tick.
    h = QueryHisto_Create("t", 1, nullptr, 80, "", 20, "6", 5, 5, 1);
    layoutFor(&h->header, query_print_fonts, rect);
    EXPECT_EQ(h->axisBottom, 130);
    // The two lines are the axis and its single tick at 5.
    EXPECT_EQ(linesWith(printed(&h->header), " 1 Lines").size(), 2u);
    destroy(&h->header);
}

TEST_F(Chart, HistogramClickSelectsTheGroupUnderThePoint) {
    QueryHisto *h = sizes();
    DataLedger ledger;
    ledger.install(&h->header);
    const float v[] = {10, 20};
    QueryHisto_AddRow(h, "a", v, ledger.make(1));
    QueryHisto_AddRow(h, "b", v, ledger.make(2));
    // Drawing comes before the click because the positions of the buttons, which the click is
    // tested against, are set by the layout.
    drawn(&h->header);
    struct Hit {
        int event;
        void *data;
    };
    // Static, so that the callback below can reach it without a capture; a lambda with captures
    // would not convert to a function pointer. Being static it also survives a repeated run, hence
    // the clear.
    static std::vector<Hit> hits;
    hits.clear();
    QueryDrawable_SetActionOutCallback(
        &h->header,
        [](QueryDrawable *, int event, void *, void *data) {
            hits.push_back({event, data});
        },
        nullptr);
    const GraphX_Element &second = h->groups[1]->item.element;
    // The top left corner of the second button also lies on the right edge of the first, which
    // does not count as inside it.
    h->header.cls->click(&h->header, QUERY_CLICK_SINGLE, canvas, second.x, second.y);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(*static_cast<int *>(hits[0].data), 2);
    EXPECT_EQ(h->highlighted, &h->groups[1]->item);
    h->header.cls->click(&h->header, QUERY_CLICK_DOUBLE, canvas, 5, 5); // the title area: no group
    EXPECT_EQ(hits.size(), 1u);
    EXPECT_EQ(h->highlighted, nullptr);
    destroy(&h->header);
    // One free for each group, made by the destroy. The clicks hand the data out without freeing
    // it.
    EXPECT_EQ(ledger.frees, 2);
}

// Item data is copied and freed through the callbacks of the ledger, and each block must be freed
// exactly once: two with the original, two more with the copy. The ledger marks a copy by adding
// 1000, so 1001 shows that the copied chart holds its own block and not the one of the original.
TEST_F(Chart, HistogramCopyIsIndependentAndGivesItemDataBackOnce) {
    QueryHisto *h = sizes();
    DataLedger ledger;
    ledger.install(&h->header);
    const float v[] = {10, 120};
    QueryHisto_AddRow(h, "first", v, ledger.make(1));
    QueryHisto_AddRow(h, nullptr, nullptr, ledger.make(2)); // "" and missing values
    QueryDrawable *c = h->header.cls->copy(&h->header);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ledger.copies, 2);
    auto *hc = query::histogram::asHisto(c);
    EXPECT_EQ(*static_cast<int *>(hc->groups[0]->item.data), 1001);
    EXPECT_EQ(hc->groups[1]->label, "");
    EXPECT_TRUE(std::isnan(hc->groups[1]->values[0]) || hc->groups[1]->values[0] == kUndef);
    EXPECT_EQ(*hc->extraLabel, "name");
    int rect[4];
    layoutFor(&h->header, query_print_fonts, rect);
    const std::string original = printed(&h->header);
    // The original is gone before the copy is laid out and printed. Labels or values that were
    // still shared would then no longer be there to give the same output.
    destroy(&h->header);
    EXPECT_EQ(ledger.frees, 2);
    layoutFor(c, query_print_fonts, rect);
    EXPECT_EQ(printed(c), original);
    destroy(c);
    EXPECT_EQ(ledger.frees, 4);
    // A NULL title stays NULL; outputs show it as "".
    QueryHisto *untitled = QueryHisto_Create(nullptr, 1, nullptr, 80, nullptr, 20, nullptr, 0, 10, 5);
    EXPECT_EQ(untitled->header.cls->label(&untitled->header), nullptr);
    layoutFor(&untitled->header, query_print_fonts, rect);
    // Just the beginning is compared. The null axis label prints as an empty string too, and the
    // null number format is accepted.
    EXPECT_EQ(printed(&untitled->header).rfind("() 40 20 Title\n() 30 70 Label\n", 0), 0u);
    drawn(&untitled->header);
    destroy(&untitled->header);
}

// Tests of the Kiviat diagram drawable: placement by level bands (rising,
// falling, one level, odd levels), axis directions, polygons, rings and the
// legend on screen and in PostScript, refused shapes, clicks and copies.
#include "drawables/kiviat.h"

#include "chart_fixture.h"

#include <cmath>
#include <limits>

using charttest::Chart;
using charttest::DataLedger;
using charttest::linesWith;

namespace {

const char *kNames[] = {"loc", "cx", "fan", "nest"};
// One flat array ordered by axis: the first three numbers are the levels of axis 0, the next three
// those of axis 1. Level j of axis i is at i * 3 + j, so the length must be axes times levels.
const float kLevels[] = {0, 10, 100, 0, 10, 100, 0, 10, 100, 0, 10, 100};

// The diagram is 200 x 100, so an axis is 100 long to the side and 50 long up or down. Circles
// therefore come out as ellipses.
QueryKiviat *metrics() { return QueryKiviat_Create("Metrics", 4, 3, kNames, kLevels, 200, 100, "5"); }

} // namespace

// Level j of m lies at j/m of the axis, so with three levels the outermost is at 2/3 and the tip
// is not reached. Between two levels the place is linear: 55 is half way from 10 to 100, hence (1
// + 0.5) / 3. Values beyond either end stay on the nearest end level, and falling levels work the
// same way in reverse.
TEST(KiviatBands, ValuesArePlacedByTheLevelBandTheyFallIn) {
    const float rising[] = {0, 10, 100}, falling[] = {100, 10, 0}, one[] = {5}, flat[] = {0, 0, 10},
                odd[] = {10, 0, 20};
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const float *levels;
        int m;
        float v;
        double share;
    } cases[] = {
        {rising, 3, 0, 0},
        {rising, 3, 10, 1.0 / 3},
        {rising, 3, 55, 1.5 / 3},
        {rising, 3, 100, 2.0 / 3},
        {rising, 3, 1e9f, 2.0 / 3},
        {rising, 3, -5, 0},
        {rising, 3, -inf, 0},
        {rising, 3, CQL_NUMBER_UNDEF, 2.0 / 3},
        {rising, 3, nan, 2.0 / 3}, // undefined values end on the outermost level
        {falling, 3, 100, 0},
        {falling, 3, 0, 2.0 / 3},
        {falling, 3, 55, 0.5 / 3},
        {falling, 3, 500, 0},
        {one, 1, 5, 0},
        {one, 1, 99, 0},
        {flat, 3, 0, 1.0 / 3},
        {flat, 3, 5, 1.5 / 3}, // an equal pair is never a band
        {odd, 3, 15, 0},       // a level against the direction keeps the point on its axis
    };
    for (const Case &c : cases)
        EXPECT_NEAR(query::kiviat::radiusShare(c.levels, c.m, c.v), c.share, 1e-6) << c.v << " m=" << c.m;
}

// The values are chosen to give each axis another radius: on the centre, on a level, between two
// levels and on the outermost level. The same row is used in the screen and PostScript tests, so
// the positions can be compared between them.
TEST_F(Chart, KiviatLayoutAxesPolygonsAndLegend) {
    QueryKiviat *k = metrics();
    const float v[] = {0, 10, 55, 100};
    QueryKiviat_AddRow(k, "row1", v, nullptr);
    int rect[4];
    EXPECT_EQ(layoutFor(&k->header, query_view_fonts, rect), 0);
    EXPECT_EQ(k->centerX, 4 * 6 + 100 + 40);
    EXPECT_EQ(k->centerY, 50 + 16 + 100);
    // Axis 0 right (r 0: centre), 1 down (r 1/3), 2 left (r 1.5/3), 3 up (r 2/3); closed.
    const std::vector<WDraw_Point> &p = k->rows[0]->points;
    // Four axes give five points, because the first is repeated at the end to close the polygon.
    ASSERT_EQ(p.size(), 5u);
    // Offsets are cut towards zero before they are added to the centre. 50 / 3 = 16.67 gives 166 +
    // 16 = 182. Half of 100 comes out just short of 50, so that point is at 164 - 49 = 115 and not
    // at 114.
    const int expect[5][2] = {{164, 166}, {164, 182}, {115, 166}, {164, 133}, {164, 166}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(p[i].x, expect[i][0]) << i;
        EXPECT_EQ(p[i].y, expect[i][1]) << i;
    }
    const GraphX_Element &b = k->rows[0]->item.element;
    EXPECT_EQ(b.x, 2 * 10 + 40);
    EXPECT_EQ(b.y, 166 + 50 + 16 + 40);
    // The label field is five characters wide, from the "5" given to Create, plus a margin of 10.
    EXPECT_EQ(b.width, 5 * 6 + 10);
    EXPECT_EQ(b.height, 16);
    EXPECT_EQ(rect[2], 2 * 164 + 20);
    EXPECT_EQ(rect[3], 272 + 16 + 16);
    EXPECT_EQ(k->header.width, rect[2]);
    EXPECT_EQ(k->header.height, rect[3]);
    EXPECT_STREQ(k->header.cls->label(&k->header), "Metrics");
    QueryKiviat_Destroy(k);
    QueryKiviat_Destroy(nullptr);
}

TEST_F(Chart, KiviatDrawsAxesNamesRingsPolygonsAndSwatches) {
    QueryKiviat *k = metrics();
    const float v[] = {0, 10, 55, 100};
    QueryKiviat_AddRow(k, "row1", v, nullptr);
    // Both rows hold the same values, so their polygons coincide and are told apart by colour
    // alone. Their swatches are one button height, 16, apart.
    QueryKiviat_AddRow(k, "row2", v, nullptr);
    const std::string out = drawn(&k->header);
    EXPECT_NE(out.find("polyline black 164,166 264,166"), std::string::npos) << out;
    EXPECT_NE(out.find("polyline black 164,166 164,215"), std::string::npos);
    EXPECT_NE(out.find("polyline black 164,166 64,166"), std::string::npos);
    // Names: left-aligned right of the centre, right-aligned (ending at x) left of it.
    EXPECT_NE(out.find("text black 284 "), std::string::npos);
    // The axis to the left ends at 64, and its name must end 20 before that, at 44. "fan" is three
    // characters of 6, so it starts at 26.
    EXPECT_NE(out.find("text black " + std::to_string(44 - 3 * 6) + " "), std::string::npos) << out;
    // Two rings for three levels.
    EXPECT_EQ(linesWith(out, "arc "),
              (std::vector<std::string>{"arc black 131 150 66 33 0 23040", "arc black 98 133 133 66 0 23040"}));
    EXPECT_NE(out.find("polyline mediumseagreen 164,166 164,182 115,166 164,133 164,166"), std::string::npos);
    EXPECT_NE(out.find("polyline yellowgreen 164,166"), std::string::npos);
    EXPECT_NE(out.find("rect mediumseagreen 20 275 20 10 fill"), std::string::npos);
    EXPECT_NE(out.find("rect yellowgreen 20 291 20 10 fill"), std::string::npos);
    EXPECT_NE(out.find("\"row1 \""), std::string::npos);
    destroy(&k->header);
}

TEST_F(Chart, KiviatPostScript) {
    QueryKiviat *k = metrics();
    const float v[] = {0, 10, 55, 100};
    QueryKiviat_AddRow(k, "row1", v, nullptr);
    int rect[4];
    layoutFor(&k->header, query_print_fonts, rect);
    // The polygon is written from its last point to its first, and the number before Lines counts
    // segments, so five points give 4. Arc takes the centre and the two half axes, where the
    // screen call takes a corner with width and height: 33 and 16 here are the ring of 66 x 33
    // there. The centre moves to 168 with the wider print font.
    EXPECT_EQ(printed(&k->header),
              "(Metrics) 40 20 Title\n"
              "168 168 268 168 1 Lines\n(loc) 288 168 Label\n"
              "168 168 168 217 1 Lines\n(cx) 168 237 Label\n"
              "168 168 68 168 1 Lines\n(fan) 27 168 Label\n"
              "168 168 167 118 1 Lines\n(nest) 139 98 Label\n"
              "168 168 33 16 0 360 Arc\n"
              "168 168 66 33 0 360 Arc\n"
              "gs 0.000000 setgray 2 setlinewidth 168 168 168 135 119 168 168 184 168 168 4 Lines gr\n"
              "0.000000 20 279 24 12 FBRect\n"
              "(row1 ) 65 277 43 16 Button\n");
    destroy(&k->header);
}

// The single level is level 0, which lies at 0/1 of the axis. So every value ends on the centre,
// whether above or below its level, and no ring is left to draw.
TEST_F(Chart, KiviatOneLevelHasNoRingsAndCollapsesToTheCentre) {
    const char *names[] = {"a", "b", "c"};
    const float levels[] = {1, 2, 3};
    QueryKiviat *k = QueryKiviat_Create("t", 3, 1, names, levels, 100, 100, "8");
    const float v[] = {5, -5, 2};
    QueryKiviat_AddRow(k, nullptr, v, nullptr); // no label: "undef"
    const std::string out = drawn(&k->header);
    EXPECT_TRUE(linesWith(out, "arc ").empty()) << out;
    for (const WDraw_Point &p : k->rows[0]->points) {
        EXPECT_EQ(p.x, k->centerX);
        EXPECT_EQ(p.y, k->centerY);
    }
    // The missing label becomes "undef" and is padded to the eight characters asked for in Create,
    // like any other label.
    EXPECT_NE(out.find("\"undef   \""), std::string::npos) << out;
    int rect[4];
    layoutFor(&k->header, query_print_fonts, rect);
    const std::string ps = printed(&k->header);
    EXPECT_TRUE(linesWith(ps, " Arc").empty());
    EXPECT_NE(ps.find("(undef   ) "), std::string::npos);
    destroy(&k->header);
}

// No axes, no levels, or a null array gives a null result instead of an empty diagram. Sizes are
// treated differently: they are pulled into the range from 0 to 1000000, and the diagram is still
// made.
TEST(KiviatCreate, RefusesShapesWithoutAxesOrLevels) {
    const char *names[] = {"a"};
    const float levels[] = {1};
    EXPECT_EQ(QueryKiviat_Create("t", 0, 1, names, levels, 100, 100, ""), nullptr);
    EXPECT_EQ(QueryKiviat_Create("t", 1, 0, names, levels, 100, 100, ""), nullptr);
    EXPECT_EQ(QueryKiviat_Create("t", -1, 1, names, levels, 100, 100, ""), nullptr);
    EXPECT_EQ(QueryKiviat_Create("t", 1, 1, nullptr, levels, 100, 100, ""), nullptr);
    EXPECT_EQ(QueryKiviat_Create("t", 1, 1, names, nullptr, 100, 100, ""), nullptr);
    QueryKiviat *k = QueryKiviat_Create(nullptr, 1, 1, names, levels, -100, 5000000, nullptr);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->diagramWidth, 0);
    EXPECT_EQ(k->diagramHeight, 1000000);
    // A null title is kept as null and not turned into an empty string.
    EXPECT_EQ(k->header.cls->label(&k->header), nullptr);
    QueryKiviat_Destroy(k);
}

TEST_F(Chart, KiviatClickCopyAndItemData) {
    QueryKiviat *k = metrics();
    DataLedger ledger;
    ledger.install(&k->header);
    const float v[] = {1, 2, 3, 4};
    QueryKiviat_AddRow(k, "a", v, ledger.make(1));
    // A row without values is accepted, and its polygon still gets a point for each axis plus the
    // closing one, as checked on the copy below.
    QueryKiviat_AddRow(k, "b", nullptr, ledger.make(2));
    drawn(&k->header);
    // Static, so that the lambda below can set it without a capture and still convert to the
    // callback type.
    static void *hit;
    hit = nullptr;
    QueryDrawable_SetActionOutCallback(
        &k->header, [](QueryDrawable *, int, void *, void *data) { hit = data; }, nullptr);
    const GraphX_Element &e = k->rows[1]->item.element;
    k->header.cls->click(&k->header, QUERY_CLICK_DOUBLE, canvas, e.x, e.y);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(*static_cast<int *>(hit), 2);
    hit = nullptr;
    // The bottom edge of a button is outside it, and no further row follows that could take the
    // click. It must also clear the highlight that the click before it left on this row.
    k->header.cls->click(&k->header, QUERY_CLICK_SINGLE, canvas, e.x, e.y + e.height); // just below the last row
    EXPECT_EQ(hit, nullptr);
    EXPECT_EQ(k->highlighted, nullptr);

    QueryDrawable *c = k->header.cls->copy(&k->header);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ledger.copies, 2);
    auto *kc = query::kiviat::asKiviat(c);
    EXPECT_EQ(kc->axisNames, k->axisNames);
    EXPECT_EQ(kc->levels, k->levels);
    EXPECT_EQ(kc->rows[1]->points.size(), 5u);
    int rect[4];
    layoutFor(&k->header, query_print_fonts, rect);
    const std::string original = printed(&k->header);
    // The copy has to print the same after the original is destroyed, so its names, levels and
    // rows cannot depend on it. Each destroy gives back its own two item blocks, which makes 2 and
    // then 4 frees.
    destroy(&k->header);
    EXPECT_EQ(ledger.frees, 2);
    layoutFor(c, query_print_fonts, rect);
    EXPECT_EQ(printed(c), original);
    destroy(c);
    EXPECT_EQ(ledger.frees, 4);
}

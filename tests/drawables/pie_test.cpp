// Tests of the pie chart drawable: angles and quadrants, label placement and
// stacking without overlap, rejected values, pies whose values add up to 0,
// screen and PostScript output, clicks, copies and item data.
#include "drawables/pie.h"

#include "chart_fixture.h"

#include <cmath>
#include <limits>

using charttest::Chart;
using charttest::DataLedger;
using charttest::linesWith;

namespace {

QueryPie *pieOf(std::initializer_list<float> values) {
    QueryPie *p = QueryPie_Create("Shares", 100, 60, "5");
    char label[2] = "a";
    for (float v : values) {
        QueryPie_AddRow(p, label, v, nullptr);
        ++label[0];
    }
    return p;
}

bool overlap(const GraphX_Element &a, const GraphX_Element &b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// No two label buttons overlap and all lie inside the laid-out size.
void expectSeparateInside(const QueryPie *p) {
    for (size_t i = 0; i < p->slices.size(); ++i) {
        const GraphX_Element &a = p->slices[i]->item.element;
        EXPECT_GE(a.x, 0) << i;
        EXPECT_GE(a.y, 0) << i;
        EXPECT_LE(a.x + a.width, p->header.width) << i;
        EXPECT_LE(a.y + a.height, p->header.height) << i;
        for (size_t j = i + 1; j < p->slices.size(); ++j)
            EXPECT_FALSE(overlap(a, p->slices[j]->item.element)) << i << " and " << j;
    }
}

} // namespace

TEST_F(Chart, PieAnglesQuadrantsAndLabelPlaces) {
    QueryPie *p = pieOf({1, 1, 2});
    EXPECT_FLOAT_EQ(p->total, 4);
    int rect[4];
    EXPECT_EQ(layoutFor(&p->header, query_view_fonts, rect), 0);
    struct Expect {
        int start, extent, x, y;
    } expect[] = {{0, 5760, 179, 80}, {5760, 5760, 41, 80}, {11520, 11520, 130, 164}};
    for (int i = 0; i < 3; ++i) {
        const QueryPieSlice &s = *p->slices[i];
        EXPECT_EQ(s.startAngle, expect[i].start) << i;
        EXPECT_EQ(s.extent, expect[i].extent) << i;
        EXPECT_EQ(s.item.element.x, expect[i].x) << i;
        EXPECT_EQ(s.item.element.y, expect[i].y) << i;
        EXPECT_EQ(s.item.element.width, 5 * 6 + 10);
        EXPECT_EQ(s.item.element.height, 10 + 6);
    }
    // Mids 2880, 8640 and 17280: upper right, upper left, lower right.
    EXPECT_EQ(p->quadrants[0], std::vector<QueryPieSlice *>{p->slices[0].get()});
    EXPECT_EQ(p->quadrants[1], std::vector<QueryPieSlice *>{p->slices[1].get()});
    EXPECT_TRUE(p->quadrants[2].empty());
    EXPECT_EQ(p->quadrants[3], std::vector<QueryPieSlice *>{p->slices[2].get()});
    EXPECT_EQ(p->centerX, 50 + 40 + 40);
    EXPECT_EQ(p->centerY, 43 + 80);
    EXPECT_EQ(rect[2], 260);
    EXPECT_EQ(rect[3], 123 + 57 + 20);
    EXPECT_EQ(p->header.width, 260);
    EXPECT_EQ(p->header.height, 200);
    // Laying out again gives the same result (quadrants are rebuilt).
    layoutFor(&p->header, query_view_fonts, rect);
    EXPECT_EQ(p->quadrants[0].size() + p->quadrants[1].size() + p->quadrants[3].size(), 3u);
    EXPECT_EQ(p->slices[2]->item.element.y, 164);
    QueryPie_Destroy(p);
    QueryPie_Destroy(nullptr);
}

TEST_F(Chart, PieLabelsOfSmallSlicesStackApartAndTheCanvasGrows) {
    // Ten small slices just above 3 o'clock, then ten just below it.
    QueryPie *p = QueryPie_Create("t", 100, 60, "5");
    for (int i = 0; i < 10; ++i) QueryPie_AddRow(p, "up", 1, nullptr);
    QueryPie_AddRow(p, "big", 980, nullptr);
    for (int i = 0; i < 10; ++i) QueryPie_AddRow(p, "down", 1, nullptr);
    int rect[4];
    layoutFor(&p->header, query_view_fonts, rect);
    const int bh = 16;
    ASSERT_EQ(p->quadrants[0].size(), 10u);
    ASSERT_EQ(p->quadrants[3].size(), 10u);
    for (size_t k = 1; k < 10; ++k) {
        // Upper half: each button at least bh above the one nearer the axis.
        EXPECT_LE(p->quadrants[0][k]->item.element.y, p->quadrants[0][k - 1]->item.element.y - bh) << k;
        // Lower half: each at least bh below.
        EXPECT_GE(p->quadrants[3][k]->item.element.y, p->quadrants[3][k - 1]->item.element.y + bh) << k;
    }
    // The lower-right list runs from the axis outwards: the last slice first.
    EXPECT_EQ(p->quadrants[3].front(), p->slices.back().get());
    expectSeparateInside(p);
    EXPECT_GT(p->header.height, 10 * 2 * bh);
    QueryPie_Destroy(p);
}

TEST_F(Chart, PieZeroSlicesAndRejectedValues) {
    QueryPie *p = pieOf({1, 0, 1});
    const float inf = std::numeric_limits<float>::infinity();
    DataLedger ledger;
    ledger.install(&p->header);
    for (float bad : {-1.0f, -inf, inf, std::nanf("")}) {
        void *data = ledger.make(7);
        EXPECT_EQ(QueryPie_AddRow(p, "bad", bad, data), 0) << bad;
        delete static_cast<int *>(data); // still the caller's
    }
    EXPECT_EQ(p->slices.size(), 3u);
    EXPECT_FLOAT_EQ(p->total, 2);
    int rect[4];
    layoutFor(&p->header, query_view_fonts, rect);
    // The slice of value 0 has no extent; its label sits at 180 degrees.
    const QueryPieSlice &zero = *p->slices[1];
    EXPECT_EQ(zero.startAngle, 11520);
    EXPECT_EQ(zero.extent, 0);
    EXPECT_EQ(p->quadrants[2], std::vector<QueryPieSlice *>{p->slices[1].get()});
    // cos(11520 x 3.141592 / 11520) x 70 is just above -70: -69 after truncation.
    EXPECT_EQ(zero.item.element.x, p->centerX - 69 - 40);
    EXPECT_EQ(zero.item.element.y, p->centerY - 0);
    destroy(&p->header);
    EXPECT_EQ(ledger.frees, 0); // the rejected data was never taken
}

// Without a positive, finite total the angles are undefined: every slice
// gets start 0 and extent 0, and the labels stack at 3 o'clock.
TEST_F(Chart, PieWhoseValuesAddUpToZeroOrOverflowShowsStackedLabels) {
    for (QueryPie *p : {pieOf({0, 0, 0}), pieOf({3e38f, 3e38f}), pieOf({})}) {
        int rect[4];
        layoutFor(&p->header, query_view_fonts, rect);
        for (auto &s : p->slices) {
            EXPECT_EQ(s->startAngle, 0);
            EXPECT_EQ(s->extent, 0);
        }
        EXPECT_EQ(p->quadrants[0].size(), p->slices.size());
        expectSeparateInside(p);
        const std::string screen = drawn(&p->header);
        for (const std::string &arc : linesWith(screen, "arc "))
            EXPECT_NE(arc.find(" 0 0 fill"), std::string::npos) << arc;
        layoutFor(&p->header, query_print_fonts, rect);
        for (const std::string &arc : linesWith(printed(&p->header), "FArc"))
            EXPECT_NE(arc.find(" 0.000000 0.000000 FArc"), std::string::npos) << arc;
        destroy(&p->header);
    }
}

TEST_F(Chart, PieDrawsColouredSlicesAndLabelButtons) {
    QueryPie *p = pieOf({1, 1, 2});
    const std::string out = drawn(&p->header);
    std::vector<std::string> arcs = linesWith(out, "arc ");
    EXPECT_EQ(arcs, (std::vector<std::string>{"arc mediumseagreen 80 93 100 60 0 5760 fill",
                                              "arc yellowgreen 80 93 100 60 5760 5760 fill",
                                              "arc yellow 80 93 100 60 11520 11520 fill"}))
        << out;
    // Labels formatted to the label width, in buttons at their places.
    EXPECT_NE(out.find("rect gray75 180 81 38 14 fill"), std::string::npos) << out;
    EXPECT_NE(out.find("\"a    \""), std::string::npos);
    EXPECT_NE(out.find("\"c    \""), std::string::npos);
    EXPECT_NE(out.find("\"Shares\""), std::string::npos);
    destroy(&p->header);
}

TEST_F(Chart, PiePostScriptWritesSlicesButtonsAndTitle) {
    QueryPie *p = pieOf({1, 1, 2});
    int rect[4];
    layoutFor(&p->header, query_print_fonts, rect);
    EXPECT_EQ(printed(&p->header),
              "0.000000 135 124 50 30 0.000000 90.000000 FArc\n"
              "(a    ) 185 81 43 16 Button\n"
              "0.333333 135 124 50 30 90.000000 180.000000 FArc\n"
              "(b    ) 42 81 43 16 Button\n"
              "0.666667 135 124 50 30 180.000000 360.000000 FArc\n"
              "(c    ) 136 165 43 16 Button\n"
              "(Shares) 40 20 Title\n");
    QueryPie_Destroy(p);

    // Grey levels repeat every ten slices; labels are escaped.
    p = QueryPie_Create("(x)", 100, 100, "3");
    for (int i = 0; i < 12; ++i) QueryPie_AddRow(p, "a(b", 1, nullptr);
    layoutFor(&p->header, query_print_fonts, rect);
    const std::string ps = printed(&p->header);
    std::vector<std::string> arcs = linesWith(ps, "FArc");
    ASSERT_EQ(arcs.size(), 12u);
    EXPECT_EQ(arcs[10].rfind("0.000000 ", 0), 0u);
    EXPECT_EQ(arcs[11].rfind("0.100000 ", 0), 0u);
    EXPECT_NE(ps.find("(a\\(b) "), std::string::npos);
    EXPECT_NE(ps.find("(\\(x\\)) 40 20 Title"), std::string::npos);
    QueryPie_Destroy(p);
}

TEST_F(Chart, PieClickCopyAndItemData) {
    QueryPie *p = QueryPie_Create(nullptr, 100, 60, nullptr);
    DataLedger ledger;
    ledger.install(&p->header);
    QueryPie_AddRow(p, "one", 1, ledger.make(1));
    QueryPie_AddRow(p, nullptr, 3, ledger.make(2));
    drawn(&p->header);
    static void *hit;
    hit = nullptr;
    QueryDrawable_SetActionOutCallback(
        &p->header, [](QueryDrawable *, int, void *, void *data) { hit = data; }, nullptr);
    const GraphX_Element &e = p->slices[1]->item.element;
    p->header.cls->click(&p->header, QUERY_CLICK_SINGLE, canvas, e.x + e.width - 1, e.y + e.height - 1);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(*static_cast<int *>(hit), 2);
    EXPECT_EQ(p->highlighted, &p->slices[1]->item);

    QueryDrawable *c = p->header.cls->copy(&p->header);
    ASSERT_NE(c, nullptr);
    auto *pc = query::pie::asPie(c);
    EXPECT_EQ(ledger.copies, 2);
    EXPECT_FLOAT_EQ(pc->total, 4);
    EXPECT_EQ(c->cls->label(c), nullptr);
    EXPECT_EQ(pc->slices[1]->label, "");
    EXPECT_EQ(pc->labelFormat->width, 20);
    for (auto &q : pc->quadrants) EXPECT_TRUE(q.empty());
    EXPECT_EQ(*static_cast<int *>(pc->slices[0]->item.data), 1001);
    destroy(&p->header);
    EXPECT_EQ(ledger.frees, 2);
    EXPECT_EQ(drawn(c).empty(), false);
    destroy(c);
    EXPECT_EQ(ledger.frees, 4);
}

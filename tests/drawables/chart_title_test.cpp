// Chart titles and the chart's width: a histogram, a pie chart and a Kiviat
// diagram are at least as wide as their title (drawn at x = 40, 5 units of
// margin after it), measured in print fonts for print and in screen fonts on
// screen, so that pictures cut to the chart's size keep the whole title.
#include "drawables/histogram.h"
#include "drawables/kiviat.h"
#include "drawables/pie.h"

#include "chart_fixture.h"

#include <functional>
#include <string>

using charttest::Chart;

namespace {

const char *kAxes[] = {"a", "b", "c"};
const float kLevels[] = {0, 10, 0, 10, 0, 10};

struct Kind {
    const char *name;
    std::function<QueryDrawable *(const char *title)> make;
};

const Kind kKinds[] = {
    {"histogram",
     [](const char *title) -> QueryDrawable * {
         QueryHisto *h = QueryHisto_Create(title, 1, nullptr, 30, "", 10, "4", 0, 10, 5);
         const float v[] = {5};
         QueryHisto_AddRow(h, "g", v, nullptr);
         return &h->header;
     }},
    {"pie",
     [](const char *title) -> QueryDrawable * {
         QueryPie *p = QueryPie_Create(title, 40, 30, "3");
         QueryPie_AddRow(p, "s", 1, nullptr);
         return &p->header;
     }},
    {"kiviat",
     [](const char *title) -> QueryDrawable * {
         QueryKiviat *k = QueryKiviat_Create(title, 3, 2, kAxes, kLevels, 40, 40, "3");
         const float v[] = {1, 2, 3};
         QueryKiviat_AddRow(k, "r", v, nullptr);
         return &k->header;
     }},
};

// Title fonts of known measures: print 8 units a byte, screen 9 a byte ("W").
class ChartTitle : public Chart {
protected:
    void SetUp() override {
        Chart::SetUp();
        savedPrintTitle = query_print_fonts[QUERY_FONT_TITLE];
        savedViewTitle = query_view_fonts[QUERY_FONT_TITLE];
        QueryFontMetrics &p = query_print_fonts[QUERY_FONT_TITLE];
        p = QueryFontMetrics{};
        p.name = "Times-Roman", p.size = 16, p.ascent = 11, p.descent = 4, p.charWidth = 16;
        for (int &w : p.widths) w = 8000;
        QueryFontMetrics &v = query_view_fonts[QUERY_FONT_TITLE];
        v = QueryFontMetrics{};
        v.name = "X", v.size = 14, v.ascent = 11, v.descent = 3, v.charWidth = 9;
    }
    void TearDown() override {
        query_print_fonts[QUERY_FONT_TITLE] = savedPrintTitle;
        query_view_fonts[QUERY_FONT_TITLE] = savedViewTitle;
        Chart::TearDown();
    }
    static int widthOf(QueryDrawable *d, QueryFontMetrics *fonts) {
        int rect[4];
        layoutFor(d, fonts, rect);
        return rect[2];
    }
    QueryFontMetrics savedPrintTitle{}, savedViewTitle{};
};

} // namespace

TEST_F(ChartTitle, EveryChartIsAsWideAsItsTitleInTheFontsItIsLaidOutWith) {
    const std::string wide(100, 'T');
    const std::string twoLines = std::string(60, 'a') + "\n" + std::string(70, 'b');
    for (const Kind &kind : kKinds) {
        QueryDrawable *plain = kind.make("");
        const int own = widthOf(plain, query_print_fonts);
        EXPECT_LT(own, 40 + 100 * 8) << kind.name; // the title below is the wider one
        destroy(plain);

        QueryDrawable *d = kind.make(wide.c_str());
        EXPECT_EQ(widthOf(d, query_print_fonts), 40 + 100 * 8 + 5) << kind.name;
        EXPECT_EQ(widthOf(d, query_view_fonts), 40 + 100 * 9 + 5) << kind.name;
        EXPECT_EQ(d->width, 40 + 100 * 9 + 5) << kind.name; // kept for the frame forms
        destroy(d);

        // On screen a title has lines, and the longest counts; print shows
        // it as one line in which every byte counts (8 units in these fonts).
        QueryDrawable *lines = kind.make(twoLines.c_str());
        EXPECT_EQ(widthOf(lines, query_view_fonts), 40 + 70 * 9 + 5) << kind.name;
        EXPECT_EQ(widthOf(lines, query_print_fonts), 40 + 131 * 8 + 5) << kind.name;
        destroy(lines);

        // A short title leaves the chart as wide as it is.
        QueryDrawable *small = kind.make("T");
        EXPECT_EQ(widthOf(small, query_print_fonts), own) << kind.name;
        destroy(small);
    }
}

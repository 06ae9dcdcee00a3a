// Tests of how the table drawable keeps its rows: cells of every value type in
// any column order come back unchanged, item data given for only some rows is
// handed back (and copied) row by row, and rows added after the table was
// drawn on a canvas become items of the next drawing.
#include "drawables/table.h"
#include "platform/toolkit/device.hpp"
#include "platform/toolkit/recording.hpp"
#include "report/report.h"
#include "support/as_drawable.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using query::toolkit::OffscreenWindow;
using query::toolkit::RecordingDevice;
using testsupport::asDrawable;
using testsupport::ops;

namespace {

struct TableDeleter {
    void operator()(QueryTable *t) const { QueryTable_Destroy(t); }
};
using Table = std::unique_ptr<QueryTable, TableDeleter>;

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

// The cells of the HTML form, row by row.
std::vector<std::vector<std::string>> cellsOf(const std::string &h) {
    std::vector<std::vector<std::string>> rows;
    size_t at = h.find("</TR>"); // after the header
    while ((at = h.find("<TR", at)) != std::string::npos) {
        const size_t end = h.find("</TR>", at);
        std::vector<std::string> row;
        for (size_t c = h.find("<TD>", at); c != std::string::npos && c < end; c = h.find("<TD>", c + 1)) {
            const size_t from = c + 4;
            row.push_back(h.substr(from, h.find("</TD>", from) - from));
        }
        rows.push_back(row);
        at = end;
    }
    return rows;
}

TEST(TableRows, CellsOfEveryTypeInAnyColumnOrderComeBackUnchanged) {
    // Integer and number columns between string and null ones, so that every
    // cell sits at a different place of its row.
    const QueryType *types[] = {query_IntegerType, query_StringType, query_NullType,
                                query_NumberType,  query_StringType, query_IntegerType};
    const char *names[] = {"i", "s", "n", "f", "t", "j"};
    const char *specs[] = {"11", "5", "", "8.2", "3", "4"};
    Table t(QueryTable_Create("cells", 6, types, names, specs));
    ASSERT_TRUE(t);
    struct Row {
        CQL_Value cells[6];
        std::vector<std::string> shown;
    } rows[] = {
        {{CQL_FromInt(-2147483647 - 1), CQL_FromPtr("ab"), CQL_FromPtr("x"), CQL_FromFloat(-0.5f),
          CQL_FromPtr("long"), CQL_FromInt(7)},
         {"-2147483648", "ab   ", "undef", "   -0.50", "lon", "   7"}},
        {{CQL_FromInt(CQL_INTEGER_UNDEF), 0, 0, CQL_FromFloat(std::nanf("")), CQL_FromPtr(""), CQL_FromInt(-1)},
         {"undef      ", "undef", "undef", "undef   ", "   ", "  -1"}},
        {{CQL_FromInt(0), CQL_FromPtr("12345678"), 0, CQL_FromFloat(1234.5f), CQL_FromPtr("q"), CQL_FromInt(12345)},
         {"          0", "12345", "undef", " 1234.50", "q  ", "####"}},
    };
    for (Row &r : rows) QueryTable_AddRow(t.get(), r.cells, nullptr);
    QueryTable_AddRow(t.get(), nullptr, nullptr); // no values: every cell the zero word

    std::vector<std::vector<std::string>> expected;
    for (const Row &r : rows) expected.push_back(r.shown);
    expected.push_back({"          0", "undef", "undef", "    0.00", "und", "   0"});
    EXPECT_EQ(cellsOf(html(t.get())), expected);
    Table copy(ops(t.get()).copy());
    ASSERT_TRUE(copy);
    t.reset();
    EXPECT_EQ(cellsOf(html(copy.get())), expected);
}

std::vector<int> freed; // the values of the data given back (-1 for NULL)
void *copyInt(QueryDrawable *, void *, void *data) {
    return data ? new int(*static_cast<int *>(data) + 100) : nullptr;
}
void freeInt(QueryDrawable *, void *, void *data) {
    freed.push_back(data ? *static_cast<int *>(data) : -1);
    delete static_cast<int *>(data);
}

TEST(TableRows, DataOfSomeRowsOnlyIsGivenBackAndCopiedRowByRow) {
    freed.clear();
    const QueryType *types[] = {query_IntegerType};
    const char *names[] = {"v"};
    const char *specs[] = {"3"};
    Table t(QueryTable_Create("data", 1, types, names, specs));
    QueryDrawable_SetDataCallback(asDrawable(t.get()), copyInt, freeInt, nullptr);
    // NULL data first (no row has data yet), then some, then NULL again, over
    // more rows than one block of rows holds.
    std::vector<int> expected;
    for (int i = 0; i < 5000; ++i) {
        const CQL_Value v = CQL_FromInt(i);
        const bool has = i >= 3 && i % 7 == 0;
        QueryTable_AddRow(t.get(), &v, has ? new int(i) : nullptr);
        expected.push_back(has ? i : -1);
    }
    EXPECT_EQ(QueryTable_RowCount(t.get()), 5000);
    Table copy(ops(t.get()).copy());
    t.reset();
    EXPECT_EQ(freed, expected);
    freed.clear();
    copy.reset();
    for (int &e : expected)
        if (e >= 0) e += 100;
    EXPECT_EQ(freed, expected);
    freed.clear();
}

struct Hit {
    int event;
    void *data;
};
std::vector<Hit> hits;
void onClick(QueryDrawable *, int event, void *, void *data) { hits.push_back({event, data}); }

TEST(TableRows, RowsAddedAfterADrawingAreItemsOfTheNextOne) {
    RecordingDevice display;
    QueryDraw_Terminate();
    QueryDraw_Init(&display);
    const QueryFontMetrics saved = query_view_fonts[QUERY_FONT_LABEL];
    const QueryDrawMetrics *m = QueryDraw_TextMetrics();
    query_view_fonts[QUERY_FONT_LABEL].ascent = m->ascent;
    query_view_fonts[QUERY_FONT_LABEL].descent = m->descent;
    query_view_fonts[QUERY_FONT_LABEL].charWidth = m->width;
    const int rowHeight = m->lineHeight + 6, top = 70 + m->lineHeight + 6;

    RecordingDevice dev;
    OffscreenWindow win(&dev, 800, 600);
    const QueryType *types[] = {query_IntegerType};
    const char *names[] = {"v"};
    const char *specs[] = {"3"};
    Table t(QueryTable_Create("grow", 1, types, names, specs));
    QueryDrawable_SetActionOutCallback(asDrawable(t.get()), onClick, nullptr);
    int data[4] = {0, 1, 2, 3};
    auto add = [&](int i) {
        const CQL_Value v = CQL_FromInt(i);
        QueryTable_AddRow(t.get(), &v, &data[i]);
    };
    auto clickRow = [&](GraphX_Tree *tree, int row) {
        hits.clear();
        ops(t.get()).click(QUERY_CLICK_SINGLE, tree, 20, top + row * rowHeight + 1);
        return hits.empty() ? nullptr : hits[0].data;
    };

    GraphX_Tree *first = GraphX_Create();
    GraphX_AttachWidget(first, &win, 1, 1, 1);
    add(0), add(1);
    ops(t.get()).draw(first);
    EXPECT_EQ(GraphX_ElementCount(first), 1u + 1u + 2u); // title, header, two rows
    EXPECT_EQ(clickRow(first, 1), &data[1]);
    EXPECT_EQ(clickRow(first, 2), nullptr);
    add(2), add(3);
    EXPECT_EQ(clickRow(first, 2), nullptr); // not drawn yet
    GraphX_Destroy(first);

    GraphX_Tree *second = GraphX_Create();
    GraphX_AttachWidget(second, &win, 1, 1, 1);
    ops(t.get()).draw(second);
    EXPECT_EQ(GraphX_ElementCount(second), 1u + 1u + 4u);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(clickRow(second, r), &data[r]) << r;
    EXPECT_EQ(GraphX_ElementAt(second, 5)->y, top + 3 * rowHeight);
    GraphX_Destroy(second);

    query_view_fonts[QUERY_FONT_LABEL] = saved;
    QueryDraw_Terminate();
}

} // namespace

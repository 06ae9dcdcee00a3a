// Tests of the list drawable: item lines, the iterator, picking by number,
// paging without losing items, printing, copying and freeing item data.
#include "drawables/list.h"

#include "support/as_drawable.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::asDrawable;
using testsupport::ops;
using ListPtr = std::unique_ptr<QueryList, void (*)(QueryList *)>;
// The deleter travels with the pointer, so a list made here is freed at the end of its scope, even
// when an ASSERT leaves the test early.
ListPtr list(const char *title) { return ListPtr(QueryList_Create(title), QueryList_Destroy); }

// Label font: lines 10 high (items 16), characters 1 wide.
struct Fonts {
    // All three fonts get the same metrics, so the expected numbers don't depend on which one a
    // layout reads. A line is 8 + 2 = 10 high.
    QueryFontMetrics f[3]{};
    Fonts() {
        for (auto &m : f) m.ascent = 8, m.descent = 2, m.charWidth = 1;
    }
};

struct Picks {
    std::vector<std::pair<int, void *>> seen;
    // `data` is the Picks object given when the callback was set; it must outlive the last click
    // or selection on the list.
    static void out(QueryDrawable *, int event, void *data, void *item) {
        static_cast<Picks *>(data)->seen.emplace_back(event, item);
    }
};

// A plain callback can't capture a local counter, so the count is global, and a test that reads it
// must set it to 0 first.
int freed = 0;
void freeData(QueryDrawable *, void *, void *) { ++freed; }
// Moves the address by 1000 bytes, so a copied item's data can be told from the original's by
// comparing pointers alone.
void *copyData(QueryDrawable *, void *, void *item) { return static_cast<char *>(item) + 1000; }

TEST(List, LinesPutTheNoteAtTheRight) {
    ListPtr l = list("Index");
    QueryList_AddItem(l.get(), "Table A", "q1", nullptr);
    QueryList_AddItem(l.get(), "Histogram of sizes", "q2", nullptr);
    Fonts fonts;
    int rect[4] = {0, 0, 1000, 1000};
    EXPECT_EQ(0, ops(l.get()).layout(rect, fonts.f, 0));
    int first = -1, count = -1, chars = -1;
    QueryList_Piece(l.get(), &first, &count, &chars);
    // The widest line sets the length for all: 18 characters of label + 2 of note + 10 more = 30.
    // "Table A" and "q1" take 9 of these, which leaves 21 spaces between them.
    EXPECT_EQ(30, chars);
    EXPECT_EQ("Table A" + std::string(21, ' ') + "q1", QueryList_ItemLine(l.get(), 0));
    EXPECT_EQ("Histogram of sizes" + std::string(10, ' ') + "q2", QueryList_ItemLine(l.get(), 1));
    EXPECT_STREQ("", QueryList_ItemLine(l.get(), 2));
    EXPECT_STREQ("Index", ops(l.get()).label());
    // A NULL title and NULL texts count as "".
    ListPtr untitled = list(nullptr);
    EXPECT_STREQ("", ops(untitled.get()).label());
    EXPECT_EQ(1, QueryList_AddItem(untitled.get(), nullptr, nullptr, nullptr));
}

TEST(List, IteratorVisitsEveryItemOnceInOrder) {
    ListPtr empty = list("e");
    QueryListIter it;
    EXPECT_EQ(nullptr, QueryList_Items_First(empty.get(), &it));
    EXPECT_TRUE(QueryList_Items_Stop(&it));

    ListPtr l = list("l");
    int data[3];
    // The addresses of the three ints serve as identities; their values are not set and not read.
    for (int &d : data) QueryList_AddItem(l.get(), "x", "", &d);
    std::vector<void *> seen;
    // The end has to be asked of Stop, not read from `d`: items may carry NULL data, so a null
    // result doesn't prove that the list is finished.
    for (void *d = QueryList_Items_First(l.get(), &it); !QueryList_Items_Stop(&it); d = QueryList_Items_Next(&it))
        seen.push_back(d);
    QueryList_Items_DelIter(&it);
    EXPECT_EQ((std::vector<void *>{&data[0], &data[1], &data[2]}), seen);
}

TEST(List, SelectItemPicksByNumberOnly) {
    ListPtr l = list("l");
    int a = 0, b = 0;
    QueryList_AddItem(l.get(), "a", "", &a);
    QueryList_AddItem(l.get(), "b", "", &b);
    GraphX_Tree *canvas = GraphX_Create();
    ops(l.get()).draw(canvas);
    // Without a callback only the highlight is cleared.
    QueryList_SelectItem(l.get(), canvas, 1);
    Picks picks;
    QueryDrawable_SetActionOutCallback(asDrawable(l.get()), Picks::out, &picks);
    // Numbers start at 1, so with two items 0 and 3 are the nearest values outside the range on
    // either side.
    for (int bad : {0, -1, 3}) QueryList_SelectItem(l.get(), canvas, bad);
    EXPECT_TRUE(picks.seen.empty());
    QueryList_SelectItem(l.get(), canvas, 2);
    ASSERT_EQ(1u, picks.seen.size());
    EXPECT_EQ(QUERY_CLICK_SINGLE, picks.seen[0].first);
    EXPECT_EQ(&b, picks.seen[0].second);
    // A click on the first line's element reaches the callback with its data.
    GraphX_Element *first = GraphX_ElementAt(canvas, GraphX_ElementCount(canvas) - 2);
    ASSERT_NE(nullptr, first);
    // The two item lines are the last elements drawn, so count - 2 is item "a". One unit in from
    // the corner puts the click inside the element.
    ops(l.get()).click(QUERY_CLICK_DOUBLE, canvas, first->x + 1, first->y + 1);
    ASSERT_EQ(2u, picks.seen.size());
    EXPECT_EQ(QUERY_CLICK_DOUBLE, picks.seen[1].first);
    EXPECT_EQ(&a, picks.seen[1].second);
    GraphX_Destroy(canvas);
}

// Pages of one height: every item is printed exactly once whatever the
// number of items left for the last page (none lost at a piece boundary).
TEST(List, PagingNeverLosesItems) {
    Fonts fonts;
    struct Case {
        int items, height, width;
    };
    // Page 0 holds (height - 50) / 16 items, the next ones height / 16.
    const Case cases[] = {{0, 210, 100},  {1, 210, 100},  {10, 210, 100}, {11, 210, 100}, {12, 210, 100},
                          {13, 210, 100}, {25, 210, 100}, {26, 210, 100}, {40, 10, 100},  {30, 210, 10}};
    // At height 210 page 0 holds (210 - 50) / 16 = 10 items and later pages 210 / 16 = 13, so 10
    // items fill a page and 11 need a second one. At height 10 both formulas leave no room for an
    // item, yet each piece must still make progress. Width 10 joins shrinking with paging.
    for (const Case &c : cases) {
        ListPtr l = list("l");
        for (int i = 0; i < c.items; ++i)
            QueryList_AddItem(l.get(), ("item " + std::to_string(i)).c_str(), "", nullptr);
        std::vector<int> printed;
        // Mode 1 starts a print at the first item; mode 2 goes on after the piece laid out before,
        // so the calls must be made in this order on the same list.
        int mode = 1, pieces = 0;
        for (;;) {
            int rect[4] = {0, 0, c.width, c.height};
            int r = ops(l.get()).layout(rect, fonts.f, mode);
            int first = 0, count = 0;
            QueryList_Piece(l.get(), &first, &count, nullptr);
            for (int i = first; i < first + count; ++i) printed.push_back(i);
            ++pieces;
            // The limit of 1000 pieces ends the loop if a layout keeps asking for more without
            // placing items; the comparison below then fails instead of the test hanging.
            if (!(r & QUERY_LAYOUT_MORE) || pieces > 1000) break;
            mode = 2;
        }
        // Comparing whole sequences catches a lost item, a repeated one and a wrong order alike.
        std::vector<int> all;
        for (int i = 0; i < c.items; ++i) all.push_back(i);
        EXPECT_EQ(all, printed) << c.items << " items, page " << c.width << "x" << c.height;
    }
    // A list twice as wide as the page is shrunk to it: twice the height.
    ListPtr wide = list("w");
    for (int i = 0; i < 100; ++i) QueryList_AddItem(wide.get(), "0123456789", "", nullptr);
    int narrow[4] = {0, 0, 1000, 370}, half[4] = {0, 0, 15, 370};
    int count1 = 0, count2 = 0;
    ops(wide.get()).layout(narrow, fonts.f, 1);
    QueryList_Piece(wide.get(), nullptr, &count1, nullptr);
    ops(wide.get()).layout(half, fonts.f, 1); // item width 30 = 2 x 15
    QueryList_Piece(wide.get(), nullptr, &count2, nullptr);
    // Unshrunk, the first page holds (370 - 50) / 16 = 20 items. At half the width it counts as
    // 740 high, which gives 690 / 16 = 43.
    EXPECT_EQ(20, count1);
    EXPECT_EQ((2 * 370 - 50) / 16, count2);
    // A page of no width (landscape on a full page) shrinks nothing.
    int none[4] = {0, 0, 0, 370};
    ops(wide.get()).layout(none, fonts.f, 1);
    QueryList_Piece(wide.get(), nullptr, &count2, nullptr);
    EXPECT_EQ(20, count2);
}

TEST(List, PrintsTitleOnTheFirstPieceAndOneButtonPerItem) {
    ListPtr l = list("My (index)");
    QueryList_AddItem(l.get(), "one", "n", nullptr);
    QueryList_AddItem(l.get(), "two", "", nullptr);
    QueryList_AddItem(l.get(), "three", "", nullptr);
    Fonts fonts;
    // Layout must come before printPS, because it chooses the piece that is then printed.
    auto print = [&](int mode, int height) {
        int rect[4] = {0, 0, 1000, height};
        int r = ops(l.get()).layout(rect, fonts.f, mode);
        char *buf = nullptr;
        size_t size = 0;
        FILE *out = open_memstream(&buf, &size);
        ops(l.get()).printPS(out);
        // Closing the stream brings `buf` and `size` up to date, so the string is built only
        // afterwards. The buffer belongs to the caller and is freed once copied.
        std::fclose(out);
        std::string s(buf, size);
        free(buf);
        return std::make_pair(r, s);
    };
    // Room for the title's 50 and exactly two items, so "three" is left for the second piece.
    auto [r1, first] = print(1, 50 + 2 * 16);
    EXPECT_EQ(QUERY_LAYOUT_MORE, r1);
    EXPECT_NE(std::string::npos, first.find("(My \\(index\\)) 40 20 Title\n"));
    // The widest line is "three" with an empty note: 5 + 10 = 15 characters. "one" and "n" use 4
    // of them, hence 11 spaces.
    EXPECT_NE(std::string::npos, first.find("(one" + std::string(11, ' ') + "n) 15 "));
    size_t buttons = 0;
    for (size_t p = 0; (p = first.find(" Button\n", p)) != std::string::npos; ++p) ++buttons;
    EXPECT_EQ(2u, buttons);
    // Continues from the state the first call left in the list, so the two calls can't be swapped.
    auto [r2, next] = print(2, 1000);
    EXPECT_EQ(0, r2);
    EXPECT_EQ(std::string::npos, next.find("Title"));
    EXPECT_NE(std::string::npos, next.find("(three"));
    EXPECT_NE(std::string::npos, next.find("() 11 11 ")); // continues at y = 10
    EXPECT_EQ(0, ops(l.get()).writeHTML(nullptr));
}

TEST(List, CopyAndDestroyGoThroughTheDataCallbacks) {
    freed = 0;
    char base[2];
    // Raw pointers here, because the test itself decides when each list is destroyed and counts
    // the frees in between.
    QueryList *l = QueryList_Create("l");
    QueryDrawable_SetDataCallback(asDrawable(l), copyData, freeData, nullptr);
    QueryList_AddItem(l, "a", "x", &base[0]);
    QueryList_AddItem(l, "b", "y", &base[1]);
    QueryList *c = ops(l).copy();
    ASSERT_NE(nullptr, c);
    int n = 0;
    QueryListItem *const *items = QueryList_Items(c, &n);
    ASSERT_EQ(2, n);
    EXPECT_EQ(&base[0] + 1000, items[0]->item.data);
    EXPECT_STREQ("b", items[1]->label);
    EXPECT_STREQ("y", items[1]->note);
    // The original goes first: its two items are freed alone, and the copy's two only with the
    // copy, which shows that the callbacks were copied along.
    QueryList_Destroy(l);
    EXPECT_EQ(2, freed);
    QueryList_Destroy(c);
    EXPECT_EQ(4, freed);
}

} // namespace

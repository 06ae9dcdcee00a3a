// Tests of the shared drawable routines: resources and colours, titles, 3D
// buttons on screen and in PostScript, the PostScript string escape, the
// callback setters, and the click and highlight rule of item elements.
#include "drawables/drawable.h"
#include "platform/toolkit/device.hpp"
#include "platform/toolkit/recording.hpp"
#include "report/ps_string.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

using query::toolkit::OffscreenWindow;
using query::toolkit::RecordingDevice;
using Kind = query::toolkit::RecordingDevice::Kind;

// The header is eight machine words in its documented order.
static_assert(sizeof(QueryDrawable) == 8 * sizeof(void *));
// A member added, removed or moved in the header stops the build at these asserts. actionOut must
// follow three words, and callbackData must be the eighth and last word.
static_assert(offsetof(QueryDrawable, actionOut) == 3 * sizeof(void *));
static_assert(offsetof(QueryDrawable, callbackData) == 7 * sizeof(void *));
static_assert(sizeof(QueryResources) == 22 * sizeof(void *));

namespace {

// SetUp terminates before it initialises because QueryDraw_Init does nothing while the module is
// already set up. Without that call, state left by an earlier test would keep its old device.
// TearDown terminates while display still exists, since members are destroyed after it has run.
class Drawing : public ::testing::Test {
protected:
    void SetUp() override {
        QueryDraw_Terminate();
        QueryDraw_Init(&display);
    }
    void TearDown() override { QueryDraw_Terminate(); }
    RecordingDevice display;
};

// Runs a printing routine against a temporary file and returns the bytes it wrote. The routine is
// a plain function pointer, so whatever it needs travels through arg.
std::string written(void (*fn)(FILE *, void *), void *arg) {
    FILE *f = std::tmpfile();
    fn(f, arg);
    std::fflush(f);
    std::rewind(f);
    std::string out;
    // An int, not a char: fgetc returns byte 0xFF as 255, which must stay distinct from EOF.
    int c;
    while ((c = std::fgetc(f)) != EOF) out += static_cast<char>(c);
    std::fclose(f);
    return out;
}

// The text the i-th string element paints: the tree is printed and the i-th
// text call read back.
std::string paintedText(GraphX_Tree *tree, size_t i) {
    RecordingDevice dev;
    GraphX_Print(tree, &dev, 0, 0);
    std::vector<std::string> texts;
    for (const auto &c : dev.calls())
        if (c.kind == Kind::Text) texts.push_back(c.text);
    return i < texts.size() ? texts[i] : "<none>";
}

} // namespace

// Checks both kinds of shared state that Init fills, the resource names and the measured fonts.
// Each palette name must also resolve through WDraw_LookupColor, so a misspelt colour fails here
// and not in a chart test.
TEST_F(Drawing, InitFillsResourcesAndMeasuresOnce) {
    EXPECT_STREQ(query_resources.titleFontFamily, "helvetica");
    EXPECT_STREQ(query_resources.textFontFamily, "courier");
    EXPECT_STREQ(query_resources.button, wdraw_ButtonColor);
    EXPECT_STREQ(query_resources.pressedButtonText, wdraw_ButtonTextColor);
    EXPECT_STREQ(query_resources.highlight[0], "powderblue");
    EXPECT_STREQ(query_resources.highlight[2], "steelblue");
    EXPECT_STREQ(query_resources.palette[3], "Gold");
    EXPECT_STREQ(query_resources.palette[9], "Lavender");
    for (const char *c : query_resources.palette) EXPECT_EQ(WDraw_LookupColor(c, nullptr), 1) << c;

    // "W" in helvetica 12 bold and courier 10 under the model metrics.
    const QueryDrawMetrics *t = QueryDraw_TitleMetrics();
    EXPECT_EQ(t->width, 11);
    EXPECT_EQ(t->ascent, 10);
    EXPECT_EQ(t->descent, 2);
    // The line height is ascent plus descent, 10 + 2. The title test below builds its line spacing
    // on this 12.
    EXPECT_EQ(t->lineHeight, 12);
    const QueryDrawMetrics *x = QueryDraw_TextMetrics();
    EXPECT_EQ(x->width, 6);
    EXPECT_EQ(x->lineHeight, 10);

    const WDraw_AttrData *title = WDraw_GetAttrData(QueryDraw_GetAttr(QUERY_ATTR_TITLE), nullptr);
    EXPECT_STREQ(title->fontFamily, "helvetica");
    EXPECT_EQ(title->fontStyle, WDRAW_STYLE_BOLD);
    EXPECT_EQ(title->fontSize, 12);
    EXPECT_STREQ(WDraw_GetAttrData(QueryDraw_GetAttr(QUERY_ATTR_RED), nullptr)->color, "red");
    EXPECT_STREQ(WDraw_GetAttrData(QueryDraw_GetAttr(QUERY_ATTR_BUTTON_SHADOW), nullptr)->fontFamily, "courier");
    // The count is one past the last attribute, so it must give null and not an entry beyond the
    // table.
    EXPECT_EQ(QueryDraw_GetAttr(QUERY_ATTR_COUNT), nullptr);

    // A second Init does nothing: the attributes stay the same objects.
    WDraw_Attr *before = QueryDraw_GetAttr(QUERY_ATTR_TEXT);
    // The null display would matter if this call did any work. Comparing pointers, not contents,
    // shows that the attributes were not rebuilt with equal values.
    QueryDraw_Init(nullptr);
    EXPECT_EQ(QueryDraw_GetAttr(QUERY_ATTR_TEXT), before);
}

// Index 23 gives entry 3, "Gold", and 10 wraps to entry 0. Negative indexes give black, and -30
// shows that the sign is tested apart from the remainder: -30 % 10 is 0, which would otherwise
// pick "mediumseagreen".
TEST_F(Drawing, SetColorUsesThePaletteModuloTen) {
    struct Case {
        int index;
        const char *color;
    } cases[] = {{0, "mediumseagreen"}, {9, "Lavender"}, {10, "mediumseagreen"}, {23, "Gold"},
                 {22, "yellow"},        {-1, "black"},   {-30, "black"},         {4, "LightSalmon"}};
    for (const Case &c : cases) {
        WDraw_AttrData d{};
        // White is not an expected result, so a call that leaves the colour alone is noticed. The
        // mask starts at zero for the same reason: the colour bit has to be set by
        // QueryDraw_SetColor.
        d.color = "white";
        QueryDraw_SetColor(&d, c.index);
        EXPECT_STREQ(d.color, c.color) << c.index;
        EXPECT_TRUE(d.mask & WDRAW_MASK_COLOR);
    }
}

// A line ends at a control byte, which is dropped, or after 256 bytes. A text that stops exactly
// at a break still gets an empty last line: 512 bytes give 256, 256 and 0. A full line does not
// swallow a newline that follows it, so 256 bytes, "\n" and "z" give 256, 0 and 1.
TEST_F(Drawing, TitleLinesSplitAtControlBytesAnd256) {
    struct Case {
        std::string text;
        std::vector<size_t> lengths;
    } cases[] = {
        {"A\nB", {1, 1}},
        {"A\n", {1, 0}},
        {"", {0}},
        {"one\ttwo", {3, 3}},
        {std::string(600, 'x'), {256, 256, 88}},
        {std::string(512, 'x'), {256, 256, 0}},
        {std::string(256, 'y') + "\nz", {256, 0, 1}},
        {"caf\xE9 \xFF", {6}}, // bytes from 128 up do not end a line
    };
    for (const Case &c : cases) {
        GraphX_Tree *tree = GraphX_Create();
        QueryDraw_DrawTitle(tree, c.text.c_str());
        EXPECT_EQ(GraphX_ElementCount(tree), c.lengths.size()) << c.text.size();
        // With a wrong count the loop below could ask for elements that are not there. The case is
        // left with continue instead of an ASSERT, so the tree is destroyed and the other cases
        // still run.
        if (GraphX_ElementCount(tree) != c.lengths.size()) {
            GraphX_Destroy(tree);
            continue;
        }
        for (size_t i = 0; i < c.lengths.size(); ++i) {
            GraphX_Element *e = GraphX_ElementAt(tree, i);
            EXPECT_EQ(e->x, 40);
            EXPECT_EQ(e->y, 20 + static_cast<int>(i) * (12 + 6)); // title line height 12
            // Empty lines must be painted as empty text calls. If they were skipped, the texts
            // after them would move down by one index and no longer match their elements.
            EXPECT_EQ(paintedText(tree, i).size(), c.lengths[i]);
        }
        GraphX_Destroy(tree);
    }
    GraphX_Tree *tree = GraphX_Create();
    QueryDraw_DrawTitle(tree, "A\nB");
    RecordingDevice dev;
    GraphX_Print(tree, &dev, 0, 0);
    ASSERT_EQ(dev.calls().size(), 2u);
    EXPECT_EQ(dev.calls()[1].str(), "text black 40 48 \"B\""); // top 38 + ascent 10
    EXPECT_EQ(dev.calls()[1].attr.fontFamily, "helvetica");
    GraphX_Destroy(tree);
}

// The face is the given size less 2 each way, so 100 x 40 at (10, 20) has its far corner at (108,
// 58). The 25 letters wrap at 10 into lines of 10, 10 and 5, with baselines 10 apart. The edges
// come in the order bottom, right, left, top, and swapping the two colours is what turns a raised
// button into a pressed one.
TEST_F(Drawing, ButtonsAreRaisedOrSunkenWithWrappedLabels) {
    RecordingDevice dev;
    OffscreenWindow win(&dev, 500, 500);
    QueryDraw_DrawButton(&win, "abcdefghijklmnopqrstuvwxy", 10, 0, 10, 20, 100, 40);
    EXPECT_EQ(dev.dump(),
              "rect gray75 10 20 98 38 fill\n"
              "line gray50 10 58 108 58\n"
              "line gray50 108 58 108 20\n"
              "line white 10 58 10 20\n"
              "line white 10 20 108 20\n"
              "text black 15 31 \"abcdefghij\"\n"
              "text black 15 41 \"klmnopqrst\"\n"
              "text black 15 51 \"uvwxy\"\n");
    dev.clear();
    // Pressed: the dark edges move to the top and the left.
    QueryDraw_DrawButton(&win, "ok", 10, 1, 0, 0, 20, 12);
    std::vector<std::string> lines = dev.lines(Kind::Line);
    EXPECT_EQ(lines, (std::vector<std::string>{"line white 0 10 18 10", "line white 18 10 18 0",
                                               "line gray50 0 10 0 0", "line gray50 0 0 18 0"}));
    dev.clear();
    // A width below 1 still ends: one byte a line.
    QueryDraw_DrawButton(&win, "abc", 0, 0, 0, 0, 20, 40);
    EXPECT_EQ(dev.lines(Kind::Text).size(), 3u);
    dev.clear();
    // An empty label paints no text line. This differs from QueryDraw_DrawTitle, where an empty
    // text still gives one empty element.
    QueryDraw_DrawButton(&win, "", 5, 0, 0, 0, 20, 20);
    EXPECT_EQ(dev.lines(Kind::Text).size(), 0u);
    QueryDraw_DrawButton(nullptr, "x", 5, 0, 0, 0, 20, 20); // no window: nothing, no crash
}

// The button is inset by 1 on each side, so 100 x 40 at (10, 20) prints as 11 21 98 38. Wrapping
// counts the bytes of the label before escaping: "(abc)defgh" is one line of 10 even though it
// prints as 12 characters between the parentheses.
TEST_F(Drawing, PrintButtonWritesOneButtonAndALabelPerLine) {
    Query_PrintFonts(); // read now, so that the metrics set below stay
    // query_print_fonts is global, so the entry is saved here and put back at the end. The checks
    // in between are EXPECTs, which carry on after a failure and therefore still reach the
    // restore.
    QueryFontMetrics saved = query_print_fonts[QUERY_FONT_LABEL];
    // Ascent 9 and descent 3 make the line step 12, which gives the baselines 32, 44 and 56
    // expected below.
    query_print_fonts[QUERY_FONT_LABEL].ascent = 9;
    query_print_fonts[QUERY_FONT_LABEL].descent = 3;
    struct Args {
        const char *text;
        int per;
    } a{"(abc)defghij\\klmnopqrstuvwxy", 10};
    std::string out = written(
        [](FILE *f, void *p) {
            auto *args = static_cast<Args *>(p);
            QueryDraw_PrintButton(f, args->text, args->per, 10, 20, 100, 40);
        },
        &a);
    EXPECT_EQ(out,
              "() 11 21 98 38 Button\n"
              "(\\(abc\\)defgh) 15 32 Label\n"
              "(ij\\\\klmnopq) 15 44 Label\n"
              "(rstuvwxy) 15 56 Label\n");
    // A line length of 0 is treated as 1, as on the screen, so the wrapping still moves forward by
    // one byte each time.
    Args one{"abc", 0};
    out = written(
        [](FILE *f, void *p) {
            auto *args = static_cast<Args *>(p);
            QueryDraw_PrintButton(f, args->text, args->per, 0, 0, 10, 10);
        },
        &one);
    EXPECT_EQ(out, "() 1 1 8 8 Button\n(a) 5 12 Label\n(b) 5 24 Label\n(c) 5 36 Label\n");
    query_print_fonts[QUERY_FONT_LABEL] = saved;
}

// The result holds at most 1023 characters, and an escape is written whole or left out. After 1021
// plain bytes "\(" just fits, ending at 1023. After 1020 a "\012" would reach 1024, so it is
// dropped; after 1019 it ends at 1023 and the rest of the input is cut. Plain bytes alone stop at
// 1022. Bytes outside printable ASCII become three octal digits, such as 0xC8 as \310.
TEST(PSString, EscapesAndCaps) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"a(b)\\c", "a\\(b\\)\\\\c"},
        {"line\nend\t", "line\\012end\\011"},
        {"\xC8t\x7F", "\\310t\\177"},
        {"", ""},
        {std::string(2000, 'x'), std::string(1022, 'x')},
        {std::string(1021, 'x') + "((", std::string(1021, 'x') + "\\("},
        {std::string(1020, 'x') + "\n", std::string(1020, 'x')}, // \012 would pass 1023
        {std::string(1019, 'x') + "\nabc", std::string(1019, 'x') + "\\012"},
    };
    for (const Case &c : cases) {
        std::string got = Query_PSString(c.in.c_str());
        EXPECT_EQ(got, c.out) << c.in.substr(0, 20);
        EXPECT_LE(got.size(), 1023u);
    }
    EXPECT_STREQ(Query_PSString(nullptr), "");
}

namespace {

// The smallest drawable that can own items. The header must stay the first member, because
// paintItem casts an item's owner pointer, which points at the header, back to this type.
struct Kind2 {
    QueryDrawable header{};
    const char *title = "t";
    QueryItem *highlighted = nullptr;
    std::vector<QueryItem *> items;
};

// The cast from element to item relies on the element being the first member of QueryItem. The
// pressed look is worked out at paint time by comparing the owner's highlighted pointer with this
// item, so changing that pointer and repainting is enough to raise or sink a button.
void paintItem(GraphX_Element *e, GraphX_Tree *tree) {
    auto *item = reinterpret_cast<QueryItem *>(e);
    auto *owner = reinterpret_cast<Kind2 *>(item->owner);
    QueryItem_PaintButton(item, tree, static_cast<const char *>(item->data), 20, owner->highlighted == item);
}
const GraphX_ElementClass kItemClass = {nullptr, QueryItem_Release, paintItem, nullptr, QueryItem_Pick};

struct Hit {
    QueryDrawable *d;
    int event;
    void *client;
    void *data;
};
// Filled by a plain callback function, so it outlives each test step and has to be cleared before
// a click is judged.
std::vector<Hit> hits;
void actionOut(QueryDrawable *d, int event, void *client, void *data) { hits.push_back({d, event, client, data}); }

// Hands back the same pointer and adds one to the counter that client points to; freeData takes
// one off. The counter is therefore the number of copies not yet freed.
void *copyData(QueryDrawable *, void *client, void *data) {
    ++*static_cast<int *>(client);
    return data;
}
void freeData(QueryDrawable *, void *client, void *) { --*static_cast<int *>(client); }

} // namespace

TEST_F(Drawing, CallbackSettersFillTheHeader) {
    Kind2 k;
    QueryDrawable *d = &k.header;
    int counter = 0;
    EXPECT_EQ(QueryDrawable_SetDataCallback(d, copyData, freeData, &counter), d);
    EXPECT_EQ(QueryDrawable_CopyItemData(d, &k), &k);
    QueryDrawable_FreeItemData(d, &k);
    // Zero alone could mean that neither callback ran. Together with the copy above returning &k,
    // which a missing copy callback would not do, it shows that each ran once with the client
    // pointer it was given.
    EXPECT_EQ(counter, 0);
    QueryDrawable_SetActionOutCallback(d, actionOut, &counter);
    EXPECT_EQ(d->actionOut, actionOut);
    EXPECT_EQ(d->actionOutData, &counter);
    QueryDrawable_SetDataCallback(d, nullptr, nullptr, nullptr);
    int x = 1;
    EXPECT_EQ(QueryDrawable_CopyItemData(d, &x), nullptr); // no copy callback: no data
    QueryDrawable_FreeItemData(d, &x);                     // no free callback: nothing
}

// An item covers x up to but not including x + width, and y likewise. For a, at (10, 10) and 100 x
// 20, (109, 29) is the last point inside and 110 is outside. At y 30 the point belongs to b, so
// stacked items share no row of pixels.
TEST_F(Drawing, ClickTakesTheFirstItemHoldingThePointBordersIncludedLeftAndTop) {
    RecordingDevice dev;
    OffscreenWindow win(&dev, 300, 300);
    GraphX_Tree *tree = GraphX_Create();
    GraphX_AttachWidget(tree, &win, 0, 1, 1);
    Kind2 k;
    char la[] = "first", lb[] = "second";
    // The tree keeps pointers to these local items, as the pick at the end shows, so it must be
    // destroyed before the function returns.
    QueryItem a{{&kItemClass, 10, 10, 100, 20}, nullptr, &k.header, la};
    QueryItem b{{&kItemClass, 10, 30, 100, 20}, nullptr, &k.header, lb};
    // Covers exactly the same area as a but comes later in the list, so a result of &a shows that
    // the first match wins.
    QueryItem overlap{{&kItemClass, 10, 10, 100, 20}, nullptr, &k.header, nullptr};
    k.items = {&a, &b, &overlap};
    for (QueryItem *i : k.items) GraphX_InsertElement(tree, &i->element);
    int client = 0;
    QueryDrawable_SetActionOutCallback(&k.header, actionOut, &client);

    struct Case {
        int x, y;
        QueryItem *hit;
    } cases[] = {{10, 10, &a}, {109, 29, &a},     {110, 15, nullptr}, {50, 30, &b},
                 {50, 49, &b}, {50, 50, nullptr}, {9, 40, nullptr}};
    // The highlight is carried from one case to the next on purpose. The miss at (110, 15) follows
    // two hits on a, so a null there means the old highlight was cleared and not merely left
    // unset.
    for (const Case &c : cases) {
        hits.clear();
        QueryItem *got = QueryDrawable_ClickItems(&k.header, QUERY_CLICK_DOUBLE, tree, c.x, c.y, &k.highlighted,
                                                  k.items.data(), k.items.size());
        EXPECT_EQ(got, c.hit) << c.x << "," << c.y;
        EXPECT_EQ(k.highlighted, c.hit);
        if (c.hit) {
            ASSERT_EQ(hits.size(), 1u);
            EXPECT_EQ(hits[0].d, &k.header);
            EXPECT_EQ(hits[0].event, QUERY_CLICK_DOUBLE);
            EXPECT_EQ(hits[0].client, &client);
            EXPECT_EQ(hits[0].data, c.hit->data);
        } else {
            EXPECT_TRUE(hits.empty());
        }
    }

    // Highlighting repaints: the clicked item is painted pressed (shadow on
    // top), and clearing repaints it raised again.
    QueryDrawable_ClickItems(&k.header, 0, tree, 50, 40, &k.highlighted, k.items.data(), k.items.size());
    // The click on b before this line is set-up. Clearing the recording leaves just the repaints
    // caused by moving the highlight from b to a.
    dev.clear();
    QueryDrawable_ClickItems(&k.header, 0, tree, 50, 15, &k.highlighted, k.items.data(), k.items.size());
    std::string painted = dev.dump();
    // b (31..) raised again, then a pressed: top edge of a in the shadow colour.
    EXPECT_NE(painted.find("line white 11 31 109 31"), std::string::npos) << painted;
    EXPECT_NE(painted.find("line gray50 11 11 109 11"), std::string::npos) << painted;
    EXPECT_NE(painted.find("text black 16 22 \"first\""), std::string::npos) << painted;

    // Without an action-out callback: the highlight is cleared, nothing is called.
    QueryDrawable_SetActionOutCallback(&k.header, nullptr, nullptr);
    hits.clear();
    // The point lies on a, which is still highlighted from the last click. The null result and the
    // null highlight therefore come from the missing callback, not from a miss.
    EXPECT_EQ(QueryDrawable_ClickItems(&k.header, 0, tree, 50, 15, &k.highlighted, k.items.data(), k.items.size()),
              nullptr);
    EXPECT_EQ(k.highlighted, nullptr);
    EXPECT_TRUE(hits.empty());
    // Items are pickable through the element class.
    EXPECT_EQ(GraphX_PickElement(tree, 50, 40), &b.element);
    GraphX_Destroy(tree);
}

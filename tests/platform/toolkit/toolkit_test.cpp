// Tests of the drawing toolkit: colour names, the model font metrics,
// attributes, the drawing calls as the recording device sees them, and the
// canvas element tree (placement, world size, scrolling, repainting, program
// elements, picking and printing).
#include "platform/toolkit.h"
#include "platform/toolkit/device.hpp"
#include "platform/toolkit/recording.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using query::toolkit::OffscreenWindow;
using query::toolkit::RecordingDevice;
using Kind = query::toolkit::RecordingDevice::Kind;

namespace {

// Lets a Tree local destroy itself when its scope ends. Locals die in reverse order of
// declaration, so a test that declares its probes before the tree still has them alive when the
// tree calls their release entries.
struct TreeDeleter {
    void operator()(GraphX_Tree *t) const { GraphX_Destroy(t); }
};
using Tree = std::unique_ptr<GraphX_Tree, TreeDeleter>;

struct AttrDeleter {
    void operator()(WDraw_Attr *a) const { WDraw_AttrFree(a); }
};
using Attr = std::unique_ptr<WDraw_Attr, AttrDeleter>;

// The color and family pointers are stored as given, not copied, so the strings must outlive the
// use of the returned data. The line fields stay zero and are left out of the mask.
WDraw_AttrData colorFont(const char *color, const char *family, int style, int size) {
    WDraw_AttrData d{};
    d.mask = WDRAW_MASK_COLOR | WDRAW_MASK_FONT;
    d.color = color;
    d.fontFamily = family;
    d.fontStyle = style;
    d.fontSize = size;
    return d;
}

// A program element that records its paints and releases.
struct Probe {
    // Must stay the first member: probeRelease and probePaint get a GraphX_Element pointer and
    // cast it straight back to the Probe that contains it.
    GraphX_Element element;
    std::vector<std::string> *log;
    const char *name;
    // Both saw fields are filled by probePaint, so a test can check which device and window the
    // tree answered with while painting was under way.
    WDraw_Dev *sawDevice = nullptr;
    WDraw_Win *sawWindow = nullptr;
};

// Logs the call and frees nothing, because the probes are locals or vector entries owned by the
// test.
void probeRelease(GraphX_Element *e) {
    auto *p = reinterpret_cast<Probe *>(e);
    p->log->push_back(std::string("release ") + p->name);
}

// Draws through the window's device rather than the one the tree reports, so a rectangle in the
// right recording shows that the two agree. Positions are world coordinates less the scroll. When
// printing at origin 0,1000, the probe at 200,250 is expected at 200,1250, which means the tree
// reports a scroll of 0,-1000 for that time.
void probePaint(GraphX_Element *e, GraphX_Tree *tree) {
    auto *p = reinterpret_cast<Probe *>(e);
    p->sawDevice = GraphX_GetDevice(tree);
    p->sawWindow = GraphX_GetWindow(tree);
    int sx = 0, sy = 0;
    GraphX_GetScroll(tree, &sx, &sy);
    WDraw_DrawRectangle(WDraw_WindowDevice(p->sawWindow), nullptr, e->x - sx, e->y - sy, e->width, e->height, 0);
    p->log->push_back(std::string("paint ") + p->name);
}

// The picking test expects an element whose entry hands back arg to be chosen, and one whose entry
// returns null to be passed over in favour of what lies beneath.
void *pickYes(GraphX_Element *, void *arg) { return arg; }
void *pickNo(GraphX_Element *, void *) { return nullptr; }

// The two classes differ in their last entry, the pick function; release and paint are shared, so
// both kinds of probe write to the log in the same way.
const GraphX_ElementClass kProbeClass = {nullptr, probeRelease, probePaint, nullptr, pickYes};
const GraphX_ElementClass kSilentClass = {nullptr, probeRelease, probePaint, nullptr, pickNo};

} // namespace

TEST(Colors, X11NamesMatchWithoutCase) {
    struct Case {
        const char *name;
        unsigned rgb;
    } cases[] = {
        {"powderblue", 0xB0E0E6},     {"PowderBlue", 0xB0E0E6}, {"Gold", 0xFFD700},       {"LightSalmon", 0xFFA07A},
        {"mediumseagreen", 0x3CB371}, {"DarkOrchid", 0x9932CC}, {"Lavender", 0xE6E6FA},   {"steelblue", 0x4682B4},
        {"gray75", 0xBFBFBF},         {"GRAY50", 0x7F7F7F},     {"alice blue", 0xF0F8FF}, {"black", 0x000000},
        {"white", 0xFFFFFF},
    };
    for (const Case &c : cases) {
        // Starts at a value that no case expects, so that black, which is 0, passes if the lookup
        // really wrote its result.
        unsigned rgb = 1;
        // Grey levels are cut off, not rounded: 50 percent of 255 is 127.5 and the expected byte
        // is 0x7F, or 127.
        EXPECT_EQ(WDraw_LookupColor(c.name, &rgb), 1) << c.name;
        EXPECT_EQ(rgb, c.rgb) << c.name;
    }
    // A failed lookup must leave the caller's value alone. The bad names show how strict matching
    // is: "alice blue" is found with its space, but a trailing space or a hyphen makes a name
    // unknown.
    unsigned untouched = 42;
    for (const char *bad : {"nosuchcolour", "", "gold ", "powder-blue"}) {
        EXPECT_EQ(WDraw_LookupColor(bad, &untouched), 0) << bad;
        EXPECT_EQ(untouched, 42u);
    }
    EXPECT_EQ(WDraw_LookupColor(nullptr, nullptr), 0);
    // The toolkit's own colours are real names.
    for (const char *c : {wdraw_ForegroundColor, wdraw_ButtonColor, wdraw_ButtonLightColor, wdraw_ButtonShadowColor,
                          wdraw_ButtonTextColor})
        EXPECT_EQ(WDraw_LookupColor(c, nullptr), 1) << c;
}

// Widths are summed in thousandths of the font size and rounded to the nearest unit. Courier takes
// 600 per character: three at size 10 give 18, and one at size 12 gives 7.2, so 7. Ascent and
// descent are 80 and 20 percent of the size, rounded the same way: size 12 gives 9.6 and 2.4, so
// 10 and 2. Empty text has no width but keeps its height.
TEST(TextMetrics, FixedModelForFixedAndProportionalFonts) {
    struct Case {
        const char *family;
        int size;
        const char *text;
        int width, ascent, descent;
    } cases[] = {
        {"courier", 10, "abc", 18, 8, 2},
        {"courier", 10, "", 0, 8, 2},
        {"Courier", 12, "W", 7, 10, 2},
        {"helvetica", 12, "W", 11, 10, 2},
        {"helvetica", 10, "il", 4, 8, 2},
        {"helvetica", 10, "\xC8", 6, 8, 2},
        // H 722 e 556 l 222 l 222 o 556 = 2278 thousandths: 227.8 at size 100.
        {"helvetica", 100, "Hello", 228, 80, 20},
    };
    for (const Case &c : cases) {
        WDraw_AttrData d = colorFont("black", c.family, 0, c.size);
        Attr a(WDraw_AttrCreate(&d));
        WDraw_TextMetrics m{};
        WDraw_GetTextMetrics(nullptr, a.get(), c.text, &m);
        EXPECT_EQ(m.width, c.width) << c.family << " " << c.text;
        EXPECT_EQ(m.ascent, c.ascent) << c.family;
        EXPECT_EQ(m.descent, c.descent) << c.family;
        RecordingDevice dev;
        WDraw_TextMetrics onDevice{};
        // The recording device must measure as the model does without a device, so that layouts
        // computed either way agree.
        WDraw_GetTextMetrics(&dev, a.get(), c.text, &onDevice);
        EXPECT_EQ(onDevice.width, m.width);
        EXPECT_EQ(onDevice.ascent, m.ascent);
    }
}

TEST(Attributes, MaskSelectsGroupsAndDataIsComplete) {
    WDraw_AttrData colourOnly{};
    colourOnly.mask = WDRAW_MASK_COLOR;
    colourOnly.color = "Gold";
    colourOnly.fontFamily = "helvetica"; // outside the mask: ignored
    colourOnly.fontSize = 30;
    Attr a(WDraw_ScreenAttrCreate(&colourOnly));
    const WDraw_AttrData *d = WDraw_GetAttrData(a.get(), nullptr);
    ASSERT_NE(d, nullptr);
    // The stored data reports all three groups although one was requested; groups outside the mask
    // are filled with defaults, here courier 10 and a solid line.
    EXPECT_EQ(d->mask, WDRAW_MASK_COLOR | WDRAW_MASK_FONT | WDRAW_MASK_LINE);
    EXPECT_STREQ(d->color, "Gold");
    EXPECT_STREQ(d->fontFamily, "courier");
    EXPECT_EQ(d->fontSize, 10);
    EXPECT_EQ(d->lineStyle, WDRAW_LINE_SOLID);

    // A copy of the data with a dashed line makes a second, independent attribute.
    WDraw_AttrData dashed = *d;
    dashed.lineStyle = WDRAW_LINE_DASHED;
    Attr b(WDraw_AttrCreate(&dashed));
    // The strings that dashed points to came from a's data, so b has to be created before a is
    // released. The line drawn afterwards still shows "Gold", which proves that b holds its own
    // copy.
    a.reset();
    RecordingDevice dev;
    WDraw_DrawLine(&dev, b.get(), 0, 0, 5, 5);
    ASSERT_EQ(dev.calls().size(), 1u);
    EXPECT_EQ(dev.calls()[0].attr.color, "Gold");
    EXPECT_EQ(dev.calls()[0].attr.rgb, 0xFFD700u);
    EXPECT_EQ(dev.calls()[0].attr.lineStyle, WDRAW_LINE_DASHED);

    // An unknown color name does not stop the attribute from being created or the line from being
    // drawn; the recording marks the color as not known and gives it the value 0.
    WDraw_AttrData unknown = colorFont("no such", "courier", 0, 10);
    Attr u(WDraw_AttrCreate(&unknown));
    WDraw_DrawLine(&dev, u.get(), 0, 0, 1, 1);
    EXPECT_FALSE(dev.calls()[1].attr.knownColor);
    EXPECT_EQ(dev.calls()[1].attr.rgb, 0u);
    EXPECT_EQ(WDraw_GetAttrData(nullptr, nullptr), nullptr);
}

TEST(Drawing, CallsReachTheDeviceAsGiven) {
    RecordingDevice dev;
    WDraw_AttrData d = colorFont("red", "courier", 0, 10);
    Attr red(WDraw_AttrCreate(&d));
    WDraw_DrawRectangle(&dev, red.get(), 1, 2, 3, 4, 1);
    WDraw_DrawLine(&dev, red.get(), 5, 6, 7, 8);
    WDraw_DrawText(&dev, red.get(), 10, 20, "hi there");
    WDraw_Point pts[3] = {{10, 10}, {5, 0}, {0, -3}};
    // Each point is added to the position reached so far: 10,10, then 5,0 leads to 15,10, then
    // 0,-3 leads to 15,7. The same array is used again in the next call, so it must come through
    // unchanged.
    WDraw_DrawPolyline(&dev, red.get(), pts, 3, 0, 1); // relative moves
    // The fill argument is 2 here and the call is recorded as filled, so it is not limited to 0
    // and 1.
    WDraw_DrawPolyline(&dev, red.get(), pts, 3, 2, 0); // absolute, filled
    WDraw_DrawPolyline(&dev, red.get(), pts, 0, 0, 0); // nothing
    WDraw_DrawArc(&dev, red.get(), 0, 0, 40, 20, 0, 23040, 1);
    WDraw_DrawLine(nullptr, red.get(), 0, 0, 1, 1); // ignored
    WPrint_SetLogicalSize(&dev, 600, 800);
    WPrint_NewPage(&dev);
    EXPECT_EQ(dev.dump(),
              "rect red 1 2 3 4 fill\n"
              "line red 5 6 7 8\n"
              "text red 10 20 \"hi there\"\n"
              "polyline red 10,10 15,10 15,7\n"
              "polyline red 10,10 5,0 0,-3 fill\n"
              "arc red 0 0 40 20 0 23040 fill\n"
              "size 600 800\n"
              "newpage\n");
    int w = 0, h = 0;
    // The logical size set for printing is what the device now reports as its metrics, so page
    // layout can read it back.
    WDraw_GetDevMetrics(&dev, &w, &h);
    EXPECT_EQ(w, 600);
    EXPECT_EQ(h, 800);
}

// Painting a window outside a canvas: BeginPaint gives the window's device
// with the paint begun, EndPaint ends it; NULL windows give no device.
TEST(Drawing, PaintingAWindowBracketsItsDevicesCalls) {
    RecordingDevice dev;
    OffscreenWindow win(&dev, 100, 50);
    WDraw_Dev *painted = WDraw_BeginPaint(&win);
    EXPECT_EQ(painted, &dev);
    // Without an attribute the line is drawn in black.
    WDraw_DrawLine(painted, nullptr, 0, 0, 9, 9);
    WDraw_EndPaint(&win);
    EXPECT_EQ(dev.dump(), "begin\nline black 0 0 9 9\nend\n");
    EXPECT_EQ(WDraw_BeginPaint(nullptr), nullptr);
    WDraw_EndPaint(nullptr);
    // Still the begin, line and end from above: the calls with null windows recorded nothing.
    EXPECT_EQ(dev.calls().size(), 3u);
}

TEST(Toolkit, ScreenDeviceMessagesAndBell) {
    WDraw_Init();
    GraphX_Init();
    WDraw_Dev *screen = WDraw_ScreenDevCreate(nullptr);
    ASSERT_NE(screen, nullptr);
    WDraw_TextMetrics m{};
    // Without an attribute the default font applies: four characters of 6 units make 24.
    WDraw_GetTextMetrics(screen, nullptr, "abcd", &m);
    EXPECT_EQ(m.width, 24); // default courier 10 of the model
    WDraw_ScreenDevFree(screen);

    std::vector<std::string> shown;
    // The sink captures a local vector by reference, so it has to be removed before this test
    // returns; otherwise a later message would write to a dead object.
    query::toolkit::setMessageSink([&](const char *title, const char *text, int kind) {
        shown.push_back(std::string(title) + "|" + text + "|" + std::to_string(kind));
    });
    EXPECT_EQ(WDialog_DisplayMessage(nullptr, "Query Error", "bad", WDIALOG_ERROR, 0, 0), 1);
    query::toolkit::setMessageSink(nullptr);
    EXPECT_EQ(shown, std::vector<std::string>{"Query Error|bad|0"});

    // The counter is not reset here, so the test compares it with its earlier value instead of
    // expecting a fixed number.
    unsigned long before = query::toolkit::bellCount();
    WDraw_Bell();
    EXPECT_EQ(query::toolkit::bellCount(), before + 1);
}

TEST(Canvas, StringPlacementFollowsAlignment) {
    Tree tree(GraphX_Create());
    // courier 10 "abcd": 24 wide, 10 high.
    struct Case {
        int h, v, x, y;
    } cases[] = {{0, 0, 100, 50}, {0, 1, 100, 45}, {2, 1, 76, 45}, {1, 2, 88, 40}};
    for (const Case &c : cases) {
        // The alignment codes 0, 1 and 2 move the box back by none, half or all of its size. With
        // a 24 by 10 box at 100,50, horizontal 2 gives 100 - 24 = 76, horizontal 1 gives 100 - 12
        // = 88, vertical 1 gives 50 - 5 = 45 and vertical 2 gives 50 - 10 = 40.
        GraphX_Element *e = GraphX_StringCreate(tree.get(), nullptr, 100, 50, "abcd", c.h, c.v);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->x, c.x) << c.h << "," << c.v;
        EXPECT_EQ(e->y, c.y) << c.h << "," << c.v;
        EXPECT_EQ(e->width, 24);
        EXPECT_EQ(e->height, 10);
    }
    EXPECT_EQ(GraphX_ElementCount(tree.get()), 4u);
    // The arc's rectangle is around its centre; the polyline's is its bounding box.
    GraphX_Element *arc = GraphX_ArcCreate(tree.get(), nullptr, 100, 100, 40, 20, 0, 5760, 1);
    // Half of the 40 by 20 size is taken off the centre: 100 - 20 = 80 and 100 - 10 = 90.
    EXPECT_EQ(arc->x, 80);
    EXPECT_EQ(arc->y, 90);
    WDraw_Point pts[3] = {{5, 9}, {15, 3}, {10, 7}};
    GraphX_Element *poly = GraphX_PolylineCreate(tree.get(), nullptr, pts, 3);
    EXPECT_EQ(poly->x, 5);
    EXPECT_EQ(poly->y, 3);
    // Both end points count, so the width is 15 - 5 + 1 = 11 and the height 9 - 3 + 1 = 7.
    EXPECT_EQ(poly->width, 11);
    EXPECT_EQ(poly->height, 7);
    // A polyline without points has no bounding box, so no element is created.
    EXPECT_EQ(GraphX_PolylineCreate(tree.get(), nullptr, pts, 0), nullptr);
}

TEST(Canvas, StringsAreMeasuredOnTheTreesDevice) {
    Tree tree(GraphX_Create());
    WDraw_AttrData big = colorFont("black", "courier", 0, 20);
    // Sets the tree's own attributes before the string is created. The string passes none of its
    // own, so its box is measured with these.
    GraphX_SetAttrData(tree.get(), &big);
    GraphX_Element *e = GraphX_StringCreate(tree.get(), nullptr, 0, 0, "ab", 0, 0);
    EXPECT_EQ(e->width, 24); // 2 x 0.6 x 20
    EXPECT_EQ(e->height, 20);
    EXPECT_STREQ(GraphX_GetAttrData(tree.get())->fontFamily, "courier");
    EXPECT_EQ(GraphX_GetAttrData(tree.get())->fontSize, 20);
}

TEST(Canvas, WorldSizeMarginsScrollAndCoordinates) {
    RecordingDevice dev;
    OffscreenWindow win(&dev, 100, 50);
    Tree tree(GraphX_Create());
    GraphX_AttachWidget(tree.get(), &win, 0, 1, 1);
    EXPECT_EQ(GraphX_GetWindow(tree.get()), &win);
    EXPECT_EQ(GraphX_GetDevice(tree.get()), &dev);
    GraphX_SetHMargin(tree.get(), 0, 5);
    GraphX_SetVMargin(tree.get(), 0, 3);
    GraphX_RectangleCreate(tree.get(), nullptr, 10, 20, 300, 200, 0);
    int w = 0, h = 0;
    GraphX_GetWorldSize(tree.get(), &w, &h);
    // The far edge of the rectangle plus the end margin: 10 + 300 + 5 = 315 across, and 20 + 200 +
    // 3 = 223 down.
    EXPECT_EQ(w, 315);
    EXPECT_EQ(h, 223);

    // Both values are out of range and are clamped: 1000 becomes 315 - 100 = 215, and -40 becomes
    // 0.
    GraphX_SetScroll(tree.get(), 1000, -40);
    int sx = 0, sy = 0;
    GraphX_GetScroll(tree.get(), &sx, &sy);
    EXPECT_EQ(sx, 215); // world width less the window's
    EXPECT_EQ(sy, 0);
    int x = 0, y = 0;
    // Window to world conversion adds the scroll: 7 + 215 = 222 and 9 + 0 = 9.
    GraphX_WToXY(tree.get(), 7, 9, &x, &y);
    EXPECT_EQ(x, 222);
    EXPECT_EQ(y, 9);

    GraphX_SetClient(tree.get(), &w);
    EXPECT_EQ(GraphX_GetClient(tree.get()), &w);
    // Clearing puts the scroll back to the start and removes the elements but keeps the margins,
    // which is why the world is still 5 wide afterwards.
    GraphX_Clear(tree.get());
    GraphX_GetScroll(tree.get(), &sx, &sy);
    EXPECT_EQ(sx, 0);
    GraphX_GetWorldSize(tree.get(), &w, &h);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(GraphX_GetClient(tree.get()), &w); // the client field stays
}

TEST(Canvas, ProgramElementsPaintPickAndRelease) {
    std::vector<std::string> log;
    RecordingDevice dev;
    OffscreenWindow win(&dev, 200, 200);
    Probe a{{&kProbeClass, 10, 10, 50, 20}, &log, "a"};
    Probe b{{&kProbeClass, 30, 20, 50, 20}, &log, "b"};
    Probe c{{&kSilentClass, 0, 0, 200, 200}, &log, "c"};
    {
        // The tree has its own block so that it is destroyed before the log is checked for
        // releases, while the probes are still alive.
        Tree tree(GraphX_Create());
        GraphX_AttachWidget(tree.get(), &win, 0, 1, 1);
        GraphX_InsertElement(tree.get(), &c.element);
        GraphX_InsertElement(tree.get(), &a.element);
        GraphX_InsertElement(tree.get(), &b.element);
        GraphX_Repaint(tree.get());
        EXPECT_EQ(log, (std::vector<std::string>{"paint c", "paint a", "paint b"}));
        EXPECT_EQ(a.sawWindow, &win);
        EXPECT_EQ(a.sawDevice, &dev);
        // The topmost pickable element wins; c declines through its pick entry.
        EXPECT_EQ(GraphX_PickElement(tree.get(), 35, 25), &b.element);
        EXPECT_EQ(GraphX_PickElement(tree.get(), 15, 15), &a.element);
        // A box ends before x plus width: a covers 10 to 59, so 60 is just outside. b starts at y
        // 20, which leaves c alone under this point.
        EXPECT_EQ(GraphX_PickElement(tree.get(), 60, 15), nullptr); // a's right border; c declines
        EXPECT_EQ(GraphX_PickElement(tree.get(), 150, 150), nullptr);
        // Drops the paint entries, so that what is logged from here on comes from destroying the
        // tree.
        log.clear();
    }
    // Destroying the tree releases program elements in order.
    EXPECT_EQ(log, (std::vector<std::string>{"release c", "release a", "release b"}));
}

TEST(Canvas, DisplayElementRepaintsOnlyItsAreaAndWaitsWhileSuspended) {
    std::vector<std::string> log;
    RecordingDevice dev;
    OffscreenWindow win(&dev, 200, 200);
    Probe a{{&kProbeClass, 10, 10, 20, 20}, &log, "a"};
    Probe far{{&kProbeClass, 100, 100, 20, 20}, &log, "far"};
    Tree tree(GraphX_Create());
    GraphX_AttachWidget(tree.get(), &win, 0, 1, 1);
    GraphX_InsertElement(tree.get(), &a.element);
    GraphX_InsertElement(tree.get(), &far.element);
    GraphX_DisplayElement(tree.get(), &a.element);
    EXPECT_EQ(log, std::vector<std::string>{"paint a"});
    // The element's box is clipped and wiped in white before the element is painted, all inside
    // one begin and end pair. The other probe lies outside that box and is not called.
    EXPECT_EQ(dev.dump(),
              "begin\nclip 10 10 20 20\nrect white 10 10 20 20 fill\nrect black 10 10 20 20\nnoclip\nend\n");

    log.clear();
    dev.clear();
    GraphX_SetSynchronize(tree.get(), 0);
    GraphX_DisplayElement(tree.get(), &a.element);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(dev.calls().empty());
    // Switching synchronizing back on repaints the window, not just the element that was asked
    // for, so the second probe is painted as well.
    GraphX_SetSynchronize(tree.get(), 1); // what was missed is painted now
    EXPECT_EQ(log, (std::vector<std::string>{"paint a", "paint far"}));
    GraphX_Clear(tree.get());
}

TEST(Canvas, CenterElementScrollsItToTheMiddle) {
    RecordingDevice dev;
    OffscreenWindow win(&dev, 100, 100);
    Tree tree(GraphX_Create());
    GraphX_AttachWidget(tree.get(), &win, 1, 1, 1);
    GraphX_RectangleCreate(tree.get(), nullptr, 0, 0, 1000, 1000, 0);
    GraphX_Element *e = GraphX_RectangleCreate(tree.get(), nullptr, 500, 600, 20, 10, 1);
    // The middle of the element is put at the middle of the window: 500 + 10 - 50 = 460 and 600 +
    // 5 - 50 = 555.
    EXPECT_EQ(GraphX_CenterElem(tree.get(), e, 0), 1);
    int sx = 0, sy = 0;
    GraphX_GetScroll(tree.get(), &sx, &sy);
    EXPECT_EQ(sx, 460);
    EXPECT_EQ(sy, 555);
    // Already visible: onlyIfHidden leaves the scroll alone.
    GraphX_SetScroll(tree.get(), 450, 550);
    // At scroll 450,550 the window shows 450 to 549 across and 550 to 649 down, which holds the
    // element's 500 to 519 and 600 to 609. The call still reports success.
    EXPECT_EQ(GraphX_CenterElem(tree.get(), e, 1), 1);
    GraphX_GetScroll(tree.get(), &sx, &sy);
    EXPECT_EQ(sx, 450);
    // An element that was not inserted in this tree is refused with 0, as is a null one.
    GraphX_Element stranger{nullptr, 0, 0, 1, 1};
    EXPECT_EQ(GraphX_CenterElem(tree.get(), &stranger, 0), 0);
    EXPECT_EQ(GraphX_CenterElem(tree.get(), nullptr, 0), 0);
}

TEST(Canvas, PrintPaintsEverythingOnTheGivenDeviceAtAnOrigin) {
    std::vector<std::string> log;
    RecordingDevice screen;
    OffscreenWindow win(&screen, 50, 50);
    Tree tree(GraphX_Create());
    GraphX_AttachWidget(tree.get(), &win, 1, 1, 1);
    GraphX_SetScroll(tree.get(), 0, 0);
    WDraw_AttrData blue = colorFont("steelblue", "courier", 0, 10);
    GraphX_StringCreate(tree.get(), &blue, 40, 20, "Title", 0, 0);
    WDraw_Point pts[2] = {{0, 0}, {300, 300}};
    GraphX_PolylineCreate(tree.get(), nullptr, pts, 2);
    Probe p{{&kProbeClass, 200, 250, 30, 10}, &log, "p"};
    GraphX_InsertElement(tree.get(), &p.element);
    // The polyline reaches 300, so the world is large enough for this scroll in a 50 by 50 window
    // and it is not clamped.
    GraphX_SetScroll(tree.get(), 100, 100); // scrolling does not move printed output

    RecordingDevice printer;
    GraphX_Print(tree.get(), &printer, 0, 1000);
    // The text is recorded at its baseline: top 20 plus ascent 8 plus origin 1000 gives 1028.
    // Elements beyond the 50 by 50 window are printed too, and no begin, clip or background calls
    // appear.
    EXPECT_EQ(printer.dump(),
              "text steelblue 40 1028 \"Title\"\n"
              "polyline black 0,1000 300,1300\n"
              "rect black 200 1250 30 10\n");
    EXPECT_EQ(p.sawDevice, &printer);
    // While printing, the tree answers with a different window, whose device is the printer; that
    // is how the probe's drawing through its window ended up there.
    EXPECT_NE(p.sawWindow, &win);
    // The screen got nothing from the print.
    for (const auto &call : screen.calls()) EXPECT_NE(call.kind, Kind::Text);
    // After printing the tree answers with its own window and device again.
    EXPECT_EQ(GraphX_GetWindow(tree.get()), &win);
    EXPECT_EQ(GraphX_GetDevice(tree.get()), &screen);
    int sx = 0, sy = 0;
    GraphX_GetScroll(tree.get(), &sx, &sy);
    EXPECT_EQ(sx, 100);
    // The probe was declared after the tree and so dies first. Clearing here takes it out while it
    // is alive; otherwise the tree's destruction would reach a dead element.
    GraphX_Clear(tree.get());
}

TEST(Canvas, NullTreesAreIgnored) {
    GraphX_Clear(nullptr);
    GraphX_Destroy(nullptr);
    EXPECT_EQ(GraphX_StringCreate(nullptr, nullptr, 0, 0, "x", 0, 0), nullptr);
    EXPECT_EQ(GraphX_GetWindow(nullptr), nullptr);
    EXPECT_EQ(GraphX_ElementAt(nullptr, 0), nullptr);
    int w = 9, h = 9;
    GraphX_GetWorldSize(nullptr, &w, &h);
    // The sizes are set to 0 for a null tree, not left at the caller's 9.
    EXPECT_EQ(w, 0);
    GraphX_Print(nullptr, nullptr, 0, 0);
}

namespace {
// A tree of many rows: a repaint visits only the rows in the window, in
// insertion order, also after scrolling; moved rows count after a reindex.
TEST(Canvas, RepaintOfManyElementsVisitsOnlyTheVisibleOnes) {
    std::vector<std::string> log;
    RecordingDevice dev;
    OffscreenWindow win(&dev, 100, 50);
    std::vector<std::string> names;
    for (int i = 0; i < 2000; ++i) names.push_back("r" + std::to_string(i));
    std::vector<Probe> rows;
    rows.reserve(2000);
    // The names are complete before their c_str pointers are taken, because a growing vector could
    // move the strings. The same holds for rows: the tree is given addresses inside it, so it must
    // not grow after the insertions below.
    for (int i = 0; i < 2000; ++i) rows.push_back(Probe{{&kProbeClass, 0, i * 10, 100, 10}, &log, names[i].c_str()});
    Probe tall{{&kProbeClass, 0, 0, 10, 20000}, &log, "tall"};
    Tree tree(GraphX_Create());
    GraphX_AttachWidget(tree.get(), &win, 0, 1, 1);
    for (Probe &p : rows) GraphX_InsertElement(tree.get(), &p.element);
    GraphX_InsertElement(tree.get(), &tall.element);
    // The window now shows 10005 to 10054. Row 1000 covers 10000 to 10009 and row 1005 covers
    // 10050 to 10059, so six rows are at least partly visible. The tall probe spans the whole
    // height and was inserted last, so it is painted last.
    GraphX_SetScroll(tree.get(), 0, 10005);
    log.clear();
    GraphX_Repaint(tree.get());
    EXPECT_EQ(log, (std::vector<std::string>{"paint r1000", "paint r1001", "paint r1002", "paint r1003",
                                             "paint r1004", "paint r1005", "paint tall"}));
    // Writing the position directly does not tell the tree about the move, so the reindex must
    // come before the repaint. The moved row is logged first because it was inserted before row
    // 1000, wherever it now lies.
    rows[5].element.y = 10020;
    GraphX_Reindex(tree.get());
    log.clear();
    GraphX_Repaint(tree.get());
    EXPECT_EQ(log.front(), "paint r5");
    EXPECT_EQ(7u + 1u, log.size());
}
} // namespace

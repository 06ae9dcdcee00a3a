// The picture vocabulary's two targets: the exact PostScript of every
// operation (the prolog procedures and operand orders the report prologs
// define), text alignment in a nominal width, and what the canvas target
// makes of the operations no chart test reaches.
#include "drawables/picture.h"

#include "chart_fixture.h"

#include <cstdlib>
#include <functional>
#include <string>

using charttest::Chart;
using charttest::linesWith;

namespace {

using Calls = std::function<void(const QueryPictureOps *, void *)>;

// What the PostScript target writes for `calls`.
std::string postScript(const Calls &calls) {
    // open_memstream sets both variables, and they are final only after fclose. The PostScript
    // target is destroyed before that, while its stream is still open.
    char *buffer = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&buffer, &size);
    QueryPicturePS *ps = QueryPicturePS_Create(f);
    calls(&query_picture_ps_ops, ps);
    QueryPicturePS_Destroy(ps);
    std::fclose(f);
    std::string out(buffer, size);
    std::free(buffer);
    return out;
}

const WDraw_Point kPath[3] = {{1, 2}, {3, 4}, {5, 6}};

} // namespace

// Print label font of the fixture: 7 wide, ascent 9, descent 3.
TEST_F(Chart, PictureOperationsWriteTheirPrologProcedures) {
    struct Case {
        const char *what;
        Calls calls;
        const char *ps;
    } cases[] = {
        {"frame", [](auto o, void *c) { o->frameStart(c, 100, 50), o->frameEnd(c); }, ""},
        {"save", [](auto o, void *c) { o->save(c), o->restore(c); }, "gs\ngr\n"},
        {"title", [](auto o, void *c) { o->title(c, "T(1)\n2", 40, 20); }, "(T\\(1\\)\\0122) 40 20 Title\n"},
        {"label", [](auto o, void *c) { o->label(c, nullptr, 3, 4); }, "() 3 4 Label\n"},
        {"button lines", [](auto o, void *c) { o->button(c, nullptr, "abcde", 2, 10, 20, 30, 40); },
         "() 11 21 28 38 Button\n(ab) 15 32 Label\n(cd) 15 44 Label\n(e) 15 56 Label\n"},
        {"button one line", [](auto o, void *c) { o->button(c, nullptr, "a)b", 0, 10, 20, 30, 40); },
         "(a\\)b) 11 21 28 38 Button\n"},
        {"button row",
         [](auto o, void *c) {
             // Each column is x, width and characters per line. "abcd" at 3 characters wraps into
             // "abc" and "d", while the empty second cell yields a button without any label.
             const QueryPictureColumn cols[2] = {{10, 40, 3}, {50, 20, 1}};
             // The outline lies 1 inside the cell: x 10 becomes 11 and width 40 becomes 38. Text
             // starts 5 in, and its first baseline is 100 + 3 + ascent 9 = 112; the next is one
             // line height of 12 lower.
             o->buttonRow(
                 c, cols, 2, 100, 16, [](void *, int i) { return i == 0 ? "abcd" : ""; }, nullptr);
         },
         "() 11 101 38 14 Button\n(abc) 15 112 Label\n(d) 15 124 Label\n() 51 101 18 14 Button\n"},
        {"polyline", [](auto o, void *c) { o->polyline(c, kPath, 3, -1, 0); }, "1 2 3 4 5 6 2 Lines\n"},
        {"series polyline", [](auto o, void *c) { o->polyline(c, kPath, 3, 1, 4); },
         "gs 0.250000 setgray 2 setlinewidth 5 6 3 4 1 2 2 Lines gr\n"},
        {"rectangle", [](auto o, void *c) { o->rectangle(c, 1, 2, 10, 20); }, "1 2 11 2 11 22 1 22 1 2 4 Lines\n"},
        {"filled rectangle", [](auto o, void *c) { o->fillRectangle(c, 1, 2, 10, 20, 12, 20, 0); },
         "0.200000 1 2 10 20 FRect\n"},
        {"outlined rectangle", [](auto o, void *c) { o->fillRectangle(c, 1, 2, 10, 20, -1, 0, 1); },
         "0.000000 1 2 10 20 FBRect\n"},
        {"arc", [](auto o, void *c) { o->arc(c, 50, 60, 41, 30, 0, 23040); }, "50 60 20 15 0 360 Arc\n"},
        {"slice", [](auto o, void *c) { o->fillArc(c, 50, 60, 40, 30, 32, 5760, 0, 3, 0); },
         "0.000000 50 60 20 15 0.500000 90.500000 FArc\n"},
        {"outlined arc", [](auto o, void *c) { o->fillArc(c, 50, 60, 40, 30, 5760, 11520, 2, 3, 1); },
         "0.666667 50 60 20 15 90 180 FBArc\n"},
    };
    // Angles come in 64ths of a degree: start 32 is 0.5, and adding 5760 / 64 = 90 ends the slice
    // at 90.5. Arc sizes are full widths, halved as integers, so 41 gives radius 20. Grey is
    // series / count, as in 2 / 3 = 0.666667, but series 12 of 20 gives 0.2, since the levels
    // repeat every ten. The number before Lines counts segments, one less than the points.
    for (const Case &c : cases) EXPECT_EQ(postScript(c.calls), c.ps) << c.what;
    // The font set depends on the target alone, so it can be asked for without a context.
    EXPECT_EQ(query_picture_ps_ops.fonts(nullptr), query_print_fonts);
    EXPECT_EQ(query_picture_canvas_ops.fonts(nullptr), query_view_fonts);
}

TEST_F(Chart, PictureTextIsAlignedInItsNominalWidth) {
    // "abc" is 21 wide, so right alignment at 100 starts at 79; a nominal 6 characters count as 42
    // and start it at 58, and 0 characters leave it at 100. Centring in width 40 adds (40 - 21) /
    // 2 = 9. Vertically, from 50, top adds the ascent (59), bottom takes off the descent (47) and
    // middle adds (9 - 3) / 2 = 3.
    struct Case {
        int width, chars, align;
        const char *ps; // "abc", 7 units a character, ascent 9, descent 3
    } cases[] = {
        {0, QUERY_PICTURE_OWN_WIDTH, QUERY_PICTURE_LEFT | QUERY_PICTURE_BASELINE, "(abc) 100 50 Label\n"},
        {0, QUERY_PICTURE_OWN_WIDTH, QUERY_PICTURE_RIGHT | QUERY_PICTURE_MIDDLE, "(abc) 79 53 Label\n"},
        {0, 6, QUERY_PICTURE_RIGHT | QUERY_PICTURE_BOTTOM, "(abc) 58 47 Label\n"},
        {0, 0, QUERY_PICTURE_RIGHT | QUERY_PICTURE_TOP, "(abc) 100 59 Label\n"},
        {40, QUERY_PICTURE_OWN_WIDTH, QUERY_PICTURE_CENTRE | QUERY_PICTURE_BOTTOM, "(abc) 109 47 Label\n"},
        {41, 4, QUERY_PICTURE_CENTRE, "(abc) 106 50 Label\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(postScript([&](auto o, void *ctx) { o->text(ctx, "abc", 100, 50, c.width, c.chars, c.align); }),
                  c.ps)
            << c.width << " " << c.chars << " " << c.align;
}

TEST_F(Chart, CanvasTargetMakesElementsForEveryOperation) {
    const QueryPictureOps *o = &query_picture_canvas_ops;
    // Starts from an empty canvas, so that the counts of exactly one below see only what this test
    // draws.
    GraphX_Clear(canvas);
    o->frameStart(canvas, 100, 100);
    o->save(canvas);
    o->rectangle(canvas, 10, 10, 20, 20);
    // The arc is given by its centre, but the canvas records the corner of its box: 50 - 20 / 2 =
    // 40 and 50 - 10 / 2 = 45.
    o->fillArc(canvas, 50, 50, 20, 10, 0, 5760, 1, 3, 1);
    o->polyline(canvas, kPath, 3, 2, 3);
    o->button(canvas, nullptr, "abcd", 2, 10, 60, 40, 30);
    // Four characters a line are just enough for "cell", so the cell's text stays in one piece and
    // is found whole in the dump.
    const QueryPictureColumn cols[1] = {{60, 30, 4}};
    o->buttonRow(
        canvas, cols, 1, 60, 20, [](void *, int) { return "cell"; }, nullptr);
    o->text(canvas, "r", 90, 5, 0, 3, QUERY_PICTURE_RIGHT | QUERY_PICTURE_TOP);
    o->restore(canvas);
    o->frameEnd(canvas);
    query::toolkit::RecordingDevice dev;
    // With these offsets the dump shows the coordinates as they were passed in: the rectangle at
    // 10, 10 is recorded at 10 10.
    GraphX_Print(canvas, &dev, -5, -3);
    const std::string out = dev.dump();
    // Each search expects exactly one line, so an element drawn twice fails as surely as a missing
    // one; the whole dump is shown on failure.
    EXPECT_EQ(linesWith(out, "rect black 10 10 20 20").size(), 1u) << out;
    EXPECT_EQ(linesWith(out, "arc yellowgreen 40 45 20 10 0 5760 fill").size(), 1u) << out;
    EXPECT_EQ(linesWith(out, "polyline yellow 1,2 3,4 5,6").size(), 1u) << out;
    // A button without an item: its face and its lines of text.
    EXPECT_EQ(linesWith(out, "\"ab\"").size(), 1u) << out;
    EXPECT_EQ(linesWith(out, "\"cd\"").size(), 1u) << out;
    EXPECT_EQ(linesWith(out, "\"cell\"").size(), 1u) << out;
    EXPECT_EQ(linesWith(out, "\"r\"").size(), 1u) << out;
    GraphX_Clear(canvas);
}

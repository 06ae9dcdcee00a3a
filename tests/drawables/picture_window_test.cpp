// The window onto a picture: what lies inside passes moved to the window's
// corner, what crosses its edges is cut there, what lies outside is left
// out; a measuring window draws nothing and keeps the picture's size. The
// inner target is PostScript, whose output shows every call exactly.
#include "drawables/picture_window.hpp"

#include "chart_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using charttest::Chart;

namespace {

using Calls = std::function<void(const QueryPictureOps *, void *)>;

// The PostScript the calls make through a window of (x, y, 100 x 50) onto a
// picture of 1000 x 1000.
std::string throughWindow(int x, int y, const Calls &calls) {
    char *buffer = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&buffer, &size);
    QueryPicturePS *ps = QueryPicturePS_Create(f);
    query::picture::Window w;
    w.inner = &query_picture_ps_ops;
    w.context = ps;
    w.x = x, w.y = y, w.width = 100, w.height = 50;
    query::picture::windowOps.frameStart(&w, 1000, 1000);
    calls(&query::picture::windowOps, &w);
    query::picture::windowOps.frameEnd(&w);
    QueryPicturePS_Destroy(ps);
    std::fclose(f);
    std::string out(buffer, size);
    std::free(buffer);
    return out;
}

// The operations on points given in place.
using Points = std::vector<WDraw_Point>;
void line(const QueryPictureOps *o, void *c, const Points &p, int series, int count) {
    o->polyline(c, p.data(), static_cast<int>(p.size()), series, count);
}
void dashed(const QueryPictureOps *o, void *c, const Points &p) {
    o->dashedPolyline(c, p.data(), static_cast<int>(p.size()));
}
void polygon(const QueryPictureOps *o, void *c, const Points &p, int series, int count) {
    o->fillPolygon(c, p.data(), static_cast<int>(p.size()), series, count);
}

} // namespace

// Print label font of the fixture: 7 wide, ascent 9, descent 3.
TEST_F(Chart, WindowPassesMovesCutsAndLeavesOut) {
    struct Case {
        const char *what;
        Calls calls;
        const char *ps; // through the window at (200, 100)
    } cases[] = {
        {"line inside, moved",
         [](auto o, void *c) {
             line(o, c, {{210, 110}, {250, 140}}, -1, 0);
         },
         "10 10 50 40 1 Lines\n"},
        {"line across the right edge, cut",
         [](auto o, void *c) {
             line(o, c, {{250, 110}, {350, 110}}, -1, 0);
         },
         "50 10 100 10 1 Lines\n"},
        {"line leaving and coming back: two pieces",
         [](auto o, void *c) {
             line(o, c, {{210, 110}, {210, 200}, {220, 200}, {220, 110}}, -1, 0);
         },
         "10 10 10 50 1 Lines\n20 50 20 10 1 Lines\n"},
        {"line outside",
         [](auto o, void *c) {
             line(o, c, {{0, 0}, {100, 50}}, -1, 0);
         },
         ""},
        {"series line across an edge keeps its series",
         [](auto o, void *c) {
             line(o, c, {{150, 120}, {250, 120}}, 1, 4);
         },
         "gs 0.250000 setgray 2 setlinewidth 50 20 0 20 1 Lines gr\n"},
        {"dashed line across the lower edge",
         [](auto o, void *c) {
             dashed(o, c, {{210, 140}, {210, 180}});
         },
         "10 40 10 50 1 RLines\n"},
        {"filled rectangle: its part inside", [](auto o, void *c) { o->fillRectangle(c, 280, 90, 40, 30, 0, 2, 0); },
         "0.000000 80 0 20 20 FRect\n"},
        {"rectangle across the left edge: its outline inside",
         [](auto o, void *c) { o->rectangle(c, 190, 110, 20, 10); }, "0 10 10 10 10 20 0 20 3 Lines\n"},
        {"polygon across the top edge: the part inside",
         [](auto o, void *c) {
             polygon(o, c, {{210, 90}, {230, 90}, {230, 110}, {210, 110}}, 7, 10);
         },
         "0.700000 10 0 30 0 30 10 10 10 3 FBLines\n"},
        {"label inside", [](auto o, void *c) { o->label(c, "abc", 210, 120); }, "(abc) 10 20 Label\n"},
        {"label across the right edge: the characters inside",
         [](auto o, void *c) { o->label(c, "abcdefgh", 260, 120); }, "(abcde) 60 20 Label\n"},
        {"label across the left edge", [](auto o, void *c) { o->label(c, "abcdefgh", 190, 120); },
         "(cdefgh) 4 20 Label\n"},
        {"label across the top edge: left out", [](auto o, void *c) { o->label(c, "abc", 210, 105); }, ""},
        {"centred text across the right edge",
         [](auto o, void *c) { o->text(c, "abcdef", 280, 120, 20, QUERY_PICTURE_OWN_WIDTH, QUERY_PICTURE_CENTRE); },
         "(abcd) 69 20 Label\n"},
        {"arc inside", [](auto o, void *c) { o->arc(c, 250, 125, 20, 10, 0, 23040); }, "50 25 10 5 0 360 Arc\n"},
        {"arc outside", [](auto o, void *c) { o->arc(c, 50, 25, 20, 10, 0, 23040); }, ""},
        {"title outside", [](auto o, void *c) { o->title(c, "T", 40, 20); }, ""},
    };
    for (const Case &c : cases) EXPECT_EQ(throughWindow(200, 100, c.calls), c.ps) << c.what;
}

// Arcs across an edge become the polyline or polygon of their part inside;
// a button across a side edge keeps its outline and the characters inside.
TEST_F(Chart, WindowCutsArcsAndButtonsAcrossItsEdges) {
    const std::string arc = throughWindow(200, 100, [](auto o, void *c) { o->arc(c, 200, 125, 20, 20, 0, 23040); });
    EXPECT_NE(arc.find(" Lines\n"), std::string::npos) << arc;
    EXPECT_EQ(arc.find("Arc"), std::string::npos) << arc;
    const std::string disc = throughWindow(200, 100, [](auto o, void *c) {
        o->fillArc(c, 200, 125, 20, 20, 0, 23040, 1, 2, 1);
    });
    EXPECT_EQ(disc.rfind("0.500000 ", 0), 0u) << disc; // the series' fill
    EXPECT_NE(disc.find(" FBLines\n"), std::string::npos) << disc;
    // Every point of the cut disc lies in the right half, inside the window.
    int x, y, n = 0;
    const char *p = disc.c_str() + 9;
    for (int used; std::sscanf(p, "%d %d %n", &x, &y, &used) == 2; p += used, ++n) {
        EXPECT_TRUE(x >= 0 && x <= 10 && y >= 15 && y <= 35) << x << " " << y << ": " << disc;
    }
    EXPECT_GT(n, 10) << disc;
    const std::string button = throughWindow(200, 100, [](auto o, void *c) {
        o->button(c, nullptr, "abcdefghij", 10, 260, 110, 90, 20);
    });
    EXPECT_EQ(button, "61 11 100 11 1 Lines\n100 29 61 29 61 11 2 Lines\n(abcde) 65 22 Label\n");
}

// A measuring window draws nothing and keeps the size its frame was given;
// a window frame is no larger than what is left of the picture.
TEST_F(Chart, MeasuringWindowDrawsNothingAndWindowFramesStopAtThePicture) {
    query::picture::Window probe;
    probe.inner = &query_picture_ps_ops;
    probe.measureOnly = true;
    const QueryPictureOps *o = &query::picture::windowOps;
    o->frameStart(&probe, 640, 480);
    o->label(&probe, "x", 1, 20); // no PostScript context: would crash if passed on
    o->frameEnd(&probe);
    EXPECT_EQ(probe.pictureWidth, 640);
    EXPECT_EQ(probe.pictureHeight, 480);
    query::picture::Window last;
    last.inner = &query_picture_ps_ops;
    last.measureOnly = true;
    last.x = 600, last.y = 450, last.width = 100, last.height = 50;
    o->frameStart(&last, 640, 480);
    EXPECT_EQ(last.clipWidth, 40);
    EXPECT_EQ(last.clipHeight, 30);
}

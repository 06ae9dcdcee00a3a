// picture_canvas.cpp - the canvas target of the picture vocabulary: each
// operation inserts toolkit elements into a GraphX tree; buttons of clickable
// items are the items' own elements.
#include "drawables/picture.h"

#include "drawables/chart_support.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Turns picture operations into GraphX elements: the `ctx` of a call is the tree, and a drawing
// call adds its elements to it straight away. No drawing state is kept between calls, so frame
// end, save and restore have nothing to do. Shapes in a series colour get a changed copy of the
// tree's attribute data; plain ones pass a null attribute pointer. Callers reach the functions
// through the table at the end, whose order ties each one to its operation.
GraphX_Tree *tree(void *ctx) { return static_cast<GraphX_Tree *>(ctx); }

// The tree's default attribute data with the colour of series `series`.
WDraw_AttrData seriesColour(GraphX_Tree *canvas, int series) {
    // The attributes are copied before the colour is set, so the tree's own data, which plain
    // elements go by, stays as it was. A tree without attribute data gives a zeroed start.
    const WDraw_AttrData *base = GraphX_GetAttrData(canvas);
    WDraw_AttrData colour = base ? *base : WDraw_AttrData{};
    QueryDraw_SetColor(&colour, series);
    return colour;
}

const QueryFontMetrics *canvasFonts(void *) { return query_view_fonts; }

void canvasFrameStart(void *ctx, int, int) {
    GraphX_SetVMargin(tree(ctx), 3, 3);
    GraphX_SetHMargin(tree(ctx), 5, 5);
}
void canvasFrameEnd(void *) {}
void canvasSave(void *) {}
void canvasRestore(void *) {}

constexpr int kTitleMaxLine = 256;

// Title lines: a line ends at any byte below 32 or after 256 bytes.
void canvasTitle(void *ctx, const char *text, int x, int y) {
    GraphX_Tree *canvas = tree(ctx);
    const WDraw_AttrData *data = WDraw_GetAttrData(QueryDraw_GetAttr(QUERY_ATTR_TITLE), GraphX_GetDevice(canvas));
    // The line step comes from the title font's metrics plus 6 pixels, so with a lineHeight of 14
    // the lines start at y, y + 20 and y + 40.
    const int step = QueryDraw_TitleMetrics()->lineHeight + 6;
    char line[kTitleMaxLine + 1];
    // Bytes are read as unsigned: with a signed char, UTF-8 bytes of 128 and more would be
    // negative, fall below 32 and end the line. A null text becomes one empty line.
    const unsigned char *p = reinterpret_cast<const unsigned char *>(text ? text : "");
    for (;;) {
        int n = 0;
        while (n < kTitleMaxLine && *p >= 32) line[n++] = static_cast<char>(*p++);
        line[n] = '\0';
        GraphX_StringCreate(canvas, data, x, y, line, 0, 0);
        y += step;
        // A line cut at 256 bytes is followed by the next one, which starts
        // right after it (so a control byte there makes an empty line);
        // otherwise the control byte ended the line: NUL ends the title.
        if (n == kTitleMaxLine) continue;
        if (*p == '\0') break;
        ++p;
    }
}

void canvasLabel(void *ctx, const char *text, int x, int y) {
    GraphX_StringCreate(tree(ctx), nullptr, x, y, text ? text : "", 0, 1);
}

void canvasText(void *ctx, const char *text, int x, int y, int width, int, int align) {
    int h = 0, at = x;
    // The toolkit anchors a string at a point, so the box x..x + width is turned into one: x = 10
    // and width = 40 give 10 for left, 30 for centre and 50 for right. `h` must change together
    // with `at`, or the text would be shifted against its box.
    switch (align & QUERY_PICTURE_HMASK) {
    case QUERY_PICTURE_CENTRE: h = 1, at = query::chart::toInt(x + width / 2.0); break;
    case QUERY_PICTURE_RIGHT: h = 2, at = x + width; break;
    default: break;
    }
    int v = 1;
    switch (align & QUERY_PICTURE_VMASK) {
    case QUERY_PICTURE_BOTTOM: v = 2; break;
    case QUERY_PICTURE_TOP: v = 0; break;
    default: break; // middle, and baseline (the toolkit has no baseline anchor)
    }
    GraphX_StringCreate(tree(ctx), nullptr, at, y, text ? text : "", h, v);
}

// A button without an item: its face and its text lines as plain elements.
void plainButton(GraphX_Tree *canvas, const char *text, int charsPerLine, int x, int y, int width, int height) {
    // The face is filled first and the outline inserted after it, both one pixel inside the given
    // box. The mask bit is set along with the colour to mark the colour field as in use.
    WDraw_AttrData face{};
    if (const WDraw_AttrData *base = GraphX_GetAttrData(canvas)) face = *base;
    face.color = query_resources.button ? query_resources.button : "gray75";
    face.mask |= WDRAW_MASK_COLOR;
    GraphX_RectangleCreate(canvas, &face, x + 1, y + 1, width - 2, height - 2, 1);
    GraphX_RectangleCreate(canvas, nullptr, x + 1, y + 1, width - 2, height - 2, 0);
    const QueryFontMetrics &f = query_view_fonts[QUERY_FONT_LABEL];
    const size_t len = std::strlen(text);
    // Below 1, `charsPerLine` means one line with the whole text. `per` must stay above 0, since
    // the loop advances by it.
    const size_t per = charsPerLine < 1 ? std::max<size_t>(len, 1) : static_cast<size_t>(charsPerLine);
    int top = y + 3;
    std::string piece;
    // The text is cut by bytes, not at words: 10 bytes with 4 per line give pieces of 4, 4 and 2,
    // each one font height lower. The button's height does not limit the number of lines.
    for (size_t at = 0; at < len; at += per) {
        piece.assign(text + at, std::min(per, len - at));
        GraphX_StringCreate(canvas, nullptr, x + 5, top, piece.c_str(), 0, 0);
        top += f.ascent + f.descent;
    }
}

void canvasButton(void *ctx, QueryItem *item, const char *text, int charsPerLine, int x, int y, int width,
                  int height) {
    // A clickable item already has an element of its own, so that is inserted and the text and box
    // given here are not used.
    if (item) {
        GraphX_InsertElement(tree(ctx), &item->element);
        return;
    }
    query::kernel::guard("canvas",
                         [&] { plainButton(tree(ctx), text ? text : "", charsPerLine, x, y, width, height); });
}

void canvasButtonRow(void *ctx, const QueryPictureColumn *columns, int count, int y, int height,
                     QueryPictureTextFn textOf, void *data) {
    if (!columns || !textOf) return;
    query::kernel::guard("canvas", [&] {
        // The text is used before the next `textOf` call, so the callback may reuse one buffer for
        // the whole row.
        for (int i = 0; i < count; ++i) {
            const char *text = textOf(data, i);
            plainButton(tree(ctx), text ? text : "", columns[i].charsPerLine, columns[i].x, y, columns[i].width,
                        height);
        }
    });
}

void canvasPolyline(void *ctx, const WDraw_Point *points, int count, int series, int) {
    // A negative series means no series colour.
    if (series < 0) {
        GraphX_PolylineCreate(tree(ctx), nullptr, points, count);
        return;
    }
    const WDraw_AttrData colour = seriesColour(tree(ctx), series);
    GraphX_PolylineCreate(tree(ctx), &colour, points, count);
}

void canvasRectangle(void *ctx, int x, int y, int width, int height) {
    GraphX_RectangleCreate(tree(ctx), nullptr, x, y, width, height, 0);
}

void canvasFillRectangle(void *ctx, int x, int y, int width, int height, int series, int, int) {
    const WDraw_AttrData colour = seriesColour(tree(ctx), series);
    GraphX_RectangleCreate(tree(ctx), &colour, x, y, width, height, 1);
}

void canvasArc(void *ctx, int cx, int cy, int width, int height, int start, int extent) {
    GraphX_ArcCreate(tree(ctx), nullptr, cx, cy, width, height, start, extent, 0);
}

void canvasFillArc(void *ctx, int cx, int cy, int width, int height, int start, int extent, int series, int, int) {
    const WDraw_AttrData colour = seriesColour(tree(ctx), series);
    GraphX_ArcCreate(tree(ctx), &colour, cx, cy, width, height, start, extent, 1);
}

} // namespace

void canvasFillPolygon(void *ctx, const WDraw_Point *points, int count, int, int) {
    // Needed before the copy below, which reads `points[0]` and uses `count` as a length.
    if (!points || count < 1) return;
    query::kernel::guard("canvas", [&] {
        std::vector<WDraw_Point> closed(points, points + count);
        // The first point is repeated so that the last side is drawn too: a triangle becomes a
        // polyline of 4 points.
        closed.push_back(points[0]);
        GraphX_PolylineCreate(tree(ctx), nullptr, closed.data(), static_cast<int>(closed.size()));
    });
}

void canvasDashedPolyline(void *ctx, const WDraw_Point *points, int count) {
    const WDraw_AttrData *base = GraphX_GetAttrData(tree(ctx));
    // Works on a copy, as the dashes are for this line alone. The width is raised to at least 1,
    // while a larger inherited width is kept.
    WDraw_AttrData dashed = base ? *base : WDraw_AttrData{};
    dashed.mask |= WDRAW_MASK_LINE;
    dashed.lineStyle = WDRAW_LINE_DASHED;
    if (dashed.lineWidth < 1) dashed.lineWidth = 1;
    GraphX_PolylineCreate(tree(ctx), &dashed, points, count);
}

// The entries are matched to the fields by position. Several functions share a signature, such as
// frame end, save and restore, so a swap among them would compile and call the wrong one.
extern "C" const QueryPictureOps query_picture_canvas_ops = {
    canvasFonts,         canvasFrameStart, canvasFrameEnd, canvasSave,        canvasRestore,        canvasTitle,
    canvasLabel,         canvasText,       canvasButton,   canvasButtonRow,   canvasPolyline,       canvasRectangle,
    canvasFillRectangle, canvasArc,        canvasFillArc,  canvasFillPolygon, canvasDashedPolyline,
};

// picture_mif.cpp - the MIF target of the picture vocabulary: each operation
// mapped onto the MIF drawing functions, in the frame the report holds open.
#include "report/picture_mif.h"

#include "report/mif.h"
#include "platform/kernel.hpp"

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// Draws pictures by turning each drawing operation into calls that add objects to one MIF buffer.
// Callers reach the functions through the table at the end, passing a QueryPictureMIF as the
// untyped context. The drawing functions look the buffer up again on each call and draw nothing
// when there is none, while frameStart and frameEnd work on the report itself. Arc angles arrive
// in 64ths of a degree, so a full turn is 360 * 64 = 23040.
constexpr int kFullTurn = 23040;

// The cast is unchecked: ctx must point to a QueryPictureMIF, as writeMIF passes it.
QueryPictureMIF *self(void *ctx) { return static_cast<QueryPictureMIF *>(ctx); }

// The buffer the objects go to: the context's own, else the frame buffer of
// the report; NULL when there is neither.
QueryMifBuffer *frame(void *ctx) {
    if (self(ctx)->buffer) return self(ctx)->buffer;
    QueryMifReport *r = QueryReport_Mif(self(ctx)->report);
    return r ? r->frameFlow : nullptr;
}

// Maps any series number to 0..9: 23 gives 3, and a negative series gives 0.
int pattern(int series) { return series < 0 ? 0 : series % 10; }

const QueryFontMetrics &labelFont() { return Query_PrintFonts()[QUERY_FONT_LABEL]; }

const QueryFontMetrics *fonts(void *) { return Query_PrintFonts(); }

void frameStart(void *ctx, int width, int height) { QueryReport_MifFrameStart(self(ctx)->report, width, height); }

void frameEnd(void *ctx) {
    const char *caption = self(ctx)->caption;
    QueryReport_MifFrameStop(self(ctx)->report, caption ? caption : "");
}

void save(void *) {}
void restore(void *) {}

// y is moved down by the title font's size before drawing, whereas label passes its y on
// unchanged.
void title(void *ctx, const char *text, int x, int y) {
    if (QueryMifBuffer *b = frame(ctx)) query::mif::titleLine(b, text, x, y + Query_PrintFonts()[QUERY_FONT_TITLE].size);
}

void label(void *ctx, const char *text, int x, int y) {
    if (QueryMifBuffer *b = frame(ctx)) QueryReport_MifText(b, text ? text : "", x, y, 0);
}

void text(void *ctx, const char *text, int x, int y, int width, int chars, int align) {
    QueryMifBuffer *b = frame(ctx);
    if (!b) return;
    if (!text) text = "";
    const QueryFontMetrics &font = labelFont();
    int baseline = y;
    // Turns y into a baseline: a top edge moves down by the ascent, a bottom edge up by the
    // descent. With any other vertical alignment y already is the baseline.
    switch (align & QUERY_PICTURE_VMASK) {
    case QUERY_PICTURE_MIDDLE: baseline = y + font.descent; break;
    case QUERY_PICTURE_BOTTOM: baseline = y - font.descent; break;
    case QUERY_PICTURE_TOP: baseline = y + font.ascent; break;
    default: break;
    }
    const int h = align & QUERY_PICTURE_HMASK;
    const long len = static_cast<long>(std::strlen(text));
    // A negative chars, or one equal to the text's length, means the text stands for itself and is
    // anchored below by its own alignment.
    if (chars >= 0 && chars != len && h != QUERY_PICTURE_LEFT) {
        // The text stands for a field of `chars` characters: its start is the
        // field's, as print targets compute it.
        const double field = static_cast<double>(chars) * font.charWidth;
        // With x 100, width 80, chars 5 and a charWidth of 6 the field is 30 wide, so it starts at
        // 125 when centred and at 150 when right-aligned. A shorter text still starts there.
        const double start = h == QUERY_PICTURE_CENTRE ? x + (width - field) / 2 : x + width - field;
        QueryReport_MifText(b, text, static_cast<int>(start), baseline, 0);
        return;
    }
    // The last argument goes with the anchor point: 0 for the left edge, 1 for the middle, 2 for
    // the right edge.
    if (h == QUERY_PICTURE_CENTRE) QueryReport_MifText(b, text, x + width / 2, baseline, 1);
    else if (h == QUERY_PICTURE_RIGHT) QueryReport_MifText(b, text, x + width, baseline, 2);
    else QueryReport_MifText(b, text, x, baseline, 0);
}

void button(void *ctx, QueryItem *, const char *text, int charsPerLine, int x, int y, int width, int height) {
    QueryMifBuffer *b = frame(ctx);
    if (!b) return;
    if (!text) text = "";
    // charsPerLine 0: the text is one line.
    const int per = charsPerLine >= 1 ? charsPerLine : static_cast<int>(std::min<size_t>(std::strlen(text) + 1, 1u << 30));
    QueryReport_MifButton(b, text, per, x, y, width, height);
}

void buttonRow(void *ctx, const QueryPictureColumn *columns, int count, int y, int height, QueryPictureTextFn textOf,
               void *data) {
    for (int i = 0; i < count; ++i)
        button(ctx, nullptr, textOf(data, i), columns[i].charsPerLine, columns[i].x, y, columns[i].width, height);
}

// The points as pairs x, y, as the drawing functions take them.
std::vector<int> pairs(const WDraw_Point *points, int count) {
    std::vector<int> xy;
    // Callers must have rejected a negative count, which would turn into a huge size here.
    xy.reserve(2 * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        xy.push_back(points[i].x);
        xy.push_back(points[i].y);
    }
    return xy;
}

void polyline(void *ctx, const WDraw_Point *points, int count, int series, int) {
    QueryMifBuffer *b = frame(ctx);
    if (!b || !points || count < 1) return;
    // Building the point list allocates memory and can throw, so it is done inside guard.
    query::kernel::guard("MIF", [&] {
        const std::vector<int> xy = pairs(points, count);
        // A negative series leaves the pen alone, so the line takes whatever pen is current.
        if (series >= 0) QueryReport_MifPen(b, 3, pattern(series));
        QueryReport_MifPolyline(b, xy.data(), count, -1);
        // Paired with the pen call above, under the same condition, so that the series' pen is not
        // left set for later objects.
        if (series >= 0) QueryReport_MifPen(b, -1, -1);
    });
}

void rectangle(void *ctx, int x, int y, int width, int height) {
    // The fill of -1 sets an outline apart from fillRectangle, which passes a pattern of 0..9.
    if (QueryMifBuffer *b = frame(ctx)) QueryReport_MifRect(b, x, y, width, height, -1);
}

void fillRectangle(void *ctx, int x, int y, int width, int height, int series, int, int) {
    if (QueryMifBuffer *b = frame(ctx)) QueryReport_MifRect(b, x, y, width, height, pattern(series));
}

void arcOf(QueryMifBuffer *b, int cx, int cy, int width, int height, int start, int extent, int fill) {
    // A full turn or more in either direction becomes an ellipse and start is ignored. Otherwise
    // the angles become degrees: start 5760 and extent 11520 give 90 and 180.
    if (extent >= kFullTurn || extent <= -kFullTurn)
        QueryReport_MifEllipse(b, cx, cy, width, height, fill);
    else
        QueryReport_MifArc(b, cx, cy, width, height, static_cast<float>(start) / 64.0f,
                           static_cast<float>(extent) / 64.0f, fill);
}

void arc(void *ctx, int cx, int cy, int width, int height, int start, int extent) {
    if (QueryMifBuffer *b = frame(ctx)) arcOf(b, cx, cy, width, height, start, extent, -1);
}

void fillArc(void *ctx, int cx, int cy, int width, int height, int start, int extent, int series, int, int) {
    if (QueryMifBuffer *b = frame(ctx)) arcOf(b, cx, cy, width, height, start, extent, pattern(series));
}

// A node shape: a closed polygon filled with the series' pattern (and the
// frame's solid pen for its outline).
void fillPolygon(void *ctx, const WDraw_Point *points, int count, int series, int) {
    QueryMifBuffer *b = frame(ctx);
    if (!b || !points || count < 1) return;
    // The temporary vector lives until the polygon call returns, so its data pointer is valid only
    // during that call.
    query::kernel::guard("MIF", [&] { query::mif::polygon(b, pairs(points, count).data(), count, pattern(series)); });
}

// A link that runs back: dashed.
void dashedPolyline(void *ctx, const WDraw_Point *points, int count) {
    QueryMifBuffer *b = frame(ctx);
    if (!b || !points || count < 1) return;
    query::kernel::guard("MIF", [&] { query::mif::dashedPolyline(b, pairs(points, count).data(), count); });
}

}  // namespace

// The entries are matched to the fields of QueryPictureOps by position, so their order must follow
// that struct.
extern "C" const QueryPictureOps query_picture_mif_ops = {
    fonts,     frameStart, frameEnd,     save,     restore,   title, label,   text,
    button,    buttonRow,  polyline,     rectangle, fillRectangle, arc, fillArc,
    fillPolygon, dashedPolyline,
};

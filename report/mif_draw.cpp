// mif_draw.cpp - the MIF drawing functions (text lines, polylines,
// rectangles, ellipses, arcs, buttons) and MIF strings.
//
// The functions write into a buffer and know nothing of the report: the
// scale (points per drawable unit) and the group of the frame being drawn
// are process-wide, set when a frame starts and stops.
#include "report/mif.h"
#include "platform/kernel.hpp"
#include "platform/kernel/escape.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

namespace {

using query::mif::append;
using query::mif::appendf;

// Coordinates and font sizes are multiplied by this before they are written, so at 0.7 a length of
// 100 units comes out as 70.0 pt. Only setFrame assigns it, which keeps it finite and above zero.
float g_scale = 0.7f;
int g_group = QUERY_MIF_GROUP_ID_BASE;

// A coordinate in points: the drawable unit times the scale.
double pt(double units) { return units * static_cast<double>(g_scale); }

// Runs a drawing function under the C face's guard; running out of memory
// leaves the buffer marked failed.
template <class F>
void guarded(F &&f) {
    query::kernel::guard("MIF", f);
}

// A negative fill becomes 15, no fill; zero and above is written as given, with no upper check.
void fillLine(QueryMifBuffer *b, int fill) { appendf(b, "  <Fill %d> \n", fill >= 0 ? fill : 15); }

void rectLine(QueryMifBuffer *b, const char *name, int x, int y, int width, int height) {
    appendf(b, "  <%s %.1f pt %.1f pt %.1f pt %.1f pt> \n", name, pt(x), pt(y), pt(width), pt(height));
}

// Rounds to whole points, halves upwards: a font of size 14 at scale 0.7 gives 9.8 and so 10. The
// font index is not checked.
int fontSize(int font) {
    return static_cast<int>(std::floor(Query_PrintFonts()[font].size * static_cast<double>(g_scale) + 0.5));
}

// One text line with the Graphics font of print font `font` at (x, y) units.
void textLine(QueryMifBuffer *b, const char *alignment, double x, double y, int font, const char *text, size_t n) {
    // `n` caps the bytes taken from `text`, which lets QueryReport_MifButton pass a pointer into
    // the middle of a longer string. A null text gives an empty string.
    append(b, " <TextLine \n");
    appendf(b, "  <GroupID %d>\n", g_group);
    if (alignment) appendf(b, "  <TLAlignment %s> \n", alignment);
    appendf(b, "  <TLOrigin %.1f pt %.1f pt> \n", pt(x), pt(y));
    appendf(b, "  <Font <FTag `Graphics'> <FSize %d pt>> \n", fontSize(font));
    // The quote opened here is closed by an apostrophe, so the text may go between them only in
    // escaped form.
    append(b, " <String `");
    append(b, query::mif::inlineText(text ? text : "", n));
    append(b, "'>\n");
    append(b, " >\n");
}

} // namespace

namespace query::mif {

void setFrame(float scale, int groupId) {
    // A scale that is NaN, infinite, zero or negative falls back to 0.7. Call this before drawing:
    // numbers are scaled as they are written, so objects already in a buffer keep their old size.
    g_scale = std::isfinite(scale) && scale > 0 ? scale : 0.7f;
    g_group = groupId;
}

void titleLine(QueryMifBuffer *b, const char *text, int x, int baseline) {
    guarded([&] {
        append(b, " <TextLine \n");
        appendf(b, "  <GroupID %d>\n", g_group);
        appendf(b, "  <TLOrigin %.1f pt %.1f pt > \n", pt(x), pt(baseline));
        appendf(b, "  <Font <FTag `Graphics'> <FSize %d pt>> \n", fontSize(QUERY_FONT_TITLE));
        append(b, " <String `");
        append(b, query::mif::inlineText(text ? text : ""));
        append(b, "'>\n");
        append(b, " >\n");
    });
}

void polygon(QueryMifBuffer *b, const int *points, int count, int fill) {
    if (!points || count < 1) return;
    // One or two points enclose no area; they go out as a polyline with the same fill.
    if (count < 3) {
        QueryReport_MifPolyline(b, points, count, fill);
        return;
    }
    guarded([&] {
        append(b, " <Polygon \n");
        appendf(b, "  <GroupID %d>\n", g_group);
        fillLine(b, fill);
        // The count comes before the points and must match them. `points` holds 2 * count ints,
        // point i being at 2i and 2i + 1.
        appendf(b, "  <NumPoints %d> \n", count);
        for (int i = 0; i < count; ++i)
            appendf(b, "  <Point %.1f pt %.1f pt> \n", pt(points[2 * i]), pt(points[2 * i + 1]));
        append(b, " >\n");
    });
}

void dashedPolyline(QueryMifBuffer *b, const int *points, int count) {
    if (!points || count < 1) return;
    guarded([&] {
        append(b, " <PolyLine \n");
        appendf(b, "  <GroupID %d>\n", g_group);
        fillLine(b, -1);
        // Dashes shrink with the drawing, 2.8 and 1.4 pt at scale 0.7. The floor of 0.1 keeps a
        // tiny scale from printing a segment as 0.0.
        appendf(
            b,
            "  <DashedPattern <DashedStyle Dashed> <NumSegments 2> <DashSegment %.1f pt> <DashSegment %.1f pt>> \n",
            std::max(pt(4), 0.1), std::max(pt(2), 0.1));
        appendf(b, "  <NumPoints %d> \n", count);
        for (int i = 0; i < count; ++i)
            appendf(b, "  <Point %.1f pt %.1f pt> \n", pt(points[2 * i]), pt(points[2 * i + 1]));
        append(b, " >\n");
        // The pen is part of the reader's current state: the next object
        // would be dashed too.
        append(b, " <DashedPattern <DashedStyle Solid>>\n");
    });
}

std::string inlineText(const char *text, size_t n) {
    return query::kernel::escaped(query::kernel::mifInline(), text, n);
}

} // namespace query::mif

extern "C" {

float QueryReport_MifScale(void) { return g_scale; }

void QueryReport_MifString(QueryMifBuffer *b, const char *text, int length) {
    guarded([&] {
        std::string out = " <String `";
        // A negative length takes the whole text, otherwise at most `length` bytes are used.
        const size_t n = length < 0 ? query::kernel::kWholeText : static_cast<size_t>(length);
        // The statement is built in `out` first, so a failure while escaping leaves no
        // half-written string in the buffer.
        query::kernel::escape(query::kernel::mifString(), text, n, query::kernel::EscapeSink(out));
        out += "'>\n";
        append(b, out);
    });
}

void QueryReport_MifPen(QueryMifBuffer *b, int width, int pen) {
    guarded([&] {
        // Pen and width stand outside any object and stay in force for later ones. A caller that
        // changes them calls again with -1, -1 to return to pen 0 and width 0.5.
        appendf(b, "<Pen %d>\n", pen >= 0 ? pen : 0);
        // A given width is in drawable units and is scaled, 3 becoming 2.1 pt at 0.7, while the
        // default of 0.5 is not scaled.
        if (width >= 0) appendf(b, "<PenWidth %.1f>\n", pt(width));
        else
            append(b, "<PenWidth 0.5>\n");
    });
}

void QueryReport_MifTitle(QueryMifBuffer *b, const char *text) {
    query::mif::titleLine(b, text, 40, Query_PrintFonts()[QUERY_FONT_TITLE].size + 20);
}

void QueryReport_MifLine(QueryMifBuffer *b, int x1, int y1, int x2, int y2) {
    guarded([&] {
        append(b, " <PolyLine \n");
        appendf(b, "  <GroupID %d>\n", g_group);
        append(b, "  <NumPoints 2> \n");
        appendf(b, "  <Point %.1f pt %.1f pt> \n", pt(x1), pt(y1));
        appendf(b, "  <Point %.1f pt %.1f pt> \n", pt(x2), pt(y2));
        append(b, " >\n");
    });
}

void QueryReport_MifPolyline(QueryMifBuffer *b, const int *points, int count, int fill) {
    if (!points || count < 1) return;
    guarded([&] {
        append(b, " <PolyLine \n");
        appendf(b, "  <GroupID %d>\n", g_group);
        fillLine(b, fill);
        appendf(b, "  <NumPoints %d> \n", count);
        for (int i = 0; i < count; ++i)
            appendf(b, "  <Point %.1f pt %.1f pt> \n", pt(points[2 * i]), pt(points[2 * i + 1]));
        append(b, " >\n");
    });
}

void QueryReport_MifRect(QueryMifBuffer *b, int x, int y, int width, int height, int fill) {
    guarded([&] {
        append(b, " <Rectangle \n");
        appendf(b, "  <GroupID %d>\n", g_group);
        fillLine(b, fill);
        rectLine(b, "ShapeRect", x, y, width, height);
        rectLine(b, "BRect", x, y, width, height);
        append(b, " >\n");
    });
}

void QueryReport_MifEllipse(QueryMifBuffer *b, int cx, int cy, int width, int height, int fill) {
    guarded([&] {
        append(b, " <Ellipse \n");
        appendf(b, "  <GroupID %d>\n", g_group);
        fillLine(b, fill);
        // Turns the centre into a top left corner. The halving is in integers: centre 50 and width
        // 25 start at 38, so an odd size sits half a unit to the right or down.
        rectLine(b, "ShapeRect", cx - width / 2, cy - height / 2, width, height);
        append(b, " >\n");
    });
}

void QueryReport_MifArc(QueryMifBuffer *b, int cx, int cy, int width, int height, float startDegrees,
                        float extentDegrees, int fill) {
    guarded([&] {
        // An angle that is not finite counts as 0, since printing it would put a word where MIF
        // expects a number.
        const double start = std::isfinite(startDegrees) ? startDegrees : 0.0;
        const double extent = std::isfinite(extentDegrees) ? extentDegrees : 0.0;
        append(b, " <Arc \n");
        appendf(b, "  <GroupID %d>\n", g_group);
        fillLine(b, fill);
        rectLine(b, "ArcRect", cx - width / 2, cy - height / 2, width, height);
        // Callers count degrees counter-clockwise from three o'clock, MIF clockwise from twelve. A
        // start of 0 with extent 90 thus becomes 90 and -90.
        appendf(b, "  <ArcTheta %f> \n", 90.0 - start);
        appendf(b, "  <ArcDTheta %f> \n", -extent);
        append(b, " >\n");
    });
}

void QueryReport_MifText(QueryMifBuffer *b, const char *text, int x, int y, int align) {
    guarded([&] {
        // `x` must suit the alignment: the left edge for 0, the middle for 1, the right edge for
        // 2. Other values count as left.
        const char *alignment = align == 1 ? "Center" : align == 2 ? "Right" : "Left";
        textLine(b, alignment, x, y, QUERY_FONT_LABEL, text, static_cast<size_t>(-1));
    });
}

void QueryReport_MifButton(QueryMifBuffer *b, const char *text, int charsPerLine, int x, int y, int width,
                           int height) {
    guarded([&] {
        append(b, " <Rectangle \n");
        appendf(b, "  <GroupID %d>\n", g_group);
        append(b, "  <Fill 15> \n");
        // Two units less each way keep buttons laid edge to edge visibly apart.
        rectLine(b, "ShapeRect", x, y, width - 2, height - 2);
        rectLine(b, "BRect", x, y, width - 2, height - 2);
        append(b, " >\n");
        // Leaves only the lambda; the rectangle above is already complete, so a null text gives an
        // empty button.
        if (!text) return;
        const QueryFontMetrics &font = Query_PrintFonts()[QUERY_FONT_LABEL];
        // At least 1, because a step of 0 would keep the loop below from ending.
        const size_t per = static_cast<size_t>(charsPerLine < 1 ? 1 : charsPerLine);
        const size_t len = std::strlen(text);
        double baseline = static_cast<double>(y) + 3 + font.ascent;
        // Cuts by byte count, not at words: 25 bytes at 10 per line give pieces of 10, 10 and 5.
        // Empty text writes no line, and lines are not limited to the button's height.
        for (size_t at = 0; at < len; at += per) {
            textLine(b, "Left", static_cast<double>(x) + 5, baseline, QUERY_FONT_LABEL, text + at, per);
            baseline += font.size;
        }
    });
}

} // extern "C"

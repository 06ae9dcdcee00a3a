// mif_draw.cpp - the MIF drawing functions (text lines, polylines,
// rectangles, ellipses, arcs, buttons) and MIF strings.
//
// The functions write into a buffer and know nothing of the report: the
// scale (points per drawable unit) and the group of the frame being drawn
// are process-wide, set when a frame starts and stops.
#include "report/mif.h"
#include "platform/kernel.hpp"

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

float g_scale = 0.7f;
int g_group = QUERY_MIF_GROUP_ID_BASE;

// A coordinate in points: the drawable unit times the scale.
double pt(double units) { return units * static_cast<double>(g_scale); }

// Runs a drawing function under the C face's guard; running out of memory
// leaves the buffer marked failed.
template <class F> void guarded(F &&f) { query::kernel::guard("MIF", f); }

// What a byte becomes inside a MIF string. Tab and line end are handled by
// the callers (they leave the string); a NUL ends the text.
struct Escapes {
    struct Entry {
        char bytes[8];
        unsigned char size;
    } text[256];
    void set(int c, const char *s) {
        const size_t n = std::strlen(s);
        std::memcpy(text[c].bytes, s, n);
        text[c].size = static_cast<unsigned char>(n);
    }
    Escapes() {
        // Latin-1 letters and signs by their code in the MIF character set,
        // byte 160 + i at i (0: the set lacks the character; spelled out
        // below). The first entry is the no-break space.
        static const unsigned char codes[96] = {
            0x11, 0xc1, 0xa2, 0xa3, 0xdb, 0xb4,    0, 0xa4, 0xac, 0xa9, 0xbb, 0xc7, 0xc2,    0, 0xa8, 0xf8,
            0xa1, 0xb1,    0,    0, 0xab, 0xb5, 0xa6, 0xe1, 0xfc,    0, 0xbc, 0xc8,    0,    0,    0, 0xc0,
            0xcb, 0xe7, 0xe5, 0xcc, 0x80, 0x81, 0xae, 0x82, 0xe9, 0x83, 0xe6, 0xe8, 0xed, 0xea, 0xeb, 0xec,
               0, 0x84, 0xf1, 0xee, 0xef, 0xcd, 0x85,    0, 0xaf, 0xf4, 0xf2, 0xf3, 0x86,    0,    0, 0xa7,
            0x88, 0x87, 0x89, 0x8b, 0x8a, 0x8c, 0xbe, 0x8d, 0x8f, 0x8e, 0x90, 0x91, 0x93, 0x92, 0x94, 0x95,
               0, 0x96, 0x98, 0x97, 0x99, 0x9b, 0x9a, 0xd6, 0xbf, 0x9d, 0x9c, 0x9e, 0x9f,    0,    0, 0xd8,
        };
        for (int c = 0; c < 256; ++c) {
            text[c].bytes[0] = static_cast<char>(c);
            text[c].size = 1;
        }
        for (int c = 0; c < 32; ++c) set(c, " "); // control bytes: blanks
        set(127, " ");
        for (int c = 128; c < 160; ++c) set(c, " ");
        for (int i = 0; i < 96; ++i) {
            if (!codes[i]) continue;
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x ", codes[i]);
            set(160 + i, hex);
        }
        // Characters the MIF character set lacks, in plain ASCII.
        set(166, "|");
        set(173, ""); // soft hyphen
        set(178, "2");
        set(179, "3");
        set(185, "1");
        set(188, "1/4");
        set(189, "1/2");
        set(190, "3/4");
        set(208, "D");
        set(215, "x");
        set(221, "Y");
        set(222, "Th");
        set(240, "d");
        set(253, "y");
        set(254, "th");
        // MIF's own characters.
        set('<', "\\<");
        set('>', "\\>");
        set('\\', "\\\\");
        set('`', "\\xd4 ");
        set('\'', "\\xd5 ");
    }
};

const Escapes &escapes() {
    static const Escapes table;
    return table;
}

// Appends the bytes of text (at most n, stopping at a NUL) escaped; tabs and
// line ends become `tab` and `lineEnd`.
void appendEscaped(std::string &out, const char *text, size_t n, std::string_view tab, std::string_view lineEnd) {
    const Escapes &e = escapes();
    for (size_t i = 0; i < n && text[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\t') out += tab;
        else if (c == '\n') out += lineEnd;
        else out.append(e.text[c].bytes, e.text[c].size);
    }
}

void fillLine(QueryMifBuffer *b, int fill) { appendf(b, "  <Fill %d> \n", fill >= 0 ? fill : 15); }

void rectLine(QueryMifBuffer *b, const char *name, int x, int y, int width, int height) {
    appendf(b, "  <%s %.1f pt %.1f pt %.1f pt %.1f pt> \n", name, pt(x), pt(y), pt(width), pt(height));
}

int fontSize(int font) {
    return static_cast<int>(std::floor(Query_PrintFonts()[font].size * static_cast<double>(g_scale) + 0.5));
}

// One text line with the Graphics font of print font `font` at (x, y) units.
void textLine(QueryMifBuffer *b, const char *alignment, double x, double y, int font, const char *text,
              size_t n) {
    append(b, " <TextLine \n");
    appendf(b, "  <GroupID %d>\n", g_group);
    if (alignment) appendf(b, "  <TLAlignment %s> \n", alignment);
    appendf(b, "  <TLOrigin %.1f pt %.1f pt> \n", pt(x), pt(y));
    appendf(b, "  <Font <FTag `Graphics'> <FSize %d pt>> \n", fontSize(font));
    append(b, " <String `");
    append(b, query::mif::inlineText(text ? text : "", n));
    append(b, "'>\n");
    append(b, " >\n");
}

}  // namespace

namespace query::mif {

void setFrame(float scale, int groupId) {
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
    if (count < 3) {
        QueryReport_MifPolyline(b, points, count, fill);
        return;
    }
    guarded([&] {
        append(b, " <Polygon \n");
        appendf(b, "  <GroupID %d>\n", g_group);
        fillLine(b, fill);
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
        appendf(b, "  <DashedPattern <DashedStyle Dashed> <NumSegments 2> <DashSegment %.1f pt> <DashSegment %.1f pt>> \n",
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
    std::string out;
    if (text) appendEscaped(out, text, n, " ", " ");
    return out;
}

}  // namespace query::mif

extern "C" {

float QueryReport_MifScale(void) { return g_scale; }

void QueryReport_MifString(QueryMifBuffer *b, const char *text, int length) {
    guarded([&] {
        std::string out = " <String `";
        const size_t n = length < 0 ? static_cast<size_t>(-1) : static_cast<size_t>(length);
        if (text)
            appendEscaped(out, text, n, "'>\n <Char Tab>\n <String `",
                          "'>\n <Char HardReturn>>\n <ParaLine\n <String `");
        out += "'>\n";
        append(b, out);
    });
}

void QueryReport_MifPen(QueryMifBuffer *b, int width, int pen) {
    guarded([&] {
        appendf(b, "<Pen %d>\n", pen >= 0 ? pen : 0);
        if (width >= 0) appendf(b, "<PenWidth %.1f>\n", pt(width));
        else append(b, "<PenWidth 0.5>\n");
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
        rectLine(b, "ShapeRect", cx - width / 2, cy - height / 2, width, height);
        append(b, " >\n");
    });
}

void QueryReport_MifArc(QueryMifBuffer *b, int cx, int cy, int width, int height, float startDegrees,
                        float extentDegrees, int fill) {
    guarded([&] {
        const double start = std::isfinite(startDegrees) ? startDegrees : 0.0;
        const double extent = std::isfinite(extentDegrees) ? extentDegrees : 0.0;
        append(b, " <Arc \n");
        appendf(b, "  <GroupID %d>\n", g_group);
        fillLine(b, fill);
        rectLine(b, "ArcRect", cx - width / 2, cy - height / 2, width, height);
        appendf(b, "  <ArcTheta %f> \n", 90.0 - start);
        appendf(b, "  <ArcDTheta %f> \n", -extent);
        append(b, " >\n");
    });
}

void QueryReport_MifText(QueryMifBuffer *b, const char *text, int x, int y, int align) {
    guarded([&] {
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
        rectLine(b, "ShapeRect", x, y, width - 2, height - 2);
        rectLine(b, "BRect", x, y, width - 2, height - 2);
        append(b, " >\n");
        if (!text) return;
        const QueryFontMetrics &font = Query_PrintFonts()[QUERY_FONT_LABEL];
        const size_t per = static_cast<size_t>(charsPerLine < 1 ? 1 : charsPerLine);
        const size_t len = std::strlen(text);
        double baseline = static_cast<double>(y) + 3 + font.ascent;
        for (size_t at = 0; at < len; at += per) {
            textLine(b, "Left", static_cast<double>(x) + 5, baseline, QUERY_FONT_LABEL, text + at, per);
            baseline += font.size;
        }
    });
}

}  // extern "C"

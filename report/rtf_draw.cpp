// rtf_draw.cpp - the RTF drawing functions that the drawables' writeRTF call:
// frames (shape groups), the shapes inside them, and RTF text escapes.
//
// Every shape is "{\shp{\*\shpinst\shplid<id>" with its place in the frame
// (relLeft, relTop, relRight, relBottom, in twips), its shape properties and
// "}}". Coordinates come in drawable units and are written as units times
// twipsPerUnit, cut towards zero.
#include "report/rtf.h"
#include "platform/kernel.hpp"
#include "platform/kernel/escape.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace {

using query::rtf::RtfReport;

RtfReport *rtf(QueryReport *report) { return query::rtf::asRtf(report); }

int twips(const RtfReport *r, int units) { return static_cast<int>(units * r->twipsPerUnit); }

// The value of colour number n (a literal colour: its value).
const std::string &colour(RtfReport *r, int n) {
    static const std::string fallback = "1";
    if (n & query::rtf::kLiteralColour) {
        r->scratchText = std::to_string(n & 0xFFFFFF);
        return r->scratchText;
    }
    r->scratchText = "Color" + std::to_string(n);
    return query::rtf::style(r, r->scratchText, fallback);
}

// "{\shp{\*\shpinst\shplid<id>" and the shape's place, in units.
void open(RtfReport *r, int left, int top, int right, int bottom) {
    std::fprintf(r->common.out,
                 "{\\shp{\\*\\shpinst\\shplid%d\n"
                 "{\\sp{\\sn relLeft}{\\sv %d}}\n"
                 "{\\sp{\\sn relTop}{\\sv %d}}\n"
                 "{\\sp{\\sn relRight}{\\sv %d}}\n"
                 "{\\sp{\\sn relBottom}{\\sv %d}}\n",
                 r->nextShapeId++, twips(r, left), twips(r, top), twips(r, right), twips(r, bottom));
}

void noFlip(RtfReport *r) { std::fputs("{\\sp{\\sn fFlipH}{\\sv 0}}{\\sp{\\sn fFlipV}{\\sv 0}}\n", r->common.out); }

void fill(RtfReport *r, int fillColor) {
    if (fillColor >= 0)
        std::fprintf(r->common.out, "{\\sp{\\sn fFilled}{\\sv 1}}\n{\\sp{\\sn fillColor}{\\sv %s}}\n",
                     colour(r, fillColor).c_str());
    else
        std::fputs("{\\sp{\\sn fFilled}{\\sv 0}}\n", r->common.out);
}

void line(RtfReport *r, int flag) {
    if (flag < 0) {
        std::fputs("{\\sp{\\sn fLine}{\\sv 0}}\n", r->common.out);
        return;
    }
    std::fputs("{\\sp{\\sn fLine}{\\sv 1}}\n", r->common.out);
    if (r->penColor >= 0)
        std::fprintf(r->common.out, "{\\sp{\\sn lineColor}{\\sv %s}}\n", colour(r, r->penColor).c_str());
    if (r->penWidth >= 0)
        std::fprintf(r->common.out, "{\\sp{\\sn lineWidth}{\\sv %d}}\n", static_cast<int>(r->penWidth * 12700));
}

void textBox(RtfReport *r, int left, int top, int right, int bottom) {
    std::fprintf(r->common.out,
                 "{\\sp{\\sn shapeType}{\\sv 202}}\n"
                 "{\\sp{\\sn dxTextLeft}{\\sv %d}}\n"
                 "{\\sp{\\sn dyTextTop}{\\sv %d}}\n"
                 "{\\sp{\\sn dxTextRight}{\\sv %d}}\n"
                 "{\\sp{\\sn dyTextBottom}{\\sv %d}}\n"
                 "{\\sp{\\sn fFilled}{\\sv 0}}\n",
                 left, top, right, bottom);
}

int fontSize(const RtfReport *r, int font) {
    return static_cast<int>(std::floor(Query_PrintFonts()[font].size * r->fontScale + 0.5));
}

int textLength(const char *text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

// Runs the body of an exported drawing function under the C face's guard:
// only memory exhaustion can throw there (the shape is then left out).
template <class F>
void guarded(F &&body) {
    query::kernel::guard("RTF", body);
}

} // namespace

namespace query::rtf {

void appendEscaped(std::string &out, const char *text, int length) {
    const size_t n = length < 0 ? query::kernel::kWholeText : static_cast<size_t>(length);
    query::kernel::escape(query::kernel::rtfText(), text, n, query::kernel::EscapeSink(out));
}

// A free-form shape through the points: a move to the first, a line to each
// next one, then (closed) a line back to the first; the segments are "2;n"
// entries of 16 bits: 0x4000 move, 0xac00 (automatic line) with 0x0001 (one
// line), 0x6001 close, 0x8000 end.
void freeForm(QueryReport *report, const int *points, int count, int fillColor, bool closed, int dashing) {
    guarded([&] {
        RtfReport *r = asRtf(report);
        if (!r || !r->common.out || !points || count < 1) return;
        int minX = points[0], maxX = points[0], minY = points[1], maxY = points[1];
        for (int i = 1; i < count; ++i) {
            minX = std::min(minX, points[2 * i]), maxX = std::max(maxX, points[2 * i]);
            minY = std::min(minY, points[2 * i + 1]), maxY = std::max(maxY, points[2 * i + 1]);
        }
        open(r, minX, minY, maxX, maxY);
        noFlip(r);
        std::fprintf(
            r->common.out,
            "{\\sp{\\sn shapeType}{\\sv 0}}\n{\\sp{\\sn geoRight}{\\sv %d}}\n{\\sp{\\sn geoBottom}{\\sv %d}}\n",
            twips(r, maxX - minX), twips(r, maxY - minY));
        std::fprintf(r->common.out, "{\\sp{\\sn pVerticies}{\\sv 8;%d", count);
        for (int i = 0; i < count; ++i)
            std::fprintf(r->common.out, ";(%d,%d)", twips(r, points[2 * i] - minX),
                         twips(r, points[2 * i + 1] - minY));
        std::fputs("}}\n", r->common.out);
        std::fprintf(r->common.out, "{\\sp{\\sn pSegmentInfo}{\\sv 2;%d;16384", 2 * count + 1);
        for (int i = 1; i < count; ++i) std::fputs(";44032;1", r->common.out);
        std::fputs(closed ? ";24577;32768}}\n" : ";44032;32768}}\n", r->common.out);
        fill(r, fillColor);
        line(r, 1);
        if (dashing > 0) std::fprintf(r->common.out, "{\\sp{\\sn lineDashing}{\\sv %d}}\n", dashing);
        std::fputs("}}\n", r->common.out);
    });
}

} // namespace query::rtf

extern "C" {

void QueryReport_RtfString(FILE *f, const char *text, int length) {
    if (!f) return;
    // length -1: the whole text; any length stops at the NUL.
    const size_t n = length < 0 ? query::kernel::kWholeText : static_cast<size_t>(length);
    query::kernel::guard("QueryReport_RtfString", [&] {
        query::kernel::escape(query::kernel::rtfText(), text, n, query::kernel::EscapeSink(f));
    });
    std::fputc('\n', f);
}

void QueryReport_RtfFrameStart(QueryReport *report, int width, int height) {
    guarded([&] {
        RtfReport *r = rtf(report);
        if (!r || !r->common.out) return;
        r->frameCount += 1;
        const int limit = static_cast<int>(r->textWidth / 15);
        if (width > limit && !r->fixedScale) {
            // The frame is shrunk to the text width, and so is every later one. A
            // frame so wide that the quotient is 0 still gets a twip per unit.
            r->twipsPerUnit = static_cast<float>(std::max(1, (15 * limit) / width));
            r->fontScale = static_cast<float>(limit * 1.33 / width);
        }
        // The frame is the only thing in a paragraph of its own whose one line
        // is exactly as high as the frame, kept with the caption that follows;
        // the frame lies over that line (no wrapping). So the word processor
        // reserves the frame's room as it lays out lines, and never has to flow
        // text around a floating frame: LibreOffice, doing that at a page foot,
        // drew later frames over the text, their captions inside them.
        // A frame that starts a page breaks before its paragraph: a page
        // break character in the paragraph would be a line of its own, as
        // high as the frame.
        const char *breakBefore = r->pageBeforeFrame ? "\\pagebb" : "";
        r->pageBeforeFrame = false;
        std::fprintf(r->common.out,
                     "\\pard\\plain \\sl-%d\\slmult0\\keepn%s\n{\\shpgrp{\\*\\shpinst\n"
                     "\\shpleft%d\\shptop%d\\shpright%d\\shpbottom%d\n"
                     "\\shpfhdr0\\shpbxcolumn\\shpbypara\\shpwr3\\shplockanchor\\shplid%d\n"
                     "{\\sp{\\sn groupLeft}{\\sv %d}}\n"
                     "{\\sp{\\sn groupTop}{\\sv %d}}\n"
                     "{\\sp{\\sn groupRight}{\\sv %d}}\n"
                     "{\\sp{\\sn groupBottom}{\\sv %d}}\n"
                     "{\\sp{\\sn fFlipH}{\\sv 0}}{\\sp{\\sn fFlipV}{\\sv 0}}\n"
                     "{\\sp{\\sn fLockAspectRatio}{\\sv 1}}\n",
                     std::max(1, twips(r, height)), breakBefore, 0, 0, twips(r, width), twips(r, height),
                     r->nextShapeId++, 0, 0, twips(r, width), twips(r, height));
        QueryReport_RtfRect(&r->common, 0, 0, width, height, -1);
    });
}

void QueryReport_RtfFrameStop(QueryReport *report, const char *caption) {
    guarded([&] {
        RtfReport *r = rtf(report);
        if (!r || !r->common.out) return;
        std::fprintf(r->common.out, "}}\\par\n\\pard\\plain %s {\n",
                     query::rtf::style(r, "PictureTitle", "\\nowidctlpar").c_str());
        QueryReport_RtfString(r->common.out, caption, -1);
        std::fputs("\\par}\n", r->common.out);
    });
}

void QueryReport_RtfPen(QueryReport *report, float width, int color) {
    RtfReport *r = rtf(report);
    if (!r) return;
    r->penWidth = width;
    r->penColor = color;
}

void QueryReport_RtfTitle(QueryReport *report, const char *text) {
    guarded([&] {
        RtfReport *r = rtf(report);
        if (!r || !r->common.out) return;
        const QueryFontMetrics &font = Query_PrintFonts()[QUERY_FONT_TITLE];
        // As wide as the title's text in the title font: word processors such as
        // LibreOffice fit a text box in a group to its text around the box's
        // middle, so a box much wider than its text would show the title
        // centred.
        long long thousandths = 0;
        for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text ? text : ""); *p; ++p)
            thousandths += font.widths[*p];
        const int width = static_cast<int>((thousandths + 999) / 1000);
        open(r, 40, 20, 40 + (width > 0 ? width : textLength(text) * font.charWidth), 20 + font.size);
        noFlip(r);
        textBox(r, 0, 0, 0, 0);
        line(r, -1);
        std::fprintf(r->common.out, "{\\shptxt \\pard\\plain \\fs%d{\n", fontSize(r, QUERY_FONT_TITLE));
        QueryReport_RtfString(r->common.out, text, -1);
        std::fputs("\\par}}\n}}\n", r->common.out);
    });
}

// Lines and polylines get their fLine property from the line block alone
// (once: a property given twice is left to each reader's taste).
void QueryReport_RtfLine(QueryReport *report, int x1, int y1, int x2, int y2) {
    guarded([&] {
        RtfReport *r = rtf(report);
        if (!r || !r->common.out) return;
        int flipH = x2 < x1, flipV = y2 < y1;
        if (flipH) std::swap(x1, x2);
        if (flipV) std::swap(y1, y2);
        // Flipped both ways a segment is itself: it is written unflipped, which
        // LibreOffice also draws right (it turns doubly flipped lines by 90
        // degrees).
        if (flipH && flipV) flipH = flipV = 0;
        open(r, x1, y1, x2, y2);
        std::fprintf(r->common.out,
                     "{\\sp{\\sn fFlipH}{\\sv %d}}\n{\\sp{\\sn fFlipV}{\\sv %d}}\n"
                     "{\\sp{\\sn shapeType}{\\sv 20}}\n{\\sp{\\sn fFilled}{\\sv 0}}\n",
                     flipH, flipV);
        line(r, 1);
        std::fputs("}}\n", r->common.out);
    });
}

void QueryReport_RtfPolyline(QueryReport *report, const int *points, int count, int fillColor) {
    query::rtf::freeForm(report, points, count, fillColor, false, 0);
}

void QueryReport_RtfRect(QueryReport *report, int x, int y, int width, int height, int fillColor) {
    guarded([&] {
        RtfReport *r = rtf(report);
        if (!r || !r->common.out) return;
        open(r, x, y, x + width, y + height);
        std::fputs("{\\sp{\\sn shapeType}{\\sv 1}}\n", r->common.out);
        noFlip(r);
        fill(r, fillColor);
        line(r, 1);
        std::fputs("}}\n", r->common.out);
    });
}

void QueryReport_RtfEllipse(QueryReport *report, int cx, int cy, int width, int height, int fillColor) {
    guarded([&] {
        RtfReport *r = rtf(report);
        if (!r || !r->common.out) return;
        const int hw = width / 2, hh = height / 2;
        open(r, cx - hw, cy - hh, cx + hw, cy + hh);
        std::fputs("{\\sp{\\sn shapeType}{\\sv 3}}\n", r->common.out);
        noFlip(r);
        fill(r, fillColor);
        line(r, 1);
        std::fputs("}}\n", r->common.out);
    });
}

// The arc is a free-form shape in the ellipse's box: a filled one is the
// wedge from the centre along the arc and back, an unfilled one the arc
// alone, with a vertex every 5 degrees or less. Readers draw such a path the
// same way, where a preset arc shape with vertices is read in different ways.
void QueryReport_RtfArc(QueryReport *report, int cx, int cy, int width, int height, float startDegrees,
                        float extentDegrees, int fillColor) {
    guarded([&] {
        RtfReport *r = rtf(report);
        if (!r || !r->common.out) return;
        const int hw = width / 2, hh = height / 2;
        open(r, cx - hw, cy - hh, cx + hw, cy + hh);
        noFlip(r);
        const double k = 0.01745328888888889, s = r->twipsPerUnit;
        const int w = static_cast<int>(width * s), h = static_cast<int>(height * s);
        std::fprintf(
            r->common.out,
            "{\\sp{\\sn shapeType}{\\sv 0}}\n{\\sp{\\sn geoRight}{\\sv %d}}\n{\\sp{\\sn geoBottom}{\\sv %d}}\n", w,
            h);
        const double extent = std::isfinite(extentDegrees) ? std::clamp(extentDegrees, -360.0f, 360.0f) : 0.0;
        const double from = std::isfinite(startDegrees) ? startDegrees : 0.0;
        const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(extent) / 5.0)));
        const bool wedge = fillColor >= 0;
        std::string vertices;
        auto vertex = [&](int x, int y) { vertices += ";(" + std::to_string(x) + "," + std::to_string(y) + ")"; };
        if (wedge) vertex(w / 2, h / 2);
        for (int i = 0; i <= steps; ++i) {
            const double a = (from + extent * i / steps) * k;
            vertex(static_cast<int>((std::cos(a) + 1) * s * width * 0.5),
                   static_cast<int>((1 - std::sin(a)) * s * height * 0.5));
        }
        if (wedge) vertex(w / 2, h / 2);
        const int count = steps + 1 + (wedge ? 2 : 0);
        std::fprintf(r->common.out, "{\\sp{\\sn pVerticies}{\\sv 8;%d%s}}\n", count, vertices.c_str());
        std::fprintf(r->common.out, "{\\sp{\\sn pSegmentInfo}{\\sv 2;%d;16384", 2 * count + 1);
        for (int i = 1; i < count; ++i) std::fputs(";44032;1", r->common.out);
        std::fputs(";44032;32768}}\n", r->common.out);
        fill(r, fillColor);
        line(r, 1);
        std::fputs("}}\n", r->common.out);
    });
}

void QueryReport_RtfText(QueryReport *report, const char *text, int x, int y, int align) {
    guarded([&] {
        RtfReport *r = rtf(report);
        if (!r || !r->common.out) return;
        const QueryFontMetrics &font = Query_PrintFonts()[QUERY_FONT_LABEL];
        const int size = font.size, tw = textLength(text) * font.charWidth;
        const int top = y - size / 2;
        int left = x;
        const char *word = "ql";
        if (align == 1) left = x - tw / 2, word = "qc";
        else if (align == 2)
            left = x - tw, word = "qr";
        open(r, left, top, left + tw, top + size);
        noFlip(r);
        textBox(r, 0, 0, 0, 0);
        line(r, -1);
        std::fprintf(r->common.out, "{\\shptxt \\pard\\plain\\%s \\fs%d{\n", word, fontSize(r, QUERY_FONT_LABEL));
        QueryReport_RtfString(r->common.out, text, -1);
        std::fputs("\\par}}\n}}\n", r->common.out);
    });
}

void QueryReport_RtfButton(QueryReport *report, const char *text, int charsPerLine, int x, int y, int width,
                           int height) {
    guarded([&] {
        RtfReport *r = rtf(report);
        if (!r || !r->common.out) return;
        // The button's frame is a rectangle of its own, and each line of its
        // text is a text box of its own, one label line high, at the place the
        // layout gave it (as on screen and in PostScript: 5 units in, the
        // first line 3 units down). Word processors such as LibreOffice fit a
        // text box in a group to its text and space its lines in their own
        // way (ignoring a paragraph's exact spacing there): one box holding
        // every line outgrows the button, is cut at its foot and reaches past
        // the frame, which LibreOffice answers by dropping the drawings and
        // the text after the frame.
        QueryReport_RtfRect(&r->common, x, y, width, height, -1);
        const QueryFontMetrics &font = Query_PrintFonts()[QUERY_FONT_LABEL];
        const int lineHeight = std::max(1, font.ascent + font.descent);
        const int per = std::max(1, charsPerLine);
        const int len = textLength(text);
        int top = y + 3;
        for (int at = 0; at < len; at += per, top += lineHeight) {
            open(r, x + 5, top, std::max(x + 5, x + width - 5), top + lineHeight);
            noFlip(r);
            textBox(r, 0, 0, 0, 0);
            line(r, -1);
            std::fprintf(r->common.out, "{\\shptxt \\pard\\plain \\fs%d{\n", fontSize(r, QUERY_FONT_LABEL));
            QueryReport_RtfString(r->common.out, text + at, std::min(per, len - at));
            std::fputs("\\par}}\n}}\n", r->common.out);
        }
    });
}

} // extern "C"

// mif_target.cpp - the MIF target of the picture and block vocabularies: a
// picture's operations mapped onto the MIF drawing functions, in the frame
// the report holds open; a paragraph a Body paragraph of the text flow; a
// table a real MIF table in the report's table section, anchored in the text
// flow. MIF is a flowing target (the program that shows it breaks the
// pages).
#include "report/picture_mif.h"

#include "drawables/block.h"
#include "drawables/target.h"
#include "report/mif.h"
#include "report/mif.hpp"
#include "platform/kernel.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace {

constexpr int kFullTurn = 23040;

QueryPictureMIF *self(void *ctx) { return static_cast<QueryPictureMIF *>(ctx); }

// The buffer the objects go to: the context's own, else the frame buffer of
// the report; NULL when there is neither.
QueryMifBuffer *frame(void *ctx) {
    if (self(ctx)->buffer) return self(ctx)->buffer;
    QueryMifReport *r = QueryReport_Mif(self(ctx)->report);
    return r ? r->frameFlow : nullptr;
}

int pattern(int series) { return series < 0 ? 0 : series % 10; }

// A series shape in colour: solid, in the catalogue's colour of the series
// (the object colour is the reader's current state, so black is given back
// after the shape). Otherwise the series' fill pattern.
bool coloured(void *ctx, int series) { return series >= 0 && query::mif::chartColours(self(ctx)->report); }

struct SeriesColour {
    QueryMifBuffer *b;
    bool on;
    SeriesColour(QueryMifBuffer *buffer, bool colour, int series) : b(buffer), on(colour) {
        if (on) query::mif::append(b, " <ObColor `" + query::mif::chartColourTag(series) + "'>\n");
    }
    ~SeriesColour() {
        if (on) query::mif::append(b, " <ObColor `Black'>\n");
    }
    SeriesColour(const SeriesColour &) = delete;
    SeriesColour &operator=(const SeriesColour &) = delete;
    int fill(int series) const { return on ? 0 : pattern(series); }
};

const QueryFontMetrics &labelFont() { return Query_PrintFonts()[QUERY_FONT_LABEL]; }

const QueryFontMetrics *fonts(void *) { return Query_PrintFonts(); }

void frameStart(void *ctx, int width, int height) { QueryReport_MifFrameStart(self(ctx)->report, width, height); }

void frameEnd(void *ctx) {
    const char *caption = self(ctx)->caption;
    QueryReport_MifFrameStop(self(ctx)->report, caption ? caption : "");
}

void save(void *) {}
void restore(void *) {}

void title(void *ctx, const char *text, int x, int y) {
    if (QueryMifBuffer *b = frame(ctx))
        query::mif::titleLine(b, text, x, y + Query_PrintFonts()[QUERY_FONT_TITLE].size);
}

void label(void *ctx, const char *text, int x, int y) {
    if (QueryMifBuffer *b = frame(ctx)) QueryReport_MifText(b, text ? text : "", x, y, 0);
}

void text(void *ctx, const char *text, int x, int y, int width, int chars, int align) {
    QueryMifBuffer *b = frame(ctx);
    if (!b) return;
    if (!text) text = "";
    const QueryFontMetrics &font = labelFont();
    const int baseline = query::target::baseline(y, align, font);
    const int h = align & QUERY_PICTURE_HMASK;
    const long len = static_cast<long>(std::strlen(text));
    if (chars >= 0 && chars != len && h != QUERY_PICTURE_LEFT) {
        // The text stands for a field of `chars` characters: its start is the
        // field's, as print targets compute it.
        const double field = static_cast<double>(chars) * font.charWidth;
        const double start = h == QUERY_PICTURE_CENTRE ? x + (width - field) / 2 : x + width - field;
        QueryReport_MifText(b, text, static_cast<int>(start), baseline, 0);
        return;
    }
    if (h == QUERY_PICTURE_CENTRE) QueryReport_MifText(b, text, x + width / 2, baseline, 1);
    else if (h == QUERY_PICTURE_RIGHT)
        QueryReport_MifText(b, text, x + width, baseline, 2);
    else
        QueryReport_MifText(b, text, x, baseline, 0);
}

void button(void *ctx, QueryItem *, const char *text, int charsPerLine, int x, int y, int width, int height) {
    QueryMifBuffer *b = frame(ctx);
    if (!b) return;
    if (!text) text = "";
    // charsPerLine 0: the text is one line.
    const int per = charsPerLine >= 1 ? charsPerLine
                                      : static_cast<int>(std::min<size_t>(std::strlen(text) + 1, 1u << 30));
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
    query::kernel::guard("MIF", [&] {
        const std::vector<int> xy = pairs(points, count);
        if (coloured(ctx, series)) {
            // A solid line in the series' colour, at least 1.5 points wide.
            const SeriesColour colour(b, true, series);
            query::mif::appendf(b, "<Pen 0>\n<PenWidth %.1f>\n",
                                std::max(query::mif::kColourLineWidth, 3.0 * QueryReport_MifScale()));
            QueryReport_MifPolyline(b, xy.data(), count, -1);
            QueryReport_MifPen(b, -1, -1);
            return;
        }
        if (series >= 0) QueryReport_MifPen(b, 3, pattern(series));
        QueryReport_MifPolyline(b, xy.data(), count, -1);
        if (series >= 0) QueryReport_MifPen(b, -1, -1);
    });
}

void rectangle(void *ctx, int x, int y, int width, int height) {
    if (QueryMifBuffer *b = frame(ctx)) QueryReport_MifRect(b, x, y, width, height, -1);
}

void fillRectangle(void *ctx, int x, int y, int width, int height, int series, int, int) {
    QueryMifBuffer *b = frame(ctx);
    if (!b) return;
    const SeriesColour colour(b, coloured(ctx, series), series);
    QueryReport_MifRect(b, x, y, width, height, colour.fill(series));
}

void arcOf(QueryMifBuffer *b, int cx, int cy, int width, int height, int start, int extent, int fill) {
    if (extent >= kFullTurn || extent <= -kFullTurn) QueryReport_MifEllipse(b, cx, cy, width, height, fill);
    else
        QueryReport_MifArc(b, cx, cy, width, height, static_cast<float>(start) / 64.0f,
                           static_cast<float>(extent) / 64.0f, fill);
}

void arc(void *ctx, int cx, int cy, int width, int height, int start, int extent) {
    if (QueryMifBuffer *b = frame(ctx)) arcOf(b, cx, cy, width, height, start, extent, -1);
}

void fillArc(void *ctx, int cx, int cy, int width, int height, int start, int extent, int series, int, int) {
    QueryMifBuffer *b = frame(ctx);
    if (!b) return;
    const SeriesColour colour(b, coloured(ctx, series), series);
    arcOf(b, cx, cy, width, height, start, extent, colour.fill(series));
}

// A node shape: a closed polygon filled with the series' pattern (and the
// frame's solid pen for its outline).
void fillPolygon(void *ctx, const WDraw_Point *points, int count, int series, int) {
    QueryMifBuffer *b = frame(ctx);
    if (!b || !points || count < 1) return;
    query::kernel::guard("MIF", [&] {
        const SeriesColour colour(b, coloured(ctx, series), series);
        query::mif::polygon(b, pairs(points, count).data(), count, colour.fill(series));
    });
}

// A link that runs back: dashed.
void dashedPolyline(void *ctx, const WDraw_Point *points, int count) {
    QueryMifBuffer *b = frame(ctx);
    if (!b || !points || count < 1) return;
    query::kernel::guard("MIF", [&] { query::mif::dashedPolyline(b, pairs(points, count).data(), count); });
}

// ---- The block vocabulary ----

using query::mif::append;
using query::mif::appendf;

// The context of both vocabularies: the picture's first (its operations take
// a QueryPictureMIF), then the table being written.
struct Target {
    QueryPictureMIF picture;
    int columns = 0; // of the table
    int rows = -1;   // body rows begun; -1: no table open (or one without columns)
};
static_assert(std::is_standard_layout_v<Target>);
static_assert(offsetof(Target, picture) == 0);

Target *target(void *ctx) { return static_cast<Target *>(ctx); }
QueryMifReport *mif(void *ctx) { return QueryReport_Mif(target(ctx)->picture.report); }

int paged(void *) { return 0; }
const QueryFontMetrics *noFonts(void *) { return nullptr; }
void noLine(void *, const char *, int, int, const QueryFontMetrics *) {}

void paragraph(void *ctx, const char *text, int) {
    QueryMifReport *r = mif(ctx);
    if (!r) return;
    append(r->textFlow, "<Para <PgfTag `Body'>\n");
    append(r->textFlow, " <ParaLine \n");
    QueryReport_MifString(r->textFlow, text, -1);
    append(r->textFlow, ">> \n");
}

// One cell: its paragraph (with the tag when given, for the first cell of
// the heading and of the body) and its text.
void cellOf(QueryMifBuffer *b, const char *tag, const char *text) {
    append(b,
           "   <Cell\n"
           "    <CellContent\n"
           "     <Para \n");
    if (tag) appendf(b, "       <PgfTag `%s'>\n", tag);
    append(b, "      <ParaLine\n");
    QueryReport_MifString(b, text, -1);
    append(b,
           "      >\n"
           "     >\n"
           "    >\n"
           "   >\n");
}

void tableBegin(void *ctx, const QueryBlockTable *t) {
    QueryMifReport *r = mif(ctx);
    Target *self = target(ctx);
    self->rows = -1;
    if (!r || !t) return;
    const char *title = t->title;
    const int columns = t->columnCount;
    if (columns < 1) {
        // A table without columns is its title alone: MIF has no table of
        // no columns.
        append(r->textFlow, "<Para <PgfTag `TableTitle'>\n <ParaLine \n");
        QueryReport_MifString(r->textFlow, title, -1);
        append(r->textFlow, ">>\n");
        return;
    }
    const int id = QueryReport_MifTableInsert(&r->common);

    // Points per character: 6 / frameScale, scaled down so that the table is
    // at most maxFrameWidth wide.
    double sum = 0;
    for (int i = 0; i < columns; ++i) sum += t->columns[i].charsPerLine;
    double f = r->frameScale / 6.0;
    if (sum > f * r->maxFrameWidth) f = sum / r->maxFrameWidth;

    QueryMifBuffer *b = r->tableFlow;
    append(b, "<Tbl\n");
    appendf(b, " <TblID %d>\n", id);
    append(b, " <TblTag `Format A'>\n");
    appendf(b, " <TblNumColumns %d>\n", columns);
    for (int i = 0; i < columns; ++i) appendf(b, " <TblColumnWidth %f pt>\n", t->columns[i].charsPerLine / f);

    append(b,
           " <TblTitle \n"
           "  <TblTitleContent \n"
           "   <Para <PgfTag `TableTitle'>\n"
           "    <ParaLine\n");
    QueryReport_MifString(b, title, -1);
    append(b,
           "    >\n"
           "   >\n"
           "  >\n"
           " >\n");
    append(b, " <TblH \n  <Row \n");
    self->columns = columns;
    self->rows = 0;
}

void headingCell(void *ctx, int column, const char *text) {
    QueryMifReport *r = mif(ctx);
    if (!r || target(ctx)->rows != 0) return;
    cellOf(r->tableFlow, column == 0 ? "CellHeading" : nullptr, text);
}

// A row ends the heading (and opens the body) or the row before it.
void row(void *ctx) {
    QueryMifReport *r = mif(ctx);
    Target *self = target(ctx);
    if (!r || self->rows < 0) return;
    if (self->rows == 0) append(r->tableFlow, "  >\n >\n <TblBody \n");
    else
        append(r->tableFlow, "  >\n");
    append(r->tableFlow, "  <Row \n");
    self->rows += 1;
}

void cell(void *ctx, int column, const char *text) {
    QueryMifReport *r = mif(ctx);
    Target *self = target(ctx);
    if (!r || self->rows < 1) return;
    cellOf(r->tableFlow, self->rows == 1 && column == 0 ? "CellBody" : nullptr, text);
}

// A table without rows gets one empty row, as MIF tables need a body row.
void tableEnd(void *ctx) {
    QueryMifReport *r = mif(ctx);
    Target *self = target(ctx);
    if (!r || self->rows < 0) return;
    if (self->rows == 0) {
        row(ctx);
        for (int i = 0; i < self->columns; ++i) cell(ctx, i, "");
    }
    append(r->tableFlow, "  >\n >\n>\n");
    self->rows = -1;
}

const QueryBlockOps kBlockOps = {paged, noFonts, paragraph, noLine, tableBegin, headingCell, row, cell, tableEnd};

void closeTarget(void *ctx) { delete target(ctx); }

} // namespace

extern "C" const QueryPictureOps query_picture_mif_ops = {
    fonts,     frameStart, frameEnd,  save,          restore, title,   label,       text,           button,
    buttonRow, polyline,   rectangle, fillRectangle, arc,     fillArc, fillPolygon, dashedPolyline,
};

extern "C" int QueryTarget_OpenMIF(QueryTarget *target, QueryReport *report, QueryMifBuffer *buffer,
                                   const char *caption) {
    if (!target) return 0;
    *target = QueryTarget{};
    if (!buffer && !QueryReport_Mif(report)) return 0;
    Target *made = query::kernel::guard<Target *>("QueryTarget_OpenMIF", nullptr, [&] { return new Target{}; });
    if (!made) return 0;
    made->picture = {report, caption, buffer};
    *target = {&query_picture_mif_ops, &kBlockOps, made, closeTarget};
    return 1;
}

// rtf_target.cpp - the RTF target of the picture and block vocabularies: a
// picture's operations become the RTF drawing objects of rtf_draw.cpp, a
// paragraph an RTF paragraph in the style file's Normal style, and a table a
// real RTF table: a title paragraph, a header row of the column names and a
// row per body row. RTF is a flowing target (the word processor breaks the
// pages).
//
// Texts are text boxes in the label font placed where the print targets put
// their text: the box starts, is centred or ends where a PostScript label
// would, and the word processor aligns the text inside it the same way.
//
// Table cells are 150 twips a character, or less when the table would be
// wider than the report's text width. Rows are built in a buffer written in
// large blocks: a table may hold tens of thousands of rows.
#include "drawables/picture.h"

#include "drawables/block.h"
#include "drawables/chart_support.hpp"
#include "drawables/picture_window.hpp"
#include "drawables/target.h"
#include "report/rtf.h"
#include "platform/kernel.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using query::rtf::RtfReport;

constexpr int kBlack = 10; // colour number of the plain foreground
constexpr int kFullTurn = 23040;
constexpr int kDashes = 1; // lineDashing: dashes

RtfReport *rtf(void *ctx) { return query::rtf::asRtf(static_cast<QueryReport *>(ctx)); }
QueryReport *report(void *ctx) { return static_cast<QueryReport *>(ctx); }

// The colour of series `series` of `count`: the style file's colour number
// series mod 10, or in grey output the grey level the PostScript target
// gives it.
int colourOf(void *ctx, int series, int count) {
    if (series < 0) return kBlack;
    const RtfReport *r = rtf(ctx);
    if (!r || !r->greyCharts) return series % 10;
    const double level = query::chart::greyLevel(static_cast<size_t>(series),
                                                 static_cast<size_t>(count < 0 ? 0 : count));
    const int v = std::clamp(static_cast<int>(std::lround(level * 255)), 0, 255);
    return query::rtf::kLiteralColour | (v + 256 * v + 65536 * v);
}

// The operations that need memory run under the C face's guard.
template <class F>
void guarded(F &&body) {
    query::kernel::guard("RTF", body);
}

const QueryFontMetrics *fonts(void *) { return Query_PrintFonts(); }

// The caption is the one the target was opened with until the picture
// gives a title.
void frameStart(void *ctx, int width, int height) {
    if (RtfReport *r = rtf(ctx)) guarded([&] { r->pictureCaption = r->frameCaption; });
    QueryReport_RtfFrameStart(report(ctx), width, height);
}

void frameEnd(void *ctx) {
    RtfReport *r = rtf(ctx);
    if (!r) return;
    QueryReport_RtfFrameStop(&r->common, r->pictureCaption.c_str());
    r->pictureCaption.clear();
}

void save(void *ctx) {
    if (RtfReport *r = rtf(ctx)) guarded([&] { r->savedPens.emplace_back(r->penWidth, r->penColor); });
}

void restore(void *ctx) {
    RtfReport *r = rtf(ctx);
    if (!r || r->savedPens.empty()) return;
    QueryReport_RtfPen(&r->common, r->savedPens.back().first, r->savedPens.back().second);
    r->savedPens.pop_back();
}

// The picture's title is also its frame's caption.
void title(void *ctx, const char *text, int, int) {
    RtfReport *r = rtf(ctx);
    if (!r) return;
    guarded([&] { r->pictureCaption = text ? text : ""; });
    QueryReport_RtfTitle(&r->common, text ? text : "");
}

// Centred and right-aligned texts keep the middle or the end that the print
// targets give them, whatever `chars` says: those depend on the box alone.
void text(void *ctx, const char *s, int x, int y, int width, int, int align) {
    if (!s) s = "";
    const QueryFontMetrics &f = Query_PrintFonts()[QUERY_FONT_LABEL];
    const int baseline = query::target::baseline(y, align, f);
    // RTF text boxes are placed by the middle of their line.
    const int middle = baseline - (f.ascent - f.descent) / 2;
    switch (align & QUERY_PICTURE_HMASK) {
    case QUERY_PICTURE_CENTRE:
        QueryReport_RtfText(report(ctx), s, static_cast<int>(x + width / 2.0), middle, 1);
        break;
    case QUERY_PICTURE_RIGHT: QueryReport_RtfText(report(ctx), s, x + width, middle, 2); break;
    default: QueryReport_RtfText(report(ctx), s, x, middle, 0);
    }
}

void label(void *ctx, const char *s, int x, int y) {
    text(ctx, s, x, y, 0, QUERY_PICTURE_OWN_WIDTH, QUERY_PICTURE_LEFT | QUERY_PICTURE_BASELINE);
}

void button(void *ctx, QueryItem *, const char *s, int charsPerLine, int x, int y, int width, int height) {
    if (!s) s = "";
    const int per = charsPerLine > 0 ? charsPerLine : std::max(1, static_cast<int>(std::strlen(s)));
    QueryReport_RtfButton(report(ctx), s, per, x, y, width, height);
}

void buttonRow(void *ctx, const QueryPictureColumn *columns, int count, int y, int height, QueryPictureTextFn textOf,
               void *data) {
    for (int i = 0; i < count; ++i)
        button(ctx, nullptr, textOf(data, i), columns[i].charsPerLine, columns[i].x, y, columns[i].width, height);
}

// Shapes of a series take its colour for their outline too, so that only
// shapes asked for with an outline show one.
void withPen(void *ctx, float width, int colour, void (*draw)(void *, const void *), const void *arg) {
    save(ctx);
    QueryReport_RtfPen(report(ctx), width, colour);
    draw(ctx, arg);
    restore(ctx);
}

void polyline(void *ctx, const WDraw_Point *points, int count, int series, int seriesCount) {
    if (!points || count < 1) return;
    if (series < 0 && count == 2) {
        QueryReport_RtfLine(report(ctx), points[0].x, points[0].y, points[1].x, points[1].y);
        return;
    }
    guarded([&] {
        std::vector<int> xy;
        xy.reserve(2 * static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) xy.push_back(points[i].x), xy.push_back(points[i].y);
        if (series < 0) {
            QueryReport_RtfPolyline(report(ctx), xy.data(), count, -1);
            return;
        }
        struct Arg {
            const std::vector<int> *xy;
            int count;
        } arg{&xy, count};
        withPen(
            ctx, 2.0f, colourOf(ctx, series, seriesCount),
            [](void *c, const void *a) {
                const Arg *p = static_cast<const Arg *>(a);
                QueryReport_RtfPolyline(report(c), p->xy->data(), p->count, -1);
            },
            &arg);
    });
}

void rectangle(void *ctx, int x, int y, int width, int height) {
    QueryReport_RtfRect(report(ctx), x, y, width, height, -1);
}

void fillRectangle(void *ctx, int x, int y, int width, int height, int series, int count, int outline) {
    const int colour = colourOf(ctx, series, count);
    const int box[5] = {x, y, width, height, colour};
    withPen(
        ctx, 0.5f, outline ? -1 : colour,
        [](void *c, const void *a) {
            const int *b = static_cast<const int *>(a);
            QueryReport_RtfRect(report(c), b[0], b[1], b[2], b[3], b[4]);
        },
        box);
}

void arcShape(void *ctx, int cx, int cy, int width, int height, int start, int extent, int fill) {
    if (extent >= kFullTurn || extent <= -kFullTurn)
        QueryReport_RtfEllipse(report(ctx), cx, cy, width, height, fill);
    else
        QueryReport_RtfArc(report(ctx), cx, cy, width, height, start / 64.0f, extent / 64.0f, fill);
}

void arc(void *ctx, int cx, int cy, int width, int height, int start, int extent) {
    arcShape(ctx, cx, cy, width, height, start, extent, -1);
}

void fillArc(void *ctx, int cx, int cy, int width, int height, int start, int extent, int series, int count,
             int outline) {
    const int colour = colourOf(ctx, series, count);
    const int a[7] = {cx, cy, width, height, start, extent, colour};
    withPen(
        ctx, 0.5f, outline ? -1 : colour,
        [](void *c, const void *p) {
            const int *v = static_cast<const int *>(p);
            arcShape(c, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        },
        a);
}

std::vector<int> pairs(const WDraw_Point *points, int count) {
    std::vector<int> xy;
    xy.reserve(2 * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) xy.push_back(points[i].x), xy.push_back(points[i].y);
    return xy;
}

// A node shape: a closed free-form shape filled with the series' colour, its
// outline with the current pen.
void fillPolygon(void *ctx, const WDraw_Point *points, int count, int series, int seriesCount) {
    if (!points || count < 1) return;
    guarded([&] {
        query::rtf::freeForm(report(ctx), pairs(points, count).data(), count, colourOf(ctx, series, seriesCount),
                             true, 0);
    });
}

// A link that runs back: a free-form line with dashes.
void dashedPolyline(void *ctx, const WDraw_Point *points, int count) {
    if (!points || count < 1) return;
    guarded([&] { query::rtf::freeForm(report(ctx), pairs(points, count).data(), count, -1, false, kDashes); });
}

// ---- The block vocabulary ----

int paged(void *) { return 0; }
const QueryFontMetrics *noFonts(void *) { return nullptr; }
void noLine(void *, const char *, int, int, const QueryFontMetrics *) {}

// A paragraph in the style of `key` (a missing style: no widow control).
void styledParagraph(RtfReport *r, const char *key, const char *text) {
    FILE *out = r->common.out;
    std::fprintf(out, "\\pard\\plain %s {\n", QueryReport_RtfStyle(&r->common, key, "\\nowidctlpar"));
    QueryReport_RtfString(out, text, -1);
    std::fputs("\\par }\n", out);
}

void paragraph(void *ctx, const char *text, int) {
    RtfReport *r = rtf(ctx);
    if (r && r->common.out) styledParagraph(r, "Normal", text);
}

// The table being written: tableRows is -1 when the table has no cells (no
// columns: its title alone), else the body rows begun so far.
void flushTable(RtfReport *r) {
    std::fwrite(r->tableText.data(), 1, r->tableText.size(), r->common.out);
    r->tableText.clear();
}

void tableBegin(void *ctx, const QueryBlockTable *t) {
    RtfReport *r = rtf(ctx);
    if (!r || !r->common.out || !t) return;
    r->tableRows = -1;
    r->tableCount += 1;
    styledParagraph(r, "TableTitle", t->title);
    const int columns = t->columnCount;
    if (columns == 0) return; // a row without cells is no table row
    guarded([&] {
        long chars = 0;
        for (int i = 0; i < columns; ++i) chars += t->columns[i].charsPerLine;
        int perChar = 150;
        if (chars * 150 > r->textWidth) perChar = static_cast<int>(r->textWidth / chars);

        // The cell definitions are the same for every body row.
        std::string heading = std::string("\\trowd ") + QueryReport_RtfStyle(&r->common, "TableHeader", "\\s1") +
                              "\n";
        std::string body = std::string("\\trowd ") + QueryReport_RtfStyle(&r->common, "TableCell", "\\s1") +
                           "\n\\clbrdrl\\brdrs\\brdrw15";
        long x = 0;
        for (int i = 0; i < columns; ++i) {
            x += static_cast<long>(t->columns[i].charsPerLine) * perChar;
            const std::string cellx = std::to_string(x);
            heading +=
                "\\clbrdrt\\brdrs\\brdrw30\\clbrdrb\\brdrs\\brdrw30\\clbrdrl\\brdrs\\brdrw30"
                "\\clbrdrr\\brdrs\\brdrw30\\cellx" +
                cellx + " \n";
            body += "\\clbrdrb\\brdrs\\brdrw15\\clbrdrr\\brdrs\\brdrw15\\cellx" + cellx + " \n";
        }
        body += "{\n";
        r->tableRow.swap(body);
        r->tableText = heading + "{\n";
        r->tableRows = 0;
    });
}

// Heading and body cells alike: the escaped text and the cell's end.
void cell(void *ctx, int, const char *text) {
    RtfReport *r = rtf(ctx);
    if (!r || r->tableRows < 0) return;
    guarded([&] {
        query::rtf::appendEscaped(r->tableText, text, -1);
        r->tableText += "\n\\cell \n";
    });
}

// A row ends the row before it (or the header row).
void row(void *ctx) {
    RtfReport *r = rtf(ctx);
    if (!r || r->tableRows < 0) return;
    guarded([&] {
        r->tableText += "} \\row\n";
        if (r->tableText.size() >= (1 << 17)) flushTable(r);
        r->tableText += r->tableRow;
        r->tableRows += 1;
    });
}

void tableEnd(void *ctx) {
    RtfReport *r = rtf(ctx);
    if (!r || r->tableRows < 0) return;
    // Without memory for the last row's end the rows so far still go out.
    guarded([&] { r->tableText += "} \\row\n"; });
    flushTable(r);
    r->tableRows = -1;
    r->tableRow.clear();
}

const QueryBlockOps kBlockOps = {paged, noFonts, paragraph, noLine, tableBegin, cell, row, cell, tableEnd};

void closeTarget(void *ctx) {
    if (RtfReport *r = rtf(ctx)) r->frameCaption.clear();
}

// A target opened on a window of the picture: its context is the window,
// whose inner context is the report.
void closeWindowTarget(void *ctx) { closeTarget(static_cast<query::picture::Window *>(ctx)->context); }

} // namespace

extern "C" const QueryPictureOps query_picture_rtf_ops = {
    fonts,     frameStart, frameEnd,  save,          restore, title,   label,       text,           button,
    buttonRow, polyline,   rectangle, fillRectangle, arc,     fillArc, fillPolygon, dashedPolyline,
};

extern "C" int QueryTarget_OpenRTF(QueryTarget *target, QueryReport *report, const char *caption) {
    if (!target) return 0;
    *target = QueryTarget{};
    RtfReport *r = query::rtf::asRtf(report);
    if (!r) return 0;
    // While a page tile of a picture is written, the target shows that
    // window of the picture, captioned with the tile's mark.
    query::picture::Window *window = r->window;
    const bool captioned = query::kernel::guard("QueryTarget_OpenRTF", false, [&] {
        r->frameCaption = window ? r->windowCaption : caption ? caption : "";
        return true;
    });
    if (!captioned) return 0;
    if (window) {
        window->inner = &query_picture_rtf_ops;
        window->context = report;
        *target = {&query::picture::windowOps, nullptr, window, closeWindowTarget};
        return 1;
    }
    *target = {&query_picture_rtf_ops, &kBlockOps, report, closeTarget};
    return 1;
}

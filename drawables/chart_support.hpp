// chart_support.hpp - small helpers shared by the histogram, pie chart and
// Kiviat diagram: safe float-to-int conversion, grey levels, the fonts'
// measures and owned texts.
#ifndef QUERY_DRAWABLES_CHART_SUPPORT_HPP
#define QUERY_DRAWABLES_CHART_SUPPORT_HPP

#include "drawables/drawable.h"
#include "drawables/picture.h"
#include "drawables/target.h"
#include "platform/kernel.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace query::chart {

// Runs `f` under the C face's guard: the drawable operations are called from
// C through the class tables, and nothing may be thrown across them.
template <class F>
void guarded(F &&f) {
    query::kernel::guard("QueryDrawable", f);
}

// Class-table entries that run a kind's operation under guarded().
template <void (*F)(QueryDrawable *)>
void guardedDestroy(QueryDrawable *d) {
    guarded([&] { F(d); });
}
template <int (*F)(QueryDrawable *, int *, QueryFontMetrics *, int)>
int guardedLayout(QueryDrawable *d, int rect[4], QueryFontMetrics *fonts, int mode) {
    int r = 0;
    guarded([&] { r = F(d, rect, fonts, mode); });
    return r;
}
template <void (*F)(QueryDrawable *, GraphX_Tree *)>
void guardedDraw(QueryDrawable *d, GraphX_Tree *canvas) {
    guarded([&] { F(d, canvas); });
}
template <void (*F)(QueryDrawable *, FILE *)>
void guardedPrintPS(QueryDrawable *d, FILE *out) {
    guarded([&] { F(d, out); });
}

// The class entries of a chart kind C that are adapters of its one picture
// description Describe: draw lays the chart out with the screen fonts, clears
// the highlight and describes it on the canvas; describeAs is the
// description as the print adapters of target.hpp take it. As is the kind's
// conversion from its header to its record.
template <class C, C *(*As)(QueryDrawable *), int (*Layout)(QueryDrawable *, int *, QueryFontMetrics *, int),
          void (*Describe)(C *, const QueryPictureOps *, void *)>
void drawOnCanvas(QueryDrawable *d, GraphX_Tree *canvas) {
    C *c = As(d);
    int rect[4] = {0, 0, 0, 0};
    Layout(d, rect, query_view_fonts, 0);
    c->highlighted = nullptr;
    Describe(c, &query_picture_canvas_ops, canvas);
}
template <class C, C *(*As)(QueryDrawable *), void (*Describe)(C *, const QueryPictureOps *, void *)>
void describeAs(QueryDrawable *d, const QueryPictureOps *ops, void *ctx) {
    Describe(As(d), ops, ctx);
}

// The class of a chart kind C: its own destroy, copy, label, layout and
// click, and every other entry an adapter of its one picture description
// (drawOnCanvas and the print adapters of target.hpp); `Result` is what its
// writeMIF and writeRTF say. Every entry is reached from C through the class
// table: none lets an exception out.
template <class C, C *(*As)(QueryDrawable *), void (*Destroy)(QueryDrawable *),
          QueryDrawable *(*Copy)(QueryDrawable *), const char *(*Label)(QueryDrawable *),
          int (*Layout)(QueryDrawable *, int *, QueryFontMetrics *, int),
          void (*Click)(QueryDrawable *, int, GraphX_Tree *, int, int),
          void (*Describe)(C *, const QueryPictureOps *, void *), int Result>
constexpr QueryDrawableClass chartClass() {
    constexpr query::target::PictureDescribe describe = describeAs<C, As, Describe>;
    return {
        guardedDestroy<Destroy>,
        Copy,
        Label,
        guardedLayout<Layout>,
        guardedDraw<drawOnCanvas<C, As, Layout, Describe>>,
        Click,
        query::target::printPS<describe>,
        query::target::noHTML,
        query::target::writeMIF<describe, Result>,
        query::target::writeRTF<describe, Result>,
    };
}

// The click rule of drawable.h over a chart's items (owning pointers to item
// records, in order); without memory for the list only the highlight is
// cleared.
template <class C, class Items>
void clickItems(C *c, const Items &owned, int event, GraphX_Tree *canvas, int x, int y) {
    try {
        std::vector<QueryItem *> items;
        items.reserve(owned.size());
        for (auto &owner : owned) items.push_back(&owner->item);
        QueryDrawable_ClickItems(&c->header, event, canvas, x, y, &c->highlighted, items.data(), items.size());
    } catch (const std::bad_alloc &e) {
        query::kernel::failed(__func__, &e);
        QueryDrawable_ClearHighlight(canvas, &c->highlighted);
    }
}

// Truncates toward zero like a C cast, but never leaves the int range: NaN
// gives 0 and values beyond the range stick to its ends. Chart geometry is
// computed from user numbers, so every float-to-int step goes through here.
inline int toInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647;
    if (v <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(v);
}

// Sizes given by users (bar widths, tick heights, pie and diagram sizes) are
// kept within 0 .. kMaxSize device units, so that the geometry built from
// them stays well inside the int range of canvas coordinates.
constexpr int kMaxSize = 1000000;
inline int clampSize(int v) { return v < 0 ? 0 : v > kMaxSize ? kMaxSize : v; }

// The grey level of item i among `count` items: (i mod c) / c with c =
// min(count, 10), so the PostScript shades repeat every ten items.
inline double greyLevel(std::size_t i, std::size_t count) {
    std::size_t c = count < 10 ? count : 10;
    if (c == 0) return 0.0;
    return static_cast<double>(i % c) / static_cast<double>(c);
}

// Measures of the label font of a font table, with a character width of at
// least 1 so that divisions by it stay defined when metrics are missing.
struct LabelFont {
    int charWidth;
    int lineHeight;
    int ascent;
    int descent;
};

inline LabelFont labelFont(const QueryFontMetrics *fonts) {
    const QueryFontMetrics &f = fonts[QUERY_FONT_LABEL];
    return {f.charWidth < 1 ? 1 : f.charWidth, f.ascent + f.descent, f.ascent, f.descent};
}

// The right edge of a chart's title (drawn at x = 40 in the title font of
// `fonts`) plus a margin of 5: a chart is at least this wide, so that pictures
// cut to the chart's size (EPS pictures, HTML images) show the whole title.
// Print fonts know the width of every byte, and print shows the title as one
// line; screen fonts give the width of "W" for every byte, and the screen
// breaks the title into lines at bytes below 32 and after 256 bytes (the
// longest line counts).
inline int titleExtent(const QueryFontMetrics *fonts, const char *title) {
    constexpr int kLeft = 40, kMargin = 5;
    const QueryFontMetrics &f = fonts[QUERY_FONT_TITLE];
    if (!title) return kLeft + kMargin;
    bool measured = false;
    for (int w : f.widths) measured = measured || w != 0;
    long long widest = 0;
    if (measured) {
        for (const unsigned char *p = reinterpret_cast<const unsigned char *>(title); *p; ++p)
            widest += f.widths[*p];
        widest = (widest + 999) / 1000;
    } else {
        long long line = 0;
        for (const unsigned char *p = reinterpret_cast<const unsigned char *>(title);; ++p) {
            if (*p < 32 || line == 256) {
                widest = std::max(widest, line);
                line = 0;
                if (*p == 0) break;
                if (*p < 32) continue;
            }
            ++line;
        }
        widest *= f.charWidth;
    }
    return toInt(static_cast<double>(kLeft + kMargin) + static_cast<double>(widest));
}

// An owned text that may be absent (NULL given to a create function).
using Text = std::optional<std::string>;

inline Text textOf(const char *s) { return s ? Text(s) : std::nullopt; }
inline const char *cstr(const Text &t) { return t ? t->c_str() : nullptr; }
// The text for drawing routines that need one: "" for an absent text.
inline const char *shown(const Text &t) { return t ? t->c_str() : ""; }

} // namespace query::chart

#endif

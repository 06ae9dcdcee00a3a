// histogram.cpp - the histogram drawable: groups of bars over one vertical
// axis, with a label button under each group (see histogram.h).
//
// Geometry (all outputs share it): the axis top is y = 130, its baseline
// axisBottom = 130 + steps x tickHeight, the axis at axisX. Group k starts at
// axisX + k x barWidth. Inside a group of n values every bar is two
// (2n + 2)-ths of the group wide, one (2n + 2)-th stays free at each side.
#include "drawables/histogram.h"

#include "drawables/picture.h"
#include "platform/kernel.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

using query::chart::cstr;
using query::chart::shown;
using query::chart::textOf;
using query::chart::toInt;

namespace {

// Turns rows of numbers into groups of bars and stores the positions that drawing and clicking
// need. QueryHisto_Create and QueryHisto_AddRow fill the record; layout() then checks the scale
// and stores the axis position, the button rectangles and the total size. QueryHisto_Describe and
// click() read those stored results, so a layout with the fonts of the output has to come first.
// barOf() decides the form of a single bar, and valueLine() relies on the same decision to write
// out the values that are over the maximum or have no scale.
constexpr int kAxisTop = 130;
constexpr int kClipTop = 110;    // bars over the maximum reach up to here
constexpr int kValueLineY = 107; // baseline area of the value line above the plot
constexpr int kMaxTicks = 10000;
// Together with kMaxTicks this bounds the scale in computeScale(), which keeps the tick loop
// finite in practice and axisBottom well inside the int range.
constexpr int64_t kMaxAxisHeight = 10000000;

QueryHisto *self(QueryDrawable *d) { return query::histogram::asHisto(d); }

// NaN needs its own test: it equals nothing and is neither above the maximum nor below the
// minimum, so barOf() would treat it as a normal bar.
bool undefinedValue(float v) { return std::isnan(v) || v == CQL_NUMBER_UNDEF; }

int formatWidth(const QueryHisto *h) { return h->valueFormat ? h->valueFormat->width : 0; }

// A value written with the value format alone (ticks): the printf format,
// not cut.
std::string printNumber(const QueryHisto *h, double v) {
    const char *fmt = h->valueFormat ? h->valueFormat->format : nullptr;
    if (!fmt) return {};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    // Measures first, then writes into a string of that size. The format has to take exactly one
    // double, as that is all it is given.
    int n = std::snprintf(nullptr, 0, fmt, v);
    if (n <= 0) return {};
    std::string s(static_cast<size_t>(n), '\0');
    std::snprintf(s.data(), s.size() + 1, fmt, v);
#pragma GCC diagnostic pop
    return s;
}

// Decides whether the scale gives an axis, and how many steps it has.
void computeScale(QueryHisto *h) {
    h->scaleValid = false;
    h->ticks = 0;
    const double lo = h->minimum, hi = h->maximum, step = h->step;
    if (!std::isfinite(lo) || !std::isfinite(hi) || !std::isfinite(step)) return;
    if (step <= 0 || hi < lo || h->tickHeight < 1) return;
    // Rounds up so that the axis reaches the maximum: 0 to 10 in steps of 4 gives ceil(2.5) = 3
    // steps, and the axis ends at 12. Equal limits give 0 steps, which is still a valid scale.
    const double steps = std::ceil((hi - lo) / step);
    // Tested before the cast, because converting a double beyond the int range is undefined.
    if (!(steps <= kMaxTicks)) return;
    const int ticks = static_cast<int>(steps);
    // Multiplied in 64 bits: 10000 ticks of 1000000 units would overflow an int.
    if (static_cast<int64_t>(ticks) * h->tickHeight > kMaxAxisHeight) return;
    h->ticks = ticks;
    h->scaleValid = true;
}

void paintGroup(GraphX_Element *element, GraphX_Tree *canvas) {
    // The cast relies on the element being the first member of its QueryItem.
    QueryHistoBar *group = query::histogram::asGroup(reinterpret_cast<QueryItem *>(element));
    const QueryHisto *h = self(group->item.owner);
    QueryItem_PaintButton(&group->item, canvas, group->label.c_str(), h->charsPerLine,
                          h->highlighted == &group->item);
}

const GraphX_ElementClass kGroupClass = {nullptr, QueryItem_Release, paintGroup, nullptr, QueryItem_Pick};

QueryHistoBar *newGroup(QueryHisto *h, const char *label, const float *values) {
    auto g = std::make_unique<QueryHistoBar>();
    g->item.element.cls = &kGroupClass;
    g->item.owner = &h->header;
    g->label = label ? label : "";
    // Starts with undefined values, which draw no bar, for a row without numbers. When `values` is
    // given it must hold at least valueCount of them.
    g->values.assign(static_cast<size_t>(h->valueCount), CQL_NUMBER_UNDEF);
    if (values) std::copy(values, values + h->valueCount, g->values.begin());
    // Groups are held by pointer, so their addresses stay the same while the vector grows; the
    // highlight and the canvas elements refer to them by address.
    h->groups.push_back(std::move(g));
    return h->groups.back().get();
}

// ---- Operations ----

void destroy(QueryDrawable *d) {
    QueryHisto *h = self(d);
    // Deleting the record frees the groups but not the item data, which only the free callback can
    // release, so this comes first.
    for (auto &g : h->groups) QueryDrawable_FreeItemData(d, g->item.data);
    delete h;
}

QueryDrawable *copy(QueryDrawable *d) {
    const QueryHisto *h = self(d);
    std::unique_ptr<QueryHisto> c;
    // Without memory the copy is NULL after the message, and the item data
    // copied so far are given back.
    QueryDrawable *made = query::kernel::guard<QueryDrawable *>("QueryDrawable", nullptr, [&]() -> QueryDrawable * {
        c = std::make_unique<QueryHisto>();
        // Copied before any group is made, because the cleanup below reaches the free callback
        // through the copy's header.
        c->header = h->header;
        c->title = h->title;
        c->valueCount = h->valueCount;
        c->extraLabel = h->extraLabel;
        c->barWidth = h->barWidth;
        c->axisLabel = h->axisLabel;
        c->tickHeight = h->tickHeight;
        c->minimum = h->minimum;
        c->maximum = h->maximum;
        c->step = h->step;
        // newGroup() does not keep this length up to date, so it has to be copied along with the
        // labels.
        c->maxLabelLength = h->maxLabelLength;
        if (h->valueFormat && !(c->valueFormat = QueryFormat_Copy(h->valueFormat))) return nullptr;
        for (const auto &g : h->groups) {
            // The new group is owned by the copy, so its owner pointer leads to the copy's header
            // and highlight.
            QueryHistoBar *n = newGroup(c.get(), g->label.c_str(), g->values.data());
            n->item.data = QueryDrawable_CopyItemData(d, g->item.data);
        }
        // release() empties c, which makes the cleanup below skip a finished copy.
        return &c.release()->header;
    });
    // On failure c still owns the partial record and frees it on return; only the copied item data
    // have to be given back by hand.
    if (!made && c)
        for (auto &g : c->groups) QueryDrawable_FreeItemData(&c->header, g->item.data);
    return made;
}

const char *label(QueryDrawable *d) { return cstr(self(d)->title); }

int layout(QueryDrawable *d, int rect[4], QueryFontMetrics *fonts, int) {
    QueryHisto *h = self(d);
    const query::chart::LabelFont f = query::chart::labelFont(fonts);
    computeScale(h);
    // Needs the tick count from computeScale(). An unusable scale has 0 ticks, so the axis shrinks
    // to no height and a bad tickHeight has no effect.
    h->axisBottom = kAxisTop + h->ticks * h->tickHeight;
    h->axisX = toInt(static_cast<double>(formatWidth(h)) * f.lineHeight + 9);
    // Takes 5 units off each side for the label: a group 80 wide with characters of 6 holds 70 / 6
    // = 11 per line. A narrow group still gets one.
    h->charsPerLine = std::max(1, (h->barWidth - 10) / f.charWidth);
    // A longest label of 25 bytes at 11 per line needs 3 lines; at a line height of 13 the button
    // is 3 x 13 + 6 = 45 high.
    h->labelLines = toInt(std::ceil(static_cast<double>(h->maxLabelLength) / h->charsPerLine));
    const int labelHeight = toInt(static_cast<double>(h->labelLines) * f.lineHeight + 6);
    for (size_t k = 0; k < h->groups.size(); ++k) {
        GraphX_Element &e = h->groups[k]->item.element;
        // Calculated in double and limited by toInt, since many wide groups could pass the int
        // range.
        e.x = toInt(h->axisX + static_cast<double>(k) * h->barWidth);
        e.y = h->axisBottom + 7;
        e.width = h->barWidth;
        e.height = labelHeight;
    }
    rect[0] = 0;
    rect[1] = 0;
    // The picture ends 5 right of the last group, or further out when the title is longer.
    rect[2] = std::max(toInt(h->axisX + static_cast<double>(h->groups.size()) * h->barWidth + 5),
                       query::chart::titleExtent(fonts, cstr(h->title)));
    rect[3] = toInt(static_cast<double>(h->axisBottom) + 7 + labelHeight + 3);
    h->header.width = rect[2];
    h->header.height = rect[3];
    return 0;
}

void click(QueryDrawable *d, int event, GraphX_Tree *canvas, int x, int y) {
    query::chart::clickItems(self(d), self(d)->groups, event, canvas, x, y);
}

// Drawn on the canvas and printed through the picture's one description
// (PostScript, a MIF anchored frame, an RTF group of drawing objects); the
// HTML report shows a histogram as an EPS picture.
const QueryDrawableClass kHistoClass = query::chart::chartClass<QueryHisto, query::histogram::asHisto, destroy, copy,
                                                                label, layout, click, QueryHisto_Describe, 0>();

} // namespace

namespace query::histogram {

Bar barOf(const QueryHisto *h, int gx, int i, float v) {
    Bar b;
    if (undefinedValue(v)) return b;
    // With n = 3 and a group 80 wide, d is 8 and each part is 10. Bar 0 has k = 3 and runs from 10
    // to 29, bar 1 from 30 to 49 and bar 2 from 50 to 69, which leaves 10 free on both sides. The
    // products are 64-bit, so wide groups with many values do not overflow.
    const int64_t n = h->valueCount, d = 2 * n + 2, k = 3 + 2 * static_cast<int64_t>(i);
    const int64_t left = gx + (k - 2) * h->barWidth / d;
    const int64_t right = gx + k * h->barWidth / d - 1;
    b.left = toInt(static_cast<double>(left));
    b.width = toInt(static_cast<double>(right - left));
    // Comes before the comparisons, because without a valid scale neither the limits nor the
    // division by step below can be relied on.
    if (!h->scaleValid) {
        b.kind = Bar::LabelOnly;
    } else if (v > h->maximum) {
        b.kind = Bar::Over;
        // The bar goes 20 past the axis top, which sets it apart from one that just reaches the
        // maximum.
        b.y = kClipTop;
        b.height = h->axisBottom - kClipTop;
    } else if (v < h->minimum) {
        b.kind = Bar::Under;
        b.y = h->axisBottom;
        // A stub of 4 below the baseline marks a value under the minimum.
        b.height = 4;
    } else {
        b.kind = Bar::Normal;
        // With minimum 0, step 4 and tickHeight 20, a value of 10 is 10 x 20 / 4 = 50 high. The
        // division is defined because a valid scale has step > 0.
        b.height = toInt((static_cast<double>(v) - h->minimum) * h->tickHeight / h->step);
        b.y = h->axisBottom - b.height;
    }
    return b;
}

std::string valueLine(const QueryHisto *h, const QueryHistoBar *group) {
    std::string line;
    for (int i = 0; i < h->valueCount; ++i) {
        const float v = group->values[static_cast<size_t>(i)];
        // Only the kind matters here, so the group position is passed as 0.
        const Bar::Kind kind = barOf(h, 0, i, v).kind;
        // Keeps the values whose bar is cut off or missing; normal bars, stubs and undefined
        // values are not written.
        if (kind != Bar::Over && kind != Bar::LabelOnly) continue;
        if (h->valueFormat) line += query_NumberType->format(CQL_FromFloat(v), h->valueFormat);
        line += ' ';
    }
    return line;
}

} // namespace query::histogram

extern "C" {

void QueryHisto_Describe(QueryHisto *h, const QueryPictureOps *ops, void *ctx) {
    if (!h || !ops) return;
    query::kernel::guard("QueryHisto_Describe", [&] {
        // Uses the size stored by the last layout, so the picture is empty or out of date if none
        // ran after the latest change.
        ops->frameStart(ctx, static_cast<int>(h->header.width), static_cast<int>(h->header.height));
        ops->title(ctx, shown(h->title), 40, 20);
        ops->label(ctx, shown(h->axisLabel), 30, 70);
        const WDraw_Point axis[2] = {{h->axisX, kAxisTop}, {h->axisX, h->axisBottom + 4}};
        ops->polyline(ctx, axis, 2, -1, 0);
        if (h->scaleValid) {
            // Tick numbers end 9 left of the axis, as wide as the value format.
            double t = h->minimum;
            // Walks up from the baseline. For 0 to 10 in steps of 4 and a tickHeight of 20, y is
            // 190, 170, 150, 130 and t is 0, 4, 8, 12. It ends because a valid scale has a
            // tickHeight of at least 1.
            for (int y = h->axisBottom; y >= kAxisTop; y -= h->tickHeight, t += h->step) {
                const WDraw_Point tick[2] = {{h->axisX - 4, y}, {h->axisX, y}};
                ops->polyline(ctx, tick, 2, -1, 0);
                ops->text(ctx, printNumber(h, t).c_str(), h->axisX - 9, y, 0, formatWidth(h),
                          QUERY_PICTURE_RIGHT | QUERY_PICTURE_MIDDLE);
            }
        }
        for (auto &g : h->groups) {
            const GraphX_Element &e = g->item.element;
            for (int i = 0; i < h->valueCount; ++i) {
                const query::histogram::Bar b = query::histogram::barOf(h, e.x, i,
                                                                        g->values[static_cast<size_t>(i)]);
                // An undefined value, or any value without a scale, has no rectangle to fill.
                if (b.kind == b.None || b.kind == b.LabelOnly) continue;
                ops->fillRectangle(ctx, b.left, b.y, b.width, b.height, i, h->valueCount, 0);
            }
            const std::string line = query::histogram::valueLine(h, g.get());
            if (!line.empty())
                ops->text(ctx, line.c_str(), e.x, kValueLineY, h->barWidth, QUERY_PICTURE_OWN_WIDTH,
                          QUERY_PICTURE_CENTRE | QUERY_PICTURE_BOTTOM);
            const int right = toInt(static_cast<double>(e.x) + h->barWidth);
            // Runs along the bottom of the group and turns down 4 at its right edge, which marks
            // the border to the next group.
            const WDraw_Point baseline[3] = {{e.x, h->axisBottom},
                                             {right, h->axisBottom},
                                             {right, h->axisBottom + 4}};
            ops->polyline(ctx, baseline, 3, -1, 0);
            ops->button(ctx, &g->item, g->label.c_str(), h->charsPerLine, e.x, e.y, e.width, e.height);
        }
        ops->frameEnd(ctx);
    });
}

QueryHisto *QueryHisto_Create(const char *title, int valueCount, const char *extraLabel, int barWidth,
                              const char *axisLabel, int tickHeight, const char *valueFormatSpec, float minimum,
                              float maximum, float step) {
    return query::kernel::guard<QueryHisto *>("QueryHisto_Create", nullptr, [&]() -> QueryHisto * {
        auto h = std::make_unique<QueryHisto>();
        h->header.cls = &kHistoClass;
        h->title = textOf(title);
        // A negative count becomes 0, since the value vectors are sized by it.
        h->valueCount = std::max(0, valueCount);
        h->extraLabel = textOf(extraLabel);
        h->barWidth = query::chart::clampSize(barWidth);
        h->axisLabel = textOf(axisLabel);
        // Only the upper limit is set here; computeScale() refuses heights below 1, and the
        // histogram is then drawn without ticks.
        h->tickHeight = std::min(tickHeight, query::chart::kMaxSize);
        h->valueFormat = query_NumberType->makeFormat(valueFormatSpec);
        if (!h->valueFormat) return nullptr; // the format said why
        h->minimum = minimum;
        h->maximum = maximum;
        h->step = step;
        return h.release();
    });
}

// A row that cannot be added gives its item data back, after the message.
void QueryHisto_AddRow(QueryHisto *h, const char *label, const float *values, void *data) {
    if (!h) return;
    const bool added = query::kernel::guard("QueryHisto_AddRow", false, [&] {
        QueryHistoBar *g = newGroup(h, label, values);
        g->item.data = data;
        h->maxLabelLength = std::max(h->maxLabelLength, g->label.size());
        return true;
    });
    // Only newGroup() can fail, and it does so before the group is added and gets the data, so the
    // data are not freed a second time by destroy().
    if (!added) QueryDrawable_FreeItemData(&h->header, data);
}

void QueryHisto_Destroy(QueryHisto *h) {
    // Goes through the class table, whose entry runs destroy() under the guard.
    if (h) h->header.cls->destroy(&h->header);
}

} // extern "C"

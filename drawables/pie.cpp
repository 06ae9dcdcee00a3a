// pie.cpp - the pie chart drawable: slices proportional to their values and
// label buttons around the pie (see pie.h).
//
// Label placement works in coordinates relative to the pie's centre with y
// pointing up. A slice's label goes to the point 20 units outside the ellipse
// at the middle of the slice; left of the pie the button ends there, right of
// it the button starts there. Within a quadrant the buttons are taken from the
// horizontal axis outwards and each is pushed away from the axis until it
// clears the one before, so labels of many small slices stack instead of
// overlapping. The canvas then grows to hold the highest and lowest button.
#include "drawables/pie.h"

#include "drawables/picture.h"
#include "platform/kernel.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

using query::chart::cstr;
using query::chart::shown;
using query::chart::textOf;
using query::chart::toInt;

namespace {

enum Quadrant { UpperRight, UpperLeft, LowerLeft, LowerRight };

QueryPie *self(QueryDrawable *d) { return query::pie::asPie(d); }

int labelWidth(const QueryPie *p) { return p->labelFormat ? p->labelFormat->width : 0; }

// The label as shown: formatted to the label width by the string type.
std::string formattedLabel(const QueryPie *p, const QueryPieSlice *s) {
    if (!p->labelFormat) return s->label;
    return query_StringType->format(CQL_FromPtr(s->label.c_str()), p->labelFormat);
}

void paintSlice(GraphX_Element *element, GraphX_Tree *canvas) {
    QueryPieSlice *s = query::pie::asSlice(reinterpret_cast<QueryItem *>(element));
    const QueryPie *p = self(s->item.owner);
    query::chart::guarded([&] {
        QueryItem_PaintButton(&s->item, canvas, formattedLabel(p, s).c_str(), labelWidth(p),
                              p->highlighted == &s->item);
    });
}

const GraphX_ElementClass kSliceClass = {nullptr, QueryItem_Release, paintSlice, nullptr, QueryItem_Pick};

QueryPieSlice *newSlice(QueryPie *p, const char *label, float value) {
    auto s = std::make_unique<QueryPieSlice>();
    s->item.element.cls = &kSliceClass;
    s->item.owner = &p->header;
    s->label = label ? label : "";
    s->value = value;
    p->slices.push_back(std::move(s));
    return p->slices.back().get();
}

// ---- Operations ----

void destroy(QueryDrawable *d) {
    QueryPie *p = self(d);
    for (auto &s : p->slices) QueryDrawable_FreeItemData(d, s->item.data);
    delete p;
}

QueryDrawable *copy(QueryDrawable *d) {
    const QueryPie *p = self(d);
    std::unique_ptr<QueryPie> c;
    // Without memory the copy is NULL after the message, and the item data
    // copied so far are given back.
    QueryDrawable *made = query::kernel::guard<QueryDrawable *>("QueryDrawable", nullptr, [&]() -> QueryDrawable * {
        c = std::make_unique<QueryPie>();
        c->header = p->header;
        c->title = p->title;
        c->pieWidth = p->pieWidth;
        c->pieHeight = p->pieHeight;
        c->total = p->total;
        if (p->labelFormat && !(c->labelFormat = QueryFormat_Copy(p->labelFormat))) return nullptr;
        for (const auto &s : p->slices) {
            QueryPieSlice *n = newSlice(c.get(), s->label.c_str(), s->value);
            n->item.data = QueryDrawable_CopyItemData(d, s->item.data);
        }
        return &c.release()->header;
    });
    if (!made && c)
        for (auto &s : c->slices) QueryDrawable_FreeItemData(&c->header, s->item.data);
    return made;
}

const char *label(QueryDrawable *d) { return cstr(self(d)->title); }

int layout(QueryDrawable *d, int rect[4], QueryFontMetrics *fonts, int) {
    QueryPie *p = self(d);
    const query::chart::LabelFont f = query::chart::labelFont(fonts);
    for (auto &q : p->quadrants) q.clear();
    const int bw = toInt(static_cast<double>(labelWidth(p)) * f.charWidth + 10);
    const int bh = f.lineHeight + 6;

    // Angles and quadrants. Without a positive finite total every slice stays
    // at angle 0 with no extent.
    const bool angles = p->total > 0 && std::isfinite(p->total);
    float a = 0.0f;
    for (auto &s : p->slices) {
        if (angles) {
            s->startAngle = toInt(static_cast<double>(a) * QUERY_PIE_FULL_TURN / p->total);
            a += s->value;
            s->extent = toInt(static_cast<double>(s->value) * QUERY_PIE_FULL_TURN / p->total);
        } else {
            s->startAngle = 0;
            s->extent = 0;
        }
        const int mid = s->startAngle + s->extent / 2;
        const Quadrant q = mid < 5760 ? UpperRight : mid < 11520 ? UpperLeft : mid < 17280 ? LowerLeft : LowerRight;
        p->quadrants[q].push_back(s.get());
    }
    // The upper-left and lower-right lists are built by inserting at the
    // front: reversing the appended order gives the same lists.
    std::reverse(p->quadrants[UpperLeft].begin(), p->quadrants[UpperLeft].end());
    std::reverse(p->quadrants[LowerRight].begin(), p->quadrants[LowerRight].end());

    // Label places relative to the centre, y up; e.y holds the button's top.
    int up = p->pieHeight / 2, down = -(p->pieHeight / 2);
    for (int q = 0; q < 4; ++q) {
        const bool upper = q == UpperRight || q == UpperLeft;
        const bool left = q == UpperLeft || q == LowerLeft;
        int pos = 0;
        for (QueryPieSlice *s : p->quadrants[q]) {
            const int mid = s->startAngle + s->extent / 2;
            const double r = mid * 3.141592 / 11520;
            int x = toInt(std::cos(r) * (p->pieWidth / 2 + 20.0));
            int y = toInt(std::sin(r) * (p->pieHeight / 2 + 20.0));
            if (left) x -= bw;
            if (upper) {
                y = std::max(y, pos + bh / 2);
                pos = y + bh / 2;
            } else {
                y = std::min(y, pos - bh / 2);
                pos = y - bh / 2;
            }
            s->item.element.x = x;
            s->item.element.y = y + bh / 2;
            s->item.element.width = bw;
            s->item.element.height = bh;
        }
        up = std::max(up, pos);
        down = std::min(down, pos);
    }

    p->centerX = toInt(p->pieWidth / 2 + static_cast<double>(bw) + 40);
    p->centerY = up + 80;
    for (auto &s : p->slices) {
        s->item.element.x += p->centerX;
        s->item.element.y = p->centerY - s->item.element.y;
    }
    rect[0] = 0;
    rect[1] = 0;
    rect[2] = std::max(toInt(2.0 * p->centerX), query::chart::titleExtent(fonts, cstr(p->title)));
    rect[3] = toInt(static_cast<double>(p->centerY) - down + 20);
    p->header.width = rect[2];
    p->header.height = rect[3];
    return 0;
}

void click(QueryDrawable *d, int event, GraphX_Tree *canvas, int x, int y) {
    query::chart::clickItems(self(d), self(d)->slices, event, canvas, x, y);
}

// Drawn on the canvas and printed through the picture's one description
// (PostScript, a MIF anchored frame, an RTF group of drawing objects); the
// HTML report shows a pie chart as an EPS picture.
const QueryDrawableClass kPieClass = query::chart::chartClass<QueryPie, query::pie::asPie, destroy, copy, label,
                                                              layout, click, QueryPie_Describe, 1>();

} // namespace

extern "C" {

void QueryPie_Describe(QueryPie *p, const QueryPictureOps *ops, void *ctx) {
    if (!p || !ops) return;
    query::kernel::guard("QueryPie_Describe", [&] {
        ops->frameStart(ctx, static_cast<int>(p->header.width), static_cast<int>(p->header.height));
        const int n = static_cast<int>(p->slices.size());
        for (int i = 0; i < n; ++i) {
            QueryPieSlice *s = p->slices[static_cast<size_t>(i)].get();
            ops->fillArc(ctx, p->centerX, p->centerY, p->pieWidth, p->pieHeight, s->startAngle, s->extent, i, n, 0);
            const GraphX_Element &e = s->item.element;
            ops->button(ctx, &s->item, formattedLabel(p, s).c_str(), 0, e.x, e.y, e.width, e.height);
        }
        ops->title(ctx, shown(p->title), 40, 20);
        ops->frameEnd(ctx);
    });
}

QueryPie *QueryPie_Create(const char *title, int pieWidth, int pieHeight, const char *labelFormatSpec) {
    return query::kernel::guard<QueryPie *>("QueryPie_Create", nullptr, [&]() -> QueryPie * {
        auto p = std::make_unique<QueryPie>();
        p->header.cls = &kPieClass;
        p->title = textOf(title);
        p->pieWidth = query::chart::clampSize(pieWidth);
        p->pieHeight = query::chart::clampSize(pieHeight);
        p->labelFormat = query_StringType->makeFormat(labelFormatSpec);
        if (!p->labelFormat) return nullptr; // the format said why
        return p.release();
    });
}

int QueryPie_AddRow(QueryPie *pie, const char *label, float value, void *data) {
    if (!pie || !std::isfinite(value) || value < 0) return 0;
    return query::kernel::guard("QueryPie_AddRow", 0, [&] {
        QueryPieSlice *s = newSlice(pie, label, value);
        s->item.data = data;
        pie->total += value;
        return 1;
    });
}

void QueryPie_Destroy(QueryPie *pie) {
    if (pie) pie->header.cls->destroy(&pie->header);
}

} // extern "C"

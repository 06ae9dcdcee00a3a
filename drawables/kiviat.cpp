// kiviat.cpp - the Kiviat diagram drawable: axes from the centre of an
// ellipse, rings at the levels, one polygon per row, and a legend of colour
// swatches with label buttons below the diagram (see kiviat.h).
#include "drawables/kiviat.h"

#include "drawables/picture.h"
#include "platform/kernel.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>

using query::chart::cstr;
using query::chart::shown;
using query::chart::textOf;
using query::chart::toInt;

namespace {

// One full turn in radians.
constexpr double kTurn = 6.283184;

QueryKiviat *self(QueryDrawable *d) { return query::kiviat::asKiviat(d); }

int labelWidth(const QueryKiviat *k) { return k->labelFormat ? k->labelFormat->width : 0; }

// Axis 0 points right. As y grows downwards in the picture, the axes follow clockwise: with 4 of
// them, axis 1 points down, axis 2 left and axis 3 up. QueryKiviat_Create refuses an axisCount
// below 1, so the division holds.
double axisAngle(const QueryKiviat *k, int i) { return i * kTurn / k->axisCount; }

// The label as shown: formatted to the label width by the string type (a
// missing label shows as "undef").
std::string formattedLabel(const QueryKiviat *k, const QueryKiviatRow *row) {
    if (!k->labelFormat) return shown(row->label);
    return query_StringType->format(CQL_FromPtr(cstr(row->label)), k->labelFormat);
}

// The end of axis i on the outer ellipse.
WDraw_Point axisEnd(const QueryKiviat *k, int i) {
    const double a = axisAngle(k, i);
    return {toInt(k->centerX + (k->diagramWidth / 2) * std::cos(a)),
            toInt(k->centerY + (k->diagramHeight / 2) * std::sin(a))};
}

// Where axis i's name goes, 20 units outside the ellipse.
WDraw_Point namePlace(const QueryKiviat *k, int i) {
    const double a = axisAngle(k, i);
    return {toInt((k->diagramWidth / 2 + 20.0) * std::cos(a) + k->centerX),
            toInt((k->diagramHeight / 2 + 20.0) * std::sin(a) + k->centerY)};
}

// The full width (or height) of ring j of m.
int ringSize(int j, int size, int m) { return static_cast<int>(static_cast<int64_t>(j) * size / m); }

void paintRow(GraphX_Element *element, GraphX_Tree *canvas) {
    QueryKiviatRow *row = query::kiviat::asRow(reinterpret_cast<QueryItem *>(element));
    const QueryKiviat *k = self(row->item.owner);
    // Formatting the label builds a string and may throw, so the painting runs guarded.
    query::chart::guarded([&] {
        QueryItem_PaintButton(&row->item, canvas, formattedLabel(k, row).c_str(), labelWidth(k),
                              k->highlighted == &row->item);
    });
}

const GraphX_ElementClass kRowClass = {nullptr, QueryItem_Release, paintRow, nullptr, QueryItem_Pick};

// Appends a complete row or, if an exception comes, none. The row's address stays the same while
// the vector grows, which lets the callers set the item data through the returned pointer.
QueryKiviatRow *newRow(QueryKiviat *k, const query::chart::Text &label, const float *values) {
    auto row = std::make_unique<QueryKiviatRow>();
    row->item.element.cls = &kRowClass;
    row->item.owner = &k->header;
    row->label = label;
    row->values.assign(static_cast<size_t>(k->axisCount), CQL_NUMBER_UNDEF);
    if (values) std::copy(values, values + k->axisCount, row->values.begin());
    // One point more than there are axes, to close the polygon. All stay at 0, 0 until layout
    // calls computePolygon.
    row->points.assign(static_cast<size_t>(k->axisCount) + 1, WDraw_Point{0, 0});
    k->rows.push_back(std::move(row));
    return k->rows.back().get();
}

// Turns the row's values into picture points. It uses the centre, so layout has to set centerX and
// centerY first.
void computePolygon(const QueryKiviat *k, QueryKiviatRow *row) {
    const int n = k->axisCount, m = k->levelCount;
    for (int i = 0; i < n; ++i) {
        // The levels lie axis after axis in one array, m for each: with 4 levels, those of axis 2
        // start at index 8. The result is a share of the half axis, so 0.5 on axis 0 of a diagram
        // 200 wide lies 50 units right of the centre.
        const double r = query::kiviat::radiusShare(&k->levels[static_cast<size_t>(i) * m], m,
                                                    row->values[static_cast<size_t>(i)]);
        const double a = axisAngle(k, i);
        row->points[static_cast<size_t>(i)] = {k->centerX + toInt(r * k->diagramWidth / 2 * std::cos(a)),
                                               k->centerY + toInt(r * k->diagramHeight / 2 * std::sin(a))};
    }
    // Repeats the first point, so that a plain polyline draws a closed polygon.
    row->points[static_cast<size_t>(n)] = row->points[0];
}

// ---- Operations ----

void destroy(QueryDrawable *d) {
    QueryKiviat *k = self(d);
    // Done while the header and the rows still exist; the delete below ends both.
    for (auto &row : k->rows) QueryDrawable_FreeItemData(d, row->item.data);
    delete k;
}

QueryDrawable *copy(QueryDrawable *d) {
    const QueryKiviat *k = self(d);
    std::unique_ptr<QueryKiviat> c;
    // Without memory the copy is NULL after the message, and the item data
    // copied so far are given back.
    QueryDrawable *made = query::kernel::guard<QueryDrawable *>("QueryDrawable", nullptr, [&]() -> QueryDrawable * {
        c = std::make_unique<QueryKiviat>();
        // Needed early, since giving item data back after a failure goes through the copy's own
        // header. Centre and polygon points are not copied and stay at their initial values until
        // the copy is laid out.
        c->header = k->header;
        c->title = k->title;
        c->axisCount = k->axisCount;
        c->levelCount = k->levelCount;
        c->axisNames = k->axisNames;
        c->levels = k->levels;
        c->diagramWidth = k->diagramWidth;
        c->diagramHeight = k->diagramHeight;
        // The copy needs a format of its own, so that destroying one diagram leaves the other's
        // intact.
        if (k->labelFormat && !(c->labelFormat = QueryFormat_Copy(k->labelFormat))) return nullptr;
        for (const auto &row : k->rows) {
            QueryKiviatRow *n = newRow(c.get(), row->label, row->values.data());
            n->item.data = QueryDrawable_CopyItemData(d, row->item.data);
        }
        // From here the caller owns the copy. With c empty, the cleanup below is skipped.
        return &c.release()->header;
    });
    if (!made && c)
        for (auto &row : c->rows) QueryDrawable_FreeItemData(&c->header, row->item.data);
    return made;
}

const char *label(QueryDrawable *d) { return cstr(self(d)->title); }

int layout(QueryDrawable *d, int rect[4], QueryFontMetrics *fonts, int) {
    QueryKiviat *k = self(d);
    const query::chart::LabelFont f = query::chart::labelFont(fonts);
    const int bw = toInt(static_cast<double>(labelWidth(k)) * f.charWidth + 10);
    const int rh = f.lineHeight + 6;
    size_t longest = 0;
    for (const auto &name : k->axisNames) longest = std::max(longest, name.size());
    // Leaves room on the left for the longest axis name. With 8 characters 6 wide and a diagram
    // 200 wide, the centre is at 48 + 100 + 40 = 188; a name on the left ends 120 before it at 68
    // and so starts at 20.
    k->centerX = toInt(static_cast<double>(longest) * f.charWidth + k->diagramWidth / 2 + 40);
    k->centerY = toInt(k->diagramHeight / 2 + static_cast<double>(rh) + 100);
    // The top of the first legend row, below the ellipse and the names around it. Kept in double
    // so that a long legend cannot overflow before toInt.
    double y = k->centerY + k->diagramHeight / 2 + static_cast<double>(rh) + 40;
    for (auto &row : k->rows) {
        computePolygon(k, row.get());
        GraphX_Element &e = row->item.element;
        // The swatch starts at 20 and is two line heights wide, so the button begins 20 units
        // after it. QueryKiviat_Describe draws the swatch by the same measures, and both places
        // must change together.
        e.x = 2 * f.lineHeight + 40;
        e.y = toInt(y);
        e.width = bw;
        e.height = rh;
        y += rh;
    }
    rect[0] = 0;
    rect[1] = 0;
    // Twice the centre gives the right side the same room for names as the left, plus a margin of
    // 20. A longer title widens the picture.
    rect[2] = std::max(toInt(2.0 * k->centerX + 20), query::chart::titleExtent(fonts, cstr(k->title)));
    rect[3] = toInt(y + rh);
    k->header.width = rect[2];
    k->header.height = rect[3];
    return 0;
}

void click(QueryDrawable *d, int event, GraphX_Tree *canvas, int x, int y) {
    query::chart::clickItems(self(d), self(d)->rows, event, canvas, x, y);
}

// Drawn on the canvas and printed through the picture's one description
// (PostScript, a MIF anchored frame, an RTF group of drawing objects); the
// HTML report shows a Kiviat diagram as an EPS picture.
const QueryDrawableClass kKiviatClass = query::chart::chartClass<QueryKiviat, query::kiviat::asKiviat, destroy, copy,
                                                                 label, layout, click, QueryKiviat_Describe, 1>();

} // namespace

namespace query::kiviat {

double radiusShare(const float *L, int m, float v) {
    if (m < 1) return 0;
    const float lo = std::min(L[0], L[m - 1]), hi = std::max(L[0], L[m - 1]);
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    int j = m - 1;
    for (int i = 0; i + 1 < m; ++i) {
        const bool rising = L[i]<L[i + 1], falling = L[i]> L[i + 1];
        if ((rising && v < L[i + 1]) || (falling && v > L[i + 1])) {
            j = i;
            break;
        }
    }
    double f = 0;
    if (j < m - 1 && L[j] != L[j + 1]) f = (static_cast<double>(v) - L[j]) / (static_cast<double>(L[j + 1]) - L[j]);
    // Levels that do not run in one direction, or infinite levels, must not
    // move a point off its axis or out of the diagram.
    if (!(f >= 0)) f = 0;
    if (f > 1) f = 1;
    return (j + f) / m;
}

} // namespace query::kiviat

extern "C" {

void QueryKiviat_Describe(QueryKiviat *k, const QueryPictureOps *ops, void *ctx) {
    if (!k || !ops) return;
    query::kernel::guard("QueryKiviat_Describe", [&] {
        ops->frameStart(ctx, static_cast<int>(k->header.width), static_cast<int>(k->header.height));
        ops->title(ctx, shown(k->title), 40, 20);
        for (int i = 0; i < k->axisCount; ++i) {
            const WDraw_Point axis[2] = {{k->centerX, k->centerY}, axisEnd(k, i)};
            ops->polyline(ctx, axis, 2, -1, 0);
            // Names left of the centre end at their place, the others start there.
            const WDraw_Point at = namePlace(k, i);
            const int align = at.x < k->centerX ? QUERY_PICTURE_RIGHT : QUERY_PICTURE_LEFT;
            ops->text(ctx, k->axisNames[static_cast<size_t>(i)].c_str(), at.x, at.y, 0, QUERY_PICTURE_OWN_WIDTH,
                      align | QUERY_PICTURE_BASELINE);
        }
        const int m = k->levelCount;
        for (int j = 1; j < m; ++j)
            ops->arc(ctx, k->centerX, k->centerY, ringSize(j, k->diagramWidth, m), ringSize(j, k->diagramHeight, m),
                     0, 23040);
        const int lh = query::chart::labelFont(ops->fonts(ctx)).lineHeight;
        const int n = static_cast<int>(k->rows.size());
        for (int i = 0; i < n; ++i) {
            QueryKiviatRow *row = k->rows[static_cast<size_t>(i)].get();
            ops->polyline(ctx, row->points.data(), static_cast<int>(row->points.size()), i, n);
            // The legend: a swatch of the row's colour and its label button.
            ops->fillRectangle(ctx, 20, row->item.element.y + 3, 2 * lh, lh, i, n, 1);
            const GraphX_Element &e = row->item.element;
            ops->button(ctx, &row->item, formattedLabel(k, row).c_str(), 0, e.x, e.y, e.width, e.height);
        }
        ops->frameEnd(ctx);
    });
}

QueryKiviat *QueryKiviat_Create(const char *title, int axisCount, int levelCount, const char **axisNames,
                                const float *levels, int diagramWidth, int diagramHeight,
                                const char *labelFormatSpec) {
    if (axisCount < 1 || levelCount < 1 || !axisNames || !levels) return nullptr;
    return query::kernel::guard<QueryKiviat *>("QueryKiviat_Create", nullptr, [&]() -> QueryKiviat * {
        auto k = std::make_unique<QueryKiviat>();
        k->header.cls = &kKiviatClass;
        k->title = textOf(title);
        k->axisCount = axisCount;
        k->levelCount = levelCount;
        for (int i = 0; i < axisCount; ++i) k->axisNames.emplace_back(axisNames[i] ? axisNames[i] : "");
        k->levels.assign(levels, levels + static_cast<size_t>(axisCount) * levelCount);
        k->diagramWidth = query::chart::clampSize(diagramWidth);
        k->diagramHeight = query::chart::clampSize(diagramHeight);
        k->labelFormat = query_StringType->makeFormat(labelFormatSpec);
        if (!k->labelFormat) return nullptr; // the format said why
        return k.release();
    });
}

// A row that cannot be added gives its item data back, after the message.
void QueryKiviat_AddRow(QueryKiviat *kiviat, const char *label, const float *values, void *data) {
    if (!kiviat) return;
    const bool added = query::kernel::guard("QueryKiviat_AddRow", false, [&] {
        // The data are stored only once the row is in place. If making the label or the row fails,
        // no row refers to them and they can be given back below.
        newRow(kiviat, textOf(label), values)->item.data = data;
        return true;
    });
    if (!added) QueryDrawable_FreeItemData(&kiviat->header, data);
}

void QueryKiviat_Destroy(QueryKiviat *kiviat) {
    if (kiviat) kiviat->header.cls->destroy(&kiviat->header);
}

} // extern "C"

// kiviat.cpp - the Kiviat diagram drawable: axes from the centre of an
// ellipse, rings at the levels, one polygon per row, and a legend of colour
// swatches with label buttons below the diagram (see kiviat.h).
#include "drawables/kiviat.h"

#include "report/ps_string.h"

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

constexpr double kTurn = 6.283184;

QueryKiviat *self(QueryDrawable *d) { return static_cast<QueryKiviat *>(d); }

int labelWidth(const QueryKiviat *k) { return k->labelFormat ? k->labelFormat->width : 0; }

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
    auto *row = static_cast<QueryKiviatRow *>(reinterpret_cast<QueryItem *>(element));
    const QueryKiviat *k = static_cast<const QueryKiviat *>(row->owner);
    QueryItem_PaintButton(row, canvas, formattedLabel(k, row).c_str(), labelWidth(k), k->highlighted == row);
}

const GraphX_ElementClass kRowClass = {nullptr, QueryItem_Release, paintRow, nullptr, QueryItem_Pick};

QueryKiviatRow *newRow(QueryKiviat *k, const query::chart::Text &label, const float *values) {
    auto row = std::make_unique<QueryKiviatRow>();
    row->element.cls = &kRowClass;
    row->owner = k;
    row->label = label;
    row->values.assign(static_cast<size_t>(k->axisCount), CQL_NUMBER_UNDEF);
    if (values) std::copy(values, values + k->axisCount, row->values.begin());
    row->points.assign(static_cast<size_t>(k->axisCount) + 1, WDraw_Point{0, 0});
    k->rows.push_back(std::move(row));
    return k->rows.back().get();
}

void computePolygon(const QueryKiviat *k, QueryKiviatRow *row) {
    const int n = k->axisCount, m = k->levelCount;
    for (int i = 0; i < n; ++i) {
        const double r = query::kiviat::radiusShare(&k->levels[static_cast<size_t>(i) * m], m,
                                                    row->values[static_cast<size_t>(i)]);
        const double a = axisAngle(k, i);
        row->points[static_cast<size_t>(i)] = {k->centerX + toInt(r * k->diagramWidth / 2 * std::cos(a)),
                                               k->centerY + toInt(r * k->diagramHeight / 2 * std::sin(a))};
    }
    row->points[static_cast<size_t>(n)] = row->points[0];
}

// ---- Operations ----

void destroy(QueryDrawable *d) {
    QueryKiviat *k = self(d);
    for (auto &row : k->rows) QueryDrawable_FreeItemData(k, row->data);
    delete k;
}

QueryDrawable *copy(QueryDrawable *d) {
    const QueryKiviat *k = self(d);
    std::unique_ptr<QueryKiviat> c;
    try {
        c = std::make_unique<QueryKiviat>();
        static_cast<QueryDrawable &>(*c) = *k;
        c->title = k->title;
        c->axisCount = k->axisCount;
        c->levelCount = k->levelCount;
        c->axisNames = k->axisNames;
        c->levels = k->levels;
        c->diagramWidth = k->diagramWidth;
        c->diagramHeight = k->diagramHeight;
        if (k->labelFormat && !(c->labelFormat = QueryFormat_Copy(k->labelFormat))) return nullptr;
        for (const auto &row : k->rows) {
            QueryKiviatRow *n = newRow(c.get(), row->label, row->values.data());
            n->data = QueryDrawable_CopyItemData(d, row->data);
        }
        return c.release();
    } catch (const std::bad_alloc &) {
        if (c)
            for (auto &row : c->rows) QueryDrawable_FreeItemData(c.get(), row->data);
        return nullptr;
    }
}

const char *label(QueryDrawable *d) { return cstr(self(d)->title); }

int layout(QueryDrawable *d, int rect[4], QueryFontMetrics *fonts, int) {
    QueryKiviat *k = self(d);
    const query::chart::LabelFont f = query::chart::labelFont(fonts);
    const int bw = toInt(static_cast<double>(labelWidth(k)) * f.charWidth + 10);
    const int rh = f.lineHeight + 6;
    size_t longest = 0;
    for (const auto &name : k->axisNames) longest = std::max(longest, name.size());
    k->centerX = toInt(static_cast<double>(longest) * f.charWidth + k->diagramWidth / 2 + 40);
    k->centerY = toInt(k->diagramHeight / 2 + static_cast<double>(rh) + 100);
    double y = k->centerY + k->diagramHeight / 2 + static_cast<double>(rh) + 40;
    for (auto &row : k->rows) {
        computePolygon(k, row.get());
        row->element.x = 2 * f.lineHeight + 40;
        row->element.y = toInt(y);
        row->element.width = bw;
        row->element.height = rh;
        y += rh;
    }
    rect[0] = 0;
    rect[1] = 0;
    rect[2] = toInt(2.0 * k->centerX + 20);
    rect[3] = toInt(y + rh);
    k->width = rect[2];
    k->height = rect[3];
    return 0;
}

void draw(QueryDrawable *d, GraphX_Tree *canvas) {
    QueryKiviat *k = self(d);
    int rect[4] = {0, 0, 0, 0};
    layout(d, rect, query_view_fonts, 0);
    k->highlighted = nullptr;
    GraphX_SetVMargin(canvas, 3, 3);
    GraphX_SetHMargin(canvas, 5, 5);
    QueryDraw_DrawTitle(canvas, shown(k->title));

    for (int i = 0; i < k->axisCount; ++i) {
        const WDraw_Point axis[2] = {{k->centerX, k->centerY}, axisEnd(k, i)};
        GraphX_PolylineCreate(canvas, nullptr, axis, 2);
        const WDraw_Point at = namePlace(k, i);
        const bool leftOfCentre = at.x < k->centerX;
        GraphX_StringCreate(canvas, nullptr, at.x, at.y, k->axisNames[static_cast<size_t>(i)].c_str(),
                            leftOfCentre ? 2 : 0, 1);
    }
    const int m = k->levelCount;
    for (int j = 1; j < m; ++j)
        GraphX_ArcCreate(canvas, nullptr, k->centerX, k->centerY, ringSize(j, k->diagramWidth, m),
                         ringSize(j, k->diagramHeight, m), 0, 23040, 0);

    const int lh = query::chart::labelFont(query_view_fonts).lineHeight;
    const WDraw_AttrData *base = GraphX_GetAttrData(canvas);
    WDraw_AttrData colour = base ? *base : WDraw_AttrData{};
    for (size_t i = 0; i < k->rows.size(); ++i) {
        QueryKiviatRow *row = k->rows[i].get();
        QueryDraw_SetColor(&colour, static_cast<int>(i % 10));
        GraphX_PolylineCreate(canvas, &colour, row->points.data(), static_cast<int>(row->points.size()));
        GraphX_RectangleCreate(canvas, &colour, 20, row->element.y + 3, 2 * lh, lh, 1);
        GraphX_InsertElement(canvas, &row->element);
    }
}

void click(QueryDrawable *d, int event, GraphX_Tree *canvas, int x, int y) {
    QueryKiviat *k = self(d);
    try {
        std::vector<QueryItem *> items;
        items.reserve(k->rows.size());
        for (auto &row : k->rows) items.push_back(row.get());
        QueryDrawable_ClickItems(d, event, canvas, x, y, &k->highlighted, items.data(), items.size());
    } catch (const std::bad_alloc &) {
        QueryDrawable_ClearHighlight(canvas, &k->highlighted);
    }
}

void printPS(QueryDrawable *d, FILE *out) {
    QueryKiviat *k = self(d);
    const query::chart::LabelFont f = query::chart::labelFont(Query_PrintFonts());
    std::fprintf(out, "(%s) %d %d Title\n", Query_PSString(cstr(k->title)), 40, 20);
    for (int i = 0; i < k->axisCount; ++i) {
        const WDraw_Point end = axisEnd(k, i);
        std::fprintf(out, "%d %d %d %d 1 Lines\n", k->centerX, k->centerY, end.x, end.y);
        const std::string &name = k->axisNames[static_cast<size_t>(i)];
        WDraw_Point at = namePlace(k, i);
        if (at.x < k->centerX) at.x = toInt(at.x - static_cast<double>(name.size()) * f.charWidth);
        std::fprintf(out, "(%s) %d %d Label\n", Query_PSString(name.c_str()), at.x, at.y);
    }
    const int m = k->levelCount;
    for (int j = 1; j < m; ++j)
        std::fprintf(out, "%d %d %d %d 0 360 Arc\n", k->centerX, k->centerY, ringSize(j, k->diagramWidth, m) / 2,
                     ringSize(j, k->diagramHeight, m) / 2);
    for (size_t i = 0; i < k->rows.size(); ++i) {
        const QueryKiviatRow *row = k->rows[i].get();
        const double g = query::chart::greyLevel(i, k->rows.size());
        std::fprintf(out, "gs %f setgray 2 setlinewidth ", g);
        for (size_t p = row->points.size(); p-- > 0;) std::fprintf(out, "%d %d ", row->points[p].x, row->points[p].y);
        std::fprintf(out, "%d Lines gr\n", k->axisCount);
        std::fprintf(out, "%f %d %d %d %d FBRect\n", g, 20, row->element.y + 3, 2 * f.lineHeight, f.lineHeight);
        const GraphX_Element &e = row->element;
        std::fprintf(out, "(%s) %d %d %d %d Button\n", Query_PSString(formattedLabel(k, row).c_str()), e.x + 1,
                     e.y + 1, e.width - 2, e.height - 2);
    }
}

// The HTML report shows a Kiviat diagram as an EPS picture.
int writeHTML(QueryDrawable *, QueryReport *) { return 0; }
// The MIF and RTF frame forms come with those report writers; until then a
// Kiviat diagram writes nothing there.
int writeMIF(QueryDrawable *, QueryReport *) { return 1; }
int writeRTF(QueryDrawable *, QueryReport *) { return 1; }

namespace chart = query::chart;

const QueryDrawableClass kKiviatClass = {
    chart::guardedDestroy<destroy>,
    copy,
    label,
    chart::guardedLayout<layout>,
    chart::guardedDraw<draw>,
    click,
    chart::guardedPrintPS<printPS>,
    writeHTML,
    writeMIF,
    writeRTF,
};

}  // namespace

namespace query::kiviat {

double radiusShare(const float *L, int m, float v) {
    if (m < 1) return 0;
    const float lo = std::min(L[0], L[m - 1]), hi = std::max(L[0], L[m - 1]);
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    int j = m - 1;
    for (int i = 0; i + 1 < m; ++i) {
        const bool rising = L[i] < L[i + 1], falling = L[i] > L[i + 1];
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

}  // namespace query::kiviat

extern "C" {

QueryKiviat *QueryKiviat_Create(const char *title, int axisCount, int levelCount, const char **axisNames,
                                const float *levels, int diagramWidth, int diagramHeight,
                                const char *labelFormatSpec) {
    if (axisCount < 1 || levelCount < 1 || !axisNames || !levels) return nullptr;
    try {
        auto k = std::make_unique<QueryKiviat>();
        k->cls = &kKiviatClass;
        k->title = textOf(title);
        k->axisCount = axisCount;
        k->levelCount = levelCount;
        for (int i = 0; i < axisCount; ++i) k->axisNames.emplace_back(axisNames[i] ? axisNames[i] : "");
        k->levels.assign(levels, levels + static_cast<size_t>(axisCount) * levelCount);
        k->diagramWidth = query::chart::clampSize(diagramWidth);
        k->diagramHeight = query::chart::clampSize(diagramHeight);
        k->labelFormat = query_StringType->makeFormat(labelFormatSpec);
        if (!k->labelFormat) return nullptr;
        return k.release();
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void QueryKiviat_AddRow(QueryKiviat *kiviat, const char *label, const float *values, void *data) {
    if (!kiviat) return;
    try {
        newRow(kiviat, textOf(label), values)->data = data;
    } catch (const std::bad_alloc &) {
        QueryDrawable_FreeItemData(kiviat, data);
    }
}

void QueryKiviat_Destroy(QueryKiviat *kiviat) {
    if (kiviat) kiviat->cls->destroy(kiviat);
}

}  // extern "C"

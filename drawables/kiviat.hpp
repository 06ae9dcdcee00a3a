// kiviat.hpp - the library's own C++ side of drawables/kiviat.h: not part of the
// installed C face.
#ifndef QUERY_DRAWABLES_KIVIAT_HPP
#define QUERY_DRAWABLES_KIVIAT_HPP

#include "drawables/kiviat.h"

#include "drawables/chart_support.hpp"

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

/* One row: its label button (an item element), values and polygon. */
struct QueryKiviatRow {
    QueryItem item;
    query::chart::Text label;
    std::vector<float> values;       /* axisCount values */
    std::vector<WDraw_Point> points; /* axisCount + 1, the last equal to the first (set by layout) */
};

struct QueryKiviat {
    QueryDrawable header;
    query::chart::Text title;
    int axisCount = 0;
    int levelCount = 0;
    std::vector<std::string> axisNames;
    std::vector<float> levels; /* axis-major */
    int diagramWidth = 0;
    int diagramHeight = 0;
    QueryFormat *labelFormat = nullptr;
    std::vector<std::unique_ptr<QueryKiviatRow>> rows;
    QueryItem *highlighted = nullptr;
    int centerX = 0;
    int centerY = 0;

    QueryKiviat() = default;
    QueryKiviat(const QueryKiviat &) = delete;
    QueryKiviat &operator=(const QueryKiviat &) = delete;
    ~QueryKiviat() {
        if (labelFormat) QueryFormat_Destroy(labelFormat);
    }
};

// Both records are standard layout and begin with their base record, so a
// pointer to the base is a pointer to the record.
static_assert(std::is_standard_layout_v<QueryKiviatRow>);
static_assert(offsetof(QueryKiviatRow, item) == 0);
static_assert(std::is_standard_layout_v<QueryKiviat>);
static_assert(offsetof(QueryKiviat, header) == 0);

namespace query::kiviat {

/* The Kiviat diagram whose header `d` is (d from a Kiviat diagram's class). */
inline QueryKiviat *asKiviat(QueryDrawable *d) { return reinterpret_cast<QueryKiviat *>(d); }
/* The row whose item `item` is. */
inline QueryKiviatRow *asRow(QueryItem *item) { return reinterpret_cast<QueryKiviatRow *>(item); }

/* The share of the outer radius (0 .. (m-1)/m) of value v on an axis with
 * the m levels L. */
double radiusShare(const float *L, int m, float v);
} // namespace query::kiviat

#endif

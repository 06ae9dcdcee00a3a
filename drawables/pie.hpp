// pie.hpp - the library's own C++ side of drawables/pie.h: not part of the
// installed C face.
#ifndef QUERY_DRAWABLES_PIE_HPP
#define QUERY_DRAWABLES_PIE_HPP

#include "drawables/pie.h"

#include "drawables/chart_support.hpp"

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

/* One slice: its label button (an item element) and its angles. */
struct QueryPieSlice {
    QueryItem item;
    std::string label;
    float value = 0;
    int startAngle = 0; /* set by layout */
    int extent = 0;
};

struct QueryPie {
    QueryDrawable header;
    query::chart::Text title;
    int pieWidth = 0;
    int pieHeight = 0;
    QueryFormat *labelFormat = nullptr;
    std::vector<std::unique_ptr<QueryPieSlice>> slices;
    QueryItem *highlighted = nullptr;
    float total = 0;
    /* Rebuilt by layout: upper right, upper left, lower left, lower right,
     * each running from the horizontal axis outwards. */
    std::vector<QueryPieSlice *> quadrants[4];
    int centerX = 0;
    int centerY = 0;

    QueryPie() = default;
    QueryPie(const QueryPie &) = delete;
    QueryPie &operator=(const QueryPie &) = delete;
    ~QueryPie() {
        if (labelFormat) QueryFormat_Destroy(labelFormat);
    }
};

// Both records are standard layout and begin with their base record, so a
// pointer to the base is a pointer to the record.
static_assert(std::is_standard_layout_v<QueryPieSlice>);
static_assert(offsetof(QueryPieSlice, item) == 0);
static_assert(std::is_standard_layout_v<QueryPie>);
static_assert(offsetof(QueryPie, header) == 0);

namespace query::pie {

/* The pie chart whose header `d` is (d from a pie chart's class). */
inline QueryPie *asPie(QueryDrawable *d) { return reinterpret_cast<QueryPie *>(d); }
/* The slice whose item `item` is. */
inline QueryPieSlice *asSlice(QueryItem *item) { return reinterpret_cast<QueryPieSlice *>(item); }

} // namespace query::pie

#endif

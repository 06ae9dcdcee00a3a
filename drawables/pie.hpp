// pie.hpp - the library's own C++ side of drawables/pie.h: not part of the
// installed C face.
#ifndef QUERY_DRAWABLES_PIE_HPP
#define QUERY_DRAWABLES_PIE_HPP

#include "drawables/pie.h"

#include "drawables/chart_support.hpp"

#include <memory>
#include <string>
#include <vector>

/* One slice: its label button (an item element) and its angles. */
struct QueryPieSlice : QueryItem {
    std::string label;
    float value = 0;
    int startAngle = 0; /* set by layout */
    int extent = 0;
};

struct QueryPie : QueryDrawable {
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

#endif

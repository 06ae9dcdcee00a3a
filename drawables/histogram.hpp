// histogram.hpp - the library's own C++ side of drawables/histogram.h: not part of the
// installed C face.
#ifndef QUERY_DRAWABLES_HISTOGRAM_HPP
#define QUERY_DRAWABLES_HISTOGRAM_HPP

#include "drawables/histogram.h"

#include "drawables/chart_support.hpp"

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

/* One group: its label button (an item element) and its values. */
struct QueryHistoBar {
    QueryItem item;
    std::string label;
    std::vector<float> values; /* valueCount values; CQL_NUMBER_UNDEF or NaN: missing */
};

struct QueryHisto {
    QueryDrawable header;
    query::chart::Text title;
    int valueCount = 0;
    query::chart::Text extraLabel; /* kept and copied, shown by no output */
    int barWidth = 0;
    query::chart::Text axisLabel;
    int tickHeight = 0;
    QueryFormat *valueFormat = nullptr;
    float minimum = 0, maximum = 0, step = 0;
    std::vector<std::unique_ptr<QueryHistoBar>> groups;
    QueryItem *highlighted = nullptr;
    /* Set by layout. */
    int axisX = 0;
    int axisBottom = 0;
    int ticks = 0; /* axis steps; 0 when the scale is not valid */
    bool scaleValid = false;
    size_t maxLabelLength = 0;
    int charsPerLine = 1;
    int labelLines = 0;

    QueryHisto() = default;
    QueryHisto(const QueryHisto &) = delete;
    QueryHisto &operator=(const QueryHisto &) = delete;
    ~QueryHisto() {
        if (valueFormat) QueryFormat_Destroy(valueFormat);
    }
};

// Both records are standard layout and begin with their base record, so a
// pointer to the base is a pointer to the record.
static_assert(std::is_standard_layout_v<QueryHistoBar>);
static_assert(offsetof(QueryHistoBar, item) == 0);
static_assert(std::is_standard_layout_v<QueryHisto>);
static_assert(offsetof(QueryHisto, header) == 0);

namespace query::histogram {

/* The histogram whose header `d` is (d from a histogram's class). */
inline QueryHisto *asHisto(QueryDrawable *d) { return reinterpret_cast<QueryHisto *>(d); }
/* The group whose item `item` is. */
inline QueryHistoBar *asGroup(QueryItem *item) { return reinterpret_cast<QueryHistoBar *>(item); }

/* How one value is drawn in its group. */
struct Bar {
    enum Kind { None, Normal, Over, Under, LabelOnly } kind = None;
    int left = 0, y = 0, width = 0, height = 0; /* absolute, for Normal, Over and Under */
};
/* The bar of value i of a group at x position gx (after layout). */
Bar barOf(const QueryHisto *h, int gx, int i, float v);
/* The group's value line: the values printed above the plot. */
std::string valueLine(const QueryHisto *h, const QueryHistoBar *group);

} // namespace query::histogram

#endif

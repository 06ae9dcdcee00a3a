/*
 * histogram.h - the histogram drawable: a bar chart of groups.
 *
 * Each row is one group with a label and a fixed number of values, drawn as
 * that many adjacent bars over one vertical axis with a fixed scale
 * (minimum, maximum, step; tickHeight device units per step). A group's label
 * is a clickable button under its bars. Values above the maximum are drawn as
 * bars reaching 20 units over the axis top with their numbers printed above
 * the plot; values below the minimum are 4-unit stubs under the baseline;
 * undefined values (2147483648.0 or NaN) leave a gap.
 *
 * Scales that give no meaningful axis: a step that is not a finite number
 * above 0, a maximum below the minimum, a minimum or maximum that is not
 * finite, a tickHeight below 1, or an axis of more than 10000 steps or more
 * than 10000000 units. Such a histogram has an axis of zero height with no
 * ticks and draws no bars; every defined value is printed in its group's
 * value line above the plot instead, so no number is lost.
 */
#ifndef QUERY_DRAWABLES_HISTOGRAM_H
#define QUERY_DRAWABLES_HISTOGRAM_H

#include "drawables/drawable.h"
#include "drawables/picture.h"
#include "values/types.h"

#ifdef __cplusplus
#include "drawables/chart_support.hpp"

#include <memory>
#include <string>
#include <vector>
extern "C" {
#endif

typedef struct QueryHisto QueryHisto;

/* A new histogram. Texts are copied (NULL stays NULL); valueFormatSpec is a
 * number column width specification ("8.2": width 8, 2 decimals) used for
 * tick and value labels. valueCount below 0 counts as 0. */
QueryHisto *QueryHisto_Create(const char *title, int valueCount, const char *extraLabel, int barWidth,
                              const char *axisLabel, int tickHeight, const char *valueFormatSpec,
                              float minimum, float maximum, float step);
/* Appends a group: a copy of `label` (NULL counts as ""), a copy of
 * valueCount values (NULL: all undefined) and `data` (kept, given back
 * through the free callback when the histogram is destroyed). */
void QueryHisto_AddRow(QueryHisto *h, const char *label, const float *values, void *data);
/* The destroy operation. NULL is ignored. */
void QueryHisto_Destroy(QueryHisto *h);
/* Describes the histogram as laid out last (with ops->fonts(ctx)) on a
 * picture target: the one picture behind draw, printPS and the frame forms. */
void QueryHisto_Describe(QueryHisto *h, const QueryPictureOps *ops, void *ctx);

#ifdef __cplusplus
}

/* One group: its label button (an item element) and its values. */
struct QueryHistoBar : QueryItem {
    std::string label;
    std::vector<float> values; /* valueCount values; CQL_NUMBER_UNDEF or NaN: missing */
};

struct QueryHisto : QueryDrawable {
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
    int ticks = 0;          /* axis steps; 0 when the scale is not valid */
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

namespace query::histogram {

/* How one value is drawn in its group. */
struct Bar {
    enum Kind { None, Normal, Over, Under, LabelOnly } kind = None;
    int left = 0, y = 0, width = 0, height = 0; /* absolute, for Normal, Over and Under */
};
/* The bar of value i of a group at x position gx (after layout). */
Bar barOf(const QueryHisto *h, int gx, int i, float v);
/* The group's value line: the values printed above the plot. */
std::string valueLine(const QueryHisto *h, const QueryHistoBar *group);

}  // namespace query::histogram
#endif

#endif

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

#include "query/api.h"
#include "drawables/drawable.h"
#include "drawables/picture.h"
#include "values/types.h"

QUERY_BEGIN_DECLS

typedef struct QueryHisto QueryHisto;

/* A new histogram. Texts are copied (NULL stays NULL); valueFormatSpec is a
 * number column width specification ("8.2": width 8, 2 decimals) used for
 * tick and value labels. valueCount below 0 counts as 0. */
QueryHisto *QueryHisto_Create(const char *title, int valueCount, const char *extraLabel, int barWidth,
                              const char *axisLabel, int tickHeight, const char *valueFormatSpec, float minimum,
                              float maximum, float step);
/* Appends a group: a copy of `label` (NULL counts as ""), a copy of
 * valueCount values (NULL: all undefined) and `data` (kept, given back
 * through the free callback when the histogram is destroyed). */
void QueryHisto_AddRow(QueryHisto *h, const char *label, const float *values, void *data);
/* The destroy operation. NULL is ignored. */
void QueryHisto_Destroy(QueryHisto *h);
/* Describes the histogram as laid out last (with ops->fonts(ctx)) on a
 * picture target: the one picture behind draw, printPS and the frame forms. */
void QueryHisto_Describe(QueryHisto *h, const QueryPictureOps *ops, void *ctx);

QUERY_END_DECLS

/* The library's own C++ side of these declarations (not installed). */
#if defined(__cplusplus) && defined(QUERY_INTERNAL)
#include "drawables/histogram.hpp"
#endif

#endif

/*
 * pie.h - the pie chart drawable.
 *
 * Each row is a slice proportional to its value, with the row's label as a
 * clickable button outside the pie next to its slice. Angles are integers in
 * 64ths of a degree, counter-clockwise from 3 o'clock (a full turn is 23040).
 * Labels are sorted into the four quadrants by the middle angle of their
 * slice and pushed apart within each quadrant so that they never overlap.
 *
 * Values below 0, NaN and infinite values add no slice. When the values add
 * up to 0 (all slices of value 0, or none) or their sum is not finite, the
 * angles have no meaning: every slice then gets start 0 and extent 0, so the
 * pie shows no filled area and all labels stack at the 3 o'clock position,
 * upwards from the horizontal axis.
 */
#ifndef QUERY_DRAWABLES_PIE_H
#define QUERY_DRAWABLES_PIE_H

#include "query/api.h"
#include "drawables/drawable.h"
#include "drawables/picture.h"
#include "values/types.h"

QUERY_BEGIN_DECLS

typedef struct QueryPie QueryPie;

#define QUERY_PIE_FULL_TURN 23040

/* A new pie chart: the title is copied (NULL stays NULL); the pie's ellipse
 * is pieWidth x pieHeight (each kept within 0 .. 1000000); labelFormatSpec is a string column width
 * specification (label characters, default 20). */
QueryPie *QueryPie_Create(const char *title, int pieWidth, int pieHeight, const char *labelFormatSpec);
/* Appends a slice with a copy of `label` (NULL counts as ""), `value` and
 * `data` (kept, given back through the free callback when the pie is
 * destroyed), and adds the value to the total. Returns 1 when the slice was
 * added; 0 for a value below 0, NaN or infinite: nothing is added and the
 * caller keeps `data`. */
int QueryPie_AddRow(QueryPie *pie, const char *label, float value, void *data);
/* The destroy operation. NULL is ignored. */
void QueryPie_Destroy(QueryPie *pie);
/* Describes the pie chart as laid out last (with ops->fonts(ctx)) on a
 * picture target: the one picture behind draw, printPS and the frame forms. */
void QueryPie_Describe(QueryPie *pie, const QueryPictureOps *ops, void *ctx);

QUERY_END_DECLS

/* The library's own C++ side of these declarations (not installed). */
#if defined(__cplusplus) && defined(QUERY_INTERNAL)
#include "drawables/pie.hpp"
#endif

#endif

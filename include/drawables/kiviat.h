/*
 * kiviat.h - the Kiviat (radar) diagram drawable.
 *
 * Every metric is an axis from the centre of an ellipse; axis 0 points right
 * and the others follow clockwise on screen. Every row is a closed polygon
 * through its values on the axes. Each axis has its own scale, a list of
 * levelCount levels running in one direction (rising or falling): level j
 * lies on ring j, so the first level is at the centre and the last at
 * (levelCount - 1) / levelCount of the outer ellipse, and a value is placed
 * by the band between two levels it falls in. Values outside the levels are
 * clamped to them. Each row has a colour swatch and a clickable label button
 * below the diagram.
 */
#ifndef QUERY_DRAWABLES_KIVIAT_H
#define QUERY_DRAWABLES_KIVIAT_H

#include "query/api.h"
#include "drawables/drawable.h"
#include "drawables/picture.h"
#include "values/types.h"

QUERY_BEGIN_DECLS

typedef struct QueryKiviat QueryKiviat;

/* A new Kiviat diagram of axisCount axes with levelCount levels each. Names
 * (NULL entries count as "") and levels (axisCount x levelCount floats, the
 * levels of axis 0 first) are copied; labelFormatSpec is a string column
 * width specification for the row labels. The diagram sizes are kept within
 * 0 .. 1000000. NULL when axisCount or levelCount
 * is below 1 or an array is missing. */
QueryKiviat *QueryKiviat_Create(const char *title, int axisCount, int levelCount, const char **axisNames,
                                const float *levels, int diagramWidth, int diagramHeight,
                                const char *labelFormatSpec);
/* Appends a row with a copy of `label` (may be NULL: shown as "undef"), a
 * copy of axisCount values (NULL: all undefined) and `data` (kept, given back
 * through the free callback when the diagram is destroyed). */
void QueryKiviat_AddRow(QueryKiviat *kiviat, const char *label, const float *values, void *data);
/* The destroy operation. NULL is ignored. */
void QueryKiviat_Destroy(QueryKiviat *kiviat);
/* Describes the Kiviat diagram as laid out last (with ops->fonts(ctx)) on a
 * picture target: the one picture behind draw, printPS and the frame forms. */
void QueryKiviat_Describe(QueryKiviat *kiviat, const QueryPictureOps *ops, void *ctx);

QUERY_END_DECLS

/* The library's own C++ side of these declarations (not installed). */
#if defined(__cplusplus) && defined(QUERY_INTERNAL)
#include "drawables/kiviat.hpp"
#endif

#endif

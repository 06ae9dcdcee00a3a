/*
 * shapes.h - node shapes: sets of small vector icons, read from shapes files
 * or made in code, drawn on a device and written as PostScript.
 *
 * Icon n is the shape of the graph nodes of type n. Icon coordinates are
 * given in percent of the set's box (boxWidth x boxHeight) and stored in box
 * units, shifted by the margins; an icon's natural size is the box plus the
 * margins (width x height). Before drawing, a set is resized to the scale of
 * the laid-out graph. A type outside the icons draws icon 0; a set without
 * icons draws nothing.
 *
 * Shapes file (tokens of the kernel lexer; "--" starts a comment; keywords
 * upper case):
 *   QUERY_ICONS VERSION 1
 *   NAME = name   BOX = ( w , h )   MARGIN = ( left , right , bottom , top )
 *   ICON n [NAME = name]
 *     LINE [FILLED] ( { x , y } , { dx , dy } ... )      1 to 16 points
 *     ARC [FILLED] ( x , y , w , h , start , extent )    angles in degrees
 *   END ICON
 *   ...
 *   END
 * Polyline points after the first are moves from the point before.
 */
#ifndef QUERY_GRAPH_SHAPES_H
#define QUERY_GRAPH_SHAPES_H

#include "query/api.h"
#include <stdio.h>

#include "drawables/drawable.h"
#include "platform/kernel.h"
#include "platform/toolkit.h"

QUERY_BEGIN_DECLS

/* The largest icon number, and the most points of a polyline in a file. */
#define QUERY_SHAPES_MAX_ICON 65534
#define QUERY_SHAPES_MAX_POINTS 16

#define QUERY_SHAPE_LINES 0
#define QUERY_SHAPE_ARC 1

/* A polyline element. points: count (x, y) pairs, the first relative to the
 * icon origin (margins added), each further one a move from the one before;
 * scaledPoints: the same after the last resize. */
typedef struct ShapeLines {
    int kind; /* QUERY_SHAPE_LINES */
    int filled;
    int count;
    int *points;
    int *scaledPoints;
} ShapeLines;

/* An arc element: the box (x, y, width, height) of its ellipse, margins
 * added, and its angles in 64ths of a degree; then the scaled six. */
typedef struct ShapeArc {
    int kind; /* QUERY_SHAPE_ARC */
    int filled;
    int x, y, width, height, start, extent;
    int sx, sy, swidth, sheight, sstart, sextent;
} ShapeArc;

typedef struct QueryShapeIcon QueryShapeIcon; /* the elements of one icon */

typedef struct QueryShapes QueryShapes;
struct QueryShapes {
    char *name;
    int marginLeft, marginTop;
    int boxWidth, boxHeight;
    int width, height;
    /* One entry per icon number: its elements, and its name (NULL when
     * removed). Both lists have iconCount entries. */
    int iconCount;
    QueryShapeIcon **icons;
    char **iconNames;
};

/* A list of icon names (entries may be NULL), owned by the caller. */
typedef struct QueryShapeNames {
    int count;
    char **names;
} QueryShapeNames;

/* Where a shapes file is wrong: the input's name, line and column (from 1)
 * of the offending token and what was expected. */
typedef void (*QueryShapes_ErrorCallback)(const char *source, int line, int column, const char *reason);

QueryShapes *QueryShapes_Create(int marginLeft, int marginTop, int boxWidth, int boxHeight, int width, int height);
/* Reads a shapes file from `source`. NULL for a NULL source (no callback) or a
 * wrong file (after the callback, when given). */
QueryShapes *QueryShapes_Parse(CIO_Input *source, QueryShapes_ErrorCallback errorCallback);
QueryShapeNames *QueryShapes_GetNames(QueryShapes *shapes);
void QueryShapes_FreeNames(QueryShapeNames *names);
/* Icon `index` made to exist (slot rule), its name replaced by a copy of
 * `name` (NULL removes it). An index outside 0 .. 65534 is refused (0). */
int QueryShapes_SetName(QueryShapes *shapes, int index, const char *name);
/* Appends a polyline of `count` points (pairs) to icon `index`; 0 when
 * refused (index out of range, count below 1). */
int QueryShapes_LinesAdd(QueryShapes *shapes, int index, int filled, int count, const int *points);
/* Appends an arc of the six values x, y, width, height, start, extent. */
int QueryShapes_ArcAdd(QueryShapes *shapes, int index, int filled, const int *values);
void ShapeArc_Destroy(ShapeArc *arc);
QueryShapes *QueryShapes_Copy(QueryShapes *shapes);
void QueryShapes_Destroy(QueryShapes *shapes);
void QueryShapes_Resize(QueryShapes *shapes, int naturalWidth, int scaledWidth, int naturalHeight, int scaledHeight);
/* The elements of icon `index` (0 when it has none or does not exist). */
int QueryShapes_ElementCount(const QueryShapes *shapes, int index);
/* Element `i` of icon `index`: a ShapeLines or ShapeArc (read its kind). */
const void *QueryShapes_Element(const QueryShapes *shapes, int index, int i);

void QueryShapes_DrawShape(QueryShapes *shapes, int index, WDraw_Dev *device, WDraw_Attr *lineAttribute,
                           WDraw_Attr *fillAttribute, int x, int y);
/* PostScript through the picture vocabulary; grey is taken to the nearest
 * tenth from 0.0 to 0.9. */
void QueryShapes_PrintShape(QueryShapes *shapes, int index, FILE *stream, int x, int y, float grey);
/* Icon `index` at (x, y) through a picture target (drawables/picture.h),
 * filled elements in the colour of series `series` of `seriesCount`. */
struct QueryPictureOps;
void QueryShapes_Describe(QueryShapes *shapes, int index, const struct QueryPictureOps *ops, void *ctx, int x, int y,
                          int series, int seriesCount);
/* Icon `index` at (x, y) as MIF drawing objects appended to `buffer`
 * (normally a MIF report's frameFlow, while a frame is open) and as RTF
 * drawing objects of an RTF report's open frame: filled polylines become
 * closed polygons and filled arcs pie slices, both with fill pattern or
 * colour number `fill` (0 to 9, as the vocabulary's series of 10), other
 * elements outlines only. */
struct QueryMifBuffer;
struct QueryReport;
void QueryShapes_GenerateMIF(QueryShapes *shapes, int index, struct QueryMifBuffer *buffer, int x, int y, int fill);
void QueryShapes_GenerateRTF(QueryShapes *shapes, int index, struct QueryReport *report, int x, int y, int fill);

QUERY_END_DECLS

#endif

/*
 * picture_mif.h - the MIF target of the picture vocabulary (picture.h): a
 * described picture becomes one anchored frame of a MIF report, drawn with
 * the QueryReport_Mif* functions.
 *
 * frameStart opens the frame (QueryReport_MifFrameStart: the current drawing
 * scale, shrunk for a frame wider than 504 points) and frameEnd closes it
 * with the caption given to the context. Fonts: Query_PrintFonts(). Series
 * colours are MIF fill and pen patterns: series i is pattern i mod 10, no
 * series (black) pattern 0. Texts are placed at their baselines as print
 * targets place them; left, centred and right texts become MIF text lines of
 * that alignment at the box's left edge, middle and right edge, so the
 * program that shows the document aligns them with its own font. Series
 * polylines are drawn 3 units wide in their pen pattern. Filled polygons are
 * MIF polygons with their fill pattern; dashed polylines carry a dashed pen
 * of their own.
 */
#ifndef QUERY_REPORT_PICTURE_MIF_H
#define QUERY_REPORT_PICTURE_MIF_H

#include "query/api.h"
#include "drawables/picture.h"
#include "report/mif.h"
#include "report/report.h"

QUERY_BEGIN_DECLS

/* Context of the MIF target: the report and the caption of the frame, and
 * optionally the buffer the drawing objects go to. */
typedef struct QueryPictureMIF {
    QueryReport *report;    /* a MIF report (other reports: nothing is written) */
    const char *caption;    /* the frame's caption paragraph (NULL: empty) */
    QueryMifBuffer *buffer; /* where objects go; NULL: the report's frameFlow */
} QueryPictureMIF;

extern const QueryPictureOps query_picture_mif_ops;

QUERY_END_DECLS

#endif

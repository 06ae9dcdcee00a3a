/*
 * target.h - output targets as the drawables see them: the picture and
 * block operations of one output format with the context both take.
 *
 * A drawable kind describes itself once (its picture through picture.h, its
 * running content through block.h); its output operations printPS,
 * writeHTML, writeMIF and writeRTF are the shared adapters that open the
 * target of the stream or report they are given, run the description on it
 * and close it. The drawables do not know the formats: each opener below is
 * declared here and implemented by the report module, in the one file that
 * writes its format (report/ps_target.cpp, html_target.cpp, mif_target.cpp,
 * rtf_target.cpp).
 */
#ifndef QUERY_DRAWABLES_TARGET_H
#define QUERY_DRAWABLES_TARGET_H

#include "query/api.h"
#include <stdio.h>

#include "drawables/block.h"
#include "drawables/drawable.h"
#include "drawables/picture.h"

QUERY_BEGIN_DECLS

struct QueryMifBuffer; /* the MIF writer's growable text */

/* An open target: its operation tables (NULL for a vocabulary the format
 * does not take here, e.g. pictures in HTML, which become EPS pictures), the
 * context both take, and how the context is released. */
typedef struct QueryTarget {
    const QueryPictureOps *picture;
    const QueryBlockOps *block;
    void *context;
    void (*close)(void *context);
} QueryTarget;

/* Each opener fills *target and returns 1, or returns 0 with *target
 * emptied when there is nothing to write to (no stream, a report of another
 * format, no memory). */

/* PostScript on `out`: bytes are collected and reach the stream at the
 * latest when the target is closed. */
int QueryTarget_OpenPS(QueryTarget *target, FILE *out);
/* The current page of an HTML report. */
int QueryTarget_OpenHTML(QueryTarget *target, QueryReport *report);
/* A MIF report; its frames are captioned `caption`. With `buffer` the
 * picture's objects go there instead of the report's frame section (and
 * report may be NULL). */
int QueryTarget_OpenMIF(QueryTarget *target, QueryReport *report, struct QueryMifBuffer *buffer,
                        const char *caption);
/* An RTF report; its frames are captioned `caption` unless the picture
 * has a title of its own. */
int QueryTarget_OpenRTF(QueryTarget *target, QueryReport *report, const char *caption);
/* Releases an opened target (an emptied one is ignored). */
void QueryTarget_Close(QueryTarget *target);

/* ---- Whole pictures on the PostScript path (implemented by the PostScript
 * module, for drawables that print themselves outside a report's flow) ---- */

/* Lays `d` out whole (mode 0, print fonts) in an area of width x height and
 * prints it as the next item of a PostScript document on `out`, placed as
 * the report writer places every piece (Query_StartPSItem with the page
 * counters, printPS, Query_StopPSItem). NULL d or out: nothing. */
void QueryTarget_PlacePS(QueryDrawable *d, FILE *out, int width, int height, int landscape, int separateScale,
                         int *pageNumber, int *pageY);
/* Writes `d` as the EPS picture `file` (also its title): once the file is
 * created, with `layout` non-zero d is laid out whole (mode 0, print fonts)
 * into rect (given as {0, 0, width, height} of the area, left as the
 * layout's extent), else rect is its extent from the caller's layout; then
 * the EPS header with that bounding box, the printPS form and the trailer.
 * The bytes go to a scratch file beside `file`, renamed to it when whole
 * (as every report file: QueryReport_FileOpenWrite); a failure removes them
 * and leaves an earlier `file` as it was. 0 when written; 1 when the file
 * cannot be created (nothing is laid out or written, errno says why); 2 when
 * it was not written whole; 3 when it (or its directory) was removed before
 * it was complete. Says nothing itself: callers report in their own words. */
int QueryTarget_WriteEPS(QueryDrawable *d, const char *file, int rect[4], int layout, int landscape,
                         int separateScale);

QUERY_END_DECLS

/* The library's own C++ side of these declarations (not installed). */
#if defined(__cplusplus) && defined(QUERY_INTERNAL)
#include "drawables/target.hpp"
#endif

#endif

/*
 * mif.h - MIF 5.00 reports: a text flow of tagged paragraphs, anchored
 * frames holding drawings, and tables.
 *
 * MIF wants the tables and the frames in sections of their own before the
 * text flow that anchors them, so the writer collects three sections in
 * memory (tableFlow, frameFlow, textFlow) and writes them, in that order,
 * when the report ends. The buffers are chains of blocks: appending never
 * moves what was written, so memory stays linear in the output.
 *
 * Drawables write themselves through their writeMIF operation, which runs
 * their description on the MIF target (mif_target.cpp, opened with
 * QueryTarget_OpenMIF) and so reaches the drawing functions below: a picture
 * opens an anchored frame
 * (QueryReport_MifFrameStart), draws text lines, polylines, rectangles,
 * ellipses and arcs into the report's frameFlow, and closes it with a caption
 * (QueryReport_MifFrameStop); a table is anchored with
 * QueryReport_MifTableInsert and written into tableFlow.
 *
 * Coordinates: drawing functions are given drawable units and write points:
 * every coordinate is multiplied by the current drawing scale (0.7 points per
 * unit, or less for a frame that would be wider than maxFrameWidth = 504
 * points) and printed with one decimal and the unit "pt". The scale is
 * process-wide: one frame is drawn at a time.
 *
 * Texts are Latin-1 bytes. QueryReport_MifString writes them as MIF string
 * elements with MIF's escapes; the accented letters and the no-break space
 * become their codes in the MIF character set, the other bytes above 127
 * likewise or, for the few characters that set lacks, a plain ASCII
 * spelling; control bytes other than tab and line end become blanks, so the
 * file is plain ASCII whatever the text holds.
 *
 * Ids: frame n (from 1) has the ID n and table n the TblID n; the objects of
 * frame n belong to one group whose ID is QUERY_MIF_GROUP_ID_BASE + n, so no
 * two objects of a document share an ID.
 */
#ifndef QUERY_REPORT_MIF_H
#define QUERY_REPORT_MIF_H

#include "query/api.h"
#include <stddef.h>

#include "drawables/drawable.h"
#include "report/report.h"

QUERY_BEGIN_DECLS

/* ---- Growable text buffers ---------------------------------------------------- */

/* A growable text: blocks appended to, never moved. */
typedef struct QueryMifBuffer QueryMifBuffer;

/* A new empty buffer, or NULL when memory is exhausted. */
QueryMifBuffer *QueryMifBuffer_Create(void);
void QueryMifBuffer_Destroy(QueryMifBuffer *b);
/* Appends n bytes (a NULL buffer or text does nothing). */
void QueryMifBuffer_Append(QueryMifBuffer *b, const char *text, size_t n);
/* 1 when an append failed for want of memory (the text is then incomplete). */
int QueryMifBuffer_Failed(const QueryMifBuffer *b);

/* ---- The report ------------------------------------------------------------------- */

/* The objects of frame n belong to the group with this ID + n. */
#define QUERY_MIF_GROUP_ID_BASE 1000000000

/* The MIF report: the common part, then the writer's own fields. */
typedef struct QueryMifReport {
    QueryReport common;
    int tableCount;                         /* tables inserted so far; the next table's id is this + 1 */
    QueryMifBuffer *tableFlow;              /* content of the "<Tbls" section */
    int frameCount;                         /* frames opened so far; the next frame's id is this + 1 */
    QueryMifBuffer *frameFlow;              /* content of the "<AFrames" section */
    QueryMifBuffer *textFlow;               /* content of the "<TextFlow" section */
    int pageTopPending;                     /* 1 after a page break: the next paragraph goes to a page top */
    float maxFrameWidth;                    /* widest frame allowed, in points (504) */
    float frameScale;                       /* points per drawable unit in the current frame (0.7) */
    struct QueryMifAnchors *pendingAnchors; /* anchor names waiting for the next paragraph line */
    char *fileName;                         /* for messages */
} QueryMifReport;

/* The MIF report behind `report`, or NULL when it is not one. */
QueryMifReport *QueryReport_Mif(QueryReport *report);

/* The writer's create function (declared in report.h too): writes the two
 * header lines, and the title (NULL: none) as a paragraph of style "Title".
 * NULL when the file cannot be created ("query:CqlCannotWriteFile"). */
QueryReport *QueryReport_CreateMIF(const char *fileName, const char *title);

/* Inserts an anchored frame for a picture of width x height drawable units
 * in the text flow and opens its definition in frameFlow; sets the current
 * drawing scale (shrunk so that the frame is at most maxFrameWidth wide). */
void QueryReport_MifFrameStart(QueryReport *report, int width, int height);
/* Closes the open frame, writes its caption paragraph and sets the scale back
 * to 0.7. */
void QueryReport_MifFrameStop(QueryReport *report, const char *caption);
/* Inserts a table anchor paragraph; returns the new table's id, which the
 * table then gives its table in tableFlow (0 when report is not MIF). */
int QueryReport_MifTableInsert(QueryReport *report);

/* ---- Drawing functions (normally on the report's frameFlow) ----------------------- */

/* The current drawing scale, points per drawable unit. */
float QueryReport_MifScale(void);

/* Pen pattern (negative: 0) and width in units (negative: 0.5 points). */
void QueryReport_MifPen(QueryMifBuffer *b, int width, int pen);
/* The picture's title line at (40, title font size + 20). */
void QueryReport_MifTitle(QueryMifBuffer *b, const char *text);
void QueryReport_MifLine(QueryMifBuffer *b, int x1, int y1, int x2, int y2);
/* count points given as pairs x, y; fill is a MIF fill pattern, negative for
 * none (15). Fewer than one point writes nothing. */
void QueryReport_MifPolyline(QueryMifBuffer *b, const int *points, int count, int fill);
void QueryReport_MifRect(QueryMifBuffer *b, int x, int y, int width, int height, int fill);
void QueryReport_MifEllipse(QueryMifBuffer *b, int cx, int cy, int width, int height, int fill);
/* Angles in degrees, counter-clockwise from 3 o'clock (non-finite: 0). */
void QueryReport_MifArc(QueryMifBuffer *b, int cx, int cy, int width, int height, float startDegrees,
                        float extentDegrees, int fill);
/* A text line at (x, y): align 1 centred, 2 right, otherwise left. */
void QueryReport_MifText(QueryMifBuffer *b, const char *text, int x, int y, int align);
/* A framed button with its text in lines of at most charsPerLine bytes
 * (below 1 counts as 1). */
void QueryReport_MifButton(QueryMifBuffer *b, const char *text, int charsPerLine, int x, int y, int width,
                           int height);
/* Appends a MIF string element of text (at most length bytes, stopping at
 * the NUL; length -1: the whole text). A tab becomes a Tab character
 * element, a line end a hard return that continues in a new paragraph line.
 * For texts inside a paragraph line. */
void QueryReport_MifString(QueryMifBuffer *b, const char *text, int length);

QUERY_END_DECLS

/* The library's own C++ side of these declarations (not installed). */
#if defined(__cplusplus) && defined(QUERY_INTERNAL)
#include "report/mif.hpp"
#endif

#endif

/*
 * rtf.h - RTF reports: one Rich Text Format document whose headings and
 * paragraphs take their formatting from an installed style file, and whose
 * drawables are groups of RTF drawing objects (text boxes, lines, polylines,
 * rectangles, ellipses, arcs).
 *
 * Installation data (under the installation directory):
 *   data/query/rtf/rtf_start.rtf  copied unchanged to the start of every
 *       document: it opens the document group ("{\rtf1 ...") and holds the
 *       header (font, colour and style tables, page setup); the writer's
 *       final "}" closes that group, so the file must leave exactly that one
 *       group open.
 *   data/query/rtf/rtf_style.rtf  entries "KEY VALUE", one a line: a key of
 *       at most 30 characters, white space, then the value up to the next
 *       byte below 32. Keys: Title, Heading1..Heading6, Normal, PictureTitle,
 *       TableTitle, TableHeader, TableCell, any style name a caller passes
 *       (values: RTF paragraph control words only), and Color0, Color1, ...
 *       (values: a shape colour as the decimal number red + 256 green +
 *       65536 blue). A missing key gets "\nowidctlpar" (colours "1").
 * A missing or malformed start or style file is an error
 * ("query:FileRead", "query:BadDataFile"): no report is created.
 *
 * Drawing: a drawable's writeRTF runs its description on the RTF target
 * (rtf_target.cpp, opened with QueryTarget_OpenRTF), which calls
 * QueryReport_RtfFrameStart, then the shape functions with coordinates
 * relative to the frame in drawable units, then QueryReport_RtfFrameStop
 * with its caption. A unit is twipsPerUnit
 * twips (15, so a unit is 0.75 point); a frame wider than the text width
 * (613 units) lowers twipsPerUnit and the font scale for it and every later
 * frame of the report. Every shape takes the next shape id (\shplid, from
 * 1026). A colour number n >= 0 is the style value "Color<n>"; -1 (any
 * negative number) means no fill (or, for the pen, no lineColor property).
 */
#ifndef QUERY_REPORT_RTF_H
#define QUERY_REPORT_RTF_H

#include "query/api.h"
#include <stdio.h>

#include "report/report.h"

QUERY_BEGIN_DECLS

/* The RTF writer's create function (also declared in report.h): the start
 * file, then the title paragraph (style "Title") when a title is given. NULL
 * after an error message when the start or style file is missing or
 * malformed, or the file cannot be created. */
QueryReport *QueryReport_CreateRTF(const char *fileName, const char *title);

/* Opens a drawing frame (a shape group) of width x height units, with its
 * outline as the first shape. */
void QueryReport_RtfFrameStart(QueryReport *report, int width, int height);
/* Closes the frame and writes the caption paragraph (style PictureTitle). */
void QueryReport_RtfFrameStop(QueryReport *report, const char *caption);
/* Line width in points (negative: no lineWidth property) and colour number
 * (negative: no lineColor property) of the shapes that follow. */
void QueryReport_RtfPen(QueryReport *report, float width, int color);
/* The drawable's title as a text box at (40, 20), in the title font. */
void QueryReport_RtfTitle(QueryReport *report, const char *text);
void QueryReport_RtfLine(QueryReport *report, int x1, int y1, int x2, int y2);
/* count points (x, y pairs) as one open polyline; count < 1 writes nothing. */
void QueryReport_RtfPolyline(QueryReport *report, const int *points, int count, int fillColor);
void QueryReport_RtfRect(QueryReport *report, int x, int y, int width, int height, int fillColor);
void QueryReport_RtfEllipse(QueryReport *report, int cx, int cy, int width, int height, int fillColor);
/* An arc of the ellipse centred at (cx, cy), from startDegrees over
 * extentDegrees (counter-clockwise from 3 o'clock). */
void QueryReport_RtfArc(QueryReport *report, int cx, int cy, int width, int height, float startDegrees,
                        float extentDegrees, int fillColor);
/* A one-line text box in the label font whose middle is at y: x is its left
 * end (align other than 1 and 2), its centre (align 1) or its right end
 * (align 2). */
void QueryReport_RtfText(QueryReport *report, const char *text, int x, int y, int align);
/* A framed text box with the text in lines of at most charsPerLine bytes
 * (below 1 counts as 1). */
void QueryReport_RtfButton(QueryReport *report, const char *text, int charsPerLine, int x, int y, int width,
                           int height);
/* Writes at most `length` bytes of text (all of it when length is -1; never
 * past its NUL) with the RTF escapes, then a line end. NULL writes only the
 * line end. */
void QueryReport_RtfString(FILE *f, const char *text, int length);

/* The style file's value of `key`, or `fallback` when it has none (borrowed,
 * valid while the report is open). */
const char *QueryReport_RtfStyle(QueryReport *report, const char *key, const char *fallback);

/* The RTF target of the picture vocabulary (drawables/picture.h). Context:
 * the RTF report (QueryReport *). Fonts: Query_PrintFonts(). The frame is an
 * RTF drawing frame captioned with the caption QueryTarget_OpenRTF was given,
 * or the picture's title when it gives one; texts are text boxes placed as
 * the print targets place them; series colours are the colour numbers series
 * mod 10, black is colour number 10 (the style file's Color0..Color10);
 * series lines are 2 points wide; filled polygons are closed free-form
 * shapes, dashed polylines free-form lines with dashes. The same target's
 * block side writes paragraphs in the Normal style and real RTF tables
 * (styles TableTitle, TableHeader, TableCell). */
struct QueryPictureOps;
extern const struct QueryPictureOps query_picture_rtf_ops;

QUERY_END_DECLS

/* The library's own C++ side of these declarations (not installed). */
#if defined(__cplusplus) && defined(QUERY_INTERNAL)
#include "report/rtf.hpp"
#endif

#endif

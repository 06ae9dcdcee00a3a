/*
 * postscript.h - PostScript documents and EPS pictures: headers, pages, the
 * placement of items on A4 pages, prolog files and the print fonts.
 *
 * Page geometry, in points: portrait items are stacked downward from (50, 750)
 * in a column 500 wide and 700 high; landscape items are turned 90 degrees
 * and stacked across the page, 700 wide and 500 high. Items are separated by
 * 30 points. Item coordinates have y growing downward; the prolog procedures
 * turn text upright again.
 *
 * A document: Query_StartPS, Query_PSNewPage, then per item
 * Query_StartPSItem, the drawable's printPS, Query_StopPSItem, and at the end
 * Query_EndPS. An EPS picture: Query_StartEPS, the drawable's printPS, then
 * the lines "Stop" and "%%EOF".
 *
 * Every number is written with '.' as its decimal mark, whatever the locale.
 * Texts in DSC comment lines have their control bytes replaced by blanks and
 * are cut to keep the lines within DSC's 255 characters.
 */
#ifndef QUERY_REPORT_POSTSCRIPT_H
#define QUERY_REPORT_POSTSCRIPT_H

#include "query/api.h"
#include <stdio.h>

#include "drawables/drawable.h"
#include "report/ps_string.h"

QUERY_BEGIN_DECLS

/* Document header and prolog (ps_start.ps, Start and the three font sizes). */
void Query_StartPS(FILE *f, const char *title, int landscape);
/* Ends the current page (when one was begun) and begins page *pageNumber + 1
 * (its page prolog ps_start_page.ps included). */
void Query_PSNewPage(FILE *f, int *pageNumber);
/* Places the next item of extent rect {x, y, width, height} (its extent is
 * x + width by y + height): shrinks it to the page width, moves it to a new
 * page when it does not fit the room left (with combined scaling, rather
 * than shrinking it more than its width needs), writes "save" and its
 * transformation and advances *pageY by its height. */
void Query_StartPSItem(FILE *f, int landscape, int separateScale, const int rect[4], int *pageNumber, int *pageY);
/* "restore", and with endPage non-zero "showpage". */
void Query_StopPSItem(FILE *f, int endPage);
/* The document's trailer after page `pageCount`: showpage, %%Trailer,
 * %%Pages, Stop and %%EOF. */
void Query_EndPS(FILE *f, int pageCount);
/* EPS header with the bounding box of the item (shrunk to 500 x 700 at
 * most), prolog (eps_start.ps, Start, font sizes) and its transformation. */
void Query_StartEPS(FILE *f, const char *title, int landscape, int separateScale, const int rect[4]);
/* Copies the bytes of the file at `path` into f. 0 when copied; 1 when the
 * file cannot be read (nothing is written). */
int Query_InsertFile(FILE *f, const char *path);
/* Fills query_print_fonts once per process from the AFM files (as
 * Query_PrintFonts, declared with the drawable model, does on first use); a
 * font whose file is missing gets built-in metrics (the missing file is
 * reported once). */
void Query_PSInitFonts(void);

QUERY_END_DECLS

/* The library's own C++ side of these declarations (not installed). */
#if defined(__cplusplus) && defined(QUERY_INTERNAL)
#include "report/postscript.hpp"
#endif

#endif

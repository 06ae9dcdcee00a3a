/*
 * picture.h - the picture vocabulary: the drawing operations that charts,
 * lists, node shapes and graphs are made of, as one table of operations
 * implemented once per output target.
 *
 * A drawable kind describes its picture once, as a sequence of calls on a
 * QueryPictureOps table with the target's context pointer as first argument
 * (each chart kind has a describe function for this, e.g. QueryHisto_Describe).
 * A target is a static QueryPictureOps table plus a context record of its own;
 * nothing else. Two targets are declared here: the canvas element tree of a
 * window (query_picture_canvas_ops, context GraphX_Tree *, drawables/
 * picture_canvas.cpp) and PostScript (query_picture_ps_ops, context
 * QueryPicturePS *, written by the report module's report/ps_target.cpp).
 * The print targets (PostScript, MIF, RTF) each implement this vocabulary and
 * the block vocabulary (block.h) in one file of the report module, and reach
 * the drawables' output operations through target.h. Every entry must be set
 * (a target that has no use for an operation gives a function that does
 * nothing).
 *
 * Description order: the operations are called in drawing order (later calls
 * paint over earlier ones), between frameStart and frameEnd. A description is
 * made after the drawable's layout, with the fonts the target's `fonts`
 * operation returns (the layout must have used the same fonts).
 *
 * Coordinates: item coordinates of the drawable's layout, in device units
 * (points for print targets, pixels on screen), integers, the origin at the
 * top left of the drawable's piece, x growing to the right and y growing
 * DOWNWARD. A target whose own y axis points up (PostScript user space, MIF
 * and RTF drawing objects in some forms) flips it itself; the PostScript
 * target leaves that to the item transformation written by the report
 * (Query_StartPSItem, Query_StartEPS).
 *
 * Angles: in 64ths of a degree, counter-clockwise from 3 o'clock as the
 * picture is seen (so 5760 is 12 o'clock, "up" on the page), the extent
 * counter-clockwise from the start. A full ellipse is start 0, extent 23040.
 *
 * Ellipses and arcs are given by their centre (cx, cy) and their FULL width
 * and height (not radii); a target that wants radii takes width / 2 and
 * height / 2 in integer division.
 *
 * Fonts: three fonts as in drawable.h: QUERY_FONT_TITLE for titles,
 * QUERY_FONT_LABEL (fixed pitch) for labels, buttons and every other text
 * here. The target's `fonts` operation says which metrics it measures with:
 * the print fonts (Query_PrintFonts()) for print targets, query_view_fonts on screen.
 *
 * Series fills: shapes that show one series of a chart (bars, slices,
 * polygons, legend swatches) are given `series` and `count`: series i of n
 * (0 <= series < count). Each target maps it its own way: the canvas takes
 * palette entry (series mod 10) of query_resources; PostScript a grey level
 * (series mod c) / c with c = min(count, 10), written "%f" (0.000000 is
 * black); MIF its fill patterns, RTF the colour numbers of its style file
 * (QUERY_CHART_COLOURS may turn either to colour or grey). series < 0 means the plain
 * foreground (black) and count is then not read.
 *
 * Texts: NUL-terminated byte strings in ISO Latin-1, passed as they are
 * (targets escape them for their format); NULL counts as "". A target may
 * keep no pointer to a text after the call returns.
 */
#ifndef QUERY_DRAWABLES_PICTURE_H
#define QUERY_DRAWABLES_PICTURE_H

#include "query/api.h"
#include <stdio.h>

#include "drawables/drawable.h"

QUERY_BEGIN_DECLS

/* ---- Text alignment ------------------------------------------------------------ */

/* Horizontal alignment of a text in its box (x, width): */
#define QUERY_PICTURE_LEFT 0   /* the text starts at x */
#define QUERY_PICTURE_CENTRE 1 /* the text is centred in the box */
#define QUERY_PICTURE_RIGHT 2  /* the text ends at x + width */
#define QUERY_PICTURE_HMASK 3
/* Vertical anchor of a text at y, added to the horizontal alignment: */
#define QUERY_PICTURE_BASELINE 0 /* y is the baseline */
#define QUERY_PICTURE_MIDDLE                                                                  \
    4                          /* y is the middle of the line; print targets put the baseline \
                                  at y + descent */
#define QUERY_PICTURE_BOTTOM 8 /* y is the bottom of the line: the baseline is at y - descent */
#define QUERY_PICTURE_TOP 12   /* y is the top of the line: the baseline is at y + ascent */
#define QUERY_PICTURE_VMASK 12
/* `chars` of the text operation: the text counts as long as it is. */
#define QUERY_PICTURE_OWN_WIDTH (-1)

/* One button of a row (see buttonRow): its left edge, width, and the longest
 * line of its text in bytes (at least 1). */
typedef struct QueryPictureColumn {
    int x;
    int width;
    int charsPerLine;
} QueryPictureColumn;

/* The text of button `column` of a row, asked for once per button in column
 * order; the result need only live until the next call. */
typedef const char *(*QueryPictureTextFn)(void *data, int column);

/* ---- The operations --------------------------------------------------------------- */

typedef struct QueryPictureOps {
    /* 0: the three fonts this target measures with (drawable.h's
     * QUERY_FONT_* indexes); descriptions read sizes from them, never from
     * query_print_fonts or query_view_fonts directly. */
    const QueryFontMetrics *(*fonts)(void *ctx);

    /* 1, 2: the frame of one picture of `width` x `height` units (the size
     * its layout found). Every description starts with frameStart and ends
     * with frameEnd; pictures do not nest. MIF and RTF make their anchored
     * frame or picture group here. The canvas sets the chart margins (5
     * units left and right, 3 above and below); PostScript writes nothing
     * (the report places and scales the item). */
    void (*frameStart)(void *ctx, int width, int height);
    void (*frameEnd)(void *ctx);

    /* 3, 4: save and restore the drawing state (line width, colour) around
     * a local change; pairs nest. PostScript: "gs" / "gr"; the canvas keeps
     * no state and does nothing. */
    void (*save)(void *ctx);
    void (*restore)(void *ctx);

    /* 5: a title in the title font, the top of its first line at (x, y),
     * left-aligned. A byte below 32 ends a line (so a title may have several
     * lines, each title line height + 6 below the one before); a target that
     * cannot break lines shows the text as one line. Charts put it at
     * (40, 20). */
    void (*title)(void *ctx, const char *text, int x, int y);

    /* 6: a one-line label in the label font: it starts at x, its baseline at
     * y. Same as text(ctx, s, x, y, 0, QUERY_PICTURE_OWN_WIDTH, QUERY_PICTURE_LEFT |
     * QUERY_PICTURE_BASELINE). */
    void (*label)(void *ctx, const char *text, int x, int y);

    /* 7: a one-line text in the label font aligned in the box that starts at
     * x and is `width` units wide (width 0: a point), anchored at y as
     * `align` says (QUERY_PICTURE_LEFT/CENTRE/RIGHT plus
     * QUERY_PICTURE_BASELINE/MIDDLE/BOTTOM/TOP). For the alignment the text
     * counts as `chars` characters of the label font's charWidth (its
     * nominal width, e.g. a column format's width); QUERY_PICTURE_OWN_WIDTH
     * (any chars below 0) takes its own length in bytes. Print targets
     * compute the start from that:
     * left: x; centre: x + (width - chars x charWidth) / 2; right:
     * x + width - chars x charWidth (in double precision, then truncated
     * toward zero). The canvas lets the toolkit align the text it measures.
     * The canvas has no baseline anchor and centres BASELINE texts on y as
     * it does MIDDLE ones. */
    void (*text)(void *ctx, const char *text, int x, int y, int width, int chars, int align);

    /* 8: a raised 3D button of (x, y, width, height), its text inside in the
     * label font. charsPerLine at least 1: the text in lines of at most that
     * many bytes (cut anywhere, bytes not interpreted), the first baseline at
     * y + ascent + 3, each next one ascent + descent lower, starting at
     * x + 5. charsPerLine 0: the text is one line that the target places
     * inside the box itself (PostScript: in the Button procedure, 5 units in
     * and near the vertical middle). The visible box is (x + 1, y + 1,
     * width - 2, height - 2). `item`: the clickable item this button shows,
     * or NULL; the canvas inserts the item element (which paints itself as
     * this button and answers clicks) and paints a plain button for NULL;
     * other targets ignore it. */
    void (*button)(void *ctx, QueryItem *item, const char *text, int charsPerLine, int x, int y, int width,
                   int height);

    /* 9: a row of `count` buttons, each as `button` with no item and
     * charsPerLine >= 1: button i at (columns[i].x, y, columns[i].width,
     * height) with text textOf(data, i). For grids of many buttons: the
     * PostScript target writes rows of buttons without per-call overhead.
     * (Tables and lists print through the block vocabulary, block.h.) */
    void (*buttonRow)(void *ctx, const QueryPictureColumn *columns, int count, int y, int height,
                      QueryPictureTextFn textOf, void *data);

    /* 10: an open polyline through `count` points (count >= 2). series < 0:
     * a thin line in the foreground colour; otherwise a line 2 units wide in
     * the colour of series `series` of `count` (a Kiviat row's polygon).
     * PostScript writes a series line from its last point to its first (the
     * same picture). */
    void (*polyline)(void *ctx, const WDraw_Point *points, int count, int series, int seriesCount);

    /* 11: the outline of the rectangle (x, y, width, height) in the
     * foreground colour. */
    void (*rectangle)(void *ctx, int x, int y, int width, int height);

    /* 12: the rectangle (x, y, width, height) filled with the colour of
     * series `series` of `count` (series < 0: black); with `outline` non-zero
     * also its outline in the foreground colour (the canvas fills only). */
    void (*fillRectangle)(void *ctx, int x, int y, int width, int height, int series, int count, int outline);

    /* 13: the outline of an elliptic arc: centre (cx, cy), full width and
     * height, from angle `start` over `extent` (64ths of a degree). PostScript
     * writes the angles in whole degrees (truncated). */
    void (*arc)(void *ctx, int cx, int cy, int width, int height, int start, int extent);

    /* 14: a filled pie slice of the same ellipse (a whole filled ellipse for
     * an extent of 23040), filled with the colour of series `series` of
     * `count`; with `outline` non-zero also its outline (the canvas fills
     * only). */
    void (*fillArc)(void *ctx, int cx, int cy, int width, int height, int start, int extent, int series, int count,
                    int outline);

    /* 15: the closed polygon through `count` points (count >= 1) filled with
     * the colour of series `series` of `count`, and its outline in the
     * foreground colour (node shapes). PostScript: "grey x1 y1 ... n-1
     * FBLines"; the toolkit's canvas has no filled polygons and draws the
     * outline only. */
    void (*fillPolygon)(void *ctx, const WDraw_Point *points, int count, int series, int seriesCount);

    /* 16: an open polyline as `polyline` with series < 0, but dashed: a line
     * that runs against the picture's direction (a graph link that goes
     * back). PostScript: "x1 y1 ... n-1 RLines". */
    void (*dashedPolyline)(void *ctx, const WDraw_Point *points, int count);
} QueryPictureOps;

/* ---- The canvas target ---------------------------------------------------------------- */

/* Context: the GraphX_Tree * the picture is built on. Fonts: query_view_fonts.
 * Texts, lines, rectangles and arcs become toolkit elements with the tree's
 * default attribute data (series shapes with its colour replaced by the
 * palette entry); titles use the title attribute (QueryDraw_DrawTitle). */
extern const QueryPictureOps query_picture_canvas_ops;

/* ---- The PostScript target ---------------------------------------------------------- */

/* Context: a QueryPicturePS. Fonts: Query_PrintFonts(). Each operation writes
 * the procedures of the report prolog, one call a line ("(text) x y Label",
 * "x1 y1 ... xn yn n-1 Lines", "gray x y w h FRect" and so on), texts
 * escaped by Query_PSString; numbers with '.' as long as the numeric locale
 * is "C" (reports see to that). The bytes are collected and written to the
 * stream in large blocks: they reach it at the latest when the context is
 * destroyed. The forms, one line each ("%f": a grey level of the series, see
 * above):
 *   title        (text) x y Title
 *   label, text  (text) x' y' Label            (x', y': the aligned start and baseline)
 *   button       () x+1 y+1 w-2 h-2 Button, then (line) x+5 baseline Label per line;
 *                with charsPerLine 0: (text) x+1 y+1 w-2 h-2 Button
 *   polyline     x1 y1 ... xn yn n-1 Lines; a series line:
 *                gs %f setgray 2 setlinewidth xn yn ... x1 y1 n-1 Lines gr
 *   rectangle    the closed outline as Lines (5 points, 4 segments)
 *   fillRectangle  %f x y w h FRect; outlined: %f x y w h FBRect
 *   arc          cx cy w/2 h/2 start/64 extent/64 Arc
 *   fillArc      %f cx cy w/2 h/2 start/64.0 (start+extent)/64.0 FArc (angles "%f");
 *                outlined: %f cx cy w/2 h/2 start/64 extent/64 FBArc
 *   save, restore  gs, gr;  frameStart, frameEnd: nothing */
typedef struct QueryPicturePS QueryPicturePS;
extern const QueryPictureOps query_picture_ps_ops;

/* A PostScript context writing to `out`; NULL when memory runs out. */
QueryPicturePS *QueryPicturePS_Create(FILE *out);
/* Writes what is collected and frees the context; NULL is ignored. */
void QueryPicturePS_Destroy(QueryPicturePS *ps);

QUERY_END_DECLS

#endif

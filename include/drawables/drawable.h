/*
 * drawable.h - the drawable model and the drawing routines shared by every
 * kind.
 *
 * A drawable (table, histogram, pie chart, Kiviat diagram, list, text, graph)
 * is a record whose first field points to its kind's class, a static table of
 * ten operations. Hosts never look inside: they lay it out, draw it on a
 * canvas, pass clicks to it, write it as PostScript, HTML, MIF or RTF, copy it
 * and destroy it through the class.
 *
 * Layout protocol: layout(d, rect, fonts, mode). rect is {x, y, width,
 * height}; on entry width and height are the space left on the page (paged
 * output), on return rect is the origin and size of the piece. fonts is
 * query_view_fonts on screen and query_print_fonts for printing and reports.
 * mode 0: the whole drawable in one piece; 1: the first piece of paged output;
 * 2: the next piece. Result bits: QUERY_LAYOUT_MORE (output this piece, call
 * again with mode 2), QUERY_LAYOUT_NEWPAGE (the piece does not fit: start a new
 * page and call again with the same mode); 0 when finished.
 *
 * Clickable items are records owned by their drawable that are also program
 * elements of the canvas: they start with QueryItem (the canvas element
 * header, then the owner and the item data), followed by the kind's fields.
 */
#ifndef QUERY_DRAWABLES_DRAWABLE_H
#define QUERY_DRAWABLES_DRAWABLE_H

#include "query/api.h"
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "platform/toolkit.h"

QUERY_BEGIN_DECLS

typedef struct QueryDrawable QueryDrawable;
typedef struct QueryDrawableClass QueryDrawableClass;
typedef struct QueryReport QueryReport; /* the report module's record */
typedef struct QueryGraph QueryGraph;   /* the graph module's record */

/* ---- Font metrics ------------------------------------------------------------ */

typedef struct QueryFontMetrics {
    const char *name; /* font name */
    int size;         /* point size */
    int ascent;       /* device units */
    int descent;      /* device units; a line is ascent + descent high */
    int charWidth;    /* width of a typical character (on screen the width of "W") */
    /* Advance of each byte value in thousandths of a device unit (AFM width
     * times point size): a text is (sum of widths) / 1000 units wide. Index
     * with unsigned char. Filled for print fonts only. */
    int widths[256];
} QueryFontMetrics;

#define QUERY_FONT_TITLE 0
#define QUERY_FONT_LABEL 1 /* buttons and cells */
#define QUERY_FONT_BODY 2  /* body text */

/* Screen fonts (entries 0 and 1 filled at tool start-up; 2 stays empty) and
 * print fonts ("Times-Roman" 16, "Courier" 12, "Times-Roman" 12, filled from
 * AFM metrics by the PostScript module). Zero until filled. */
extern QueryFontMetrics query_view_fonts[3];
extern QueryFontMetrics query_print_fonts[3];
/* The print fonts, read from their AFM files on the first call (report
 * writers, EPS pictures and every printPS and print layout reach them
 * through it): query_print_fonts, filled. */
QueryFontMetrics *Query_PrintFonts(void);

/* ---- Callbacks ---------------------------------------------------------------- */

#define QUERY_CLICK_SINGLE 0
#define QUERY_CLICK_DOUBLE 1

/* The host's reaction to a click on an item: event QUERY_CLICK_SINGLE or
 * QUERY_CLICK_DOUBLE, the client data given with the setter, the item's data. */
typedef void (*QueryActionOutCallback)(QueryDrawable *d, int event, void *actionOutData, void *itemData);
/* Returns new item data for a copied drawable. */
typedef void *(*QueryDataCopyCallback)(QueryDrawable *d, void *callbackData, void *itemData);
/* Releases item data when its drawable is destroyed. */
typedef void (*QueryDataFreeCallback)(QueryDrawable *d, void *callbackData, void *itemData);

/* ---- The class and the common header ----------------------------------------- */

#define QUERY_LAYOUT_MORE 1
#define QUERY_LAYOUT_NEWPAGE 2

struct QueryDrawableClass {
    /* 0: frees the drawable, its texts, formats and items; each item's data
     * goes to freeData when it is set. */
    void (*destroy)(QueryDrawable *d);
    /* 1: a new drawable of the same kind with duplicated texts, formats and
     * values; item data through copyData when set, else NULL. Layout state is
     * not copied. */
    QueryDrawable *(*copy)(QueryDrawable *d);
    /* 2: the title (the text of a text drawable), borrowed. */
    const char *(*label)(QueryDrawable *d);
    /* 3: see the layout protocol above. */
    int (*layout)(QueryDrawable *d, int rect[4], QueryFontMetrics *fonts, int mode);
    /* 4: builds the picture on a canvas (laid out with query_view_fonts, mode 0). */
    void (*draw)(QueryDrawable *d, GraphX_Tree *canvas);
    /* 5: a click at canvas coordinates (x, y); event QUERY_CLICK_*. */
    void (*click)(QueryDrawable *d, int event, GraphX_Tree *canvas, int x, int y);
    /* 6: the PostScript form of the piece last laid out. */
    void (*printPS)(QueryDrawable *d, FILE *out);
    /* 7: 1 written, 0 the kind has no HTML form (it becomes a picture). */
    int (*writeHTML)(QueryDrawable *d, QueryReport *report);
    /* 8, 9: the MIF and RTF forms; the result is not acted on. */
    int (*writeMIF)(QueryDrawable *d, QueryReport *report);
    int (*writeRTF)(QueryDrawable *d, QueryReport *report);
};

/* The common header of every drawable. Every field is one machine word, so
 * the header is eight words; the kind's own fields follow, beginning with its
 * title (owned text; for the text drawable the text). A copy starts as a
 * copy of the whole header. */
struct QueryDrawable {
    const QueryDrawableClass *cls;
    intptr_t width; /* size found by the last layout (kinds that store it) */
    intptr_t height;
    QueryActionOutCallback actionOut; /* NULL: clicks only clear the highlight */
    void *actionOutData;
    QueryDataFreeCallback freeData;
    QueryDataCopyCallback copyData;
    void *callbackData; /* passed to freeData and copyData */
};

/* Sets actionOut and actionOutData. */
void QueryDrawable_SetActionOutCallback(QueryDrawable *d, QueryActionOutCallback fn, void *data);
/* Sets copyData, freeData and callbackData; returns d. */
QueryDrawable *QueryDrawable_SetDataCallback(QueryDrawable *d, QueryDataCopyCallback copyFn,
                                             QueryDataFreeCallback freeFn, void *data);
/* Hands item data to the drawable's freeData (nothing when unset). */
void QueryDrawable_FreeItemData(QueryDrawable *d, void *itemData);
/* The copy's item data: copyData of the source's data when set, else NULL. */
void *QueryDrawable_CopyItemData(QueryDrawable *d, void *itemData);

/* ---- Item elements ------------------------------------------------------------ */

/* The start of every clickable item. */
typedef struct QueryItem {
    GraphX_Element element; /* class, x, y, width, height (canvas coordinates, set by draw) */
    void *unused;           /* kept free for the kinds' layout bookkeeping */
    QueryDrawable *owner;
    void *data; /* the item data given when the item was added */
} QueryItem;

/* Entries 2 and 5 of every item element class: release does nothing (the
 * drawable owns its items), pick returns its argument (items are pickable).
 * A kind's class: { NULL, QueryItem_Release, its paint, NULL, QueryItem_Pick }. */
void QueryItem_Release(GraphX_Element *element);
void *QueryItem_Pick(GraphX_Element *element, void *arg);
/* 1 when item.x <= x < item.x + width and item.y <= y < item.y + height. */
int QueryItem_Contains(const QueryItem *item, int x, int y);
/* Paints the item as one button with `label` at its place on the canvas's
 * window (scroll offset taken off, plus 1) and its size, pressed when
 * `pressed`. */
void QueryItem_PaintButton(const QueryItem *item, GraphX_Tree *canvas, const char *label, int charsPerLine,
                           int pressed);

/* Highlighting: a kind keeps a pointer to its highlighted item. Set stores
 * the item and repaints it; Clear sets NULL and repaints the item that was
 * highlighted, if any. */
void QueryDrawable_SetHighlight(GraphX_Tree *canvas, QueryItem **highlighted, QueryItem *item);
void QueryDrawable_ClearHighlight(GraphX_Tree *canvas, QueryItem **highlighted);
/* The click rule shared by every kind with items: clear the highlight; when
 * d->actionOut is set, take the first of `items` (in order) holding (x, y),
 * highlight it and call actionOut(d, event, actionOutData, item data).
 * Returns the item hit, or NULL (also when no action-out callback is set). */
QueryItem *QueryDrawable_ClickItems(QueryDrawable *d, int event, GraphX_Tree *canvas, int x, int y,
                                    QueryItem **highlighted, QueryItem *const *items, size_t count);

/* ---- Drawing resources ---------------------------------------------------------- */

/* Colour names and font families, filled by QueryDraw_Init. */
typedef struct QueryResources {
    const char *titleFontFamily;   /* "helvetica" */
    const char *textFontFamily;    /* "courier" */
    const char *foreground;        /* wdraw_ForegroundColor */
    const char *buttonShadow;      /* wdraw_ButtonShadowColor */
    const char *buttonLight;       /* wdraw_ButtonLightColor */
    const char *button;            /* wdraw_ButtonColor */
    const char *buttonText;        /* wdraw_ButtonTextColor */
    const char *pressedButton;     /* wdraw_ButtonColor */
    const char *pressedButtonText; /* wdraw_ButtonTextColor */
    const char *highlight[3];      /* "powderblue", "red", "steelblue" */
    const char *palette[10];       /* "mediumseagreen" ... "Lavender" */
} QueryResources;

extern QueryResources query_resources;

/* The screen attributes made by QueryDraw_Init. */
typedef enum QueryDrawAttr {
    QUERY_ATTR_TITLE,        /* foreground, helvetica 12 bold */
    QUERY_ATTR_TEXT,         /* foreground, courier 10 */
    QUERY_ATTR_BUTTON_LIGHT, /* the rest in the text font */
    QUERY_ATTR_BUTTON_SHADOW,
    QUERY_ATTR_BUTTON_FACE,
    QUERY_ATTR_BUTTON_TEXT,
    QUERY_ATTR_PRESSED_FACE,
    QUERY_ATTR_PRESSED_TEXT,
    QUERY_ATTR_POWDERBLUE,
    QUERY_ATTR_RED,
    QUERY_ATTR_STEELBLUE,
    QUERY_ATTR_COUNT
} QueryDrawAttr;

/* Measures of the title and text fonts, taken from "W". */
typedef struct QueryDrawMetrics {
    int width;      /* of "W" */
    int lineHeight; /* ascent + descent */
    int ascent;
    int descent;
} QueryDrawMetrics;

/* Makes the resources once (later calls do nothing): fills query_resources,
 * makes the screen attributes and measures "W" in the title and text fonts on
 * `display` (NULL: the toolkit's model metrics). */
void QueryDraw_Init(WDraw_Dev *display);
/* Releases every attribute made by QueryDraw_Init; a later QueryDraw_Init
 * makes them again. */
void QueryDraw_Terminate(void);
/* An attribute made by QueryDraw_Init (made with model metrics on first use
 * when QueryDraw_Init was not called); NULL for an index out of range. */
WDraw_Attr *QueryDraw_GetAttr(QueryDrawAttr which);
const QueryDrawMetrics *QueryDraw_TitleMetrics(void);
const QueryDrawMetrics *QueryDraw_TextMetrics(void);

/* Sets data->color to palette entry index mod 10, or "black" for a negative index. */
void QueryDraw_SetColor(WDraw_AttrData *data, int index);
/* The name of palette entry index mod 10 (the series colours of charts in
 * windows and in coloured print); "black" for a negative index. */
const char *QueryDraw_PaletteColour(int index);
/* Puts `text` on the canvas as title lines at x = 40 from y = 20 (a line ends
 * at any byte below 32 or after 256 bytes). Kinds place their body at (10, 70). */
void QueryDraw_DrawTitle(GraphX_Tree *canvas, const char *text);
/* Paints a 3D button of (x, y, width, height) with its label in lines of at
 * most charsPerLine bytes (below 1 counts as 1) directly on `window`. */
void QueryDraw_DrawButton(WDraw_Win *window, const char *text, int charsPerLine, int pressed, int x, int y,
                          int width, int height);
/* Writes the same button as PostScript ("Button" and "Label" procedures) with
 * the print label font. The text is only read. */
void QueryDraw_PrintButton(FILE *out, const char *text, int charsPerLine, int x, int y, int width, int height);

QUERY_END_DECLS

#endif

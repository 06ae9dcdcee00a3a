/*
 * block.h - the block vocabulary: the running content of a document that
 * tables, texts and lists are made of (paragraphs in their style, tables of
 * heading cells and rows of cells), as one table of operations implemented
 * once per output target, beside the picture vocabulary (picture.h).
 *
 * A drawable kind describes its content once, as a sequence of calls on a
 * QueryBlockOps table with the target's context pointer as first argument.
 * A target is a static QueryBlockOps table plus a context record of its own
 * (target.h hands both to the drawable operations): the PostScript target
 * prints pages, the HTML, MIF and RTF targets are documents whose program
 * sets the text and breaks the pages.
 *
 * Paged and flowing targets: `paged` tells the description which of two
 * forms of the same content the target takes. A paged target (PostScript)
 * gets the piece of the drawable that its last layout made: the set lines of
 * a text's piece, the rows of a table's piece, with the device geometry of
 * that layout. A flowing target gets the whole content (the text as one
 * paragraph, every row of a table) and ignores the geometry.
 *
 * Description order: for a table, tableBegin, then every heading cell in
 * column order, then per row `row` followed by its cells in column order,
 * then tableEnd. Tables do not nest. A table given no heading cells has no
 * heading row.
 *
 * Texts: NUL-terminated byte strings in ISO Latin-1, passed as they are
 * (targets escape them for their format); NULL counts as "". A target keeps
 * no pointer to a text after the call returns (cell texts are often the
 * value types' shared result buffer).
 */
#ifndef QUERY_DRAWABLES_BLOCK_H
#define QUERY_DRAWABLES_BLOCK_H

#include "query/api.h"

#include "drawables/drawable.h"
#include "drawables/picture.h"

QUERY_BEGIN_DECLS

/* Paragraph styles. Paged targets print body lines with the body font
 * ("Text") and title lines with the title font ("Title"); flowing targets
 * set a paragraph drawable in their body style whichever it is. */
#define QUERY_BLOCK_BODY 0
#define QUERY_BLOCK_TITLE 1

/* A table as tableBegin announces it. */
typedef struct QueryBlockTable {
    /* The caption; NULL when a paged piece continues a table begun on an
     * earlier page (the caption is then not shown again). */
    const char *title;
    int columnCount; /* 0 or more */
    /* Per column: charsPerLine is its width in characters (at least 1; a
     * cell text is cut into lines of that many bytes); x and width place
     * its cells in device units from the drawable's left (paged targets). */
    const QueryPictureColumn *columns;
    /* Paged targets: the heading row's height (0 without a heading row)
     * and each body row's, in device units. */
    int headingHeight;
    int rowHeight;
} QueryBlockTable;

typedef struct QueryBlockOps {
    /* 0: 1 for a paged target (the description gives the piece last laid
     * out, with its geometry), 0 for a flowing one (the whole content). */
    int (*paged)(void *ctx);

    /* 1: the fonts a paged target measures with (drawable.h's QUERY_FONT_*
     * indexes); descriptions read sizes from them. Flowing targets measure
     * nothing and return NULL. */
    const QueryFontMetrics *(*fonts)(void *ctx);

    /* 2: flowing targets: a whole paragraph of running text in `style`. */
    void (*paragraph)(void *ctx, const char *text, int style);

    /* 3: paged targets: one line of a paragraph as its layout set it, its top
     * at y (from the piece's top), starting at x = 0, in `style`. `font` is
     * the font the line was set with: a target that writes a long line in
     * parts places each part after the advances of the bytes before it. */
    void (*line)(void *ctx, const char *text, int y, int style, const QueryFontMetrics *font);

    /* 4: a table begins (the record and its columns are only read during
     * the call). A paged target shows the caption at (40, 20) and the
     * heading row 70 units down, or, without a caption, the heading row at
     * 10; body rows follow the heading row. */
    void (*tableBegin)(void *ctx, const QueryBlockTable *table);
    /* 5: the heading cell of `column`. */
    void (*headingCell)(void *ctx, int column, const char *text);
    /* 6: a body row begins; its cells follow. */
    void (*row)(void *ctx);
    /* 7: the cell of `column` in the current row. */
    void (*cell)(void *ctx, int column, const char *text);
    /* 8: the table ends. */
    void (*tableEnd)(void *ctx);
} QueryBlockOps;

QUERY_END_DECLS

#endif

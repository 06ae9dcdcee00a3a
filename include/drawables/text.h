/*
 * text.h - the text drawable: a paragraph of running text set into lines for
 * printing.
 *
 * Layout breaks the text at blanks and line ends to the width it is given,
 * justifies broken lines by widening their blanks, and splits across pages
 * (mode 1 for the first piece, mode 2 for each next one, result 1 while text
 * remains). Widths come from the fonts given to layout: the body text font
 * (index 2) in body style, else the title font (index 0). When not even the
 * first line of a piece fits the height given, layout returns an empty piece
 * with QUERY_LAYOUT_NEWPAGE | QUERY_LAYOUT_MORE and stays where it was; asked
 * again at the same place it takes the line anyway, so paged output always
 * advances. The drawable has no picture on screen (draw and click do
 * nothing).
 */
#ifndef QUERY_DRAWABLES_TEXT_H
#define QUERY_DRAWABLES_TEXT_H

#include "query/api.h"
#include "drawables/drawable.h"

QUERY_BEGIN_DECLS

/* A text drawable is a record that begins with its QueryDrawable header, so
 * a cast hands it to the functions that take any drawable (drawable.h, the
 * report writers) and to its class's operations:
 *   QueryDrawable *d = (QueryDrawable *)text;  d->cls->layout(d, ...);
 * and turns such a drawable that is a text back into its QueryText. */
typedef struct QueryText QueryText;

/* A new text drawable holding a copy of `text` (NULL counts as ""): line
 * distance `lineSpacing` times the font's line height; isBody non-zero for the
 * body style ("Text" lines in PostScript, body font), 0 for the title style
 * ("Title" lines, title font). The caller destroys it with QueryText_Destroy
 * (the class's destroy). */
QueryText *QueryText_Create(const char *text, float lineSpacing, int isBody);
void QueryText_Destroy(QueryText *text);

/* The lines of the piece last laid out (borrowed, valid until the next
 * layout) and the distance between them: for tests and writers. */
int QueryText_LineCount(QueryText *text);
const char *QueryText_Line(QueryText *text, int index);
int QueryText_LineStep(QueryText *text);

QUERY_END_DECLS

#endif

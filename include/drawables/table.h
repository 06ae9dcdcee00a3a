/*
 * table.h - the table drawable: a title, a header row with one name per
 * column and one row per result, every cell shown as fixed-width text.
 *
 * Each column has a value type and a column format (values/types.h); the
 * width of a column is its format's number of characters. On screen every row
 * is one clickable item whose cells are painted as buttons; printed output is
 * split across pages; HTML reports get a real table.
 *
 * Paged layout (modes 1 and 2) answers, for the room it is given:
 *   0                  every remaining row is in this piece;
 *   QUERY_LAYOUT_MORE  rows follow this piece: print it, call again with mode 2;
 *   QUERY_LAYOUT_NEWPAGE (with MORE when rows follow the piece) the piece
 *                      does not fit here, or would leave one or two rows
 *                      alone for the next page: start a new page and call again
 *                      with the same mode.
 * A piece always holds at least one row while rows remain, so a writer that
 * prints a NEWPAGE piece on an empty page anyway (a header taller than the
 * page, a page too short for two rows) loses nothing: MORE tells it to go on.
 * A call again with mode 2 after a NEWPAGE answer whose piece was not printed
 * lays out the same piece again on the new page.
 */
#ifndef QUERY_DRAWABLES_TABLE_H
#define QUERY_DRAWABLES_TABLE_H

#include "query/api.h"
#include "drawables/drawable.h"
#include "values/types.h"

QUERY_BEGIN_DECLS

/* A table is a drawable whose record begins with its QueryDrawable header,
 * so a cast hands it to the functions that take any drawable (drawable.h,
 * the report writers, the views) and to its class's operations:
 *   QueryDrawable *d = (QueryDrawable *)table;  d->cls->layout(d, ...);
 * and turns such a drawable that is a table back into its QueryTable. */
typedef struct QueryTable QueryTable;

/* Tables hold at most this many rows (the CQL built-ins stop adding there). */
#define QUERY_TABLE_MAX_ROWS 65520

/* A new table of `columnCount` columns (0 or more): a copy of `title` (NULL
 * counts as ""), a copy of each name (NULL counts as ""), the type pointers
 * (borrowed, static descriptors) and each column's format made by its type
 * from its width specification (NULL or a NULL entry: the type's default).
 * The arrays are only read. Destroy it with QueryTable_Destroy. */
QueryTable *QueryTable_Create(const char *title, int columnCount, const QueryType *const *types,
                              const char *const *names, const char *const *widthSpecs);
/* Appends a row: the column types' copies of values[0..columnCount) and
 * `data` as its item data (kept, not copied; given back through the
 * drawable's freeData when the table is destroyed). `values` is only read. */
void QueryTable_AddRow(QueryTable *table, const CQL_Value *values, void *data);
/* The destroy operation. NULL is ignored. */
void QueryTable_Destroy(QueryTable *table);

/* Rows held, and the piece of the last layout (first row, row count). */
int QueryTable_RowCount(QueryTable *table);
void QueryTable_Piece(QueryTable *table, int *firstRow, int *rowCount);

/* Read access for the report writers' table forms. Columns count from 0:
 * a column's name (borrowed), its width in characters (at least 1), and the
 * text of a cell as its column's format shows it (exactly that width; in the
 * value types' shared result buffer, valid until the next format call). */
int QueryTable_ColumnCount(QueryTable *table);
const char *QueryTable_ColumnName(QueryTable *table, int column);
int QueryTable_ColumnWidth(QueryTable *table, int column);
const char *QueryTable_CellText(QueryTable *table, int row, int column);

QUERY_END_DECLS

#endif

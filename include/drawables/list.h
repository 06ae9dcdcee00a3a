/*
 * list.h - the list drawable: a titled column of one-line buttons, each with
 * a label on the left, a note on the right and an opaque item data word.
 *
 * The CQL result view uses a list as its index. Items can be picked by
 * number, which calls the action-out callback as a click would. Printed in
 * pieces like a table: every item is printed once, none is lost where a
 * piece ends. The list has no HTML, MIF or RTF form of its own.
 */
#ifndef QUERY_DRAWABLES_LIST_H
#define QUERY_DRAWABLES_LIST_H

#include "query/api.h"
#include "drawables/drawable.h"

QUERY_BEGIN_DECLS

/* A list is a drawable whose record begins with its QueryDrawable header, so
 * a cast hands it to the functions that take any drawable (drawable.h, the
 * views) and to its class's operations:
 *   QueryDrawable *d = (QueryDrawable *)list;  d->cls->layout(d, ...);
 * and turns such a drawable that is a list back into its QueryList. */
typedef struct QueryList QueryList;

typedef struct QueryListItem {
    QueryItem item; /* element, unused word, owner, data */
    char *label;    /* owned */
    char *note;     /* owned */
} QueryListItem;

/* Walks the items in insertion order:
 *   data = QueryList_Items_First(list, &it);
 *   while (!QueryList_Items_Stop(&it)) { ... data = QueryList_Items_Next(&it); } */
typedef struct QueryListIter {
    int remaining;
    QueryListItem *const *position;
} QueryListIter;

/* A new empty list titled with a copy of `title` (NULL counts as ""). */
QueryList *QueryList_Create(const char *title);
void QueryList_Destroy(QueryList *list);
/* Appends an item with copies of both texts (NULL counts as "") and `data`
 * (kept, not copied; released through the list's freeData). Returns 1, or
 * 0 when the item could not be made. */
int QueryList_AddItem(QueryList *list, const char *label, const char *note, void *data);
/* Picks item `index` (from 1) as a single click would: clears the
 * highlight and, with an action-out callback, highlights the item and calls
 * the callback with its data. Other indexes do nothing. */
void QueryList_SelectItem(QueryList *list, GraphX_Tree *canvas, int index);
/* The items (borrowed, in insertion order) and their number. */
QueryListItem *const *QueryList_Items(QueryList *list, int *count);
void *QueryList_Items_First(QueryList *list, QueryListIter *iter);
void *QueryList_Items_Next(QueryListIter *iter);
int QueryList_Items_Stop(const QueryListIter *iter);
void QueryList_Items_DelIter(QueryListIter *iter);
/* The line of item `index` (from 0) as drawn and printed: label, blanks,
 * note, lineChars characters (valid after a layout); "" out of range. The
 * result lives until the next call. */
const char *QueryList_ItemLine(QueryList *list, int index);
/* The piece of the last layout: first item (from 0), item count, and the
 * characters per line. */
void QueryList_Piece(QueryList *list, int *firstItem, int *itemCount, int *lineChars);

QUERY_END_DECLS

#endif

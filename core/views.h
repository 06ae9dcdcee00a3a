/*
 * views.h - the registry of the library's views and the current selection.
 *
 * Every view registers itself when it is created; all of them hear about the
 * one current selection, a reference owned by the library.
 */
#ifndef QUERY_CORE_VIEWS_H
#define QUERY_CORE_VIEWS_H

#include "platform/actions.h"
#include "values/reference.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct QueryView QueryView;
typedef void (*QuerySelectionCallback)(QueryView *view, QueryReference *selection);

/* Common header of every view record; the view kinds append their fields. */
struct QueryView {
    void *window;          /* the view's window */
    void *menuBar;
    void *layout;
    const char *kindName;  /* "cqlView" for the CQL result view */
    int unmapped;          /* set when Query_UnmapViews hid the view */
    QuerySelectionCallback selectionCallback;
};

/* The host's action tool context (set at tool start-up), or NULL: the file
 * positions declare their action variables in it. */
extern Action_ToolContext *query_toolContext;

void QueryView_Declare(QueryView *view);
/* The registered views in declaration order and their count. */
QueryView *const *QueryView_GetViews(int *count);
/* The first view whose kind name is `kindName` ("main" when NULL), or NULL. */
QueryView *QueryView_GetView(const char *kindName);
void QueryView_SetSelectionCallback(QueryView *view, QuerySelectionCallback callback);

/* Makes a copy of `ref` the current selection (NULL: a reference to the void
 * value) and tells every registered view that has a selection callback. */
void Query_SetSelection(QueryReference *ref);
/* The current selection (not a copy), NULL before the first one was set. */
QueryReference *Query_GetSelection(void);

#ifdef __cplusplus
}
#endif

#endif

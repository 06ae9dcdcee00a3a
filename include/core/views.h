/*
 * views.h - the registry of the library's views and the current selection.
 *
 * Every view registers itself when it is created; all of them hear about the
 * one current selection, a reference owned by the library.
 */
#ifndef QUERY_CORE_VIEWS_H
#define QUERY_CORE_VIEWS_H

#include "query/api.h"
#include "platform/actions.h"
#include "values/reference.h"

QUERY_BEGIN_DECLS

typedef struct QueryView QueryView;
typedef void (*QuerySelectionCallback)(QueryView *view, QueryReference *selection);

/* Common header of every view record; the view kinds append their fields. */
struct QueryView {
    void *window; /* the view's window */
    void *menuBar;
    void *layout;
    const char *kindName; /* "cqlView" for the CQL result view */
    int unmapped;         /* set when Query_UnmapViews hid the view */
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
/* The view whose window is `window` or, failing that, the view of the nearest
 * window that holds it; NULL when none. */
QueryView *QueryView_ByWindow(void *window);
void *QueryView_GetWindow(QueryView *view);
/* The main window given to Query_ToolInit. */
void *QueryView_GetTopLevel(void);
/* Shows the view's window above the others without moving, sizing or
 * activating it; Unmap hides it. */
void QueryView_Map(QueryView *view);
void QueryView_Unmap(QueryView *view);
/* Hide every visible view; show again exactly those. */
void Query_UnmapViews(void);
void Query_MapViews(void);

/* Tool start-up: `tool` is a record whose first word is the main window
 * (may be NULL), `context` the host's action tool context (an
 * Action_ToolContext, kept in query_toolContext). Measures the
 * screen fonts on the display (opened by the host with WDraw_OpenDisplay;
 * without one the model metrics serve). */
void Query_ToolInit(void *tool, void *context);
/* The wait cursor and the arrow. */
void Query_SetCursorBusy(void);
void Query_ResetCursor(void);
/* Lets the user drag the canvas's picture. */
void Query_SetDrag(void *tree);

/* Makes a copy of `ref` the current selection (NULL: a reference to the void
 * value) and tells every registered view that has a selection callback. */
void Query_SetSelection(QueryReference *ref);
/* The current selection (not a copy), NULL before the first one was set. */
QueryReference *Query_GetSelection(void);

QUERY_END_DECLS

#endif

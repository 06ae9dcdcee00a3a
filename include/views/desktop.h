/*
 * desktop.h - the windows of an interactive run wired together, so that
 * every host gets the same behaviour with one call.
 *
 * QueryViews_Open makes the CQL result view and, over the same data, the
 * graph view and the module view (hidden until used), and wires them:
 *   - a graph line picked in the result view shows its graph in the graph
 *     view; a FilePosition selected anywhere shows its module in the module
 *     view; the graph view's Find button centres the node of the selection;
 *   - each view gets a File menu with mnemonics and shortcuts: Ctrl+P the
 *     print dialog, Ctrl+S save, Ctrl+C copy, Ctrl+W close the view, Ctrl+Q
 *     quit (every view closed); the graph and the module view also an Edit
 *     menu: Ctrl+F to the find field (the node name, the search text), F3
 *     and Shift+F3 the next and the previous match;
 *   - the result view gets the menus of the CQL path, whose CQL files run in
 *     the view.
 * A File entry that cannot act says why in a message box.
 */
#ifndef QUERY_VIEWS_DESKTOP_H
#define QUERY_VIEWS_DESKTOP_H

#include "query/api.h"
#include "views/cql_view.h"
#include "views/graph_view.h"
#include "views/module_view.h"

QUERY_BEGIN_DECLS

typedef struct QueryViews {
    QueryCqlView *resultView;    /* titled with `file` ("CQL" without one) */
    QueryGraphView *graphView;   /* NULL when it could not be made */
    QueryModuleView *moduleView; /* NULL when it could not be made */
} QueryViews;

/* The wired views of a run of the CQL file `file` (may be NULL): module
 * names are read against `sourceDir`, else the directory of `file` ("."
 * without one). The views are hidden (QueryView_Map shows the result view).
 * NULL without a display or when the result view cannot be made. */
QueryViews *QueryViews_Open(const char *file, const char *sourceDir);
/* Closes and frees the views (NULL: nothing). */
void QueryViews_Close(QueryViews *views);

QUERY_END_DECLS

#endif

/*
 * cql_view.h - the CQL result view: the window of an interactive CQL run.
 *
 * An index of the run's results above (a list drawable, one line per table,
 * chart, text or label the run added), the drawable of the picked line below,
 * a splitter between them. Picking a line makes its reference the current
 * selection and shows its drawable; a double click calls the host's
 * double-click callback. The view prints what it shows to a printer, the
 * clipboard, a picture file, an EPS file or a report.
 */
#ifndef QUERY_VIEWS_CQL_VIEW_H
#define QUERY_VIEWS_CQL_VIEW_H

#include "query/api.h"
#include "core/cql_binding.h"
#include "core/views.h"
#include "drawables/drawable.h"
#include "drawables/list.h"
#include "interaction/menus.h"
#include "values/reference.h"

QUERY_BEGIN_DECLS

typedef void (*QueryCqlViewDblClickCallback)(QueryCqlView *view, QueryReference *ref);
/* Runs a CQL file for a menu entry of the view (handed to the menu loader). */
typedef QueryMenuEvalFile QueryCqlViewEvalCallback;

/* The data word of each index line: at most one of drawable and graph. */
typedef struct QueryCqlViewItem {
    QueryDrawable *drawable;
    QueryGraph *graph;
    QueryReference *ref;
} QueryCqlViewItem;

struct QueryCqlView {
    QueryView view; /* kindName "cqlView" */
    GraphX_Tree *indexPane;
    WDraw_Win *indexWindow;
    QueryList *indexList; /* owned */
    GraphX_Tree *itemPane;
    WDraw_Win *itemWindow;
    QueryDrawable *shownDrawable; /* belongs to an index item */
    QueryCqlViewDblClickCallback dblClickCallback;
    QueryCqlViewEvalCallback evalCallback;
    void *managedGraphView;
    int currentLine; /* the index line picked last (from 1); 0: none */
};

/* A new hidden view over `parent` (may be NULL); NULL without a display. */
QueryCqlView *QueryCqlView_Create(WDraw_Win *parent, const char *title);
void QueryCqlView_Init(void *menuBar);
void QueryCqlView_Reset(QueryCqlView *view, const char *title);
void QueryCqlView_AddLabel(QueryCqlView *view, const char *label, const char *note, QueryReference *ref);
/* A line showing `graph` in the managed graph view when picked; the line
 * takes the graph over. */
void QueryCqlView_AddGraph(QueryCqlView *view, QueryGraph *graph, const char *note, QueryReference *ref);
void QueryCqlView_AddDrawable(QueryCqlView *view, QueryDrawable *drawable, const char *note, QueryReference *ref);
void QueryCqlView_Show(QueryCqlView *view);
void QueryCqlView_SelectItem(QueryCqlView *view, int index);
void QueryCqlView_SetDblClickCallback(QueryCqlView *view, QueryCqlViewDblClickCallback fn);
void QueryCqlView_SetEvalCallback(QueryCqlView *view, QueryCqlViewEvalCallback fn);
void QueryCqlView_SetManagedGraphView(QueryCqlView *view, void *graphView);
void *QueryCqlView_GetManagedGraphView(QueryCqlView *view);

/* The menus of every entry of the CQL path (QueryView_LoadMenu with the
 * view's evaluation callback, CQLEVAL results shown in the view). */
void QueryCqlView_CreateMenus(QueryCqlView *view);
/* Opens the print dialog for the view (with the print dialog linked in;
 * else the bell rings). */
void QueryCqlView_PrintAction(void *ignored, QueryCqlView *view);

/* Output kinds of the print callback. */
#define QUERY_PRINT_PS 1
#define QUERY_PRINT_EPS 2
#define QUERY_PRINT_PICTURE 4
#define QUERY_PRINT_HTML 8
#define QUERY_PRINT_MIF 16
#define QUERY_PRINT_RTF 32
#define QUERY_PRINT_PRINTER 64
#define QUERY_PRINT_CLIPBOARD 128

/* The print callback the print dialog calls (and the host's menus). */
void QueryCqlView_PrintCallback(int kind, int landscape, int separateScale, const char *file, int allItems,
                                void *view);
void QueryCqlView_PrintDev(QueryCqlView *view, WDraw_Dev *device, int allItems);
void QueryCqlView_PrintEPS(QueryCqlView *view, const char *file, int landscape, int separateScale);
void QueryCqlView_Print(const char *format, QueryCqlView *view, const char *file, int landscape, int separateScale,
                        int allItems);

QUERY_END_DECLS

#endif

/*
 * graph_view.h - the graph view: one graph drawn in the upper pane, the
 * neighbourhood of the current node as buttons in the lower pane, a zoom box
 * (labels at natural size, or the whole graph fitted without labels), the
 * ordering of the layout, a find button and the current node's name.
 *
 * A click on a node makes it the current node (drawn red with its links) and
 * its reference the current selection; the view follows the current
 * selection through its selection callback. The view holds one use count on
 * the graph it shows.
 */
#ifndef QUERY_VIEWS_GRAPH_VIEW_H
#define QUERY_VIEWS_GRAPH_VIEW_H

#include "query/api.h"
#include "core/views.h"
#include "graph/graph.h"
#include "platform/toolkit.h"
#include "values/reference.h"

QUERY_BEGIN_DECLS

typedef struct QueryGraphView QueryGraphView;
typedef void (*QueryGraphViewLoadCallback)(QueryGraph *graph);
typedef void (*QueryGraphViewFindCallback)(QueryGraphView *view, QueryReference *selection);
typedef void (*QueryGraphViewDblClickCallback)(QueryGraphView *view, QueryReference *ref);

/* A button of the neighbourhood pane. */
typedef struct QueryGraphViewButton {
    GraphX_Element element;
    QueryGraphNode *node;
} QueryGraphViewButton;

struct QueryGraphView {
    QueryView view; /* kindName "callView" */
    QueryGraph *graph;
    GraphX_Tree *graphPane;
    WDraw_Win *graphWindow;
    QueryGraphNode *currentNode;
    GraphX_Tree *neighbourPane;
    WDraw_Win *nodeNameField;
    WDraw_Win *neighbourWindow;
    void *neighbourItems; /* the view's list of buttons */
    QueryGraphViewButton *pressedItem;
    QueryShapes *shapes; /* owned */
    QueryGraphTruncCallback truncCallback;
    QueryGraphViewLoadCallback loadCallback;
    QueryGraphViewFindCallback findCallback;
    QueryGraphViewDblClickCallback dblClickCallback;
    int labelMode;
    int flattenMode;
};

QueryGraphView *QueryGraphView_Create(WDraw_Win *parent, const char *title);
/* Closes the window and frees the view (the shown graph loses its count). */
void QueryGraphView_Destroy(QueryGraphView *view);
void QueryGraphView_Init(void *menuBar);
void QueryGraphView_InitNodeName(WDraw_Win *editWindow);
void QueryGraphView_LoadGraph(QueryGraphView *view, QueryGraph *graph);
/* Shows the graph of a table file; its problems are shown and leave the view empty. */
void QueryGraphView_Load(QueryGraphView *view, const char *file);
void QueryGraphView_Clear(QueryGraphView *view);
void QueryGraphView_Center(QueryGraphView *view, QueryReference *ref);
void QueryGraphView_ShapesReset(QueryGraphView *view, QueryShapes *shapes);
void QueryGraphView_SetScrollMode(QueryGraphView *view, int mode);
void QueryGraphView_SetOptimizeMode(QueryGraphView *view, int mode);
void QueryGraphView_UISetScrollMode(WDraw_Win *window, int mode);
void QueryGraphView_UISetOptimizeMode(WDraw_Win *window, int mode);
void QueryGraphView_FindAction(WDraw_Win *window);
void QueryGraphView_SetTruncCallback(QueryGraphView *view, QueryGraphTruncCallback fn);
void QueryGraphView_SetFindCallback(QueryGraphView *view, QueryGraphViewFindCallback fn);
void QueryGraphView_SetDblClickCallback(QueryGraphView *view, QueryGraphViewDblClickCallback fn);
void QueryGraphView_SetLoadCallback(QueryGraphView *view, QueryGraphViewLoadCallback fn);
/* Selects the node (NULL: none) as a click does, with its neighbourhood and
 * the current selection. */
void QueryGraphView_SelectNode(QueryGraphView *view, QueryGraphNode *node);
/* Finds a node by its name as Return in the node name field does: the first
 * node (in the graph's order) whose name starts with `name`, case ignored,
 * becomes the current node as by a click and is centred. Called again with
 * the found node's name (what the field then shows), it goes on to the next
 * node that matches what was asked first, from the last back to the first.
 * 1 found, 0 none (or no graph). */
int QueryGraphView_FindName(QueryGraphView *view, const char *name);
/* The buttons of the neighbourhood pane (centre first). */
int QueryGraphView_ButtonCount(QueryGraphView *view);
QueryGraphViewButton *QueryGraphView_ButtonAt(QueryGraphView *view, int index);

void QueryGraphView_PrintAction(void *ignored, QueryGraphView *view);
void QueryGraphView_PrintCallback(int kind, int landscape, int separateScale, const char *file, int allItems,
                                  void *view);
void QueryGraphView_PrintEPS(QueryGraphView *view, const char *file, int landscape, int separateScale);
void QueryGraphView_PrintDev(QueryGraphView *view, WDraw_Dev *device);
void QueryGraphView_PrintReport(const char *format, QueryGraphView *view, const char *file, int landscape,
                                int separateScale);

QUERY_END_DECLS

#endif

/*
 * graph.h - the graph model: named, typed nodes with integer keys, links
 * between them, the layered layout of our layout library, and the graph's
 * visible forms (canvas drawing, PostScript, EPS).
 *
 * A graph is a drawable (drawable.h): its class answers destroy, copy, label,
 * layout, draw, click and printPS; it has no HTML form (HTML reports show it
 * as a picture). It carries a use count: views that hold it add 1, and
 * QueryGraph_Destroy frees nothing while the count is 1 or more.
 *
 * Composing (QueryGraph_Compose) sizes every node box from the node shapes
 * (and the label font with labels shown), orders the layout, places it with
 * its left edge 10 units from the area's left and 50 units of room at the top
 * for the title, routes the links and scales the shapes with the drawing.
 */
#ifndef QUERY_GRAPH_GRAPH_H
#define QUERY_GRAPH_GRAPH_H

#include "query/api.h"
#include <stdint.h>
#include <stdio.h>

#include "drawables/drawable.h"
#include "graph/shapes.h"
#include "platform/cql.h"
#include "platform/layout.h"
#include "values/reference.h"

QUERY_BEGIN_DECLS

typedef struct QueryGraphNode QueryGraphNode;
typedef struct QueryGraphLink QueryGraphLink;

/* A growing list of links. */
typedef struct QueryGraphLinkList {
    int count;
    int capacity;
    QueryGraphLink **items;
} QueryGraphLinkList;

/* A growing list of nodes, in creation order. */
typedef struct QueryGraphNodeList {
    int count;
    int capacity;
    QueryGraphNode **items;
} QueryGraphNodeList;

/* Shortens an on-screen label: receives a copy of the name (malloc'd, the
 * callback's to keep or free) and the longest length shown; returns a
 * malloc'd text that the caller frees (it may be the text it got). */
typedef char *(*QueryGraphTruncCallback)(char *text, int maxChars);

/* labelMode values. */
#define QUERY_GRAPH_SHAPES_ONLY 0
#define QUERY_GRAPH_LABELS 1
#define QUERY_GRAPH_TOO_LARGE 2
/* The largest laid-out width and height drawn as they are. */
#define QUERY_GRAPH_MAX_SIZE 32000
/* Graphs with this many nodes or more are never ordered with the optimised mode. */
#define QUERY_GRAPH_OPTIMIZE_LIMIT 250

struct QueryGraph {
    QueryDrawable header;
    char *name;      /* owned; NULL allowed */
    void *nodeTable; /* key -> node */
    QueryGraphNodeList nodes;
    SGB_Box *dag;
    int useCount;
    int labelMode;                       /* QUERY_GRAPH_* */
    int flattenMode;                     /* 0 roots, 1 optimise, 2 leaves (see Compose) */
    int truncAtEnd;                      /* 0: a long label keeps its tail; else its head */
    int labelMaxChars;                   /* 15 */
    int labelHPad;                       /* 5 */
    int labelVPad;                       /* 3 */
    int charWidth, charHeight, textBase; /* label font: width of "W", line height, ascent */
    QueryGraphNode *currentNode;
    QueryShapes *shapes; /* owned copy or NULL */
    QueryGraphTruncCallback truncCallback;
};

struct QueryGraphNode {
    GraphX_Element element; /* the node's place as last drawn */
    int key;
    int16_t type;
    int16_t marked;
    char *name; /* owned; "" until named */
    QueryGraphLinkList inLinks;
    QueryGraphLinkList outLinks;
    SGB_Box *box;
    QueryReference *ref; /* owned or NULL */
};

struct QueryGraphLink {
    GraphX_Element element; /* the link's bounding box as last drawn */
    QueryGraphNode *from;
    QueryGraphNode *to;
    SGB_Box *box; /* slave box: the polyline after layout */
};

extern const QueryDrawableClass queryGraphClass;

QueryGraph *QueryGraph_Create(const char *name);
/* The name, or the dictionary's "query:graphName" when it has none. */
const char *QueryGraph_Name(QueryGraph *graph);
QueryGraphNode *QueryGraphNode_Get(QueryGraph *graph, int key);
QueryGraphNode *QueryGraphNode_Create(QueryGraph *graph, int key, const char *name, int type, QueryReference *ref);
/* NULL for a link from a node to itself. */
QueryGraphLink *QueryGraphLink_Create(QueryGraph *graph, QueryGraphNode *from, QueryGraphNode *to);
/* Gives the graph a copy of `shapes` (the caller keeps its own). A graph
 * laid out without shapes takes the installed ones
 * (QueryGraph_InstalledShapes). */
void QueryGraph_ShapesSet(QueryGraph *graph, QueryShapes *shapes);
/* The installed node shapes (data/query/shapes/query.shapes), read on first
 * need; borrowed, NULL when they cannot be read (after an error message). */
const QueryShapes *QueryGraph_InstalledShapes(void);
/* What the nodes show: QUERY_GRAPH_SHAPES_ONLY (the default) or
 * QUERY_GRAPH_LABELS (each node's name beside its shape). */
void QueryGraph_SetLabelMode(QueryGraph *graph, int mode);
QueryGraph *QueryGraph_Copy(QueryGraph *graph);
typedef void (*QueryGraphMapFunction)(QueryGraphNode *node, QueryGraphNode *to, void *data);
void QueryGraph_MapLinks(QueryGraph *graph, QueryGraphMapFunction fn, void *data);
void QueryGraph_Destroy(QueryGraph *graph);
void QueryGraph_Compose(QueryGraph *graph, int width, int height);
/* The screen's form of Compose: a drawing without labels (label mode
 * QUERY_GRAPH_SHAPES_ONLY) that is smaller than the area is spread over it,
 * the gaps between the nodes' columns and rows widened so that the nodes reach
 * 10 units from the right and the bottom edge; the nodes keep their size and
 * the links stay attached. Other modes and printing compose as Compose. */
void QueryGraph_ComposeToFill(QueryGraph *graph, int width, int height);
QueryGraphNode *QueryGraph_NodeFromPos(QueryGraph *graph, int x, int y);
QueryGraphNode *QueryGraph_NodeFromSel(QueryGraph *graph, QueryReference *sel);
/* The number of nodes. */
int QueryGraph_NodeCount(const QueryGraph *graph);

/* Visible forms (drawing.cpp). Describe: the printed picture of the graph
 * as last composed, through a picture target (drawables/picture.h). */
struct QueryPictureOps;
void QueryGraph_Describe(QueryGraph *graph, const struct QueryPictureOps *ops, void *ctx);
void QueryGraph_Draw(QueryGraph *graph, GraphX_Tree *tree);
/* Draw, composed with QueryGraph_ComposeToFill for the tree's window. */
void QueryGraph_DrawToFill(QueryGraph *graph, GraphX_Tree *tree);
void QueryGraph_PrintPSBody(QueryGraph *graph, FILE *out);
/* The EPS file of the whole graph; "query:OpenFileError" when it cannot be made. */
void QueryGraph_Print(QueryGraph *graph, const char *file, int landscape, int separateScale);
/* The graph as one item of a PostScript report. */
void QueryGraph_PrintPS(QueryGraph *graph, FILE *out, int landscape, int separateScale, int *pageNumber, int *pageY);
/* The graph as one anchored frame of a MIF report and one drawing frame of
 * an RTF report (the drawable's writeMIF and writeRTF), written from the
 * composition the report's layout left: the drawing without its title room,
 * captioned with the name. Other reports get nothing. Both return 1. */
int QueryGraph_WriteMIF(QueryGraph *graph, QueryReport *report);
int QueryGraph_WriteRTF(QueryGraph *graph, QueryReport *report);
/* The label shown for a node (the truncation rule; the callback only when
 * `screen`); a new text the caller frees. */
char *QueryGraph_Label(QueryGraph *graph, const QueryGraphNode *node, int screen);

/* Graphs from graph table files (core/builtins_graph.cpp). The callback, when
 * set, turns each loaded table before the graph is built from it (cql sets
 * QueryGraph_FilePositionToReference); NULL: tables as they are. */
typedef CQL_Table *(*QueryGraphLoadTableCallback)(CQL_Table *table);
void QueryGraph_SetLoadTableCallback(QueryGraphLoadTableCallback callback);
/* The graph of the table file `file` (its TITLE attribute, else the file name,
 * as the title); an empty graph after a message when the file cannot be read.
 * The caller owns it (QueryGraph_Destroy). */
QueryGraph *QueryGraph_FromCQLFile(const char *file);

QUERY_END_DECLS

#endif

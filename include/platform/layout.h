/*
 * layout.h - our layout library: boxes, the layered drawing of directed
 * graphs (DAG boxes) and link routing.
 *
 * A DAG box holds one leaf box per graph node and one slave box per link. The
 * program writes each node box's natural width and height, then:
 *   Dag_Flatten(dag, mode, 0)   ranks the nodes (cycles broken, links that
 *                               span ranks get dummy boxes) and orders every
 *                               rank to reduce link crossings;
 *   SGB_GetSize(dag)            assigns natural coordinates and writes the
 *                               natural size into the DAG box's width and
 *                               height (x and y 0);
 *   dag->ops->place(dag, x, y, w, h)
 *                               places and scales the whole drawing into that
 *                               rectangle: every node box then holds its final
 *                               x, y, width and height;
 *   SGB_SetArrows(dag)          routes every link: its slave box gets an
 *                               integer polyline from the source box to the
 *                               target box, ended by an arrow head.
 *
 * The drawing is layered from left to right: ranks are columns, a link goes
 * from a lower to a higher rank (a link that closes a cycle is laid out
 * reversed and its polyline turned back, so it still starts at its source).
 * The natural drawing keeps a side margin (the dispatch's fifth parameter, 80
 * for graphs) on the left and on the right. Polylines only run through the
 * gaps between columns and through the slots that their dummy boxes hold in a
 * column, so they never cross a node box.
 *
 * Flatten modes: 0 optimised (more crossing reduction, both starts below),
 * 1 roots first (the first order follows the links from the roots), 2 leaves
 * first (it follows them back from the leaves).
 *
 * Nothing here throws across the interface; allocation failures end the
 * program as the allocator does.
 */
#ifndef QUERY_PLATFORM_LAYOUT_H
#define QUERY_PLATFORM_LAYOUT_H

#include "query/api.h"
QUERY_BEGIN_DECLS

typedef struct SGB_Box SGB_Box;
typedef struct SGB_Dispatch SGB_Dispatch;

/* The operations of a box, a static table. A DAG box answers all of them;
 * leaf and slave boxes only destroy. */
typedef struct SGB_BoxOps {
    void (*destroy)(SGB_Box *box);                                /* 1 */
    void (*getSize)(SGB_Box *box);                                /* 2 */
    void (*flatten)(SGB_Box *box, int mode, int flags);           /* 3 */
    void (*insert)(SGB_Box *box, SGB_Box *child, int pos, int z); /* 4 */
    void (*remove)(SGB_Box *box, SGB_Box *child);                 /* 5 */
    void *unused6;
    void *unused7;
    void *unused8;
    void (*route)(SGB_Box *box);                                      /* 9 */
    void (*place)(SGB_Box *box, int x, int y, int width, int height); /* 10 */
} SGB_BoxOps;

struct SGB_Box {
    const SGB_BoxOps *ops;
    void *owner; /* the program's record (node, link) */
    int x, y, width, height;
    /* Slave boxes: the two boxes they link and, after SGB_SetArrows, the
     * polyline: pointCount (x, y) pairs. */
    SGB_Box *source;
    SGB_Box *target;
    int *points;
    int pointCount;
    /* Private to the library. */
    SGB_Box *dag; /* the DAG holding this box, or NULL */
    int index;    /* place in its DAG's lists */
    void *state;  /* a DAG's layout state */
};

/* A call that cannot go on (memory exhausted) shows the failure, records it
 * for Query_LastErrorText and Query_LastErrorCode, and returns its failure:
 * NULL from the makers, -1 from the measures; a pass of no result
 * (Dag_Flatten, SGB_GetSize, SGB_SetArrows) leaves the DAG marked as not
 * laid out, so that the passes after it and the placing do nothing until
 * one succeeds; a DAG's insert that fails leaves the child out of it (its
 * `dag` stays NULL). Nothing throws. */

/* Layout parameters: (direction, route links, arrow heads, gap between boxes
 * of one rank, side margin and gap between ranks). Graphs use (1, 1, 1, 8, 80).
 * The DAG made from a dispatch owns it. */
SGB_Dispatch *SGB_MakeDispatch(int direction, int route, int arrows, int gap, int margin);
/* A new, empty DAG box. `flags` is unused (0). */
SGB_Box *SGB_CreateDag(int flags, SGB_Dispatch *dispatch);
/* Marks the DAG as (not) needing a new layout; kept for the callers. */
void Dag_SetBoxModified(SGB_Box *dag, int modified);
/* A leaf box with the given geometry, in no DAG yet (insert it). */
SGB_Box *SGB_CreateAt(void *owner, int x, int y, int width, int height);
/* A slave box linking `from` to `to`; it joins the DAG of `from`. */
SGB_Box *SGB_CreateSlave(void *owner, SGB_Box *from, SGB_Box *to);
void Dag_Flatten(SGB_Box *dag, int mode, int flags);
void SGB_GetSize(SGB_Box *box);
void SGB_SetArrows(SGB_Box *box);
/* A DAG: frees it with every box in it. A leaf box: takes it (and the slave
 * boxes that touch it) out of its DAG and frees it. A slave box: takes it out
 * and frees it. NULL is ignored. */
void SGB_DeleteBox(SGB_Box *box);

/* ---- Measures, for tests and benchmarks ------------------------------------ */

/* Link crossings of the current ordering (between neighbouring ranks, dummy
 * boxes included); -1 before Dag_Flatten. */
long long SGB_DagCrossings(SGB_Box *dag);
/* The crossings of the first order the last flatten made, before any
 * reduction; -1 before Dag_Flatten. */
long long SGB_DagFirstCrossings(SGB_Box *dag);
/* The number of ranks, and the rank and place in its rank of a node box after
 * Dag_Flatten (-1 when unknown). */
int SGB_DagRankCount(SGB_Box *dag);
int SGB_BoxRank(SGB_Box *box);
int SGB_BoxOrder(SGB_Box *box);
/* The number of dummy boxes made by the last flatten. */
int SGB_DagDummyCount(SGB_Box *dag);
/* Seconds spent in the four phases of the last layout: ranks, orders,
 * coordinates, routing. */
void SGB_DagPhaseTimes(SGB_Box *dag, double seconds[4]);

QUERY_END_DECLS

#endif

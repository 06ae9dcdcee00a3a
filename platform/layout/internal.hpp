// internal.hpp - the layout library's working records and its four phases.
//
// A flatten turns the DAG's boxes into a proper layered graph: every node box
// becomes a layered node with a rank, every link a chain of layered nodes from
// its (possibly reversed) start to its end, with one dummy node per rank it
// passes. The phases work on that record:
//   ranks.cpp        cycle breaking and rank assignment
//   orders.cpp       the proper graph, first orders, crossing reduction and
//                    the crossing counter
//   coordinates.cpp  rank columns and positions within the ranks
//   routing.cpp      placement into a rectangle and the link polylines
#ifndef QUERY_PLATFORM_LAYOUT_INTERNAL_HPP
#define QUERY_PLATFORM_LAYOUT_INTERNAL_HPP

#include "platform/layout.h"

#include <cstdint>
#include <utility>
#include <vector>

struct SGB_Dispatch {
    int direction = 1;
    int route = 1;
    int arrows = 1;
    int gap = 8;
    int margin = 80;
};

namespace query::layout {

using Edge = std::pair<int, int>; // from, to (node indexes)

// ---- ranks.cpp -------------------------------------------------------------

// The links to turn round so that the graph has no cycle: inside each
// strongly connected component, the links that run against a greedy order of
// its nodes; links between components keep their direction.
std::vector<char> breakCycles(int nodeCount, const std::vector<Edge> &edges);
// Ranks from 0 for an acyclic graph: longest paths from the sources, then
// nodes are moved within their slack while that shortens their links (the
// total link length that network simplex minimises), a few passes.
std::vector<int> assignRanks(int nodeCount, const std::vector<Edge> &edges);

// Ranks of bounded room for an acyclic graph: list scheduling from the
// sources, each rank taking ready nodes (longest path to a sink first) while
// the room of its nodes (`room` each) and of the links passing through it
// (`dummyRoom` each) stays within `capacity`; at least one node per rank.
std::vector<int> boundedRanks(int nodeCount, const std::vector<Edge> &edges, const std::vector<int> &room,
                              int dummyRoom, long long capacity);

// ---- simplex.cpp -----------------------------------------------------------

// Shortens the links of a feasible ranking (every link to a higher rank) by
// the network simplex method until the total link length is least or `budget`
// units of work (nodes and links visited) are spent; every component then
// starts at rank 0.
void shortenLinks(int nodeCount, const std::vector<Edge> &edges, std::vector<int> &rank, long long budget);

// ---- orders.cpp ------------------------------------------------------------

struct Layered {
    int realCount = 0;                      // nodes 0 .. realCount-1 are the DAG's boxes
    std::vector<int> rank;                  // per layered node
    std::vector<std::vector<int>> up, down; // neighbours one rank before / after
    std::vector<std::vector<int>> layers;   // the order of every rank
    std::vector<int> pos;                   // place of a node in its rank
    std::vector<int> from, to;              // a dummy's link: its layout start and end (-1 for boxes)
    // coordinates (natural units)
    std::vector<int> width, height; // dummies 0
    std::vector<double> top;        // top edge (a dummy: its line)
    std::vector<int> rankX, rankWidth;
    int dummyGap = -1; // room between two dummies (-1: the gap)
    int naturalWidth = 0, naturalHeight = 0;
};

// Builds the proper layered graph: one node per box with its rank, one chain
// per edge (after reversal) with a dummy per intermediate rank. chains[i] is
// the chain of edges[i] from its layout start to its layout end.
void buildProper(Layered &g, const std::vector<int> &ranks, const std::vector<Edge> &edges,
                 std::vector<std::vector<int>> &chains);
// Orders every rank: mode 1 roots first, 2 leaves first, 0 optimised.
// Returns the crossings of the first order (before any reduction).
long long orderLayers(Layered &g, int mode);
// Crossings between every pair of neighbouring ranks of the current order.
long long countCrossings(const Layered &g);
// Crossings between ranks r and r + 1 only.
long long countCrossingsBetween(const Layered &g, int r);

// ---- coordinates.cpp -------------------------------------------------------

// Columns and positions: ranks are columns `rankGap` apart with `margin` on
// both sides; within a rank boxes are `gap` apart, placed by the priority
// method (dummies first, so long links stay straight).
void assignCoordinates(Layered &g, int gap, int rankGap, int margin);

// ---- routing.cpp -----------------------------------------------------------

struct Placement {
    int x = 0, y = 0;
    double sx = 1, sy = 1;
    int mapX(double v) const;
    int mapY(double v) const;
};

// The polyline of one chain in placed coordinates: from the right side of its
// layout start to the left side of its layout end through its dummies' slots,
// turned back when the link was reversed, ended by an arrow head when
// `arrows` is set.
std::vector<int> routeChain(const Layered &g, const Placement &p, const std::vector<int> &chain,
                            const std::vector<SGB_Box *> &nodeBoxes, bool reversed, bool arrows);

} // namespace query::layout

#endif

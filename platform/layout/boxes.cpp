// boxes.cpp - the boxes of the layout library and the DAG box's operations,
// which run the four phases.
#include "platform/layout/internal.hpp"
#include "platform/kernel.hpp"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace query::layout {
namespace {

// Keeps the nodes and links (slaves) of a dag box with the results of their layout, and runs the
// passes that fill them. Flattening turns links into edges, ranks and orders the nodes; sizing
// computes the natural drawing; placing scales it into a rectangle; routing writes the points of
// the links. The flags flattened and sized tell which results still match the lists: inserting,
// linking and deleting clear both, and a later pass first runs the earlier ones it lacks. The dag
// owns its listed boxes and frees them with itself.
struct DagState {
    SGB_Dispatch params;
    std::vector<SGB_Box *> nodes;  // insertion order
    std::vector<SGB_Box *> slaves; // creation order
    int modified = 1;
    // The layered graph: node v of the list is vertex v, and the dummies of long links follow the
    // real vertices.
    Layered g;
    // per slave box: its chain (empty when the slave is not laid out) and
    // whether it was reversed
    std::vector<std::vector<int>> chains;
    std::vector<char> reversed;
    // For each edge given to the layout, the place of its link in slaves; the two differ once a
    // link is left out.
    std::vector<int> slaveOfEdge;
    bool flattened = false;
    bool sized = false;
    // Set by dagPlace and read by routeDag, so links follow the scale of the last placing.
    Placement placement;
    // Seconds spent on ranking, ordering, sizing and routing, in that order.
    double phase[4] = {0, 0, 0, 0};
    long long firstCrossings = -1;
};

// Null for a leaf as well as for a null box, which is how the other functions tell a dag from a
// leaf.
DagState *stateOf(SGB_Box *dag) { return dag ? static_cast<DagState *>(dag->state) : nullptr; }

// The natural drawing is kept within this many units each way where it can
// be (the hosts refuse drawings over 32000 units).
constexpr long long kRoomLimit = 30000;

// Keeps the natural height within the limit: when the tallest rank (its
// boxes, their gaps and a gap per link passing through) would pass it, links
// passing a rank are packed closer (4, 2 or 1 unit apart, from each other
// and from boxes);
// when even that is not enough, the ranks are made again with bounded room
// (more, narrower ranks) as long as the drawing stays within the limit in
// width too. Returns the room between two passing links (-1: the gap).
int fitRanks(const DagState *s, const std::vector<Edge> &edges, std::vector<int> &ranks) {
    const size_t n = s->nodes.size();
    const int gap = s->params.gap;
    std::vector<int> room(n);
    int widest = 0;
    for (size_t v = 0; v < n; ++v) {
        // Each box counts with one gap, so a rank's sum slightly overstates its height.
        room[v] = std::max(0, s->nodes[v]->height) + gap;
        widest = std::max(widest, s->nodes[v]->width);
    }
    // Measures the tallest rank and counts the ranks, with dummyRoom for each passing link.
    auto tallest = [&](const std::vector<int> &r, int dummyRoom) {
        int count = 0;
        for (int x : r) count = std::max(count, x + 1);
        std::vector<long long> sum(static_cast<size_t>(count) + 1, 0), passing(static_cast<size_t>(count) + 1, 0);
        for (size_t v = 0; v < n; ++v) sum[static_cast<size_t>(r[v])] += room[v];
        for (const Edge &e : edges) {
            const int a = r[static_cast<size_t>(e.first)], b = r[static_cast<size_t>(e.second)];
            if (b - a < 2) continue;
            // Marks only where a link starts and stops passing; the running sum below does the
            // rest. A link from rank 1 to rank 4 adds one at 2 and takes it off at 4, so it counts
            // in ranks 2 and 3.
            ++passing[static_cast<size_t>(a + 1)];
            --passing[static_cast<size_t>(b)];
        }
        long long most = 0, through = 0;
        for (size_t k = 0; k < static_cast<size_t>(count); ++k) {
            through += passing[k];
            most = std::max(most, sum[k] + through * dummyRoom);
        }
        return std::pair{most, count};
    };
    // An upper bound, taking every column as wide as the widest box: 3 ranks, widest 100 and
    // margin 10 give 20 + 300 + 20 = 340.
    auto wide = [&](int count) {
        return 2LL * s->params.margin + static_cast<long long>(count) * widest +
               static_cast<long long>(std::max(0, count - 1)) * s->params.margin;
    };
    if (tallest(ranks, gap).first <= kRoomLimit) return -1;
    // Only spacings below the normal gap can help: with a gap of 4, just 2 and 1 are tried. The
    // ranks stay as they are here.
    for (int d : {4, 2, 1})
        if (d < gap && tallest(ranks, d).first <= kRoomLimit) return d;
    for (int d : {2, 1}) {
        // Asks for ranks within 27000, below the real limit; the result is measured again and
        // taken only if height and width both fit.
        std::vector<int> bounded = boundedRanks(static_cast<int>(n), edges, room, d, kRoomLimit * 9 / 10);
        auto [most, count] = tallest(bounded, d);
        if (most <= kRoomLimit && wide(count) <= kRoomLimit) {
            ranks.swap(bounded);
            return d;
        }
    }
    return 1; // cannot fit: the closest packing of the shortest ranks
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Resetting both fields lets it run again on the same box, since free accepts null.
void freePoints(SGB_Box *b) {
    std::free(b->points);
    b->points = nullptr;
    b->pointCount = 0;
}

// A box's index must equal its place in its list: deletion erases by it, and the layout uses a
// node's index as its vertex number. Run it after every erase.
void reindex(std::vector<SGB_Box *> &list) {
    for (size_t i = 0; i < list.size(); ++i) list[i]->index = static_cast<int>(i);
}

void leafDestroy(SGB_Box *box) { SGB_DeleteBox(box); }

// A leaf supports only destruction; the null entries must not be called.
const SGB_BoxOps kLeafOps = {leafDestroy, nullptr, nullptr, nullptr, nullptr,
                             nullptr,     nullptr, nullptr, nullptr, nullptr};

void dagDestroy(SGB_Box *dag) { SGB_DeleteBox(dag); }
void dagGetSize(SGB_Box *dag) { SGB_GetSize(dag); }
void dagFlatten(SGB_Box *dag, int mode, int flags) { Dag_Flatten(dag, mode, flags); }
void dagRoute(SGB_Box *dag) { SGB_SetArrows(dag); }

void dagInsert(SGB_Box *dag, SGB_Box *child, int, int) {
    query::kernel::guard("SGB_Insert", [&] {
        DagState *s = stateOf(dag);
        // Refuses a box that already belongs to a dag, which would give it two owners, and a dag
        // box itself, as nesting is not supported.
        if (!s || !child || child->dag || child->state) return;
        // Listed first: a child that could not be listed stays outside the dag.
        s->nodes.push_back(child);
        child->dag = dag;
        child->index = static_cast<int>(s->nodes.size()) - 1;
        s->flattened = s->sized = false;
    });
}

// Removing also deletes: the child and the links touching it are freed, so no pointer to them may
// be used afterwards.
void dagRemove(SGB_Box *dag, SGB_Box *child) {
    if (child && child->dag == dag) SGB_DeleteBox(child);
}

void dagPlace(SGB_Box *dag, int x, int y, int width, int height) {
    DagState *s = stateOf(dag);
    if (!s) return;
    if (!s->sized) SGB_GetSize(dag);
    if (!s->sized) return; // the sizing failed (and said so): nothing to place
    const Layered &g = s->g;
    Placement &p = s->placement;
    p.x = x;
    p.y = y;
    // Maps natural units to the given rectangle: a natural width of 400 placed into 200 gives a
    // factor of 0.5. An empty drawing keeps 1.0 to avoid dividing by zero.
    p.sx = g.naturalWidth > 0 ? static_cast<double>(width) / g.naturalWidth : 1.0;
    p.sy = g.naturalHeight > 0 ? static_cast<double>(height) / g.naturalHeight : 1.0;
    for (size_t v = 0; v < s->nodes.size(); ++v) {
        SGB_Box *b = s->nodes[v];
        double nx = g.rankX[static_cast<size_t>(g.rank[v])];
        double ny = g.top[v];
        b->x = p.mapX(nx);
        b->y = p.mapY(ny);
        // Maps the far edge and subtracts instead of scaling the width, so edges that coincide in
        // the natural drawing still coincide when placed.
        b->width = p.mapX(nx + g.width[v]) - b->x;
        b->height = p.mapY(ny + g.height[v]) - b->y;
    }
    dag->x = x;
    dag->y = y;
    dag->width = width;
    dag->height = height;
}

const SGB_BoxOps kDagOps = {dagDestroy, dagGetSize, dagFlatten, dagInsert, dagRemove,
                            nullptr,    nullptr,    nullptr,    dagRoute,  dagPlace};

// Memory comes from calloc, so unset fields are zero or null and release must use std::free, not
// delete. Index -1 marks a box in no list; failure throws, to be caught by the caller's guard.
SGB_Box *newBox() {
    SGB_Box *b = static_cast<SGB_Box *>(std::calloc(1, sizeof(SGB_Box)));
    if (!b) throw std::bad_alloc();
    b->index = -1;
    return b;
}

// The passes of a dag's layout (Dag_Flatten, SGB_GetSize, SGB_SetArrows run them under the guard).
void flattenDag(SGB_Box *dag, DagState *s, int mode);
void sizeDag(SGB_Box *box, DagState *s);
void routeDag(DagState *s);

} // namespace
} // namespace query::layout

using namespace query::layout;

extern "C" SGB_Dispatch *SGB_MakeDispatch(int direction, int route, int arrows, int gap, int margin) {
    return query::kernel::guard<SGB_Dispatch *>("SGB_MakeDispatch", nullptr, [&] {
        SGB_Dispatch *d = new SGB_Dispatch;
        d->direction = direction;
        d->route = route;
        d->arrows = arrows;
        // Negative distances become 0, so the layout never sees them.
        d->gap = gap < 0 ? 0 : gap;
        d->margin = margin < 0 ? 0 : margin;
        return d;
    });
}

extern "C" SGB_Box *SGB_CreateDag(int, SGB_Dispatch *dispatch) {
    // The settings are copied into the dag and the original is deleted, so a dispatch serves one
    // call only.
    std::unique_ptr<SGB_Dispatch> given(dispatch); // the dag's to free, made or not
    return query::kernel::guard<SGB_Box *>("SGB_CreateDag", nullptr, [&] {
        // Frees the box if allocating its state throws.
        std::unique_ptr<SGB_Box, void (*)(void *)> dag(newBox(), std::free);
        DagState *s = new DagState;
        if (given) s->params = *given;
        dag->ops = &kDagOps;
        dag->state = s;
        return dag.release();
    });
}

extern "C" void Dag_SetBoxModified(SGB_Box *dag, int modified) {
    if (DagState *s = stateOf(dag)) s->modified = modified;
}

// The new box belongs to the caller until it is inserted into a dag.
extern "C" SGB_Box *SGB_CreateAt(void *owner, int x, int y, int width, int height) {
    return query::kernel::guard<SGB_Box *>("SGB_CreateAt", nullptr, [&] {
        SGB_Box *b = newBox();
        b->ops = &kLeafOps;
        b->owner = owner;
        b->x = x;
        b->y = y;
        b->width = width;
        b->height = height;
        return b;
    });
}

extern "C" SGB_Box *SGB_CreateSlave(void *owner, SGB_Box *from, SGB_Box *to) {
    return query::kernel::guard<SGB_Box *>("SGB_CreateSlave", nullptr, [&] {
        std::unique_ptr<SGB_Box, void (*)(void *)> b(newBox(), std::free);
        b->ops = &kLeafOps;
        b->owner = owner;
        b->source = from;
        b->target = to;
        // The link joins a dag only if both ends are already in the same one; otherwise it stays
        // outside and the caller must delete it.
        if (from && from->dag && to && to->dag == from->dag) {
            DagState *s = stateOf(from->dag);
            // Listed before its dag field is set: if the list cannot grow, the box is freed and
            // nothing refers to it.
            s->slaves.push_back(b.get());
            b->dag = from->dag;
            b->index = static_cast<int>(s->slaves.size()) - 1;
            s->flattened = s->sized = false;
        }
        return b.release();
    });
}

extern "C" void SGB_DeleteBox(SGB_Box *box) {
    if (!box) return;
    // A dag takes its nodes and links with it, so pointers to them are dead afterwards.
    if (DagState *s = stateOf(box)) {
        for (SGB_Box *b : s->nodes) std::free(b);
        for (SGB_Box *b : s->slaves) {
            freePoints(b);
            std::free(b);
        }
        delete s;
        std::free(box);
        return;
    }
    if (DagState *s = stateOf(box->dag)) {
        // Either end being set marks a link; its index then counts in slaves, otherwise in nodes.
        if (box->source || box->target) {
            s->slaves.erase(s->slaves.begin() + box->index);
            reindex(s->slaves);
        } else {
            s->nodes.erase(s->nodes.begin() + box->index);
            reindex(s->nodes);
            // links touching it go with it (kept in place: deleting needs no memory)
            size_t kept = 0;
            // Moves the surviving links forward: of A, B, C with B touching the box, A stays at 0,
            // C moves to 1 and the tail is cut. The write place never passes the read place.
            SGB_Box **slot = s->slaves.data();
            for (SGB_Box *l : s->slaves) {
                if (l->source == box || l->target == box) {
                    freePoints(l);
                    std::free(l);
                } else {
                    slot[kept++] = l;
                }
            }
            s->slaves.erase(s->slaves.begin() + static_cast<std::ptrdiff_t>(kept), s->slaves.end());
            reindex(s->slaves);
        }
        s->flattened = s->sized = false;
    }
    freePoints(box);
    std::free(box);
}

// A pass that fails leaves the dag marked as not flattened (or not sized):
// the passes after it and the placing do nothing until one succeeds.
extern "C" void Dag_Flatten(SGB_Box *dag, int mode, int) {
    DagState *s = stateOf(dag);
    if (!s) return;
    s->flattened = s->sized = false;
    query::kernel::guard("Dag_Flatten", [&] { flattenDag(dag, s, mode); });
}

extern "C" void SGB_GetSize(SGB_Box *box) {
    DagState *s = stateOf(box);
    if (!s) return;
    // Flattens in mode 1 when needed; for another mode, Dag_Flatten must be called first.
    if (!s->flattened) Dag_Flatten(box, 1, 0);
    if (!s->flattened) return;
    s->sized = false;
    query::kernel::guard("SGB_GetSize", [&] { sizeDag(box, s); });
}

extern "C" void SGB_SetArrows(SGB_Box *box) {
    DagState *s = stateOf(box);
    if (!s) return;
    if (!s->sized) {
        SGB_GetSize(box);
        if (!s->sized) return; // the sizing failed (and said so)
        // Places the drawing at its natural size, so the scale is 1. A dag already sized keeps its
        // current placement.
        dagPlace(box, 0, 0, box->width, box->height);
    }
    query::kernel::guard("SGB_SetArrows", [&] { routeDag(s); });
}

namespace query::layout {
namespace {
void flattenDag(SGB_Box *dag, DagState *s, int mode) {
    auto t0 = std::chrono::steady_clock::now();
    const int n = static_cast<int>(s->nodes.size());
    std::vector<Edge> edges;
    s->slaveOfEdge.clear();
    for (size_t i = 0; i < s->slaves.size(); ++i) {
        SGB_Box *l = s->slaves[i];
        // A link from a box to itself has no ranks to span and is left out. With links 0, 1, 2 and
        // 1 such a loop, slaveOfEdge becomes {0, 2}.
        if (l->source == l->target || l->source->dag != dag || l->target->dag != dag) continue;
        edges.emplace_back(l->source->index, l->target->index);
        s->slaveOfEdge.push_back(static_cast<int>(i));
    }
    std::vector<char> reversed = breakCycles(n, edges);
    // The original edges are kept; only the copy has its cycle-breaking edges turned round, and
    // the reversed flags let routing know.
    std::vector<Edge> directed = edges;
    for (size_t e = 0; e < edges.size(); ++e)
        if (reversed[e]) std::swap(directed[e].first, directed[e].second);
    std::vector<int> ranks = assignRanks(n, directed);
    // May replace the ranks, so it must come before buildProper. A result of -1 makes
    // assignCoordinates use the normal gap.
    const int dummyGap = fitRanks(s, directed, ranks);
    s->phase[0] = seconds(t0);

    auto t1 = std::chrono::steady_clock::now();
    std::vector<std::vector<int>> chains;
    buildProper(s->g, ranks, directed, chains);
    s->g.dummyGap = dummyGap;
    // Modes other than 0 and 2 are treated as 1.
    s->firstCrossings = orderLayers(s->g, mode == 0 || mode == 2 ? mode : 1);
    s->phase[1] = seconds(t1);

    // Links left out of the layout keep an empty chain, which routeDag skips.
    s->chains.assign(s->slaves.size(), {});
    s->reversed.assign(s->slaves.size(), 0);
    for (size_t e = 0; e < edges.size(); ++e) {
        size_t slave = static_cast<size_t>(s->slaveOfEdge[e]);
        s->chains[slave] = std::move(chains[e]);
        s->reversed[slave] = reversed[e];
    }
    // Set last, so an exception in any step above leaves the dag marked as not flattened.
    s->flattened = true;
    s->sized = false;
}

void sizeDag(SGB_Box *box, DagState *s) {
    auto t0 = std::chrono::steady_clock::now();
    Layered &g = s->g;
    const size_t total = g.rank.size();
    // Covers dummies too; they keep size 0, and only real boxes get their own sizes below, with
    // negative ones taken as 0.
    g.width.assign(total, 0);
    g.height.assign(total, 0);
    for (size_t v = 0; v < s->nodes.size(); ++v) {
        g.width[v] = s->nodes[v]->width > 0 ? s->nodes[v]->width : 0;
        g.height[v] = s->nodes[v]->height > 0 ? s->nodes[v]->height : 0;
    }
    // The margin serves twice: as the space between rank columns and as the border at the sides.
    assignCoordinates(g, s->params.gap, s->params.margin, s->params.margin);
    box->x = 0;
    box->y = 0;
    box->width = g.naturalWidth;
    box->height = g.naturalHeight;
    s->sized = true;
    // Drops the scale of an earlier placing, which belonged to the old natural size.
    s->placement = Placement{};
    s->phase[2] = seconds(t0);
}

void routeDag(DagState *s) {
    auto t0 = std::chrono::steady_clock::now();
    for (size_t i = 0; i < s->slaves.size(); ++i) {
        SGB_Box *l = s->slaves[i];
        // Old points go first, so a link that gets no route ends up with none rather than stale
        // ones.
        freePoints(l);
        if (!s->params.route || i >= s->chains.size() || s->chains[i].empty()) continue;
        std::vector<int> pts = routeChain(s->g, s->placement, s->chains[i], s->nodes, s->reversed[i] != 0,
                                          s->params.arrows != 0);
        if (pts.empty()) continue;
        // Uses malloc because freePoints releases with free.
        l->points = static_cast<int *>(std::malloc(pts.size() * sizeof(int)));
        if (!l->points) throw std::bad_alloc();
        std::memcpy(l->points, pts.data(), pts.size() * sizeof(int));
        // The values come in pairs, two to a point: 8 integers make 4 points.
        l->pointCount = static_cast<int>(pts.size() / 2);
    }
    s->phase[3] = seconds(t0);
}
} // namespace
} // namespace query::layout

// Counts anew from the current order; -1 means not flattened or a failed count.
extern "C" long long SGB_DagCrossings(SGB_Box *dag) {
    DagState *s = stateOf(dag);
    if (!s || !s->flattened) return -1;
    return query::kernel::guard<long long>("SGB_DagCrossings", -1, [&] { return countCrossings(s->g); });
}

extern "C" int SGB_DagRankCount(SGB_Box *dag) {
    DagState *s = stateOf(dag);
    return s && s->flattened ? static_cast<int>(s->g.layers.size()) : -1;
}

extern "C" int SGB_BoxRank(SGB_Box *box) {
    DagState *s = box ? stateOf(box->dag) : nullptr;
    // Links are refused because their index counts in slaves and would pick an unrelated vertex.
    if (!s || !s->flattened || box->source || box->target) return -1;
    return s->g.rank[static_cast<size_t>(box->index)];
}

extern "C" int SGB_BoxOrder(SGB_Box *box) {
    DagState *s = box ? stateOf(box->dag) : nullptr;
    if (!s || !s->flattened || box->source || box->target) return -1;
    return s->g.pos[static_cast<size_t>(box->index)];
}

extern "C" int SGB_DagDummyCount(SGB_Box *dag) {
    DagState *s = stateOf(dag);
    // Vertices less real boxes: 5 nodes and one link passing two ranks give 7 - 5 = 2. Unlike the
    // other queries, this gives 0 when not flattened.
    return s && s->flattened ? static_cast<int>(s->g.rank.size()) - s->g.realCount : 0;
}

extern "C" void SGB_DagPhaseTimes(SGB_Box *dag, double out[4]) {
    DagState *s = stateOf(dag);
    // Fills all four entries, with zeros for a box that is not a dag; a phase that has not
    // completed keeps its previous time.
    for (int i = 0; i < 4; ++i) out[i] = s ? s->phase[i] : 0;
}

extern "C" long long SGB_DagFirstCrossings(SGB_Box *dag) {
    DagState *s = stateOf(dag);
    // The value orderLayers returned at the last flattening, stored rather than counted again.
    return s && s->flattened ? s->firstCrossings : -1;
}

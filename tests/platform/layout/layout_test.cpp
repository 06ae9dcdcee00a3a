// Tests of the layout library through its calls: ranks, crossing reduction
// (against known optima), the three flatten modes, coordinates, placement
// and routing (no polyline through a box, ends at their boxes).
#include "platform/layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Dag {
    SGB_Box *dag = SGB_CreateDag(0, SGB_MakeDispatch(1, 1, 1, 8, 80));
    std::vector<SGB_Box *> nodes;
    std::vector<SGB_Box *> links;
    Dag(int n, const std::vector<std::pair<int, int>> &edges, int w = 40, int h = 16) {
        for (int i = 0; i < n; ++i) {
            SGB_Box *b = SGB_CreateAt(nullptr, 0, 0, 0, 0);
            dag->ops->insert(dag, b, -1, -1);
            b->width = w;
            b->height = h;
            nodes.push_back(b);
        }
        for (auto [u, v] : edges)
            links.push_back(SGB_CreateSlave(nullptr, nodes[static_cast<size_t>(u)], nodes[static_cast<size_t>(v)]));
    }
    ~Dag() { SGB_DeleteBox(dag); }
    Dag(const Dag &) = delete;
    Dag &operator=(const Dag &) = delete;

    // The whole layout at natural size.
    void layout(int mode) {
        Dag_Flatten(dag, mode, 0);
        SGB_GetSize(dag);
        dag->ops->place(dag, 0, 0, dag->width, dag->height);
        SGB_SetArrows(dag);
    }
    std::vector<int> orders() const {
        std::vector<int> o;
        for (SGB_Box *b : nodes) o.push_back(SGB_BoxOrder(b));
        return o;
    }
};

std::vector<std::pair<int, int>> randomDag(int n, int links, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pick(0, n - 1);
    std::set<std::pair<int, int>> s;
    while (static_cast<int>(s.size()) < links) {
        int a = pick(rng), b = pick(rng);
        if (a == b) continue;
        s.emplace(std::min(a, b), std::max(a, b));
    }
    return {s.begin(), s.end()};
}

// Small graphs whose optimal crossing count is known.
TEST(Orders, ReachTheKnownOptimumOfSmallGraphs) {
    struct Case {
        const char *what;
        int n;
        std::vector<std::pair<int, int>> edges;
        long long optimum;
    } cases[] = {
        // sources 0 1 2, sinks 3 4 5, linked in reverse: the first order
        // crosses every pair, the optimum crosses none
        {"reversed ladder", 6, {{0, 5}, {1, 4}, {2, 3}}, 0},
        {"tree", 7, {{0, 1}, {0, 2}, {1, 3}, {2, 4}, {1, 5}, {2, 6}}, 0},
        // any order of K2,2 crosses once, of K3,3 nine times (3 x 3 pairs)
        {"K2,2", 4, {{0, 2}, {0, 3}, {1, 2}, {1, 3}}, 1},
        {"K3,3", 6, {{0, 3}, {0, 4}, {0, 5}, {1, 3}, {1, 4}, {1, 5}, {2, 3}, {2, 4}, {2, 5}}, 9},
        // a long link past a chain of three: a dummy can pass without crossing
        {"long link", 5, {{0, 1}, {1, 2}, {2, 3}, {0, 3}, {4, 2}}, 0},
        // two interleaved fans that untangle completely
        {"fans", 8, {{0, 4}, {0, 6}, {1, 5}, {1, 7}, {2, 4}, {3, 5}}, 0},
        // a 2-layer graph whose optimum is 1: a 4-cycle through two layers
        // plus a pendant cannot be drawn without a crossing
        {"cycle through two layers", 6, {{0, 3}, {0, 4}, {1, 3}, {1, 4}, {2, 5}}, 1},
    };
    for (const Case &c : cases) {
        Dag d(c.n, c.edges);
        Dag_Flatten(d.dag, 0, 0);
        EXPECT_EQ(SGB_DagCrossings(d.dag), c.optimum) << c.what;
    }
}

// Brute force over every order of every rank of small 3-rank graphs: the
// counter never reports fewer crossings than the optimum, and every mode
// reaches it on nearly all of them (they are heuristics: two boxes that must
// move together can keep them a few crossings away).
TEST(Orders, EveryModeMatchesBruteForceOnSmallRandomGraphs) {
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        int graphs = 0, optimal = 0;
        for (unsigned seed = 1; seed <= 40; ++seed) {
            std::mt19937 rng(seed);
            // ranks 0: nodes 0-3, 1: 4-7, 2: 8-10; links only between neighbours
            std::vector<std::pair<int, int>> edges;
            std::set<std::pair<int, int>> seen;
            std::uniform_int_distribution<int> a0(0, 3), a1(4, 7), a2(8, 10);
            for (int i = 0; i < 7; ++i) {
                std::pair<int, int> e = i % 2 ? std::pair{a1(rng), a2(rng)} : std::pair{a0(rng), a1(rng)};
                if (seen.insert(e).second) edges.push_back(e);
            }
            // every node takes part, so its rank is fixed by the links
            for (int v = 0; v < 11; ++v) {
                bool used = false;
                for (auto e : edges) used = used || e.first == v || e.second == v;
                if (!used) edges.push_back(v < 4 ? std::pair{v, 4} : v < 8 ? std::pair{0, v} : std::pair{4, v});
            }
            Dag d(11, edges);
            Dag_Flatten(d.dag, mode, 0);
            bool proper = true;
            for (auto [u, v] : edges)
                proper = proper && SGB_BoxRank(d.nodes[static_cast<size_t>(v)]) ==
                                       SGB_BoxRank(d.nodes[static_cast<size_t>(u)]) + 1;
            if (!proper || SGB_DagDummyCount(d.dag) != 0) continue; // ranks moved: not this test's case
            std::vector<std::vector<int>> layers(3);
            for (int v = 0; v < 11; ++v)
                layers[static_cast<size_t>(SGB_BoxRank(d.nodes[static_cast<size_t>(v)]))].push_back(v);
            auto crossings = [&](const std::vector<int> &pos) {
                long long c = 0;
                for (size_t i = 0; i < edges.size(); ++i)
                    for (size_t j = i + 1; j < edges.size(); ++j) {
                        auto [a, b] = edges[i];
                        auto [x, y] = edges[j];
                        if (SGB_BoxRank(d.nodes[static_cast<size_t>(a)]) !=
                            SGB_BoxRank(d.nodes[static_cast<size_t>(x)]))
                            continue;
                        if (a == x || b == y) continue;
                        if ((pos[static_cast<size_t>(a)] < pos[static_cast<size_t>(x)]) !=
                            (pos[static_cast<size_t>(b)] < pos[static_cast<size_t>(y)]))
                            ++c;
                    }
                return c;
            };
            long long best = -1;
            std::vector<int> pos(11);
            std::vector<int> p0 = layers[0], p1 = layers[1], p2 = layers[2];
            std::sort(p0.begin(), p0.end());
            do {
                std::sort(p1.begin(), p1.end());
                do {
                    std::sort(p2.begin(), p2.end());
                    do {
                        for (size_t i = 0; i < p0.size(); ++i) pos[static_cast<size_t>(p0[i])] = static_cast<int>(i);
                        for (size_t i = 0; i < p1.size(); ++i) pos[static_cast<size_t>(p1[i])] = static_cast<int>(i);
                        for (size_t i = 0; i < p2.size(); ++i) pos[static_cast<size_t>(p2[i])] = static_cast<int>(i);
                        long long c = crossings(pos);
                        if (best < 0 || c < best) best = c;
                    } while (std::next_permutation(p2.begin(), p2.end()));
                } while (std::next_permutation(p1.begin(), p1.end()));
            } while (std::next_permutation(p0.begin(), p0.end()));
            ++graphs;
            const long long found = SGB_DagCrossings(d.dag);
            EXPECT_GE(found, best) << "seed " << seed;
            EXPECT_LE(found, best + (mode == 0 ? 1 : 3)) << "seed " << seed;
            if (found == best) ++optimal;
        }
        EXPECT_GE(graphs, 20);
        // the optimised mode nine times in ten, the others (from their own start
        // orders, with less work) 85 times in a hundred
        EXPECT_GE(optimal * 100, graphs * (mode == 0 ? 90 : 85)) << optimal << " of " << graphs << " optimal";
    }
}

// Links of different components never cross: in every rank the boxes of one
// component stand together, in every mode.
TEST(Orders, ComponentsKeepToThemselves) {
    // five random DAGs side by side, their node numbers interleaved
    const int parts = 5, size = 30;
    std::vector<std::pair<int, int>> edges;
    for (int p = 0; p < parts; ++p)
        for (auto [u, v] : randomDag(size, 40, static_cast<unsigned>(p + 11)))
            edges.emplace_back(u * parts + p, v * parts + p);
    for (int mode = 0; mode < 3; ++mode) {
        Dag d(parts * size, edges);
        Dag_Flatten(d.dag, mode, 0);
        // the component of every node (by union of its links)
        std::vector<int> comp(parts * size);
        std::iota(comp.begin(), comp.end(), 0);
        std::function<int(int)> find = [&](int x) {
            return comp[static_cast<size_t>(x)] == x
                       ? x
                       : comp[static_cast<size_t>(x)] = find(comp[static_cast<size_t>(x)]);
        };
        for (auto [u, v] : edges) comp[static_cast<size_t>(find(u))] = find(v);
        std::map<int, std::vector<std::pair<int, int>>> byRank; // rank -> (order, component)
        for (int v = 0; v < parts * size; ++v)
            byRank[SGB_BoxRank(d.nodes[static_cast<size_t>(v)])].emplace_back(
                SGB_BoxOrder(d.nodes[static_cast<size_t>(v)]), find(v));
        int splits = 0;
        for (auto &[rank, boxes] : byRank) {
            std::sort(boxes.begin(), boxes.end());
            std::set<int> done;
            for (size_t i = 0; i < boxes.size(); ++i) {
                if (i > 0 && boxes[i].second != boxes[i - 1].second && !done.insert(boxes[i - 1].second).second)
                    ++splits;
                if (done.count(boxes[i].second)) ++splits;
            }
        }
        EXPECT_EQ(splits, 0) << "mode " << mode;
    }
}

TEST(Orders, EveryModeReducesCrossingsAndOptimisedBeatsRootsFirst) {
    auto edges = randomDag(200, 300, 7);
    long long result[3], first[3];
    std::vector<int> orders[3];
    for (int mode = 0; mode < 3; ++mode) {
        Dag d(200, edges);
        Dag_Flatten(d.dag, mode, 0);
        result[mode] = SGB_DagCrossings(d.dag);
        first[mode] = SGB_DagFirstCrossings(d.dag);
        orders[mode] = d.orders();
        EXPECT_LT(result[mode], first[mode]) << "mode " << mode;
    }
    EXPECT_LT(result[0], result[1]);
    EXPECT_NE(orders[0], orders[1]);
    EXPECT_NE(orders[1], orders[2]);
    EXPECT_NE(orders[0], orders[2]);
}

// Every mode gives the same layout from run to run, and no more crossings
// than it reached when its figure was stored (roots first and leaves first
// at 250 nodes or more, where they get perturbed restarts, several first
// walks and balanced ranks; the ordering before those restarts reached 444,
// 3488, 3463, with the restarts but one walk 401, 3274, 3222, and before
// long links sifted as whole chains 401, 2848, 2558).
TEST(Orders, EveryModeRepeatsItselfAndKeepsItsStoredFigure) {
    struct Case {
        int mode, nodes;
        long long stored;
    } cases[] = {{0, 120, 380}, {1, 260, 2784}, {2, 260, 2534}};
    for (const Case &c : cases) {
        const auto edges = randomDag(c.nodes, c.nodes * 3 / 2, 7);
        std::vector<int> orders[2];
        std::vector<std::vector<int>> points[2];
        long long crossings[2];
        for (int run = 0; run < 2; ++run) {
            Dag d(c.nodes, edges);
            d.layout(c.mode);
            crossings[run] = SGB_DagCrossings(d.dag);
            orders[run] = d.orders();
            for (SGB_Box *l : d.links) points[run].emplace_back(l->points, l->points + 2 * l->pointCount);
        }
        EXPECT_EQ(orders[0], orders[1]) << "mode " << c.mode;
        EXPECT_EQ(points[0], points[1]) << "mode " << c.mode;
        EXPECT_EQ(crossings[0], crossings[1]) << "mode " << c.mode;
        EXPECT_LE(crossings[0], c.stored) << "mode " << c.mode;
    }
}

TEST(Ranks, LinksGoToHigherRanksAndCyclesStillGetPolylines) {
    // 0 -> 1 -> 2 -> 0 is a cycle; 3 -> 3 would be a self link (not made by
    // graphs, ignored here); 1 -> 2 twice is a duplicate.
    Dag d(4, {{0, 1}, {1, 2}, {2, 0}, {1, 2}, {3, 3}, {2, 3}});
    d.layout(1);
    int reversed = 0;
    for (size_t i = 0; i < d.links.size(); ++i) {
        SGB_Box *l = d.links[i];
        if (l->source == l->target) {
            EXPECT_EQ(l->pointCount, 0);
            continue;
        }
        ASSERT_GE(l->pointCount, 2) << "link " << i;
        int rs = SGB_BoxRank(l->source), rt = SGB_BoxRank(l->target);
        EXPECT_NE(rs, rt);
        if (rt < rs) ++reversed;
        // the polyline starts at the source box and its arrow tip (drawn as
        // tip, barb, tip, barb) touches the target box
        const int *p = l->points;
        const int n = l->pointCount;
        const SGB_Box *s = l->source, *t = l->target;
        const int tipX = p[2 * (n - 2)], tipY = p[2 * (n - 2) + 1];
        if (rt > rs) {
            EXPECT_EQ(p[0], s->x + s->width);
            EXPECT_EQ(tipX, t->x);
        } else {
            EXPECT_EQ(p[0], s->x);
            EXPECT_EQ(tipX, t->x + t->width);
        }
        EXPECT_TRUE(p[1] >= s->y && p[1] <= s->y + s->height);
        EXPECT_TRUE(tipY >= t->y && tipY <= t->y + t->height);
    }
    EXPECT_EQ(reversed, 1);
}

TEST(Ranks, LongestPathsShortenedAndSourcesPulledToTheirTargets) {
    // 0 -> 1 -> 2 -> 3 and 4 -> 3: 4 sits in rank 2, next to 3, not in rank 0
    Dag d(5, {{0, 1}, {1, 2}, {2, 3}, {4, 3}});
    Dag_Flatten(d.dag, 1, 0);
    EXPECT_EQ(SGB_BoxRank(d.nodes[0]), 0);
    EXPECT_EQ(SGB_BoxRank(d.nodes[3]), 3);
    EXPECT_EQ(SGB_BoxRank(d.nodes[4]), 2);
    EXPECT_EQ(SGB_DagDummyCount(d.dag), 0);
    EXPECT_EQ(SGB_DagRankCount(d.dag), 4);
}

// The ranks give the least total link length (in ranks passed) of all
// rankings that send every link to a higher rank: brute force over every
// ranking of small random DAGs, nodes in ranks 0 .. n - 1.
TEST(Ranks, TotalLinkLengthIsTheLeastOfAllRankings) {
    int shorterThanLongestPaths = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const int n = 8;
        auto edges = randomDag(n, 11, seed);
        Dag d(n, edges);
        Dag_Flatten(d.dag, 1, 0);
        long long length = 0;
        for (auto [u, v] : edges) {
            const int ru = SGB_BoxRank(d.nodes[static_cast<size_t>(u)]),
                      rv = SGB_BoxRank(d.nodes[static_cast<size_t>(v)]);
            ASSERT_GT(rv, ru) << "seed " << seed;
            length += rv - ru;
        }
        // every feasible ranking in 0 .. n-1 (the nodes are numbered in a
        // topological order: each one's rank is above those of its sources)
        long long best = -1;
        std::vector<int> r(n, 0);
        std::function<void(int)> place = [&](int v) {
            if (v == n) {
                long long len = 0;
                for (auto [a, b] : edges) len += r[static_cast<size_t>(b)] - r[static_cast<size_t>(a)];
                if (best < 0 || len < best) best = len;
                return;
            }
            int lowest = 0;
            for (auto [a, b] : edges)
                if (b == v) lowest = std::max(lowest, r[static_cast<size_t>(a)] + 1);
            for (int k = lowest; k < n; ++k) {
                r[static_cast<size_t>(v)] = k;
                place(v + 1);
            }
        };
        place(0);
        EXPECT_EQ(length, best) << "seed " << seed;
        // longest paths alone would not do: count the graphs where they are longer
        std::vector<int> lp(n, 0);
        for (int pass = 0; pass < n; ++pass)
            for (auto [u, v] : edges)
                lp[static_cast<size_t>(v)] = std::max(lp[static_cast<size_t>(v)], lp[static_cast<size_t>(u)] + 1);
        long long lpLength = 0;
        for (auto [u, v] : edges) lpLength += lp[static_cast<size_t>(v)] - lp[static_cast<size_t>(u)];
        if (lpLength > best) ++shorterThanLongestPaths;
    }
    EXPECT_GE(shorterThanLongestPaths, 5);
}

// Only links on a cycle are turned round: in graphs of a few cycles joined
// by many links, every link between two strongly connected components goes
// to a higher rank, and each cycle turns at least one of its links.
TEST(Ranks, OnlyLinksOnCyclesAreTurnedRound) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const int n = 40;
        auto edges = randomDag(n, 70, seed);
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> pick(0, n - 1);
        for (int k = 0; k < 6; ++k) { // a few links against the order close cycles
            int a = pick(rng), b = pick(rng);
            if (a != b) edges.emplace_back(std::max(a, b), std::min(a, b));
        }
        // reachability, to know which links lie on a cycle
        std::vector<std::vector<char>> reach(n, std::vector<char>(n, 0));
        for (auto [u, v] : edges) reach[static_cast<size_t>(u)][static_cast<size_t>(v)] = 1;
        for (int k = 0; k < n; ++k)
            for (int i = 0; i < n; ++i)
                if (reach[static_cast<size_t>(i)][static_cast<size_t>(k)])
                    for (int j = 0; j < n; ++j)
                        if (reach[static_cast<size_t>(k)][static_cast<size_t>(j)])
                            reach[static_cast<size_t>(i)][static_cast<size_t>(j)] = 1;
        Dag d(n, edges);
        Dag_Flatten(d.dag, 1, 0);
        int onCycles = 0, turned = 0;
        for (auto [u, v] : edges) {
            const bool cyclic = reach[static_cast<size_t>(v)][static_cast<size_t>(u)] != 0;
            const bool back = SGB_BoxRank(d.nodes[static_cast<size_t>(v)]) <
                              SGB_BoxRank(d.nodes[static_cast<size_t>(u)]);
            onCycles += cyclic;
            turned += back;
            if (!cyclic) {
                EXPECT_FALSE(back) << "seed " << seed << ": link " << u << " -> " << v << " lies on no cycle";
            }
        }
        if (onCycles > 0) {
            EXPECT_GT(turned, 0) << "seed " << seed;
        }
    }
}

TEST(Coordinates, MarginsColumnsAndScaling) {
    Dag d(3, {{0, 1}, {1, 2}}, 50, 20);
    Dag_Flatten(d.dag, 1, 0);
    SGB_GetSize(d.dag);
    // three columns of 50 with two gaps of 80 and 80 of margin on each side
    EXPECT_EQ(d.dag->width, 80 + 50 + 80 + 50 + 80 + 50 + 80);
    EXPECT_EQ(d.dag->height, 20);
    d.dag->ops->place(d.dag, 10, 50, d.dag->width / 2, d.dag->height * 2);
    EXPECT_EQ(d.nodes[0]->x, 10 + 40);
    EXPECT_EQ(d.nodes[0]->width, 25);
    EXPECT_EQ(d.nodes[2]->x + d.nodes[2]->width, 10 + d.dag->width - 40);
    EXPECT_EQ(d.nodes[1]->y, 50);
    EXPECT_EQ(d.nodes[1]->height, 40);
}

TEST(Coordinates, LongLinksRunStraightThroughTheirRanks) {
    // 0 -> 4 spans three ranks beside the chain 0 -> 1 -> 2 -> 3 -> 4
    Dag d(5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {0, 4}});
    d.layout(1);
    SGB_Box *l = d.links[4];
    // start, stub, three dummies' two points each, stub, end, arrow head
    ASSERT_EQ(l->pointCount, 2 + 6 + 2 + 3);
    // the points through the dummies' slots share one level
    std::set<int> levels;
    for (int i = 2; i < 8; ++i) levels.insert(l->points[2 * i + 1]);
    EXPECT_EQ(levels.size(), 1u);
}

// A long link in a small graph runs on one level from the first rank it
// passes into its end: no steep fall in the last gap.
TEST(Coordinates, LongLinksRunStraightIntoTheirEnds) {
    struct Case {
        const char *what;
        int n;
        std::vector<std::pair<int, int>> edges;
        size_t link; // the long link
    } cases[] = {
        {"beside a chain", 5, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {0, 4}}, 4},
        {"between two chains", 9, {{0, 1}, {1, 2}, {2, 3}, {4, 5}, {5, 6}, {6, 7}, {0, 8}, {8, 7}, {0, 7}}, 8},
        {"into a box of many links", 8, {{0, 1}, {1, 2}, {2, 3}, {4, 3}, {5, 3}, {6, 2}, {7, 3}, {0, 3}}, 7},
    };
    for (const Case &c : cases) {
        Dag d(c.n, c.edges);
        d.layout(1);
        const SGB_Box *l = d.links[c.link];
        const int span = SGB_BoxRank(l->target) - SGB_BoxRank(l->source);
        ASSERT_GE(span, 2) << c.what;
        // start, stub, two points per rank passed, stub, end, arrow head
        ASSERT_EQ(l->pointCount, 2 + 2 * (span - 1) + 2 + 3) << c.what;
        std::set<int> levels;
        for (int i = 2; i < l->pointCount - 3; ++i) levels.insert(l->points[2 * i + 1]);
        EXPECT_EQ(levels.size(), 1u) << c.what;
        EXPECT_EQ(*levels.begin(), l->target->y + l->target->height / 2) << c.what;
    }
}

// Links of one start or one end that pass ranks side by side share one
// track there: beside the chain 0 -> 1 -> 2 -> 3 -> 4, the links 0 -> 3 and
// 0 -> 4 pass ranks 1 and 2 together; beside 5 -> 6 -> 7 -> 8 -> 9, the links
// 5 -> 9 and 6 -> 9 pass ranks 2 and 3 together.
TEST(Coordinates, LinksOfOneStartOrOneEndShareTheirTrack) {
    Dag d(10, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {0, 3}, {0, 4}, {5, 6}, {6, 7}, {7, 8}, {8, 9}, {5, 9}, {6, 9}});
    d.layout(1);
    for (int v = 0; v < 10; ++v) ASSERT_EQ(SGB_BoxRank(d.nodes[static_cast<size_t>(v)]), v % 5);
    // the level of a link where it passes rank r (its dummy's points)
    auto levelAt = [&](const SGB_Box *l, int r) {
        const int x = d.nodes[static_cast<size_t>(r)]->x;
        for (int k = 0; k < l->pointCount; ++k)
            if (l->points[2 * k] == x) return l->points[2 * k + 1];
        return -1;
    };
    struct Case {
        int first, second; // link numbers
        std::vector<int> ranks;
    } cases[] = {{4, 5, {1, 2}}, {10, 11, {2, 3}}};
    for (const Case &c : cases)
        for (int r : c.ranks) {
            const int a = levelAt(d.links[static_cast<size_t>(c.first)], r);
            EXPECT_GE(a, 0);
            EXPECT_EQ(a, levelAt(d.links[static_cast<size_t>(c.second)], r))
                << "links " << c.first << ", " << c.second << " at rank " << r;
        }
}

// Does the segment (x0, y0)-(x1, y1) enter the inside of box b?
bool crossesInside(double x0, double y0, double x1, double y1, const SGB_Box *b) {
    double lo = 0, hi = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double left = b->x + 0.5, right = b->x + b->width - 0.5, top = b->y + 0.5, bottom = b->y + b->height - 0.5;
    auto clip = [&](double p, double q) {
        if (p == 0) return q >= 0;
        double t = q / p;
        if (p < 0) lo = std::max(lo, t);
        else
            hi = std::min(hi, t);
        return lo <= hi;
    };
    return clip(-dx, x0 - left) && clip(dx, right - x0) && clip(-dy, y0 - top) && clip(dy, bottom - y0) && lo < hi;
}

TEST(Routing, NoLinkOfThreeThousandNodesCrossesANodeBox) {
    auto edges = randomDag(3000, 4500, 3);
    Dag d(3000, edges, 143, 16);
    d.layout(1);
    std::vector<const SGB_Box *> boxes(d.nodes.begin(), d.nodes.end());
    std::sort(boxes.begin(), boxes.end(), [](const SGB_Box *a, const SGB_Box *b) { return a->x < b->x; });
    size_t segments = 0, overlaps = 0;
    for (SGB_Box *l : d.links) {
        ASSERT_GE(l->pointCount, 2);
        for (int i = 1; i < l->pointCount; ++i) {
            double x0 = l->points[2 * i - 2], y0 = l->points[2 * i - 1], x1 = l->points[2 * i],
                   y1 = l->points[2 * i + 1];
            ++segments;
            double lo = std::min(x0, x1), hi = std::max(x0, x1);
            // boxes whose columns the segment's x range touches
            auto it = std::lower_bound(boxes.begin(), boxes.end(), lo - 200,
                                       [](const SGB_Box *b, double x) { return b->x < x; });
            for (; it != boxes.end() && (*it)->x <= hi; ++it)
                if (crossesInside(x0, y0, x1, y1, *it) && ++overlaps < 4)
                    ADD_FAILURE() << "segment (" << x0 << ", " << y0 << ")-(" << x1 << ", " << y1
                                  << ") crosses box (" << (*it)->x << ", " << (*it)->y << ", " << (*it)->width
                                  << ", " << (*it)->height << ")" <<
                        [&] {
                            std::string s;
                            for (int k = 0; k < l->pointCount; ++k)
                                s += " " + std::to_string(l->points[2 * k]) + "," +
                                     std::to_string(l->points[2 * k + 1]);
                            return s + " src " + std::to_string(l->source->x) + "," + std::to_string(l->source->y) +
                                   " dst " + std::to_string(l->target->x) + "," + std::to_string(l->target->y);
                        }();
        }
    }
    EXPECT_GT(segments, 9000u);
    EXPECT_EQ(overlaps, 0u);
}

// A graph whose ranks would be far taller than the hosts' 32,000-unit limit
// (2,000 boxes of 120 units in a dozen ranks) is drawn within it both ways:
// passing links packed closer, or ranks of bounded room; links still go to
// higher ranks and pass no box.
TEST(Ranks, TallGraphsStayWithinTheLimit) {
    auto edges = randomDag(2000, 3000, 5);
    Dag d(2000, edges, 143, 120);
    d.layout(1);
    EXPECT_LE(d.dag->height, 32000);
    EXPECT_LE(d.dag->width, 32000);
    size_t overlaps = 0;
    for (size_t i = 0; i < d.links.size(); ++i) {
        SGB_Box *l = d.links[i];
        ASSERT_GE(l->pointCount, 2);
        EXPECT_LT(SGB_BoxRank(l->source), SGB_BoxRank(l->target));
        for (int k = 1; k + 3 < l->pointCount; ++k) // the polyline, not its arrow head
            for (SGB_Box *b : d.nodes)
                if (b != l->source && b != l->target &&
                    crossesInside(l->points[2 * k - 2], l->points[2 * k - 1], l->points[2 * k], l->points[2 * k + 1],
                                  b))
                    ++overlaps;
    }
    EXPECT_EQ(overlaps, 0u);
}

TEST(Boxes, DeletingANodeTakesItsLinksAlong) {
    Dag d(3, {{0, 1}, {1, 2}});
    SGB_DeleteBox(d.nodes[1]);
    d.nodes.erase(d.nodes.begin() + 1);
    d.links.clear();
    d.layout(1);
    EXPECT_EQ(SGB_DagRankCount(d.dag), 1);
    EXPECT_EQ(SGB_DagCrossings(d.dag), 0);
}

TEST(Boxes, EmptyDagHasOnlyItsMargins) {
    Dag d(0, {});
    d.layout(0);
    EXPECT_EQ(d.dag->width, 160);
    EXPECT_EQ(d.dag->height, 0);
    EXPECT_EQ(SGB_DagCrossings(d.dag), 0);
}

} // namespace

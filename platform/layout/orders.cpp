// orders.cpp - the proper layered graph, the first orders of the ranks,
// crossing reduction and the crossing counter.
//
// Reduction alternates sweeps down and up the ranks (each rank sorted by the
// barycentre or the median of its neighbours in the rank just fixed) with
// transposition of neighbouring boxes, and keeps the best order seen.
#include "platform/layout/internal.hpp"

#include <algorithm>
#include <numeric>
#include <random>

namespace query::layout {

void buildProper(Layered &g, const std::vector<int> &ranks, const std::vector<Edge> &edges,
                 std::vector<std::vector<int>> &chains) {
    const int n = static_cast<int>(ranks.size());
    g = Layered{};
    g.realCount = n;
    g.rank = ranks;
    size_t total = static_cast<size_t>(n);
    for (const Edge &e : edges) total += static_cast<size_t>(std::max(0, ranks[static_cast<size_t>(e.second)] - ranks[static_cast<size_t>(e.first)] - 1));
    g.rank.reserve(total);
    g.up.assign(static_cast<size_t>(n), {});
    g.down.assign(static_cast<size_t>(n), {});
    g.up.reserve(total);
    g.down.reserve(total);
    chains.assign(edges.size(), {});
    for (size_t i = 0; i < edges.size(); ++i) {
        auto [u, v] = edges[i];
        std::vector<int> &chain = chains[i];
        chain.push_back(u);
        int prev = u;
        for (int r = ranks[static_cast<size_t>(u)] + 1; r < ranks[static_cast<size_t>(v)]; ++r) {
            int d = static_cast<int>(g.rank.size());
            g.rank.push_back(r);
            g.up.emplace_back();
            g.down.emplace_back();
            g.down[static_cast<size_t>(prev)].push_back(d);
            g.up[static_cast<size_t>(d)].push_back(prev);
            chain.push_back(d);
            prev = d;
        }
        g.down[static_cast<size_t>(prev)].push_back(v);
        g.up[static_cast<size_t>(v)].push_back(prev);
        chain.push_back(v);
    }
    int rankCount = 0;
    for (int r : g.rank) rankCount = std::max(rankCount, r + 1);
    g.layers.assign(static_cast<size_t>(rankCount), {});
    g.pos.assign(g.rank.size(), 0);
}

namespace {

void setPositions(Layered &g) {
    for (auto &layer : g.layers)
        for (size_t i = 0; i < layer.size(); ++i) g.pos[static_cast<size_t>(layer[i])] = static_cast<int>(i);
}

// The first order: a depth-first walk from the roots along the links (mode 1)
// or from the leaves against them (mode 2); every node joins its rank when
// first met. Dummies are met through their chains.
void initialOrder(Layered &g, int mode) {
    for (auto &layer : g.layers) layer.clear();
    const size_t total = g.rank.size();
    std::vector<char> seen(total, 0);
    const auto &next = mode == 2 ? g.up : g.down;
    const auto &back = mode == 2 ? g.down : g.up;
    std::vector<std::pair<int, size_t>> stack;
    auto walk = [&](int start) {
        if (seen[static_cast<size_t>(start)]) return;
        seen[static_cast<size_t>(start)] = 1;
        g.layers[static_cast<size_t>(g.rank[static_cast<size_t>(start)])].push_back(start);
        stack.emplace_back(start, 0);
        while (!stack.empty()) {
            auto &[u, i] = stack.back();
            const auto &links = next[static_cast<size_t>(u)];
            if (i == links.size()) {
                stack.pop_back();
                continue;
            }
            int v = links[i++];
            if (seen[static_cast<size_t>(v)]) continue;
            seen[static_cast<size_t>(v)] = 1;
            g.layers[static_cast<size_t>(g.rank[static_cast<size_t>(v)])].push_back(v);
            stack.emplace_back(v, 0);
        }
    };
    for (int v = 0; v < g.realCount; ++v)
        if (back[static_cast<size_t>(v)].empty()) walk(v);
    for (int v = 0; v < static_cast<int>(total); ++v) walk(v);
    setPositions(g);
}

// Sorts rank r by the barycentre (or median) of its neighbours in the rank
// before (downward) or after it. Boxes without such neighbours keep their
// places; the others fill the remaining places in key order.
void sortLayer(Layered &g, int r, bool downward, bool median, std::vector<std::pair<double, int>> &keyed,
               std::vector<int> &scratch) {
    std::vector<int> &layer = g.layers[static_cast<size_t>(r)];
    const auto &adj = downward ? g.up : g.down;
    keyed.clear();
    std::vector<char> fixedSlot(layer.size(), 0);
    for (size_t i = 0; i < layer.size(); ++i) {
        const auto &nb = adj[static_cast<size_t>(layer[i])];
        if (nb.empty()) {
            fixedSlot[i] = 1;
            continue;
        }
        double key;
        if (median) {
            scratch.clear();
            for (int u : nb) scratch.push_back(g.pos[static_cast<size_t>(u)]);
            std::sort(scratch.begin(), scratch.end());
            size_t m = scratch.size() / 2;
            key = scratch.size() % 2 ? scratch[m] : (scratch[m - 1] + scratch[m]) / 2.0;
        } else {
            double sum = 0;
            for (int u : nb) sum += g.pos[static_cast<size_t>(u)];
            key = sum / static_cast<double>(nb.size());
        }
        keyed.emplace_back(key, layer[i]);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    size_t k = 0;
    for (size_t i = 0; i < layer.size(); ++i)
        if (!fixedSlot[i]) layer[i] = keyed[k++].second;
    for (size_t i = 0; i < layer.size(); ++i) g.pos[static_cast<size_t>(layer[i])] = static_cast<int>(i);
}

// The work of the optimised mode's extra rounds is bounded (counted in link
// pairs compared, so layouts stay the same from run to run): graphs with many
// dummies stop improving earlier instead of taking seconds.
constexpr long long kOptimiseBudget = 4000000;
long long work = 0;

// Crossings between the links of u and v (u placed before v) to one side.
long long pairCrossings(const Layered &g, const std::vector<int> &nu, const std::vector<int> &nv) {
    work += static_cast<long long>(nu.size() * nv.size()) + 1;
    long long c = 0;
    for (int a : nu) {
        const int pa = g.pos[static_cast<size_t>(a)];
        for (int b : nv)
            if (pa > g.pos[static_cast<size_t>(b)]) ++c;
    }
    return c;
}

// Swaps neighbouring boxes while that lowers the crossings; `passes` bounds
// the rounds over all ranks.
void transpose(Layered &g, int passes, bool budgeted) {
    // A rank whose own order and whose neighbours' orders did not change in
    // the last pass has nothing to swap: it is skipped (same result, less work).
    const size_t ranks = g.layers.size();
    std::vector<char> dirty(ranks, 1), changed(ranks, 0);
    for (int pass = 0; pass < passes && !(budgeted && work > kOptimiseBudget); ++pass) {
        bool improved = false;
        std::fill(changed.begin(), changed.end(), 0);
        for (size_t r = 0; r < ranks; ++r) {
            if (!dirty[r]) continue;
            auto &layer = g.layers[r];
            for (size_t i = 0; i + 1 < layer.size(); ++i) {
                int u = layer[i], v = layer[i + 1];
                const size_t su = static_cast<size_t>(u), sv = static_cast<size_t>(v);
                long long before = pairCrossings(g, g.up[su], g.up[sv]) + pairCrossings(g, g.down[su], g.down[sv]);
                if (before == 0) continue;
                long long after = pairCrossings(g, g.up[sv], g.up[su]) + pairCrossings(g, g.down[sv], g.down[su]);
                if (after < before) {
                    std::swap(layer[i], layer[i + 1]);
                    g.pos[su] = static_cast<int>(i + 1);
                    g.pos[sv] = static_cast<int>(i);
                    improved = true;
                    changed[r] = 1;
                }
            }
        }
        if (!improved) break;
        for (size_t r = 0; r < ranks; ++r)
            dirty[r] = changed[r] || (r > 0 && changed[r - 1]) || (r + 1 < ranks && changed[r + 1]);
    }
}

// Sifting: every box in turn is tried at every place of its rank (the others
// keeping their order) and left where its links cross least. A round over
// all ranks never raises the crossings.
void sift(Layered &g, int rounds) {
    for (int round = 0; round < rounds; ++round) {
        bool moved = false;
        for (auto &layer : g.layers) {
            const size_t n = layer.size();
            if (n < 2) continue;
            if (work > kOptimiseBudget) return;
            for (size_t k = 0; k < n; ++k) {
                // the box that started this step at place k may have moved:
                // take whichever box is at k now
                int v = layer[k];
                const size_t sv = static_cast<size_t>(v);
                // move v to the front, then walk it right, tracking the change
                layer.erase(layer.begin() + static_cast<long>(k));
                layer.insert(layer.begin(), v);
                for (size_t i = 0; i < n; ++i) g.pos[static_cast<size_t>(layer[i])] = static_cast<int>(i);
                long long delta = 0, bestDelta = 0;
                size_t bestAt = 0;
                for (size_t i = 1; i < n; ++i) {
                    int u = layer[i];
                    const size_t su = static_cast<size_t>(u);
                    // v passes u: pairs (v before u) become (u before v)
                    delta += pairCrossings(g, g.up[su], g.up[sv]) + pairCrossings(g, g.down[su], g.down[sv]) -
                             pairCrossings(g, g.up[sv], g.up[su]) - pairCrossings(g, g.down[sv], g.down[su]);
                    if (delta < bestDelta) {
                        bestDelta = delta;
                        bestAt = i;
                    }
                }
                // where it was, relative to the front: its old place k
                long long deltaAtOld = 0;
                for (size_t i = 1; i <= k; ++i) {
                    const size_t su = static_cast<size_t>(layer[i]);
                    deltaAtOld += pairCrossings(g, g.up[su], g.up[sv]) + pairCrossings(g, g.down[su], g.down[sv]) -
                                  pairCrossings(g, g.up[sv], g.up[su]) - pairCrossings(g, g.down[sv], g.down[su]);
                }
                size_t target = bestDelta < deltaAtOld ? bestAt : k;
                if (target != k) moved = true;
                layer.erase(layer.begin());
                layer.insert(layer.begin() + static_cast<long>(target), v);
                for (size_t i = 0; i < n; ++i) g.pos[static_cast<size_t>(layer[i])] = static_cast<int>(i);
            }
        }
        if (!moved) break;
    }
}

// Sweeps from a first order, keeping the best order; returns its crossings.
long long reduce(Layered &g, bool startDownward, int iterations, int patience, int transposePasses,
                 bool budgeted = false) {
    std::vector<std::vector<int>> best = g.layers;
    long long bestCount = countCrossings(g);
    std::vector<std::pair<double, int>> keyed;
    std::vector<int> scratch;
    const int ranks = static_cast<int>(g.layers.size());
    int stale = 0;
    for (int it = 0; it < iterations && bestCount > 0 && !(budgeted && work > kOptimiseBudget); ++it) {
        bool downward = (it % 2 == 0) == startDownward;
        bool median = (it / 2) % 2 == 1;
        if (downward)
            for (int r = 1; r < ranks; ++r) sortLayer(g, r, true, median, keyed, scratch);
        else
            for (int r = ranks - 2; r >= 0; --r) sortLayer(g, r, false, median, keyed, scratch);
        transpose(g, transposePasses, budgeted);
        long long c = countCrossings(g);
        if (c < bestCount) {
            bestCount = c;
            best = g.layers;
            stale = 0;
        } else if (++stale >= patience) {
            break;
        }
    }
    g.layers = best;
    setPositions(g);
    return bestCount;
}

}  // namespace

long long orderLayers(Layered &g, int mode) {
    if (mode == 1 || mode == 2) {
        initialOrder(g, mode);
        long long first = countCrossings(g);
        reduce(g, mode == 1, 16, 4, 6);
        return first;
    }
    // Optimised: the roots-first result, the leaves-first result, then more
    // rounds from the better of the two; never worse than roots first.
    initialOrder(g, 1);
    long long first = countCrossings(g);
    long long roots = reduce(g, true, 16, 4, 6);
    std::vector<std::vector<int>> rootsOrder = g.layers;
    initialOrder(g, 2);
    long long leaves = reduce(g, false, 16, 4, 6);
    if (roots <= leaves) {
        g.layers = std::move(rootsOrder);
        setPositions(g);
    }
    work = 0;
    reduce(g, true, 32, 8, 24, true);
    // Then sifting and more sweeps while they find better orders.
    for (int round = 0; round < 4 && work < kOptimiseBudget; ++round) {
        long long before = countCrossings(g);
        std::vector<std::vector<int>> kept = g.layers;
        sift(g, 3);
        reduce(g, round % 2 == 0, 8, 4, 24, true);
        long long after = countCrossings(g);
        if (after >= before) {
            if (after > before) {
                g.layers = std::move(kept);
                setPositions(g);
            }
            break;
        }
    }
    // Restarts from shuffled orders (a fixed seed: layouts repeat) escape
    // the local optima that sweeps and sifting share.
    std::vector<std::vector<int>> best = g.layers;
    long long bestCount = countCrossings(g);
    std::mt19937 rng(12345);
    for (int restart = 0; restart < 8 && bestCount > 0 && work < kOptimiseBudget; ++restart) {
        for (auto &layer : g.layers) std::shuffle(layer.begin(), layer.end(), rng);
        setPositions(g);
        reduce(g, restart % 2 == 0, 16, 4, 24, true);
        sift(g, 3);
        long long c = countCrossings(g);
        if (c < bestCount) {
            bestCount = c;
            best = g.layers;
        }
    }
    g.layers = std::move(best);
    setPositions(g);
    return first;
}

long long countCrossingsBetween(const Layered &g, int r) {
    // Links between ranks r and r + 1 in the order of their upper ends (then
    // of their lower ends); a crossing is a pair whose lower ends come in the
    // other order. Counted with a Fenwick tree over the lower places.
    const auto &upper = g.layers[static_cast<size_t>(r)];
    const auto &lower = g.layers[static_cast<size_t>(r + 1)];
    std::vector<int> ends;
    std::vector<int> local;
    for (int u : upper) {
        local.clear();
        for (int v : g.down[static_cast<size_t>(u)]) local.push_back(g.pos[static_cast<size_t>(v)]);
        std::sort(local.begin(), local.end());
        ends.insert(ends.end(), local.begin(), local.end());
    }
    const size_t m = lower.size();
    std::vector<long long> tree(m + 1, 0);
    long long crossings = 0, inserted = 0;
    for (int p : ends) {
        // links already inserted whose lower end is after p
        long long upTo = 0;
        for (size_t i = static_cast<size_t>(p) + 1; i > 0; i -= i & (~i + 1)) upTo += tree[i];
        crossings += inserted - upTo;
        for (size_t i = static_cast<size_t>(p) + 1; i <= m; i += i & (~i + 1)) ++tree[i];
        ++inserted;
    }
    return crossings;
}

long long countCrossings(const Layered &g) {
    long long c = 0;
    for (int r = 0; r + 1 < static_cast<int>(g.layers.size()); ++r) c += countCrossingsBetween(g, r);
    return c;
}

}  // namespace query::layout

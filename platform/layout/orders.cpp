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
    for (const Edge &e : edges)
        total += static_cast<size_t>(
            std::max(0, ranks[static_cast<size_t>(e.second)] - ranks[static_cast<size_t>(e.first)] - 1));
    g.rank.reserve(total);
    g.up.assign(static_cast<size_t>(n), {});
    g.down.assign(static_cast<size_t>(n), {});
    g.up.reserve(total);
    g.down.reserve(total);
    g.from.assign(static_cast<size_t>(n), -1);
    g.to.assign(static_cast<size_t>(n), -1);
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
            g.from.push_back(u);
            g.to.push_back(v);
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

// A rank whose order the reduction keeps (-1: none): the perturbed restarts
// of roots first keep the order of the first rank, of leaves first that of
// the last, so those modes keep their own look on graphs small enough for
// every mode to reach its best order.
int frozenRank = -1;

void setPositions(Layered &g) {
    for (auto &layer : g.layers)
        for (size_t i = 0; i < layer.size(); ++i) g.pos[static_cast<size_t>(layer[i])] = static_cast<int>(i);
}

// The first order: a depth-first walk from the roots along the links (mode 1)
// or from the leaves against them (mode 2); every node joins its rank when
// first met. Dummies are met through their chains. Variant 0 takes the roots
// (leaves) and every node's links in their own order; another variant takes
// them in an order shuffled by that seed (the walk stays one from the roots,
// or the leaves).
void initialOrder(Layered &g, int mode, unsigned variant = 0) {
    for (auto &layer : g.layers) layer.clear();
    const size_t total = g.rank.size();
    std::vector<char> seen(total, 0);
    const auto &own = mode == 2 ? g.up : g.down;
    const auto &back = mode == 2 ? g.down : g.up;
    std::vector<int> roots;
    for (int v = 0; v < g.realCount; ++v)
        if (back[static_cast<size_t>(v)].empty()) roots.push_back(v);
    std::vector<std::vector<int>> shuffled;
    if (variant > 0) {
        shuffled = own;
        std::mt19937 rng(variant);
        for (auto &links : shuffled) std::shuffle(links.begin(), links.end(), rng);
        std::shuffle(roots.begin(), roots.end(), rng);
    }
    const auto &next = variant > 0 ? shuffled : own;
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
    for (int v : roots) walk(v);
    for (int v = 0; v < static_cast<int>(total); ++v) walk(v);
    setPositions(g);
}

// Sorts rank r by the barycentre (or median) of its neighbours in the rank
// before (downward) or after it. Boxes without such neighbours keep their
// places; the others fill the remaining places in key order.
void sortLayer(Layered &g, int r, bool downward, bool median, std::vector<std::pair<double, int>> &keyed,
               std::vector<int> &scratch) {
    if (r == frozenRank) return;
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
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    size_t k = 0;
    for (size_t i = 0; i < layer.size(); ++i)
        if (!fixedSlot[i]) layer[i] = keyed[k++].second;
    for (size_t i = 0; i < layer.size(); ++i) g.pos[static_cast<size_t>(layer[i])] = static_cast<int>(i);
}

// The work of the extra rounds (sifting, more sweeps, restarts) is bounded,
// counted in link pairs compared, so layouts stay the same from run to run;
// the bound is set per flatten from the size of the graph.
long long kOptimiseBudget = 0;
// Sifting tries a box at every place of a rank of up to this many units
// (more: within 64 places of its own); set per flatten, unbounded for small
// graphs.
size_t kWideRank = 200;
long long work = 0;

// Pairs a of `a` and b of `b` (both sorted) with a after b: the crossings
// of two boxes' links to one side when the box of `a` comes first.
long long sortedCrossings(const std::vector<int> &a, const std::vector<int> &b) {
    work += static_cast<long long>(a.size() + b.size()) + 1;
    long long c = 0;
    size_t j = 0;
    for (int x : a) {
        while (j < b.size() && b[j] < x) ++j;
        c += static_cast<long long>(j);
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
    std::vector<std::vector<int>> ups, downs; // sorted neighbour places, in the rank's order
    for (int pass = 0; pass < passes && !(budgeted && work > kOptimiseBudget); ++pass) {
        bool improved = false;
        std::fill(changed.begin(), changed.end(), 0);
        for (size_t r = 0; r < ranks; ++r) {
            if (!dirty[r] || static_cast<int>(r) == frozenRank) continue;
            auto &layer = g.layers[r];
            const size_t n = layer.size();
            if (n < 2) continue;
            // the neighbours' places do not change while this rank is worked on
            if (ups.size() < n) {
                ups.resize(n);
                downs.resize(n);
            }
            for (size_t i = 0; i < n; ++i) {
                for (auto [nb, out] : {std::pair{&g.up, &ups[i]}, std::pair{&g.down, &downs[i]}}) {
                    out->clear();
                    for (int u : (*nb)[static_cast<size_t>(layer[i])]) out->push_back(g.pos[static_cast<size_t>(u)]);
                    std::sort(out->begin(), out->end());
                }
            }
            for (size_t i = 0; i + 1 < n; ++i) {
                long long before = sortedCrossings(ups[i], ups[i + 1]) + sortedCrossings(downs[i], downs[i + 1]);
                if (before == 0) continue;
                long long after = sortedCrossings(ups[i + 1], ups[i]) + sortedCrossings(downs[i + 1], downs[i]);
                if (after < before) {
                    std::swap(layer[i], layer[i + 1]);
                    std::swap(ups[i], ups[i + 1]);
                    std::swap(downs[i], downs[i + 1]);
                    g.pos[static_cast<size_t>(layer[i])] = static_cast<int>(i);
                    g.pos[static_cast<size_t>(layer[i + 1])] = static_cast<int>(i + 1);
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

// Sifting: every box in turn is tried at every place of its rank (of a wide
// rank: every place near its own), the others keeping their order, and left
// where its links cross least (the leftmost such place). A round over all
// ranks never raises the crossings.
void sift(Layered &g, int rounds, bool bundles = false) {
    // In a rank of more than kWideRank units a unit is tried within 64
    // places of its own only: more units move for the same work.
    const size_t kWide = kWideRank;
    constexpr size_t kWindow = 64;
    std::vector<std::vector<int>> ups, downs;     // sorted neighbour places per unit of the rank
    std::vector<std::pair<size_t, size_t>> units; // ranges of the rank's order
    auto sorted = [&](size_t from, size_t to, const std::vector<int> &layer,
                      const std::vector<std::vector<int>> &adj, std::vector<int> &out) {
        out.clear();
        for (size_t i = from; i < to; ++i)
            for (int u : adj[static_cast<size_t>(layer[i])]) out.push_back(g.pos[static_cast<size_t>(u)]);
        std::sort(out.begin(), out.end());
    };
    for (int round = 0; round < rounds; ++round) {
        bool moved = false;
        for (auto &layer : g.layers) {
            if (layer.size() < 2 || &layer - g.layers.data() == frozenRank) continue;
            if (work > kOptimiseBudget) return;
            // units: single boxes, or (bundles) runs of passing links of one
            // end or one start, which move together
            units.clear();
            for (size_t i = 0; i < layer.size();) {
                size_t j = i + 1;
                const size_t vi = static_cast<size_t>(layer[i]);
                if (bundles && layer[i] >= g.realCount) {
                    auto same = [&](size_t k, bool byEnd) {
                        const size_t vk = static_cast<size_t>(layer[k]);
                        return layer[k] >= g.realCount && (byEnd ? g.to[vk] == g.to[vi] : g.from[vk] == g.from[vi]);
                    };
                    const bool byEnd = j < layer.size() && same(j, true);
                    while (j < layer.size() && same(j, byEnd)) ++j;
                }
                units.emplace_back(i, j);
                i = j;
            }
            const size_t n = units.size();
            if (n < 2) continue;
            // the neighbours' places do not change while this rank is sifted
            std::vector<int> boxes = layer;
            if (ups.size() < n) {
                ups.resize(n);
                downs.resize(n);
            }
            for (size_t i = 0; i < n; ++i) {
                sorted(units[i].first, units[i].second, boxes, g.up, ups[i]);
                sorted(units[i].first, units[i].second, boxes, g.down, downs[i]);
            }
            std::vector<int> order(n);
            std::iota(order.begin(), order.end(), 0);
            for (size_t k = 0; k < n && work <= kOptimiseBudget; ++k) {
                // the unit that started this step at place k may have moved:
                // take whichever unit is at k now
                const int v = order[k];
                const auto &uv = ups[static_cast<size_t>(v)], &dv = downs[static_cast<size_t>(v)];
                // v walks left, then right, past the units within the
                // window; the change of crossings when v passes u only needs
                // the places of their neighbours, which do not move meanwhile
                auto passes = [&](int u) { // v before u, less u before v
                    const auto &uu = ups[static_cast<size_t>(u)], &du = downs[static_cast<size_t>(u)];
                    return sortedCrossings(uv, uu) + sortedCrossings(dv, du) - sortedCrossings(uu, uv) -
                           sortedCrossings(du, dv);
                };
                long long delta = 0, bestDelta = 0;
                size_t target = k;
                const size_t window = n <= kWide ? n : kWindow;
                const size_t lo = k > window ? k - window : 0, hi = std::min(n - 1, k + window);
                for (size_t j = k; j-- > lo;) { // ties: the leftmost place
                    delta += passes(order[j]);
                    if (delta < 0 && delta <= bestDelta) {
                        bestDelta = delta;
                        target = j;
                    }
                }
                delta = 0;
                for (size_t j = k + 1; j <= hi; ++j) {
                    delta -= passes(order[j]);
                    if (delta < bestDelta) {
                        bestDelta = delta;
                        target = j;
                    }
                }
                if (target == k) continue;
                moved = true;
                order.erase(order.begin() + static_cast<long>(k));
                order.insert(order.begin() + static_cast<long>(target), v);
            }
            size_t at = 0;
            for (int u : order)
                for (size_t i = units[static_cast<size_t>(u)].first; i < units[static_cast<size_t>(u)].second; ++i)
                    layer[at++] = boxes[i];
            for (size_t i = 0; i < layer.size(); ++i) g.pos[static_cast<size_t>(layer[i])] = static_cast<int>(i);
        }
        if (!moved) break;
    }
}

// Sifting of whole chains: the dummies of a link that passes two ranks or
// more move together, each within `reach` places of its own, to the places
// where the link crosses least (the other boxes keeping their order). A
// link run through a bundle of parallel links then crosses it at its ends
// only, a move single boxes never make, since moving one dummy alone crosses
// the bundle twice. The best places of the whole chain are found exactly by
// dynamic programming over neighbouring ranks. Returns whether a chain moved.
constexpr int kChainRounds = 10; // rounds of chain sifting, while chains move
constexpr int kChainReach = 32;  // places a chain's dummy may move
bool siftChains(Layered &g, int reach) {
    const size_t total = g.rank.size();
    bool movedAny = false;
    std::vector<int> chain, lo, hi, cur;
    std::vector<long long> dp, next, table, first, last, rowA, prefix;
    std::vector<std::vector<int>> choice;
    // place of w among the boxes of its rank other than `skip`
    auto other = [&](int w, int skip) {
        const int p = g.pos[static_cast<size_t>(w)];
        return skip >= 0 && p > g.pos[static_cast<size_t>(skip)] ? p - 1 : p;
    };
    for (size_t s = static_cast<size_t>(g.realCount); s < total && work <= kOptimiseBudget; ++s) {
        // a chain starts at a dummy whose upper neighbour is a box
        if (g.up[s].size() != 1 || g.up[s][0] >= g.realCount) continue;
        chain.clear();
        for (int d = static_cast<int>(s); d >= g.realCount; d = g.down[static_cast<size_t>(d)][0])
            chain.push_back(d);
        const size_t k = chain.size();
        if (k < 2) continue;
        const int u = g.up[s][0], v = g.down[static_cast<size_t>(chain.back())][0];
        lo.assign(k, 0);
        hi.assign(k, 0);
        cur.assign(k, 0);
        for (size_t i = 0; i < k; ++i) {
            const int n = static_cast<int>(
                g.layers[static_cast<size_t>(g.rank[static_cast<size_t>(chain[i])])].size());
            cur[i] = g.pos[static_cast<size_t>(chain[i])];
            lo[i] = std::max(0, cur[i] - reach);
            hi[i] = std::min(n - 1, cur[i] + reach);
        }
        // first link: from u (fixed) to chain[0]
        {
            const int r = g.rank[static_cast<size_t>(u)];
            const int pu = g.pos[static_cast<size_t>(u)];
            const size_t m = g.layers[static_cast<size_t>(r) + 1].size();
            std::vector<long long> before(m + 1, 0), after(m + 1, 0); // y histograms of x < pu, x > pu
            for (int x : g.layers[static_cast<size_t>(r)]) {
                const int px = g.pos[static_cast<size_t>(x)];
                if (px == pu) continue;
                for (int y : g.down[static_cast<size_t>(x)]) {
                    ++(px < pu ? before : after)[static_cast<size_t>(other(y, chain[0])) + 1];
                    ++work;
                }
            }
            for (size_t i = 1; i <= m; ++i) {
                before[i] += before[i - 1];
                after[i] += after[i - 1];
            }
            first.assign(static_cast<size_t>(hi[0] - lo[0] + 1), 0);
            for (int p = lo[0]; p <= hi[0]; ++p) // x < pu with y >= p, x > pu with y < p
                first[static_cast<size_t>(p - lo[0])] = (before[m] - before[static_cast<size_t>(p)]) +
                                                        after[static_cast<size_t>(p)];
        }
        // last link: from chain[k - 1] to v (fixed)
        {
            const int r = g.rank[static_cast<size_t>(chain.back())];
            const int pv = g.pos[static_cast<size_t>(v)];
            const size_t m = g.layers[static_cast<size_t>(r)].size();
            std::vector<long long> below(m + 1, 0), above(m + 1, 0); // x histograms of y > pv, y < pv
            for (int x : g.layers[static_cast<size_t>(r)]) {
                if (x == chain.back()) continue;
                const int px = other(x, chain.back());
                for (int y : g.down[static_cast<size_t>(x)]) {
                    const int py = g.pos[static_cast<size_t>(y)];
                    if (py == pv) continue;
                    ++(py > pv ? below : above)[static_cast<size_t>(px) + 1];
                    ++work;
                }
            }
            for (size_t i = 1; i <= m; ++i) {
                below[i] += below[i - 1];
                above[i] += above[i - 1];
            }
            last.assign(static_cast<size_t>(hi[k - 1] - lo[k - 1] + 1), 0);
            for (int p = lo[k - 1]; p <= hi[k - 1]; ++p) // x < p with y > pv, x >= p with y < pv
                last[static_cast<size_t>(p - lo[k - 1])] = below[static_cast<size_t>(p)] +
                                                           (above[m] - above[static_cast<size_t>(p)]);
        }
        dp = first;
        long long current = first[static_cast<size_t>(cur[0] - lo[0])];
        choice.resize(k);
        for (size_t i = 0; i + 1 < k; ++i) {
            // links between the ranks of chain[i] and chain[i + 1], other
            // than the chain's: crossings of the chain's link from place p to
            // place q are #(x < p, y >= q) + #(x >= p, y < q)
            const int a = chain[i], b = chain[i + 1];
            const size_t r = static_cast<size_t>(g.rank[static_cast<size_t>(a)]);
            const size_t m = g.layers[r + 1].size();
            const int np = hi[i] - lo[i] + 1, nq = hi[i + 1] - lo[i + 1] + 1;
            prefix.assign(m + 1, 0); // y histogram of x < lo
            std::vector<long long> all(m + 1, 0);
            long long xBefore = 0;
            for (int x : g.layers[r]) {
                if (x == a) continue;
                const int px = other(x, a);
                for (int y : g.down[static_cast<size_t>(x)]) {
                    const size_t py = static_cast<size_t>(other(y, b)) + 1;
                    ++all[py];
                    if (px < lo[i]) {
                        ++prefix[py];
                        ++xBefore;
                    }
                    ++work;
                }
            }
            for (size_t j = 1; j <= m; ++j) {
                prefix[j] += prefix[j - 1];
                all[j] += all[j - 1];
            }
            rowA.assign(static_cast<size_t>(nq), 0);
            for (int q = 0; q < nq; ++q) rowA[static_cast<size_t>(q)] = prefix[static_cast<size_t>(q + lo[i + 1])];
            table.assign(static_cast<size_t>(np) * static_cast<size_t>(nq), 0);
            const auto &layer = g.layers[r];
            for (int p = 0; p < np; ++p) {
                for (int q = 0; q < nq; ++q) {
                    const long long A = rowA[static_cast<size_t>(q)];
                    const long long yBefore = all[static_cast<size_t>(q + lo[i + 1])];
                    table[static_cast<size_t>(p) * static_cast<size_t>(nq) + static_cast<size_t>(q)] =
                        (xBefore - A) + (yBefore - A);
                }
                // the box at place lo + p (among the others) joins x < p
                if (p + 1 == np) break;
                const int at = lo[i] + p;
                const int box = layer[static_cast<size_t>(at >= g.pos[static_cast<size_t>(a)] ? at + 1 : at)];
                if (box == a) continue;
                for (int y : g.down[static_cast<size_t>(box)]) {
                    const int py = other(y, b);
                    ++xBefore;
                    for (int q = std::max(0, py + 1 - lo[i + 1]); q < nq; ++q) ++rowA[static_cast<size_t>(q)];
                }
            }
            work += static_cast<long long>(np) * nq * 2;
            current += table[static_cast<size_t>(cur[i] - lo[i]) * static_cast<size_t>(nq) +
                             static_cast<size_t>(cur[i + 1] - lo[i + 1])];
            next.assign(static_cast<size_t>(nq), 0);
            choice[i + 1].assign(static_cast<size_t>(nq), 0);
            for (int q = 0; q < nq; ++q) {
                long long best = -1;
                int arg = 0;
                for (int p = 0; p < np; ++p) {
                    const long long c =
                        dp[static_cast<size_t>(p)] +
                        table[static_cast<size_t>(p) * static_cast<size_t>(nq) + static_cast<size_t>(q)];
                    if (best < 0 || c < best) {
                        best = c;
                        arg = p;
                    }
                }
                next[static_cast<size_t>(q)] = best;
                choice[i + 1][static_cast<size_t>(q)] = arg;
            }
            std::swap(dp, next);
        }
        current += last[static_cast<size_t>(cur[k - 1] - lo[k - 1])];
        long long best = -1;
        int arg = 0;
        for (size_t q = 0; q < dp.size(); ++q)
            if (best < 0 || dp[q] + last[q] < best) {
                best = dp[q] + last[q];
                arg = static_cast<int>(q);
            }
        if (best >= current) continue;
        movedAny = true;
        for (size_t i = k; i-- > 0;) {
            const int place = lo[i] + arg;
            if (i > 0) arg = choice[i][static_cast<size_t>(arg)];
            auto &layer = g.layers[static_cast<size_t>(g.rank[static_cast<size_t>(chain[i])])];
            layer.erase(layer.begin() + cur[i]);
            layer.insert(layer.begin() + place, chain[i]);
            for (int j = std::min(place, cur[i]); j <= std::max(place, cur[i]); ++j)
                g.pos[static_cast<size_t>(layer[static_cast<size_t>(j)])] = j;
        }
    }
    return movedAny;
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

// From the current order: sweeps, then sifting and sweeps while they find
// better orders, within the work bound.
void improve(Layered &g, bool downward) {
    // Sixteen sweeps, fewer for graphs of more than 300,000 boxes and
    // dummies (at least three), so that their time stays near linear.
    constexpr double kLarge = 300000;
    const double boxes = static_cast<double>(g.rank.size());
    const int sweeps = boxes > kLarge ? std::max(3, static_cast<int>(16 * kLarge / boxes)) : 16;
    reduce(g, downward, sweeps, 4, 6);
    // small graphs (sifting over whole ranks): long links move as wholes
    // first, before single boxes take the work
    if (kWideRank == static_cast<size_t>(-1))
        for (int round = 0; round < kChainRounds && siftChains(g, kChainReach); ++round) {
        }
    for (int round = 0; round < 16 && work < kOptimiseBudget; ++round) {
        long long before = countCrossings(g);
        std::vector<std::vector<int>> kept = g.layers;
        sift(g, 3);
        reduce(g, round % 2 == 0 ? downward : !downward, 8, 4, 24, true);
        long long after = countCrossings(g);
        if (after >= before) {
            if (after > before) {
                g.layers = std::move(kept);
                setPositions(g);
            }
            break;
        }
    }
}

// Restarts from shuffled orders (a fixed seed: layouts repeat) escape the
// local optima that sweeps and sifting share; the best order is kept.
void restart(Layered &g, int count, unsigned seed) {
    std::vector<std::vector<int>> best = g.layers;
    long long bestCount = countCrossings(g);
    std::mt19937 rng(seed);
    for (int k = 0; k < count && bestCount > 0 && work < kOptimiseBudget; ++k) {
        for (auto &layer : g.layers) std::shuffle(layer.begin(), layer.end(), rng);
        setPositions(g);
        reduce(g, k % 2 == 0, 16, 4, 24, true);
        sift(g, 3);
        long long c = countCrossings(g);
        if (c < bestCount) {
            bestCount = c;
            best = g.layers;
        }
    }
    g.layers = std::move(best);
    setPositions(g);
}

// Iterated local search from the current order: a few boxes of every rank
// are moved a few places at random (a fixed seed: layouts repeat), sweeps
// and sifting follow, and the result is kept when it crosses less than the
// best order so far. The order stays a descendant of the mode's own.
void perturbAndImprove(Layered &g, long long budget, unsigned seed) {
    if (budget <= 0) return;
    std::vector<std::vector<int>> best = g.layers;
    long long bestCount = countCrossings(g);
    std::mt19937 rng(seed);
    kOptimiseBudget = work + budget;
    // every rank: one box in twenty moves up to six places
    constexpr double strength = 0.05;
    constexpr int reach = 6;
    int stale = 0;
    constexpr int patience = 40; // tries without a better order
    for (int k = 0; bestCount > 0 && work < kOptimiseBudget; ++k) {
        for (auto &layer : g.layers) {
            const int n = static_cast<int>(layer.size());
            if (n < 2 || &layer - g.layers.data() == frozenRank) continue;
            const int moves = std::max(1, static_cast<int>(n * strength));
            for (int m = 0; m < moves; ++m) {
                const int i = static_cast<int>(rng() % static_cast<unsigned>(n));
                const int d = static_cast<int>(rng() % static_cast<unsigned>(2 * reach + 1)) - reach;
                const int j = std::clamp(i + d, 0, n - 1);
                if (i < j) std::rotate(layer.begin() + i, layer.begin() + i + 1, layer.begin() + j + 1);
                else if (j < i)
                    std::rotate(layer.begin() + j, layer.begin() + i, layer.begin() + i + 1);
            }
        }
        setPositions(g);
        sift(g, 2, true);
        sift(g, 2);
        for (int round = 0; round < kChainRounds && siftChains(g, kChainReach); ++round) {
        }
        reduce(g, k % 2 == 0, 6, 3, 24, true);
        sift(g, 1);
        const long long c = countCrossings(g);
        work += static_cast<long long>(g.rank.size());
        if (c < bestCount) {
            bestCount = c;
            best = g.layers;
            stale = 0;
        } else if (++stale >= patience) {
            break;
        } else {
            g.layers = best;
            setPositions(g);
        }
    }
    g.layers = std::move(best);
    setPositions(g);
}

} // namespace

namespace {
// The real nodes of the whole graph being ordered (its components are
// ordered one by one).
int wholeRealCount = 0;
// Graphs of fewer nodes keep roots first and leaves first as their sweeps
// and sifting leave them.
constexpr int kOwnOrders = 250;
} // namespace

long long orderComponent(Layered &g, int mode) {
    // The bound of the extra work. Roots and leaves first: 1,500 units per
    // link, and more for graphs of few links, whose rounds are quick (their
    // sifting costs the square of a rank's width): 94 billion over the links;
    // 12 to 100 million in all, so that a layout of a few thousand nodes
    // stays within tens of milliseconds. Optimised: 100 million units and
    // 2,000 per link.
    long long links = 0;
    for (const auto &d : g.down) links += static_cast<long long>(d.size());
    constexpr long long kLeast = 12000000, kMost = 100000000, kQuick = 94000000000LL;
    const long long b12 = std::max(kLeast, std::min(kMost, std::max(kQuick / std::max(1LL, links), 1500 * links)));
    const long long b0 = 100000000 + 2000 * links;
    // Graphs of up to 1,500 nodes get 100,000 more units per link (at most
    // 400 million) for perturbed restarts, and sifting over whole ranks:
    // their layouts take a few tenths of a second where sweeps alone leave
    // many crossings. The extra falls to none at 2,500 nodes, so that large
    // layouts keep their time.
    const double small = std::clamp((2500.0 - wholeRealCount) / 1000.0, 0.0, 1.0);
    const long long extra = static_cast<long long>(small *
                                                   static_cast<double>(std::min(240000000LL, 60000 * links)));
    kWideRank = small > 0 ? static_cast<size_t>(-1) : 200;
    // Roots or leaves first: from the mode's own first order, sweeps and
    // sifting (never a shuffled restart: the order stays the mode's own).
    // Asked for directly (not as a step of the optimised mode), graphs of 250
    // nodes up to those that get the extra work first try kStarts walks from
    // the roots (leaves) in different orders, each followed by sweeps, and
    // go on from the one that crosses least; the sweeps then start downward
    // in both modes, and the perturbed restarts get twice the extra work.
    // Sweeps and sifting end in very different orders from walks of one kind
    // (on an include graph of 800 headers 145,000 to 175,000 crossings), so
    // the few walks pay: there, from 0.92 and 0.97 of dot's crossings to
    // 0.89 and 0.90, in 0.6 s.
    constexpr int kStarts = 5;
    auto fromStart = [&](int m, bool alone) {
        initialOrder(g, m);
        const long long c = countCrossings(g);
        work = 0;
        kOptimiseBudget = b12;
        const bool screened = alone && wholeRealCount >= kOwnOrders && small > 0;
        if (screened) {
            std::vector<std::vector<int>> bestOrder;
            long long bestCount = -1;
            for (int k = 0; k < kStarts; ++k) {
                if (k > 0) initialOrder(g, m, static_cast<unsigned>(k));
                reduce(g, true, 16, 4, 6);
                const long long got = countCrossings(g);
                if (bestCount < 0 || got < bestCount) {
                    bestCount = got;
                    bestOrder = g.layers;
                }
            }
            g.layers = std::move(bestOrder);
            setPositions(g);
            work = 0;
        }
        improve(g, m == 1 || screened);
        // From 250 nodes (below it the hosts use the optimised mode, and
        // every mode would often reach the same best order, so these keep
        // the orders of their own sweeps).
        frozenRank = m == 1 ? 0 : static_cast<int>(g.layers.size()) - 1;
        if (wholeRealCount >= kOwnOrders) perturbAndImprove(g, screened ? 2 * extra : extra, m == 1 ? 101u : 202u);
        frozenRank = -1;
        return c;
    };
    if (mode == 1 || mode == 2) return fromStart(mode, true);
    // Optimised: the roots-first result, the leaves-first result (as those
    // modes give them), then more rounds from the better of the two; never
    // worse than either.
    const long long first = fromStart(1, false);
    const long long roots = countCrossings(g);
    std::vector<std::vector<int>> rootsOrder = g.layers;
    fromStart(2, false);
    const long long leaves = countCrossings(g);
    if (roots <= leaves) {
        g.layers = std::move(rootsOrder);
        setPositions(g);
    }
    work = 0;
    kOptimiseBudget = b0;
    improve(g, true);
    restart(g, 64, 12345);
    perturbAndImprove(g, extra, 303u);
    return first;
}

long long orderLayers(Layered &g, int mode) {
    // Links of different connected components need never cross: each
    // component is ordered on its own, and every rank holds the components
    // one after the other (the largest first, then in the order of their
    // first node).
    wholeRealCount = g.realCount;
    const size_t total = g.rank.size();
    std::vector<int> comp(total, -1);
    std::vector<int> stack;
    int count = 0;
    for (size_t s = 0; s < total; ++s) {
        if (comp[s] >= 0) continue;
        comp[s] = count;
        stack.push_back(static_cast<int>(s));
        while (!stack.empty()) {
            const size_t v = static_cast<size_t>(stack.back());
            stack.pop_back();
            for (const auto *adj : {&g.up[v], &g.down[v]})
                for (int w : *adj)
                    if (comp[static_cast<size_t>(w)] < 0) {
                        comp[static_cast<size_t>(w)] = count;
                        stack.push_back(w);
                    }
        }
        ++count;
    }
    if (count <= 1) return orderComponent(g, mode);
    std::vector<std::vector<int>> members(static_cast<size_t>(count));
    // real nodes first, then dummies, each in index order
    for (size_t v = 0; v < total; ++v) members[static_cast<size_t>(comp[v])].push_back(static_cast<int>(v));
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return members[static_cast<size_t>(a)].size() > members[static_cast<size_t>(b)].size();
    });
    for (auto &layer : g.layers) layer.clear();
    std::vector<int> local(total, 0);
    long long first = 0;
    Layered sub;
    for (int c : order) {
        const auto &m = members[static_cast<size_t>(c)];
        if (m.size() == 1) { // a node alone
            const int v = m[0];
            g.layers[static_cast<size_t>(g.rank[static_cast<size_t>(v)])].push_back(v);
            continue;
        }
        int lowest = g.rank[static_cast<size_t>(m[0])], highest = lowest;
        sub.realCount = 0;
        for (size_t i = 0; i < m.size(); ++i) {
            local[static_cast<size_t>(m[i])] = static_cast<int>(i);
            if (m[i] < g.realCount) ++sub.realCount;
            lowest = std::min(lowest, g.rank[static_cast<size_t>(m[i])]);
            highest = std::max(highest, g.rank[static_cast<size_t>(m[i])]);
        }
        sub.rank.assign(m.size(), 0);
        sub.from.assign(m.size(), -1);
        sub.to.assign(m.size(), -1);
        sub.up.assign(m.size(), {});
        sub.down.assign(m.size(), {});
        for (size_t i = 0; i < m.size(); ++i) {
            const size_t v = static_cast<size_t>(m[i]);
            sub.rank[i] = g.rank[v] - lowest;
            sub.from[i] = g.from[v];
            sub.to[i] = g.to[v];
            for (int w : g.up[v]) sub.up[i].push_back(local[static_cast<size_t>(w)]);
            for (int w : g.down[v]) sub.down[i].push_back(local[static_cast<size_t>(w)]);
        }
        sub.layers.assign(static_cast<size_t>(highest - lowest + 1), {});
        sub.pos.assign(m.size(), 0);
        first += orderComponent(sub, mode);
        for (size_t r = 0; r < sub.layers.size(); ++r)
            for (int i : sub.layers[r])
                g.layers[r + static_cast<size_t>(lowest)].push_back(m[static_cast<size_t>(i)]);
    }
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

} // namespace query::layout

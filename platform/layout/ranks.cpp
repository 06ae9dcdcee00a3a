// ranks.cpp - cycle breaking and rank assignment.
#include "platform/layout/internal.hpp"

#include <algorithm>
#include <climits>
#include <queue>
#include <set>

namespace query::layout {

namespace {

// The strongly connected components (Tarjan's method without recursion):
// component numbers per node.
std::vector<int> components(int nodeCount, const std::vector<Edge> &edges) {
    const size_t n = static_cast<size_t>(nodeCount);
    std::vector<std::vector<int>> out(n);
    for (const Edge &e : edges)
        if (e.first != e.second) out[static_cast<size_t>(e.first)].push_back(e.second);
    std::vector<int> index(n, -1), low(n, 0), comp(n, -1), stack;
    std::vector<std::pair<int, size_t>> calls;
    int next = 0, count = 0;
    for (size_t root = 0; root < n; ++root) {
        if (index[root] >= 0) continue;
        calls.emplace_back(static_cast<int>(root), 0);
        index[root] = low[root] = next++;
        stack.push_back(static_cast<int>(root));
        while (!calls.empty()) {
            auto &[v, i] = calls.back();
            const size_t sv = static_cast<size_t>(v);
            if (i < out[sv].size()) {
                const int w = out[sv][i++];
                const size_t sw = static_cast<size_t>(w);
                if (index[sw] < 0) {
                    index[sw] = low[sw] = next++;
                    stack.push_back(w);
                    calls.emplace_back(w, 0);
                } else if (comp[sw] < 0) {
                    low[sv] = std::min(low[sv], index[sw]);
                }
                continue;
            }
            if (low[sv] == index[sv]) {
                int w;
                do {
                    w = stack.back();
                    stack.pop_back();
                    comp[static_cast<size_t>(w)] = count;
                } while (w != v);
                ++count;
            }
            const int done = v;
            calls.pop_back();
            if (!calls.empty()) {
                const size_t parent = static_cast<size_t>(calls.back().first);
                low[parent] = std::min(low[parent], low[static_cast<size_t>(done)]);
            }
        }
    }
    return comp;
}

std::vector<char> greedyReversals(int nodeCount, const std::vector<Edge> &edges) {
    // The greedy order of Eades, Lin and Smyth: sinks go to the back, sources
    // to the front, and while neither is left the node with the most links
    // out over links in goes to the front. Links that run against the order
    // are turned round: few links for most graphs, none for a DAG.
    const size_t n = static_cast<size_t>(nodeCount);
    std::vector<std::vector<int>> out(n), in(n);
    for (size_t e = 0; e < edges.size(); ++e) {
        if (edges[e].first == edges[e].second) continue;
        out[static_cast<size_t>(edges[e].first)].push_back(static_cast<int>(e));
        in[static_cast<size_t>(edges[e].second)].push_back(static_cast<int>(e));
    }
    std::vector<int> outDeg(n), inDeg(n);
    for (size_t v = 0; v < n; ++v) {
        outDeg[v] = static_cast<int>(out[v].size());
        inDeg[v] = static_cast<int>(in[v].size());
    }
    std::vector<char> removed(n, 0);
    std::set<std::pair<int, int>> byDelta; // (in - out, node): the first has the most out over in
    for (size_t v = 0; v < n; ++v) byDelta.emplace(inDeg[v] - outDeg[v], static_cast<int>(v));
    std::vector<int> front, back, sinks, sources;
    for (size_t v = 0; v < n; ++v) {
        if (outDeg[v] == 0) sinks.push_back(static_cast<int>(v));
        else if (inDeg[v] == 0)
            sources.push_back(static_cast<int>(v));
    }
    auto remove = [&](int v) {
        const size_t sv = static_cast<size_t>(v);
        removed[sv] = 1;
        byDelta.erase({inDeg[sv] - outDeg[sv], v});
        for (int e : out[sv]) {
            const size_t w = static_cast<size_t>(edges[static_cast<size_t>(e)].second);
            if (removed[w]) continue;
            byDelta.erase({inDeg[w] - outDeg[w], static_cast<int>(w)});
            if (--inDeg[w] == 0 && outDeg[w] > 0) sources.push_back(static_cast<int>(w));
            byDelta.emplace(inDeg[w] - outDeg[w], static_cast<int>(w));
        }
        for (int e : in[sv]) {
            const size_t u = static_cast<size_t>(edges[static_cast<size_t>(e)].first);
            if (removed[u]) continue;
            byDelta.erase({inDeg[u] - outDeg[u], static_cast<int>(u)});
            if (--outDeg[u] == 0) sinks.push_back(static_cast<int>(u));
            byDelta.emplace(inDeg[u] - outDeg[u], static_cast<int>(u));
        }
    };
    size_t left = n;
    while (left > 0) {
        bool progress = true;
        while (progress) {
            progress = false;
            while (!sinks.empty()) {
                int v = sinks.back();
                sinks.pop_back();
                if (removed[static_cast<size_t>(v)]) continue;
                back.push_back(v);
                remove(v);
                --left;
                progress = true;
            }
            while (!sources.empty()) {
                int v = sources.back();
                sources.pop_back();
                if (removed[static_cast<size_t>(v)] || outDeg[static_cast<size_t>(v)] == 0) continue;
                front.push_back(v);
                remove(v);
                --left;
                progress = true;
            }
        }
        if (left == 0 || byDelta.empty()) break;
        int v = byDelta.begin()->second;
        front.push_back(v);
        remove(v);
        --left;
    }
    std::vector<int> place(n, 0);
    int at = 0;
    for (int v : front) place[static_cast<size_t>(v)] = at++;
    for (size_t i = back.size(); i-- > 0;) place[static_cast<size_t>(back[i])] = at++;
    std::vector<char> reversed(edges.size(), 0);
    for (size_t e = 0; e < edges.size(); ++e)
        reversed[e] = place[static_cast<size_t>(edges[e].first)] > place[static_cast<size_t>(edges[e].second)];
    return reversed;
}

} // namespace

std::vector<char> breakCycles(int nodeCount, const std::vector<Edge> &edges) {
    // Only links inside a strongly connected component can close a cycle:
    // links between components follow the components' own order and keep
    // their direction. Inside the components the greedy order picks the
    // links to turn round.
    const std::vector<int> comp = components(nodeCount, edges);
    std::vector<Edge> inner;
    std::vector<size_t> innerOf;
    for (size_t e = 0; e < edges.size(); ++e) {
        const Edge &x = edges[e];
        if (x.first == x.second || comp[static_cast<size_t>(x.first)] != comp[static_cast<size_t>(x.second)])
            continue;
        inner.push_back(x);
        innerOf.push_back(e);
    }
    std::vector<char> reversed(edges.size(), 0);
    if (inner.empty()) return reversed;
    const std::vector<char> turned = greedyReversals(nodeCount, inner);
    for (size_t i = 0; i < inner.size(); ++i) reversed[innerOf[i]] = turned[i];
    return reversed;
}

namespace {

// Nodes with as many links in as out keep the total link length wherever
// their neighbours allow them: each moves to the rank of that range with the
// fewest boxes and passing links (a box weighing three links), so that the
// ranks' widths even out. The total length does not change; on an include
// graph of 800 headers this cut the crossings by 2 to 3 per cent.
void balanceRanks(const std::vector<std::vector<int>> &in, const std::vector<std::vector<int>> &out,
                  std::vector<int> &rank) {
    const size_t n = rank.size();
    int count = 0;
    for (int r : rank) count = std::max(count, r + 1);
    std::vector<long long> boxes(static_cast<size_t>(count), 0), passing(static_cast<size_t>(count) + 1, 0);
    for (size_t v = 0; v < n; ++v) ++boxes[static_cast<size_t>(rank[v])];
    // links passing rank k (from before it to after it), by differences
    for (size_t v = 0; v < n; ++v)
        for (int w : out[v]) {
            const int a = rank[v], b = rank[static_cast<size_t>(w)];
            if (b - a < 2) continue;
            ++passing[static_cast<size_t>(a + 1)];
            --passing[static_cast<size_t>(b)];
        }
    for (size_t k = 1; k < static_cast<size_t>(count); ++k) passing[k] += passing[k - 1];
    for (size_t v = 0; v < n; ++v) {
        if (in[v].size() != out[v].size() || in[v].empty()) continue;
        int lo = INT_MIN, hi = INT_MAX;
        for (int u : in[v]) lo = std::max(lo, rank[static_cast<size_t>(u)] + 1);
        for (int w : out[v]) hi = std::min(hi, rank[static_cast<size_t>(w)] - 1);
        if (lo >= hi) continue;
        const int at = rank[v];
        auto weight = [&](int r) {
            return 3 * (boxes[static_cast<size_t>(r)] - (r == at ? 1 : 0)) + passing[static_cast<size_t>(r)];
        };
        int best = at;
        for (int r = lo; r <= hi; ++r)
            if (weight(r) < weight(best)) best = r;
        if (best == at) continue;
        // One step right: the links in now pass the rank left, the links out
        // no longer pass the rank reached; one step left the other way round.
        const long long k = static_cast<long long>(in[v].size());
        const int step = best > at ? 1 : -1;
        for (int r = at; r != best; r += step) {
            passing[static_cast<size_t>(r)] += k;
            passing[static_cast<size_t>(r + step)] -= k;
        }
        --boxes[static_cast<size_t>(at)];
        ++boxes[static_cast<size_t>(best)];
        rank[v] = best;
    }
}

// The balance is used for graphs of 250 to 2,500 nodes, those that get the
// larger ordering work: smaller graphs keep the ranks (and drawings) they
// had, larger ones keep their time.
constexpr size_t kBalanceFrom = 250, kBalanceTo = 2500;

} // namespace

std::vector<int> assignRanks(int nodeCount, const std::vector<Edge> &edges) {
    const size_t n = static_cast<size_t>(nodeCount);
    std::vector<std::vector<int>> in(n), out(n);
    for (const Edge &e : edges) {
        out[static_cast<size_t>(e.first)].push_back(e.second);
        in[static_cast<size_t>(e.second)].push_back(e.first);
    }
    // Longest paths from the sources, in topological order.
    std::vector<int> rank(n, 0), order;
    order.reserve(n);
    std::vector<int> missing(n);
    for (size_t v = 0; v < n; ++v) {
        missing[v] = static_cast<int>(in[v].size());
        if (missing[v] == 0) order.push_back(static_cast<int>(v));
    }
    for (size_t i = 0; i < order.size(); ++i) {
        int u = order[i];
        for (int v : out[static_cast<size_t>(u)]) {
            rank[static_cast<size_t>(v)] = std::max(rank[static_cast<size_t>(v)], rank[static_cast<size_t>(u)] + 1);
            if (--missing[static_cast<size_t>(v)] == 0) order.push_back(v);
        }
    }
    // Shorter links: a node with more links on one side moves to that side
    // as far as its neighbours allow; a source or a sink moves next to its
    // neighbours. Each move lowers the total link length, so passes end.
    for (int pass = 0; pass < 8; ++pass) {
        bool moved = false;
        auto visit = [&](int v) {
            const size_t s = static_cast<size_t>(v);
            if (in[s].empty() && out[s].empty()) return;
            int lo = INT_MIN, hi = INT_MAX;
            for (int u : in[s]) lo = std::max(lo, rank[static_cast<size_t>(u)] + 1);
            for (int w : out[s]) hi = std::min(hi, rank[static_cast<size_t>(w)] - 1);
            int target = rank[s];
            const size_t ins = in[s].size(), outs = out[s].size();
            if (ins > outs) target = lo;
            else if (outs > ins)
                target = hi;
            if (target == INT_MIN || target == INT_MAX) return;
            if (target != rank[s]) {
                rank[s] = target;
                moved = true;
            }
        };
        for (size_t i = order.size(); i-- > 0;) visit(order[i]);
        for (int v : order) visit(v);
        if (!moved) break;
    }
    // Then the least total length, with work bounded by the graph's size:
    // 64 units per node and link, a hundred times that for graphs of up to
    // 1,500 nodes (falling to the 64 at 2,500), whose least total length is
    // reached in milliseconds and cuts their crossings.
    const double small = std::clamp((2500.0 - static_cast<double>(n)) / 1000.0, 0.0, 1.0);
    const long long budget = static_cast<long long>(
                                 (1 + 99 * small) *
                                 static_cast<double>(64 * static_cast<long long>(n + edges.size()))) +
                             100000;
    shortenLinks(nodeCount, edges, rank, budget);
    if (n >= kBalanceFrom && n <= kBalanceTo) balanceRanks(in, out, rank);
    return rank;
}

} // namespace query::layout

namespace query::layout {

std::vector<int> boundedRanks(int nodeCount, const std::vector<Edge> &edges, const std::vector<int> &room,
                              int dummyRoom, long long capacity) {
    // List scheduling from the sources: a rank takes ready nodes (all of
    // whose sources lie in earlier ranks), those with the longest path to a
    // sink first, while its room, the nodes' and that of the links passing
    // through it, stays within the capacity.
    const size_t n = static_cast<size_t>(nodeCount);
    std::vector<std::vector<int>> out(n);
    std::vector<int> missing(n, 0), inDeg(n, 0);
    for (const Edge &e : edges) {
        out[static_cast<size_t>(e.first)].push_back(e.second);
        ++missing[static_cast<size_t>(e.second)];
        ++inDeg[static_cast<size_t>(e.second)];
    }
    // longest path to a sink, in reverse topological order
    std::vector<int> order, height(n, 0);
    std::vector<int> left = missing;
    for (size_t v = 0; v < n; ++v)
        if (left[v] == 0) order.push_back(static_cast<int>(v));
    for (size_t i = 0; i < order.size(); ++i)
        for (int w : out[static_cast<size_t>(order[i])])
            if (--left[static_cast<size_t>(w)] == 0) order.push_back(w);
    for (size_t i = order.size(); i-- > 0;) {
        const size_t v = static_cast<size_t>(order[i]);
        for (int w : out[v]) height[v] = std::max(height[v], height[static_cast<size_t>(w)] + 1);
    }
    // priority: the node that ends the most passing links first (the
    // rank's room grows least), then the longer path, then the lower number
    auto later = [&](int a, int b) {
        const size_t sa = static_cast<size_t>(a), sb = static_cast<size_t>(b);
        if (inDeg[sa] != inDeg[sb]) return inDeg[sa] < inDeg[sb];
        return height[sa] != height[sb] ? height[sa] < height[sb] : a > b;
    };
    std::priority_queue<int, std::vector<int>, decltype(later)> ready(later);
    for (size_t v = 0; v < n; ++v)
        if (missing[v] == 0) ready.push(static_cast<int>(v));
    std::vector<int> rank(n, 0), next;
    long long open = 0; // links from placed nodes to nodes not placed yet
    size_t placed = 0;
    for (int r = 0; placed < n; ++r) {
        long long used = open * dummyRoom;
        bool any = false;
        next.clear();
        long long opened = 0;
        while (!ready.empty()) {
            const int v = ready.top();
            const size_t sv = static_cast<size_t>(v);
            const long long grow = room[sv] - static_cast<long long>(inDeg[sv]) * dummyRoom;
            if (any && used + grow > capacity) break;
            ready.pop();
            any = true;
            used += grow;
            rank[sv] = r;
            ++placed;
            open -= inDeg[sv];
            opened += static_cast<long long>(out[sv].size());
            for (int w : out[sv])
                if (--missing[static_cast<size_t>(w)] == 0) next.push_back(w);
        }
        open += opened;
        for (int w : next) ready.push(w);
        if (!any && ready.empty()) break; // only a cycle is left (cannot happen: the links form a DAG)
    }
    // Shorter links where there is room: a node with more links on one side
    // moves to that side as far as its neighbours allow and the rank it
    // moves to has room for it (a third of the capacity kept for passing
    // links); each move lowers the total link length, so passes end.
    std::vector<std::vector<int>> in(n);
    for (const Edge &e : edges) in[static_cast<size_t>(e.second)].push_back(e.first);
    int count = 0;
    for (int r : rank) count = std::max(count, r + 1);
    std::vector<long long> used(static_cast<size_t>(count), 0);
    for (size_t v = 0; v < n; ++v) used[static_cast<size_t>(rank[v])] += room[v];
    const long long nodeCapacity = capacity * 2 / 3;
    for (int pass = 0; pass < 8; ++pass) {
        bool moved = false;
        auto visit = [&](int v) {
            const size_t sv = static_cast<size_t>(v);
            if (in[sv].empty() && out[sv].empty()) return;
            int lo = INT_MIN, hi = INT_MAX;
            for (int u : in[sv]) lo = std::max(lo, rank[static_cast<size_t>(u)] + 1);
            for (int w : out[sv]) hi = std::min(hi, rank[static_cast<size_t>(w)] - 1);
            int target = rank[sv];
            if (in[sv].size() > out[sv].size()) target = lo;
            else if (out[sv].size() > in[sv].size())
                target = hi;
            if (target == INT_MIN || target == INT_MAX || target == rank[sv]) return;
            // as far towards the target as ranks have room
            const int step = target > rank[sv] ? 1 : -1;
            int best = rank[sv];
            for (int r = rank[sv] + step; r != target + step; r += step)
                if (used[static_cast<size_t>(r)] + room[sv] <= nodeCapacity) best = r;
            if (best == rank[sv]) return;
            used[static_cast<size_t>(rank[sv])] -= room[sv];
            used[static_cast<size_t>(best)] += room[sv];
            rank[sv] = best;
            moved = true;
        };
        for (size_t i = order.size(); i-- > 0;) visit(order[i]);
        for (int v : order) visit(v);
        if (!moved) break;
    }
    return rank;
}

} // namespace query::layout

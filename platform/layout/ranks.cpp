// ranks.cpp - cycle breaking and rank assignment.
#include "platform/layout/internal.hpp"

#include <algorithm>
#include <climits>

namespace query::layout {

std::vector<char> breakCycles(int nodeCount, const std::vector<Edge> &edges) {
    std::vector<char> reversed(edges.size(), 0);
    std::vector<std::vector<int>> out(static_cast<size_t>(nodeCount));
    for (size_t e = 0; e < edges.size(); ++e) out[static_cast<size_t>(edges[e].first)].push_back(static_cast<int>(e));
    // 0 not seen, 1 on the walk, 2 done. The walk keeps its own stack, so
    // long chains do not exhaust the call stack.
    std::vector<char> state(static_cast<size_t>(nodeCount), 0);
    std::vector<std::pair<int, size_t>> stack;
    for (int start = 0; start < nodeCount; ++start) {
        if (state[static_cast<size_t>(start)]) continue;
        state[static_cast<size_t>(start)] = 1;
        stack.emplace_back(start, 0);
        while (!stack.empty()) {
            auto &[u, next] = stack.back();
            const std::vector<int> &links = out[static_cast<size_t>(u)];
            if (next == links.size()) {
                state[static_cast<size_t>(u)] = 2;
                stack.pop_back();
                continue;
            }
            int e = links[next++];
            int v = edges[static_cast<size_t>(e)].second;
            if (state[static_cast<size_t>(v)] == 1) {
                reversed[static_cast<size_t>(e)] = 1;
            } else if (state[static_cast<size_t>(v)] == 0) {
                state[static_cast<size_t>(v)] = 1;
                stack.emplace_back(v, 0);
            }
        }
    }
    return reversed;
}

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
            else if (outs > ins) target = hi;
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
    int lowest = INT_MAX;
    for (int r : rank) lowest = std::min(lowest, r);
    if (lowest != INT_MAX && lowest != 0)
        for (int &r : rank) r -= lowest;
    return rank;
}

}  // namespace query::layout

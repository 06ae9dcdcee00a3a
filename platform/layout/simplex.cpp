// simplex.cpp - shortest total link length over the ranks: the network
// simplex method on a feasible ranking, with bounded work.
//
// A spanning tree of tight links (slack 0) is grown from the given ranks,
// one component at a time, always taking the incident link of least slack
// (two heaps, the tree's shift kept as one offset). Each tree link has a cut
// value: the links from its tail's side to its head's side less those back.
// While some tree link has a negative cut value it leaves the tree and the
// least-slack link across the same cut, the other way round, enters; the side
// below the leaving link moves by that slack. Subtrees are ranges of the
// post-order numbers (low .. lim), so a subtree's nodes and the test whether
// a node is below another are direct. The work (nodes and links visited) is
// counted; at the bound the ranks reached so far are kept, every one of them
// feasible and no longer in total than the start.
#include "platform/layout/internal.hpp"

#include <algorithm>
#include <climits>
#include <functional>
#include <queue>

namespace query::layout {
namespace {

struct Simplex {
    int n;
    const std::vector<Edge> &edges;
    std::vector<int> &rank;
    std::vector<std::vector<int>> out, in;   // link numbers
    std::vector<char> tree;                  // per link
    std::vector<std::vector<int>> treeLinks; // per node
    std::vector<long long> cut;
    std::vector<int> par, low, lim, atLim, root;
    std::vector<int> treeList; // the tree's links, searched in turn
    size_t searchAt = 0;
    long long work = 0;

    Simplex(int count, const std::vector<Edge> &e, std::vector<int> &r)
        : n(count),
          edges(e),
          rank(r),
          out(static_cast<size_t>(count)),
          in(static_cast<size_t>(count)),
          tree(e.size(), 0),
          treeLinks(static_cast<size_t>(count)),
          cut(e.size(), 0),
          par(static_cast<size_t>(count), -1),
          low(static_cast<size_t>(count), 0),
          lim(static_cast<size_t>(count), 0),
          atLim(static_cast<size_t>(count), 0),
          root(static_cast<size_t>(count), -1) {
        for (size_t i = 0; i < e.size(); ++i) {
            out[static_cast<size_t>(e[i].first)].push_back(static_cast<int>(i));
            in[static_cast<size_t>(e[i].second)].push_back(static_cast<int>(i));
        }
    }

    int tail(int e) const { return edges[static_cast<size_t>(e)].first; }
    int head(int e) const { return edges[static_cast<size_t>(e)].second; }
    int slack(int e) const { return rank[static_cast<size_t>(head(e))] - rank[static_cast<size_t>(tail(e))] - 1; }
    bool below(int w, int v) const { // w in the subtree of v
        return low[static_cast<size_t>(v)] <= lim[static_cast<size_t>(w)] &&
               lim[static_cast<size_t>(w)] <= lim[static_cast<size_t>(v)];
    }

    void addTree(int e) {
        tree[static_cast<size_t>(e)] = 1;
        treeLinks[static_cast<size_t>(tail(e))].push_back(e);
        treeLinks[static_cast<size_t>(head(e))].push_back(e);
    }
    void dropTree(int e) {
        tree[static_cast<size_t>(e)] = 0;
        for (int v : {tail(e), head(e)}) {
            auto &l = treeLinks[static_cast<size_t>(v)];
            auto it = std::find(l.begin(), l.end(), e);
            *it = l.back();
            l.pop_back();
        }
    }

    // The tight spanning tree of every component.
    void feasibleTree() {
        using Item = std::pair<long long, int>; // key, link
        std::priority_queue<Item, std::vector<Item>, std::greater<>> outs, ins;
        std::vector<char> inTree(static_cast<size_t>(n), 0);
        std::vector<long long> stored(static_cast<size_t>(n), 0);
        std::vector<int> members;
        for (int s = 0; s < n; ++s) {
            if (inTree[static_cast<size_t>(s)]) continue;
            long long off = 0;
            members.clear();
            auto join = [&](int v) {
                const size_t sv = static_cast<size_t>(v);
                inTree[sv] = 1;
                root[sv] = s;
                members.push_back(v);
                stored[sv] = rank[sv] - off;
                // a link from v to a node outside: slack = rank(head) - (stored + off) - 1
                for (int e : out[sv])
                    if (!inTree[static_cast<size_t>(head(e))])
                        outs.emplace(rank[static_cast<size_t>(head(e))] - stored[sv] - 1, e);
                for (int e : in[sv])
                    if (!inTree[static_cast<size_t>(tail(e))])
                        ins.emplace(stored[sv] - rank[static_cast<size_t>(tail(e))] - 1, e);
                work += static_cast<long long>(out[sv].size() + in[sv].size()) + 1;
            };
            join(s);
            for (;;) {
                while (!outs.empty() && inTree[static_cast<size_t>(head(outs.top().second))]) outs.pop();
                while (!ins.empty() && inTree[static_cast<size_t>(tail(ins.top().second))]) ins.pop();
                if (outs.empty() && ins.empty()) break;
                const long long so = outs.empty() ? LLONG_MAX : outs.top().first - off;
                const long long si = ins.empty() ? LLONG_MAX : ins.top().first + off;
                int e, w;
                if (so <= si) {
                    e = outs.top().second;
                    outs.pop();
                    off += so; // the tree rises: the link's tail reaches its head
                    w = head(e);
                } else {
                    e = ins.top().second;
                    ins.pop();
                    off -= si;
                    w = tail(e);
                }
                addTree(e);
                join(w);
            }
            for (int v : members)
                rank[static_cast<size_t>(v)] = static_cast<int>(stored[static_cast<size_t>(v)] + off);
        }
    }

    // Post-order numbers of v's subtree from `from`; parents' links.
    void number(int v, int parent, int from) {
        std::vector<std::pair<int, size_t>> stack{{v, 0}};
        par[static_cast<size_t>(v)] = parent;
        low[static_cast<size_t>(v)] = from;
        int next = from;
        while (!stack.empty()) {
            auto &[u, i] = stack.back();
            const size_t su = static_cast<size_t>(u);
            if (i < treeLinks[su].size()) {
                int e = treeLinks[su][i++];
                if (e == par[su]) continue;
                int w = tail(e) == u ? head(e) : tail(e);
                par[static_cast<size_t>(w)] = e;
                low[static_cast<size_t>(w)] = next;
                stack.emplace_back(w, 0);
                continue;
            }
            lim[su] = next;
            atLim[static_cast<size_t>(next)] = u;
            ++next;
            stack.pop_back();
        }
        work += next - from;
    }

    // The part of f's cut value that link e of node v gives (v is f's
    // end below it; dir: f leaves v).
    long long part(int e, int v, bool dir) const {
        const int other = tail(e) == v ? head(e) : tail(e);
        long long rv;
        bool outside = !below(other, v);
        if (outside) rv = 1;
        else
            rv = (tree[static_cast<size_t>(e)] ? cut[static_cast<size_t>(e)] : 0) - 1;
        int d = dir ? (head(e) == v ? 1 : -1) : (tail(e) == v ? 1 : -1);
        if (outside) d = -d;
        return d < 0 ? -rv : rv;
    }
    void cutValue(int f) {
        const int v = lim[static_cast<size_t>(tail(f))] < lim[static_cast<size_t>(head(f))] ? tail(f) : head(f);
        const bool dir = v == tail(f);
        long long sum = 0;
        for (int e : out[static_cast<size_t>(v)]) sum += part(e, v, dir);
        for (int e : in[static_cast<size_t>(v)]) sum += part(e, v, dir);
        work += static_cast<long long>(out[static_cast<size_t>(v)].size() + in[static_cast<size_t>(v)].size());
        cut[static_cast<size_t>(f)] = sum;
    }

    int leaving() {
        // the most negative of the next few tree links with negative cut values
        const size_t m = treeList.size();
        int best = -1, found = 0;
        for (size_t k = 0; k < m; ++k) {
            size_t i = (searchAt + k) % m;
            int e = treeList[i];
            ++work;
            if (cut[static_cast<size_t>(e)] < 0) {
                if (best < 0 || cut[static_cast<size_t>(e)] < cut[static_cast<size_t>(best)]) best = e;
                if (++found >= 30) {
                    searchAt = i;
                    return best;
                }
            }
        }
        if (best >= 0) searchAt = 0;
        return best;
    }

    int entering(int f) {
        const bool tailBelow = lim[static_cast<size_t>(tail(f))] < lim[static_cast<size_t>(head(f))];
        const int v = tailBelow ? tail(f) : head(f);
        int best = -1, bestSlack = INT_MAX;
        for (int l = low[static_cast<size_t>(v)]; l <= lim[static_cast<size_t>(v)] && bestSlack > 0; ++l) {
            const int w = atLim[static_cast<size_t>(l)];
            const auto &links = tailBelow ? in[static_cast<size_t>(w)] : out[static_cast<size_t>(w)];
            work += static_cast<long long>(links.size()) + 1;
            for (int e : links) {
                if (tree[static_cast<size_t>(e)]) continue;
                const int other = tailBelow ? tail(e) : head(e);
                if (below(other, v)) continue;
                const int s = slack(e);
                if (s < bestSlack) {
                    bestSlack = s;
                    best = e;
                }
            }
        }
        return best;
    }

    int treeUpdate(int v, int w, long long value, bool dir) {
        while (!below(w, v)) {
            const int e = par[static_cast<size_t>(v)];
            const bool d = v == tail(e) ? dir : !dir;
            cut[static_cast<size_t>(e)] += d ? value : -value;
            v = lim[static_cast<size_t>(tail(e))] > lim[static_cast<size_t>(head(e))] ? tail(e) : head(e);
            ++work;
        }
        return v;
    }

    void exchange(int f, int e) {
        // the side below f moves so that e becomes tight
        const int delta = slack(e);
        const int v = lim[static_cast<size_t>(tail(f))] < lim[static_cast<size_t>(head(f))] ? tail(f) : head(f);
        if (delta > 0) {
            const int shift = below(tail(e), v) ? delta : -delta;
            for (int l = low[static_cast<size_t>(v)]; l <= lim[static_cast<size_t>(v)]; ++l)
                rank[static_cast<size_t>(atLim[static_cast<size_t>(l)])] += shift;
            work += lim[static_cast<size_t>(v)] - low[static_cast<size_t>(v)] + 1;
        }
        const long long value = cut[static_cast<size_t>(f)];
        // the cut values change along the tree path between e's ends
        const int lca = treeUpdate(tail(e), head(e), value, true);
        treeUpdate(head(e), tail(e), value, false);
        cut[static_cast<size_t>(e)] = -value;
        cut[static_cast<size_t>(f)] = 0;
        dropTree(f);
        addTree(e);
        std::replace(treeList.begin(), treeList.end(), f, e);
        number(lca, par[static_cast<size_t>(lca)], low[static_cast<size_t>(lca)]);
    }

    void run(long long budget) {
        feasibleTree();
        int next = 0;
        for (int v = 0; v < n; ++v)
            if (root[static_cast<size_t>(v)] == v) {
                number(v, -1, next);
                next = lim[static_cast<size_t>(v)] + 1;
            }
        for (size_t e = 0; e < edges.size(); ++e)
            if (tree[e]) treeList.push_back(static_cast<int>(e));
        for (int l = 0; l < n; ++l) {
            const int v = atLim[static_cast<size_t>(l)];
            if (par[static_cast<size_t>(v)] >= 0) cutValue(par[static_cast<size_t>(v)]);
        }
        while (work < budget) {
            const int f = leaving();
            if (f < 0) break;
            const int e = entering(f);
            if (e < 0) break; // cannot happen for a connected component; stop safely
            exchange(f, e);
        }
    }
};

} // namespace

void shortenLinks(int nodeCount, const std::vector<Edge> &edges, std::vector<int> &rank, long long budget) {
    if (nodeCount == 0) return;
    Simplex s(nodeCount, edges, rank);
    s.run(budget);
    // every component from rank 0
    std::vector<int> lowest(static_cast<size_t>(nodeCount), INT_MAX);
    for (int v = 0; v < nodeCount; ++v) {
        const size_t r = static_cast<size_t>(s.root[static_cast<size_t>(v)]);
        lowest[r] = std::min(lowest[r], rank[static_cast<size_t>(v)]);
    }
    for (int v = 0; v < nodeCount; ++v)
        rank[static_cast<size_t>(v)] -= lowest[static_cast<size_t>(s.root[static_cast<size_t>(v)])];
}

} // namespace query::layout

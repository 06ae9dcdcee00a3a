// coordinates.cpp - rank columns and positions within the ranks.
//
// Columns: rank r starts where rank r - 1 ends plus the rank gap; the first
// starts at the side margin, and the margin follows the last. Boxes are
// left-aligned in their column.
//
// Positions (the priority method): every rank is first packed from the top;
// then passes down and up the ranks move each box toward the mean centre of
// its neighbours in the rank just placed. Boxes are taken by priority, dummy
// boxes first (so the chains of long links line up straight), then by their
// number of neighbours. A box may push boxes of lower priority out of its way
// but never one that was placed before it in the same pass.
#include "platform/layout/internal.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace query::layout {
namespace {

struct LayerPlacer {
    Layered &g;
    double gap;
    std::vector<double> pos;   // top edges in layer order
    std::vector<double> size;  // heights in layer order
    std::vector<char> done;

    double need(size_t i) const { return size[i] + gap; } // room from i's top to the next top

    // Moves box k by delta (> 0 down, < 0 up) as far as boxes already placed
    // allow, pushing the boxes between out of the way.
    void move(size_t k, double delta) {
        const size_t n = pos.size();
        if (delta > 0) {
            // The tops the boxes below k would need, in turn, until one has
            // room enough or is placed already (it then limits the move).
            double room = delta;
            double edge = pos[k] + delta + need(k);
            for (size_t j = k + 1; j < n && edge > pos[j]; ++j) {
                if (done[j]) {
                    room = std::min(room, delta - (edge - pos[j]));
                    break;
                }
                edge += need(j);
            }
            if (room <= 0) return;
            pos[k] += room;
            edge = pos[k] + need(k);
            for (size_t j = k + 1; j < n && edge > pos[j]; ++j) {
                pos[j] = edge;
                edge = pos[j] + need(j);
            }
        } else if (delta < 0) {
            double room = -delta;
            double wantTop = pos[k] + delta;
            for (size_t j = k; j-- > 0;) {
                double limit = wantTop - need(j); // j's top must be at most this
                if (pos[j] <= limit) break;
                if (done[j]) {
                    room = std::min(room, -delta - (pos[j] - limit));
                    break;
                }
                wantTop = limit;
            }
            if (room <= 0) return;
            pos[k] -= room;
            double edge = pos[k];
            for (size_t j = k; j-- > 0;) {
                double limit = edge - need(j);
                if (pos[j] <= limit) break;
                pos[j] = limit;
                edge = pos[j];
            }
        }
    }
};

}  // namespace

void assignCoordinates(Layered &g, int gap, int rankGap, int margin) {
    const size_t ranks = g.layers.size();
    g.rankX.assign(ranks, 0);
    g.rankWidth.assign(ranks, 0);
    for (size_t v = 0; v < static_cast<size_t>(g.realCount); ++v) {
        size_t r = static_cast<size_t>(g.rank[v]);
        g.rankWidth[r] = std::max(g.rankWidth[r], g.width[v]);
    }
    int x = margin;
    for (size_t r = 0; r < ranks; ++r) {
        g.rankX[r] = x;
        x += g.rankWidth[r] + (r + 1 < ranks ? rankGap : 0);
    }
    g.naturalWidth = x + margin;

    g.top.assign(g.rank.size(), 0.0);
    auto centre = [&](int v) { return g.top[static_cast<size_t>(v)] + g.height[static_cast<size_t>(v)] / 2.0; };
    for (auto &layer : g.layers) {
        double y = 0;
        for (int v : layer) {
            g.top[static_cast<size_t>(v)] = y;
            y += g.height[static_cast<size_t>(v)] + gap;
        }
    }

    LayerPlacer placer{g, static_cast<double>(gap), {}, {}, {}};
    std::vector<size_t> order;
    auto placeLayer = [&](size_t r, bool fromUp, bool both) {
        const auto &layer = g.layers[r];
        const size_t n = layer.size();
        placer.pos.resize(n);
        placer.size.resize(n);
        placer.done.assign(n, 0);
        std::vector<double> want(n);
        std::vector<long long> priority(n);
        for (size_t i = 0; i < n; ++i) {
            int v = layer[i];
            placer.pos[i] = g.top[static_cast<size_t>(v)];
            placer.size[i] = g.height[static_cast<size_t>(v)];
            double sum = 0;
            size_t count = 0;
            auto add = [&](const std::vector<int> &nb) {
                for (int u : nb) {
                    sum += centre(u);
                    ++count;
                }
            };
            if (both || fromUp) add(g.up[static_cast<size_t>(v)]);
            if (both || !fromUp) add(g.down[static_cast<size_t>(v)]);
            want[i] = count ? sum / static_cast<double>(count) - placer.size[i] / 2.0 : placer.pos[i];
            bool dummy = v >= g.realCount;
            priority[i] = (dummy ? (1LL << 40) : 0) + static_cast<long long>(count);
        }
        order.resize(n);
        std::iota(order.begin(), order.end(), size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return priority[a] > priority[b]; });
        for (size_t k : order) {
            placer.move(k, want[k] - placer.pos[k]);
            placer.done[k] = 1;
        }
        for (size_t i = 0; i < n; ++i) g.top[static_cast<size_t>(layer[i])] = placer.pos[i];
    };
    if (ranks > 1) {
        for (int round = 0; round < 2; ++round) {
            for (size_t r = 1; r < ranks; ++r) placeLayer(r, true, false);
            for (size_t r = ranks - 1; r-- > 0;) placeLayer(r, false, false);
        }
        for (size_t r = 0; r < ranks; ++r) placeLayer(r, true, true);
    }

    // Chains of dummies on one level: each chain takes the level of one of
    // its dummies (the one nearest to their mean) where every rank it passes
    // has room there between the chain's neighbours.
    const double sep = gap;
    auto fits = [&](int c, double y) {
        const auto &layer = g.layers[static_cast<size_t>(g.rank[static_cast<size_t>(c)])];
        const size_t i = static_cast<size_t>(g.pos[static_cast<size_t>(c)]);
        if (i > 0) {
            int prev = layer[i - 1];
            if (y < g.top[static_cast<size_t>(prev)] + g.height[static_cast<size_t>(prev)] + sep) return false;
        }
        if (i + 1 < layer.size() && y > g.top[static_cast<size_t>(layer[i + 1])] - sep) return false;
        return true;
    };
    std::vector<int> chain;
    std::vector<double> levels;
    for (size_t d = static_cast<size_t>(g.realCount); d < g.rank.size(); ++d) {
        if (g.up[d].empty() || g.up[d][0] >= g.realCount) continue; // not a chain's first dummy
        chain.clear();
        for (int c = static_cast<int>(d); c >= g.realCount; c = g.down[static_cast<size_t>(c)][0]) chain.push_back(c);
        if (chain.size() < 2) continue;
        double mean = 0;
        levels.clear();
        for (int c : chain) {
            levels.push_back(g.top[static_cast<size_t>(c)]);
            mean += g.top[static_cast<size_t>(c)];
        }
        mean /= static_cast<double>(chain.size());
        std::sort(levels.begin(), levels.end(), [&](double a, double b) { return std::abs(a - mean) < std::abs(b - mean); });
        for (double y : levels) {
            bool ok = true;
            for (int c : chain) ok = ok && fits(c, y);
            if (!ok) continue;
            for (int c : chain) g.top[static_cast<size_t>(c)] = y;
            break;
        }
    }

    // Whole units, the drawing starting at 0.
    double lowest = 0, highest = 0;
    bool any = false;
    for (size_t v = 0; v < g.top.size(); ++v) {
        g.top[v] = std::round(g.top[v]);
        double bottom = g.top[v] + g.height[v];
        if (!any) {
            lowest = g.top[v];
            highest = bottom;
            any = true;
        } else {
            lowest = std::min(lowest, g.top[v]);
            highest = std::max(highest, bottom);
        }
    }
    for (double &t : g.top) t -= lowest;
    g.naturalHeight = any ? static_cast<int>(highest - lowest) : 0;
}

}  // namespace query::layout

// coordinates.cpp - rank columns and positions within the ranks.
//
// Columns: rank r starts where rank r - 1 ends plus the rank gap; the first
// starts at the side margin, and the margin follows the last. Boxes are
// left-aligned in their column.
//
// Positions: every rank is first packed from the top; then passes down and
// up the ranks place each rank as close as its order and gaps allow to the
// mean centres of its boxes' neighbours in the rank just placed (weighted
// least squares, solved exactly by pooling adjacent violators). Dummy boxes
// weigh most (so the chains of long links line up), then boxes by their
// number of neighbours; a box without neighbours there barely resists being
// moved. A last pass straightens whole dummy chains where there is room.
// Links of one start or one end that pass a rank side by side share one
// track there (no gap between their dummies), so they run as one line until
// they part.
#include "platform/layout/internal.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace query::layout {
namespace {

// The height the aligned placement may take when the packed one is lower
// (the hosts draw up to 32,000 units; the rest is kept for margins).
constexpr double kAlignedRoom = 30000;
// ... and at most this much taller than the packed placement.
constexpr double kAlignedGrowth = 1.25;
constexpr size_t kAlignedBoxes = 20000;

struct LayerPlacer {
    Layered &g;
    double gap, dummyGap;
    std::vector<double> pos;  // top edges in layer order
    std::vector<double> size; // heights in layer order

    // room from the top of the i-th box of `layer` to the next top: its
    // height and the gap (the dummy gap between two dummies)
    double need(const std::vector<int> &layer, size_t i) const {
        // a passing link next to a box keeps the dummy gap too (at least 1);
        // two passing links of one start or one end share their track
        const bool dummy = i + 1 < layer.size() && (layer[i] >= g.realCount || layer[i + 1] >= g.realCount);
        const bool both = dummy && layer[i] >= g.realCount && layer[i + 1] >= g.realCount;
        if (both && together(layer[i], layer[i + 1])) return 0;
        return g.height[static_cast<size_t>(layer[i])] + (both ? dummyGap : dummy ? std::max(1.0, dummyGap) : gap);
    }
    // dummies of links that run together: one start or one end
    bool together(int a, int b) const {
        const size_t sa = static_cast<size_t>(a), sb = static_cast<size_t>(b);
        return g.from[sa] == g.from[sb] || g.to[sa] == g.to[sb];
    }
};

// Brandes and Koepf's placement: every box is aligned with a median
// neighbour in the rank before (or after) it unless that alignment would
// cross one made already or a run of passing links (links between two
// dummies keep their alignment first); aligned boxes form blocks that share
// one centre line, placed as high as the order and the gaps allow (longest
// paths over the blocks). Four such placements (aligned with the rank before
// or after, packed from the top or from the bottom) are combined per box by
// the mean of their two middle values, which keeps every gap.
// Returns the centre lines.
std::vector<double> alignedCentres(const Layered &g, const LayerPlacer &placer) {
    const size_t total = g.rank.size();
    const size_t ranks = g.layers.size();
    auto h = [&](int v) { return static_cast<double>(g.height[static_cast<size_t>(v)]); };
    // the least distance between the centres of the boxes at i and i + 1
    auto delta = [&](const std::vector<int> &layer, size_t i) {
        return placer.need(layer, i) - h(layer[i]) / 2.0 + h(layer[i + 1]) / 2.0;
    };
    auto isDummy = [&](int v) { return v >= g.realCount; };
    // links marked as losing to an inner link (dummy to dummy) they cross:
    // marked[v] holds the upper ends of v's marked links into v
    std::vector<std::vector<int>> marked(total);
    for (size_t r = 0; r + 1 < ranks; ++r) {
        const auto &upper = g.layers[r];
        const auto &lower = g.layers[r + 1];
        int k0 = 0;
        size_t l = 0;
        for (size_t l1 = 0; l1 < lower.size(); ++l1) {
            const int v = lower[l1];
            int inner = -1; // the upper place of v's inner link
            if (isDummy(v))
                for (int u : g.up[static_cast<size_t>(v)])
                    if (isDummy(u)) inner = g.pos[static_cast<size_t>(u)];
            if (l1 + 1 == lower.size() || inner >= 0) {
                const int k1 = inner >= 0 ? inner : static_cast<int>(upper.size()) - 1;
                for (; l <= l1; ++l) {
                    const int w = lower[l];
                    for (int u : g.up[static_cast<size_t>(w)]) {
                        const int k = g.pos[static_cast<size_t>(u)];
                        const bool innerLink = isDummy(u) && isDummy(w);
                        if ((k < k0 || k > k1) && !innerLink) marked[static_cast<size_t>(w)].push_back(u);
                    }
                }
                k0 = k1;
            }
        }
    }
    auto isMarked = [&](int u, int v) {
        const auto &m = marked[static_cast<size_t>(v)];
        return std::find(m.begin(), m.end(), u) != m.end();
    };

    std::vector<std::vector<double>> results;
    std::vector<int> root(total), align(total), nb;
    std::vector<double> x(total);
    for (int variant = 0; variant < 4; ++variant) {
        const bool fromAbove = variant < 2; // align with the rank before
        const bool fromTop = variant % 2 == 0;
        // a place counted from the top or from the bottom of the rank
        auto place = [&](int v) {
            const int p = g.pos[static_cast<size_t>(v)];
            return fromTop ? p
                           : static_cast<int>(g.layers[static_cast<size_t>(g.rank[static_cast<size_t>(v)])].size()) -
                                 1 - p;
        };
        for (size_t v = 0; v < total; ++v) root[v] = align[v] = static_cast<int>(v);
        for (size_t step = 1; step < ranks; ++step) {
            const size_t r = fromAbove ? step : ranks - 1 - step;
            const auto &layer = g.layers[r];
            int last = -1;
            for (size_t k = 0; k < layer.size(); ++k) {
                const int v = layer[fromTop ? k : layer.size() - 1 - k];
                nb = fromAbove ? g.up[static_cast<size_t>(v)] : g.down[static_cast<size_t>(v)];
                if (nb.empty()) continue;
                std::sort(nb.begin(), nb.end(), [&](int a, int b) { return place(a) < place(b); });
                const size_t d = nb.size();
                for (size_t m : {(d - 1) / 2, d / 2}) {
                    if (align[static_cast<size_t>(v)] != v) break;
                    const int u = nb[m];
                    const bool conflict = fromAbove ? isMarked(u, v) : isMarked(v, u);
                    if (!conflict && last < place(u)) {
                        align[static_cast<size_t>(u)] = v;
                        root[static_cast<size_t>(v)] = root[static_cast<size_t>(u)];
                        align[static_cast<size_t>(v)] = root[static_cast<size_t>(v)];
                        last = place(u);
                    }
                    if (d % 2 == 1) break; // one median
                }
            }
        }
        // Compaction: a block is as high (from the packing side) as the
        // blocks before its boxes allow; longest paths over the blocks in
        // topological order.
        std::vector<std::vector<std::pair<int, double>>> after(total); // root -> (root, distance)
        std::vector<int> missing(total, 0);
        for (const auto &layer : g.layers)
            for (size_t k = 0; k + 1 < layer.size(); ++k) {
                const size_t a = fromTop ? k : layer.size() - 1 - k;
                const size_t b = fromTop ? k + 1 : a - 1;
                const double dist = delta(layer, std::min(a, b));
                const int ra = root[static_cast<size_t>(layer[a])], rb = root[static_cast<size_t>(layer[b])];
                after[static_cast<size_t>(ra)].emplace_back(rb, dist);
                ++missing[static_cast<size_t>(rb)];
            }
        std::vector<int> ready;
        std::fill(x.begin(), x.end(), 0.0);
        for (size_t v = 0; v < total; ++v)
            if (root[v] == static_cast<int>(v) && missing[v] == 0) ready.push_back(static_cast<int>(v));
        size_t placed = 0, blocks = 0;
        for (size_t v = 0; v < total; ++v) blocks += root[v] == static_cast<int>(v);
        while (!ready.empty()) {
            const int b = ready.back();
            ready.pop_back();
            ++placed;
            for (auto [c, dist] : after[static_cast<size_t>(b)]) {
                x[static_cast<size_t>(c)] = std::max(x[static_cast<size_t>(c)], x[static_cast<size_t>(b)] + dist);
                if (--missing[static_cast<size_t>(c)] == 0) ready.push_back(c);
            }
        }
        if (placed != blocks) return {}; // cannot happen: aligned blocks keep the order
        std::vector<double> centre(total);
        for (size_t v = 0; v < total; ++v) {
            const double c = x[static_cast<size_t>(root[v])];
            centre[v] = fromTop ? c : -c;
        }
        results.push_back(std::move(centre));
    }
    // The four aligned to the one of least height: those packed from the
    // top share its top edge, those from the bottom its bottom edge.
    std::vector<double> lo(4), hi(4);
    size_t least = 0;
    for (size_t k = 0; k < 4; ++k) {
        lo[k] = 1e300;
        hi[k] = -1e300;
        for (size_t v = 0; v < total; ++v) {
            lo[k] = std::min(lo[k], results[k][v] - h(static_cast<int>(v)) / 2.0);
            hi[k] = std::max(hi[k], results[k][v] + h(static_cast<int>(v)) / 2.0);
        }
        if (hi[k] - lo[k] < hi[least] - lo[least]) least = k;
    }
    for (size_t k = 0; k < 4; ++k) {
        const double shift = k % 2 == 0 ? lo[least] - lo[k] : hi[least] - hi[k];
        for (double &c : results[k]) c += shift;
    }
    std::vector<double> out(total);
    double four[4];
    for (size_t v = 0; v < total; ++v) {
        for (size_t k = 0; k < 4; ++k) four[k] = results[k][v];
        std::sort(four, four + 4);
        out[v] = (four[1] + four[2]) / 2.0;
    }
    return out;
}
} // namespace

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
    LayerPlacer placer{g, static_cast<double>(gap), static_cast<double>(g.dummyGap < 0 ? gap : g.dummyGap), {}, {}};
    // Every rank packed from the top; the tallest packed rank is the band
    // all ranks keep to, so the drawing is no taller than it must be.
    double band = 0;
    for (auto &layer : g.layers) {
        double y = 0;
        for (size_t i = 0; i < layer.size(); ++i) {
            g.top[static_cast<size_t>(layer[i])] = y;
            band = std::max(band, y + g.height[static_cast<size_t>(layer[i])]);
            y += placer.need(layer, i);
        }
    }
    struct Block {
        double sumW, sumWT;
        size_t count;
    };
    std::vector<Block> blocks;
    std::vector<double> offsets;
    auto placeLayer = [&](size_t r, bool fromUp, bool both) {
        const auto &layer = g.layers[r];
        const size_t n = layer.size();
        placer.pos.resize(n);
        placer.size.resize(n);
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
        // The tops closest to the wanted ones (least squares, weighted by
        // priority) that keep the order and the gaps: pool adjacent
        // violators over the tops less the room the boxes before them need.
        offsets.resize(n);
        double room = 0;
        for (size_t i = 0; i < n; ++i) {
            offsets[i] = room;
            room += placer.need(layer, i);
        }
        // the rank's boxes keep within the band: its shift is 0 to `slack`
        const double slack = n ? std::max(0.0, band - offsets[n - 1] - placer.size[n - 1]) : 0.0;
        blocks.clear();
        for (size_t i = 0; i < n; ++i) {
            const double w = priority[i] >= (1LL << 40) ? 8.0
                             : priority[i] > 0          ? 1.0 + static_cast<double>(priority[i])
                                                        : 0.05;
            blocks.push_back({w, w * (want[i] - offsets[i]), 1});
            while (blocks.size() > 1) {
                Block &b = blocks.back(), &a = blocks[blocks.size() - 2];
                if (a.sumWT / a.sumW <= b.sumWT / b.sumW) break;
                a.sumW += b.sumW;
                a.sumWT += b.sumWT;
                a.count += b.count;
                blocks.pop_back();
            }
        }
        size_t i = 0;
        for (const Block &b : blocks) {
            const double shift = std::clamp(b.sumWT / b.sumW, 0.0, slack);
            for (size_t k = 0; k < b.count; ++k, ++i) placer.pos[i] = shift + offsets[i];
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

    // The aligned placement where it is whole and its height stays within
    // the room the hosts draw (or within this placement's height): long
    // links then run straight into their ends. Tried for graphs of up to
    // kAlignedBoxes boxes and passing links only: larger ones spread it far
    // beyond their packed height.
    if (ranks > 1 && g.rank.size() <= kAlignedBoxes) {
        const std::vector<double> centres = alignedCentres(g, placer);
        if (!centres.empty()) {
            double oldLo = 0, oldHi = 0, lo = 0, hi = 0;
            for (size_t v = 0; v < centres.size(); ++v) {
                const double hv = g.height[v];
                const double t = centres[v] - hv / 2.0;
                if (v == 0) {
                    oldLo = g.top[v];
                    oldHi = g.top[v] + hv;
                    lo = t;
                    hi = t + hv;
                }
                oldLo = std::min(oldLo, g.top[v]);
                oldHi = std::max(oldHi, g.top[v] + hv);
                lo = std::min(lo, t);
                hi = std::max(hi, t + hv);
            }
            if (hi - lo <= std::min((oldHi - oldLo) * kAlignedGrowth, std::max(oldHi - oldLo, kAlignedRoom)))
                for (size_t v = 0; v < centres.size(); ++v) g.top[v] = centres[v] - g.height[v] / 2.0;
        }
    }

    // Chains of dummies on one level: each chain takes the level of one of
    // its dummies (of the eight nearest to their mean, the nearest) where
    // every rank it passes has room there between the chain's neighbours.
    auto fits = [&](int c, double y) {
        const auto &layer = g.layers[static_cast<size_t>(g.rank[static_cast<size_t>(c)])];
        const size_t i = static_cast<size_t>(g.pos[static_cast<size_t>(c)]);
        if (i > 0) {
            int prev = layer[i - 1];
            const double sep = prev >= g.realCount ? (placer.together(prev, c) ? 0.0 : placer.dummyGap)
                                                   : std::max(1.0, placer.dummyGap);
            if (y < g.top[static_cast<size_t>(prev)] + g.height[static_cast<size_t>(prev)] + sep) return false;
        }
        if (i + 1 < layer.size()) {
            const int next = layer[i + 1];
            const double sep = next >= g.realCount ? (placer.together(next, c) ? 0.0 : placer.dummyGap)
                                                   : std::max(1.0, placer.dummyGap);
            if (y > g.top[static_cast<size_t>(next)] - sep) return false;
        }
        return true;
    };
    std::vector<int> chain;
    std::vector<double> levels;
    for (size_t d = static_cast<size_t>(g.realCount); d < g.rank.size(); ++d) {
        if (g.up[d].empty() || g.up[d][0] >= g.realCount) continue; // not a chain's first dummy
        chain.clear();
        for (int c = static_cast<int>(d); c >= g.realCount; c = g.down[static_cast<size_t>(c)][0])
            chain.push_back(c);
        if (chain.size() < 2) continue;
        double mean = 0;
        levels.clear();
        for (int c : chain) {
            levels.push_back(g.top[static_cast<size_t>(c)]);
            mean += g.top[static_cast<size_t>(c)];
        }
        mean /= static_cast<double>(chain.size());
        // the few levels nearest to the mean (a long chain is not tried at
        // every level of its dummies)
        const size_t tries = std::min<size_t>(levels.size(), 8);
        std::partial_sort(levels.begin(), levels.begin() + static_cast<long>(tries), levels.end(),
                          [&](double a, double b) { return std::abs(a - mean) < std::abs(b - mean); });
        levels.resize(tries);
        // first the level of the link's end, then of its start: a link on
        // one of them runs straight into that box
        const int first = g.up[static_cast<size_t>(chain.front())][0];
        const int last = g.down[static_cast<size_t>(chain.back())][0];
        levels.insert(levels.begin(), {centre(last), centre(first)});
        for (double y : levels) {
            bool ok = true;
            for (int c : chain) ok = ok && fits(c, y);
            if (!ok) continue;
            for (int c : chain) g.top[static_cast<size_t>(c)] = y;
            break;
        }
    }

    // Boxes onto the level of their long links: a box at the end (or the
    // start) of links that pass ranks moves to the level of the one nearest
    // to it where its rank has room, so that link runs straight into it (its
    // links to neighbouring ranks bend instead).
    std::vector<double> wanted;
    for (size_t r = 0; r < ranks; ++r) {
        const auto &layer = g.layers[r];
        for (size_t i = 0; i < layer.size(); ++i) {
            const int v = layer[i];
            if (v >= g.realCount) continue; // a passing link
            wanted.clear();
            for (int u : g.up[static_cast<size_t>(v)])
                if (u >= g.realCount) wanted.push_back(g.top[static_cast<size_t>(u)]);
            for (int w : g.down[static_cast<size_t>(v)])
                if (w >= g.realCount) wanted.push_back(g.top[static_cast<size_t>(w)]);
            if (wanted.empty()) continue;
            const double h = g.height[static_cast<size_t>(v)], now = centre(v);
            std::sort(wanted.begin(), wanted.end(),
                      [&](double a, double b) { return std::abs(a - now) < std::abs(b - now); });
            for (double y : wanted) {
                const double t = y - h / 2.0;
                if (i > 0 && t < g.top[static_cast<size_t>(layer[i - 1])] + placer.need(layer, i - 1)) continue;
                if (i + 1 < layer.size() && t + placer.need(layer, i) > g.top[static_cast<size_t>(layer[i + 1])])
                    continue;
                g.top[static_cast<size_t>(v)] = t;
                break;
            }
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

} // namespace query::layout

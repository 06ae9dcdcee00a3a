// crossings.hpp - one crossing counter for any layered left-to-right
// drawing: nodes with their centres, links with polylines.
//
// Ranks are the distinct x centres of the nodes (within half a unit). A link
// passes every rank from its start's to its end's: at its end ranks it is at
// its nodes' centres, at the ranks between at the y where its polyline meets
// the rank's x. Between two neighbouring ranks, two link pieces cross when
// their order at one rank is the opposite of their order at the other (pieces
// that meet at a node, equal y, do not cross).
#ifndef QUERY_BENCH_CROSSINGS_HPP
#define QUERY_BENCH_CROSSINGS_HPP

#include <algorithm>
#include <cmath>
#include <vector>

namespace bench {

struct Point {
    double x, y;
};
struct Link {
    int from, to;
    std::vector<Point> points;
};
struct Drawing {
    std::vector<Point> nodes; // centres
    std::vector<Link> links;
};

// What the benchmark compares besides crossings: the ranks, the links'
// total length in ranks passed (the sum network simplex minimises) and the
// links drawn right to left (their end's rank before their start's).
struct Figures {
    long long crossings = 0;
    int ranks = 0;
    long long length = 0;
    int backward = 0;
};

inline long long countCrossings(const Drawing &d, int *rankCount = nullptr, Figures *figures = nullptr) {
    std::vector<double> xs;
    for (const Point &p : d.nodes) xs.push_back(p.x);
    std::sort(xs.begin(), xs.end());
    std::vector<double> ranks;
    for (double x : xs)
        if (ranks.empty() || x - ranks.back() > 0.5) ranks.push_back(x);
    if (rankCount) *rankCount = static_cast<int>(ranks.size());
    auto rankOf = [&](double x) {
        auto it = std::lower_bound(ranks.begin(), ranks.end(), x - 0.5);
        return static_cast<int>(it - ranks.begin());
    };
    auto yAt = [](const std::vector<Point> &pts, double x, double fallback) {
        for (size_t i = 1; i < pts.size(); ++i) {
            double x0 = pts[i - 1].x, x1 = pts[i].x;
            if ((x0 <= x && x <= x1) || (x1 <= x && x <= x0)) {
                if (x1 == x0) return pts[i].y;
                return pts[i - 1].y + (pts[i].y - pts[i - 1].y) * (x - x0) / (x1 - x0);
            }
        }
        return fallback;
    };
    // pieces[r]: (y at rank r, y at rank r + 1)
    std::vector<std::vector<std::pair<double, double>>> pieces(ranks.size());
    for (const Link &l : d.links) {
        Point a = d.nodes[static_cast<size_t>(l.from)], b = d.nodes[static_cast<size_t>(l.to)];
        int ra = rankOf(a.x), rb = rankOf(b.x);
        if (figures) {
            figures->length += ra < rb ? rb - ra : ra - rb;
            if (rb < ra) ++figures->backward;
        }
        if (ra == rb) continue;
        if (ra > rb) {
            std::swap(ra, rb);
            std::swap(a, b);
        }
        double prev = a.y;
        for (int r = ra + 1; r <= rb; ++r) {
            double y = r == rb ? b.y : yAt(l.points, ranks[static_cast<size_t>(r)], prev);
            pieces[static_cast<size_t>(r - 1)].emplace_back(prev, y);
            prev = y;
        }
    }
    long long total = 0;
    for (auto &ps : pieces) {
        std::sort(ps.begin(), ps.end());
        std::vector<double> lower;
        for (auto &p : ps) lower.push_back(p.second);
        std::sort(lower.begin(), lower.end());
        lower.erase(std::unique(lower.begin(), lower.end()), lower.end());
        std::vector<long long> tree(lower.size() + 1, 0);
        long long inserted = 0;
        size_t i = 0;
        while (i < ps.size()) {
            size_t j = i;
            while (j < ps.size() && ps[j].first == ps[i].first) ++j;
            // pieces starting above (strictly) that end strictly below
            for (size_t k = i; k < j; ++k) {
                size_t pos = static_cast<size_t>(std::upper_bound(lower.begin(), lower.end(), ps[k].second) -
                                                 lower.begin());
                long long upTo = 0;
                for (size_t t = pos; t > 0; t -= t & (~t + 1)) upTo += tree[t];
                total += inserted - upTo;
            }
            for (size_t k = i; k < j; ++k) {
                size_t pos = static_cast<size_t>(std::lower_bound(lower.begin(), lower.end(), ps[k].second) -
                                                 lower.begin()) +
                             1;
                for (size_t t = pos; t <= lower.size(); t += t & (~t + 1)) ++tree[t];
                ++inserted;
            }
            i = j;
        }
    }
    if (figures) {
        figures->crossings = total;
        figures->ranks = static_cast<int>(ranks.size());
    }
    return total;
}

} // namespace bench

#endif

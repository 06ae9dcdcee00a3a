// routing.cpp - link polylines in placed coordinates.
//
// A chain leaves its layout start at the middle of the box's right side
// (running on level to the column's right edge when the box is narrower than
// its column), crosses every rank it passes on the level of its dummy box
// (whose slot in the column no box shares), and enters its layout end at the
// middle of the box's left side. Between columns there are no boxes, so no
// segment crosses one. A reversed link's polyline is turned back; the arrow
// head is drawn at the last point along the last segment, as a "V" of two
// strokes (tip, barb, tip, barb), so every output draws it as part of the
// link.
#include "platform/layout/internal.hpp"

#include <algorithm>
#include <cmath>

namespace query::layout {
namespace {
constexpr int kStub = 10; // the level end pieces of a link, at most
}

int Placement::mapX(double v) const { return x + static_cast<int>(std::floor(v * sx + 0.5)); }
int Placement::mapY(double v) const { return y + static_cast<int>(std::floor(v * sy + 0.5)); }

std::vector<int> routeChain(const Layered &g, const Placement &p, const std::vector<int> &chain,
                            const std::vector<SGB_Box *> &nodeBoxes, bool reversed, bool arrows) {
    std::vector<int> pts;
    if (chain.size() < 2) return pts;
    auto add = [&](int x, int y) {
        const size_t n = pts.size();
        if (n >= 2 && pts[n - 2] == x && pts[n - 1] == y) return;
        pts.push_back(x);
        pts.push_back(y);
    };
    auto columnLeft = [&](int r) { return p.mapX(g.rankX[static_cast<size_t>(r)]); };
    auto columnRight = [&](int r) {
        return p.mapX(g.rankX[static_cast<size_t>(r)] + g.rankWidth[static_cast<size_t>(r)]);
    };

    const SGB_Box *start = nodeBoxes[static_cast<size_t>(chain.front())];
    const SGB_Box *end = nodeBoxes[static_cast<size_t>(chain.back())];
    const int startRank = g.rank[static_cast<size_t>(chain.front())];
    const int endRank = g.rank[static_cast<size_t>(chain.back())];
    // Both ends leave and enter their boxes level for a short stub inside the
    // gap next to the box, so the arrow head lies in the gap too.
    const int gapAfterStart = columnLeft(startRank + 1) - columnRight(startRank);
    const int gapBeforeEnd = columnLeft(endRank) - columnRight(endRank - 1);
    const int stubOut = std::max(0, std::min(kStub, gapAfterStart / 4));
    const int stubIn = std::max(0, std::min(kStub, gapBeforeEnd / 4));
    int sy = start->y + start->height / 2;
    add(start->x + start->width, sy);
    int right = columnRight(startRank);
    add(std::max(right, start->x + start->width) + stubOut, sy);
    for (size_t i = 1; i + 1 < chain.size(); ++i) {
        int d = chain[i];
        int r = g.rank[static_cast<size_t>(d)];
        int y = p.mapY(g.top[static_cast<size_t>(d)]);
        add(columnLeft(r), y);
        add(columnRight(r), y);
    }
    int ey = end->y + end->height / 2;
    int left = columnLeft(endRank);
    add(std::min(left, end->x) - stubIn, ey);
    add(end->x, ey);
    if (pts.size() < 4) { // squeezed to one point: still two points
        pts.push_back(end->x);
        pts.push_back(ey);
    }

    if (reversed) {
        std::vector<int> back;
        back.reserve(pts.size());
        for (size_t i = pts.size(); i >= 2; i -= 2) {
            back.push_back(pts[i - 2]);
            back.push_back(pts[i - 1]);
        }
        pts.swap(back);
    }

    if (arrows) {
        const size_t n = pts.size();
        const int tx = pts[n - 2], ty = pts[n - 1];
        // The last segment of some length gives the direction.
        double dx = 0, dy = 0;
        for (size_t i = n - 2; i >= 2; i -= 2) {
            dx = tx - pts[i - 2];
            dy = ty - pts[i - 1];
            if (dx != 0 || dy != 0) break;
        }
        double len = std::sqrt(dx * dx + dy * dy);
        if (len == 0) {
            dx = reversed ? -1 : 1;
            dy = 0;
            len = 1;
        }
        dx /= len;
        dy /= len;
        const double back = 7, half = 3.5;
        int b1x = static_cast<int>(std::lround(tx - dx * back - dy * half));
        int b1y = static_cast<int>(std::lround(ty - dy * back + dx * half));
        int b2x = static_cast<int>(std::lround(tx - dx * back + dy * half));
        int b2y = static_cast<int>(std::lround(ty - dy * back - dx * half));
        pts.insert(pts.end(), {b1x, b1y, tx, ty, b2x, b2y});
    }
    return pts;
}

} // namespace query::layout

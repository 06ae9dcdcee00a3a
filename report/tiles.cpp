// tiles.cpp - the page tiles of a graph printed with legible labels.
#include "report/tiles.hpp"

#include <algorithm>
#include <cmath>

namespace query::tiles {

// Decides whether a drawing must be cut into tiles and computes their scale, size and number; the
// mark then names a tile from that same plan. Nothing is written to out unless plan returns true.
bool plan(double width, double height, const Page &page, double minLabel, Plan &out) {
    if (width <= 0 || height <= 0 || page.label <= 0 || page.unit <= 0) return false;
    const double fit = std::min({1.0, page.width / (width * page.unit), page.height / (height * page.unit)});
    if (page.label * fit >= minLabel) return false;
    const double k = std::min(1.0, minLabel / page.label);
    const double perUnit = k * page.unit; // points a unit takes in a tile
    out.scale = k;
    out.overlap = page.overlap / perUnit;
    out.tileWidth = page.width / perUnit;
    out.tileHeight = (page.height - page.markRoom) / perUnit;
    // The tiles cover n * (tile - overlap) + overlap units, since neighbours share the overlap. A
    // width of 250 with tiles of 100 and an overlap of 10 gives ceil(240 / 90) = 3.
    out.columns = std::max(1, static_cast<int>(std::ceil((width - out.overlap) / (out.tileWidth - out.overlap))));
    out.rows = std::max(1, static_cast<int>(std::ceil((height - out.overlap) / (out.tileHeight - out.overlap))));
    return true;
}

std::string mark(const std::string &name, const Plan &plan, int row, int column) {
    return name + " (row " + std::to_string(row) + " of " + std::to_string(plan.rows) + ", column " +
           std::to_string(column) + " of " + std::to_string(plan.columns) + ")";
}

} // namespace query::tiles

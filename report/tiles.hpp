// tiles.hpp - a graph too large to be fitted to a page with legible labels,
// cut into page tiles: the scale that keeps its labels legible, the tiles'
// size and overlap, and the mark each tile carries. The PostScript (and so
// PDF) writer and the RTF writer print their tiles after the same plan.
#ifndef QUERY_REPORT_TILES_HPP
#define QUERY_REPORT_TILES_HPP

#include <string>

namespace query::tiles {

// A format's page, in points, and how its drawings are scaled.
struct Page {
    double width, height; // the room for a tile and its mark
    double markRoom;      // of the height, kept for the tile's mark
    double overlap;       // what two neighbouring tiles share
    double unit;          // points a drawing unit takes at scale 1
    double label;         // points a label takes at scale 1
};

// The tiles of a drawing, in its units: drawn at `scale` (of the format's
// scale 1, never above 1), `rows` by `columns` tiles of tileWidth by
// tileHeight units, each moved `overlap` units back over its left and upper
// neighbours.
struct Plan {
    double scale = 1;
    double tileWidth = 0, tileHeight = 0, overlap = 0;
    int rows = 1, columns = 1;
    double left(int column) const { return column * (tileWidth - overlap); }
    double top(int row) const { return row * (tileHeight - overlap); }
};

// The plan for a drawing of width by height units whose labels must be at
// least minLabel points on `page`: false when the drawing fitted to the page
// (never enlarged) keeps them that large, or has no size.
bool plan(double width, double height, const Page &page, double minLabel, Plan &out);

// The mark of a tile (row and column counted from 1): "NAME (row R of ROWS,
// column C of COLUMNS)".
std::string mark(const std::string &name, const Plan &plan, int row, int column);

} // namespace query::tiles

#endif

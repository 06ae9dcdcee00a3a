// picture_window.cpp - the window target: the part of a picture inside a
// rectangle, cut at its edges and passed on to another target.
//
// Lines are cut with the parametric (Liang-Barsky) clip, polygons with the
// Sutherland-Hodgman clip against the four edges; arcs that cross an edge
// become polylines or polygons with a vertex every 5 degrees at most.
#include "drawables/picture_window.hpp"

#include "drawables/target.hpp"
#include "platform/kernel.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using query::picture::Window;

// Shows a rectangular part of a picture by moving each operation into window coordinates, cutting
// it there and calling the matching operation of an inner target. `frameStart` has to come first,
// because it sets the clip size that the later tests and cuts use. Most shapes take one of three
// ways: dropped when outside, passed on unchanged in kind when inside, or cut into lines or a
// polygon when they cross an edge. Points stay in floating point until they are handed on. The
// Window behind `ctx` holds the shared state: position, clip size, inner target and its context.
constexpr int kFullTurn = 23040;

Window *win(void *ctx) { return static_cast<Window *>(ctx); }
// The gate for everything that reaches the inner target, except the font query. With `measureOnly`
// set, a picture can run through all its operations just to have its size recorded.
bool drawing(const Window *w) { return w->inner && !w->measureOnly; }

// A point in doubles, so that crossings with an edge and arc points keep their fractions until the
// final rounding.
struct P {
    double x, y;
};

// Rounds a point that came out of a cut. Clamping first keeps small floating-point errors, such as
// 100.0000001 in a window 100 wide, from leaving the window. `std::clamp` needs an upper bound of
// at least 0, which `frameStart` provides.
WDraw_Point rounded(const Window *w, P p) {
    const double x = std::clamp(p.x, 0.0, static_cast<double>(w->clipWidth));
    const double y = std::clamp(p.y, 0.0, static_cast<double>(w->clipHeight));
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

// The window's coordinates of a picture point.
P moved(const Window *w, double x, double y) { return {x - w->x, y - w->y}; }

// The edges count as inside: a box ending exactly at `clipWidth` passes. With equal corners this
// doubles as a test for a single point.
bool boxInside(const Window *w, double left, double top, double right, double bottom) {
    return left >= 0 && top >= 0 && right <= w->clipWidth && bottom <= w->clipHeight;
}
// Strict comparisons, so a box that just touches an edge is not outside. A box for which both this
// and `boxInside` are false crosses an edge and has to be cut.
bool boxOutside(const Window *w, double left, double top, double right, double bottom) {
    return right < 0 || bottom < 0 || left > w->clipWidth || top > w->clipHeight;
}

// The part of the segment a-b inside the window, as parameters t0 <= t1 of
// a + t (b - a); false when none is.
bool clipSegment(const Window *w, P a, P b, double &t0, double &t1) {
    t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    // One entry per edge: left, right, top, bottom. `p` tells whether the segment heads out of the
    // window (negative) or into it as seen from that edge's limit, and `q` is the distance of `a`
    // from the edge, negative when `a` lies beyond it.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x, w->clipWidth - a.x, a.y, w->clipHeight - a.y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, so dividing is impossible: it is either wholly
        // beyond the edge or not limited by it. A segment of zero length takes this way for all
        // four edges.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        // A negative `p` marks an entry, which can only raise t0; a positive one marks an exit,
        // which can only lower t1. From (-50, 10) to (150, 10) in a window 100 wide, the left edge
        // gives t0 = 50/200 = 0.25 and the right edge t1 = 150/200 = 0.75, so x runs from 0 to
        // 100.
        if (p[i] < 0) t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

// The runs of a polyline (window coordinates) inside the window, each of
// two points or more, given to `emit`.
template <class Emit>
void clipPolyline(const Window *w, const std::vector<P> &points, Emit emit) {
    std::vector<WDraw_Point> run;
    // `emit` gets the vector that is cleared right afterwards, so it has to finish with the points
    // before it returns.
    auto flush = [&] {
        if (run.size() >= 2) emit(run);
        run.clear();
    };
    // Written as i + 1 < size so that an empty list does not wrap around. A single point has no
    // segment and yields nothing.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const P a = points[i], b = points[i + 1];
        double t0, t1;
        if (!clipSegment(w, a, b, t0, t1)) {
            flush();
            continue;
        }
        const WDraw_Point s = rounded(w, {a.x + t0 * (b.x - a.x), a.y + t0 * (b.y - a.y)});
        const WDraw_Point e = rounded(w, {a.x + t1 * (b.x - a.x), a.y + t1 * (b.y - a.y)});
        // A segment extends the run only if it starts where the run ended; otherwise the run is
        // closed and a new one begins, so no line joins two separate visible parts.
        if (run.empty() || run.back().x != s.x || run.back().y != s.y) {
            flush();
            run.push_back(s);
        }
        run.push_back(e);
        // The segment left the window before its end, so whatever comes next must start a new run.
        if (t1 < 1) flush();
    }
    flush();
}

// The polygon (window coordinates) cut to the window.
std::vector<P> clipPolygon(const Window *w, std::vector<P> poly) {
    const double W = w->clipWidth, H = w->clipHeight;
    // Each edge: inside test and the crossing of a segment with it.
    for (int edge = 0; edge < 4 && !poly.empty(); ++edge) {
        auto inside = [&](P p) {
            switch (edge) {
            case 0: return p.x >= 0;
            case 1: return p.x <= W;
            case 2: return p.y >= 0;
            default: return p.y <= H;
            }
        };
        // Called only for two points on different sides of the edge, so the divisor is not 0.
        auto cross = [&](P a, P b) {
            double t;
            switch (edge) {
            case 0: t = (0 - a.x) / (b.x - a.x); break;
            case 1: t = (W - a.x) / (b.x - a.x); break;
            case 2: t = (0 - a.y) / (b.y - a.y); break;
            default: t = (H - a.y) / (b.y - a.y); break;
            }
            return P{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
        };
        std::vector<P> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            // The previous point of the first one is the last, which closes the polygon. The size
            // is added before subtracting 1 because the index is unsigned.
            const P cur = poly[i], prev = poly[(i + poly.size() - 1) % poly.size()];
            // Entering adds the crossing and then the point, leaving adds just the crossing. For
            // the square (-10,0), (10,0), (10,10), (-10,10), the left edge gives (0,0), (10,0),
            // (10,10), (0,10).
            if (inside(cur)) {
                if (!inside(prev)) out.push_back(cross(prev, cur));
                out.push_back(cur);
            } else if (inside(prev)) {
                out.push_back(cross(prev, cur));
            }
        }
        poly.swap(out);
    }
    return poly;
}

// Requires a `count` that is not negative, as it is turned into a size; both callers that take
// points from outside check this first.
std::vector<P> movedPoints(const Window *w, const WDraw_Point *points, int count) {
    std::vector<P> out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back(moved(w, points[i].x, points[i].y));
    return out;
}

// Rounds without clamping, so it is meant for points already known to be inside the window; cut
// points go through `rounded` instead.
std::vector<WDraw_Point> whole(const std::vector<P> &points) {
    std::vector<WDraw_Point> out;
    out.reserve(points.size());
    for (const P &p : points)
        out.push_back({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))});
    return out;
}

// Testing the vertices is enough: the window is convex, so a line between two inside points stays
// inside.
bool allInside(const Window *w, const std::vector<P> &points) {
    for (const P &p : points)
        if (!boxInside(w, p.x, p.y, p.x, p.y)) return false;
    return true;
}

struct Bounds {
    double left, top, right, bottom;
};
// Needs at least one point, because the first one sets the starting values.
Bounds bounds(const std::vector<P> &points) {
    Bounds b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const P &p : points) {
        b.left = std::min(b.left, p.x), b.right = std::max(b.right, p.x);
        b.top = std::min(b.top, p.y), b.bottom = std::max(b.bottom, p.y);
    }
    return b;
}

// The points of an arc (window coordinates), every 5 degrees or less; with
// `wedge` the centre first and last.
std::vector<P> arcPoints(double cx, double cy, int width, int height, int start, int extent, bool wedge) {
    // Angles come in 64ths of a degree, so 23040 is a full turn. More than one turn in either
    // direction is reduced to one, which limits the number of points.
    const double from = start / 64.0, span = std::clamp(extent, -kFullTurn, kFullTurn) / 64.0;
    // Rounding up keeps each step at 5 degrees or less: an extent of 5760 is 90 degrees, giving 18
    // steps and 19 points. At least one step is used, so an extent of 0 does not divide by 0.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(span) / 5.0)));
    std::vector<P> out;
    if (wedge) out.push_back({cx, cy});
    for (int i = 0; i <= steps; ++i) {
        const double a = (from + span * i / steps) * 3.14159265358979323846 / 180.0;
        // Counter-clockwise as the picture is seen: y grows downward.
        out.push_back({cx + std::cos(a) * width / 2.0, cy - std::sin(a) * height / 2.0});
    }
    if (wedge) out.push_back({cx, cy});
    return out;
}

// ---- The operations ----

const QueryFontMetrics *fonts(void *ctx) {
    // Not tied to `drawing`, so fonts can still be queried while only measuring.
    const Window *w = win(ctx);
    return w->inner ? w->inner->fonts(w->context) : nullptr;
}

void frameStart(void *ctx, int width, int height) {
    Window *w = win(ctx);
    // The picture's full size is recorded even when nothing is drawn.
    w->pictureWidth = width, w->pictureHeight = height;
    // The visible size is the window's, reduced where the picture ends first: a window 200 wide at
    // x = 100 on a picture 250 wide shows 150. A window starting beyond the picture gets 0 instead
    // of a negative size.
    w->clipWidth = std::max(0, std::min(w->width, width - w->x));
    w->clipHeight = std::max(0, std::min(w->height, height - w->y));
    if (drawing(w)) w->inner->frameStart(w->context, w->clipWidth, w->clipHeight);
}

void frameEnd(void *ctx) {
    Window *w = win(ctx);
    if (drawing(w)) w->inner->frameEnd(w->context);
}

void save(void *ctx) {
    Window *w = win(ctx);
    if (drawing(w)) w->inner->save(w->context);
}

void restore(void *ctx) {
    Window *w = win(ctx);
    if (drawing(w)) w->inner->restore(w->context);
}

void title(void *ctx, const char *text, int x, int y) {
    Window *w = win(ctx);
    const P at = moved(w, x, y);
    // Only the starting point is tested, so a title is passed on with its full text or left out.
    if (drawing(w) && boxInside(w, at.x, at.y, at.x, at.y))
        w->inner->title(w->context, text, static_cast<int>(at.x), static_cast<int>(at.y));
}

// A text cut to the characters wholly inside the window (bytes of a UTF-8
// sequence stay together); a line that crosses the upper or lower edge is
// left out.
void text(void *ctx, const char *s, int x, int y, int width, int chars, int align) {
    query::kernel::guard("PictureWindow", [&] {
        Window *w = win(ctx);
        if (!drawing(w)) return;
        if (!s) s = "";
        const QueryFontMetrics *f = fonts(ctx);
        if (!f) return;
        const QueryFontMetrics &font = f[QUERY_FONT_LABEL];
        const P at = moved(w, x, y);
        const int base = query::target::baseline(static_cast<int>(at.y), align, font);
        // Height is all or nothing: ascent and descent must both fit, so from here on only the
        // horizontal extent is left to check.
        if (base - font.ascent < 0 || base + font.descent > w->clipHeight) return;
        // At least 1, as the cut below divides by it. Widths are counted in bytes times this
        // value.
        const double cw = std::max(1, font.charWidth);
        const size_t len = std::strlen(s);
        // The width used for alignment: `chars` columns if given, otherwise the text's own length.
        const double nominal = (chars >= 0 ? chars : static_cast<double>(len)) * cw;
        double left = at.x;
        switch (align & QUERY_PICTURE_HMASK) {
        case QUERY_PICTURE_CENTRE: left = at.x + (width - nominal) / 2; break;
        case QUERY_PICTURE_RIGHT: left = at.x + width - nominal; break;
        default: break;
        }
        const double right = left + std::max(nominal, static_cast<double>(len) * cw);
        // The box covers the aligned text and the given width, whichever reaches further. If it
        // fits, the call goes on with its alignment intact, leaving the placing to the inner
        // target.
        if (boxInside(w, std::min(left, at.x), 0, std::max(right, at.x + width), 0)) {
            w->inner->text(w->context, s, static_cast<int>(at.x), static_cast<int>(at.y), width, chars, align);
            return;
        }
        const double start = left;
        // First byte that starts inside and the end of the last that fits. With cw = 8, start =
        // -20, clipWidth = 50 and 10 bytes, first = ceil(2.5) = 3 and end = floor(8.75) = 8, so
        // bytes 3 to 7 are drawn from x = 4 to 44.
        size_t first = start < 0 ? static_cast<size_t>(std::ceil(-start / cw)) : 0;
        size_t end = static_cast<size_t>(std::max(0.0, std::floor((w->clipWidth - start) / cw)));
        end = std::min(end, len);
        while (first < end && (static_cast<unsigned char>(s[first]) & 0xC0) == 0x80) ++first;
        while (end > first && end < len && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
        if (first >= end) return;
        const std::string part(s + first, end - first);
        // The cut piece has its own start, so it goes out left-aligned with its own width;
        // aligning it again would move it. The vertical alignment stays, because `at.y` is still
        // the original anchor.
        w->inner->text(w->context, part.c_str(), static_cast<int>(std::lround(start + first * cw)),
                       static_cast<int>(at.y), 0, QUERY_PICTURE_OWN_WIDTH,
                       QUERY_PICTURE_LEFT | (align & QUERY_PICTURE_VMASK));
    });
}

void label(void *ctx, const char *s, int x, int y) {
    Window *w = win(ctx);
    if (!drawing(w)) return;
    const QueryFontMetrics *f = fonts(ctx);
    const P at = moved(w, x, y);
    // A label that fits stays a label for the inner target. Otherwise it is drawn as baseline
    // text, which does the cutting; without fonts that call draws nothing.
    if (f) {
        const QueryFontMetrics &font = f[QUERY_FONT_LABEL];
        const double right = at.x + static_cast<double>(std::strlen(s ? s : "")) * std::max(1, font.charWidth);
        if (boxInside(w, at.x, at.y - font.ascent, right, at.y + font.descent)) {
            w->inner->label(w->context, s, static_cast<int>(at.x), static_cast<int>(at.y));
            return;
        }
    }
    text(ctx, s, x, y, 0, QUERY_PICTURE_OWN_WIDTH, QUERY_PICTURE_LEFT | QUERY_PICTURE_BASELINE);
}

void polylineOf(Window *w, const std::vector<P> &points, int series, int seriesCount) {
    clipPolyline(w, points, [&](const std::vector<WDraw_Point> &run) {
        w->inner->polyline(w->context, run.data(), static_cast<int>(run.size()), series, seriesCount);
    });
}

void rectangle(void *ctx, int x, int y, int width, int height) {
    query::kernel::guard("PictureWindow", [&] {
        Window *w = win(ctx);
        if (!drawing(w)) return;
        const P a = moved(w, x, y);
        if (boxOutside(w, a.x, a.y, a.x + width, a.y + height)) return;
        if (boxInside(w, a.x, a.y, a.x + width, a.y + height)) {
            w->inner->rectangle(w->context, static_cast<int>(a.x), static_cast<int>(a.y), width, height);
            return;
        }
        // The outline is cut as a closed line of five points, so no side appears along the
        // window's edge. In a window 100 wide, a box from x = 80 to 130 keeps its left side and
        // the parts of top and bottom up to 100. The -1 stands for no series.
        polylineOf(w, {a, {a.x + width, a.y}, {a.x + width, a.y + height}, {a.x, a.y + height}, a}, -1, 0);
    });
}

void button(void *ctx, QueryItem *item, const char *s, int charsPerLine, int x, int y, int width, int height) {
    query::kernel::guard("PictureWindow", [&] {
        Window *w = win(ctx);
        if (!drawing(w)) return;
        const P a = moved(w, x, y);
        if (boxOutside(w, a.x, a.y, a.x + width, a.y + height)) return;
        // The item is handed on only with a button that is fully visible; a cut one is drawn as
        // plain lines and text.
        if (boxInside(w, a.x, a.y, a.x + width, a.y + height)) {
            w->inner->button(w->context, item, s, charsPerLine, static_cast<int>(a.x), static_cast<int>(a.y), width,
                             height);
            return;
        }
        // A button cut at the top or bottom is left out, unlike one cut at a side.
        if (a.y < 0 || a.y + height > w->clipHeight) return;
        // Across a side edge: the visible box's outline and the text's lines.
        rectangle(ctx, x + 1, y + 1, width - 2, height - 2);
        const QueryFontMetrics *f = fonts(ctx);
        if (!f || !s) return;
        const QueryFontMetrics &font = f[QUERY_FONT_LABEL];
        if (charsPerLine < 1) {
            // This and the other calls from here take picture coordinates, since `rectangle` and
            // `text` subtract the window's position themselves. Passing `a` would shift them
            // twice.
            text(ctx, s, x + 5, y + height / 2, 0, QUERY_PICTURE_OWN_WIDTH,
                 QUERY_PICTURE_LEFT | QUERY_PICTURE_MIDDLE);
            return;
        }
        const size_t len = std::strlen(s), per = static_cast<size_t>(charsPerLine);
        // The first baseline lies 3 pixels plus the ascent below the top, and each further line is
        // one font height lower. `text` then cuts each line on its own.
        int base = y + font.ascent + 3;
        for (size_t at = 0; at < len; at += per, base += font.ascent + font.descent) {
            const std::string line(s + at, std::min(per, len - at));
            text(ctx, line.c_str(), x + 5, base, 0, QUERY_PICTURE_OWN_WIDTH,
                 QUERY_PICTURE_LEFT | QUERY_PICTURE_BASELINE);
        }
    });
}

void buttonRow(void *ctx, const QueryPictureColumn *columns, int count, int y, int height, QueryPictureTextFn textOf,
               void *data) {
    // The row is split into single buttons without items, so each column is kept, cut or dropped
    // by itself. The inner target's own row operation is not used, and `textOf` is called even for
    // columns that are not visible.
    for (int i = 0; i < count; ++i)
        button(ctx, nullptr, textOf(data, i), columns[i].charsPerLine, columns[i].x, y, columns[i].width, height);
}

void polyline(void *ctx, const WDraw_Point *points, int count, int series, int seriesCount) {
    Window *w = win(ctx);
    if (!drawing(w) || !points || count < 1) return;
    query::kernel::guard("PictureWindow", [&] {
        const std::vector<P> moved = movedPoints(w, points, count);
        // An unclipped line goes on in one call with its original count. This also lets a single
        // point through, which `clipPolyline` would drop.
        if (allInside(w, moved)) {
            const std::vector<WDraw_Point> pts = whole(moved);
            w->inner->polyline(w->context, pts.data(), count, series, seriesCount);
            return;
        }
        polylineOf(w, moved, series, seriesCount);
    });
}

void dashedPolyline(void *ctx, const WDraw_Point *points, int count) {
    Window *w = win(ctx);
    if (!drawing(w) || !points || count < 1) return;
    query::kernel::guard("PictureWindow", [&] {
        // Goes through the clip even when all points are inside, so a single point draws nothing
        // here.
        clipPolyline(w, movedPoints(w, points, count), [&](const std::vector<WDraw_Point> &run) {
            w->inner->dashedPolyline(w->context, run.data(), static_cast<int>(run.size()));
        });
    });
}

void fillRectangle(void *ctx, int x, int y, int width, int height, int series, int count, int outline) {
    Window *w = win(ctx);
    if (!drawing(w)) return;
    const P a = moved(w, x, y);
    // The overlap of two rectangles is again a rectangle, so no polygon is needed: x = -10 with
    // width 30 becomes 0 to 20. An empty overlap, or one that only touches the edge, is dropped.
    const double left = std::max(0.0, a.x), top = std::max(0.0, a.y);
    const double right = std::min<double>(w->clipWidth, a.x + width),
                 bottom = std::min<double>(w->clipHeight, a.y + height);
    if (right <= left || bottom <= top) return;
    w->inner->fillRectangle(w->context, static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                            static_cast<int>(std::lround(right - left)), static_cast<int>(std::lround(bottom - top)),
                            series, count, outline);
}

void fillPolygonOf(Window *w, const std::vector<P> &moved, int series, int seriesCount) {
    // Expects window coordinates and at least one point, as `bounds` reads the first.
    const Bounds b = bounds(moved);
    if (boxOutside(w, b.left, b.top, b.right, b.bottom)) return;
    if (boxInside(w, b.left, b.top, b.right, b.bottom)) {
        const std::vector<WDraw_Point> pts = whole(moved);
        w->inner->fillPolygon(w->context, pts.data(), static_cast<int>(pts.size()), series, seriesCount);
        return;
    }
    std::vector<WDraw_Point> cut;
    for (const P &p : clipPolygon(w, moved)) cut.push_back(rounded(w, p));
    // A cut can leave fewer than three points, for instance nothing at all, and these enclose no
    // area.
    if (cut.size() >= 3)
        w->inner->fillPolygon(w->context, cut.data(), static_cast<int>(cut.size()), series, seriesCount);
}

void fillPolygon(void *ctx, const WDraw_Point *points, int count, int series, int seriesCount) {
    Window *w = win(ctx);
    if (!drawing(w) || !points || count < 1) return;
    query::kernel::guard("PictureWindow",
                         [&] { fillPolygonOf(w, movedPoints(w, points, count), series, seriesCount); });
}

void arc(void *ctx, int cx, int cy, int width, int height, int start, int extent) {
    Window *w = win(ctx);
    if (!drawing(w)) return;
    const P c = moved(w, cx, cy);
    // The box is that of the whole ellipse, not of the part drawn, so an arc may become a polyline
    // although its visible part would fit. Halves are kept for odd sizes: a width of 5 reaches 2.5
    // to each side.
    const double l = c.x - width / 2.0, t = c.y - height / 2.0, r = c.x + width / 2.0, b = c.y + height / 2.0;
    if (boxOutside(w, l, t, r, b)) return;
    if (boxInside(w, l, t, r, b)) {
        w->inner->arc(w->context, static_cast<int>(c.x), static_cast<int>(c.y), width, height, start, extent);
        return;
    }
    query::kernel::guard("PictureWindow",
                         [&] { polylineOf(w, arcPoints(c.x, c.y, width, height, start, extent, false), -1, 0); });
}

void fillArc(void *ctx, int cx, int cy, int width, int height, int start, int extent, int series, int count,
             int outline) {
    Window *w = win(ctx);
    if (!drawing(w)) return;
    const P c = moved(w, cx, cy);
    const double l = c.x - width / 2.0, t = c.y - height / 2.0, r = c.x + width / 2.0, b = c.y + height / 2.0;
    if (boxOutside(w, l, t, r, b)) return;
    if (boxInside(w, l, t, r, b)) {
        w->inner->fillArc(w->context, static_cast<int>(c.x), static_cast<int>(c.y), width, height, start, extent,
                          series, count, outline);
        return;
    }
    // A full turn is a closed ellipse and needs no centre point; with one, the polygon would have
    // a cut from the centre to the rim. A smaller extent becomes a wedge.
    const bool full = extent >= kFullTurn || extent <= -kFullTurn;
    query::kernel::guard("PictureWindow", [&] {
        std::vector<P> shape = arcPoints(c.x, c.y, width, height, start, extent, !full);
        // A full turn gives 72 steps and 73 points, so 72 remain.
        if (full) shape.pop_back(); // the last point is the first
        fillPolygonOf(w, shape, series, count);
    });
}

} // namespace

namespace query::picture {

// Filled by position, so the order must follow the fields of `QueryPictureOps`. Handing this table
// out with a Window as context puts the window in front of its inner target.
const QueryPictureOps windowOps = {
    fonts,     frameStart, frameEnd,  save,          restore, title,   label,       text,           button,
    buttonRow, polyline,   rectangle, fillRectangle, arc,     fillArc, fillPolygon, dashedPolyline,
};

} // namespace query::picture

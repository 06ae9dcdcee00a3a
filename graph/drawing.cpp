// drawing.cpp - the visible forms of node shapes and graphs: drawing on a
// toolkit device and canvas, and the picture descriptions that PostScript
// (report items and EPS files) and later targets write.
//
// Every form writes the nodes in creation order, each followed by its
// out-links. The printed forms (PostScript, MIF, RTF) describe the graph
// through the picture vocabulary (drawables/picture.h) and reach their
// targets through the drawables' shared adapters (drawables/target.hpp), as
// every drawable does: shapes as filled polygons and arcs in a grey level or
// colour, labels, link polylines (dashed when they run back); MIF and RTF put
// it in a frame of the report. The screen
// form inserts one element per node and per link into the canvas, so the
// graph view can redisplay, centre and hit-test single nodes; those elements
// paint themselves on the canvas's device at every repaint, which the
// vocabulary's canvas target (it builds plain elements once) cannot do.
#include "graph/graph.h"

#include "platform/kernel/messages.h"
#include "drawables/picture.h"
#include "drawables/target.h"
#include "platform/kernel.hpp"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// The icon drawn for `index`: icon 0 for a type outside the set; -1 when
// the set has no icons.
int iconFor(const QueryShapes *s, int index) {
    if (!s || s->iconCount == 0) return -1;
    return index < 0 || index >= s->iconCount ? 0 : index;
}

} // namespace

// ---- Shapes ---------------------------------------------------------------------

extern "C" void QueryShapes_DrawShape(QueryShapes *shapes, int index, WDraw_Dev *device, WDraw_Attr *lineAttribute,
                                      WDraw_Attr *fillAttribute, int x, int y) {
    int icon = iconFor(shapes, index);
    if (icon < 0) return;
    query::kernel::guard("QueryShapes_DrawShape", [&] {
        std::vector<WDraw_Point> pts;
        for (int i = 0; i < QueryShapes_ElementCount(shapes, icon); ++i) {
            const void *e = QueryShapes_Element(shapes, icon, i);
            if (*static_cast<const int *>(e) == QUERY_SHAPE_LINES) {
                const ShapeLines *l = static_cast<const ShapeLines *>(e);
                pts.resize(static_cast<size_t>(l->count));
                for (int p = 0; p < l->count; ++p)
                    pts[static_cast<size_t>(p)] = {l->scaledPoints[2 * p], l->scaledPoints[2 * p + 1]};
                pts[0].x += x;
                pts[0].y += y;
                if (l->filled) WDraw_DrawPolyline(device, fillAttribute, pts.data(), l->count, 2, 1);
                WDraw_DrawPolyline(device, lineAttribute, pts.data(), l->count, 0, 1);
            } else {
                const ShapeArc *a = static_cast<const ShapeArc *>(e);
                if (a->filled)
                    WDraw_DrawArc(device, fillAttribute, a->sx + x, a->sy + y, a->swidth, a->sheight, a->sstart,
                                  a->sextent, 1);
                WDraw_DrawArc(device, lineAttribute, a->sx + x, a->sy + y, a->swidth, a->sheight, a->sstart,
                              a->sextent, 0);
            }
        }
    });
}

extern "C" void QueryShapes_Describe(QueryShapes *shapes, int index, const QueryPictureOps *ops, void *ctx, int x,
                                     int y, int series, int seriesCount) {
    int icon = iconFor(shapes, index);
    if (icon < 0 || !ops) return;
    query::kernel::guard("QueryShapes_Describe", [&] {
        std::vector<WDraw_Point> pts;
        for (int i = 0; i < QueryShapes_ElementCount(shapes, icon); ++i) {
            const void *e = QueryShapes_Element(shapes, icon, i);
            if (*static_cast<const int *>(e) == QUERY_SHAPE_LINES) {
                const ShapeLines *l = static_cast<const ShapeLines *>(e);
                // absolute points: from (x, y), adding each scaled move in turn
                pts.resize(static_cast<size_t>(l->count));
                int px = x, py = y;
                for (int p = 0; p < l->count; ++p) {
                    px += l->scaledPoints[2 * p];
                    py += l->scaledPoints[2 * p + 1];
                    pts[static_cast<size_t>(p)] = {px, py};
                }
                if (l->filled) ops->fillPolygon(ctx, pts.data(), l->count, series, seriesCount);
                else
                    ops->polyline(ctx, pts.data(), l->count, -1, 0);
            } else {
                const ShapeArc *a = static_cast<const ShapeArc *>(e);
                const int cx = x + a->sx + a->swidth / 2, cy = y + a->sy + a->sheight / 2;
                if (a->filled)
                    ops->fillArc(ctx, cx, cy, a->swidth, a->sheight, a->sstart, a->sextent, series, seriesCount, 1);
                else
                    ops->arc(ctx, cx, cy, a->swidth, a->sheight, a->sstart, a->sextent);
            }
        }
    });
}

namespace {
// A grey level as the series of ten that the picture targets turn into
// that level (0.7 is series 7 of 10).
int greySeries(float grey) {
    long s = std::lround(grey * 10.0f);
    return static_cast<int>(std::clamp(s, 0L, 9L));
}
} // namespace

extern "C" void QueryShapes_PrintShape(QueryShapes *shapes, int index, FILE *stream, int x, int y, float grey) {
    query::kernel::guard("QueryShapes_PrintShape", [&] {
        query::target::Scope ps;
        if (ps.open(QueryTarget_OpenPS, stream))
            QueryShapes_Describe(shapes, index, ps.picture(), ps.context(), x, y, greySeries(grey), 10);
    });
}

// ---- Labels -----------------------------------------------------------------------

extern "C" char *QueryGraph_Label(QueryGraph *graph, const QueryGraphNode *node, int screen) {
    return query::kernel::guard<char *>("QueryGraph_Label", nullptr, [&] {
        const char *name = node && node->name ? node->name : "";
        const size_t max = static_cast<size_t>(graph->labelMaxChars < 1 ? 1 : graph->labelMaxChars);
        const size_t n = std::strlen(name);
        std::string label;
        if (n <= max) {
            label = name;
        } else if (screen && graph->truncCallback) {
            char *copy = strdup(name);
            if (!copy) throw std::bad_alloc();
            char *cut = graph->truncCallback(copy, static_cast<int>(max));
            if (cut) {
                label.assign(cut, strnlen(cut, max));
                std::free(cut);
            }
        } else if (graph->truncAtEnd == 0) {
            label.assign(name + (n - max), max);
            label[0] = '*';
        } else {
            label.assign(name, max);
            label[max - 1] = '*';
        }
        char *text = strdup(label.c_str());
        if (!text) throw std::bad_alloc();
        return text;
    });
}

// ---- The canvas -----------------------------------------------------------------

namespace {

QueryGraph *graphOf(GraphX_Tree *tree) { return static_cast<QueryGraph *>(GraphX_GetClient(tree)); }

void paintNode(GraphX_Element *element, GraphX_Tree *tree) {
    QueryGraph *g = graphOf(tree);
    if (!g) return;
    QueryGraphNode *node = reinterpret_cast<QueryGraphNode *>(element);
    WDraw_Dev *dev = GraphX_GetDevice(tree);
    int sx = 0, sy = 0;
    GraphX_GetScroll(tree, &sx, &sy);
    const int x = node->box->x - sx, y = node->box->y - sy;
    WDraw_Attr *text = QueryDraw_GetAttr(QUERY_ATTR_TEXT);
    WDraw_Attr *fill = QueryDraw_GetAttr(node == g->currentNode ? QUERY_ATTR_RED
                                         : node->marked         ? QUERY_ATTR_STEELBLUE
                                                                : QUERY_ATTR_POWDERBLUE);
    QueryShapes_DrawShape(g->shapes, node->type, dev, text, fill, x, y);
    if (g->labelMode == QUERY_GRAPH_LABELS) {
        std::unique_ptr<char, void (*)(void *)> label(QueryGraph_Label(g, node, 1), std::free);
        const int shapeW = g->shapes ? g->shapes->width : 0;
        WDraw_DrawText(dev, node == g->currentNode ? QueryDraw_GetAttr(QUERY_ATTR_RED) : text, x + shapeW,
                       y + g->textBase, label ? label.get() : "");
    }
}

void paintLink(GraphX_Element *element, GraphX_Tree *tree) {
    QueryGraph *g = graphOf(tree);
    if (!g) return;
    query::kernel::guard("paintLink", [&] {
        QueryGraphLink *link = reinterpret_cast<QueryGraphLink *>(element);
        const SGB_Box *b = link->box;
        if (!b || b->pointCount < 2) return;
        int sx = 0, sy = 0;
        GraphX_GetScroll(tree, &sx, &sy);
        std::vector<WDraw_Point> pts;
        pts.reserve(static_cast<size_t>(b->pointCount));
        for (int i = 0; i < b->pointCount; ++i) {
            int px = b->points[2 * i], py = b->points[2 * i + 1];
            if (px > 0 && py > 0) pts.push_back({px - sx, py - sy});
        }
        if (pts.size() < 2) return;
        const bool current = g->currentNode && (link->from == g->currentNode || link->to == g->currentNode);
        WDraw_Attr *attr = QueryDraw_GetAttr(current ? QUERY_ATTR_RED : QUERY_ATTR_TEXT);
        WDraw_Dev *dev = GraphX_GetDevice(tree);
        if (link->to->box->x < link->from->box->x) {
            WDraw_AttrData data = *WDraw_GetAttrData(attr, dev);
            data.lineStyle = WDRAW_LINE_DASHED;
            WDraw_Attr *dashed = WDraw_AttrCreate(&data);
            WDraw_DrawPolyline(dev, dashed, pts.data(), static_cast<int>(pts.size()), 0, 0);
            WDraw_AttrFree(dashed);
        } else {
            WDraw_DrawPolyline(dev, attr, pts.data(), static_cast<int>(pts.size()), 0, 0);
        }
    });
}

const GraphX_ElementClass kNodeElement = {nullptr, QueryItem_Release, paintNode, nullptr,
                                          [](GraphX_Element *, void *) -> void * { return nullptr; }};
const GraphX_ElementClass kLinkElement = {nullptr, QueryItem_Release, paintLink, nullptr,
                                          [](GraphX_Element *, void *) -> void * { return nullptr; }};
const GraphX_ElementClass kEmptyElement = {nullptr, QueryItem_Release, nullptr, nullptr,
                                           [](GraphX_Element *, void *) -> void * { return nullptr; }};

void setElement(GraphX_Element &e, const GraphX_ElementClass *cls, int x, int y, int w, int h) {
    e.cls = cls;
    e.x = x;
    e.y = y;
    e.width = w;
    e.height = h;
}

void draw(QueryGraph *g, GraphX_Tree *tree, bool fill) {
    if (!g || !tree) return;
    int width = 0, height = 0;
    WDraw_GetWidgetMetrics(GraphX_GetWindow(tree), &width, &height);
    GraphX_Clear(tree);
    GraphX_SetClient(tree, g);
    if (fill) QueryGraph_ComposeToFill(g, width, height);
    else
        QueryGraph_Compose(g, width, height);
    QueryDraw_DrawTitle(tree, g->name);
    for (int i = 0; i < g->nodes.count; ++i) {
        QueryGraphNode *n = g->nodes.items[i];
        if (g->labelMode == QUERY_GRAPH_TOO_LARGE) {
            setElement(n->element, &kEmptyElement, 0, 0, 0, 0);
            GraphX_InsertElement(tree, &n->element);
            for (int j = 0; j < n->outLinks.count; ++j) {
                setElement(n->outLinks.items[j]->element, &kEmptyElement, 40, 40, 0, 0);
                GraphX_InsertElement(tree, &n->outLinks.items[j]->element);
            }
            continue;
        }
        setElement(n->element, &kNodeElement, n->box->x, n->box->y, n->box->width, n->box->height);
        GraphX_InsertElement(tree, &n->element);
        for (int j = 0; j < n->outLinks.count; ++j) {
            QueryGraphLink *l = n->outLinks.items[j];
            const SGB_Box *b = l->box;
            if (!b || b->pointCount == 0) {
                setElement(l->element, &kLinkElement, 0, 0, 1, 1);
            } else {
                int minX = 1000000, minY = 1000000, maxX = 0, maxY = 0;
                for (int p = 0; p < b->pointCount; ++p) {
                    minX = std::min(minX, b->points[2 * p]);
                    minY = std::min(minY, b->points[2 * p + 1]);
                    maxX = std::max(maxX, b->points[2 * p]);
                    maxY = std::max(maxY, b->points[2 * p + 1]);
                }
                setElement(l->element, &kLinkElement, minX, minY, maxX - minX + 1, maxY - minY + 1);
            }
            GraphX_InsertElement(tree, &l->element);
        }
    }
}

} // namespace

extern "C" void QueryGraph_Draw(QueryGraph *g, GraphX_Tree *tree) { draw(g, tree, false); }
extern "C" void QueryGraph_DrawToFill(QueryGraph *g, GraphX_Tree *tree) { draw(g, tree, true); }

// ---- The printed picture -----------------------------------------------------------

namespace {

// What distinguishes the printed forms. PostScript writes the title in the
// picture and keeps the layout's coordinates; MIF and RTF caption their frame
// with the name instead and draw the graph without the title room (y moved up
// by the drawing's top less 10), leave out a link with a point outside the
// frame and write a link's points from its end.
struct Form {
    bool title;     // the name as the picture's title
    int dy;         // added to every y
    bool frameOnly; // MIF, RTF: links whole or not at all, from their end
    int fill;       // series (of 10) of a node's filled elements
    int markedFill; // the same for a marked node
};

void describe(QueryGraph *g, const QueryPictureOps *ops, void *ctx, const Form &form) {
    if (form.title && g->name) ops->title(ctx, g->name, 40, 20);
    const int shapeW = g->shapes ? g->shapes->width : 0;
    std::vector<WDraw_Point> pts;
    for (int i = 0; i < g->nodes.count; ++i) {
        QueryGraphNode *n = g->nodes.items[i];
        const int x = n->box->x, y = n->box->y + form.dy;
        QueryShapes_Describe(g->shapes, n->type, ops, ctx, x, y, n->marked ? form.markedFill : form.fill, 10);
        if (g->labelMode == QUERY_GRAPH_LABELS) {
            std::unique_ptr<char, void (*)(void *)> label(QueryGraph_Label(g, n, 0), std::free);
            ops->label(ctx, label ? label.get() : "", x + shapeW, y + g->textBase);
        }
        for (int j = 0; j < n->outLinks.count; ++j) {
            const QueryGraphLink *l = n->outLinks.items[j];
            const SGB_Box *b = l->box;
            if (!b || b->pointCount < 2) continue;
            pts.clear();
            if (form.frameOnly) {
                bool outside = false;
                for (int p = b->pointCount - 1; p >= 0; --p) {
                    const int px = b->points[2 * p], py = b->points[2 * p + 1] + form.dy;
                    outside = outside || px < 0 || py < 0;
                    pts.push_back({px, py});
                }
                if (outside) continue;
            } else {
                // points left of or above the drawing's origin are left out;
                // one point left makes a segment to the polyline's last point
                for (int p = 0; p < b->pointCount; ++p) {
                    const int px = b->points[2 * p], py = b->points[2 * p + 1];
                    if (px >= 0 && py >= 0) pts.push_back({px, py + form.dy});
                }
                if (pts.empty()) continue;
                if (pts.size() == 1) {
                    const int last = b->pointCount - 1;
                    pts.push_back({b->points[2 * last], b->points[2 * last + 1] + form.dy});
                }
            }
            // A forward link leaves its node where the drawn label ends (a
            // gap of half the label padding after it), not at the right edge of
            // the box, which is as wide as the longest label: the first point,
            // when it lies at or beyond that edge on the node's side, is moved
            // back to the label's end.
            if (g->labelMode == QUERY_GRAPH_LABELS && l->from->box->x <= l->to->box->x && pts.size() >= 2) {
                std::unique_ptr<char, void (*)(void *)> label(QueryGraph_Label(g, n, 0), std::free);
                const int drawn = static_cast<int>(label ? std::strlen(label.get()) : 0) * g->charWidth;
                const int labelEnd = x + shapeW + drawn + g->labelHPad / 2;
                WDraw_Point &start = form.frameOnly ? pts.back() : pts.front();
                const WDraw_Point &next = form.frameOnly ? pts[pts.size() - 2] : pts[1];
                if (start.x >= n->box->x + n->box->width - 1 && labelEnd < start.x && next.x >= start.x)
                    start.x = labelEnd;
            }
            if (l->from->box->x > l->to->box->x) ops->dashedPolyline(ctx, pts.data(), static_cast<int>(pts.size()));
            else
                ops->polyline(ctx, pts.data(), static_cast<int>(pts.size()), -1, 0);
        }
    }
}

// The frame of a graph in MIF and RTF: the drawing's width and its height
// without the title room (50 above, of which 10 stay, and 10 below it), and
// the y shift that goes with it.
struct Frame {
    int width, height, dy;
};

Frame frameOf(const QueryGraph *g) {
    return {g->dag->x + g->dag->width, g->dag->y + g->dag->height - 20, 10 - g->dag->y};
}

QueryGraph *asGraph(QueryDrawable *d) { return reinterpret_cast<QueryGraph *>(d); }

// The graph's description on each print target. PostScript: the picture as
// composed, its name as the title, nodes grey 0.7 and marked ones 0.4
// (series 7 and 4 of 10 are those greys).
void describePS(QueryDrawable *d, const QueryPictureOps *ops, void *ctx) {
    QueryGraph_Describe(asGraph(d), ops, ctx);
}

// MIF and RTF: a frame without the title room, captioned with the name (the
// adapters open the target with the label); without memory the frame is
// closed with what it holds, and the guard says so.
template <int Fill, int MarkedFill>
void describeFramed(QueryDrawable *d, const QueryPictureOps *ops, void *ctx) {
    QueryGraph *g = asGraph(d);
    const Frame f = frameOf(g);
    ops->frameStart(ctx, f.width, f.height);
    query::kernel::guard("QueryGraph_Describe", [&] {
        describe(g, ops, ctx, Form{false, f.dy, true, Fill, MarkedFill});
    });
    ops->frameEnd(ctx);
}

} // namespace

extern "C" void QueryGraph_Describe(QueryGraph *g, const QueryPictureOps *ops, void *ctx) {
    if (!g || !ops) return;
    query::kernel::guard("QueryGraph_Describe", [&] { describe(g, ops, ctx, Form{true, 0, false, 7, 4}); });
}

// ---- MIF and RTF ------------------------------------------------------------------

extern "C" void QueryShapes_GenerateMIF(QueryShapes *shapes, int index, QueryMifBuffer *buffer, int x, int y,
                                        int fill) {
    if (!buffer) return;
    // Without memory the shape stays incomplete, and the guard says so.
    query::kernel::guard("QueryShapes_GenerateMIF", [&] {
        query::target::Scope mif;
        if (mif.open(QueryTarget_OpenMIF, nullptr, buffer, nullptr))
            QueryShapes_Describe(shapes, index, mif.picture(), mif.context(), x, y, fill, 10);
    });
}

extern "C" void QueryShapes_GenerateRTF(QueryShapes *shapes, int index, QueryReport *report, int x, int y,
                                        int fill) {
    query::kernel::guard("QueryShapes_GenerateRTF", [&] {
        query::target::Scope rtf;
        if (rtf.open(QueryTarget_OpenRTF, report, nullptr))
            QueryShapes_Describe(shapes, index, rtf.picture(), rtf.context(), x, y, fill, 10);
    });
}

// MIF: every node's filled elements in fill pattern 5 (10 % black). RTF:
// nodes in the style file's colour 2, marked ones in colour 8.
extern "C" int QueryGraph_WriteMIF(QueryGraph *g, QueryReport *report) {
    return g ? query::target::writeMIF<describeFramed<5, 5>, 1>(&g->header, report) : 1;
}

extern "C" int QueryGraph_WriteRTF(QueryGraph *g, QueryReport *report) {
    return g ? query::target::writeRTF<describeFramed<2, 8>, 1>(&g->header, report) : 1;
}

// ---- PostScript -------------------------------------------------------------------

extern "C" void QueryGraph_PrintPSBody(QueryGraph *g, FILE *out) {
    if (g && out) query::target::printPS<describePS>(&g->header, out);
}

// The EPS file and the report item are any drawable's, laid out whole at
// the graph's natural size.
extern "C" void QueryGraph_Print(QueryGraph *g, const char *file, int landscape, int separateScale) {
    if (!g) return;
    query::kernel::guard("QueryGraph_Print", [&] {
        int rect[4] = {0, 0, 1000000, 1000000};
        errno = 0;
        if (QueryTarget_WriteEPS(&g->header, file, rect, 1, landscape, separateScale) != 0) {
            std::string why = file ? query::systemReason(errno) : query::writeReason(file);
            Query_DisplayError(query::message("query:OpenFileError", {"call", file ? file : "", why}).c_str());
        }
    });
}

extern "C" void QueryGraph_PrintPS(QueryGraph *g, FILE *out, int landscape, int separateScale, int *pageNumber,
                                   int *pageY) {
    if (g) QueryTarget_PlacePS(&g->header, out, 1000000, 1000000, landscape, separateScale, pageNumber, pageY);
}

// graph.cpp - the graph model: records, building, copy, destruction, node
// lookup, and the layout through our layout library.
#include "graph/graph.h"

#include "platform/kernel/messages.h"
#include "drawables/target.h"
#include "platform/kernel.h"
#include "platform/kernel.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using NodeTable = std::unordered_map<int, QueryGraphNode *>;

// The graph keeps its table as an untyped pointer, and this dereferences it unchecked, so it is
// only for a graph whose nodeTable is already set, as it is in every graph that QueryGraph_Create
// returns.
NodeTable &tableOf(QueryGraph *g) { return *static_cast<NodeTable *>(g->nodeTable); }

// Null gives an empty string, never a null pointer. The result is released with std::free, and
// running out of memory throws, so callers run inside a guard.
char *copyText(const char *s) {
    size_t n = s ? std::strlen(s) : 0;
    char *c = static_cast<char *>(std::malloc(n + 1));
    if (!c) throw std::bad_alloc();
    if (n) std::memcpy(c, s, n);
    c[n] = '\0';
    return c;
}

template <class List, class Item>
void append(List &list, Item *item) {
    if (list.count == list.capacity) {
        int capacity = list.capacity ? list.capacity * 2 : 4;
        auto **items = static_cast<Item **>(
            std::realloc(list.items, static_cast<size_t>(capacity) * sizeof(Item *)));
        if (!items) throw std::bad_alloc();
        list.items = items;
        list.capacity = capacity;
    }
    list.items[list.count++] = item;
}

template <class List>
void release(List &list) {
    std::free(list.items);
    list.items = nullptr;
    list.count = list.capacity = 0;
}

// ---- The drawable class ------------------------------------------------------

void graphDestroy(QueryDrawable *d) { QueryGraph_Destroy(reinterpret_cast<QueryGraph *>(d)); }
QueryDrawable *graphCopy(QueryDrawable *d) {
    return reinterpret_cast<QueryDrawable *>(QueryGraph_Copy(reinterpret_cast<QueryGraph *>(d)));
}
const char *graphLabel(QueryDrawable *d) { return reinterpret_cast<QueryGraph *>(d)->name; }

// rect works both ways: on entry rect[2] and rect[3] are the available width and height, on return
// all four describe the placed drawing. The drawable's own size runs from the origin to the
// drawing's far edges, hence position plus size.
int graphLayout(QueryDrawable *d, int rect[4], QueryFontMetrics *, int) {
    QueryGraph *g = reinterpret_cast<QueryGraph *>(d);
    QueryGraph_Compose(g, rect[2], rect[3]);
    rect[0] = g->dag->x;
    rect[1] = g->dag->y;
    rect[2] = g->dag->width;
    rect[3] = g->dag->height;
    d->width = rect[0] + rect[2];
    d->height = rect[1] + rect[3];
    return 0;
}

void graphDraw(QueryDrawable *d, GraphX_Tree *tree) { QueryGraph_Draw(reinterpret_cast<QueryGraph *>(d), tree); }

// A click that hits no node is dropped. The callback gets the node's own reference, which is null
// for a node that was only ever made by QueryGraphNode_Get.
void graphClick(QueryDrawable *d, int event, GraphX_Tree *, int x, int y) {
    QueryGraph *g = reinterpret_cast<QueryGraph *>(d);
    QueryGraphNode *node = QueryGraph_NodeFromPos(g, x, y);
    if (node && d->actionOut) d->actionOut(d, event, d->actionOutData, node->ref);
}

void graphPrintPS(QueryDrawable *d, FILE *out) { QueryGraph_PrintPSBody(reinterpret_cast<QueryGraph *>(d), out); }
int graphWriteMIF(QueryDrawable *d, QueryReport *r) {
    return QueryGraph_WriteMIF(reinterpret_cast<QueryGraph *>(d), r);
}
int graphWriteRTF(QueryDrawable *d, QueryReport *r) {
    return QueryGraph_WriteRTF(reinterpret_cast<QueryGraph *>(d), r);
}

} // namespace

extern "C" {

const QueryDrawableClass queryGraphClass = {
    graphDestroy,          graphCopy,     graphLabel,    graphLayout, graphDraw, graphClick, graphPrintPS,
    query::target::noHTML, graphWriteMIF, graphWriteRTF,
};

namespace {
// The installed node shapes, read on the first graph laid out without shapes
// of its own (a host's graph is drawn with them as cql's are); NULL when the
// file cannot be read or is wrong (said once as an error). Freed at exit.
struct ShapesFree {
    void operator()(QueryShapes *s) const { QueryShapes_Destroy(s); }
};
QueryShapes *installedShapes() {
    static std::unique_ptr<QueryShapes, ShapesFree> shapes;
    static bool tried = false;
    if (tried) return shapes.get();
    tried = true;
    std::unique_ptr<char, void (*)(void *)> path(Fast_GetInstalSubDir("data\\query\\shapes\\query.shapes"),
                                                 std::free);
    std::string why = "there is no installation directory";
    CIO_Input *input = path ? query::kernel::installedTextInput(path.get(), query::kernel::kInstalledFileLimit, why)
                            : nullptr;
    if (!input) {
        const std::string text = std::string("cannot read the node shapes \"") + (path ? path.get() : "") +
                                 "\": " + why;
        Query_CQLError(1, text.c_str());
        return nullptr;
    }
    shapes.reset(QueryShapes_Parse(input, [](const char *source, int line, int column, const char *reason) {
        const std::string where = std::string(source ? source : "") + ":" + std::to_string(line) + ":" +
                                  std::to_string(column) + ": " + (reason ? reason : "");
        Query_CQLError(1, where.c_str());
    }));
    FileInput_Close(input);
    return shapes.get();
}
} // namespace

const QueryShapes *QueryGraph_InstalledShapes(void) {
    return query::kernel::guard<const QueryShapes *>("QueryGraph_InstalledShapes", nullptr,
                                                     [] { return installedShapes(); });
}

void QueryGraph_SetLabelMode(QueryGraph *graph, int mode) {
    if (!graph) return;
    graph->labelMode = mode == QUERY_GRAPH_LABELS ? QUERY_GRAPH_LABELS : QUERY_GRAPH_SHAPES_ONLY;
}

QueryGraph *QueryGraph_Create(const char *name) {
    return query::kernel::guard<QueryGraph *>("QueryGraph_Create", nullptr, [&] {
        QueryGraph *g = static_cast<QueryGraph *>(std::calloc(1, sizeof(QueryGraph)));
        if (!g) throw std::bad_alloc();
        // Until it is whole, a failure takes back what was made (Destroy takes
        // a graph without its table or layout).
        std::unique_ptr<QueryGraph, void (*)(QueryGraph *)> made(g, QueryGraph_Destroy);
        g->header.cls = &queryGraphClass;
        g->name = name ? copyText(name) : nullptr;
        g->nodeTable = new NodeTable(256);
        g->labelMaxChars = 15;
        g->labelHPad = 5;
        g->labelVPad = 3;
        // Labels in the print font until the host or a built-in says otherwise.
        const QueryFontMetrics &font = Query_PrintFonts()[QUERY_FONT_LABEL];
        g->charWidth = font.charWidth;
        g->charHeight = font.ascent + font.descent;
        g->textBase = font.ascent;
        // The layout layer returns its failures (NULL); here they end the making.
        SGB_Dispatch *dispatch = SGB_MakeDispatch(1, 1, 1, 8, 80);
        if (!dispatch) throw std::bad_alloc();
        g->dag = SGB_CreateDag(0, dispatch);
        if (!g->dag) throw std::bad_alloc();
        Dag_SetBoxModified(g->dag, 0);
        return made.release();
    });
}

const char *QueryGraph_Name(QueryGraph *graph) {
    if (graph && graph->name) return graph->name;
    return query::kernel::guard<const char *>("QueryGraph_Name", "", [] {
        Dic_Load(nullptr, "query");
        return Dic_Get(nullptr, "query:graphName");
    });
}

QueryGraphNode *QueryGraphNode_Get(QueryGraph *graph, int key) {
    if (!graph) return nullptr;
    return query::kernel::guard<QueryGraphNode *>("QueryGraphNode_Get", nullptr, [&]() -> QueryGraphNode * {
        NodeTable &table = tableOf(graph);
        auto found = table.find(key);
        if (found != table.end()) return found->second;
        QueryGraphNode *n = static_cast<QueryGraphNode *>(std::calloc(1, sizeof(QueryGraphNode)));
        if (!n) throw std::bad_alloc();
        // Each step is taken back when a later one fails: a node is in the
        // graph's list, its table and its layout, or in none of them.
        bool listed = false, keyed = false;
        try {
            n->name = copyText("");
            n->key = key;
            n->box = SGB_CreateAt(n, 0, 0, 0, 0);
            if (!n->box) throw std::bad_alloc();
            append(graph->nodes, n);
            listed = true;
            table.emplace(key, n);
            keyed = true;
            graph->dag->ops->insert(graph->dag, n->box, -1, -1);
            if (n->box->dag != graph->dag) throw std::bad_alloc(); // not listed: the insert failed
        } catch (...) {
            if (keyed) table.erase(key);
            if (listed) --graph->nodes.count;
            SGB_DeleteBox(n->box);
            std::free(n->name);
            std::free(n);
            throw;
        }
        return n;
    });
}

QueryGraphNode *QueryGraphNode_Create(QueryGraph *graph, int key, const char *name, int type, QueryReference *ref) {
    return query::kernel::guard<QueryGraphNode *>("QueryGraphNode_Create", nullptr, [&]() -> QueryGraphNode * {
        QueryGraphNode *n = QueryGraphNode_Get(graph, key);
        if (!n || n->name[0] != '\0') return n;
        if (name) {
            char *copy = copyText(name);
            std::free(n->name);
            n->name = copy;
        }
        n->type = static_cast<int16_t>(type);
        QueryReference *copy = QueryReference_Copy(ref);
        QueryReference_Destroy(n->ref);
        n->ref = copy;
        return n;
    });
}

QueryGraphLink *QueryGraphLink_Create(QueryGraph *graph, QueryGraphNode *from, QueryGraphNode *to) {
    if (!graph || !from || !to || from == to) return nullptr;
    return query::kernel::guard<QueryGraphLink *>("QueryGraphLink_Create", nullptr, [&] {
        QueryGraphLink *l = static_cast<QueryGraphLink *>(std::calloc(1, sizeof(QueryGraphLink)));
        if (!l) throw std::bad_alloc();
        l->from = from;
        l->to = to;
        // Taken back whole when a step fails: both lists or neither.
        bool out = false, in = false;
        try {
            append(from->outLinks, l);
            out = true;
            append(to->inLinks, l);
            in = true;
            l->box = SGB_CreateSlave(l, from->box, to->box);
            if (!l->box) throw std::bad_alloc();
        } catch (...) {
            if (in) --to->inLinks.count;
            if (out) --from->outLinks.count;
            std::free(l);
            throw;
        }
        return l;
    });
}

// The graph keeps its own copy because QueryGraph_Compose rescales the shapes to the drawing. A
// null set or a failed copy leaves the present shapes in place.
void QueryGraph_ShapesSet(QueryGraph *graph, QueryShapes *shapes) {
    if (!graph || !shapes) return;
    QueryShapes *copy = QueryShapes_Copy(shapes);
    if (!copy) return;
    QueryShapes_Destroy(graph->shapes);
    graph->shapes = copy;
}

// Rebuilds the graph through the ordinary creation calls instead of copying memory, so that boxes,
// table and lists belong to the new graph. The layout is not carried over, and neither are
// useCount and currentNode, the latter pointing into the source's nodes.
QueryGraph *QueryGraph_Copy(QueryGraph *graph) {
    if (!graph) return nullptr;
    return query::kernel::guard<QueryGraph *>("QueryGraph_Copy", nullptr, [&]() -> QueryGraph * {
        QueryGraph *c = QueryGraph_Create(graph->name);
        if (!c) return nullptr;
        std::unique_ptr<QueryGraph, void (*)(QueryGraph *)> made(c, QueryGraph_Destroy);
        {
            c->header = graph->header;
            QueryGraph_ShapesSet(c, graph->shapes);
            c->labelMode = graph->labelMode;
            c->flattenMode = graph->flattenMode;
            c->truncAtEnd = graph->truncAtEnd;
            c->labelMaxChars = graph->labelMaxChars;
            c->labelHPad = graph->labelHPad;
            c->labelVPad = graph->labelVPad;
            c->charWidth = graph->charWidth;
            c->charHeight = graph->charHeight;
            c->textBase = graph->textBase;
            c->truncCallback = graph->truncCallback;
            for (int i = 0; i < graph->nodes.count; ++i) {
                const QueryGraphNode *n = graph->nodes.items[i];
                // A node or link that could not be made (it said why) fails the copy.
                QueryGraphNode *m = QueryGraphNode_Create(c, n->key, n->name, n->type, n->ref);
                if (!m) return nullptr;
                m->marked = n->marked;
                for (int j = 0; j < n->outLinks.count; ++j) {
                    // The target may not have been reached yet; it is then made empty here and
                    // filled when the outer loop gets to it. With nodes A, B, C and a link from A
                    // to C, the copy therefore lists A, C, B.
                    QueryGraphNode *to = QueryGraphNode_Get(c, n->outLinks.items[j]->to->key);
                    // QueryGraphLink_Create returns null for a self-link, which must not count as
                    // a failure here.
                    if (!to || (to != m && !QueryGraphLink_Create(c, m, to))) return nullptr;
                }
            }
        }
        return made.release();
    });
}

// A node without out-links is reported once with a null target, so fn meets every node as a
// source. Links A to B and A to C give (A, B), (A, C), (B, null), (C, null).
void QueryGraph_MapLinks(QueryGraph *graph, QueryGraphMapFunction fn, void *data) {
    if (!graph || !fn) return;
    for (int i = 0; i < graph->nodes.count; ++i) {
        QueryGraphNode *n = graph->nodes.items[i];
        if (n->outLinks.count == 0) fn(n, nullptr, data);
        else
            for (int j = 0; j < n->outLinks.count; ++j) fn(n, n->outLinks.items[j]->to, data);
    }
}

// Does nothing while useCount is 1 or more, and does not lower the count itself.
void QueryGraph_Destroy(QueryGraph *graph) {
    if (!graph || graph->useCount >= 1) return;
    query::kernel::guard("QueryGraph_Destroy", [&] {
        QueryShapes_Destroy(graph->shapes);
        SGB_DeleteBox(graph->dag); // every node and link box with it
        for (int i = 0; i < graph->nodes.count; ++i) {
            QueryGraphNode *n = graph->nodes.items[i];
            std::free(n->name);
            QueryReference_Destroy(n->ref);
            // Each link is freed through its source only; inLinks holds the same pointers, so just
            // its array is released.
            for (int j = 0; j < n->outLinks.count; ++j) std::free(n->outLinks.items[j]);
            release(n->outLinks);
            release(n->inLinks);
            std::free(n);
        }
        release(graph->nodes);
        delete static_cast<NodeTable *>(graph->nodeTable);
        std::free(graph->name);
        std::free(graph);
    });
}

int QueryGraph_NodeCount(const QueryGraph *graph) { return graph ? graph->nodes.count : 0; }

} // extern "C"

namespace {

// How far from a node a link's points move with it.
constexpr int kLinkEnd = 16;

// A monotone map of one axis that stretches the gaps between the spans the
// nodes cover, so that the last span ends at `end`: the nodes keep their
// size and move with their span, link points in a gap move in proportion.
class Stretch {
public:
    Stretch(std::vector<std::pair<int, int>> spans, int end) {
        std::sort(spans.begin(), spans.end());
        for (const auto &s : spans)
            if (!spans_.empty() && s.first <= spans_.back().second)
                spans_.back().second = std::max(spans_.back().second, s.second);
            else
                spans_.push_back(s);
        long long gaps = 0;
        for (size_t i = 1; i < spans_.size(); ++i) gaps += spans_[i].first - spans_[i - 1].second;
        long long extra = spans_.empty() ? 0 : end - spans_.back().second;
        offsets_.assign(spans_.size(), 0);
        if (gaps <= 0 || extra <= 0) return;
        long long gapsBefore = 0;
        for (size_t i = 1; i < spans_.size(); ++i) {
            gapsBefore += spans_[i].first - spans_[i - 1].second;
            offsets_[i] = static_cast<int>(extra * gapsBefore / gaps);
        }
    }
    int operator()(int v) const {
        if (spans_.empty() || v < spans_.front().first) return v;
        for (size_t i = 0; i < spans_.size(); ++i) {
            if (v > spans_[i].second) continue;
            if (v >= spans_[i].first) return v + offsets_[i];
            // In the gap before span i. The ends of links near a node (an
            // arrow head, the first bend) move with the node; the middle of
            // the gap takes the added room.
            const int a = spans_[i - 1].second, b = spans_[i].first;
            const int edge = std::min(kLinkEnd, (b - a) / 4);
            if (v <= a + edge) return v + offsets_[i - 1];
            if (v >= b - edge) return v + offsets_[i];
            const double t = static_cast<double>(v - a - edge) / (b - a - 2 * edge);
            return v + offsets_[i - 1] + static_cast<int>(std::lround(t * (offsets_[i] - offsets_[i - 1])));
        }
        return v + offsets_.back();
    }
    int shift() const { return offsets_.empty() ? 0 : offsets_.back(); }

private:
    std::vector<std::pair<int, int>> spans_;
    std::vector<int> offsets_;
};

// Spreads a fitted drawing over the area up to (right, bottom). Across, the
// gaps between the columns of nodes widen (Stretch). Down, the nodes'
// centres spread apart in proportion from the highest one, so that the
// lowest node ends at `bottom`; a link's points next to its own two nodes
// (where it leaves one and its arrow head at the other) move with them, its
// other points (bends between the columns) spread as the centres do.
void fillArea(QueryGraph *graph, int right, int bottom) {
    const int count = graph->nodes.count;
    std::vector<std::pair<int, int>> xs;
    double top = 1e18, lowest = -1e18, lowestHalf = 0;
    for (int i = 0; i < count; ++i) {
        const SGB_Box *b = graph->nodes.items[i]->box;
        xs.emplace_back(b->x, b->x + b->width);
        const double c = b->y + b->height / 2.0;
        top = std::min(top, c);
        if (c > lowest) lowest = c, lowestHalf = b->height / 2.0;
    }
    const Stretch sx(std::move(xs), right);
    const double k = lowest > top ? std::max(1.0, (bottom - lowestHalf - top) / (lowest - top)) : 1.0;
    auto spread = [&](double y) { return static_cast<int>(std::lround(top + (y - top) * k)); };
    auto down = [&](const SGB_Box *b) {
        return spread(b->y + b->height / 2.0) - static_cast<int>(std::lround(b->y + b->height / 2.0));
    };
    // Near a node: within its column or the edge of the gap beside it.
    auto near = [](const SGB_Box *b, int x) { return x >= b->x - kLinkEnd && x <= b->x + b->width + kLinkEnd; };
    for (int i = 0; i < count; ++i) {
        QueryGraphNode *n = graph->nodes.items[i];
        for (int j = 0; j < n->outLinks.count; ++j) {
            QueryGraphLink *link = n->outLinks.items[j];
            SGB_Box *l = link->box;
            if (!l) continue;
            const int fromDown = down(link->from->box), toDown = down(link->to->box);
            for (int p = 0; p < l->pointCount; ++p) {
                int &x = l->points[2 * p], &y = l->points[2 * p + 1];
                y = near(link->from->box, x) ? y + fromDown : near(link->to->box, x) ? y + toDown : spread(y);
                x = sx(x);
            }
        }
    }
    int added = 0;
    for (int i = 0; i < count; ++i) {
        SGB_Box *b = graph->nodes.items[i]->box;
        const int dy = down(b);
        added = std::max(added, dy);
        b->y += dy;
        b->x = sx(b->x);
    }
    graph->dag->width += sx.shift();
    graph->dag->height += added;
}

} // namespace

extern "C" {

void QueryGraph_Compose(QueryGraph *graph, int width, int height) {
    if (!graph) return;
    query::kernel::guard("QueryGraph_Compose", [&] {
        if (!graph->shapes)
            if (const QueryShapes *installed = installedShapes())
                QueryGraph_ShapesSet(graph, const_cast<QueryShapes *>(installed));
        const QueryShapes *s = graph->shapes;
        const int shapeW = s ? s->width : 0, shapeH = s ? s->height : 0;
        // 1. Natural node size.
        int nodeW = shapeW, nodeH = shapeH;
        if (graph->labelMode == QUERY_GRAPH_LABELS) {
            int chars = graph->labelMaxChars < 1 ? 1 : graph->labelMaxChars;
            nodeW = graph->charWidth * chars + shapeW + graph->labelHPad;
            nodeH = graph->charHeight > shapeH ? graph->charHeight : shapeH;
        }
        for (int i = 0; i < graph->nodes.count; ++i) {
            SGB_Box *b = graph->nodes.items[i]->box;
            b->width = nodeW;
            b->height = nodeH;
        }
        // 2. Ordering.
        int mode = 1;
        if (graph->flattenMode == 1 && graph->nodes.count < QUERY_GRAPH_OPTIMIZE_LIMIT) mode = 0;
        else if (graph->flattenMode == 2)
            mode = 2;
        Dag_Flatten(graph->dag, mode, 0);
        // 3. Natural size.
        SGB_GetSize(graph->dag);
        const int W = graph->dag->width, H = graph->dag->height;
        // 4. Target size. A drawing no wider than its two margins, or an area
        // too small, keeps what it can: sizes never go below 1.
        int tW = W, tH = H;
        if (graph->labelMode == QUERY_GRAPH_SHAPES_ONLY) {
            if (W > 160) {
                double fit = (width - 20) / (1.0 - 160.0 / W);
                if (fit < tW) tW = fit < 1 ? 1 : static_cast<int>(fit);
            }
            if (height - 60 < tH) tH = height - 60 < 1 ? 1 : height - 60;
        } else {
            graph->labelMode = QUERY_GRAPH_LABELS;
            if (W > QUERY_GRAPH_MAX_SIZE || H > QUERY_GRAPH_MAX_SIZE) {
                graph->labelMode = QUERY_GRAPH_TOO_LARGE;
                Query_DisplayError(query::message("query:GraphSizeErr", {"CALL", "32000"}).c_str());
                tW = tH = QUERY_GRAPH_MAX_SIZE;
            }
        }
        if (W == 0) tW = 0;
        if (H == 0) tH = 0;
        // 5. Placement: the drawing's left edge 10 units in, 50 units for the title.
        long long m = W > 0 ? 80LL * tW / W : 0;
        graph->dag->ops->place(graph->dag, static_cast<int>(10 - m), 50, tW, tH);
        // 6. Links.
        SGB_SetArrows(graph->dag);
        // 7. Shapes at the drawing's scale.
        if (graph->shapes && W > 0 && H > 0) QueryShapes_Resize(graph->shapes, W, tW, H, tH);
        // 8. The right edge of the drawing plus 10.
        graph->dag->width += static_cast<int>(10 - m);
    });
}

void QueryGraph_ComposeToFill(QueryGraph *graph, int width, int height) {
    QueryGraph_Compose(graph, width, height);
    if (!graph || graph->labelMode != QUERY_GRAPH_SHAPES_ONLY || graph->nodes.count == 0) return;
    query::kernel::guard("QueryGraph_ComposeToFill", [&] { fillArea(graph, width - 10, height - 10); });
}

// Tests the rectangles that QueryGraph_Draw stored in the elements, so the graph must have been
// drawn since its last layout. They are not shifted by scrolling, so x and y must not be either.
// Both edges count: x = 10 with width 20 matches 10 to 30. Where nodes overlap, the first in
// creation order wins.
QueryGraphNode *QueryGraph_NodeFromPos(QueryGraph *graph, int x, int y) {
    if (!graph) return nullptr;
    for (int i = 0; i < graph->nodes.count; ++i) {
        QueryGraphNode *n = graph->nodes.items[i];
        const GraphX_Element &e = n->element;
        if (e.x <= x && x <= e.x + e.width && e.y <= y && y <= e.y + e.height) return n;
    }
    return nullptr;
}

// Each comparison also gets the best reference so far. A nonzero result makes the node the new
// best, and a positive one ends the search at once; after a negative one a later node can still
// replace it. Nodes without a reference are passed over, and null means nothing matched.
QueryGraphNode *QueryGraph_NodeFromSel(QueryGraph *graph, QueryReference *sel) {
    if (!graph || !sel) return nullptr;
    QueryGraphNode *best = nullptr;
    const QueryReference *bestRef = nullptr;
    for (int i = 0; i < graph->nodes.count; ++i) {
        QueryGraphNode *n = graph->nodes.items[i];
        if (!n->ref) continue;
        int r = QueryReference_Compare(n->ref, sel, bestRef);
        if (r != 0) {
            best = n;
            bestRef = n->ref;
            if (r > 0) break;
        }
    }
    return best;
}

} // extern "C"

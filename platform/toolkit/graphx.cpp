// graphx.cpp - the canvas: a scrollable tree of elements painted on a window.
//
// Elements keep insertion order; later ones paint over earlier ones. The
// tree's own elements (strings, rectangles, polylines, arcs) hold a resolved
// copy of their attribute; program elements bring their own class and paint
// themselves through its third entry, reading the tree's window, device and
// scroll offset. During a paint pass (a repaint, a redisplay of one element,
// or a print to another device) the tree answers with the pass's window and
// device, so the same paint code serves the screen and the printer.
#include "platform/toolkit.h"
#include "platform/toolkit/device.hpp"
#include "platform/kernel.hpp"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

using query::toolkit::Attr;
using query::toolkit::Device;
using query::toolkit::OffscreenWindow;

namespace {

// Says which fields of Builtin count and which drawing call paintBuiltin makes. A new kind needs a
// case there and a create function that fills in the element's box.
enum class BuiltinKind { String, Rectangle, Polyline, Arc };

// The record behind an element the tree makes itself. Callers get the address of its first member
// and asBuiltin casts that back, so `element` has to stay first and the type standard layout; the
// asserts below hold both.
struct Builtin {
    GraphX_Element element;
    BuiltinKind kind;
    Attr attr;
    std::string text;                // String
    int ascent = 0;                  // String: baseline below the top
    std::vector<WDraw_Point> points; // Polyline, tree coordinates
    int start = 0, extent = 0;       // Arc
    bool fill = false;               // Rectangle, Arc
};
// Standard layout with the element first: the tree holds &element, and
// asBuiltin() turns an element of kBuiltinClass back into its record.
static_assert(std::is_standard_layout_v<Builtin>);
static_assert(offsetof(Builtin, element) == 0);

// Valid just for elements whose class is kBuiltinClass. A program's element has no Builtin around
// it, so the cast would read foreign memory.
Builtin *asBuiltin(GraphX_Element *e) { return reinterpret_cast<Builtin *>(e); }

// Declared ahead because the class table needs a paint entry, while the body reads members of
// GraphX_Tree, which is defined further down.
void paintBuiltin(GraphX_Element *element, GraphX_Tree *tree);

// The paint entry of the built-in elements: paintBuiltin under the C face's guard.
void guardedPaint(GraphX_Element *element, GraphX_Tree *tree) {
    query::kernel::guard("GraphX paint", [&] { paintBuiltin(element, tree); });
}

// With the paint entry alone set, built-in elements are passed over by picking, which needs a pick
// entry. Its address also serves as the mark by which clear() tells them from program elements.
const GraphX_ElementClass kBuiltinClass = {nullptr, nullptr, guardedPaint, nullptr, nullptr};

// `r` is x, y, width, height. The boxes are half open, so ones that merely touch do not overlap:
// an element at x 0 with width 10 covers 0 to 9, and against an area starting at 10 the test 10 <
// 0 + 10 fails.
bool overlaps(const GraphX_Element *e, const int *r) {
    return e->x < r[0] + r[2] && r[0] < e->x + e->width && e->y < r[1] + r[3] && r[1] < e->y + e->height;
}

} // namespace

struct GraphX_Tree {
    // Built-in and program elements together, in paint order. These are plain pointers: built-in
    // records belong to `owned`, program elements are handed back through their class's release
    // entry.
    std::vector<GraphX_Element *> elements;
    // Held by pointer so that a record keeps its address when the vector grows; `elements` and the
    // callers point into these records.
    std::vector<std::unique_ptr<Builtin>> owned;
    WDraw_Win *window = nullptr;
    WDraw_Dev *device = nullptr; // set explicitly; else the window's
    WDraw_Attr *defaultAttr = nullptr;
    int hLead = 0, hTrail = 0, vLead = 0, vTrail = 0;
    // The tree coordinate shown at the window's upper left corner. It goes down to minus the
    // leading margin, which is how the margin comes into view.
    int scrollX = 0, scrollY = 0;
    void *client = nullptr;
    // Trees of many elements keep them sorted by top edge, so that a paint
    // pass visits what overlaps its area, not everything; the far edges of
    // the world are kept too. Both are made again after any change.
    std::vector<std::pair<int, size_t>> byTop; // (top, index into elements)
    // The greatest element height when byTop was built; overlapping() uses it to decide how far
    // above the area it must start looking.
    int tallest = 0;
    bool indexed = false;
    // Kept apart from `indexed` because worldSize() and overlapping() refresh their own data, each
    // when it is first asked for after a change.
    bool extentKnown = false;
    int right = 0, bottom = 0;
    bool synchronized = true;
    bool missed = false; // a repaint was skipped while suspended
    bool drag = false;
    int hScroll = 0, vScroll = 0, autoSize = 0;
    // The paint pass in progress, if any.
    WDraw_Win *passWindow = nullptr;
    // While set, it outranks the tree's own device in currentDevice(), so a paint entry that asks
    // the tree draws on the target of the pass.
    WDraw_Dev *passDevice = nullptr;

    // Elements go first, while the tree is still whole, since their release entries may run
    // program code.
    ~GraphX_Tree() {
        clear();
        WDraw_AttrFree(defaultAttr);
    }

    // The pass's device comes first, then one set explicitly, then the window's. Text is measured
    // through the same choice when a string is created outside a pass.
    WDraw_Dev *currentDevice() const {
        if (passDevice) return passDevice;
        if (device) return device;
        return WDraw_WindowDevice(window);
    }
    WDraw_Win *currentWindow() const { return passWindow ? passWindow : window; }

    void clear() {
        std::vector<GraphX_Element *> old;
        // The list is emptied before any release entry runs, so an entry that looks at the tree
        // finds no element that is already gone.
        old.swap(elements);
        for (GraphX_Element *e : old)
            if (e->cls != &kBuiltinClass && e->cls && e->cls->release) e->cls->release(e);
        // Built-in records are freed here, after the loop has compared their class pointers.
        owned.clear();
        changed();
        // Back to the start of the world, with the leading margins in view.
        scrollX = -hLead;
        scrollY = -vLead;
        missed = true;
    }

    // Must follow whatever alters the element list or an element's box. It just drops the cached
    // data; the work is done at the next use, so a create function may call it first and set the
    // box afterwards.
    void changed() {
        indexed = false;
        extentKnown = false;
        // A change counts as a missed repaint too, so switching synchronizing on shows new
        // elements even if nobody asked for a repaint meanwhile.
        missed = true;
    }

    void worldSize(int &w, int &h) {
        if (!extentKnown) {
            // The far edges start at 0, so an empty tree, or one whose elements all lie at
            // negative coordinates, measures just its margins.
            right = 0, bottom = 0;
            for (const GraphX_Element *e : elements) {
                right = std::max(right, e->x + e->width);
                bottom = std::max(bottom, e->y + e->height);
            }
            extentKnown = true;
        }
        // Margins are added outside the cached part, so changing them does not call for a new
        // walk. With margins of 10 on both sides and a right edge of 500 the width is 520.
        w = hLead + right + hTrail;
        h = vLead + bottom + vTrail;
    }

    // From this many elements on, an area paint goes through the sorted index. Below it, paint()
    // tests the elements one after another and no index is built.
    static constexpr size_t kIndexFrom = 512;

    // The elements overlapping `clip`, in insertion order.
    std::vector<GraphX_Element *> overlapping(const int *clip) {
        if (!indexed) {
            byTop.clear();
            byTop.reserve(elements.size());
            tallest = 0;
            for (size_t i = 0; i < elements.size(); ++i) {
                // The pair carries the position in `elements`, so the index is valid just until
                // that list changes.
                byTop.emplace_back(elements[i]->y, i);
                tallest = std::max(tallest, elements[i]->height);
            }
            std::sort(byTop.begin(), byTop.end());
            indexed = true;
        }
        std::vector<size_t> hits;
        // An element that reaches into the area cannot begin higher than the area's top less the
        // tallest height. With the top at 100 and a tallest of 30 the walk starts at 70; an
        // element there ends at 100 at most, and overlaps() drops it.
        auto it = std::lower_bound(byTop.begin(), byTop.end(), std::make_pair(clip[1] - tallest, size_t{0}));
        // Tops are ascending, so the first one at or below the area's lower edge ends the search.
        for (; it != byTop.end() && it->first < clip[1] + clip[3]; ++it)
            if (overlaps(elements[it->second], clip)) hits.push_back(it->second);
        // The hits come in order of their tops; sorting the positions restores insertion order, on
        // which the overpainting depends.
        std::sort(hits.begin(), hits.end());
        std::vector<GraphX_Element *> out;
        out.reserve(hits.size());
        for (size_t i : hits) out.push_back(elements[i]);
        return out;
    }

    // Moves the offset within the world but does not paint; callers repaint themselves.
    void setScroll(int x, int y) {
        int ww = 0, wh = 0, worldW = 0, worldH = 0;
        WDraw_GetWidgetMetrics(window, &ww, &wh);
        worldSize(worldW, worldH);
        // The largest offset puts the end of the trailing margin at the window's edge: a world 520
        // wide with a lead of 10 in a window of 200 gives 520 - 10 - 200 = 310. If the world is
        // smaller than the window, the max keeps the limit at -hLead, since std::clamp needs its
        // lower bound not above its upper one.
        int maxX = std::max(-hLead, worldW - hLead - ww);
        int maxY = std::max(-vLead, worldH - vLead - wh);
        scrollX = std::clamp(x, -hLead, maxX);
        scrollY = std::clamp(y, -vLead, maxY);
    }

    // Paints the elements overlapping `clip` (tree coordinates; NULL: all)
    // on `win` / `dev`, with the scroll offset (sx, sy).
    void paint(WDraw_Win *win, WDraw_Dev *dev, int sx, int sy, const int *clip) {
        // Saved rather than reset to null, so that a pass started from inside another one, such as
        // a print from a paint entry, gives the outer pass its state back.
        WDraw_Win *savedWin = passWindow;
        WDraw_Dev *savedDev = passDevice;
        int savedX = scrollX, savedY = scrollY;
        passWindow = win;
        passDevice = dev;
        scrollX = sx;
        scrollY = sy;
        // Copy: a paint entry may not change the tree, but a copy keeps the
        // walk safe if one does.
        std::vector<GraphX_Element *> list = clip && elements.size() >= kIndexFrom ? overlapping(clip) : elements;
        for (GraphX_Element *e : list) {
            // Needed for the short lists, which come unfiltered; elements from overlapping() pass
            // this test again.
            if (clip && !overlaps(e, clip)) continue;
            if (e->cls && e->cls->paint) e->cls->paint(e, this);
        }
        passWindow = savedWin;
        passDevice = savedDev;
        scrollX = savedX;
        scrollY = savedY;
    }

    // A repaint of the window: the area (tree coordinates; NULL: the whole
    // window) is cleared to white, then painted.
    void repaint(const int *area) {
        if (!window) return;
        // Suspended: the request is merely noted, and GraphX_SetSynchronize makes up for it with
        // one full repaint.
        if (!synchronized) {
            missed = true;
            return;
        }
        // The window's own device, not the one set on the tree: a tree that measures on a printer
        // still repaints its window.
        WDraw_Dev *dev = WDraw_WindowDevice(window);
        if (!dev) return;
        Device *d = query::toolkit::device(dev);
        int ww = 0, wh = 0;
        WDraw_GetWidgetMetrics(window, &ww, &wh);
        int r[4];
        if (area) {
            // The device wants window coordinates, so the scroll offset is taken off: an area at x
            // 130 with scrollX 100 is cleared at 30. The elements are still chosen by `area`
            // itself, in tree coordinates.
            r[0] = area[0] - scrollX, r[1] = area[1] - scrollY, r[2] = area[2], r[3] = area[3];
        } else {
            r[0] = 0, r[1] = 0, r[2] = ww, r[3] = wh;
        }
        Attr background;
        background.color = "white";
        background.rgb = 0xFFFFFF;
        d->beginPaint();
        // Elements are painted whole even if they reach beyond the area. Without the clip they
        // would cover later neighbours outside it that this pass does not paint again.
        if (area) d->clip(r);
        d->rectangle(background, r[0], r[1], r[2], r[3], true);
        if (area) {
            paint(window, dev, scrollX, scrollY, area);
            d->clip(nullptr);
        } else {
            // What the window shows now, in tree coordinates, so a full repaint leaves out
            // elements scrolled out of view.
            int all[4] = {scrollX, scrollY, ww, wh};
            paint(window, dev, scrollX, scrollY, all);
        }
        d->endPaint();
        // A partial repaint leaves the flag standing, because changes outside its area may still
        // be undrawn.
        if (!area) missed = false;
    }

    // Appends a record of the given kind and returns it for the caller to fill in. The attribute
    // is copied from `data`, or from the tree's default, so a later change of the default leaves
    // existing elements as they are.
    Builtin *addBuiltin(BuiltinKind kind, const WDraw_AttrData *data) {
        auto b = std::make_unique<Builtin>();
        b->element.cls = &kBuiltinClass;
        b->kind = kind;
        b->attr = query::toolkit::Attr::from(data ? data : WDraw_GetAttrData(defaultAttr, nullptr));
        Builtin *raw = b.get();
        elements.push_back(&raw->element);
        changed();
        // `elements` already points at the record. If `owned` cannot grow, the record dies with
        // `b`, so its pointer has to come out again before the exception goes on.
        try {
            owned.push_back(std::move(b));
        } catch (...) {
            elements.pop_back();
            throw;
        }
        missed = true;
        return raw;
    }
};

namespace {

// Turns tree coordinates into device ones by taking off the scroll offset, which paint() has set
// to that of the pass. Without a device nothing is drawn.
void paintBuiltin(GraphX_Element *element, GraphX_Tree *tree) {
    Builtin *b = asBuiltin(element);
    WDraw_Dev *dev = tree->currentDevice();
    if (!dev) return;
    Device *d = query::toolkit::device(dev);
    int x = b->element.x - tree->scrollX, y = b->element.y - tree->scrollY;
    switch (b->kind) {
    case BuiltinKind::String: d->text(b->attr, x, y + b->ascent, b->text); break;
    case BuiltinKind::Rectangle: d->rectangle(b->attr, x, y, b->element.width, b->element.height, b->fill); break;
    case BuiltinKind::Polyline: {
        // Points hold absolute tree coordinates, so a copy is shifted and the record stays as it
        // was. The element's box plays no part in where the line is drawn.
        std::vector<WDraw_Point> pts = b->points;
        for (WDraw_Point &p : pts) {
            p.x -= tree->scrollX;
            p.y -= tree->scrollY;
        }
        d->polyline(b->attr, pts, false);
        break;
    }
    case BuiltinKind::Arc:
        d->arc(b->attr, x, y, b->element.width, b->element.height, b->start, b->extent, b->fill);
        break;
    }
}

// Runs `body` for a tree under the C face's guard; a failure gives `fallback`.
template <typename R, typename F>
R guarded(GraphX_Tree *tree, R fallback, F body) {
    // Tested here, so the bodies may use the tree without a check of their own.
    if (!tree) return fallback;
    return query::kernel::guard("GraphX", fallback, body);
}

} // namespace

extern "C" {

void GraphX_Init(void) {}

GraphX_Tree *GraphX_Create(void) {
    return query::kernel::guard<GraphX_Tree *>("GraphX_Create", nullptr, []() -> GraphX_Tree * {
        auto tree = std::make_unique<GraphX_Tree>();
        tree->defaultAttr = WDraw_AttrCreate(nullptr);
        if (!tree->defaultAttr) return nullptr;
        return tree.release();
    });
}

void GraphX_AttachWidget(GraphX_Tree *tree, WDraw_Win *window, int hScroll, int vScroll, int autoSize) {
    if (!tree) return;
    // The old window lets go of the tree before the new one takes it, so attaching the same window
    // again also ends with the link set. NULL just detaches.
    if (tree->window) query::toolkit::window(tree->window)->tree = nullptr;
    tree->window = window;
    tree->hScroll = hScroll;
    tree->vScroll = vScroll;
    tree->autoSize = autoSize;
    if (window) query::toolkit::window(window)->tree = tree;
}

void GraphX_Destroy(GraphX_Tree *tree) {
    if (!tree) return;
    // The window may outlive the tree, so its pointer is cleared first.
    if (tree->window) query::toolkit::window(tree->window)->tree = nullptr;
    delete tree; // a destructor does not throw
}

void GraphX_Clear(GraphX_Tree *tree) {
    guarded(tree, 0, [&] {
        tree->clear();
        return 0;
    });
}

GraphX_Element *GraphX_StringCreate(GraphX_Tree *tree, const WDraw_AttrData *data, int x, int y, const char *text,
                                    int h, int v) {
    return guarded<GraphX_Element *>(tree, nullptr, [&]() -> GraphX_Element * {
        Builtin *b = tree->addBuiltin(BuiltinKind::String, data);
        b->text = text ? text : "";
        // Measured on the tree's device (the printer's when one is set),
        // else with the model metrics.
        WDraw_Dev *dev = tree->currentDevice();
        query::toolkit::TextMetrics m = dev ? query::toolkit::device(dev)->measure(b->attr, b->text)
                                            : query::toolkit::modelMetrics(b->attr, b->text);
        int height = m.ascent + m.descent;
        b->element.width = m.width;
        b->element.height = height;
        b->ascent = m.ascent;
        // `h` 1 centres on x, 2 ends there, others start there; `v` does the same with y for
        // middle, bottom and top. Text 60 wide and 10 high at (100, 50) with h 1 and v 2 gets its
        // corner at (70, 40); with an ascent of 8 its baseline is at 48.
        b->element.x = h == 1 ? x - m.width / 2 : h == 2 ? x - m.width : x;
        b->element.y = v == 1 ? y - height / 2 : v == 2 ? y - height : y;
        return &b->element;
    });
}

GraphX_Element *GraphX_RectangleCreate(GraphX_Tree *tree, const WDraw_AttrData *data, int x, int y, int width,
                                       int height, int fill) {
    return guarded<GraphX_Element *>(tree, nullptr, [&]() -> GraphX_Element * {
        Builtin *b = tree->addBuiltin(BuiltinKind::Rectangle, data);
        b->element.x = x, b->element.y = y, b->element.width = width, b->element.height = height;
        b->fill = fill != 0;
        return &b->element;
    });
}

GraphX_Element *GraphX_PolylineCreate(GraphX_Tree *tree, const WDraw_AttrData *data, const WDraw_Point *points,
                                      int count) {
    if (!points || count < 1) return nullptr;
    return guarded<GraphX_Element *>(tree, nullptr, [&]() -> GraphX_Element * {
        Builtin *b = tree->addBuiltin(BuiltinKind::Polyline, data);
        b->points.assign(points, points + count);
        int minX = points[0].x, minY = points[0].y, maxX = minX, maxY = minY;
        for (const WDraw_Point &p : b->points) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        GraphX_Element &e = b->element;
        // Both end points belong to the box, hence the + 1: points (10, 20) and (30, 20) give a
        // width of 21 and a height of 1. Without it a level line would have no height.
        e.x = minX, e.y = minY, e.width = maxX - minX + 1, e.height = maxY - minY + 1;
        return &b->element;
    });
}

GraphX_Element *GraphX_ArcCreate(GraphX_Tree *tree, const WDraw_AttrData *data, int cx, int cy, int width,
                                 int height, int start, int extent, int fill) {
    return guarded<GraphX_Element *>(tree, nullptr, [&]() -> GraphX_Element * {
        Builtin *b = tree->addBuiltin(BuiltinKind::Arc, data);
        GraphX_Element &e = b->element;
        // The caller gives the centre, while the element keeps the upper left corner, as
        // Device::arc expects.
        e.x = cx - width / 2, e.y = cy - height / 2, e.width = width, e.height = height;
        b->start = start, b->extent = extent;
        b->fill = fill != 0;
        return &b->element;
    });
}

// The element stays the program's object: the tree keeps the pointer and calls the class's release
// entry when cleared or destroyed. It must stay valid until then, with its box set.
void GraphX_InsertElement(GraphX_Tree *tree, GraphX_Element *element) {
    if (!element) return;
    guarded(tree, 0, [&] {
        tree->elements.push_back(element);
        tree->changed();
        return 0;
    });
}

// Repaints the element's box, so neighbours that overlap it are painted again too, in their usual
// order.
void GraphX_DisplayElement(GraphX_Tree *tree, GraphX_Element *element) {
    if (!element) return;
    guarded(tree, 0, [&] {
        int area[4] = {element->x, element->y, element->width, element->height};
        tree->repaint(area);
        return 0;
    });
}

void GraphX_Repaint(GraphX_Tree *tree) {
    guarded(tree, 0, [&] {
        tree->repaint(nullptr);
        return 0;
    });
}

int GraphX_CenterElem(GraphX_Tree *tree, GraphX_Element *element, int onlyIfHidden) {
    return guarded(tree, 0, [&] {
        // The pointer is looked up before it is read, so one that is no longer in this tree gives
        // 0.
        if (!element || std::find(tree->elements.begin(), tree->elements.end(), element) == tree->elements.end())
            return 0;
        int ww = 0, wh = 0;
        WDraw_GetWidgetMetrics(tree->window, &ww, &wh);
        // Visible means entirely inside the window; an element cut off at an edge still gets
        // centred.
        bool visible = element->x >= tree->scrollX && element->y >= tree->scrollY &&
                       element->x + element->width <= tree->scrollX + ww &&
                       element->y + element->height <= tree->scrollY + wh;
        if (onlyIfHidden && visible) return 1;
        int oldX = tree->scrollX, oldY = tree->scrollY;
        // The element's middle goes to the window's middle: x 300 and width 40 in a window of 200
        // asks for 300 + 20 - 100 = 220. setScroll() then limits this, so elements near the
        // world's edge end up off centre.
        tree->setScroll(element->x + element->width / 2 - ww / 2, element->y + element->height / 2 - wh / 2);
        // Only a tree that scrolled paints again: a drawing that fits its
        // window (the fitted graph) stays as it is.
        if (tree->scrollX != oldX || tree->scrollY != oldY) tree->repaint(nullptr);
        return 1;
    });
}

void GraphX_SetHMargin(GraphX_Tree *tree, int lead, int trail) {
    if (!tree) return;
    tree->hLead = std::max(0, lead);
    tree->hTrail = std::max(0, trail);
    // A smaller lead raises the lowest permitted offset: going from 20 to 5 moves a scrollX of -20
    // to -5. Nothing is repainted here.
    if (tree->scrollX < -tree->hLead) tree->scrollX = -tree->hLead;
}

void GraphX_SetVMargin(GraphX_Tree *tree, int lead, int trail) {
    if (!tree) return;
    tree->vLead = std::max(0, lead);
    tree->vTrail = std::max(0, trail);
    if (tree->scrollY < -tree->vLead) tree->scrollY = -tree->vLead;
}

void GraphX_SetAttrData(GraphX_Tree *tree, const WDraw_AttrData *data) {
    if (!tree) return;
    // The new attribute is made before the old one is freed, so if that fails the tree keeps a
    // usable default.
    WDraw_Attr *attr = WDraw_AttrCreate(data);
    if (!attr) return;
    WDraw_AttrFree(tree->defaultAttr);
    tree->defaultAttr = attr;
}

const WDraw_AttrData *GraphX_GetAttrData(GraphX_Tree *tree) {
    return tree ? WDraw_GetAttrData(tree->defaultAttr, tree->currentDevice()) : nullptr;
}

void GraphX_SetSynchronize(GraphX_Tree *tree, int on) {
    guarded(tree, 0, [&] {
        tree->synchronized = on != 0;
        // However many repaints were skipped, one full repaint catches up with them.
        if (tree->synchronized && tree->missed) tree->repaint(nullptr);
        return 0;
    });
}

void GraphX_SetDrag(GraphX_Tree *tree, int on) {
    if (tree) tree->drag = on != 0;
}

int GraphX_GetDrag(GraphX_Tree *tree) { return tree && tree->drag ? 1 : 0; }

// Window to tree coordinates, the reverse of the shift made when painting. Without a tree the
// values pass through unchanged.
void GraphX_WToXY(GraphX_Tree *tree, int wx, int wy, int *x, int *y) {
    int sx = tree ? tree->scrollX : 0, sy = tree ? tree->scrollY : 0;
    if (x) *x = wx + sx;
    if (y) *y = wy + sy;
}

GraphX_Element *GraphX_PickElement(GraphX_Tree *tree, int x, int y) {
    if (!tree) return nullptr;
    // Backwards, because later elements lie on top. One without a pick entry, or whose entry
    // declines, lets the search go on to those below.
    for (auto it = tree->elements.rbegin(); it != tree->elements.rend(); ++it) {
        GraphX_Element *e = *it;
        if (x < e->x || x >= e->x + e->width || y < e->y || y >= e->y + e->height) continue;
        if (e->cls && e->cls->pick && e->cls->pick(e, e)) return e;
    }
    return nullptr;
}

void GraphX_Print(GraphX_Tree *tree, WDraw_Dev *device, int x, int y) {
    if (!device) return;
    guarded(tree, 0, [&] {
        int w = 0, h = 0;
        tree->worldSize(w, h);
        // Paint entries that ask for the tree's window get this page of the world's size. It lives
        // on the stack for this one pass, so they must not keep it.
        OffscreenWindow page(query::toolkit::device(device), w, h);
        // The negated offset moves the world to (x, y) on the device: with x 50 and hLead 10 the
        // offset is -60, and an element at 5 lands on 65. No area is given, so all elements are
        // painted. beginPaint and endPaint are left to the caller.
        tree->paint(&page, device, -(x + tree->hLead), -(y + tree->vLead), nullptr);
        return 0;
    });
}

WDraw_Dev *GraphX_GetDevice(GraphX_Tree *tree) { return tree ? tree->currentDevice() : nullptr; }
void GraphX_SetDevice(GraphX_Tree *tree, WDraw_Dev *device) {
    // The tree does not own the device, so the caller must keep it alive while it is set. Strings
    // already created keep the size measured before; NULL goes back to the window's device.
    if (tree) tree->device = device;
}
WDraw_Win *GraphX_GetWindow(GraphX_Tree *tree) { return tree ? tree->currentWindow() : nullptr; }

void GraphX_GetWorldSize(GraphX_Tree *tree, int *width, int *height) {
    int w = 0, h = 0;
    if (tree) tree->worldSize(w, h);
    if (width) *width = w;
    if (height) *height = h;
}

void GraphX_GetScroll(GraphX_Tree *tree, int *x, int *y) {
    if (x) *x = tree ? tree->scrollX : 0;
    if (y) *y = tree ? tree->scrollY : 0;
}

void GraphX_SetScroll(GraphX_Tree *tree, int x, int y) {
    guarded(tree, 0, [&] {
        tree->setScroll(x, y);
        tree->repaint(nullptr);
        return 0;
    });
}

void *GraphX_GetClient(GraphX_Tree *tree) { return tree ? tree->client : nullptr; }
void GraphX_SetClient(GraphX_Tree *tree, void *client) {
    if (tree) tree->client = client;
}

size_t GraphX_ElementCount(GraphX_Tree *tree) { return tree ? tree->elements.size() : 0; }
GraphX_Element *GraphX_ElementAt(GraphX_Tree *tree, size_t index) {
    return tree && index < tree->elements.size() ? tree->elements[index] : nullptr;
}

} // extern "C"

// For programs that move or resize elements directly: the tree cannot notice that, and would go on
// with the old index and far edges.
extern "C" void GraphX_Reindex(GraphX_Tree *tree) {
    if (tree) tree->changed();
}

extern "C" void GraphX_GetMargins(GraphX_Tree *tree, int *hLead, int *vLead) {
    if (hLead) *hLead = tree ? tree->hLead : 0;
    if (vLead) *vLead = tree ? tree->vLead : 0;
}

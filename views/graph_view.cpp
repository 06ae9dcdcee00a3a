// graph_view.cpp - the graph view: its dialog procedure, the graph pane with
// the current node, the neighbourhood pane of buttons, the modes, finding,
// following the current selection, and printing.
#include "views/graph_view.h"

#include "core/cql_binding.h"
#include "platform/kernel/messages.h"
#include "drawables/drawable.h"
#include "report/report.h"
#include "resources/resources.h"
#include "interaction/print.h"
#include "views/view_dialog.hpp"
#include "platform/kernel.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern "C" {
QueryGraph *QueryGraph_FromCQLFile(const char *file);
}

namespace {

using Buttons = std::vector<QueryGraphViewButton *>;

// Set by QueryGraphView_Create while WDialog_Create runs. The dialog procedure is already called
// then, but the window has no user data yet, so viewOf, QueryGraphView_Init and
// QueryGraphView_InitNodeName take the view from here.
QueryGraphView *underConstruction = nullptr;

// While the new view has no window yet, a message from whatever dialog is taken to be for it; once
// the window is recorded, only that dialog matches. Otherwise the view is the dialog's user data,
// which can be null, so callers test the result.
QueryGraphView *viewOf(WDraw_Win *dialog) {
    if (underConstruction && (!underConstruction->view.window || underConstruction->view.window == dialog))
        return underConstruction;
    return static_cast<QueryGraphView *>(WDraw_GetUserData(dialog));
}

// The kind name is compared before the cast, since other views share the registry. The cast needs
// `view` to be the first member of QueryGraphView. QueryGraphView_Destroy empties the kind name,
// so a destroyed record is no longer matched here.
QueryGraphView *viewOfWindow(WDraw_Win *window) {
    QueryView *v = QueryView_ByWindow(window);
    if (!v || !v->kindName || std::strcmp(v->kindName, "callView") != 0) return nullptr;
    return reinterpret_cast<QueryGraphView *>(v);
}

// neighbourItems is stored as an untyped pointer and must not be null here. It is set in
// QueryGraphView_Create and lives until QueryGraphView_Destroy, longer than the panes.
Buttons &buttons(QueryGraphView *v) { return *static_cast<Buttons *>(v->neighbourItems); }

int textLineHeight() {
    const QueryDrawMetrics *m = QueryDraw_TextMetrics();
    return m ? m->ascent + m->descent : 12;
}

// ---- Neighbour buttons ----

void buttonRelease(GraphX_Element *) {} // the view frees its buttons

// The tree's client is the view. Until QueryGraphView_Create has set it, painting does nothing.
// The cast from the element relies on `element` being the first member of the button.
void buttonPaint(GraphX_Element *element, GraphX_Tree *tree) {
    auto *b = reinterpret_cast<QueryGraphViewButton *>(element);
    auto *v = static_cast<QueryGraphView *>(GraphX_GetClient(tree));
    if (!v || !b->node) return;
    query::kernel::guard("QueryGraphView", [&] {
        QueryGraph *g = v->graph;
        int hpad = g ? g->labelHPad : 5;
        int cw = g && g->charWidth > 0 ? g->charWidth : 8;
        // A button 100 wide with padding 5 and characters 8 wide has room for (100 - 10) / 8 = 11
        // characters. At least one is kept, however narrow the button.
        int chars = std::max(1, (element->width - 2 * hpad) / cw);
        std::string label = b->node->name ? b->node->name : "";
        if (static_cast<int>(label.size()) > chars) {
            if (v->truncCallback) {
                // The callback gets a heap copy, not the node's own name, and its result is
                // released with free, so it must come from malloc or strdup. A null result keeps
                // the full name.
                char *copy = strdup(label.c_str());
                if (copy) {
                    char *t = v->truncCallback(copy, chars);
                    if (t) {
                        label = t;
                        std::free(t);
                    }
                }
            } else if (g) {
                // QueryGraph_Label takes its limit from the graph, so the limit is lent for this
                // one call and put back, or the labels in the graph pane would be cut to the
                // button's width too.
                int keep = g->labelMaxChars;
                g->labelMaxChars = chars;
                char *t = QueryGraph_Label(g, b->node, 0);
                g->labelMaxChars = keep;
                if (t) {
                    label = t;
                    std::free(t);
                }
            }
        }
        // Element positions are in the pane's world coordinates; taking off the scroll offset
        // gives the place in the window.
        int sx = 0, sy = 0;
        GraphX_GetScroll(tree, &sx, &sy);
        // The pressed look comes from comparing with pressedItem alone. To move it, change that
        // pointer and then display the old and the new button again.
        QueryDraw_DrawButton(GraphX_GetWindow(tree), label.c_str(), static_cast<int>(label.size()) + 1,
                             b == v->pressedItem, element->x - sx, element->y - sy, element->width, element->height);
    });
}

const GraphX_ElementClass kButtonClass = {nullptr, buttonRelease, buttonPaint, nullptr, nullptr};

// The pane is emptied before the buttons are deleted, because it holds pointers to the elements
// inside them. pressedItem points into the same list and is dropped with it.
void clearNeighbourhood(QueryGraphView *v) {
    if (v->neighbourPane) GraphX_Clear(v->neighbourPane);
    v->pressedItem = nullptr;
    for (QueryGraphViewButton *b : buttons(v)) delete b;
    buttons(v).clear();
    if (v->neighbourPane) GraphX_Repaint(v->neighbourPane);
}

// The centre button above a left column (nodes linking in) and a right
// column (nodes linked to), laid out over the pane's width.
void showNeighbourhood(QueryGraphView *v, QueryGraphNode *node) {
    // Button pointers kept from before this call are dead after it. A null node thus leaves an
    // empty pane, with the name field unchanged.
    clearNeighbourhood(v);
    if (!node || !v->neighbourPane) return;
    WText_SetString(v->nodeNameField, node->name ? node->name : "");
    QueryGraph *g = v->graph;
    int hpad = g ? g->labelHPad : 5, vpad = g ? g->labelVPad : 3;
    int cw = g && g->charWidth > 0 ? g->charWidth : 8;
    int height = textLineHeight() + 2 * vpad;
    int paneW = 0, paneH = 0;
    WDraw_GetWidgetMetrics(v->neighbourWindow, &paneW, &paneH);
    // The minimum keeps the column width below positive in a very small pane: 200 gives columns of
    // (200 - 10 - 10) / 2 = 90.
    paneW = std::max(paneW, 200);
    const int margin = 5, gap = 10, rowGap = 5, top = 10;
    // The centre button fits the name in the font buttons are drawn with.
    WDraw_TextMetrics tm{};
    WDraw_GetTextMetrics(GraphX_GetDevice(v->neighbourPane), QueryDraw_GetAttr(QUERY_ATTR_TEXT),
                         node->name ? node->name : "", &tm);
    // The larger of the estimate and the measured width is used. Ten characters of 8 measured as
    // 70 give max(80, 70) + 10 + 4 = 94 with padding 5. The next step keeps room for one character
    // and stays inside the margins.
    int centreW = std::max(static_cast<int>(std::strlen(node->name ? node->name : "")) * cw, tm.width) + 2 * hpad +
                  4;
    centreW = std::min(std::max(centreW, 2 * hpad + cw), paneW - 2 * margin);
    // The list owns the button once push_back has succeeded; only then does the unique_ptr let go,
    // so a failing push_back leaks nothing. The order of the calls is a rule:
    // relayoutNeighbourhood takes the first button as the centre, and the arrow keys walk the list
    // in this order.
    auto add = [&](QueryGraphNode *n, int x, int y, int w) {
        auto b = std::make_unique<QueryGraphViewButton>();
        b->element.cls = &kButtonClass;
        b->element.x = x, b->element.y = y, b->element.width = w, b->element.height = height;
        b->node = n;
        buttons(v).push_back(b.get());
        return b.release();
    };
    // In a pane 400 wide a centre button of 94 starts at (400 - 94) / 2 = 153.
    v->pressedItem = add(node, (paneW - centreW) / 2, top, centreW);
    // For a pane 400 wide this gives 190: the left column runs from 5 to 195, the right one from
    // 205 to 395, which leaves the margin of 5 on both sides.
    int columnW = (paneW - 2 * margin - gap) / 2;
    // A neighbour's button is as wide as its name (at most its column).
    auto widthOf = [&](QueryGraphNode *n) {
        const char *name = n && n->name ? n->name : "";
        WDraw_TextMetrics m{};
        WDraw_GetTextMetrics(GraphX_GetDevice(v->neighbourPane), QueryDraw_GetAttr(QUERY_ATTR_TEXT), name, &m);
        int w = std::max(static_cast<int>(std::strlen(name)) * cw, m.width) + 2 * hpad + 4;
        return std::min(std::max(w, 2 * hpad + cw), columnW);
    };
    // With a text height of 12 and padding 3 a button is 18 high, so the columns start at 10 + 18
    // + 15 = 43 and go down in steps of 18 + 5 = 23.
    int y0 = top + height + 15;
    // There is one button per link, not per node: a neighbour joined by two links in this list
    // gets two buttons.
    for (int i = 0; i < node->inLinks.count; ++i) {
        QueryGraphNode *n = node->inLinks.items[i]->from;
        add(n, margin, y0 + i * (height + rowGap), widthOf(n));
    }
    for (int i = 0; i < node->outLinks.count; ++i) {
        QueryGraphNode *n = node->outLinks.items[i]->to;
        add(n, margin + columnW + gap, y0 + i * (height + rowGap), widthOf(n));
    }
    // The buttons are inserted and centred between the two SetSynchronize calls, so the pane is
    // switched back on only when the whole neighbourhood is in it.
    GraphX_SetSynchronize(v->neighbourPane, 0);
    GraphX_SetVMargin(v->neighbourPane, 0, 3);
    GraphX_Clear(v->neighbourPane);
    // The pane gets pointers to elements embedded in the buttons, not separate objects. This is
    // why clearNeighbourhood must empty the pane before it frees them.
    for (QueryGraphViewButton *b : buttons(v)) GraphX_InsertElement(v->neighbourPane, &b->element);
    if (v->pressedItem) GraphX_CenterElem(v->neighbourPane, &v->pressedItem->element, 1);
    GraphX_SetSynchronize(v->neighbourPane, 1);
}

// The nodes are remembered rather than the buttons, because showNeighbourhood deletes every button
// and makes new ones. The press then goes to the first new button with the same node; with no
// buttons there is nothing to lay out.
void relayoutNeighbourhood(QueryGraphView *v) {
    QueryGraphNode *centre = !buttons(v).empty() ? buttons(v).front()->node : nullptr;
    QueryGraphViewButton *pressed = v->pressedItem;
    QueryGraphNode *pressedNode = pressed ? pressed->node : nullptr;
    if (!centre) return;
    showNeighbourhood(v, centre);
    for (QueryGraphViewButton *b : buttons(v))
        if (b->node == pressedNode) {
            v->pressedItem = b;
            break;
        }
    GraphX_Repaint(v->neighbourPane);
}

// ---- The graph pane ----

void redraw(QueryGraphView *v) {
    if (!v->graph || !v->graphPane) return;
    QueryGraph *g = v->graph;
    // The view and its graph both hold the current node. They are brought into step before the
    // graph is drawn, and selectNode changes them together.
    g->currentNode = v->currentNode;
    GraphX_SetSynchronize(v->graphPane, 0);
    // A view made before the library had node shapes takes them now.
    if (!v->shapes) v->shapes = Query_GraphShapesCopy();
    QueryGraph_ShapesSet(g, v->shapes);
    GraphX_Clear(v->graphPane);
    // A drawing fitted to the pane fills it.
    if (g->labelMode == QUERY_GRAPH_SHAPES_ONLY) QueryGraph_DrawToFill(g, v->graphPane);
    else
        g->header.cls->draw(&g->header, v->graphPane);
    // Centring comes after the drawing, when the node's element is back in the pane that was just
    // cleared.
    if (v->currentNode) GraphX_CenterElem(v->graphPane, &v->currentNode->element, 0);
    GraphX_SetSynchronize(v->graphPane, 1);
}

// Displays the node with the links at both of its ends, so that they are painted for the current
// node as it is at this moment. selectNode calls it once for the old node and once for the new
// one.
void displayWithLinks(QueryGraphView *v, QueryGraphNode *n) {
    if (!n || !v->graphPane) return;
    GraphX_DisplayElement(v->graphPane, &n->element);
    for (int i = 0; i < n->inLinks.count; ++i) GraphX_DisplayElement(v->graphPane, &n->inLinks.items[i]->element);
    for (int i = 0; i < n->outLinks.count; ++i) GraphX_DisplayElement(v->graphPane, &n->outLinks.items[i]->element);
}

// Changes the current node and repaints only what that affects. A null node is allowed and leaves
// the view without a current node. The neighbourhood pane and the library's selection are left to
// the callers.
void selectNode(QueryGraphView *v, QueryGraphNode *node) {
    if (node == v->currentNode) return;
    QueryGraphNode *old = v->currentNode;
    // The current node is cleared in both places before the old node is displayed, or it would be
    // painted as current once more.
    v->currentNode = nullptr;
    if (v->graph) v->graph->currentNode = nullptr;
    displayWithLinks(v, old);
    v->currentNode = node;
    if (v->graph) v->graph->currentNode = node;
    displayWithLinks(v, node);
}

// Makes n the current node, centres it in the graph pane and shows its
// neighbourhood. With `select` it also becomes the selection; a view that only
// follows a selection made elsewhere passes false.
void goToNode(QueryGraphView *v, QueryGraphNode *n, bool select = true) {
    // The node must not be null. It becomes current before the selection is set, so if the
    // selection comes back through followSelection, that finds the same reference and stops.
    selectNode(v, n);
    GraphX_CenterElem(v->graphPane, &n->element, 0);
    showNeighbourhood(v, n);
    if (select) Query_SetSelection(n->ref);
}

// Takes the font's measures into the graph before it is drawn. The width of a "W" stands for the
// character width; a measured width of 0 keeps the graph's own value, and without metrics nothing
// changes.
void setLabelFont(QueryGraph *g) {
    const QueryDrawMetrics *m = QueryDraw_TextMetrics();
    if (!m) return;
    WDraw_TextMetrics w{};
    WDraw_GetTextMetrics(nullptr, QueryDraw_GetAttr(QUERY_ATTR_TEXT), "W", &w);
    g->charHeight = m->ascent + m->descent;
    g->charWidth = w.width > 0 ? w.width : g->charWidth;
    g->textBase = m->ascent;
}

// Builds the message from the message catalogue, with the file name and the reason it could not be
// written. It makes strings and can throw, so the extern "C" callers wrap it in guard.
void fileError(const char *file) {
    Query_DisplayError(
        query::message("query:OpenFileError", {"graph", file ? file : "", query::writeReason(file)}).c_str());
}

// The selection callback registered by QueryGraphView_Create. A selection that is already current,
// or that has no node in this graph, leaves the view as it is, so the user's place is not lost.
void followSelection(QueryView *view, QueryReference *selection) {
    auto *v = reinterpret_cast<QueryGraphView *>(view);
    if (!v->graph || !selection) return;
    if (v->currentNode && v->currentNode->ref && QueryReference_Equal(v->currentNode->ref, selection)) return;
    QueryGraphNode *n = QueryGraph_NodeFromSel(v->graph, selection);
    if (!n || n == v->currentNode) return;
    goToNode(v, n, false);
}

// ---- Finding nodes by name ----

// The name typed last into the node name field of each view: Return again
// (the field then shows the found node's full name) goes on to its next match.
std::vector<std::pair<QueryGraphView *, std::string>> &findTexts() {
    static std::vector<std::pair<QueryGraphView *, std::string>> t;
    return t;
}
// The pointer leads into a vector: it holds only until another view's text is added or one is
// removed, so use it at once and do not store it.
std::string *findTextOf(QueryGraphView *v, bool make) {
    for (auto &[view, text] : findTexts())
        if (view == v) return &text;
    if (!make) return nullptr;
    findTexts().emplace_back(v, std::string());
    return &findTexts().back().second;
}
// Entries are keyed by the view's address, so QueryGraphView_Destroy has to remove its own.
void forgetFindText(QueryGraphView *v) {
    auto &t = findTexts();
    t.erase(std::remove_if(t.begin(), t.end(), [v](const auto &e) { return e.first == v; }), t.end());
}

// Whether `name` starts with `start`, case ignored.
bool startsWith(const char *name, const std::string &start) {
    if (!name) return false;
    for (size_t i = 0; i < start.size(); ++i) {
        // A name shorter than the typed text ends here, before anything behind its terminator is
        // read.
        if (!name[i]) return false;
        // The casts are needed because std::tolower is undefined for negative values, which a
        // plain char above 127 can have.
        if (std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<unsigned char>(start[i])))
            return false;
    }
    return true;
}

// ---- The dialog ----

// A graph of shapes only is drawn to the new size; the neighbourhood is
// laid out again.
void resized(QueryView *view) {
    // In the other label modes the graph's drawing does not depend on the pane's size, so only the
    // neighbourhood is laid out again.
    auto *v = reinterpret_cast<QueryGraphView *>(view);
    if (v->graph && v->graph->labelMode == QUERY_GRAPH_SHAPES_ONLY) redraw(v);
    relayoutNeighbourhood(v);
}

// The view's panes and controls go with its window.
void destroying(QueryView *view) {
    auto *v = reinterpret_cast<QueryGraphView *>(view);
    // The buttons go first, while their pane still exists. The pointers are then cleared because
    // the record outlives its window, and functions such as QueryGraphView_Clear test them. The
    // button list itself stays until QueryGraphView_Destroy.
    clearNeighbourhood(v);
    GraphX_Destroy(v->graphPane);
    GraphX_Destroy(v->neighbourPane);
    v->graphPane = v->neighbourPane = nullptr;
    v->graphWindow = v->neighbourWindow = nullptr;
    v->nodeNameField = nullptr;
}

const query::views::ViewDialogParts kDialogParts = {1, resized, destroying};

// Handles the messages of the dialog and those its two panes send. The shared view handling comes
// first and may settle a message, calling resized or destroying. An exception ends in guard and
// gives 0, so none passes through the window system.
int dialogProc(WDraw_Win *dialog, unsigned message, uintptr_t wparam, intptr_t lparam) {
    return query::kernel::guard("QueryGraphView", 0, [&] {
        QueryGraphView *v = viewOf(dialog);
        if (int result = 0; query::views::commonMessage(v ? &v->view : nullptr, kDialogParts, dialog, message,
                                                        wparam, lparam, result))
            return result;
        switch (message) {
        case WDIALOG_MSG_CREATE: return 0;
        case WDIALOG_MSG_INITDIALOG: {
            if (!v) return 0;
            // These two calls store into the view under construction, so they work only because
            // this message arrives during QueryGraphView_Create.
            QueryGraphView_Init(WMenu_CreateMenuBar(dialog));
            QueryGraphView_InitNodeName(WDialog_Item(dialog, IDC_QUERY_GRAPHVIEW_NAME));
            WDraw_Win *order = WDialog_Item(dialog, IDC_QUERY_GRAPHVIEW_ORDER);
            // The position in this list is used directly as the flatten mode, 0 to 2, so the order
            // of the keys must match the modes.
            for (const char *key : {"query:graphRootsLabel", "query:graphOptimizeLabel", "query:graphLeavesLabel"})
                WList_Add(order, query::word(key).c_str());
            WEnum_SetPos(order, 0);
            v->graphWindow = WDialog_Item(dialog, IDC_QUERY_GRAPHVIEW_GRAPH);
            v->graphPane = GraphX_Create();
            GraphX_AttachWidget(v->graphPane, v->graphWindow, 0, 1, 1);
            v->neighbourWindow = WDialog_Item(dialog, IDC_QUERY_GRAPHVIEW_NEIGHBOURS);
            v->neighbourPane = GraphX_Create();
            GraphX_AttachWidget(v->neighbourPane, v->neighbourWindow, 0, 0, 1);
            WLayout *layout = WLayout_Create(dialog);
            v->view.layout = layout;
            // The weights say what share of a size change goes to each control's left, top, width
            // and height. If the dialog grows by 100 in height, the graph pane gets 80 of it, the
            // splitter and the neighbour pane move down by 80, and the neighbour pane grows by the
            // other 20.
            const struct {
                int id;
                double l, t, w, h;
            } weights[] = {
                {IDC_QUERY_GRAPHVIEW_LINE, 0, 0, 1.0, 0},       {IDC_QUERY_GRAPHVIEW_ZOOM, 0, 0, 0, 0},
                {IDC_QUERY_GRAPHVIEW_ORDER, 0.5, 0, 0, 0},      {IDC_QUERY_GRAPHVIEW_FIND, 1.0, 0, 0, 0},
                {IDC_QUERY_GRAPHVIEW_NAME, 0, 0, 1.0, 0},       {IDC_QUERY_GRAPHVIEW_GRAPH, 0, 0, 1.0, 0.8},
                {IDC_QUERY_GRAPHVIEW_SPLITTER, 0, 0.8, 1.0, 0}, {IDC_QUERY_GRAPHVIEW_NEIGHBOURS, 0, 0.8, 1.0, 0.2}};
            for (const auto &w : weights) WLayout_AddElem(layout, WDialog_Item(dialog, w.id), w.l, w.t, w.w, w.h);
            WSplitter_Create(WDialog_Item(dialog, IDC_QUERY_GRAPHVIEW_SPLITTER), 0, v->graphWindow,
                             v->neighbourWindow, dialog, layout);
            WDraw_SetText(dialog, "query");
            if (void *icon = WDraw_IconLoad("IDI_MARIVELO")) WDraw_SetIcon(dialog, icon);
            return 0;
        }
        case WDIALOG_MSG_COMMAND: {
            // The low 16 bits carry the control, the next 16 the notification code: 0x00020065 is
            // control 0x65 with code 2.
            int id = static_cast<int>(wparam & 0xffff);
            int code = static_cast<int>((wparam >> 16) & 0xffff);
            if (id == IDC_QUERY_GRAPHVIEW_ZOOM) {
                QueryGraphView_UISetScrollMode(dialog, WCheckB_Checked(WDialog_Item(dialog, id)) == 1 ? 1 : 0);
                return 1;
            }
            if (id == IDC_QUERY_GRAPHVIEW_ORDER) {
                // A pick of the list (sent with or without its notification code).
                if (code == WDIALOG_NOTIFY_SELECT || code == 0) {
                    // Picking the entry that is already in force is dropped here, which saves
                    // drawing the whole graph again.
                    int pos = WEnum_Pos(WDialog_Item(dialog, id));
                    if (pos >= 0 && pos <= 2 && v && pos != v->flattenMode)
                        QueryGraphView_UISetOptimizeMode(dialog, pos);
                }
                return 1;
            }
            if (id == IDC_QUERY_GRAPHVIEW_FIND) {
                QueryGraphView_FindAction(dialog);
                return 1;
            }
            if (id == IDC_QUERY_GRAPHVIEW_NAME && code == WDIALOG_NOTIFY_RETURN && v) {
                // The text belongs to the caller and is freed on leaving the block. A null text is
                // searched as an empty name, which finds nothing and rings the bell.
                std::unique_ptr<char, void (*)(void *)> t(WText_String(v->nodeNameField), std::free);
                if (!QueryGraphView_FindName(v, t ? t.get() : "")) WDraw_Bell();
                return 1;
            }
            return 0;
        }
        case GRAPHX_MSG_KEY: {
            // The neighbour list: Up and Down press the button before and
            // after (in the list's order: the centre, the nodes linking in,
            // those linked to), Home and End the first and the last; Return
            // makes the pressed button's node the current node, as a double
            // click does.
            if (!v || reinterpret_cast<WDraw_Win *>(wparam) != v->neighbourWindow) return 0;
            Buttons &list = buttons(v);
            if (list.empty()) return 1;
            if (lparam == GRAPHX_KEY_RETURN) {
                if (!v->graph || !v->pressedItem || !v->pressedItem->node) return 1;
                // The node is fetched before goToNode, which deletes the pressed button while it
                // shows the new neighbourhood. The node belongs to the graph and stays.
                QueryGraphNode *n = v->pressedItem->node;
                goToNode(v, n);
                return 1;
            }
            auto at = std::find(list.begin(), list.end(), v->pressedItem);
            // If no button of the list is pressed, the walk starts from the first. Up and Down
            // stop at the ends: with three buttons, Down on index 2 stays at 2.
            size_t k = at == list.end() ? 0 : static_cast<size_t>(at - list.begin());
            switch (static_cast<int>(lparam)) {
            case GRAPHX_KEY_UP: k = k > 0 ? k - 1 : 0; break;
            case GRAPHX_KEY_DOWN: k = k + 1 < list.size() ? k + 1 : k; break;
            case GRAPHX_KEY_HOME: k = 0; break;
            case GRAPHX_KEY_END: k = list.size() - 1; break;
            default: return 0;
            }
            // Moving the press changes only the name field and the two buttons; the current node
            // and the selection wait for Return. pressedItem is changed before the buttons are
            // displayed because buttonPaint compares with it.
            QueryGraphViewButton *old = v->pressedItem, *b = list[k];
            WText_SetString(v->nodeNameField, b->node && b->node->name ? b->node->name : "");
            v->pressedItem = b;
            if (old) GraphX_DisplayElement(v->neighbourPane, &old->element);
            GraphX_DisplayElement(v->neighbourPane, &b->element);
            GraphX_CenterElem(v->neighbourPane, &b->element, 1);
            return 1;
        }
        case GRAPHX_MSG_CLICK:
        case GRAPHX_MSG_DOUBLECLICK: {
            if (!v) return 1;
            auto *from = reinterpret_cast<WDraw_Win *>(wparam);
            // The position is packed as x in the low and y in the high 16 bits: 0x0014000a means x
            // 10, y 20 in the window.
            int wx = static_cast<int>(lparam & 0xffff), wy = static_cast<int>((lparam >> 16) & 0xffff);
            bool dbl = message == GRAPHX_MSG_DOUBLECLICK;
            if (from && from == v->graphWindow) {
                // Without a callback a double click in the graph pane does nothing at all, not
                // even what a single click does.
                if (!v->graph || (dbl && !v->dblClickCallback)) return 1;
                int x = 0, y = 0;
                // The click is in window coordinates, while the nodes lie in the world of the
                // possibly scrolled pane.
                GraphX_WToXY(v->graphPane, wx, wy, &x, &y);
                QueryGraphNode *n = QueryGraph_NodeFromPos(v->graph, x, y);
                // A click beside the nodes gives a null node, which drops the current node but
                // leaves the neighbourhood showing. Unlike goToNode, a click does not centre the
                // node, so the graph stays still under the pointer.
                selectNode(v, n);
                if (n) {
                    showNeighbourhood(v, n);
                    // On a double click the callback gets the node's reference, and the selection
                    // is not set here.
                    if (dbl) v->dblClickCallback(v, n->ref);
                    else
                        Query_SetSelection(n->ref);
                }
            } else if (from && from == v->neighbourWindow) {
                if (!dbl) {
                    int x = 0, y = 0;
                    GraphX_WToXY(v->neighbourPane, wx, wy, &x, &y);
                    for (QueryGraphViewButton *b : buttons(v)) {
                        const GraphX_Element &e = b->element;
                        // The edges count as part of the button, and the first hit in list order
                        // wins.
                        if (x < e.x || x > e.x + e.width || y < e.y || y > e.y + e.height) continue;
                        WText_SetString(v->nodeNameField, b->node->name ? b->node->name : "");
                        QueryGraphViewButton *old = v->pressedItem;
                        v->pressedItem = b;
                        if (old) GraphX_DisplayElement(v->neighbourPane, &old->element);
                        GraphX_DisplayElement(v->neighbourPane, &b->element);
                        break;
                    }
                } else if (v->graph && v->pressedItem && v->pressedItem->node) {
                    // A double click is not looked up by position: it goes to whichever button is
                    // pressed, normally the one the first click of the pair has just pressed.
                    QueryGraphNode *n = v->pressedItem->node;
                    goToNode(v, n);
                }
            }
            return 1;
        }
        default: return 0;
        }
    });
}

} // namespace

extern "C" {

// Returns null if the dialog cannot be made or an exception is caught. The view and its button
// list stay in unique_ptrs until the dialog exists, so a failure before that frees both.
QueryGraphView *QueryGraphView_Create(WDraw_Win *parent, const char *title) {
    return query::kernel::guard<QueryGraphView *>("QueryGraphView_Create", nullptr, [&]() -> QueryGraphView * {
        Query_CQLInit();
        GraphX_Init();
        auto made = std::make_unique<QueryGraphView>();
        auto items = std::make_unique<Buttons>();
        QueryGraphView *v = made.get();
        v->neighbourItems = items.get();
        // Clears underConstruction on every way out, early return and exception included;
        // otherwise later messages would be sent to a view that is gone.
        struct Building {
            ~Building() { underConstruction = nullptr; }
        } building;
        underConstruction = v;
        // The init message is handled inside this call and creates the panes, which the code below
        // uses straight away.
        WDraw_Win *dialog = WDialog_Create(&IDD_QUERY_QUERYGRAPHVIEW, parent, dialogProc);
        if (!dialog) return nullptr;
        made.release(); // the window holds them now
        items.release();
        v->view.window = dialog;
        WDraw_SetWindowText(dialog, title ? title : "");
        // The user data must be set before underConstruction is cleared below, so that viewOf
        // finds the view at every moment in between.
        WDraw_SetUserData(dialog, v);
        GraphX_SetClient(v->graphPane, v);
        GraphX_SetClient(v->neighbourPane, v);
        for (GraphX_Tree *pane : {v->graphPane, v->neighbourPane})
            GraphX_SetAttrData(pane, WDraw_GetAttrData(QueryDraw_GetAttr(QUERY_ATTR_TEXT), GraphX_GetDevice(pane)));
        // viewOfWindow accepts only this name, so the functions that start from a window find no
        // view until it is set and the view is declared.
        v->view.kindName = "callView";
        underConstruction = nullptr;
        QueryView_Declare(&v->view);
        QueryView_SetSelectionCallback(&v->view, followSelection);
        v->shapes = Query_GraphShapesCopy();
        return v;
    });
}

void QueryGraphView_Destroy(QueryGraphView *v) {
    if (!v) return;
    query::kernel::guard("QueryGraphView_Destroy", [&] { forgetFindText(v); });
    // The graph and the buttons are released while the name field and the panes still exist. The
    // selection callback goes next, so that no selection reaches a view whose window is being
    // taken down.
    QueryGraphView_Clear(v);
    QueryView_SetSelectionCallback(&v->view, nullptr);
    if (v->view.window) WDialog_Destroy(static_cast<WDraw_Win *>(v->view.window));
    // This must come after WDialog_Destroy: the window's end runs destroying, which still goes
    // through the button list.
    delete static_cast<Buttons *>(v->neighbourItems);
    QueryShapes_Destroy(v->shapes);
    v->view.kindName = "";
    // The registry keeps the record's address: it stays, emptied.
    v->neighbourItems = nullptr;
    v->shapes = nullptr;
}

// Takes effect only inside QueryGraphView_Create; at other times there is no view under
// construction and the call is ignored. The same holds for QueryGraphView_InitNodeName.
void QueryGraphView_Init(void *menuBar) {
    if (underConstruction) underConstruction->view.menuBar = menuBar;
}
void QueryGraphView_InitNodeName(WDraw_Win *editWindow) {
    if (underConstruction) underConstruction->nodeNameField = editWindow;
}

// Empties the view but keeps its window, modes, shapes and callbacks, so another graph can be
// loaded into it.
void QueryGraphView_Clear(QueryGraphView *v) {
    if (!v) return;
    WText_SetString(v->nodeNameField, "");
    if (v->neighbourItems) clearNeighbourhood(v);
    if (v->graphPane) {
        GraphX_Clear(v->graphPane);
        GraphX_SetClient(v->graphPane, v);
        GraphX_Repaint(v->graphPane);
    }
    // The current node belongs to the graph, so the pointer is dropped before the graph is given
    // up.
    v->currentNode = nullptr;
    if (QueryGraph *g = v->graph) {
        // The view lets go of the graph first, then returns the count that
        // QueryGraphView_LoadGraph took, never going below 0, and hands the graph to
        // QueryGraph_Destroy.
        v->graph = nullptr;
        g->currentNode = nullptr;
        if (g->useCount > 0) --g->useCount;
        QueryGraph_Destroy(g);
    }
}

// Shows a graph in place of the present one and holds a count on it until QueryGraphView_Clear. A
// null graph just empties the view.
void QueryGraphView_LoadGraph(QueryGraphView *v, QueryGraph *graph) {
    if (!v) return;
    // A count first, so that showing the graph already shown keeps it alive.
    if (graph) ++graph->useCount;
    QueryGraphView_Clear(v);
    if (!graph) return;
    v->graph = graph;
    // The modes belong to the view and override the graph's own, so what the user chose lasts from
    // one graph to the next, even if it was chosen while no graph was shown.
    graph->labelMode = v->labelMode;
    graph->flattenMode = v->flattenMode;
    // The callback runs after the modes are set and before the drawing, so what it changes in the
    // graph is already in the first picture.
    if (v->loadCallback) v->loadCallback(graph);
    // The window is titled with the graph's name.
    if (graph->name && *graph->name && v->view.window)
        WDraw_SetWindowText(static_cast<WDraw_Win *>(v->view.window), graph->name);
    setLabelFont(graph);
    redraw(v);
}

void QueryGraphView_Load(QueryGraphView *v, const char *file) {
    if (!v) return;
    // The old graph is given up before the file is read, so a file that fails to load does not
    // bring it back.
    QueryGraphView_Clear(v);
    // The loader shows the problems of a file that gives no graph; the view
    // then stays empty.
    // A graph without nodes is shown too: the empty graph, under its name.
    QueryGraph *g = QueryGraph_FromCQLFile(file);
    if (!g) return;
    QueryGraphView_LoadGraph(v, g);
}

// Returns 1 if a node was found and made current, else 0. With the nodes main, mapInit and mark,
// typing "ma" finds main and the field then reads "main". Return again sees the current node's
// name there, keeps searching for "ma" from the next node and finds mapInit, then mark, then main
// once more.
int QueryGraphView_FindName(QueryGraphView *v, const char *name) {
    if (!v || !v->graph || !name || !*name) return 0;
    return query::kernel::guard("QueryGraphView_FindName", 0, [&] {
        std::string *last = findTextOf(v, true);
        QueryGraphNode *current = v->currentNode;
        // The field reads the node found last: the search goes on with what
        // was typed; anything else starts a new search from the first node.
        bool again = !last->empty() && current && current->name && std::strcmp(current->name, name) == 0 &&
                     startsWith(current->name, *last);
        if (!again) *last = name;
        const QueryGraphNodeList &nodes = v->graph->nodes;
        int from = 0;
        if (again)
            for (int i = 0; i < nodes.count; ++i)
                if (nodes.items[i] == current) {
                    from = i + 1;
                    break;
                }
        for (int k = 0; k < nodes.count; ++k) {
            // The search goes round the list once. After the last node `from` equals the count and
            // the remainder brings it back to 0. The current node is tried last, so a single match
            // finds itself again.
            QueryGraphNode *n = nodes.items[(from + k) % nodes.count];
            if (!startsWith(n->name, *last)) continue;
            // goToNode also writes the full name into the field, and the test for a repeated
            // search depends on that.
            goToNode(v, n);
            return 1;
        }
        return 0;
    });
}

// Selects without centring the graph pane. A null node only drops the current node; the
// neighbourhood and the selection stay.
void QueryGraphView_SelectNode(QueryGraphView *v, QueryGraphNode *node) {
    if (!v || !v->graph) return;
    query::kernel::guard("QueryGraphView_SelectNode", [&] {
        selectNode(v, node);
        if (node) {
            showNeighbourhood(v, node);
            Query_SetSelection(node->ref);
        }
    });
}

// Brings the node for a reference into the middle and makes it current, without setting the
// selection. The bell tells that there is no graph, no reference or no such node. If the reference
// is already current, the pane is only centred again.
void QueryGraphView_Center(QueryGraphView *v, QueryReference *ref) {
    if (!v || !v->graph) {
        WDraw_Bell();
        return;
    }
    if (v->currentNode && v->currentNode->ref && ref && QueryReference_Equal(v->currentNode->ref, ref)) {
        GraphX_CenterElem(v->graphPane, &v->currentNode->element, 0);
        return;
    }
    QueryGraphNode *n = ref ? QueryGraph_NodeFromSel(v->graph, ref) : nullptr;
    if (!n) {
        WDraw_Bell();
        return;
    }
    if (n == v->currentNode) return;
    GraphX_CenterElem(v->graphPane, &n->element, 0);
    selectNode(v, n);
    query::kernel::guard("QueryGraphView_Center", [&] { showNeighbourhood(v, n); });
}

// The view takes over the shapes and frees its former ones; without a view they are freed at once,
// so the caller must not use or free them afterwards. Nothing is drawn here: redraw passes the
// shapes to the graph.
void QueryGraphView_ShapesReset(QueryGraphView *v, QueryShapes *shapes) {
    if (!v) {
        QueryShapes_Destroy(shapes);
        return;
    }
    QueryShapes_Destroy(v->shapes);
    v->shapes = shapes;
}

// Any value but 0 counts as 1. The mode is kept in the view even without a graph, and
// QueryGraphView_LoadGraph applies it later.
void QueryGraphView_UISetScrollMode(WDraw_Win *window, int mode) {
    QueryGraphView *v = viewOfWindow(window);
    if (!v) return;
    Query_SetCursorBusy();
    v->labelMode = mode ? 1 : 0;
    if (v->graph) {
        v->graph->labelMode = v->labelMode;
        redraw(v);
    }
    Query_ResetCursor();
}

// Modes outside 0 to 2 are ignored, which are also the positions in the order list. As the order
// shapes the layout, the whole graph is drawn again.
void QueryGraphView_UISetOptimizeMode(WDraw_Win *window, int mode) {
    QueryGraphView *v = viewOfWindow(window);
    if (!v || mode < 0 || mode > 2) return;
    Query_SetCursorBusy();
    v->flattenMode = mode;
    if (v->graph) {
        v->graph->flattenMode = mode;
        redraw(v);
    }
    Query_ResetCursor();
}

// Goes by way of the window, so it works only while the registry finds the view by that window.
void QueryGraphView_SetScrollMode(QueryGraphView *v, int mode) {
    if (v) QueryGraphView_UISetScrollMode(static_cast<WDraw_Win *>(v->view.window), mode);
}
void QueryGraphView_SetOptimizeMode(QueryGraphView *v, int mode) {
    if (v) QueryGraphView_UISetOptimizeMode(static_cast<WDraw_Win *>(v->view.window), mode);
}

// The search itself is left to the callback, which gets the current selection; without one nothing
// happens.
void QueryGraphView_FindAction(WDraw_Win *window) {
    QueryGraphView *v = viewOfWindow(window);
    if (v && v->findCallback) v->findCallback(v, Query_GetSelection());
}

// The function is used the next time a button is painted whose name does not fit. Null goes back
// to shortening by the graph's own label rules.
void QueryGraphView_SetTruncCallback(QueryGraphView *v, QueryGraphTruncCallback fn) {
    if (v) v->truncCallback = fn;
}
void QueryGraphView_SetFindCallback(QueryGraphView *v, QueryGraphViewFindCallback fn) {
    if (v) v->findCallback = fn;
}
void QueryGraphView_SetDblClickCallback(QueryGraphView *v, QueryGraphViewDblClickCallback fn) {
    if (v) v->dblClickCallback = fn;
}
void QueryGraphView_SetLoadCallback(QueryGraphView *v, QueryGraphViewLoadCallback fn) {
    if (v) v->loadCallback = fn;
}

// Also gives 0 for a destroyed view, whose list pointer is null.
int QueryGraphView_ButtonCount(QueryGraphView *v) {
    return v && v->neighbourItems ? static_cast<int>(buttons(v).size()) : 0;
}
// Index 0 is the centre button. The pointer holds only until the neighbourhood is shown, laid out
// or cleared again.
QueryGraphViewButton *QueryGraphView_ButtonAt(QueryGraphView *v, int index) {
    if (index < 0 || index >= QueryGraphView_ButtonCount(v)) return nullptr;
    return buttons(v)[static_cast<size_t>(index)];
}

void QueryGraphView_PrintAction(void *, QueryGraphView *v) {
    // Every output kind but HTML, without the all-items option.
    if (v) Query_QueryPrint(0xf7, QueryGraphView_PrintCallback, "HELP_print", v);
    else
        WDraw_Bell();
}

// Puts the graph above its neighbourhood on one page. A graph of 800 by 600 and a neighbourhood of
// 300 by 100 make a page of 800 by 700, with the second part at height 600. The caller begins and
// ends the painting.
void QueryGraphView_PrintDev(QueryGraphView *v, WDraw_Dev *device) {
    if (!v || !device || !v->graphPane) return;
    int gw = 0, gh = 0, nw = 0, nh = 0;
    GraphX_GetWorldSize(v->graphPane, &gw, &gh);
    GraphX_GetWorldSize(v->neighbourPane, &nw, &nh);
    WPrint_SetLogicalSize(device, std::max(gw, nw), gh + nh);
    GraphX_Print(v->graphPane, device, 0, 0);
    GraphX_Print(v->neighbourPane, device, 0, gh);
}

void QueryGraphView_PrintEPS(QueryGraphView *v, const char *file, int landscape, int separateScale) {
    if (!v || !v->graph) {
        WDraw_Bell();
        return;
    }
    // A copy is printed and then destroyed, so nothing that printing does to it reaches the graph
    // on the screen.
    QueryGraph *copy = QueryGraph_Copy(v->graph);
    if (!copy) return;
    QueryGraph_Print(copy, file, landscape, separateScale);
    QueryGraph_Destroy(copy);
}

void QueryGraphView_PrintReport(const char *format, QueryGraphView *v, const char *file, int landscape,
                                int separateScale) {
    if (!v || !v->graph) {
        WDraw_Bell();
        return;
    }
    // A negative number means that the report could not be opened. The pending messages are then
    // dropped, and the one about the file is shown in their place.
    int report = QueryReport_Create(format, file, nullptr);
    if (report < 0) {
        QueryMessage_Reset();
        query::kernel::guard("QueryGraphView_PrintReport", [&] { fileError(file); });
        return;
    }
    QueryGraph *copy = QueryGraph_Copy(v->graph);
    if (copy) {
        QueryReport_Drawable(report, &copy->header, landscape, separateScale);
        QueryGraph_Destroy(copy);
    }
    // The report is ended even if the graph could not be copied, since it was opened above.
    QueryReport_End(report);
}

void QueryGraphView_PrintCallback(int kind, int landscape, int separateScale, const char *file, int, void *data) {
    auto *v = static_cast<QueryGraphView *>(data);
    if (!v) return;
    Query_SetCursorBusy();
    // The kinds are the single bits of the mask that QueryGraphView_PrintAction passes: 1 + 2 + 4
    // + 16 + 32 + 64 + 128 = 247 = 0xf7. The missing 8 falls to the default and prints nothing.
    // One call handles one kind, not a combination.
    switch (kind) {
    case 1: QueryGraphView_PrintReport("ps", v, file, landscape, separateScale); break;
    case 2: QueryGraphView_PrintEPS(v, file, landscape, separateScale); break;
    case 4:
        if (WDraw_Dev *dev = WExport_DevCreate(file)) {
            WDraw_DevBeginPaint(dev);
            QueryGraphView_PrintDev(v, dev);
            WDraw_DevEndPaint(dev);
            // The result of freeing the device tells whether the file was written, so an error can
            // be reported only here, after the painting.
            if (!WExport_DevFree(dev))
                query::kernel::guard("QueryGraphView_PrintCallback", [&] { fileError(file); });
        }
        break;
    case 16: QueryGraphView_PrintReport("mif", v, file, landscape, separateScale); break;
    case 32: QueryGraphView_PrintReport("rtf", v, file, landscape, separateScale); break;
    case 64:
        if (WDraw_Dev *dev = WPrint_DevCreate()) {
            // If the user cancels the setup, nothing is painted, but the device is still freed.
            if (WPrint_SetupDialog(dev, 0)) {
                WDraw_DevBeginPaint(dev);
                QueryGraphView_PrintDev(v, dev);
                WDraw_DevEndPaint(dev);
            }
            WPrint_DevFree(dev);
        }
        break;
    case 128:
        // Without a file name the picture goes to the clipboard, and it must be copied there
        // before the device is freed.
        if (WDraw_Dev *dev = WExport_DevCreate(nullptr)) {
            WDraw_DevBeginPaint(dev);
            QueryGraphView_PrintDev(v, dev);
            WDraw_DevEndPaint(dev);
            WExport_CopyToClipboard(dev);
            WExport_DevFree(dev);
        }
        break;
    default: break;
    }
    // Problems of a print run outside any CQL run are shown now.
    QueryMessage_ShowError();
    Query_ResetCursor();
}

} // extern "C"

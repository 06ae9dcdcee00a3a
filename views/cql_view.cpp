// cql_view.cpp - the CQL result view: its dialog procedure, the index and
// the item pane, picking, the item data of index lines, and printing.
#include "views/cql_view.h"

#include "platform/kernel/messages.h"
#include "core/result_view.h"
#include "core/views.h"
#include "drawables/list.h"
#include "drawables/target.h"
#include "graph/graph.h"
#include "interaction/print.h"
#include "report/postscript.h"
#include "report/report.h"
#include "resources/resources.h"
#include "views/graph_view.h"
#include "views/view_dialog.hpp"
#include "platform/kernel.hpp"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "interaction/menus.h"

namespace {

// The view whose dialog is being created: its initialisation handler runs
// inside the creation call, before the record is attached to the window.
QueryCqlView *underConstruction = nullptr;

QueryCqlView *viewOf(WDraw_Win *dialog) {
    if (underConstruction && (!underConstruction->view.window || underConstruction->view.window == dialog))
        return underConstruction;
    return static_cast<QueryCqlView *>(WDraw_GetUserData(dialog));
}

// The pane is emptied and filled between the two synchronize calls. A null drawable leaves it
// empty.
void redraw(QueryCqlView *v, GraphX_Tree *pane, QueryDrawable *d) {
    GraphX_SetSynchronize(pane, 0);
    GraphX_Clear(pane);
    if (d) d->cls->draw(d, pane);
    GraphX_SetSynchronize(pane, 1);
    (void)v;
}

// ---- Index lines ----

void indexActionOut(QueryDrawable *, int event, void *data, void *itemData) {
    // data is the view given to newIndex, and itemData is the QueryCqlViewItem of the line hit.
    auto *v = static_cast<QueryCqlView *>(data);
    auto *item = static_cast<QueryCqlViewItem *>(itemData);
    if (!v || !item) return;
    if (event == QUERY_CLICK_SINGLE) {
        // The line picked: the arrow keys move on from it.
        int count = 0;
        QueryListItem *const *items = v->indexList ? QueryList_Items(v->indexList, &count) : nullptr;
        for (int i = 0; i < count; ++i)
            if (items[i]->item.data == itemData) v->currentLine = i + 1;
        Query_SetSelection(item->ref);
        // Without a managed graph view, a graph line only sets the selection. The graph is loaded
        // before the window is mapped, so the view comes up with the new graph.
        if (item->graph && v->managedGraphView) {
            auto *gv = static_cast<QueryGraphView *>(v->managedGraphView);
            QueryGraphView_LoadGraph(gv, item->graph);
            QueryView_Map(&gv->view);
        }
        if (item->drawable) {
            // shownDrawable only borrows the pointer, since the line's item owns the drawable.
            // That is why itemDestroy and QueryCqlView_Reset have to forget it before the item
            // goes.
            v->shownDrawable = item->drawable;
            redraw(v, v->itemPane, item->drawable);
        }
    } else if (event == QUERY_CLICK_DOUBLE) {
        if (item->ref && v->dblClickCallback) v->dblClickCallback(v, item->ref);
    }
}

// Here the item data is a bare QueryReference, unlike the index, whose lines carry a
// QueryCqlViewItem. The two callbacks cannot be exchanged. A single click passes even a null
// reference on to the selection, while a double click without one does nothing.
void drawableActionOut(QueryDrawable *, int event, void *data, void *itemData) {
    auto *v = static_cast<QueryCqlView *>(data);
    auto *ref = static_cast<QueryReference *>(itemData);
    if (!v) return;
    if (event == QUERY_CLICK_SINGLE) Query_SetSelection(ref);
    else if (event == QUERY_CLICK_DOUBLE && ref && v->dblClickCallback)
        v->dblClickCallback(v, ref);
}

// Together with referenceDestroy this gives a copied drawable references of its own, so the copies
// made for printing can be destroyed without touching those of the drawable on screen.
void *referenceCopy(QueryDrawable *, void *, void *itemData) {
    return itemData ? QueryReference_Copy(static_cast<QueryReference *>(itemData)) : nullptr;
}

void referenceDestroy(QueryDrawable *, void *, void *itemData) {
    if (itemData) QueryReference_Destroy(static_cast<QueryReference *>(itemData));
}

void itemDestroy(QueryDrawable *, void *data, void *itemData);

// A copied line shares nothing with its source: reference, drawable and graph are each copied
// where present. If something throws, the guard turns it into a null result.
void *itemCopy(QueryDrawable *, void *data, void *itemData) {
    auto *src = static_cast<QueryCqlViewItem *>(itemData);
    if (!src) return nullptr;
    return query::kernel::guard<void *>("QueryCqlView", nullptr, [&] {
        auto *item = new QueryCqlViewItem{nullptr, nullptr, nullptr};
        item->ref = src->ref ? QueryReference_Copy(src->ref) : nullptr;
        item->drawable = src->drawable ? src->drawable->cls->copy(src->drawable) : nullptr;
        // Each item holds one count on its graph from its making to its end.
        item->graph = src->graph ? QueryGraph_Copy(src->graph) : nullptr;
        if (item->graph) ++item->graph->useCount;
        (void)data;
        return item;
    });
}

void itemDestroy(QueryDrawable *, void *data, void *itemData) {
    auto *item = static_cast<QueryCqlViewItem *>(itemData);
    if (!item) return;
    auto *v = static_cast<QueryCqlView *>(data);
    // The lower pane never keeps painting a drawable that is gone.
    if (v && item->drawable && v->shownDrawable == item->drawable) {
        // This must come before the drawable is destroyed further down, while the pane may still
        // refer to it.
        GraphX_Clear(v->itemPane);
        GraphX_Repaint(v->itemPane);
        v->shownDrawable = nullptr;
    }
    if (item->ref) QueryReference_Destroy(item->ref);
    if (item->graph) {
        // The line's own count is given back before QueryGraph_Destroy, so what remains in
        // useCount belongs to other holders. A graph held by this line alone goes from 1 to 0, and
        // one with another holder goes from 2 to 1.
        if (item->graph->useCount > 0) --item->graph->useCount;
        QueryGraph_Destroy(item->graph);
    }
    if (item->drawable) item->drawable->cls->destroy(item->drawable);
    delete item;
}

// The list is handled as the drawable it begins with. Giving it the view as callback data is what
// lets itemDestroy find the item pane. A null result ends up in indexList, which the functions
// using the list check first.
QueryList *newIndex(QueryCqlView *v, const char *title) {
    QueryList *list = QueryList_Create(title ? title : "");
    if (!list) return nullptr;
    QueryDrawable *d = reinterpret_cast<QueryDrawable *>(list);
    QueryDrawable_SetActionOutCallback(d, indexActionOut, v);
    QueryDrawable_SetDataCallback(d, itemCopy, itemDestroy, v);
    return list;
}

// Adds an index line owning `item`; the item is destroyed when that fails.
void addItem(QueryCqlView *v, const char *label, const char *note, QueryCqlViewItem *item) {
    // The caller gives up the item in either case and must not use it afterwards. itemDestroy
    // ignores its first argument, so null will do there.
    if (!QueryList_AddItem(v->indexList, label ? label : "", note ? note : "", item)) itemDestroy(nullptr, v, item);
}

// ---- The dialog ----

// The view's panes go with its window.
void destroying(QueryView *view) {
    // The cast relies on the QueryView being the first part of the QueryCqlView record.
    // shownDrawable is cleared, not destroyed, because its line owns it. An item destroyed after
    // this finds it null and so stays away from the pane that is gone.
    auto *v = reinterpret_cast<QueryCqlView *>(view);
    GraphX_Destroy(v->indexPane);
    GraphX_Destroy(v->itemPane);
    v->indexPane = v->itemPane = nullptr;
    v->indexWindow = v->itemWindow = nullptr;
    v->shownDrawable = nullptr;
}

// The panes repaint themselves after a resize.
const query::views::ViewDialogParts kDialogParts = {0, nullptr, destroying};

int dialogProc(WDraw_Win *dialog, unsigned message, uintptr_t wparam, intptr_t lparam) {
    return query::kernel::guard("QueryCqlView", 0, [&] {
        // This is null for messages that arrive when no record is attached or being built, so the
        // cases below test v before using it. commonMessage has the first say, and the switch sees
        // only what it leaves.
        QueryCqlView *v = viewOf(dialog);
        if (int result = 0; query::views::commonMessage(v ? &v->view : nullptr, kDialogParts, dialog, message,
                                                        wparam, lparam, result))
            return result;
        switch (message) {
        case WDIALOG_MSG_CREATE: return 0;
        case WDIALOG_MSG_INITDIALOG: {
            if (!v) return 0;
            // This runs inside WDialog_Create, so the menu bar reaches the record through
            // underConstruction.
            QueryCqlView_Init(WMenu_CreateMenuBar(dialog));
            v->indexWindow = WDialog_Item(dialog, IDC_QUERY_CQLVIEW_INDEX);
            v->indexPane = GraphX_Create();
            GraphX_AttachWidget(v->indexPane, v->indexWindow, 0, 1, 1);
            v->itemWindow = WDialog_Item(dialog, IDC_QUERY_CQLVIEW_ITEM);
            v->itemPane = GraphX_Create();
            GraphX_AttachWidget(v->itemPane, v->itemWindow, 0, 1, 1);
            WDraw_Win *splitter = WDialog_Item(dialog, IDC_QUERY_CQLVIEW_SPLITTER);
            WLayout *layout = WLayout_Create(dialog);
            v->view.layout = layout;
            // The numbers are fractions of the dialog: the index takes the upper 0.2, the item
            // pane starts at 0.2 and takes 0.8, and the splitter lies on the border. In an area
            // 500 high that makes 100 and 400. A change to one share needs the matching change in
            // the others.
            WLayout_AddElem(layout, v->indexWindow, 0, 0, 1.0, 0.2);
            WLayout_AddElem(layout, splitter, 0, 0.2, 1.0, 0);
            WLayout_AddElem(layout, v->itemWindow, 0, 0.2, 1.0, 0.8);
            WSplitter_Create(splitter, 0, v->indexWindow, v->itemWindow, dialog, layout);
            WDraw_SetText(dialog, "query");
            if (void *icon = WDraw_IconLoad("IDI_MARIVELO")) WDraw_SetIcon(dialog, icon);
            return 0;
        }
        case GRAPHX_MSG_KEY: {
            // The index: Up and Down pick the line above and below, Home and
            // End the first and the last, Return the current one again.
            if (!v || reinterpret_cast<WDraw_Win *>(wparam) != v->indexWindow || !v->indexList) return 0;
            int count = 0;
            QueryList_Items(v->indexList, &count);
            // With no lines the key counts as handled, and no line number is worked out.
            if (count == 0) return 1;
            int line = v->currentLine;
            switch (static_cast<int>(lparam)) {
            case GRAPHX_KEY_UP: line = line > 1 ? line - 1 : 1; break;
            case GRAPHX_KEY_DOWN: line = line < count ? line + 1 : count; break;
            case GRAPHX_KEY_HOME: line = 1; break;
            case GRAPHX_KEY_END: line = count; break;
            case GRAPHX_KEY_RETURN: line = line > 0 ? line : 1; break;
            default: return 0;
            }
            // currentLine is not changed here; indexActionOut sets it when the line's single click
            // arrives.
            QueryCqlView_SelectItem(v, line);
            return 1;
        }
        case GRAPHX_MSG_CLICK:
        case GRAPHX_MSG_DOUBLECLICK: {
            if (!v) return 1;
            auto *from = reinterpret_cast<WDraw_Win *>(wparam);
            GraphX_Tree *pane = nullptr;
            QueryDrawable *d = nullptr;
            if (from && from == v->indexWindow)
                pane = v->indexPane, d = reinterpret_cast<QueryDrawable *>(v->indexList);
            else if (from && from == v->itemWindow)
                pane = v->itemPane, d = v->shownDrawable;
            // A click in the item pane before anything is shown, or in a window that is neither
            // pane, ends here as handled.
            if (!pane || !d) return 1;
            int x = 0, y = 0;
            // The position comes packed in lparam, x in the low 16 bits and y in the next 16:
            // 0x00140032 gives x = 50 and y = 20. It is turned into the pane's own coordinates
            // before the drawable looks for what was hit.
            GraphX_WToXY(pane, static_cast<int>(lparam & 0xffff), static_cast<int>((lparam >> 16) & 0xffff), &x, &y);
            d->cls->click(d, message == GRAPHX_MSG_CLICK ? QUERY_CLICK_SINGLE : QUERY_CLICK_DOUBLE, pane, x, y);
            return 1;
        }
        default: return 0;
        }
    });
}

using ReferenceHeld = std::unique_ptr<QueryReference, void (*)(QueryReference *)>;
using DrawableHeld = std::unique_ptr<QueryDrawable, void (*)(QueryDrawable *)>;
// No null check is needed, as unique_ptr does not call its deleter for a null pointer.
void destroyDrawable(QueryDrawable *d) { d->cls->destroy(d); }

void openFileError(const char *file) {
    Query_DisplayError(
        query::message("query:OpenFileError", {"cqlview", file ? file : "", query::writeReason(file)}).c_str());
}

} // namespace

extern "C" {

QueryCqlView *QueryCqlView_Create(WDraw_Win *parent, const char *title) {
    return query::kernel::guard<QueryCqlView *>("QueryCqlView_Create", nullptr, [&]() -> QueryCqlView * {
        // The binding reaches the views through these operations.
        static const query::ResultViewOps kOps = {QueryCqlView_AddDrawable, QueryCqlView_AddLabel,
                                                  QueryCqlView_AddGraph, QueryCqlView_Show, QueryCqlView_Reset};
        // The table is static because its address is handed over and may be used after this call
        // returns.
        query::attachResultView(&kOps);
        Query_CQLInit();
        GraphX_Init();
        auto made = std::make_unique<QueryCqlView>();
        QueryCqlView *v = made.get();
        v->view.layout = nullptr;
        // The destructor clears underConstruction on each way out, a failed creation or an
        // exception included, so a later dialog cannot be given this record.
        struct Building {
            ~Building() { underConstruction = nullptr; }
        } building;
        // It has to be set before WDialog_Create, since the initialisation handler fills in the
        // panes and the layout during that call.
        underConstruction = v;
        WDraw_Win *dialog = WDialog_Create(&IDD_QUERY_QUERYCQLVIEW, parent, dialogProc);
        // The record is still held by made and is freed on this return.
        if (!dialog) return nullptr;
        made.release(); // the window holds it now
        // From here viewOf answers for this dialog alone. Messages sent while the title is being
        // set still find the record, although the user data is not attached yet.
        v->view.window = dialog;
        WDraw_SetWindowText(dialog, title ? title : "");
        WDraw_SetUserData(dialog, v);
        v->view.kindName = "cqlView";
        underConstruction = nullptr;
        QueryView_Declare(&v->view);
        // The panes exist by now because the initialisation handler created them. Both get the
        // text attributes that suit their own device.
        for (GraphX_Tree *pane : {v->indexPane, v->itemPane})
            GraphX_SetAttrData(pane, WDraw_GetAttrData(QueryDraw_GetAttr(QUERY_ATTR_TEXT), GraphX_GetDevice(pane)));
        // The view is returned even when no list could be made. The Add functions then destroy
        // what they are given and Show draws nothing.
        v->indexList = newIndex(v, title);
        return v;
    });
}

// Outside QueryCqlView_Create this does nothing, as no record is under construction.
void QueryCqlView_Init(void *menuBar) {
    if (underConstruction) underConstruction->view.menuBar = menuBar;
}

void QueryCqlView_Reset(QueryCqlView *v, const char *title) {
    if (!v) return;
    GraphX_Clear(v->indexPane);
    GraphX_Clear(v->itemPane);
    GraphX_Repaint(v->indexPane);
    GraphX_Repaint(v->itemPane);
    // The old list's items own the drawables, so the borrowed pointer is dropped before the list
    // is destroyed. itemDestroy then has no reason to clear the pane again for it.
    v->shownDrawable = nullptr;
    v->currentLine = 0;
    if (v->indexList) {
        QueryList *old = v->indexList;
        // The list is detached before it is destroyed, so code that runs during the destruction
        // and looks at the view finds no half-destroyed list.
        v->indexList = nullptr;
        QueryList_Destroy(old);
    }
    v->indexList = newIndex(v, title);
}

// The view takes what it is given: whatever cannot be shown (no view, no
// memory for the line) is destroyed.
void QueryCqlView_AddLabel(QueryCqlView *v, const char *label, const char *note, QueryReference *ref) {
    query::kernel::guard("QueryCqlView_AddLabel", [&] {
        // Held from the first line on, the reference is destroyed on the early return and also if
        // making the item throws.
        ReferenceHeld heldRef(ref, QueryReference_Destroy);
        if (!v || !v->indexList) return;
        auto *item = new QueryCqlViewItem{nullptr, nullptr, ref};
        // The holder lets go only once the item exists and owns the reference. Released earlier,
        // the reference would be lost if new failed.
        heldRef.release();
        addItem(v, label, note, item);
    });
}

void QueryCqlView_AddDrawable(QueryCqlView *v, QueryDrawable *drawable, const char *note, QueryReference *ref) {
    query::kernel::guard("QueryCqlView_AddDrawable", [&] {
        ReferenceHeld heldRef(ref, QueryReference_Destroy);
        // Both arguments are held before they are tested, so a null drawable still gets its
        // reference destroyed.
        DrawableHeld heldDrawable(drawable, destroyDrawable);
        if (!drawable || !v || !v->indexList) return;
        QueryDrawable_SetActionOutCallback(drawable, drawableActionOut, v);
        // The data of the drawable's own items are references, hence this pair of callbacks and
        // not the itemCopy pair used for the index.
        QueryDrawable_SetDataCallback(drawable, referenceCopy, referenceDestroy, v);
        auto *item = new QueryCqlViewItem{drawable, nullptr, ref};
        heldRef.release();
        heldDrawable.release();
        addItem(v, drawable->cls->label(drawable), note, item);
    });
}

void QueryCqlView_AddGraph(QueryCqlView *v, QueryGraph *graph, const char *note, QueryReference *ref) {
    query::kernel::guard("QueryCqlView_AddGraph", [&] {
        ReferenceHeld heldRef(ref, QueryReference_Destroy);
        std::unique_ptr<QueryGraph, void (*)(QueryGraph *)> heldGraph(graph, QueryGraph_Destroy);
        if (!graph || !v || !v->indexList) return;
        auto *item = new QueryCqlViewItem{nullptr, graph, ref};
        heldRef.release();
        heldGraph.release();
        // The item's count: the graph lives while the line does, and longer
        // while a graph view shows it.
        ++graph->useCount;
        // The count has to be taken before this call: if the line cannot be added, itemDestroy
        // lowers it again. A graph that arrives with 0 goes to 1 and back to 0 before it is
        // destroyed.
        addItem(v, QueryGraph_Name(graph), note, item);
    });
}

// The Add functions hand lines to the list without a pane. This call draws the whole list anew, so
// it belongs after the last of them.
void QueryCqlView_Show(QueryCqlView *v) {
    if (!v || !v->indexList) return;
    redraw(v, v->indexPane, reinterpret_cast<QueryDrawable *>(v->indexList));
}

// Lines are counted from 1, as in currentLine. The index is passed on without a range check here;
// the key handler keeps it within the list.
void QueryCqlView_SelectItem(QueryCqlView *v, int index) {
    if (!v || !v->indexList) return;
    QueryList_SelectItem(v->indexList, v->indexPane, index);
}

// A null callback turns double clicks off, in the index as well as in the item pane.
void QueryCqlView_SetDblClickCallback(QueryCqlView *v, QueryCqlViewDblClickCallback fn) {
    if (v) v->dblClickCallback = fn;
}
void QueryCqlView_SetEvalCallback(QueryCqlView *v, QueryCqlViewEvalCallback fn) {
    if (v) v->evalCallback = fn;
}
// The pointer must be a QueryGraphView, as indexActionOut casts it back to one. The view does not
// own it: set null here before that graph view is destroyed, as QueryViews_Close does.
void QueryCqlView_SetManagedGraphView(QueryCqlView *v, void *graphView) {
    if (v) v->managedGraphView = graphView;
}
void *QueryCqlView_GetManagedGraphView(QueryCqlView *v) { return v ? v->managedGraphView : nullptr; }

// The evaluation callback is read now, once for each directory of the CQL path, so it has to be
// set before this call. Setting it later does not change the menus already loaded.
void QueryCqlView_CreateMenus(QueryCqlView *v) {
    if (!v) return;
    int count = 0;
    const char *const *path = Query_GetCQLPath(&count);
    for (int i = 0; i < count; ++i) QueryView_LoadMenu(&v->view, v->evalCallback, path[i], v, nullptr);
}

void QueryCqlView_PrintAction(void *, QueryCqlView *v) {
    // The eight output kinds and the dialog's option bit.
    if (v) Query_QueryPrint(0x2ff, QueryCqlView_PrintCallback, "HELP_print", v);
    else
        WDraw_Bell();
}

// The caller brackets this with begin and end paint and frees the device. Without allItems the
// item pane is printed as it stands; with it, each line that has a drawable gets a page of its
// own.
void QueryCqlView_PrintDev(QueryCqlView *v, WDraw_Dev *device, int allItems) {
    if (!v || !device) {
        WDraw_Bell();
        return;
    }
    if (!allItems) {
        if (!v->itemPane) {
            WDraw_Bell();
            return;
        }
        int w = 0, h = 0;
        GraphX_GetWorldSize(v->itemPane, &w, &h);
        // The logical size is set from the picture's extent before printing, so the device knows
        // how large the whole picture is.
        WPrint_SetLogicalSize(device, w, h);
        GraphX_Print(v->itemPane, device, 0, 0);
        return;
    }
    if (!v->indexList) {
        WDraw_Bell();
        return;
    }
    // A separate pane takes the drawings, so the item pane on screen keeps its content.
    GraphX_Tree *scratch = GraphX_Create();
    if (!scratch) return;
    bool first = true;
    QueryListIter it;
    for (void *data = QueryList_Items_First(v->indexList, &it); !QueryList_Items_Stop(&it);
         data = QueryList_Items_Next(&it)) {
        auto *item = static_cast<QueryCqlViewItem *>(data);
        if (!item || !item->drawable) continue;
        // The break comes before each printed drawable but the first. Lines without one are
        // skipped above, so a drawable, a label and a second drawable give two pages and one
        // break.
        if (!first) WPrint_NewPage(device);
        first = false;
        GraphX_SetSynchronize(scratch, 0);
        GraphX_Clear(scratch);
        // The device is set before drawing, so the drawable is laid out for the printer and not
        // for the screen.
        GraphX_SetDevice(scratch, device);
        item->drawable->cls->draw(item->drawable, scratch);
        GraphX_SetSynchronize(scratch, 1);
        int w = 0, h = 0;
        GraphX_GetWorldSize(scratch, &w, &h);
        WPrint_SetLogicalSize(device, w, h);
        GraphX_Print(scratch, device, 0, 0);
    }
    GraphX_Destroy(scratch);
    // Drawing laid the drawables out again: the shown one's items may have
    // been placed anew.
    GraphX_Reindex(v->itemPane);
}

void QueryCqlView_PrintEPS(QueryCqlView *v, const char *file, int landscape, int separateScale) {
    if (!v || !v->shownDrawable) {
        WDraw_Bell();
        return;
    }
    // Written as every EPS picture is (beside its name, renamed into place
    // when whole), laid out whole with the print fonts.
    query::kernel::guard("QueryCqlView_PrintEPS", [&] {
        // The picture is made from a copy, so laying it out leaves the drawable on screen as it
        // is.
        DrawableHeld copy(v->shownDrawable->cls->copy(v->shownDrawable), destroyDrawable);
        if (!copy) {
            WDraw_Bell();
            return;
        }
        int rect[4] = {0, 0, 100000, 100000};
        if (QueryTarget_WriteEPS(copy.get(), file, rect, 1, landscape, separateScale) != 0) openFileError(file);
    });
}

void QueryCqlView_Print(const char *format, QueryCqlView *v, const char *file, int landscape, int separateScale,
                        int allItems) {
    if (!v) {
        WDraw_Bell();
        return;
    }
    // What can be printed is settled before the report is created, so a refusal leaves no output
    // begun.
    if (!allItems) {
        if (!v->shownDrawable) {
            WDraw_Bell();
            return;
        }
    } else {
        QueryListIter it;
        auto *first = v->indexList ? static_cast<QueryCqlViewItem *>(QueryList_Items_First(v->indexList, &it))
                                   : nullptr;
        // Printing all lines requires that the first one holds a drawable; later ones without are
        // merely skipped. The test also covers a missing or empty index, so the loop below can
        // rely on indexList.
        if (!first || !first->drawable) {
            WDraw_Bell();
            return;
        }
    }
    int report = QueryReport_Create(format, file, nullptr);
    if (report < 0) {
        // One message for the failure: the view's own.
        QueryMessage_Reset();
        query::kernel::guard("QueryCqlView_Print", [&] { openFileError(file); });
        return;
    }
    if (!allItems) {
        QueryDrawable *copy = v->shownDrawable->cls->copy(v->shownDrawable);
        if (copy) {
            QueryReport_Drawable(report, copy, landscape, separateScale);
            copy->cls->destroy(copy);
        }
    } else {
        bool firstPrinted = true;
        QueryListIter it;
        for (void *data = QueryList_Items_First(v->indexList, &it); !QueryList_Items_Stop(&it);
             data = QueryList_Items_Next(&it)) {
            auto *item = static_cast<QueryCqlViewItem *>(data);
            if (!item || !item->drawable) continue;
            QueryDrawable *copy = item->drawable->cls->copy(item->drawable);
            // A line whose copy fails is left out before the page break, so it does not leave an
            // empty page.
            if (!copy) continue;
            if (!firstPrinted) QueryReport_NewPage(report);
            firstPrinted = false;
            QueryReport_SectionStart(report, copy->cls->label(copy), nullptr);
            QueryReport_Drawable(report, copy, landscape, separateScale);
            QueryReport_SectionEnd(report);
            copy->cls->destroy(copy);
        }
    }
    QueryReport_End(report);
}

void QueryCqlView_PrintCallback(int kind, int landscape, int separateScale, const char *file, int allItems,
                                void *view) {
    auto *v = static_cast<QueryCqlView *>(view);
    Query_SetCursorBusy();
    // The guard keeps an exception from passing the end of this function, where the messages are
    // shown and the busy cursor is taken back.
    query::kernel::guard("QueryCqlView_PrintCallback", [&] {
        switch (kind) {
        case QUERY_PRINT_PS: QueryCqlView_Print("ps", v, file, landscape, separateScale, allItems); break;
        case QUERY_PRINT_EPS: QueryCqlView_PrintEPS(v, file, landscape, separateScale); break;
        case QUERY_PRINT_PICTURE: {
            WDraw_Dev *dev = file ? WExport_DevCreate(file) : nullptr;
            // Without a file name there is only the bell. The message about the file needs both a
            // name and a display.
            if (!dev) {
                WDraw_Bell();
                if (file && WDraw_HasDisplay()) openFileError(file);
                break;
            }
            WDraw_DevBeginPaint(dev);
            // A picture holds one drawing, so the item pane is printed whatever allItems says. The
            // clipboard case does the same.
            QueryCqlView_PrintDev(v, dev, 0);
            WDraw_DevEndPaint(dev);
            // The result of freeing the device tells whether the picture was written, so a failure
            // is reported only at this point.
            if (!WExport_DevFree(dev)) openFileError(file);
            break;
        }
        case QUERY_PRINT_HTML: QueryCqlView_Print("html", v, file, landscape, separateScale, allItems); break;
        case QUERY_PRINT_MIF: QueryCqlView_Print("mif", v, file, landscape, separateScale, allItems); break;
        case QUERY_PRINT_RTF: QueryCqlView_Print("rtf", v, file, landscape, separateScale, allItems); break;
        case QUERY_PRINT_PRINTER: {
            WDraw_Dev *dev = WPrint_DevCreate();
            if (!dev) {
                WDraw_Bell();
                break;
            }
            // When the setup dialog is not confirmed nothing is painted, but the device is still
            // freed below.
            if (WPrint_SetupDialog(dev, 0)) {
                WDraw_DevBeginPaint(dev);
                QueryCqlView_PrintDev(v, dev, allItems);
                WDraw_DevEndPaint(dev);
            }
            WPrint_DevFree(dev);
            break;
        }
        case QUERY_PRINT_CLIPBOARD: {
            WDraw_Dev *dev = WExport_DevCreate(nullptr);
            if (!dev) {
                WDraw_Bell();
                break;
            }
            WDraw_DevBeginPaint(dev);
            QueryCqlView_PrintDev(v, dev, 0);
            WDraw_DevEndPaint(dev);
            // The copy to the clipboard is taken after painting has ended and before the device
            // that holds the picture is freed.
            WExport_CopyToClipboard(dev);
            WExport_DevFree(dev);
            break;
        }
        default: WDraw_Bell(); break;
        }
    });
    // Printing runs outside a CQL run: what went wrong is shown now.
    QueryMessage_ShowError();
    Query_ResetCursor();
}

} // extern "C"

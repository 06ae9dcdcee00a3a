// selection.cpp - the view registry, the current selection and the selection
// built-ins.
#include "core/arguments.h"
#include "core/builtins.h"
#include "core/views.h"
#include "platform/kernel.hpp"
#include "platform/toolkit.h"

#include <cstring>
#include <vector>

namespace {
// Views stay registered for the life of the process: the list is never
// destroyed, so it still holds them while the program's exit handlers run.
std::vector<QueryView *> &registry() {
    // Created on the first call, so a view may be declared from another file's static initialiser.
    static auto *views = new std::vector<QueryView *>();
    return *views;
}

struct Selection {
    QueryReference *ref = nullptr;
    ~Selection() { QueryReference_Destroy(ref); }
};

Selection &selection() {
    static Selection s;
    return s;
}
} // namespace

Action_ToolContext *query_toolContext = nullptr;

extern "C" void QueryView_Declare(QueryView *view) {
    query::kernel::guard("QueryView_Declare", [&] {
        // There is no check for duplicates: a view declared twice is listed twice and hears of
        // each selection twice.
        if (view) registry().push_back(view);
    });
}

extern "C" QueryView *const *QueryView_GetViews(int *count) {
    // Zeroed before the guarded part, so a caller that gets the NULL fallback also reads a count
    // of 0.
    if (count) *count = 0;
    return query::kernel::guard<QueryView *const *>("QueryView_GetViews", nullptr, [&] {
        if (count) *count = static_cast<int>(registry().size());
        // This points into the vector's own storage. A later QueryView_Declare may move that
        // storage, so callers must not keep the pointer across one.
        return registry().data();
    });
}

extern "C" QueryView *QueryView_GetView(const char *kindName) {
    return query::kernel::guard<QueryView *>("QueryView_GetView", nullptr, [&]() -> QueryView * {
        const char *name = kindName ? kindName : "main";
        for (QueryView *v : registry())
            if (v->kindName && std::strcmp(v->kindName, name) == 0) return v;
        return nullptr;
    });
}

// Storing the callback does not call it: the view hears nothing about the present selection until
// the next Query_SetSelection.
extern "C" void QueryView_SetSelectionCallback(QueryView *view, QuerySelectionCallback callback) {
    if (view) view->selectionCallback = callback;
}

// Returns the view that owns the nearest enclosing window, so a control deep inside a view still
// finds it. A NULL window ends the walk at once and gives NULL.
extern "C" QueryView *QueryView_ByWindow(void *window) {
    return query::kernel::guard<QueryView *>("QueryView_ByWindow", nullptr, [&]() -> QueryView * {
        // Up from the window itself through the windows that hold it.
        for (auto *w = static_cast<WDraw_Win *>(window); w; w = WDraw_GetParent(w))
            for (QueryView *v : registry())
                if (v->window == w) return v;
        return nullptr;
    });
}

extern "C" void *QueryView_GetWindow(QueryView *view) { return view ? view->window : nullptr; }

extern "C" void QueryView_Map(QueryView *view) {
    if (!view) return;
    auto *w = static_cast<WDraw_Win *>(view->window);
    WDraw_RaiseWindow(w);
    WDraw_ShowWindow(w, 1);
}

extern "C" void QueryView_Unmap(QueryView *view) {
    if (view) WDraw_ShowWindow(static_cast<WDraw_Win *>(view->window), 0);
}

extern "C" void Query_UnmapViews(void) {
    query::kernel::guard("Query_UnmapViews", [] {
        for (QueryView *v : registry()) {
            if (WDraw_IsVisible(static_cast<WDraw_Win *>(v->window))) {
                v->unmapped = 1;
                QueryView_Unmap(v);
            } else {
                v->unmapped = 0;
            }
        }
    });
}

extern "C" void Query_MapViews(void) {
    query::kernel::guard("Query_MapViews", [] {
        for (QueryView *v : registry())
            if (v->unmapped) QueryView_Map(v);
    });
}

extern "C" void Query_SetSelection(QueryReference *ref) {
    query::kernel::guard("Query_SetSelection", [&] {
        // Copy first: `ref` may be the current selection itself. Without memory
        // for the copy (the copy said so) the selection stays as it was.
        QueryReference *next = ref ? QueryReference_Copy(ref) : QueryReference_Create(0, CQL_voidType);
        if (!next) return;
        // The old reference goes only after the copy exists. If `ref` was the current selection,
        // it is dangling from here on and must not be read again.
        QueryReference_Destroy(selection().ref);
        selection().ref = next;
        // The new selection is stored before the callbacks run, so one that asks
        // Query_GetSelection sees the same reference it was passed. That reference stays the
        // library's; a callback must not destroy it.
        for (QueryView *v : registry())
            if (v->selectionCallback) v->selectionCallback(v, next);
    });
}

// The pointer is borrowed and ends with the next successful Query_SetSelection.
extern "C" QueryReference *Query_GetSelection(void) { return selection().ref; }

namespace query {

CQL_Value builtinGetCurrentSelection() {
    QueryReference *sel = Query_GetSelection();
    CQL_Value result;
    if (!sel) {
        result = CQL_taggedType->nullValue();
    } else {
        // The result gets its own copy because the next selection change destroys the reference. A
        // type without a copy operation has its value word passed on as it is.
        CQL_Value copy = sel->type->copy ? sel->type->copy(sel->value) : sel->value;
        result = CQL_TaggedMake(sel->type, copy);
    }
    cql_valueUnion = result;
    return result;
}

// Clearing selects a reference to the void value rather than NULL, so builtinGetCurrentSelection
// afterwards wraps a void value instead of returning the tagged null.
CQL_Value builtinClearCurrentSelection() {
    Query_SetSelection(nullptr);
    cql_valueUnion = 0;
    return 0;
}

CQL_Value builtinSetCurrentSelection(CQL_Expr *valueExpr) {
    Argument value(valueExpr);
    CQL_Type type = value.type();
    if (value.undefined()) {
        Query_SetSelection(nullptr);
    } else if (type == CQL_taggedType) {
        // A tagged value is unwrapped first: a tagged integer 5 selects the integer 5.
        // builtinGetCurrentSelection adds a tag again, so tags do not nest.
        QueryReference *ref = QueryReference_Create(*CQL_TaggedGetValueRef(value.value()),
                                                    CQL_TaggedGetType(value.value()));
        Query_SetSelection(ref);
        // Query_SetSelection keeps a copy of its own, so this temporary reference must be
        // destroyed here.
        QueryReference_Destroy(ref);
    } else {
        QueryReference *ref = QueryReference_Create(value.value(), type);
        Query_SetSelection(ref);
        QueryReference_Destroy(ref);
    }
    cql_valueUnion = 0;
    return 0;
}

} // namespace query

// selection.cpp - the view registry, the current selection and the selection
// built-ins.
#include "core/arguments.h"
#include "core/builtins.h"
#include "core/views.h"

#include <cstring>
#include <vector>

namespace {
std::vector<QueryView *> &registry() {
    static std::vector<QueryView *> views;
    return views;
}

struct Selection {
    QueryReference *ref = nullptr;
    ~Selection() { QueryReference_Destroy(ref); }
};

Selection &selection() {
    static Selection s;
    return s;
}
}  // namespace

Action_ToolContext *query_toolContext = nullptr;

extern "C" void QueryView_Declare(QueryView *view) {
    if (view) registry().push_back(view);
}

extern "C" QueryView *const *QueryView_GetViews(int *count) {
    if (count) *count = static_cast<int>(registry().size());
    return registry().data();
}

extern "C" QueryView *QueryView_GetView(const char *kindName) {
    const char *name = kindName ? kindName : "main";
    for (QueryView *v : registry())
        if (v->kindName && std::strcmp(v->kindName, name) == 0) return v;
    return nullptr;
}

extern "C" void QueryView_SetSelectionCallback(QueryView *view, QuerySelectionCallback callback) {
    if (view) view->selectionCallback = callback;
}

extern "C" void Query_SetSelection(QueryReference *ref) {
    // Copy first: `ref` may be the current selection itself.
    QueryReference *next = ref ? QueryReference_Copy(ref) : QueryReference_Create(0, CQL_voidType);
    QueryReference_Destroy(selection().ref);
    selection().ref = next;
    for (QueryView *v : registry())
        if (v->selectionCallback) v->selectionCallback(v, next);
}

extern "C" QueryReference *Query_GetSelection(void) { return selection().ref; }

namespace query {

CQL_Value builtinGetCurrentSelection() {
    QueryReference *sel = Query_GetSelection();
    CQL_Value result;
    if (!sel) {
        result = CQL_taggedType->nullValue();
    } else {
        CQL_Value copy = sel->type->copy ? sel->type->copy(sel->value) : sel->value;
        result = CQL_TaggedMake(sel->type, copy);
    }
    cql_valueUnion = result;
    return result;
}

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
        QueryReference *ref = QueryReference_Create(*CQL_TaggedGetValueRef(value.value()),
                                                    CQL_TaggedGetType(value.value()));
        Query_SetSelection(ref);
        QueryReference_Destroy(ref);
    } else {
        QueryReference *ref = QueryReference_Create(value.value(), type);
        Query_SetSelection(ref);
        QueryReference_Destroy(ref);
    }
    cql_valueUnion = 0;
    return 0;
}

}  // namespace query

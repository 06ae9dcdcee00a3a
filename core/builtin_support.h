// builtin_support.h - ownership and small helpers shared by the built-ins
// that build drawables from CQL tables (tables, charts, graphs).
//
// A drawable under construction is held by a DrawablePtr, so every return and
// every stop of the run destroys it unless a view or report took it over;
// until a view installs its own callbacks, the items' references are copied
// and destroyed by the default callbacks below.
#ifndef QUERY_CORE_BUILTIN_SUPPORT_H
#define QUERY_CORE_BUILTIN_SUPPORT_H

#include "drawables/drawable.h"
#include "platform/cql.h"
#include "values/reference.h"

#include <memory>

namespace query {

struct DrawableDeleter {
    void operator()(QueryDrawable *d) const {
        if (d) d->cls->destroy(d);
    }
};
using DrawablePtr = std::unique_ptr<QueryDrawable, DrawableDeleter>;

struct ReferenceDeleter {
    void operator()(QueryReference *r) const { QueryReference_Destroy(r); }
};
using ReferencePtr = std::unique_ptr<QueryReference, ReferenceDeleter>;

// The default item-data callbacks: item data are references.
inline void *copyReference(QueryDrawable *, void *, void *data) {
    return QueryReference_Copy(static_cast<QueryReference *>(data));
}
inline void destroyReference(QueryDrawable *, void *, void *data) {
    QueryReference_Destroy(static_cast<QueryReference *>(data));
}

// Takes a new drawable (NULL allowed) with the default reference callbacks.
inline DrawablePtr adoptDrawable(QueryDrawable *d) {
    if (d) QueryDrawable_SetDataCallback(d, copyReference, destroyReference, nullptr);
    return DrawablePtr(d);
}

// A boolean built-in's result.
inline CQL_Value boolResult(bool b) {
    cql_valueUnion = b ? 1 : 0;
    return cql_valueUnion;
}

// Element i (from 0) of a list, NULL beyond its end or for a NULL list.
inline const CQL_ListElement *elementAt(const CQL_List *list, unsigned i) {
    return list && i < list->count ? list->elements[i] : nullptr;
}

} // namespace query

#endif

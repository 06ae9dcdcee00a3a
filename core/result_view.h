// result_view.h - the CQL result view as the binding and the built-ins call
// it. The view module brings these functions; in a build without it they are
// absent (weak, NULL), and the callers behave as with no current view:
// drawables are destroyed, labels dropped, nothing is shown.
#ifndef QUERY_CORE_RESULT_VIEW_H
#define QUERY_CORE_RESULT_VIEW_H

#include "core/cql_binding.h"
#include "drawables/drawable.h"
#include "values/reference.h"

extern "C" {
__attribute__((weak)) void QueryCqlView_Reset(QueryCqlView *view, const char *title);
__attribute__((weak)) void QueryCqlView_Show(QueryCqlView *view);
__attribute__((weak)) void QueryCqlView_AddDrawable(QueryCqlView *view, QueryDrawable *drawable, const char *note,
                                                    QueryReference *ref);
__attribute__((weak)) void QueryCqlView_AddLabel(QueryCqlView *view, const char *label, const char *note,
                                                 QueryReference *ref);
}

#endif

// result_view.h - the CQL result view as the binding and the built-ins reach
// it: a table of operations that the view module attaches when it makes a
// view (views/cql_view.cpp), or a stand-in its own (the binding tests). core/
// sits below the views and never calls them by name. The callers act only on
// the current view (Query_SetCQLView, or the run's); without one, or before a table is
// attached, drawables are destroyed, labels dropped, nothing is shown.
#ifndef QUERY_CORE_RESULT_VIEW_H
#define QUERY_CORE_RESULT_VIEW_H

#include "core/cql_binding.h"
#include "drawables/drawable.h"
#include "graph/graph.h"
#include "values/reference.h"

namespace query {

// What the binding asks of a CQL result view. Each operation takes over the
// drawable, graph and reference it is handed, whatever happens.
struct ResultViewOps {
    void (*addDrawable)(QueryCqlView *view, QueryDrawable *drawable, const char *note, QueryReference *ref);
    void (*addLabel)(QueryCqlView *view, const char *label, const char *note, QueryReference *ref);
    void (*addGraph)(QueryCqlView *view, QueryGraph *graph, const char *note, QueryReference *ref);
    void (*show)(QueryCqlView *view);
    void (*reset)(QueryCqlView *view, const char *title);
};

// Attaches the operations of the views (a table that lives as long as the
// program; NULL detaches).
void attachResultView(const ResultViewOps *ops) noexcept;
// The attached operations, NULL before any.
const ResultViewOps *resultViewOps() noexcept;

// The current view with its operations; false when there is no current view
// or no operations are attached.
struct ResultView {
    QueryCqlView *view;
    const ResultViewOps *ops;
    explicit operator bool() const noexcept { return view && ops; }
};
ResultView currentResultView() noexcept;

} // namespace query

#endif

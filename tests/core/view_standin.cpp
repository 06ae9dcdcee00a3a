// view_standin.cpp - the recording CQL result view (view_standin.h).
#include "view_standin.h"

#include "core/result_view.h"
#include "graph/graph.h"
#include "platform/kernel.hpp"

#include <memory>

namespace testsupport {
namespace {
std::vector<QueryReference *> *capturing = nullptr;
void *captureRef(QueryDrawable *, void *, void *data) {
    if (capturing) capturing->push_back(static_cast<QueryReference *>(data));
    return nullptr;
}
void destroyRef(QueryDrawable *, void *, void *data) { QueryReference_Destroy(static_cast<QueryReference *>(data)); }
void destroyDrawable(QueryDrawable *d) { d->cls->destroy(d); }
using DrawableHeld = std::unique_ptr<QueryDrawable, void (*)(QueryDrawable *)>;
using ReferenceHeld = std::unique_ptr<QueryReference, void (*)(QueryReference *)>;
} // namespace

std::vector<Added> &added() {
    static std::vector<Added> a;
    return a;
}

void clearAdded() {
    for (Added &a : added())
        if (a.drawable) a.drawable->cls->destroy(a.drawable);
    added().clear();
}

} // namespace testsupport

using testsupport::added;
using testsupport::Added;

namespace {

void addDrawable(QueryCqlView *, QueryDrawable *d, const char *note, QueryReference *ref) {
    query::kernel::guard("QueryCqlView_AddDrawable", [&] {
        testsupport::ReferenceHeld heldRef(ref, QueryReference_Destroy);
        testsupport::DrawableHeld held(d, testsupport::destroyDrawable);
        if (!d) return;
        Added a{nullptr, d->cls->label(d), {}};
        // As the view does: its own reference callbacks. A copy reads the data.
        QueryDrawable_SetDataCallback(d, testsupport::captureRef, testsupport::destroyRef, nullptr);
        testsupport::capturing = &a.refs;
        QueryDrawable *copy = d->cls->copy(d);
        testsupport::capturing = nullptr;
        if (!copy) return; // the copy said why; the drawable goes
        copy->cls->destroy(copy);
        a.label += std::string("|") + note;
        added().push_back(a);
        added().back().drawable = held.release();
    });
}

void addLabel(QueryCqlView *, const char *label, const char *note, QueryReference *ref) {
    query::kernel::guard("QueryCqlView_AddLabel", [&] {
        testsupport::ReferenceHeld heldRef(ref, QueryReference_Destroy);
        added().push_back({nullptr, std::string(label) + "|" + note, {}});
    });
}

// The stand-in view takes a graph as the drawable it also is.
void addGraph(QueryCqlView *view, QueryGraph *graph, const char *note, QueryReference *ref) {
    addDrawable(view, reinterpret_cast<QueryDrawable *>(graph), note, ref);
}

// The stand-in view is not drawn or reset here: only what it is given counts.
void show(QueryCqlView *) {}
void reset(QueryCqlView *, const char *) {}

// Attached when the test program starts: the binding hands its results here.
const query::ResultViewOps kOps = {addDrawable, addLabel, addGraph, show, reset};
[[maybe_unused]] const bool kAttached = (query::attachResultView(&kOps), true);
} // namespace

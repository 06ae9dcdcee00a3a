#!/bin/sh
# One error policy at the C face: every exported function, class-table entry
# and window-system callback of libquery runs what can throw under the guard
# (tests/scripts/face_guard.py says how it is judged). First the check itself
# on planted functions: each unguarded one must be named, the guarded ones
# not; then the library's sources.
set -u
SRC="${QUERY_SOURCE_DIR:?}"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail=0

cat >"$T/planted.cpp" <<'EOF'
#include "drawables/drawable.h"
#include "platform/cql.h"
#include "platform/kernel.hpp"
#include <string>
#include <vector>
namespace {
std::vector<int> &seen() {
    static std::vector<int> v;
    return v;
}
void remember(int i) { seen().push_back(i); }
void plantedDestroy(QueryDrawable *d) { delete new int(d != nullptr); }
QueryDrawable *plantedCopy(QueryDrawable *d) {
    return query::kernel::guard<QueryDrawable *>("planted", nullptr, [&] { return new QueryDrawable(*d); });
}
int plantedProc(WDraw_Win *, unsigned m, uintptr_t, intptr_t) { return static_cast<int>(std::to_string(m).size()); }
const QueryDrawableClass kPlanted = {plantedDestroy, plantedCopy};
// A guard wrapper runs the callable it is given inside the guard; the loose
// one runs it outside.
template <typename R, typename F>
R wrappedPlanted(R fallback, F body) {
    return query::kernel::guard("planted", fallback, [&] { return body(); });
}
template <typename R, typename F>
R loosePlanted(R fallback, F body) {
    return body() ? fallback : fallback;
}
template <typename F>
void later(F) {}
template <typename R, typename F>
R keepingPlanted(R fallback, F body) {
    later(body); // handed on: it may run outside the guard
    return query::kernel::guard("planted", fallback, [&] { return body(); });
}
// A type's text may raise (its C form is CQL_TryValueToText); its free may not.
char *plantedToText(CQL_Value) { return strdup(std::string("x").c_str()); }
void plantedFree(CQL_Value) { remember(4); }
const CQL_TypeDesc kPlantedType = {"planted", "pl", nullptr, nullptr, nullptr, plantedToText, nullptr,
                                   nullptr, plantedFree, nullptr, nullptr, nullptr, nullptr};
}  // namespace
extern "C" {
const char *QueryGraph_Name(QueryGraph *) { return std::string("x").c_str(); }
int QueryGraph_NodeCount(const QueryGraph *) {
    remember(1);
    return 0;
}
void QueryGraph_Destroy(QueryGraph *) {
    try {
        remember(2);
    } catch (...) {
    }
}
void QueryGraph_ShapesSet(QueryGraph *, QueryShapes *) {
    query::kernel::guard("QueryGraph_ShapesSet", [] { remember(3); });
}
QueryGraph *QueryGraph_Copy(QueryGraph *g) { return WDialog_Create(nullptr, nullptr, plantedProc) ? g : nullptr; }
const char *QueryGraph_Label(QueryGraph *) {
    return wrappedPlanted<const char *>(nullptr, [] { return std::string("x").empty() ? "" : "x"; });
}
int QueryGraph_NodeFromPos(QueryGraph *, int, int) {
    return loosePlanted(0, [] { return static_cast<int>(std::string("ab").size()); });
}
int QueryGraph_NodeFromSel(QueryGraph *) { return CQL_ListMake() ? 1 : 0; }
int QueryGraph_MapLinks(QueryGraph *) {
    return keepingPlanted(0, [] { return static_cast<int>(std::string("ab").size()); });
}
}
EOF
python3 "$SRC/tests/scripts/face_guard.py" "$SRC" "$T/planted.cpp" >"$T/planted.out" 2>&1
for name in QueryGraph_Name QueryGraph_NodeCount plantedDestroy plantedProc QueryGraph_NodeFromPos QueryGraph_NodeFromSel \
    QueryGraph_MapLinks plantedFree; do
    grep -q "FAIL: .*: $name (.*can throw" "$T/planted.out" || { echo "FAIL: the check does not name the unguarded $name"; fail=1; }
done
grep -q "FAIL: .*: QueryGraph_Destroy (exported) catches exceptions itself" "$T/planted.out" ||
    { echo "FAIL: the check does not name the catch block of QueryGraph_Destroy"; fail=1; }
for name in QueryGraph_ShapesSet plantedCopy QueryGraph_Copy QueryGraph_Label plantedToText; do
    if grep -q ": $name (" "$T/planted.out"; then echo "FAIL: the check names the guarded $name"; fail=1; fi
done
if [ "$fail" != 0 ]; then cat "$T/planted.out"; exit 1; fi

python3 "$SRC/tests/scripts/face_guard.py" "$SRC" || fail=1
exit $fail

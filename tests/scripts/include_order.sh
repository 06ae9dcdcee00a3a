#!/bin/sh
# The include order of the library's folders (CONTRIBUTING.md, "The layers";
# tests/scripts/include_order.py says how it is judged). First the check
# itself on a planted tree with the real rule: each arrow against the order
# must be named, the allowed ones not; then the library's sources.
set -u
SRC="${QUERY_SOURCE_DIR:?}"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail=0

P="$T/tree"
mkdir -p "$P/include/core" "$P/include/views" "$P/include/report" "$P/include/graph" "$P/include/drawables" \
    "$P/include/platform/kernel" "$P/core" "$P/report" "$P/drawables" "$P/platform/kernel" "$P/platform/toolkit" \
    "$P/interaction" "$P/views" "$P/newfolder" "$P/tests" "$P/platform/cql" "$P/include/platform"
# The real rule, with two planted exceptions: one that an include uses and
# one that none does.
sed 's/^```exceptions$/```exceptions\ndrawables -> report: planted\ngraph -> report: planted/' \
    "$SRC/CONTRIBUTING.md" >"$P/CONTRIBUTING.md"
for h in core/views.h views/cql_view.h report/report.h graph/graph.h drawables/drawable.h platform/kernel/messages.h; do
    printf '/* planted */\n' >"$P/include/$h"
done
printf '/* planted */\n' >"$P/include/platform/toolkit.h"
printf '/* planted */\n' >"$P/include/platform/layout.h"
printf '/* planted */\n' >"$P/include/platform/kernel.h"
# Up the order, between peers, into the toolkit from the kernel, and a name
# that is no file: each must be named.
printf '#include "views/cql_view.h"\n#include "core/views.h"\n' >"$P/core/up.cpp"
printf '#include "platform/layout.h"\n' >"$P/platform/cql/peer.cpp"
printf '#include "platform/toolkit.h"\n' >"$P/platform/kernel/up.cpp"
printf '#include "core/missing.h"\n' >"$P/interaction/missing.cpp"
printf '#include "core/views.h"\n' >"$P/newfolder/a.cpp"
# Allowed: down the order, inside a layer, a named exception, system headers.
printf '  #  include "core/views.h"\n#include "drawables/drawable.h"\n#include <vector>\n' >"$P/views/down.cpp"
printf '#include "platform/kernel/messages.h"\n#include "platform/kernel.h"\n' >"$P/platform/kernel/inside.cpp"
printf '#include "report/report.h"\n' >"$P/drawables/excepted.cpp"
printf '#include "views/cql_view.h"\n' >"$P/tests/anything.cpp"
(cd "$P" && python3 "$SRC/tests/scripts/include_order.py" "$P" core/up.cpp platform/cql/peer.cpp platform/kernel/up.cpp \
    interaction/missing.cpp newfolder/a.cpp views/down.cpp platform/kernel/inside.cpp drawables/excepted.cpp) \
    >"$T/planted.out" 2>&1
status=$?
[ "$status" = 1 ] || { echo "FAIL: the check ends with status $status on the planted tree"; fail=1; }
for want in 'core/up.cpp:1: core -> views runs up the order' \
    'platform/cql/peer.cpp:1: platform/cql -> platform/layout runs between peers' \
    'platform/kernel/up.cpp:1: platform/kernel -> platform/toolkit runs up the order' \
    'interaction/missing.cpp:1: "core/missing.h" names no file of the tree' \
    'newfolder/a.cpp: its module newfolder is in no layer'; do
    grep -qF "FAIL: $want" "$T/planted.out" || { echo "FAIL: the check does not say: $want"; fail=1; }
done
for good in core/up.cpp:2 views/down.cpp platform/kernel/inside.cpp drawables/excepted.cpp; do
    if grep -q "FAIL: $good" "$T/planted.out"; then echo "FAIL: the check names the allowed $good"; fail=1; fi
done
grep -q '1 by named exceptions, 5 failures' "$T/planted.out" || { echo "FAIL: the check's count"; fail=1; }
# The whole planted tree: a new folder is read, tests/ is not, and the
# exceptions that no include uses are named.
python3 "$SRC/tests/scripts/include_order.py" "$P" >"$T/whole.out" 2>&1
grep -q 'tests/anything' "$T/whole.out" && { echo "FAIL: the check reads tests/"; fail=1; }
grep -qF 'FAIL: newfolder/a.cpp: its module newfolder is in no layer' "$T/whole.out" ||
    { echo "FAIL: the check does not read a new folder"; fail=1; }
grep -qF 'FAIL: the exception graph -> report is used by no include' "$T/whole.out" ||
    { echo "FAIL: an unused exception is not named"; fail=1; }
if [ "$fail" != 0 ]; then cat "$T/planted.out" "$T/whole.out"; exit 1; fi

python3 "$SRC/tests/scripts/include_order.py" "$SRC" || fail=1
exit $fail

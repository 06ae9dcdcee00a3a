#!/bin/sh
# The example code base that the build writes with examples/make-sources.sh:
# the tables it computes are the ones committed in examples/data/, and every
# function's position (start, stop) in functions.tsv and structure.tsv spans
# exactly that function in its generated module, so that picking a row or a
# node in the example shows the right source.
set -u
SRC="${QUERY_SOURCE_DIR:?}"
OUT="${QUERY_BUILD_DIR:?}/examples"
fail=0
for t in functions.tsv structure.tsv; do
    if ! cmp -s "$OUT/$t" "$SRC/examples/data/$t"; then
        echo "FAIL tables: $OUT/$t differs from examples/data/$t"
        echo "  (after a change to functions.tsv: sh examples/make-sources.sh DIR && cp DIR/*.tsv examples/data/)"
        diff "$OUT/$t" "$SRC/examples/data/$t" | head -n 10
        fail=1
    fi
done
python3 - "$OUT" "$SRC/examples/data" <<'PY' || fail=1
import os, sys
out, data = sys.argv[1], sys.argv[2]
def rows(path):
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    head = lines[2].split("\t")
    names = [h.split(":")[0] for h in head]
    return [dict(zip(names, l.split("\t"))) for l in lines[3:] if l]
bad = 0
functions = rows(os.path.join(data, "functions.tsv"))
graph = [r for r in rows(os.path.join(data, "structure.tsv")) if r.get("type") == "1"]
modules = set()
for kind, table in (("functions.tsv", functions), ("structure.tsv", graph)):
    for r in table:
        path = os.path.join(out, r["module"])
        modules.add(r["module"])
        try:
            text = open(path, "rb").read()
        except OSError as e:
            print("FAIL %s: %s: %s" % (kind, r["name"], e)); bad += 1; continue
        span = text[int(r["start"]):int(r["stop"])]
        want = ("int %s(int n)\n{" % r["name"]).encode()
        if not span.startswith(want) or not span.endswith(b"\n}"):
            print("FAIL %s: %s %s-%s spans %r...%r" % (kind, r["module"], r["start"], r["stop"], span[:30], span[-10:]))
            bad += 1
if len(graph) != len(functions):
    print("FAIL structure.tsv: %d functions, functions.tsv has %d" % (len(graph), len(functions))); bad += 1
found = set("src/" + f for f in os.listdir(os.path.join(out, "src")))
if found != modules:
    print("FAIL sources: %s written, %s named" % (sorted(found), sorted(modules))); bad += 1
if not functions:
    print("FAIL functions.tsv: no functions"); bad += 1
sys.exit(1 if bad else 0)
PY
exit $fail

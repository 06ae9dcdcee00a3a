#!/bin/sh
# Benchmark (not a test): an HTML report of a 65520-row, 5-column table,
# written by the cql program (release build), against pandas'
# DataFrame.to_html of the same data. Needs Debian's python3-pandas.
# Prints the best of three runs of each, in seconds.
#   bench/bench_html.sh [BUILD_DIR]   (default build/release, built if needed)
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build/release}
if [ ! -x "$BUILD/cql" ]; then
    cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUERY_TESTS=OFF >/dev/null
    cmake --build "$BUILD" -j "$(nproc)" >/dev/null
fi
CQL=$(cd "$BUILD" && pwd)/cql
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT

# Names as analysed code has them, with characters that must be escaped.
/usr/bin/python3 - "$T/rows.tsv" <<'PY'
import sys
names = ["operator<", "vector<int>::push_back", "a&b", "std::map<K, V>::find", "\"quoted\"", "plain_name"]
with open(sys.argv[1], "w") as f:
    f.write("name\tmodule\tloc:integer\tcomplexity:integer\tcoverage:number\n")
    for i in range(65520):
        f.write("%s_%d\tsrc/module_%d.cpp\t%d\t%d\t%.2f\n" % (names[i % 6], i, i % 97, i % 500, i % 37, (i % 100) / 100.0))
PY
cat >"$T/load.cql" <<'CQL'
let t = load(QueryDataFile("rows.tsv"), "rows");
CQL
cat >"$T/report.cql" <<'CQL'
let t = load(QueryDataFile("rows.tsv"), "rows");
let r = ReportCreate("Rows", param("out"), "html");
TableReport(r, t, "All rows", ["name", "module", "loc", "complexity", "coverage"], ["30", "20", "8", "8", "8.2"], 0);
ReportEnd(r);
CQL

best() { # command...: best wall time of three runs
    b=""
    for _ in 1 2 3; do
        s=$(date +%s.%N); "$@" >/dev/null; e=$(date +%s.%N)
        t=$(echo "$e - $s" | bc)
        if [ -z "$b" ] || [ "$(echo "$t < $b" | bc)" = 1 ]; then b=$t; fi
    done
    echo "$b"
}
load=$(best "$CQL" --data-dir "$T" "$T/load.cql")
report=$(best "$CQL" --data-dir "$T" "$T/report.cql" out="$T/rep")
rows=$(grep -c '^<TR' "$T/rep_1.html")
pandas=$(/usr/bin/python3 - "$T/rows.tsv" "$T/pandas.html" <<'PY'
import sys, time
import pandas as pd
df = pd.read_csv(sys.argv[1], sep="\t", quoting=3)
best = None
for _ in range(3):
    s = time.perf_counter()
    df.to_html(sys.argv[2], escape=True, index=False)
    t = time.perf_counter() - s
    best = t if best is None or t < best else best
print("%.3f" % best)
PY
)
echo "rows in the report table (header included): $rows"
echo "cql, load only:               ${load} s"
echo "cql, load + HTML report:      ${report} s"
echo "HTML report alone (difference): $(echo "$report - $load" | bc) s"
echo "pandas DataFrame.to_html:     ${pandas} s"
echo "speed-up, report alone:       $(echo "scale=1; $pandas / ($report - $load)" | bc)x"
echo "speed-up, whole cql run:      $(echo "scale=1; $pandas / $report" | bc)x"

#!/bin/sh
# Benchmark (not a test): RTF reports against PostScript reports of the same
# content, written by the cql program (release build): a 65520-row, 5-column
# table, and the example report (examples/metrics.cql). Prints the best of
# three wall times of each and the size of each document.
#   bench/bench_rtf.sh [BUILD_DIR]   (default build/release, built if needed)
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build/release}
if [ ! -x "$BUILD/cql" ]; then
    cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUERY_TESTS=OFF >/dev/null
    cmake --build "$BUILD" -j "$(nproc)" >/dev/null
fi
CQL=$(cd "$BUILD" && pwd)/cql
SRC=$(pwd)
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT

/usr/bin/python3 - "$T/rows.tsv" <<'PY'
import sys
names = ["operator<", "vector<int>::push_back", "a&b", "std::map<K, V>::find", "{braced}", "plain_name"]
with open(sys.argv[1], "w") as f:
    f.write("name\tmodule\tloc:integer\tcomplexity:integer\tcoverage:number\n")
    for i in range(65520):
        f.write("%s_%d\tsrc/module_%d.cpp\t%d\t%d\t%.2f\n" % (names[i % 6], i, i % 97, i % 500, i % 37, (i % 100) / 100.0))
PY
cat >"$T/table.cql" <<'CQL'
let t = load(QueryDataFile("rows.tsv"), "rows");
let r = ReportCreate("Rows", param("out"), param("format"));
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
size() { stat -c %s "$1"; }

mkdir -p "$T/example/out"
example() { (cd "$T/example" && "$CQL" --data-dir "$SRC/examples/data" "$SRC/examples/metrics.cql" format="$1"); }

for format in ps rtf; do
    eval "table_$format=\$(best \"\$CQL\" --data-dir \"\$T\" \"\$T/table.cql\" out=\"\$T/table.$format\" format=$format)"
    eval "example_$format=\$(best example $format)"
done
printf '%-34s %10s %12s\n' "" "seconds" "bytes"
printf '%-34s %10s %12s\n' "65520-row table, PostScript" "$table_ps" "$(size "$T/table.ps")"
printf '%-34s %10s %12s\n' "65520-row table, RTF" "$table_rtf" "$(size "$T/table.rtf")"
printf '%-34s %10s %12s\n' "example report, PostScript" "$example_ps" "$(size "$T/example/out/metrics.ps")"
printf '%-34s %10s %12s\n' "example report, RTF" "$example_rtf" "$(size "$T/example/out/metrics.rtf")"
echo "RTF / PostScript time, table:   $(echo "scale=2; $table_rtf / $table_ps" | bc)"
echo "RTF / PostScript time, example: $(echo "scale=2; $example_rtf / $example_ps" | bc)"

#!/bin/sh
# Benchmark (not a test): MIF reports against PostScript reports of the same
# content, written by the cql program (release build):
#   - a 65520-row, 5-column table (TableReport), and one of half as many rows
#     to show how the peak grows;
#   - the example report examples/metrics.cql.
# For each: the best wall time of three runs, the peak resident size of the
# cql process and the size of the file written. A run that only loads the
# table is the baseline. The MIF writer holds its three sections in memory
# until the report ends, so its peak grows with the output; it must grow
# linearly (output size + a constant), never quadratically.
#   bench/bench_mif.sh [BUILD_DIR]   (default build/release, built if needed)
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build/release}
if [ ! -x "$BUILD/cql" ]; then
    cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUERY_TESTS=OFF >/dev/null
    cmake --build "$BUILD" -j6 >/dev/null
fi
CQL=$(cd "$BUILD" && pwd)/cql
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT

/usr/bin/python3 - "$T" <<'PY'
import sys
names = ["operator<", "vector<int>::push_back", "a&b", "std::map<K, V>::find", "\"quoted\"", "plain_name"]
for n in (32760, 65520):
    with open("%s/rows%d.tsv" % (sys.argv[1], n), "w") as f:
        f.write("name\tmodule\tloc:integer\tcomplexity:integer\tcoverage:number\n")
        for i in range(n):
            f.write("%s_%d\tsrc/module_%d.cpp\t%d\t%d\t%.2f\n" % (names[i % 6], i, i % 97, i % 500, i % 37, (i % 100) / 100.0))
PY
cat >"$T/load.cql" <<'CQL'
let t = load(QueryDataFile(param("rows")), "rows");
CQL
cat >"$T/table.cql" <<'CQL'
let t = load(QueryDataFile(param("rows")), "rows");
let r = ReportCreate("Rows", param("out"), param("format"));
TableReport(r, t, "All rows", ["name", "module", "loc", "complexity", "coverage"], ["30", "20", "8", "8", "8.2"], 0);
ReportEnd(r);
CQL
mkdir -p "$T/example/out"

# run NAME DIR ARGS...: best time of three runs, peak memory, output size.
/usr/bin/python3 - "$CQL" "$T" "$(pwd)" <<'PY'
import os, subprocess, sys, time
cql, tmp, root = sys.argv[1], sys.argv[2], sys.argv[3]

def measure(args, cwd):
    best, peak = None, 0
    for _ in range(3):
        start = time.perf_counter()
        p = subprocess.Popen(args, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        _, status, usage = os.wait4(p.pid, 0)
        elapsed = time.perf_counter() - start
        err = p.stderr.read().decode(errors="replace")
        p.stderr.close()
        if status != 0:
            sys.exit("failed: %s\n%s" % (" ".join(args), err))
        best = elapsed if best is None or elapsed < best else best
        peak = max(peak, usage.ru_maxrss)
    return best, peak

def row(name, args, cwd, out):
    t, kb = measure(args, cwd)
    size = os.path.getsize(out) / 1e6 if out else 0.0
    print("%-34s %8.3f s %9.1f MB peak %9.1f MB written" % (name, t, kb / 1024.0, size))
    return t, kb, size

data = ["--data-dir", tmp]
peaks = {}
for n in (32760, 65520):
    rows = "rows=rows%d.tsv" % n
    row("%d rows: load only" % n, [cql] + data + [tmp + "/load.cql", rows], tmp, None)
    for fmt in ("ps", "mif"):
        peaks[n, fmt] = row("%d rows: TableReport %s" % (n, fmt),
                            [cql] + data + [tmp + "/table.cql", rows, "out=" + tmp + "/rows", "format=" + fmt],
                            tmp, tmp + "/rows." + fmt)
# Linear growth: doubling the rows adds about the added output to the peak.
_, small, small_out = peaks[32760, "mif"]
_, big, big_out = peaks[65520, "mif"]
print("MIF peak growth 32760 -> 65520 rows: %.1f MB for %.1f MB more output" %
      ((big - small) / 1024.0, big_out - small_out))
ex = tmp + "/example"
for fmt in ("ps", "mif"):
    row("example report %s" % fmt,
        [cql, "--data-dir", root + "/examples/data", root + "/examples/metrics.cql", "format=" + fmt], ex,
        ex + "/out/metrics." + fmt)
PY

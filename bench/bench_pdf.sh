#!/bin/sh
# Benchmark (not a test): a PDF report of a 65520-row, 5-column table
# (TableReport) by a whole cql run, side by side with
#   - the PostScript report of the same table (what the PDF is made from), and
#   - GNU enscript on the same cells as plain fixed-width text, piped into
#     ps2pdf (Ghostscript's pdfwrite, as for the report).
# Each pair runs in turn under farm-bench (A B A B ..., median of the ratio),
# or, without it, best of three runs each. Then the sizes and page counts.
#   bench/bench_pdf.sh [BUILD_DIR] [RUNS]   (default build/release, 3 runs)
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build/release}
RUNS=${2:-3}
if [ ! -x "$BUILD/cql" ]; then
    cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUERY_TESTS=OFF >/dev/null
    cmake --build "$BUILD" -j6 >/dev/null
fi
CQL=$(cd "$BUILD" && pwd)/cql
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT

/usr/bin/python3 - "$T" <<'PY'
import random, sys
random.seed(12345)
verbs = ["read", "write", "scan", "parse", "check", "find", "make", "free"]
nouns = ["table", "row", "token", "node", "buffer", "entry", "path", "frame"]
with open(sys.argv[1] + "/rows.tsv", "w") as t, open(sys.argv[1] + "/rows.txt", "w") as p:
    t.write("name\tmodule\tloc:integer\tcomplexity:integer\tcoverage:number\n")
    for i in range(65520):
        name = "%s_%s_%d" % (random.choice(verbs), random.choice(nouns), i)
        module = "src/%s%d.c" % (random.choice(nouns), random.randrange(100))
        loc, cx, cov = random.randint(1, 400), random.randint(1, 40), random.randrange(10000) / 10000
        t.write("%s\t%s\t%d\t%d\t%.4f\n" % (name, module, loc, cx, cov))
        # The same cells as the report shows them, one line a row.
        p.write("%-24s %-16s %6d %4d %6.2f\n" % (name, module, loc, cx, cov))
PY
cat >"$T/table.cql" <<'CQL'
let t = load(QueryDataFile("rows.tsv"), "rows");
let r = ReportCreate("Rows", param("out"), param("format"));
if (not TableReport(r, t, "All rows", ["name", "module", "loc", "complexity", "coverage"], ["24", "16", "6", "4", "6.2"], 0)) { error("no table"); }
ReportEnd(r);
CQL

PDF="$CQL --data-dir $T $T/table.cql out=$T/rows format=pdf"
PS="$CQL --data-dir $T $T/table.cql out=$T/rows format=ps"
ENSCRIPT="sh -c 'enscript -q -B -p - $T/rows.txt | ps2pdf - $T/enscript.pdf'"
if command -v farm-bench >/dev/null 2>&1; then
    echo "== PDF report (A) against the PostScript report (B)"
    farm-bench -n "$RUNS" --timeout 1200 --vs "$PS" -- $PDF
    echo "== PDF report (A) against enscript | ps2pdf (B)"
    farm-bench -n "$RUNS" --timeout 1200 --vs "$ENSCRIPT" -- $PDF
else
    for name in PDF PS ENSCRIPT; do
        eval "command=\$$name"
        best=""
        for _ in $(seq "$RUNS"); do
            start=$(date +%s.%N)
            eval "$command" >/dev/null
            t=$(echo "$(date +%s.%N) - $start" | bc)
            if [ -z "$best" ] || [ "$(echo "$t < $best" | bc)" = 1 ]; then best=$t; fi
        done
        printf '%-9s best of %s: %8.3f s\n' "$name" "$RUNS" "$best"
    done
fi
# The outputs of the last runs.
[ -f "$T/rows.pdf" ] || eval "$PDF" >/dev/null
[ -f "$T/rows.ps" ] || eval "$PS" >/dev/null
[ -f "$T/enscript.pdf" ] || eval "$ENSCRIPT"
for f in rows.pdf rows.ps enscript.pdf; do
    pages=$(case $f in *.pdf) pdfinfo "$T/$f" | sed -n 's/^Pages: *//p' ;; *) grep -c '^%%Page:' "$T/$f" ;; esac)
    printf '%-13s %10d bytes %6d pages\n' "$f" "$(stat -c %s "$T/$f")" "$pages"
done

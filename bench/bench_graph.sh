#!/bin/sh
# Benchmark (not a test): our layered layout against Graphviz dot (Debian
# graphviz, installed when missing; run as a program, never linked) on random
# DAGs of 100, 300, 1,000, 3,000, 5,000 and 10,000 nodes with 1.5 links per node
# and on two #include graphs of header trees installed on this machine (the
# C++ standard library's, the C library's with the kernel's user headers).
# Prints one row per graph and flatten mode: our median time of five runs and
# dot's time, crossings, ranks, total link length in ranks and links drawn
# right to left, ours beside dot's, all measured by one counter.
# dot's figures are measured once per graph and kept in
# bench/graphs/dot_figures.tsv (dot takes seconds to minutes per graph; a graph
# missing there, or whose size changed, is run once and appended). The
# 10,000-node DAG is laid out by ours only: dot does not finish it in minutes.
# Last, whole cql runs write random DAGs of 10,000 and 50,000 nodes into a
# PostScript report with GraphReport (labels on, natural size within 32,000
# units): their elapsed time and peak memory.
#   bench/bench_graph.sh [BUILD_DIR] [MODES]   (default build/bench, the bench
#   preset's folder; modes 0,1,2)
set -eu
cd "$(dirname "$0")/.."
QUERY_EXTRA_PACKAGES="graphviz time" ./scripts/setup.sh
BUILD=${1:-build/bench}
MODES=${2:-0,1,2}
if [ "$BUILD" = build/bench ]; then
    cmake --preset bench >/dev/null
else
    cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUERY_TESTS=OFF -DQUERY_BENCH=ON >/dev/null
fi
cmake --build "$BUILD" -j "$(nproc)" --target bench_graph cql >/dev/null
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
for n in 100 300 1000 3000 5000 10000 50000; do "$BUILD/bench/bench_graph" --generate $n 1 "$T/dag$n.tsv"; done
python3 bench/graphs/include_graph.py "$T/cxx.tsv" cxx "C++ standard library headers" >/dev/null
python3 bench/graphs/include_graph.py "$T/libc.tsv" libc "C library and kernel user headers" >/dev/null
STORE=bench/graphs/dot_figures.tsv
"$BUILD/bench/bench_graph" --modes "$MODES" --repeat 5 --dot-store "$STORE" \
    "$T/cxx.tsv" "$T/libc.tsv" "$T/dag100.tsv" "$T/dag300.tsv" "$T/dag1000.tsv" "$T/dag3000.tsv" "$T/dag5000.tsv"
"$BUILD/bench/bench_graph" --modes "$MODES" --repeat 3 --dot-store "$STORE" --no-dot "$T/dag10000.tsv"
for n in 10000 50000; do
    /usr/bin/time -f "GraphReport, $n nodes: %e s, %M KB" "$BUILD/cql" bench/graphs/report.cql table="$T/dag$n.tsv" out="$T/report$n"
done

#!/bin/sh
# Benchmark (not a test): our layered layout against Graphviz dot (Debian
# graphviz, installed when missing; run as a program, never linked) on random
# DAGs of 250, 1,000 and 3,000 nodes with 1.5 links per node and on the
# example's #include graph. Prints layout time and link crossings of both.
#   bench/bench_graph.sh [BUILD_DIR] [MODE]   (default build/bench, the bench
#   preset's folder; mode 1)
set -eu
cd "$(dirname "$0")/.."
QUERY_EXTRA_PACKAGES="graphviz" ./scripts/setup.sh
BUILD=${1:-build/bench}
MODE=${2:-1}
if [ "$BUILD" = build/bench ]; then
    cmake --preset bench >/dev/null
else
    cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUERY_TESTS=OFF -DQUERY_BENCH=ON >/dev/null
fi
cmake --build "$BUILD" -j "$(nproc)" --target bench_graph >/dev/null
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
for n in 250 1000 3000; do "$BUILD/bench/bench_graph" --generate $n 1 "$T/dag$n.tsv"; done
sh examples/include-graph.sh "$T/includes.tsv" >/dev/null
"$BUILD/bench/bench_graph" --mode "$MODE" "$T/dag250.tsv" "$T/dag1000.tsv" "$T/dag3000.tsv" "$T/includes.tsv"

#!/bin/sh
# Builds bench_module_view in a Release build (the bench preset) and runs it
# on both modules, each in a process of its own, on the offscreen platform.
#   bench/bench_module_view.sh [RUNS]
set -e
cd "$(dirname "$0")/.."
cmake --preset bench >/dev/null
cmake --build --preset bench -j 3 --target bench_module_view
for module in source empty; do
    QT_QPA_PLATFORM=offscreen build/bench/bench/bench_module_view "$module" "$@"
done

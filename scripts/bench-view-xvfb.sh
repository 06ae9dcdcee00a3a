#!/bin/sh
# Runs bench_view (the result view with a 10000-line index and a 65520-row
# table) in a window on a virtual X server, in a Release build. Installs
# Debian xvfb when missing; the benchmark itself is no test.
set -e
cd "$(dirname "$0")/.."
QUERY_EXTRA_PACKAGES="${QUERY_EXTRA_PACKAGES} xvfb" ./scripts/setup.sh
BUILD=build/bench
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUERY_TESTS=OFF -DQUERY_BENCH=ON >/dev/null
cmake --build "$BUILD" -j 6 --target bench_view
exec xvfb-run -a -s "-screen 0 1280x900x24" "$BUILD/bench/bench_view" "$@"

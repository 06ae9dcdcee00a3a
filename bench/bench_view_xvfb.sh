#!/bin/sh
# Runs bench_view (the result view with a 10000-line index and a 65520-row
# table) in a window on a virtual X server, in a Release build. Installs
# Debian xvfb when missing; the benchmark itself is no test.
#   bench/bench_view_xvfb.sh [BENCH_VIEW_ARG...]   (builds with the bench preset)
set -e
cd "$(dirname "$0")/.."
QUERY_EXTRA_PACKAGES="${QUERY_EXTRA_PACKAGES} xvfb" ./scripts/setup.sh
BUILD=build/bench
cmake --preset bench >/dev/null
cmake --build --preset bench -j 6 --target bench_view
exec xvfb-run -a -s "-screen 0 1280x900x24" "$BUILD/bench/bench_view" "$@"

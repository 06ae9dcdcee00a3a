#!/bin/sh
# Builds libquery and cql (release) and runs the bundled example: a CQL file
# that reads the example data and writes a report into out/.
set -e
cd "$(dirname "$0")/.."
./scripts/setup.sh
BUILD=build/release
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUERY_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
mkdir -p out
"$BUILD/cql" --data-dir examples/data examples/metrics.cql "$@"

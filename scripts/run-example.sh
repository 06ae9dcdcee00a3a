#!/bin/sh
# Builds libquery and cql (the release preset: build/release) and runs the
# bundled example: a CQL file that reads the example data and writes a report
# into out/.
set -e
cd "$(dirname "$0")/.."
./scripts/setup.sh
BUILD=build/release
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
mkdir -p out
"$BUILD/cql" --data-dir examples/data examples/metrics.cql "$@"

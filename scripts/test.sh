#!/bin/sh
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test. Installs missing Debian packages first.
set -e
cd "$(dirname "$0")/.."
QUERY_EXTRA_PACKAGES="${QUERY_EXTRA_PACKAGES} postgresql opensp w3c-sgml-lib libreoffice-writer-nogui poppler-utils xvfb" ./scripts/setup.sh
BUILD=build/test
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DQUERY_SANITIZE=ON -DQUERY_TESTS=ON >/dev/null
cmake --build "$BUILD" -j "$(nproc)"
cd "$BUILD"
ctest --output-on-failure -j "$(nproc)" --timeout 600 "$@"

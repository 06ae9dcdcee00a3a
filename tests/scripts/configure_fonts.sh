#!/bin/sh
# Configuring without the print fonts' AFM files stops at once and names the
# Debian package that has them, instead of failing later in the build.
set -u
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
cmake -S "${QUERY_SOURCE_DIR:?}" -B "$T/build" -DQUERY_TESTS=OFF -DQUERY_AFM_DIR="$T/no-fonts" >"$T/out" 2>&1
status=$?
if [ "$status" = 0 ]; then echo "FAIL: configure succeeded without the AFM files"; cat "$T/out"; exit 1; fi
if ! grep -q "python-matplotlib-data" "$T/out"; then echo "FAIL: the package is not named:"; cat "$T/out"; exit 1; fi
if ! grep -q "$T/no-fonts/Courier.afm" "$T/out"; then echo "FAIL: the missing file is not named:"; cat "$T/out"; exit 1; fi
if [ -e "$T/build/Makefile" ]; then echo "FAIL: a build system was generated"; exit 1; fi
exit 0

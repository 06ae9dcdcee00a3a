#!/bin/sh
# Checks that the C and C++ sources are formatted as .clang-format says, with
# clang-format 14 (Debian 12's; other versions format differently). Lists each
# file that is not, with the count of its lines that clang-format would
# change, and fails when there is any; changes nothing.
#   scripts/check-format.sh [--diff] [FILE...]
# Without FILE, every committed *.c, *.cpp, *.h and *.hpp file (git ls-files).
# --diff also prints what clang-format would change. To format a file:
#   clang-format-14 -i FILE
set -eu
cd "$(dirname "$0")/.."
showdiff=0
if [ "${1:-}" = "--diff" ]; then showdiff=1; shift; fi
if command -v clang-format-14 >/dev/null 2>&1; then
    format=clang-format-14
else
    QUERY_EXTRA_PACKAGES="clang-format-14" ./scripts/setup.sh
    format=clang-format-14
fi
if [ $# -eq 0 ]; then
    set -- $(git ls-files '*.c' '*.cpp' '*.h' '*.hpp')
fi
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
bad=0
lines=0
for f in "$@"; do
    if ! "$format" --style=file "$f" >"$T/out" 2>"$T/err"; then
        echo "check-format: clang-format failed on $f:" >&2
        cat "$T/err" >&2
        exit 2
    fi
    if ! cmp -s "$f" "$T/out"; then
        n=$(diff "$f" "$T/out" | grep -c '^<' || true)
        echo "$f: $n lines not formatted"
        if [ "$showdiff" = 1 ]; then diff -u "$f" "$T/out" | sed "1,2s|$T/out|$f (formatted)|" || true; fi
        bad=$((bad + 1))
        lines=$((lines + n))
    fi
done
if [ "$bad" -gt 0 ]; then
    echo "check-format: $bad of $# files are not formatted ($lines lines); clang-format-14 -i FILE formats one" >&2
    exit 1
fi
echo "check-format: $# files formatted"

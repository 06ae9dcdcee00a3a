#!/bin/sh
# Every check, as CI runs it (.ci/run). Installs missing Debian packages
# first, then:
#   format    every committed C and C++ file formatted as .clang-format says
#             (scripts/check-format.sh, clang-format 14)
# and, each in a build folder of its own (CMakePresets.json):
#   sanitize  build/test: gcc, AddressSanitizer and UndefinedBehaviorSanitizer;
#             every test (ctest; arguments given to this script go to ctest)
#   clang     build/release-clang: a release build with clang and warnings as
#             errors, the tests and the benchmarks built; every test run
#             (the benchmarks are built, never timed)
#   fuzz      build/fuzz: every fuzz target built and run for
#             QUERY_FUZZ_SECONDS (30) on its corpus, two at a time
#             (fuzz/run-all.sh); any finding fails
# QUERY_TEST_STEPS picks steps (default "format sanitize clang fuzz"), e.g.
#   QUERY_TEST_STEPS=sanitize ./scripts/test.sh -R Golden
# Any failing step stops the script with a non-zero status; each step says
# how long it took.
set -e
cd "$(dirname "$0")/.."
steps=${QUERY_TEST_STEPS:-format sanitize clang fuzz}
for s in $steps; do
    case "$s" in
    format | sanitize | clang | fuzz) ;;
    *) echo "test.sh: unknown step \"$s\" in QUERY_TEST_STEPS (format, sanitize, clang, fuzz)" >&2; exit 2 ;;
    esac
done
extra="postgresql opensp w3c-sgml-lib libreoffice-writer-nogui poppler-utils xvfb"
case " $steps " in *" clang "* | *" fuzz "*) extra="$extra clang libclang-rt-14-dev" ;; esac
case " $steps " in *" format "*) extra="$extra clang-format-14" ;; esac
QUERY_EXTRA_PACKAGES="${QUERY_EXTRA_PACKAGES} $extra" ./scripts/setup.sh
jobs=$(nproc)
began=$(date +%s)

step() { # name: the time since the last step
    now=$(date +%s)
    echo "test.sh: step $1 took $((now - mark)) s"
}

for s in $steps; do
    mark=$(date +%s)
    echo "test.sh: step $s"
    case "$s" in
    format)
        sh scripts/check-format.sh
        ;;
    sanitize)
        cmake --preset test >/dev/null
        cmake --build --preset test -j "$jobs"
        ctest --preset test -j "$jobs" "$@"
        ;;
    clang)
        cmake --preset release-clang >/dev/null
        cmake --build --preset release-clang -j "$jobs"
        ctest --test-dir build/release-clang --output-on-failure --timeout 600 -j "$jobs"
        ;;
    fuzz)
        cmake --preset fuzz >/dev/null
        cmake --build --preset fuzz -j "$jobs"
        sh fuzz/run-all.sh build/fuzz "${QUERY_FUZZ_SECONDS:-30}" 2
        ;;
    esac
    step "$s"
done
echo "test.sh: all steps ($steps) passed in $(( $(date +%s) - began )) s"

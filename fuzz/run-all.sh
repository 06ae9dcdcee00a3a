#!/bin/sh
# Runs every fuzz target (fuzz/fuzz_*.cpp) for a while on its corpus, a few
# at a time, with fuzz/run.sh, and fails when any target finds something
# (a crash, a leak, a timeout, a sanitizer report) or does not run at all:
#   fuzz/run-all.sh BUILD_DIR [SECONDS [PARALLEL]]   (default 30 s, 2 at a time)
# BUILD_DIR is a build configured with -DQUERY_FUZZ=ON (cmake --preset fuzz
# gives build/fuzz). Each target's output goes to BUILD_DIR/fuzz-work/TARGET.log
# and its findings into BUILD_DIR/fuzz-work/TARGET/; a failing target's log
# tail and findings are printed. The random seed is fixed (QUERY_FUZZ_SEED,
# default 1), so that a run that fails fails again the same way.
set -eu
build=$(cd "$1" && pwd)
seconds=${2:-30}
parallel=${3:-2}
here=$(cd "$(dirname "$0")" && pwd)
seed=${QUERY_FUZZ_SEED:-1}
targets=$(cd "$here" && ls fuzz_*.cpp | sed 's/\.cpp$//')
mkdir -p "$build/fuzz-work"
rm -f "$build/fuzz-work/"*.status

# One target: its log, and its status in TARGET.status (the log is kept
# whatever happens, so that a failure can be read afterwards).
run_one() {
    t=$1
    log="$build/fuzz-work/$t.log"
    if [ ! -x "$build/fuzz/$t" ]; then
        echo "no program $build/fuzz/$t (build the fuzz targets first)" >"$log"
        echo 127 >"$build/fuzz-work/$t.status"
        return 0
    fi
    status=0
    sh "$here/run.sh" "$build" "$t" "$seconds" -seed="$seed" -print_final_stats=1 >"$log" 2>&1 || status=$?
    echo "$status" >"$build/fuzz-work/$t.status"
}

start=$(date +%s)
running=0
for t in $targets; do
    run_one "$t" &
    running=$((running + 1))
    if [ "$running" -ge "$parallel" ]; then
        wait
        running=0
    fi
done
wait

failed=""
for t in $targets; do
    status=$(cat "$build/fuzz-work/$t.status" 2>/dev/null || echo "?")
    log="$build/fuzz-work/$t.log"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    corpus=$(ls "$build/fuzz-work/$t/corpus" 2>/dev/null | wc -l)
    if [ "$status" = 0 ]; then
        echo "fuzz: $t ok: ${runs:-?} runs in ${seconds} s, corpus of $corpus inputs"
    else
        echo "fuzz: $t FAILED (status $status); the end of $log:"
        tail -n 40 "$log" | sed 's/^/    /'
        findings=$(ls "$build/fuzz-work/$t/" 2>/dev/null | grep -E '^(crash|leak|timeout|oom|slow-unit)-' || true)
        for f in $findings; do echo "    finding: $build/fuzz-work/$t/$f"; done
        failed="$failed $t"
    fi
done
echo "fuzz: $(echo $targets | wc -w) targets, ${seconds} s each, $parallel at a time: $(( $(date +%s) - start )) s"
if [ -n "$failed" ]; then
    echo "fuzz: FAILED:$failed" >&2
    exit 1
fi

#!/bin/sh
# Runs one fuzz target for a while in a work directory of its own:
#   fuzz/run.sh BUILD_DIR TARGET [SECONDS [LIBFUZZER_FLAG...]]
# BUILD_DIR is a build configured with -DQUERY_FUZZ=ON (CC=clang CXX=clang++).
# The corpus grows in BUILD_DIR/fuzz-work/TARGET/corpus, seeded from
# fuzz/corpus/<name> (TARGET without "fuzz_"); findings (crash-*, leak-*,
# timeout-*) land in BUILD_DIR/fuzz-work/TARGET/, and so do the files the
# target writes itself (TMPDIR is BUILD_DIR/fuzz-work/TARGET/tmp).
set -eu
build=$1
target=$2
seconds=${3:-60}
shift $(( $# < 3 ? $# : 3 ))
here=$(cd "$(dirname "$0")" && pwd)
work="$build/fuzz-work/$target"
mkdir -p "$work/corpus" "$work/tmp"
export TMPDIR="$work/tmp"
seeds="$here/corpus/${target#fuzz_}"
cd "$work"
exec "$build/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix="$work/" "$@" corpus $( [ -d "$seeds" ] && echo "$seeds" )

#!/bin/sh
# Runs the CQL scripts of bench/scripts side by side with Lua 5.4 and LuaJIT's
# interpreter (luajit -joff) under farm-bench, and prints its reports: rows
# of a table (t[i], for r in t, cell), number arithmetic, a loop of calls,
# list indexing, append, start-up, a large literal and for r in t.
# Needs a Release build (build/release/cql) and the Debian packages lua5.4 and
# luajit, which only this benchmark uses.
#   bench/bench_lua.sh [build/release/cql]
set -eu
cd "$(dirname "$0")/.."
CQL="${1:-build/release/cql}"
S=bench/scripts
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
python3 - "$T/rows.tsv" <<'PY'
import sys
with open(sys.argv[1], "w") as f:
    f.write("#@TITLE\tbenchmark\nnode1:integer\tname\tsize:number\tmodule\tnode2:integer\n")
    for i in range(1, 65521):
        f.write(f"{i}\tfunction number {i}\t{i % 1000}.5\tsrc/dir/file{i % 97}.c\t{i + 1}\n")
PY
python3 - "$T/rows10k.tsv" <<'PY'
import sys
with open(sys.argv[1], "w") as f:
    f.write("#@TITLE\tbenchmark\nnode1:integer\tname\tsize:number\tmodule\tnode2:integer\n")
    for i in range(1, 10001):
        f.write(f"{i}\tfunction number {i}\t{i % 1000}.5\tsrc/dir/file{i % 97}.c\t{i + 1}\n")
PY
# Reading a query's rows: the same 10,000-row table file, loaded by CQL and
# read into a Lua table of rows by bench/scripts/tsv.lua.
for b in rowindex rowloop cell; do
    echo "== $b: cql vs lua5.4"
    farm-bench -n 5 --timeout 300 --vs "lua5.4 $S/$b.lua $T/rows10k.tsv" -- "$CQL" "$S/$b.cql" "file=$T/rows10k.tsv"
done
echo "== float: cql vs lua5.4"
farm-bench -n 5 --timeout 300 --vs "lua5.4 $S/float.lua" -- "$CQL" "$S/float.cql"
for b in loop index append; do
    echo "== $b: cql vs lua5.4"
    farm-bench -n 5 --timeout 300 --vs "lua5.4 $S/$b.lua" -- "$CQL" "$S/$b.cql"
    echo "== $b: cql vs luajit -joff"
    farm-bench -n 5 --timeout 300 --vs "luajit -joff $S/$b.lua" -- "$CQL" "$S/$b.cql"
done
echo "== start-up: cql -e 'print(1);' vs lua5.4 -e 'print(1)'"
farm-bench -n 20 --vs "lua5.4 -e print(1)" -- "$CQL" -e 'print(1);'
echo "== literal of 1,000,000 integers: cql vs lua5.4"
python3 -c "print('let l = [' + ', '.join(map(str, range(1000000))) + '];\nprint(length(l));')" >"$T/lit.cql"
python3 -c "print('local l = {' + ', '.join(map(str, range(1000000))) + '}\nprint(#l)')" >"$T/lit.lua"
farm-bench -n 5 --timeout 300 --vs "lua5.4 $T/lit.lua" -- "$CQL" "$T/lit.cql"
echo "== for r in t over 65,520 rows vs loading the table alone"
farm-bench -n 5 --timeout 300 --vs "$CQL $S/load.cql file=$T/rows.tsv" -- "$CQL" "$S/rows.cql" "file=$T/rows.tsv"

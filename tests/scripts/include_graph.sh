#!/bin/sh
# The #include graph example: the generator's table, the report of its
# graphs by cql (PostScript and HTML), and Ghostscript reading the pages; a
# broken installed shapes file is reported by cql.
set -u
CQL="${QUERY_CQL:?}"
SRC="${QUERY_SOURCE_DIR:?}"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail=0
check() { # name expected-status actual-status
    if [ "$2" != "$3" ]; then echo "FAIL $1: status $3, expected $2"; cat "$T/err" 2>/dev/null; fail=1; fi
}
sh "$SRC/examples/include-graph.sh" "$T/includes.tsv" >"$T/said"; check generate 0 $?
# The count it tells is the count of rows that cql loads (no header line).
rows=$("$CQL" -e "print(length(load(\"$T/includes.tsv\", \"i\")));" 2>"$T/err")
grep -qx "include-graph: $rows rows in $T/includes.tsv" "$T/said" || { echo "FAIL generate: said"; cat "$T/said"; echo "for $rows rows"; fail=1; }
grep -q '^[0-9][0-9]*	graph/graph.cpp	0	' "$T/includes.tsv" || { echo "FAIL generate: graph/graph.cpp has no links"; fail=1; }
cd "$T" && mkdir -p out
"$CQL" --data-dir "$T" "$SRC/examples/includes.cql" >"$T/stdout" 2>"$T/err"; check report 0 $?
labels=$(grep -c ') [0-9-]* [0-9-]* Label$' out/includes.ps)
[ "$labels" -gt 100 ] || { echo "FAIL report: only $labels labels"; fail=1; }
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage out/includes.ps >"$T/gs" 2>&1; check ghostscript 0 $?
"$CQL" --data-dir "$T" "$SRC/examples/includes.cql" format=html >"$T/stdout" 2>"$T/err"; check html 0 $?
ls out/*.eps >/dev/null 2>&1 || { echo "FAIL html: no graph pictures"; fail=1; }

# A broken shapes file: located on standard error, status 1, the run goes on.
mkdir -p "$T/home/data/query"
cp -r "${QUERY_HOME:?}/data/query/." "$T/home/data/query/"
printf 'QUERY_ICONS VERSION 1\nICON 0\nLINE ({0, 0}\n' >"$T/home/data/query/shapes/query.shapes"
QUERY_HOME="$T/home" "$CQL" -e 'message("ran");' >"$T/stdout" 2>"$T/err"; check shapes 1 $?
grep -q 'query.shapes:4:1: ' "$T/err" || { echo "FAIL shapes: no location"; cat "$T/err"; fail=1; }
grep -q ran "$T/err" || { echo "FAIL shapes: the run did not go on"; fail=1; }
exit $fail

#!/bin/sh
# Benchmark (not a test): 1,000,000 rows of 4 columns (int4, int8, float8,
# text) from a PostgreSQL server into a CQL table by a whole cql run
#     cql --db URI -e 'let t = sql("SELECT a, b, c, d FROM m"); print(length(t));'
# against psql reading the same rows
#     psql -X -At -c 'SELECT a, b, c, d FROM m' >/dev/null
# on the same warm server (its own cluster in a temporary directory, on a Unix
# socket, made and removed by tests/support/pg_server.sh). The two run in turn,
# A B A B ..., RUNS pairs after one warm-up pair; printed: each one's median
# wall time and the median of the pairs' ratios. Then peak memory (maximum
# resident set, /usr/bin/time -v) of the cql run against the same table read
# with load() from a TSV file, and of a cql run that does nothing.
#   bench/bench_pg.sh [BUILD_DIR] [RUNS]   (default build/release, 9 pairs)
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build/release}
RUNS=${2:-9}
if [ ! -x "$BUILD/cql" ]; then
    cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DQUERY_TESTS=OFF >/dev/null
    cmake --build "$BUILD" -j4 >/dev/null
fi
CQL=$(cd "$BUILD" && pwd)/cql
T=$(mktemp -d)
STATE=$T/server
trap 'sh tests/support/pg_server.sh stop "$STATE"; rm -rf "$T"' EXIT
sh tests/support/pg_server.sh start "$STATE"
DIR=$(cat "$STATE")
PSQL=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r | head -1)/psql
[ -x "$PSQL" ] || PSQL=psql
export PGPASSWORD=cql-test-secret
URI="postgresql://cqltest@/cql?host=$DIR"
"$PSQL" -X -q -h "$DIR" -U cqltest -d cql -c "
    CREATE TABLE m AS SELECT g AS a, g::int8 * 3 AS b, g / 7.0::float8 AS c, 'name_' || g AS d
    FROM generate_series(1, 1000000) g;
    ANALYZE m;"
QUERY='SELECT a, b, c, d FROM m'

# Wall seconds of one run of a command (a shell text).
wall() {
    start=$(date +%s.%N)
    sh -c "$1" >/dev/null
    echo "$(date +%s.%N) - $start" | bc
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

A="'$CQL' --db '$URI' -e 'let t = sql(\"$QUERY\"); print(length(t));'"
B="'$PSQL' -X -At -h '$DIR' -U cqltest -d cql -c '$QUERY' >/dev/null"
wall "$A" >/dev/null
wall "$B" >/dev/null
: >"$T/a"
: >"$T/b"
: >"$T/ratio"
for _ in $(seq "$RUNS"); do
    a=$(wall "$A")
    b=$(wall "$B")
    echo "$a" >>"$T/a"
    echo "$b" >>"$T/b"
    echo "$a / $b" | bc -l >>"$T/ratio"
done
printf 'cql sql() into a table   median %.3f s wall (%s runs)\n' "$(median <"$T/a")" "$RUNS"
printf 'psql -At > /dev/null     median %.3f s wall\n' "$(median <"$T/b")"
printf 'cql / psql               median of pair ratios %.3f\n' "$(median <"$T/ratio")"

# Peak memory: the server's rows against the same table loaded from TSV.
{
    printf 'a:integer\tb:integer\tc:number\td\n'
    "$PSQL" -X -At -F "$(printf '\t')" -h "$DIR" -U cqltest -d cql -c "$QUERY"
} >"$T/m.tsv"
peak() { # maximum resident set of a command, in MiB
    /usr/bin/time -v sh -c "exec $1" 2>&1 >/dev/null | awk '/Maximum resident set size/ { printf "%.1f", $NF / 1024 }'
}
server=$(peak "$A")
loaded=$(peak "'$CQL' -e 'let t = load(\"$T/m.tsv\"); print(length(t));'")
empty=$(peak "'$CQL' -e 'print(1);'")
printf 'peak: sql() %s MiB, load() of the TSV (%s bytes) %s MiB, an empty run %s MiB; sql/load %.2f\n' \
    "$server" "$(stat -c %s "$T/m.tsv")" "$loaded" "$empty" "$(echo "$server / $loaded" | bc -l)"

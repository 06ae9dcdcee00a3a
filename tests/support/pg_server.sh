#!/bin/sh
# A PostgreSQL server of the tests' own: pg_server.sh start|stop STATE
#
# start: a fresh cluster in a new temporary directory (initdb, then pg_ctl),
# listening on a Unix socket in that directory only (no TCP), with
# scram-sha-256 for every connection. Run as root, the cluster belongs to the
# unprivileged user QUERY_PG_USER (default postgres), since initdb refuses
# root; the directory is one that user can reach. Roles: cqladmin (the
# superuser, which makes the tables) and cqltest, the owner of the test
# tables, with the password cql-test-secret (tests connect as cqltest). The
# file STATE gets the directory (socket directory = the directory), for the
# tests and for stop.
# stop: stops the cluster named in STATE and removes its directory; a start
# first stops whatever an earlier run (killed before its stop) left.
set -eu
what=${1:?start or stop}
state=${2:?state file}
pguser=${QUERY_PG_USER:-postgres}

bindir() {
    for d in "${QUERY_PG_BIN:-}" $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
        if [ -n "$d" ] && [ -x "$d/initdb" ]; then echo "$d"; return; fi
    done
    command -v initdb >/dev/null 2>&1 && { dirname "$(command -v initdb)"; return; }
    echo "pg_server: no initdb (Debian: apt-get install postgresql)" >&2
    exit 1
}
BIN=$(bindir)

as_owner() { # runs a command as the cluster's owner
    if [ "$(id -u)" = 0 ]; then runuser -u "$pguser" -- "$@"; else "$@"; fi
}

stop() {
    [ -f "$state" ] || return 0
    dir=$(cat "$state")
    if [ -n "$dir" ] && [ -d "$dir/data" ]; then
        as_owner "$BIN/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    case "$dir" in */cql-pg.*) rm -rf "$dir" ;; esac
    rm -f "$state"
}

if [ "$what" = stop ]; then
    stop
    exit 0
fi
stop

# Run as root, the cluster's owner must reach the directory: TMPDIR only if
# it can, else /tmp.
base=${TMPDIR:-/tmp}
if [ "$(id -u)" = 0 ] && ! runuser -u "$pguser" -- test -w "$base" -a -x "$base"; then base=/tmp; fi
dir=$(mktemp -d "$base/cql-pg.XXXXXX")
echo "$dir" >"$state"
chmod 755 "$dir"
if [ "$(id -u)" = 0 ]; then chown "$pguser" "$dir"; fi
printf 'cql-admin-secret\n' >"$dir/pw"
if [ "$(id -u)" = 0 ]; then chown "$pguser" "$dir/pw"; fi
chmod 600 "$dir/pw"
as_owner "$BIN/initdb" -D "$dir/data" -U cqladmin --pwfile="$dir/pw" --auth=scram-sha-256 \
    --no-sync -E UTF8 --locale=C >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
cat >>"$dir/data/postgresql.conf" <<EOF
listen_addresses = ''
unix_socket_directories = '$dir'
fsync = off
synchronous_commit = off
full_page_writes = off
shared_buffers = 32MB
max_connections = 20
EOF
as_owner "$BIN/pg_ctl" -D "$dir/data" -l "$dir/log" -w -t 30 start >/dev/null || { cat "$dir/log" >&2; exit 1; }

PGPASSWORD=cql-admin-secret "$BIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir" -U cqladmin -d postgres <<'EOF'
CREATE ROLE cqltest LOGIN PASSWORD 'cql-test-secret';
CREATE DATABASE cql OWNER cqltest;
EOF
PGPASSWORD=cql-test-secret "$BIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir" -U cqltest -d cql <<'EOF'
-- One row of every kind of column, and one of NULLs.
CREATE TABLE types (i2 int2, i4 int4, i8 int8, f4 float4, f8 float8, nu numeric, b bool, t text,
                    v varchar(10), c char(3), n name, ch "char", d date, ts timestamp, j json, u uuid);
INSERT INTO types VALUES (-32768, 2147483646, -2147483648, 1.5, -0.25, 12.125, true, 'text', 'varchar', 'ab',
                          'a_name', 'x', '2024-02-29', '2024-02-29 13:14:15', '{"a": [1, 2]}',
                          'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11');
INSERT INTO types VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                          NULL, NULL);
CREATE TABLE big (name text, v int8);
INSERT INTO big VALUES ('fits', 2147483646), ('low', -2147483648), ('high', 2147483647),
                       ('huge', 9223372036854775807), ('under', -2147483649);
-- Rows that every write test tries to change.
CREATE TABLE keep (a int4 PRIMARY KEY, s text);
INSERT INTO keep VALUES (1, 'one'), (2, 'two'), (3, 'three');
CREATE SEQUENCE counter;
CREATE FUNCTION writes() RETURNS int LANGUAGE sql AS 'INSERT INTO keep VALUES (99, ''x'') RETURNING a';
-- Tables of the row limit of table reports.
CREATE TABLE rows65520 AS SELECT g AS n FROM generate_series(0, 65519) g;
CREATE TABLE rows100000 AS SELECT g AS n FROM generate_series(0, 99999) g;
EOF

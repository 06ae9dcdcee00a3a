#!/bin/sh
# A WAL-mode database given with --db: read beside a writer that keeps
# writing, and read in a directory that refuses its -shm and -wal files.
#
# The read-only directory is a read-only bind mount in a mount namespace of
# the test's own (unshare -m, as root; the mount goes with the namespace).
# Run by a user who is not root, a directory without write permission
# refuses the files the same way. Root without the right to mount (a
# container without CAP_SYS_ADMIN) cannot be refused by permissions: that
# part is then skipped and says so.
set -u
CQL="${QUERY_CQL:?}"
T=$(mktemp -d) || exit 1
fail=0
writer=""
cleanup() {
    [ -n "$writer" ] && kill "$writer" 2>/dev/null
    chmod -R u+w "$T" 2>/dev/null
    rm -rf "$T"
}
trap cleanup EXIT
check() { # name expected-status actual-status
    if [ "$2" != "$3" ]; then echo "FAIL $1: status $3, expected $2"; fail=1; fi
}
contains() { # name file text
    if ! grep -qF -- "$3" "$2"; then echo "FAIL $1: $2 lacks '$3':"; cat "$2"; fail=1; fi
}
lacks() { # name file text
    if grep -qF -- "$3" "$2"; then echo "FAIL $1: $2 has '$3':"; cat "$2"; fail=1; fi
}

# A writer that keeps the database in WAL mode with its rows in the -wal file
# (no checkpoints), adds a row every 20 ms and notes how many it committed.
mkdir "$T/rw"
cat >"$T/writer.py" <<'EOF'
import os, sqlite3, sys, time
db, count, stop = sys.argv[1:4]
c = sqlite3.connect(db, isolation_level=None)
c.execute("PRAGMA journal_mode=WAL")
c.execute("PRAGMA wal_autocheckpoint=0")
c.execute("CREATE TABLE t (n INTEGER)")
c.execute("BEGIN")
for i in range(100):
    c.execute("INSERT INTO t VALUES (?)", (i,))
c.execute("COMMIT")
n = 100
while not os.path.exists(stop):
    open(count + ".tmp", "w").write(str(n))
    os.replace(count + ".tmp", count)
    c.execute("INSERT INTO t VALUES (?)", (n,))
    n += 1
    time.sleep(0.02)
EOF
python3 "$T/writer.py" "$T/rw/w.db" "$T/count" "$T/stop" &
writer=$!
i=0
while [ ! -s "$T/count" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i + 1)); done
[ -s "$T/count" ] || { echo "FAIL writer: did not start"; exit 1; }

# Beside the writer: the rows in its -wal file are seen, a later run sees
# more, no warning, and the writer goes on writing.
count_text='print(length(sql("SELECT n FROM t")));'
"$CQL" --db "$T/rw/w.db" -e "$count_text" >"$T/out1" 2>"$T/err"; check beside 0 $?
lacks beside "$T/err" "WAL mode"
sleep 0.2
"$CQL" --db "$T/rw/w.db" -e "$count_text" >"$T/out2" 2>"$T/err"; check beside-again 0 $?
first=$(cat "$T/out1"); second=$(cat "$T/out2")
if [ "${first:-0}" -lt 100 ] || [ "${second:-0}" -le "$first" ]; then
    echo "FAIL beside: counts $first then $second (at least 100, then more)"; fail=1
fi
before=$(cat "$T/count"); sleep 0.2; after=$(cat "$T/count")
[ "$after" -gt "$before" ] || { echo "FAIL beside: the writer stopped at $before"; fail=1; }
touch "$T/stop"; wait "$writer"; writer=""

# A copy of the database file alone, its rows left behind in the -wal file.
mkdir "$T/sealed" && cp "$T/rw/w.db" "$T/sealed/"
# A database that a writer keeps writing, in a directory that becomes
# read-only for the reading runs (the writer holds its -shm and -wal open).
mkdir "$T/live"
rm -f "$T/count" "$T/stop"
python3 "$T/writer.py" "$T/live/w.db" "$T/count" "$T/stop" &
writer=$!
i=0
while [ ! -s "$T/count" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i + 1)); done

# The runs in read-only directories: $T/sealed and $T/live are mounted on
# themselves read-only, or their write permission is taken away.
readonly_runs() {
    db=$T/sealed/w.db
    # Only the database file: opened immutable with a warning.
    "$CQL" --db "$db" -e 'print(length(sql("SELECT name FROM sqlite_master")));' >"$T/out" 2>"$T/err"
    check ro-file 0 $?
    contains ro-file "$T/err" "is in WAL mode in a directory where its -shm and -wal files cannot be made"
    contains ro-file "$T/out" "0"
    # sql(file, query) reaches the file the same way.
    "$CQL" -e "print(length(sql(\"$db\", \"SELECT name FROM sqlite_master\")));" >"$T/out" 2>"$T/err"
    check ro-file-call 0 $?
    contains ro-file-call "$T/err" "is in WAL mode"
    # Beside the writer: read-only through its -shm and -wal, no warning,
    # the writer's rows seen, and more of them a moment later.
    "$CQL" --db "$T/live/w.db" -e "$count_text" >"$T/out1" 2>"$T/err"; check ro-live 0 $?
    lacks ro-live "$T/err" "WAL mode"
    sleep 0.2
    "$CQL" -e "print(length(sql(\"$T/live/w.db\", \"SELECT n FROM t\")));" >"$T/out2" 2>"$T/err"
    check ro-live-call 0 $?
    first=$(cat "$T/out1"); second=$(cat "$T/out2")
    if [ "${first:-0}" -lt 100 ] || [ "${second:-0}" -le "$first" ]; then
        echo "FAIL ro-live: counts $first then $second (at least 100, then more)"; fail=1
    fi
}

ro_mount() { # true when this process may mount a directory read-only
    unshare -m sh -c "mount --bind '$T/sealed' '$T/sealed' && mount -o remount,bind,ro '$T/sealed'" 2>/dev/null
}

if [ "$(id -u)" = 0 ]; then
    if ro_mount; then
        # Each run in a namespace of its own where both directories are read-only.
        cat >"$T/cql-ro" <<EOF
#!/bin/sh
exec unshare -m sh -c 'for d in "$T/sealed" "$T/live"; do mount --bind "\$d" "\$d" && mount -o remount,bind,ro "\$d" || exit 99; done; exec "\$@"' x "$CQL" "\$@"
EOF
        chmod +x "$T/cql-ro"
        CQL="$T/cql-ro" readonly_runs
        # Refused for real: nothing can be made in a mounted directory.
        unshare -m sh -c "mount --bind '$T/live' '$T/live' && mount -o remount,bind,ro '$T/live' && ! touch '$T/live/probe' 2>/dev/null" ||
            { echo "FAIL ro-mount: the mounted directory takes new files"; fail=1; }
    else
        echo "SKIP read-only directory: running as root without the right to mount (unshare -m failed), and permissions do not refuse root"
    fi
else
    chmod a-w "$T/sealed" "$T/live"
    readonly_runs
    chmod u+w "$T/sealed" "$T/live"
fi
ls "$T/sealed" | grep -q -- '-shm\|-wal' && { echo "FAIL ro-dir: files made beside the database"; fail=1; }
touch "$T/stop"; wait "$writer"; writer=""

# A file that is no database is refused whatever its directory allows.
printf 'not a database at all, just some text..' >"$T/rw/junk.db"
"$CQL" --db "$T/rw/junk.db" -e 'print(1);' >"$T/out" 2>"$T/err"; check junk 1 $?
contains junk "$T/err" "cannot open the database"
exit $fail

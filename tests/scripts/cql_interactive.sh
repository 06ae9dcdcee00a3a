#!/bin/sh
# cql --interactive: the result view on the offscreen platform, snapshots,
# picking a line, the streams, and a clear refusal without any display.
set -u
CQL="${QUERY_CQL:?}"
SRC="${QUERY_SOURCE_DIR:?}"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail=0
check() { # name expected-status actual-status
    if [ "$2" != "$3" ]; then echo "FAIL $1: status $3, expected $2"; cat "$T/err" 2>/dev/null; fail=1; fi
}
contains() { # name file text
    if ! grep -qF -- "$3" "$2"; then echo "FAIL $1: $2 lacks '$3':"; cat "$2"; fail=1; fi
}
lines() { # name file count
    n=$(wc -l <"$2")
    if [ "$n" != "$3" ]; then echo "FAIL $1: $2 has $n lines, expected $3:"; cat "$2"; fail=1; fi
}

# Batch runs never load the window system.
if ldd "$CQL" | grep -q Qt6; then echo "FAIL batch: cql links Qt"; fail=1; fi

# No display and no offscreen platform: one line, status 1.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$CQL" --interactive -e 'print(1);' >"$T/out" 2>"$T/err"
check nodisplay 1 $?
lines nodisplay "$T/err" 1; contains nodisplay "$T/err" "cql: no display"
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:97 "$CQL" --interactive -e 'print(1);' >"$T/out" 2>"$T/err"
check noserver 1 $?
lines noserver "$T/err" 1; contains noserver "$T/err" "cannot connect"

# The example in the offscreen window, line 2 picked, a snapshot written;
# print output on stdout, every message on stderr, nothing waits.
mkdir -p "$T/run/out" "$T/snap"
cd "$T/run"
QT_QPA_PLATFORM=offscreen "$CQL" --interactive --select 2 --snapshot "$T/snap" \
    --data-dir "$SRC/examples/data" "$SRC/examples/metrics.cql" >"$T/out" 2>"$T/err"
check snapshot 0 $?
contains snapshot "$T/err" "Functions in the example data: 240"
if ! head -c 4 "$T/snap/cqlView.png" | grep -q PNG; then echo "FAIL snapshot: no PNG"; fail=1; fi
QT_QPA_PLATFORM=offscreen "$CQL" --interactive --snapshot "$T/snap" -e 'print(6 * 7); message("note");' \
    >"$T/out" 2>"$T/err"
check streams 0 $?
contains streams "$T/out" "42"; contains streams "$T/err" "note"
if grep -q note "$T/out"; then echo "FAIL streams: message on stdout"; fail=1; fi

# Menus of the CQL path: the example menus load without a problem; a broken
# action file in MENU_PATH is reported with its line and column, and the run
# still happens.
QT_QPA_PLATFORM=offscreen "$CQL" --interactive --snapshot "$T/snap" --data-dir "$SRC/examples/data" \
    --cql-path "$SRC/examples/menus;$SRC/data/query/menus" "$SRC/examples/menus/Functions/largest.cql" \
    >"$T/out" 2>"$T/err"
check menus 0 $?
if grep -q QueryMenu "$T/err"; then echo "FAIL menus: a problem reported"; cat "$T/err"; fail=1; fi
mkdir -p "$T/m/sub"
printf 'MENU M\n  ENTRY A NOSUCH\n  ENTRY B MESSAGE b\nEND\n' >"$T/m/bad.menu"
printf 'print(1);' >"$T/m/sub/q.cql"
ln -s "$T/m" "$T/m/sub/loop"
QT_QPA_PLATFORM=offscreen "$CQL" --interactive --snapshot "$T/snap" --option MENU_PATH="$T/m;$T/none.menu" \
    -e 'print(5);' >"$T/out" 2>"$T/err"
check badmenu 1 $?
contains badmenu "$T/err" "$T/m/bad.menu:2:11: error: unknown command \"NOSUCH\""
contains badmenu "$T/err" "menu: cannot open the file \"$T/none.menu\": No such file or directory."
contains badmenu "$T/out" "5"

# The example tied to its source: picking the graph line shows the graph
# view (hidden until then), and only the views in use are written.
rm -rf "$T/snap2"; mkdir -p "$T/snap2"
QT_QPA_PLATFORM=offscreen "$CQL" --interactive --select 2 --snapshot "$T/snap2" \
    --data-dir "$SRC/examples/data" --source-dir "${QUERY_BUILD_DIR:?}/examples" "$SRC/examples/functions.cql" \
    >"$T/out" 2>"$T/err"
check sourceviews 0 $?
for v in cqlView callView; do
    if ! head -c 4 "$T/snap2/$v.png" 2>/dev/null | grep -q PNG; then echo "FAIL sourceviews: no $v.png"; fail=1; fi
done
if [ -e "$T/snap2/moduleView.png" ]; then echo "FAIL sourceviews: the module view was shown unused"; fail=1; fi

# Usage errors.
"$CQL" --snapshot "$T/snap" -e 'print(1);' >"$T/out" 2>"$T/err"; check needsinteractive 2 $?
"$CQL" --interactive --select 0 -e 'print(1);' >"$T/out" 2>"$T/err"; check badselect 2 $?
# --snapshot makes its directory and the parents, as mkdir -p does; a file
# in the way is a usage error.
QT_QPA_PLATFORM=offscreen "$CQL" --interactive --snapshot "$T/new/deep" -e 'print(1);' >"$T/out" 2>"$T/err"
check mkdir 0 $?
if ! head -c 4 "$T/new/deep/cqlView.png" 2>/dev/null | grep -q PNG; then echo "FAIL mkdir: no snapshot in the new directory"; fail=1; fi
QT_QPA_PLATFORM=offscreen "$CQL" --interactive --snapshot "$T/out/x" -e 'print(1);' >"$T/o2" 2>"$T/err"; check notdir 2 $?
contains notdir "$T/err" "--snapshot: cannot make the directory \"$T/out/x\""
"$CQL" --help | grep -q -- "--snapshot DIR" || { echo "FAIL help: no --snapshot"; fail=1; }
exit $fail

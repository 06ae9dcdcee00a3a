#!/bin/sh
# cql --interactive as the only client of an X server that resets when its
# last client leaves (Xvfb without -noreset): 20 starts in a row, each one
# must connect (the display check and the window system's start share the
# server without a gap in between).
set -u
CQL="${QUERY_CQL:?}"
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "FAIL: Xvfb is missing (the test script installs the package xvfb)"
    exit 1
fi
T=$(mktemp -d)
XPID=
cleanup() {
    [ -n "$XPID" ] && kill "$XPID" 2>/dev/null && wait "$XPID" 2>/dev/null
    rm -rf "$T"
}
trap cleanup EXIT
# A free display number.
n=140
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 800x600x24 -nolisten tcp >"$T/xvfb.log" 2>&1 &
XPID=$!
i=0
while [ ! -S "/tmp/.X11-unix/X$n" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
if [ ! -S "/tmp/.X11-unix/X$n" ]; then echo "FAIL: Xvfb :$n did not start"; cat "$T/xvfb.log"; exit 1; fi
mkdir -p "$T/snap"
# On a real X server Qt talks to the session bus, whose library keeps a
# buffer that the leak checker of sanitizer builds would report.
printf 'leak:libdbus-1.so\n' >"$T/lsan.supp"
LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$T/lsan.supp"
export LSAN_OPTIONS
fail=0
k=1
while [ $k -le 20 ]; do
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$n" "$CQL" --interactive --snapshot "$T/snap" \
        -e 'print(1);' >"$T/out" 2>"$T/err"
    rc=$?
    if [ $rc -ne 0 ]; then echo "FAIL start $k: status $rc"; cat "$T/err"; fail=1; fi
    k=$((k + 1))
done
[ $fail -eq 0 ] && echo "20 starts connected"
exit $fail

#!/bin/sh
# Files that are not what they should be: installed data that is a pipe or a
# device is refused without reading it; a program named by the user may be a
# pipe or standard input, never a device such as /dev/zero.
set -u
CQL="${QUERY_CQL:?}"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail=0
check() { # name expected-status actual-status
    if [ "$2" != "$3" ]; then echo "FAIL $1: status $3, expected $2"; cat "$T/err" 2>/dev/null; fail=1; fi
}
contains() { # name file text
    if ! grep -qF -- "$3" "$2"; then echo "FAIL $1: $2 lacks '$3':"; cat "$2"; fail=1; fi
}

# The installed node shapes as a FIFO without a writer, and as /dev/zero:
# refused at once with the reason, and the run goes on (a time limit shows a
# hang as status 124).
mkdir -p "$T/home/data/query"
cp -r "${QUERY_HOME:?}/data/query/." "$T/home/data/query/"
shapes="$T/home/data/query/shapes/query.shapes"
rm -f "$shapes"; mkfifo "$shapes"
QUERY_HOME="$T/home" timeout 20 "$CQL" -e 'message("ran");' >"$T/out" 2>"$T/err"; check shapes-fifo 1 $?
contains shapes-fifo "$T/err" "it is not a regular file"; contains shapes-fifo "$T/err" "ran"
rm -f "$shapes"; ln -s /dev/zero "$shapes"
QUERY_HOME="$T/home" timeout 20 "$CQL" -e 'message("ran");' >"$T/out" 2>"$T/err"; check shapes-zero 1 $?
contains shapes-zero "$T/err" "it is not a regular file"; contains shapes-zero "$T/err" "ran"

# A program from standard input and from a named pipe.
printf 'print(6 * 7);\n' | timeout 20 "$CQL" /dev/stdin >"$T/out" 2>"$T/err"; check stdin 0 $?
contains stdin "$T/out" "42"
mkfifo "$T/prog"
(printf 'print(5 + 5);\n' >"$T/prog") &
timeout 20 "$CQL" "$T/prog" >"$T/out" 2>"$T/err"; check fifo 0 $?
contains fifo "$T/out" "10"
wait

# A device is refused with a message, not read until memory runs out.
timeout 20 "$CQL" /dev/zero >"$T/out" 2>"$T/err"; check dev-zero 1 $?
contains dev-zero "$T/err" "/dev/zero"; contains dev-zero "$T/err" "it is a device, not a file"

# SIGTERM or SIGINT of cql while Ghostscript converts a PDF report: the
# converter's process group ends too, and the scratch files beside the report
# (NAME.pdf.tmp-PID-XXXXXX.ps and .part) are removed.
mkdir -p "$T/tools" "$T/pdf"
cat >"$T/tools/gs" <<EOS
#!/bin/sh
sleep 60 &
echo \$\$ \$! > "$T/gs.pids"
wait
EOS
chmod +x "$T/tools/gs"
for sig in TERM INT; do
    rm -f "$T/gs.pids"
    QUERY_GHOSTSCRIPT="$T/tools/gs" "$CQL" -e "let r = ReportCreate(\"T\", \"$T/pdf/r\", \"pdf\"); ReportEnd(r);" >"$T/out" 2>"$T/err" &
    cql=$!
    n=0; while [ ! -s "$T/gs.pids" ] && [ $n -lt 200 ]; do sleep 0.05; n=$((n + 1)); done
    ls "$T/pdf" | grep -q '^r\.pdf\.tmp-[0-9]*-......\.ps$' || { echo "FAIL scratch-$sig: no recognisable scratch file:"; ls "$T/pdf"; fail=1; }
    kill -$sig $cql; wait $cql
    sleep 0.2
    left=$(ls -A "$T/pdf")
    [ -z "$left" ] || { echo "FAIL scratch-$sig: left $left"; fail=1; }
    for p in $(cat "$T/gs.pids"); do
        state=$(sed 's/.*) \(.\).*/\1/' /proc/$p/stat 2>/dev/null)
        if [ -n "$state" ] && [ "$state" != Z ]; then echo "FAIL scratch-$sig: converter process $p runs on"; kill -9 $p; fail=1; fi
    done
done

# ... and of a PostScript report still being written.
mkdir -p "$T/ps"
"$CQL" -e "let r = ReportCreate(\"T\", \"$T/ps/r\", \"ps\"); while (true) { }" >"$T/out" 2>"$T/err" &
cql=$!
n=0; while ! ls "$T/ps" | grep -q '^r\.ps\.tmp-[0-9]*-......$' && [ $n -lt 200 ]; do sleep 0.05; n=$((n + 1)); done
ls "$T/ps" | grep -q '^r\.ps\.tmp-' || { echo "FAIL scratch-ps: no scratch file:"; ls "$T/ps"; fail=1; }
kill -TERM $cql; wait $cql
left=$(ls -A "$T/ps")
[ -z "$left" ] || { echo "FAIL scratch-ps: left $left"; fail=1; }

exit $fail

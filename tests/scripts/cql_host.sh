#!/bin/sh
# The cql program: modes, parameters, streams and exit statuses.
set -u
CQL="${QUERY_CQL:?}"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail=0
check() { # name expected-status actual-status
    if [ "$2" != "$3" ]; then echo "FAIL $1: status $3, expected $2"; fail=1; fi
}
contains() { # name file text
    if ! grep -qF -- "$3" "$2"; then echo "FAIL $1: $2 lacks '$3':"; cat "$2"; fail=1; fi
}
empty() { # name file
    if [ -s "$2" ]; then echo "FAIL $1: $2 not empty:"; cat "$2"; fail=1; fi
}

# Standard output carries only what the text prints; information goes to
# standard error; status 0.
"$CQL" -e 'message("hello"); print(1 + 2);' >"$T/out" 2>"$T/err"; check info 0 $?
contains info "$T/err" "hello"; contains info "$T/out" "3"
if grep -q hello "$T/out"; then echo "FAIL info: message on standard output"; fail=1; fi
if grep -q 3 "$T/err"; then echo "FAIL info: print on standard error"; fail=1; fi

# Parameters reach the text; a file found along the CQL path.
mkdir -p "$T/lib"
printf 'message("limit is " + param("limit") + ", name " + param("name"));\n' >"$T/lib/p.cql"
"$CQL" --cql-path "$T/none;$T/lib" p.cql limit=10 name=a=b >"$T/out" 2>"$T/err"; check params 0 $?
contains params "$T/err" "limit is 10, name a=b"

# A syntax error: reason, line and column on standard error, status 1.
printf 'let a = 1;\nlet b = "open;\n' >"$T/bad.cql"
"$CQL" "$T/bad.cql" >"$T/out" 2>"$T/err"; check syntax 1 $?
contains syntax "$T/err" "$T/bad.cql:2:9: error: unterminated string"; empty syntax "$T/out"
if grep -q character "$T/err"; then echo "FAIL syntax: the text gives a character offset"; fail=1; fi

# error() stops the run: its text and the stop notice are errors on standard
# error; what was printed before stays alone on standard output.
"$CQL" -e 'print(1); error("boom"); message("never");' >"$T/out" 2>"$T/err"; check abort 1 $?
contains abort "$T/err" "boom"; contains abort "$T/err" "stopped"
printf '1\n' | cmp -s - "$T/out" || { echo "FAIL abort: standard output is not just the printed line:"; cat "$T/out"; fail=1; }
if grep -q never "$T/out" "$T/err"; then echo "FAIL abort: ran on after error"; fail=1; fi

# An error the run goes on after still gives status 1: a report file that
# cannot be created.
"$CQL" -e 'let r = ReportCreate("x", "/nonexistent/dir/x"); print(r);' >"$T/out" 2>"$T/err"; check report-error 1 $?
printf -- '-1\n' | cmp -s - "$T/out" || { echo "FAIL report-error: standard output:"; cat "$T/out"; fail=1; }
contains report-error "$T/err" "/nonexistent/dir/x"
# ... and so does an error in interactive mode that did not stop the run.
QT_QPA_PLATFORM=offscreen "$CQL" --interactive --snapshot "$T" -e 'let r = ReportCreate("x", "/nonexistent/dir/x"); message("after");' >"$T/out" 2>"$T/err"
check interactive-report-error 1 $?; contains interactive-report-error "$T/err" "after"; empty interactive-report-error "$T/out"
# A warning alone is no error.
"$CQL" -e 'message(undef); print(2);' >"$T/out" 2>"$T/err"; check warning 0 $?
contains warning "$T/err" "-e:1:1: warning: the message text is undefined."

# Interactive mode: with the pending list full, the failure that stopped the
# run and the stop notice are still shown.
QT_QPA_PLATFORM=offscreen "$CQL" --interactive --snapshot "$T" -e 'let i = 0; while (i < 30) { message("filler text " + string(i)); i = i + 1; } error("the real cause");' >"$T/out" 2>"$T/err"
check interactive-full 1 $?; contains interactive-full "$T/err" "the real cause"; contains interactive-full "$T/err" "stopped"
contains interactive-full "$T/err" "dropped"

# Interactive mode collects messages and shows them as one error box.
QT_QPA_PLATFORM=offscreen "$CQL" --interactive --snapshot "$T" -e 'message("first"); error("second");' >"$T/out" 2>"$T/err"; check interactive 1 $?
contains interactive "$T/err" "first"; contains interactive "$T/err" "second"; empty interactive "$T/out"

# A missing file names the file.
"$CQL" "$T/missing.cql" >"$T/out" 2>"$T/err"; check missing 1 $?
contains missing "$T/err" "$T/missing.cql"

# Usage errors: status 2.
"$CQL" --bogus >/dev/null 2>"$T/err"; check unknown-option 2 $?; contains unknown-option "$T/err" "--bogus"
"$CQL" -e 'print(1);' 1limit=3 >/dev/null 2>"$T/err"; check bad-param 2 $?; contains bad-param "$T/err" "1limit=3"
"$CQL" -e 'print(1);' limit=3 >/dev/null 2>"$T/err"; check e-params 2 $?; contains e-params "$T/err" "FILE runs only"
"$CQL" "$T/lib/p.cql" novalue >/dev/null 2>"$T/err"; check no-equals 2 $?
"$CQL" --option BROKEN >/dev/null 2>"$T/err"; check bad-option 2 $?
"$CQL" >/dev/null 2>&1; check no-file 2 $?
"$CQL" --db >/dev/null 2>&1; check db-no-value 2 $?
"$CQL" --help >"$T/out"; check help 0 $?; contains help "$T/out" "NAME=VALUE"
# A data directory that is not there (or is a file) is a usage error, before
# anything runs.
for d in "$T/no-such-dir" "$T/bad.cql"; do
    "$CQL" --data-dir "$d" -e 'print(1);' >"$T/out" 2>"$T/err"; check data-dir 2 $?
    contains data-dir "$T/err" "--data-dir: \"$d\" is no directory"; empty data-dir "$T/out"
done

# Options reach the library: a dictionary of our own.
printf 'query:CQL_ABORT\tHALTED BY SCRIPT\n' >"$T/d.dic"
"$CQL" --option QUERY_DICTIONARY="$T/d.dic" -e 'error("x");' >/dev/null 2>"$T/err"; check dict 1 $?
contains dict "$T/err" "HALTED BY SCRIPT"
# A chosen dictionary that cannot be read is said before the run, even when
# the run shows no message, and gives status 1; the run still prints.
for how in option env; do
    if [ $how = option ]; then "$CQL" --option QUERY_DICTIONARY=/nonexistent -e 'print(7);' >"$T/out" 2>"$T/err"
    else QUERY_DICTIONARY=/nonexistent "$CQL" -e 'print(7);' >"$T/out" 2>"$T/err"; fi
    check dict-missing-$how 1 $?
    contains dict-missing-$how "$T/err" '"/nonexistent" (QUERY_DICTIONARY) is not read'
    printf '7\n' | cmp -s - "$T/out" || { echo "FAIL dict-missing-$how: standard output:"; cat "$T/out"; fail=1; }
done

# A database that cannot be opened is an error, not a crash.
"$CQL" --db "$T/none.db" -e 'print(1);' >/dev/null 2>"$T/err"; check db 1 $?
contains db "$T/err" "none.db"

# Standard output that cannot be written: the print that fails stops the run
# with the reason; help text that does not reach it is told at the end; a
# run that prints nothing is not troubled.
if [ -w /dev/full ]; then
    "$CQL" -e 'print(1); message("never");' >/dev/full 2>"$T/err"; check full-print 1 $?
    contains full-print "$T/err" "-e:1:1: error: cannot write standard output: No space left on device"
    if grep -q never "$T/err"; then echo "FAIL full-print: the run went on"; fail=1; fi
    "$CQL" --help >/dev/full 2>"$T/err"; check full-help 1 $?
    contains full-help "$T/err" "cql: cannot write standard output: No space left on device"
    "$CQL" -e 'let x = 1;' >/dev/full 2>"$T/err"; check full-silent 0 $?; empty full-silent "$T/err"
fi

# A run stopped with a report open still leaves a complete PostScript file.
"$CQL" -e "let r = ReportCreate(\"Stopped\", \"$T/stopped\"); Paragraph(r, \"kept text\"); error(\"halt\");" >/dev/null 2>"$T/err"; check stopped 1 $?
contains stopped "$T/stopped.ps" "%%EOF"; contains stopped "$T/stopped.ps" "kept text"
if command -v gs >/dev/null; then
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage "$T/stopped.ps" >"$T/gs" 2>&1 || { echo "FAIL stopped: gs"; cat "$T/gs"; fail=1; }
fi

exit $fail

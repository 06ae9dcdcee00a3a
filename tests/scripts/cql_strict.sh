#!/bin/sh
# cql's honest outcome: warnings that drop content fail a --strict run (and
# one with QUERY_STRICT=1) while the run goes on; every run that showed
# warnings or errors ends with a line counting them; each text is written with
# one line end, interactive runs too.
set -u
CQL="${QUERY_CQL:?}"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail=0
check() { # name expected-status actual-status
    if [ "$2" != "$3" ]; then echo "FAIL $1: status $3, expected $2"; cat "$T/err"; fail=1; fi
}
contains() { # name file text
    if ! grep -qF -- "$3" "$2"; then echo "FAIL $1: $2 lacks '$3':"; cat "$2"; fail=1; fi
}
same() { # name file expected-text
    printf '%s\n' "$3" | cmp -s - "$2" || { echo "FAIL $1: $2 is not exactly:"; printf '%s\n' "$3"; echo "but:"; cat "$2"; fail=1; }
}

# The warnings that drop content: each leaves something out of the report.
# NAME|TEXT|the warning's words
TABLE='t = sql("SELECT '"'"'main'"'"' AS name, 120 AS loc")'
cat >"$T/cases" <<EOF
misspelt-column|TableReport(r, t, "T", ["nmae"], ["5"], 0);|-e:1:RCOL: warning: the table has no column "nmae" (in "T").
wrong-column-type|TableReport(r, t, "T", ["name", 3], ["5", "5"], 0);|warning: a value of type string was expected (in "T").
unknown-format|let x = ReportCreate("X", "$T/x", "txt");|warning: ReportCreate: there is no report format "txt"; the formats are
text-column-in-chart|HistoReport(r, t, "H", "name", 80, ["name"], 20, "6", 0.0, 10.0, 5.0, 0);|warning: a value of type integer/number was expected (in "H").
EOF
while IFS='|' read -r name call words; do
    text="let $TABLE; let r = ReportCreate(\"R\", \"$T/r\"); $call print(\"after\"); ReportEnd(r);"
    # The column of the call: the text before it, plus one.
    prefix="let $TABLE; let r = ReportCreate(\"R\", \"$T/r\"); "
    col=$(( $(printf '%s' "$prefix" | wc -c) + 1 ))
    words=$(printf '%s' "$words" | sed "s/RCOL/$col/")
    "$CQL" -e "$text" >"$T/out" 2>"$T/err"; check "$name" 0 $?
    contains "$name" "$T/err" "$words"; contains "$name" "$T/err" "cql: 1 warning"
    for how in flag env option; do
        case $how in
        flag) "$CQL" --strict -e "$text" >"$T/out" 2>"$T/err" ;;
        env) QUERY_STRICT=1 "$CQL" -e "$text" >"$T/out" 2>"$T/err" ;;
        option) "$CQL" --option QUERY_STRICT=1 -e "$text" >"$T/out" 2>"$T/err" ;;
        esac
        check "$name-strict-$how" 1 $?
        # The run went on after the warning.
        same "$name-strict-$how" "$T/out" "after"
        contains "$name-strict-$how" "$T/err" "$words"
    done
    QUERY_STRICT=0 "$CQL" -e "$text" >"$T/out" 2>"$T/err"; check "$name-strict-off" 0 $?
done <"$T/cases"

# message() texts are not counted and are no warnings for --strict.
"$CQL" --strict -e 'message("note"); print(1);' >"$T/out" 2>"$T/err"; check message 0 $?
same message "$T/err" "note"
# A clean run says nothing more.
"$CQL" -e 'print(1);' >"$T/out" 2>"$T/err"; check clean 0 $?
if [ -s "$T/err" ]; then echo "FAIL clean: standard error not empty"; cat "$T/err"; fail=1; fi

# The count: warnings first, then errors; singular and plural.
"$CQL" -e 'let s: string = undef; message(s); message(s); let t = sql("SELECT nosuch");' >"$T/out" 2>"$T/err"
check count 1 $?
same count "$T/err" "-e:1:24: warning: the message text is undefined.
-e:1:36: warning: the message text is undefined.
-e:1:56: error: SQL error: no such column: nosuch (in \"SELECT nosuch\")
cql: 2 warnings, 1 error"

# A misspelt run parameter is a warning naming it, at the end of the run.
printf 'let top = integer(param("top"));\nprint(top);\n' >"$T/p.cql"
"$CQL" "$T/p.cql" top=3 tpo=10 >"$T/out" 2>"$T/err"; check param 0 $?
same param "$T/err" 'warning: the run parameter "tpo" is never read with param("tpo") (misspelt?).
cql: 1 warning'
"$CQL" --strict "$T/p.cql" top=3 tpo=10 >"$T/out" 2>"$T/err"; check param-strict 1 $?
"$CQL" --strict "$T/p.cql" top=3 >"$T/out" 2>"$T/err"; check param-read 0 $?

# Interactive runs write each collected text with one line end (no blank
# lines), and the notice of dropped texts stands on a line of its own.
QT_QPA_PLATFORM=offscreen "$CQL" --interactive --snapshot "$T/snap" -e 'message("a"); message("b");' >"$T/out" 2>"$T/err"
check interactive 0 $?
same interactive "$T/err" "a
b"
QT_QPA_PLATFORM=offscreen "$CQL" --interactive --snapshot "$T/snap" \
    -e 'let i = 0; while (i < 30) { message("m" + string(i)); i = i + 1; } error("boom");' >"$T/out" 2>"$T/err"
check interactive-full 1 $?
if ! grep -qx "(More messages were dropped.)" "$T/err" || ! grep -qx "boom" "$T/err"; then
    echo "FAIL interactive-full: the notice and the failure are not on lines of their own:"; cat "$T/err"; fail=1
fi
if grep -q '^$' "$T/err"; then echo "FAIL interactive-full: blank lines"; cat "$T/err"; fail=1; fi
QT_QPA_PLATFORM=offscreen "$CQL" --interactive --strict --snapshot "$T/snap" -e 'message(undef);' >"$T/out" 2>"$T/err"
check interactive-strict 1 $?
contains interactive-strict "$T/err" "cql: 1 warning"
exit $fail

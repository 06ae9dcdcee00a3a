#!/bin/sh
# The cql program knows the FilePosition type: SQL columns and table files of
# the type, its functions, and Open when QUERY_OPEN_FILEPOS is set.
set -u
CQL="${QUERY_CQL:?}"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail=0
expect() { # name expected actual
    if [ "$2" != "$3" ]; then echo "FAIL $1: got '$3', expected '$2'"; fail=1; fi
}

out=$("$CQL" -e 'let t = sql("SELECT '\''src/a.c 10-20'\'' AS \"ref:FilePosition\""); print(typename(t)); let p = FilePosition("src/a.c 10-20", 3, undef); print(Name(p) + " " + ShortName(p) + " " + URLString(p));' 2>"$T/err")
expect functions "table
src/a.c 3-3 a.c file:/src/a.c" "$out"
expect functions-stderr "" "$(cat "$T/err")"

printf 'name\tref:FilePosition\nmain\tsrc/main.c 1-80\nnone\t\n' >"$T/f.tsv"
out=$("$CQL" -e "let t = load(\"$T/f.tsv\"); print(typename(t));" 2>&1)
expect tablefile "table" "$out"

# Open is declared only with the option; the command starts in the background.
"$CQL" -e 'let r = Open(FilePosition("a.c"));' >/dev/null 2>"$T/err"
if [ $? -eq 0 ]; then echo "FAIL open-undeclared: Open ran without QUERY_OPEN_FILEPOS"; fail=1; fi
"$CQL" --option "QUERY_OPEN_FILEPOS=touch $T/opened" -e 'print(Open(FilePosition("a.c")));' >"$T/out" 2>"$T/err"
expect open-status "false" "$(cat "$T/out")"
i=0
while [ ! -e "$T/opened" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
if [ ! -e "$T/opened" ]; then echo "FAIL open: the command did not run"; fail=1; fi
exit $fail

#!/bin/sh
# The print fonts are read on their first use: a run that prints nothing
# never reads a font file, a report reads each one once.
set -u
CQL="${QUERY_CQL:?}"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail=0
# An installation without the font files: reading them is then said.
mkdir -p "$T/home"
cp -r "${QUERY_BUILD_DIR:?}/data" "$T/home/"
rm -rf "$T/home/data/query/psfonts"
export QUERY_HOME="$T/home"

"$CQL" -e 'print(1 + 2);' >"$T/out" 2>"$T/err"
if grep -q 'afm' "$T/out" "$T/err"; then echo "FAIL: a run without output read the fonts:"; cat "$T/out" "$T/err"; fail=1; fi

"$CQL" -e "let r = ReportCreate(\"T\", \"$T/r\"); Paragraph(r, \"text\"); ReportEnd(r);" >"$T/out" 2>"$T/err"
for font in Courier Times-Roman; do
    n=$(cat "$T/out" "$T/err" | grep -c "psfonts/$font.afm")
    if [ "$n" != 1 ]; then echo "FAIL: $font.afm reported $n times:"; cat "$T/out" "$T/err"; fail=1; fi
done
if [ ! -s "$T/r.ps" ]; then echo "FAIL: no report"; fail=1; fi
exit $fail

#!/bin/sh
# An HTML report written by a CQL script through the cql program: its files
# stay in the report's directory, every link reaches its file and anchor, and
# table cells from the data (padded to their column width) are escaped while
# the caption is not.
set -u
CQL="${QUERY_CQL:?}"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail=0
contains() { # name file text
    if ! grep -qF -- "$3" "$2"; then echo "FAIL $1: $2 lacks '$3':"; cat "$2"; fail=1; fi
}

printf 'name\tmodule\tloc:integer\noperator<\tsrc/a.cpp\t12\nvector<int>::push\tsrc/"q".h\t30\nx&y\tm\t3\n' >"$T/functions.tsv"
cat >"$T/report.cql" <<'CQL'
let t = load(QueryDataFile("functions.tsv"), "functions");
let r = ReportCreate("Functions", param("out"), "html");
SectionStart(r, "Largest");
Paragraph(r, "Names such as operator< & vector<int>.");
TableReport(r, sql("SELECT name, module, loc FROM functions ORDER BY loc DESC"), "Top <B>3</B>", ["name", "module", "loc"], ["", "", ""], 0);
SectionEnd(r);
NewPage(r);
SectionStart(r, "Second page");
ReportEnd(r);
CQL
mkdir -p "$T/a.dir"
"$CQL" --data-dir "$T" "$T/report.cql" out="$T/a.dir/rep" >"$T/out" 2>"$T/err"
if [ $? -ne 0 ]; then echo "FAIL run:"; cat "$T/out" "$T/err"; fail=1; fi

files=$(cd "$T/a.dir" && echo *)
if [ "$files" != "rep.html rep_1.html rep_2.html" ]; then echo "FAIL files: $files"; fail=1; fi
if ls "$T"/*.html >/dev/null 2>&1; then echo "FAIL files beside the directory: $(ls "$T")"; fail=1; fi

page="$T/a.dir/rep_1.html"
contains cells "$page" "<TD>operator&lt;   "
contains cells "$page" "<TD>vector&lt;int&gt;::push   "
contains cells "$page" "<TD>src/&quot;q&quot;.h   "
contains cells "$page" "<TD>x&amp;y   "
contains caption "$page" "<CAPTION>Top <B>3</B></CAPTION>"
contains paragraph "$page" "<UL><P>Names such as operator&lt; &amp; vector&lt;int&gt;.</P></UL>"
contains contents "$T/a.dir/rep.html" '<P><A HREF="rep_2.html#2">2. Second page</A></P>'

# Every link names a file of the report, and its fragment an anchor there.
checked=0
for f in "$T"/a.dir/*.html; do
    for link in $(grep -o 'HREF="[^"]*"' "$f" | sed 's/^HREF="//; s/"$//'); do
        target=${link%%#*}
        if [ ! -f "$T/a.dir/$target" ]; then echo "FAIL link $link in $f: no file"; fail=1; continue; fi
        case $link in
            *#*) grep -qF "NAME=\"${link#*#}\"" "$T/a.dir/$target" || { echo "FAIL link $link in $f: no anchor"; fail=1; } ;;
        esac
        checked=$((checked + 1))
    done
done
if [ "$checked" -lt 10 ]; then echo "FAIL links: only $checked checked"; fail=1; fi

# A page file that cannot be created stops the run; the pages written so far
# are finished.
mkdir -p "$T/b/rep_2.html"
printf 'let r = ReportCreate("T", param("out"), "html");\nNewPage(r);\nmessage("after");\n' >"$T/page.cql"
"$CQL" "$T/page.cql" out="$T/b/rep" >"$T/out" 2>"$T/err"
if [ $? -ne 1 ]; then echo "FAIL page error: status not 1"; fail=1; fi
contains page-error "$T/err" "cannot write the file \"$T/b/rep_2.html\""
contains page-error "$T/err" "stopped"
if grep -q after "$T/out" "$T/err"; then echo "FAIL page error: the run went on"; fail=1; fi
contains page-error "$T/b/rep_1.html" '<A HREF="rep_2.html">Next</A>'
contains page-error "$T/b/rep.html" "</HTML>"

# The picture converter's own output goes to standard error, never into
# what cql writes to standard output.
cat >"$T/noisy" <<'SH'
#!/bin/sh
echo "converter chatter on stdout"
echo "converter chatter on stderr" >&2
printf 'picture' >"$2"
SH
chmod +x "$T/noisy"
cat >"$T/chart.cql" <<'CQL'
let t = load(QueryDataFile("functions.tsv"), "functions");
let r = ReportCreate("Chart", param("out"), "html");
HistoReport(r, t, "Lines", "name", 40, ["loc"], 20, "6", 0, 300, 50, 0);
ReportEnd(r);
print("done");
CQL
mkdir -p "$T/c"
QUERY_EPS_TO_HTML="$T/noisy" "$CQL" --data-dir "$T" "$T/chart.cql" out="$T/c/rep" >"$T/out" 2>"$T/err"
if [ $? -ne 0 ]; then echo "FAIL converter run:"; cat "$T/out" "$T/err"; fail=1; fi
if grep -q chatter "$T/out"; then echo "FAIL converter: its output reached cql's standard output:"; cat "$T/out"; fail=1; fi
contains converter-out "$T/err" "converter chatter on stdout"
contains converter-err "$T/err" "converter chatter on stderr"
contains converter-done "$T/out" "done"

# A converter that fails half-way leaves no picture (and nothing beside it)
# and is an error: cql exits 1, and the complete EPS file stays.
cat >"$T/broken" <<'SH'
#!/bin/sh
printf 'half a picture' >"$2"
exit 3
SH
chmod +x "$T/broken"
mkdir -p "$T/d"
QUERY_EPS_TO_HTML="$T/broken" "$CQL" --data-dir "$T" "$T/chart.cql" out="$T/d/rep" >"$T/out" 2>"$T/err"
if [ $? -ne 1 ]; then echo "FAIL broken converter: status not 1:"; cat "$T/out" "$T/err"; fail=1; fi
contains broken-converter "$T/err" "cannot make the picture \"$T/d/rep_1_1\": the converter \"$T/broken\" ended with status 3."
if ls "$T/d" | grep -q -e '\.tmp-' -e '^rep_1_1$'; then echo "FAIL broken converter: files left:"; ls "$T/d"; fail=1; fi
contains broken-converter-eps "$T/d/rep_1_1.eps" "%%EOF"
exit $fail

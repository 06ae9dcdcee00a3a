#!/bin/sh
# libquery.so exports its C face and nothing else: every defined dynamic
# symbol is a C name (no C++ mangling), the face's functions and data are
# there, and the window system module needs nothing of libquery that the
# library does not export.
set -u
B="${QUERY_BUILD_DIR:?}"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail=0
nm -D --defined-only "$B/libquery.so" | awk '{print $3}' | sort -u >"$T/exports"
if grep '^_Z' "$T/exports" >"$T/mangled"; then
    echo "FAIL: libquery.so exports $(wc -l <"$T/mangled") C++ symbols, e.g.:"; head -20 "$T/mangled"; fail=1
fi
# A sample of every layer's face, functions and data.
for name in CQL_Init CQL_Eval CIO_GetChar Fast_GetInstalDir Path_Append Action_CommandStringListParse \
    GraphX_Repaint WDraw_OpenDisplay WDraw_LookupColor QueryReport_Create QueryReport_CreatePS \
    QueryReport_HtmlString QueryReport_MifFrameStart QueryReport_RtfStyle Query_PSString QueryTable_Create \
    QueryPie_Create QueryKiviat_Create QueryHisto_Create QueryList_Create QueryText_Create \
    QueryCqlView_Create Query_FilePositionMake Query_CQLInit QueryMessage_Add IDD_QUERY_QUERYCQLVIEW; do
    grep -qx "$name" "$T/exports" || { echo "FAIL: libquery.so does not export $name"; fail=1; }
done
if [ -f "$B/libquery_qt.so" ]; then
    # The module's undefined symbols: each from its own libraries or from libquery's exports.
    nm -D --undefined-only "$B/libquery_qt.so" | awk '$1 == "U" {print $2}' | sed 's/@.*//' | sort -u >"$T/needed"
    : >"$T/provided"
    for lib in $(ldd "$B/libquery_qt.so" | awk '$3 ~ /^\// {print $3}'); do
        nm -D --defined-only "$lib" | awk '{print $3}' | sed 's/@.*//' >>"$T/provided"
    done
    cat "$T/exports" >>"$T/provided"
    sort -u "$T/provided" -o "$T/provided"
    comm -23 "$T/needed" "$T/provided" >"$T/missing"
    if [ -s "$T/missing" ]; then echo "FAIL: libquery_qt.so needs what libquery.so does not export:"; cat "$T/missing"; fail=1; fi
    if readelf -d "$B/libquery_qt.so" | grep -q 'libquery\.so'; then
        echo "FAIL: libquery_qt.so links libquery.so (it takes the face from the program that loads it)"; fail=1
    fi
fi
# Run paths: relative to the program, never an empty entry (the current directory).
for prog in "$B/cql" "$B/install-bin/cql"; do
    rp=$(readelf -d "$prog" | sed -n 's/.*R\(UN\)\{0,1\}PATH.*\[\(.*\)\]/\2/p')
    case ":$rp:" in *::*) echo "FAIL: $prog has an empty run path entry: '$rp'"; fail=1 ;; esac
    case "$rp" in '$ORIGIN'*) ;; *) echo "FAIL: $prog run path is not relative to it: '$rp'"; fail=1 ;; esac
done
exit $fail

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
# Every function and datum that the public headers declare is exported
# (static inline helpers aside): the headers are the face.
SRC="${QUERY_SOURCE_DIR:?}"
find "$SRC/include" -name '*.h' | sort | xargs awk '/QUERY_BEGIN_DECLS/{p=1} /QUERY_END_DECLS/{p=0} p' >"$T/decls"
grep -v '^[[:space:]]*\(typedef\|#\|/\*\|\*\|//\|static\)' "$T/decls" |
    grep -oE '^[A-Za-z_][A-Za-z0-9_ *]*[ *][A-Za-z_][A-Za-z0-9_]*\(' | grep -oE '[A-Za-z_][A-Za-z0-9_]*\($' | tr -d '(' >"$T/face"
grep -E '^extern ' "$T/decls" | grep -oE '[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])?;' | sed 's/\[.*//; s/;//' >>"$T/face"
sort -u "$T/face" -o "$T/face"
if [ "$(wc -l <"$T/face")" -lt 400 ]; then echo "FAIL: only $(wc -l <"$T/face") declarations read from include/"; fail=1; fi
comm -23 "$T/face" "$T/exports" >"$T/unexported"
if [ -s "$T/unexported" ]; then echo "FAIL: declared in include/ but not exported:"; cat "$T/unexported"; fail=1; fi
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
# cql carries the library's objects and exports the same C face for the
# window system module, and nothing of C++.
for prog in "$B/cql" "$B/install-bin/cql"; do
    if readelf -d "$prog" | grep -q 'NEEDED.*libquery'; then echo "FAIL: $prog links libquery.so"; fail=1; fi
    nm -D --defined-only "$prog" | awk '{print $3}' | sort -u >"$T/prog-exports"
    comm -23 "$T/exports" "$T/prog-exports" >"$T/prog-missing"
    if [ -s "$T/prog-missing" ]; then echo "FAIL: $prog does not export, e.g.:"; head -5 "$T/prog-missing"; fail=1; fi
    if grep '^_Z' "$T/prog-exports" >"$T/prog-mangled"; then echo "FAIL: $prog exports C++ symbols, e.g.:"; head -5 "$T/prog-mangled"; fail=1; fi
done
# Run paths: relative to the program, never an empty entry (the current
# directory); the build tree's cql needs none.
for prog in "$B/cql" "$B/install-bin/cql"; do
    rp=$(readelf -d "$prog" | sed -n 's/.*R\(UN\)\{0,1\}PATH.*\[\(.*\)\]/\2/p')
    [ -n "$rp" ] || [ "$prog" = "$B/cql" ] || { echo "FAIL: $prog has no run path to the module's directory"; fail=1; }
    [ -n "$rp" ] || continue
    case ":$rp:" in *::*) echo "FAIL: $prog has an empty run path entry: '$rp'"; fail=1 ;; esac
    case "$rp" in '$ORIGIN'*) ;; *) echo "FAIL: $prog run path is not relative to it: '$rp'"; fail=1 ;; esac
done
exit $fail

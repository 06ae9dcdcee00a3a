#!/bin/sh
# cmake --install into a temporary prefix, then use the installed tree as a
# user would: a C99 program built against the installed headers with
# pkg-config and with the CMake package writes a report, and the installed
# cql runs from its prefix with the installed data (no QUERY_HOME, no
# library path, another working directory); its manual page renders.
set -u
B="${QUERY_BUILD_DIR:?}"
SRC="${QUERY_SOURCE_DIR:?}"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
P="$T/prefix"
fail=0
cmake --install "$B" --prefix "$P" >"$T/install.log" 2>&1 || { echo "FAIL: cmake --install"; cat "$T/install.log"; exit 1; }
LIBDIR=$(dirname "$(find "$P" -name libquery.pc)")/..
for f in bin/cql include/libquery/query/api.h include/libquery/report/report.h share/libquery/data/query/pslib/ps_start.ps; do
    [ -e "$P/$f" ] || { echo "FAIL: $f is not installed"; fail=1; }
done
[ -e "$LIBDIR/cmake/libquery/libqueryConfig.cmake" ] || { echo "FAIL: no CMake package"; fail=1; }

# The program includes every installed header and writes a PostScript report
# with a table, handed to the report as a drawable by a cast of its record.
{
    (cd "$P/include/libquery" && find . -name '*.h' | sort | sed 's|^\./\(.*\)|#include "\1"|')
    cat <<'C'
#include <stdio.h>
#include <string.h>
int main(int argc, char **argv) {
    char path[4096];
    int h;
    FILE *f;
    size_t n;
    const QueryType *types[1];
    const char *names[1] = {"name"};
    const char *widths[1] = {"12"};
    CQL_Value row[1];
    QueryTable *table;
    if (argc != 2) return 2;
    h = QueryReport_Create("ps", argv[1], "Installed");
    if (h < 0) { fprintf(stderr, "no report\n"); return 1; }
    QueryReport_SectionStart(h, "From C", NULL);
    QueryReport_ParagraphStart(h, "Written by a C program.", NULL);
    QueryReport_ParagraphEnd(h);
    types[0] = query_StringType;
    table = QueryTable_Create("Rows from C", 1, types, names, widths);
    if (!table) { fprintf(stderr, "no table\n"); return 1; }
    row[0] = CQL_FromPtr("cast-row");
    QueryTable_AddRow(table, row, NULL);
    QueryReport_Table(h, (QueryDrawable *)table, 0, 1);
    QueryTable_Destroy(table);
    QueryReport_End(h);
    snprintf(path, sizeof path, "%s.ps", argv[1]);
    f = fopen(path, "rb");
    if (!f) { fprintf(stderr, "no %s\n", path); return 1; }
    n = fread(path, 1, 4, f);
    fclose(f);
    return n == 4 && memcmp(path, "%!PS", 4) == 0 ? 0 : 1;
}
C
} >"$T/use.c"
export PKG_CONFIG_PATH="$LIBDIR/pkgconfig"
CC="${CC:-cc}"
# shellcheck disable=SC2086
if ! $CC -std=c99 -pedantic -Wall -Wextra -Werror ${QUERY_C_FLAGS:-} "$T/use.c" -o "$T/use_pc" \
    $(pkg-config --cflags --libs libquery) -Wl,-rpath,"$LIBDIR" 2>"$T/cc.log"; then
    echo "FAIL: the C99 program does not build with pkg-config:"; cat "$T/cc.log"; fail=1
elif ! (cd "$T" && env -u QUERY_HOME ./use_pc "$T/from_pc"); then
    echo "FAIL: the C99 program built with pkg-config does not write its report"; fail=1
elif ! grep -q '(cast-row' "$T/from_pc.ps"; then
    echo "FAIL: the C99 program's report lacks its table row"; fail=1
fi

mkdir -p "$T/project"
cp "$T/use.c" "$T/project/use.c"
cat >"$T/project/CMakeLists.txt" <<CM
cmake_minimum_required(VERSION 3.25)
project(use C)
set(CMAKE_C_STANDARD 99)
find_package(libquery REQUIRED)
add_executable(use use.c)
target_compile_options(use PRIVATE -Wall -Wextra -Werror ${QUERY_C_FLAGS:-})
target_link_options(use PRIVATE ${QUERY_C_FLAGS:-})
target_link_libraries(use PRIVATE libquery::query)
CM
if ! { cmake -S "$T/project" -B "$T/project/build" -DCMAKE_PREFIX_PATH="$P" && cmake --build "$T/project/build"; } >"$T/cmake.log" 2>&1; then
    echo "FAIL: the C99 program does not build with the CMake package:"; cat "$T/cmake.log"; fail=1
elif ! (cd "$T" && env -u QUERY_HOME "$T/project/build/use" "$T/from_cmake"); then
    echo "FAIL: the C99 program built with the CMake package does not write its report"; fail=1
fi

# examples/embed.c, the embedding guide's host, through the installed tree:
# <libquery/query.h> alone, built with pkg-config and with the CMake package;
# it writes its report in every format (its message callback counts errors),
# its PostScript holds the graph's labels, and it stops with Query_Shutdown
# (the sanitizer build's leak check sees nothing left at exit).
[ -e "$P/include/libquery/query.h" ] || { echo "FAIL: include/libquery/query.h is not installed"; fail=1; }
EMBED="$SRC/examples/embed.c"
mkdir -p "$T/embed_pc" "$T/embed_cmake/src"
# shellcheck disable=SC2086
if ! $CC -std=c99 -pedantic -Wall -Wextra -Werror ${QUERY_C_FLAGS:-} "$EMBED" -o "$T/embed_pc/embed" \
    $(pkg-config --cflags --libs libquery) -Wl,-rpath,"$LIBDIR" 2>"$T/embed.log"; then
    echo "FAIL: examples/embed.c does not build with pkg-config:"; cat "$T/embed.log"; fail=1
fi
# The same host as C++17: the header is a C++ host's too.
CXX="${CXX:-c++}"
mkdir -p "$T/embed_cxx"
# shellcheck disable=SC2086
if ! $CXX -std=c++17 -Wall -Wextra -Werror ${QUERY_C_FLAGS:-} -x c++ "$EMBED" -x none -o "$T/embed_cxx/embed" \
    $(pkg-config --cflags --libs libquery) -Wl,-rpath,"$LIBDIR" 2>"$T/embed_cxx.log"; then
    echo "FAIL: examples/embed.c does not build as C++17 with pkg-config:"; cat "$T/embed_cxx.log"; fail=1
fi
cp "$EMBED" "$T/embed_cmake/src/embed.c"
cat >"$T/embed_cmake/src/CMakeLists.txt" <<CM
cmake_minimum_required(VERSION 3.25)
project(embed C)
set(CMAKE_C_STANDARD 99)
find_package(libquery REQUIRED)
add_executable(embed embed.c)
target_compile_options(embed PRIVATE -Wall -Wextra -Werror ${QUERY_C_FLAGS:-})
target_link_options(embed PRIVATE ${QUERY_C_FLAGS:-})
target_link_libraries(embed PRIVATE libquery::query)
CM
if ! { cmake -S "$T/embed_cmake/src" -B "$T/embed_cmake/build" -DCMAKE_PREFIX_PATH="$P" && cmake --build "$T/embed_cmake/build"; } >"$T/embed_cmake.log" 2>&1; then
    echo "FAIL: examples/embed.c does not build with the CMake package:"; cat "$T/embed_cmake.log"; fail=1
fi
for host in "$T/embed_pc/embed" "$T/embed_cxx/embed" "$T/embed_cmake/build/embed"; do
    [ -x "$host" ] || continue
    out="$(dirname "$host")/out"
    mkdir -p "$out"
    if ! (cd "$T" && env -u QUERY_HOME "$host" "$out" >"$out.log" 2>&1); then
        echo "FAIL: $host did not write its reports:"; cat "$out.log"; fail=1
        continue
    fi
    for f in embed.ps embed.html embed_1.html embed.mif embed.rtf embed.pdf; do
        [ -s "$out/$f" ] || { echo "FAIL: $host wrote no $f"; fail=1; }
    done
    grep -q "(host row 19" "$out/rows.ps" 2>/dev/null || { echo "FAIL: $host's CQL run over its own rows wrote no rows.ps with them"; fail=1; }
    for label in node1 node17 node30; do
        grep -q "($label" "$out/embed.ps" || { echo "FAIL: $host's PostScript lacks the graph label $label"; fail=1; }
    done
done

# The installed cql: its library through its relative run path, its data from the prefix.

# The hosts built against the installed tree load the installed shared library.
for host in "$T/use_pc" "$T/project/build/use"; do
    [ -x "$host" ] || continue
    ldd "$host" | grep libquery | grep -q "$P" || { echo "FAIL: $host does not load the installed libquery"; ldd "$host"; fail=1; }
done

# The installed cql: the library's objects in itself, its data from the prefix.
mkdir -p "$T/run"
if ! (cd "$T/run" && env -u QUERY_HOME -u LD_LIBRARY_PATH "$P/bin/cql" -e 'let r = ReportCreate("T", "out", "ps"); Paragraph(r, "x"); ReportEnd(r);' >"$T/cql.out" 2>&1); then
    echo "FAIL: the installed cql does not run:"; cat "$T/cql.out"; fail=1
elif ! grep -q '%%BeginProlog\|%%EndComments' "$T/run/out.ps" 2>/dev/null; then
    echo "FAIL: the installed cql wrote no PostScript document with its prolog"; fail=1
fi
if ldd "$P/bin/cql" | grep -q libquery; then echo "FAIL: the installed cql loads a libquery instead of carrying it:"; ldd "$P/bin/cql"; fail=1; fi

# The manual page renders without warnings, and the installed cql prints
# reference entries (compiled in) and the nearest names of an unknown one.
MAN="$P/share/man/man1/cql.1"
if [ ! -f "$MAN" ]; then
    echo "FAIL: no manual page $MAN"; fail=1
elif ! MANWIDTH=80 man --warnings -l "$MAN" >"$T/man.txt" 2>"$T/man.err" || [ -s "$T/man.err" ]; then
    echo "FAIL: man -l $MAN does not render cleanly:"; cat "$T/man.err"; fail=1
elif ! grep -q "EXIT STATUS" "$T/man.txt" || ! grep -q "QUERY_DICTIONARY" "$T/man.txt"; then
    echo "FAIL: the rendered manual page lacks its sections:"; head -20 "$T/man.txt"; fail=1
fi
if ! (cd "$T/run" && env -u QUERY_HOME "$P/bin/cql" --help TableReport >"$T/help.out" 2>&1) ||
    ! grep -q "TableReport(report: integer, table: table, title: string, columns: list, formats: list, landscape: integer): boolean" "$T/help.out"; then
    echo "FAIL: the installed cql --help TableReport:"; cat "$T/help.out"; fail=1
fi
(cd "$T/run" && env -u QUERY_HOME "$P/bin/cql" --help Paragraf >"$T/help.out" 2>"$T/help.err")
status=$?
if [ "$status" != 2 ] || ! grep -q "Paragraph" "$T/help.err"; then
    echo "FAIL: cql --help of an unknown name gave status $status and:"; cat "$T/help.err"; fail=1
fi
exit $fail

#!/bin/sh
# A C99 host, built with pkg-config against the installed tree, meets
# failures of the C face: a type of its own whose copy stops the run (a
# host's operation may call CQL_Abort), the C forms of the type operations
# and a table's appendRow. Each call gives its failure value, the code and
# text of Query_LastErrorCode and Query_LastErrorText, and the program goes
# on (an exception out of a C call would end it in terminate).
set -u
B="${QUERY_BUILD_DIR:?}"
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
P="$T/prefix"
cmake --install "$B" --prefix "$P" >"$T/install.log" 2>&1 || { echo "FAIL: cmake --install"; cat "$T/install.log"; exit 1; }
LIBDIR=$(dirname "$(find "$P" -name libquery.pc)")/..
cat >"$T/host.c" <<'C'
#include <libquery/query.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int failures = 0;
static void expect(int ok, const char *what) {
    if (!ok) {
        printf("FAIL: %s (code %d, text \"%s\")\n", what, Query_LastErrorCode(), Query_LastErrorText());
        failures = 1;
    }
}

/* A host type whose copy stops the run it is called in. */
static CQL_Value stopCopy(CQL_Value v) {
    (void)v;
    CQL_Abort();
    return 0;
}
static void noFree(CQL_Value v) { (void)v; }
static CQL_Value none(void) { return 0; }
static int isNone(CQL_Value v) { return v == 0; }
static CQL_TypeDesc stopType = {"stopping", "stop", NULL, NULL, NULL, NULL, stopCopy,
                                stopCopy,   noFree, none, isNone, NULL, NULL};

int main(void) {
    const char *names[2] = {"n", "s"};
    CQL_Type types[2];
    CQL_Value row[2], copy = 7, value = 7;
    CQL_Table *table;
    char *text = NULL;
    int equal = 7;

    expect(CQL_TryValueCopy(&stopType, 1, &copy) == -EX_CQL_EVAL && copy == 0, "a copy that stops: -EX_CQL_EVAL");
    expect(Query_LastErrorCode() == EX_CQL_EVAL && Query_LastErrorText()[0] != '\0', "its reason");

    types[0] = CQL_integerType;
    types[1] = &stopType;
    table = CQL_InternalTableCreate(2, names, types);
    expect(table != NULL, "a table");
    if (table) {
        row[0] = CQL_FromInt(1);
        row[1] = 1;
        expect(table->ops->appendRow(table, row) == -EX_CQL_EVAL, "appendRow of a row whose copy stops");
        expect(table->ops->rowCount(table) == 0, "the table keeps no part of the row");
        expect(table->ops->appendRow(table, NULL) == 0 && table->ops->rowCount(table) == 1,
               "a row of undefined cells goes in");
        CQL_tableType->free(CQL_FromPtr(table));
    }

    expect(CQL_TryValueToText(NULL, 0, &text) == -EX_INTERNAL && text == NULL, "no type: -EX_INTERNAL");
    expect(Query_LastErrorCode() == EX_INTERNAL && strstr(Query_LastErrorText(), "operation") != NULL,
           "its reason");
    expect(CQL_TryValueEqual(&stopType, 1, 1, &equal) == -EX_INTERNAL && equal == 0, "a type without equal");
    expect(CQL_TryValueFromText(CQL_integerType, "42", &value) == 0 && CQL_ToInt(value) == 42, "a text read");
    expect(CQL_TryValueToText(CQL_integerType, CQL_FromInt(42), &text) == 0 && text && strcmp(text, "42") == 0,
           "a text made");
    free(text);
    Query_Shutdown();
    if (!failures) printf("ok\n");
    return failures;
}
C
export PKG_CONFIG_PATH="$LIBDIR/pkgconfig"
CC="${CC:-cc}"
# shellcheck disable=SC2086
if ! $CC -std=c99 -pedantic -Wall -Wextra -Werror ${QUERY_C_FLAGS:-} "$T/host.c" -o "$T/host" \
    $(pkg-config --cflags --libs libquery) -Wl,-rpath,"$LIBDIR" 2>"$T/cc.log"; then
    echo "FAIL: the C host does not build:"; cat "$T/cc.log"; exit 1
fi
(cd "$T" && env -u QUERY_HOME ./host) >"$T/out" 2>"$T/err"
status=$?
if [ "$status" != 0 ] || ! grep -qx ok "$T/out"; then
    echo "FAIL: the C host ended with status $status:"; cat "$T/out" "$T/err"; exit 1
fi
exit 0

/*
 * types.h - value types and column formats.
 *
 * A cell of a table, or a label or value of a chart, is one machine word
 * (CQL_Value) whose meaning depends on its value type. There are exactly four
 * types, reached through the exported descriptors query_NullType,
 * query_StringType, query_IntegerType and query_NumberType:
 *
 *   type     value word                                   undefined value
 *   null     ignored                                      every value
 *   string   pointer to an owned NUL-terminated text      NULL
 *   integer  int32 (CQL_FromInt / CQL_ToInt)              2147483647
 *   number   float bits (CQL_FromFloat / CQL_ToFloat)     2147483648.0 and any NaN
 *
 * A column format (QueryFormat) is made by a type from a width specification
 * and formats every value of its column into a text of exactly `width`
 * characters: longer texts are cut on the right; an integer or number too
 * wide for its column fills it with '#' (cutting it would show other digits:
 * 123456789 in width 6 is "######"); undefined integers and numbers show as
 * "undef" padded with blanks (cut when the width is below 5).
 *
 * Width specifications are read like sscanf: "%d" for strings (default width
 * 20), "%d.%d" for integers (precision ignored, default width 8) and numbers
 * (default width 8, precision 0). Leading blanks are skipped, trailing text is
 * ignored ("12abc" is width 12). Out-of-range specifications are clamped, not
 * rejected: the width to 1..4096 (so "-3" and "0" give width 1, "99999" width
 * 4096) and the precision to 0..64 ("8.-3" gives %8.0f). The null type's
 * format is always "undef" of width 5.
 *
 * toString and format return a text in one result buffer shared by all four
 * types: it stays valid until the next toString or format call of any type.
 * Callers that need it longer copy it. Not reentrant (user-interface thread).
 */
#ifndef QUERY_VALUES_TYPES_H
#define QUERY_VALUES_TYPES_H

#include "query/api.h"
#include <stdio.h>

#include "platform/cql.h"

QUERY_BEGIN_DECLS

typedef struct QueryFormat {
    char *format; /* owned printf format with the width built in ("%-20s", "%8d", "%8.2f", "undef") */
    int width;    /* characters of every formatted value */
} QueryFormat;

/* A value type: a static descriptor, never freed. Operations in this order. */
typedef struct QueryType {
    const char *name;                                         /* "null", "string", "integer", "number" */
    CQL_Value (*copy)(CQL_Value value);                       /* an independent copy */
    void (*free)(CQL_Value value);                            /* releases what copy made */
    void (*print)(CQL_Value value, FILE *out);                /* the engine's text form of the value */
    const char *(*toString)(CQL_Value value);                 /* shared result buffer */
    const char *(*format)(CQL_Value value, QueryFormat *fmt); /* exactly fmt->width characters, shared buffer */
    float (*toNumber)(CQL_Value value);
    QueryFormat *(*makeFormat)(const char *spec); /* new format; spec may be NULL */
} QueryType;

extern const QueryType *const query_NullType;
extern const QueryType *const query_StringType;
extern const QueryType *const query_IntegerType;
extern const QueryType *const query_NumberType;

/* The type named exactly (case and length matter) "null", "string", "integer"
 * or "number"; any other name gives the null type. `name` must not be NULL. */
const QueryType *QueryType_FromName(const char *name);

/* A new format with a copy of fmt->format (NULL stays NULL) and the same
 * width. `fmt` must not be NULL. */
QueryFormat *QueryFormat_Copy(const QueryFormat *fmt);
/* Frees fmt->format and the record. `fmt` must not be NULL. */
void QueryFormat_Destroy(QueryFormat *fmt);

QUERY_END_DECLS

#endif

/*
 * reference.h - references: one CQL value with the CQL type that copies,
 * frees and compares it.
 *
 * References are the item data of table rows, bars, slices, list items and
 * graph nodes, and the form of the current selection. Whoever holds a
 * reference owns it. Types are compared by handle identity.
 */
#ifndef QUERY_VALUES_REFERENCE_H
#define QUERY_VALUES_REFERENCE_H

#include "query/api.h"
#include "platform/cql.h"

QUERY_BEGIN_DECLS

typedef struct QueryReference {
    CQL_Value value; /* owned: released with the type's free */
    CQL_Type type;   /* not owned */
} QueryReference;

/* A new reference holding the type's copy of `value` (the word itself when
 * the type has no copy). `type` must not be NULL (NULL gives NULL). */
QueryReference *QueryReference_Create(CQL_Value value, CQL_Type type);
/* A new reference with a copy of the value and the same type; NULL gives NULL. */
QueryReference *QueryReference_Copy(const QueryReference *ref);
/* Frees the value with its type's free, then the record; NULL is ignored. */
void QueryReference_Destroy(QueryReference *ref);
/* 1 when both exist, have the same type and the type calls their values
 * equal; else 0. */
int QueryReference_Equal(const QueryReference *a, const QueryReference *b);
/* How well `candidate` matches `target`, given the best match so far (`best`,
 * may be NULL): 0 no match, > 0 exact match (stop searching), < 0 a match
 * better than `best` (keep it, go on). Uses the type's "QueryCompare"
 * interface function (candidate, target, best or the type's undefined value)
 * when the engine has one for three arguments of the type, else equality.
 * The lookup is made once per type for the life of the program. */
int QueryReference_Compare(const QueryReference *candidate, const QueryReference *target,
                           const QueryReference *best);

QUERY_END_DECLS

#endif

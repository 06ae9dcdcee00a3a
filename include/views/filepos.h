/*
 * filepos.h - file positions: a range (start, stop) in a source module, the
 * FilePosition type of CQL with its functions, and the action variables that
 * describe the selected position.
 *
 * A FilePosition value is a pointer to a QueryFilePosition record, or NULL for
 * the undefined value. Module names are shared, reference-counted records: two
 * positions are in the same module exactly when they share the record. The
 * text form is "MODULE START-STOP", or MODULE alone when both are 0; "undef"
 * is the undefined value.
 */
#ifndef QUERY_VIEWS_FILEPOS_H
#define QUERY_VIEWS_FILEPOS_H

#include "query/api.h"
#include "platform/cql.h"

QUERY_BEGIN_DECLS

typedef struct QueryModuleName {
    char *name; /* the module path as given, '/' separated */
    int refCount;
} QueryModuleName;

typedef struct QueryFilePosition {
    QueryModuleName *module;
    int start; /* first position of the range (0 when not given) */
    int stop;  /* last position (0 when not given) */
} QueryFilePosition;

/* The type's descriptor: name "FilePosition", short name "fp". */
extern CQL_Type const query_FilePositionType;

/* A new position; NULL when `module` is NULL or empty. */
CQL_Value Query_FilePositionMake(const char *module, int start, int stop);
/* A copy sharing the module (NULL stays NULL). */
CQL_Value Query_FilePositionCopy(CQL_Value fp);
/* The module name (not a copy); NULL for NULL. */
const char *Query_FilePositionModule(CQL_Value fp);

/* Declares the type, its "QueryCompare" interface function and its CQL
 * functions ("Open" only when the option QUERY_OPEN_FILEPOS is set and not
 * empty; its text is read here and kept). Harmless when repeated. */
void Query_DeclareFilePosition(void);
/* Query_DeclareFilePosition, then, when the library has an action tool
 * context, the action variables selectionModule, selectionStart,
 * selectionStop and selectionURL of the selected position. */
void Query_InitFilepos(void);

/* A graph table of the columns node1, name, type, module, start, stop and
 * node2 becomes a new table of node1, name, type, ref (a FilePosition of
 * module, start, stop) and node2; the old table is freed. Any other table is
 * returned unchanged. */
CQL_Table *QueryGraph_FilePositionToReference(CQL_Table *table);

QUERY_END_DECLS

#endif

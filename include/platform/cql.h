/*
 * cql.h - the CQL engine: types, values, declarations, runs, lists, tagged
 * values, tables and streams, as the library above it calls them.
 *
 * A value is one machine word (CQL_Value). Integers are int32 stored
 * zero-extended, booleans 0/1 (CQL_BOOL_UNDEF for undefined), numbers the bits
 * of a single-precision float in the low 32 bits, everything else a pointer.
 * Strings are malloc'd NUL-terminated texts: a string a handler returns passes
 * to the engine, which frees it with free().
 *
 * Errors inside a run are raised as query::kernel::Exception (kernel.hpp):
 * EX_PARSER for syntax errors, EX_CQL_EVAL for CQL_Abort, EX_CIO for inputs,
 * EX_CQL_RUNTIME for other run errors.
 */
#ifndef QUERY_PLATFORM_CQL_H
#define QUERY_PLATFORM_CQL_H

#include "query/api.h"
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "platform/kernel.h"

QUERY_BEGIN_DECLS

typedef uintptr_t CQL_Value;

/* The result slot: value-producing handlers and type operations store their
 * result here and return it. */
extern CQL_Value cql_valueUnion;

#define CQL_INTEGER_UNDEF 2147483647
#define CQL_NUMBER_UNDEF 2147483648.0f
#define CQL_BOOL_UNDEF 2

static inline CQL_Value CQL_FromInt(int32_t i) { return (CQL_Value)(uint32_t)i; }
static inline int32_t CQL_ToInt(CQL_Value v) { return (int32_t)(uint32_t)v; }
static inline CQL_Value CQL_FromFloat(float f) {
    uint32_t b;
    memcpy(&b, &f, sizeof b);
    return (CQL_Value)b;
}
static inline float CQL_ToFloat(CQL_Value v) {
    uint32_t b = (uint32_t)v;
    float f;
    memcpy(&f, &b, sizeof f);
    return f;
}
static inline CQL_Value CQL_FromPtr(const void *p) { return (CQL_Value)p; }
static inline void *CQL_ToPtr(CQL_Value v) { return (void *)v; }

/* ---- Streams ---------------------------------------------------------------
 * Input streams read table files and values (CQL_IOopen); output goes to a
 * FILE*. */
typedef struct CQL_IOStream CQL_IOStream;

/* Opens `path` for reading ("r"); NULL on failure. A NULL or "-" path opens
 * standard input under the name "stdin". */
CQL_IOStream *CQL_IOopen(const char *path, const char *mode);
void CQL_IOclose(CQL_IOStream *stream);
const char *CQL_IOName(const CQL_IOStream *stream);
/* Reads the next value text (one tab- or line-separated field) into `*text`
 * (new text, caller frees). Results: 1 a text was read, 5 an empty field (no
 * value, *text NULL), 0 end of stream (*text NULL). */
int CQL_IOGetString(CQL_IOStream *stream, char **text);
/* Writes `text` as it is. */
void CQL_IODumpString(FILE *out, const char *text);

/* ---- Types -------------------------------------------------------------------
 * One descriptor layout for the engine's own types and for declared ones. */
typedef struct CQL_TypeDesc CQL_TypeDesc;
typedef CQL_TypeDesc *CQL_Type;

struct CQL_TypeDesc {
    const char *name;                              /* "integer", "FilePosition" */
    const char *shortName;                         /* "int", "fp" */
    int (*read)(CQL_IOStream *in, CQL_Value *out); /* 1: value from a stream; 0 on failure */
    void (*write)(FILE *out, CQL_Value value);     /* 2: text form to a stream */
    CQL_Value (*fromText)(const char *text);       /* 3: value from a text */
    char *(*toText)(CQL_Value value);              /* 4: new text form (malloc) */
    CQL_Value (*copy)(CQL_Value value);            /* 5: independent copy */
    CQL_Value (*copy2)(CQL_Value value);           /* 6: the same as copy */
    void (*free)(CQL_Value value);                 /* 7: releases a copy */
    CQL_Value (*nullValue)(void);                  /* 8: the undefined value */
    int (*isNull)(CQL_Value value);                /* 9: 1 when undefined */
    int (*equal)(CQL_Value a, CQL_Value b);        /* 10 */
    int (*lessThan)(CQL_Value a, CQL_Value b);     /* 11 */
};

extern CQL_Type CQL_voidType;
extern CQL_Type CQL_booleanType;
extern CQL_Type CQL_integerType;
extern CQL_Type CQL_numberType;
extern CQL_Type CQL_stringType;
extern CQL_Type CQL_listType;
extern CQL_Type CQL_tableType;
extern CQL_Type CQL_taggedType;

/* Finds a type by its name (engine types and declared ones); NULL if none. */
CQL_Type CQL_TypeByName(const char *name);

/* The operations of the engine's types are the engine's own: the engine calls
 * them on its inner loop, and memory running out inside write, fromText,
 * toText, copy (copy2), equal or lessThan stops the run that called them
 * (EX_MEMORY), as the list calls below do. read, free, nullValue and isNull
 * do not fail. A host that calls the operations outside a run calls their C
 * forms: each runs the operation of `type` and returns 0, or -EX_MEMORY (a
 * string's copy or text that could not be made included), or -EX_INTERNAL
 * for no type or a type without the operation, with the reason in
 * Query_LastErrorText (platform/kernel.h); the result is then 0 or NULL and
 * nothing is thrown. Results belong to the caller as the operations' do
 * (free a text with free(), a copy with the type's free). */
int CQL_TryValueWrite(CQL_Type type, FILE *out, CQL_Value value);
int CQL_TryValueFromText(CQL_Type type, const char *text, CQL_Value *value);
int CQL_TryValueToText(CQL_Type type, CQL_Value value, char **text);
int CQL_TryValueCopy(CQL_Type type, CQL_Value value, CQL_Value *copy);
int CQL_TryValueEqual(CQL_Type type, CQL_Value a, CQL_Value b, int *equal);
int CQL_TryValueLess(CQL_Type type, CQL_Value a, CQL_Value b, int *less);

/* ---- Start-up and declarations --------------------------------------------- */

/* Makes the engine ready; harmless when repeated. */
void CQL_Init(void);
/* Frees every declaration, global and database; the engine can be started
 * again with CQL_Init. For tests and clean process exit. */
void CQL_Terminate(void);

typedef struct CQL_Expr CQL_Expr;

/* A handler is called by argument count: 0 arguments h(), 1 or 2 h(e1[, e2]),
 * 3 or more h(CQL_Expr **args). It returns its result word (void and false 0,
 * true 1). Declare with CQL_HANDLER(fn). */
typedef CQL_Value (*CQL_Handler)(void);
typedef CQL_Value (*CQL_Handler1)(CQL_Expr *);
typedef CQL_Value (*CQL_Handler2)(CQL_Expr *, CQL_Expr *);
typedef CQL_Value (*CQL_HandlerN)(CQL_Expr **);
#define CQL_HANDLER(fn) ((CQL_Handler)(void (*)(void))(fn))

/* Declares a function. A name may be declared again with other counts or
 * types; calls choose by count and types (exact match first, then integers
 * promoted to numbers; undef matches any type). A declaration with the same
 * name and argument types as an earlier one is ignored. */
void CQL_DeclareFunction(CQL_Handler handler, const char *name, CQL_Type result, int argc, const CQL_Type *argTypes);

/* Interface functions are not callable from CQL texts: the library looks them
 * up by name and calls them with values. */
typedef CQL_Value (*CQL_InterfaceHandler)(const CQL_Value *args);
void CQL_DeclareInterfaceFunction(CQL_InterfaceHandler handler, const char *name, CQL_Type result, int argc,
                                  const CQL_Type *argTypes);
CQL_InterfaceHandler CQL_GetInterfaceFunction(const char *name, int argc, const CQL_Type *argTypes);

/* Declares a library type: its name becomes a type name of the language.
 * Repeating a declaration is harmless. */
void CQL_DeclareType(CQL_Type type);
void CQL_SubselectTypeDeclare(CQL_Type type);
void CQL_ListElementTypeDeclare(CQL_Type type);
void CQL_TaggedValueTypeDeclare(CQL_Type type);
void CQL_GroupTypeDeclare(CQL_Type type);

/* ---- Inside a handler -------------------------------------------------------- */

/* Evaluates an argument. The value is borrowed from the expression until
 * CQL_ExprFreeValue(e, value), which must follow each evaluation. A list or
 * table held by a variable is the variable's own: changing it in place
 * changes it for every holder; freeing the value does not destroy it. */
CQL_Value CQL_ExprEval(CQL_Expr *e);
void CQL_ExprFreeValue(CQL_Expr *e, CQL_Value value);
CQL_Type CQL_ExprGetType(CQL_Expr *e);
/* Stores `value` in cql_valueUnion and returns it. */
CQL_Value CQL_ExprMakeReturnValue(CQL_Type type, CQL_Value value);

/* Stops the run; the caller of CQL_Eval sees EX_CQL_EVAL. Never returns. */
#ifdef __cplusplus
[[noreturn]]
#endif
void CQL_Abort(void);

/* 0 and the line and column (from 1) of the call being evaluated; non-zero
 * when no run is active. */
int CQL_GetCurrentCoord(int *line, int *column);

/* ---- Runs ------------------------------------------------------------------- */

/* Parses the whole text of `input`, then runs it. `names` and `values` are the
 * run's parameters (param(name) in the text). Raises on failure. */
void CQL_Eval(CIO_Input *input, int count, const char **names, const char **values);
/* The name of the `index`-th (from 0) run parameter of the last text run that
 * param(name) never read, or NULL past the last one (or when no text ran). */
const char *CQL_GetUnreadParameter(int index);
/* Parses and resolves the whole text of `input` without running it (a syntax
 * check: raises EX_PARSER on the first error). The last run's program and
 * globals stay as they are. */
void CQL_Parse(CIO_Input *input);
/* The C forms of CQL_Eval and CQL_Parse: 0, or the negated EX_ code of the
 * failure (-EX_PARSER, -EX_CQL_EVAL, ...) with its text in
 * Query_LastErrorText (platform/kernel.h); nothing is thrown. The messages
 * the run added stay pending (QueryMessage_Show shows them). */
int CQL_TryEval(CIO_Input *input, int count, const char **names, const char **values);
int CQL_TryParse(CIO_Input *input);
/* Opens the run database: a SQLite file opened read-only, or NULL for a fresh
 * in-memory database. Returns 0 on success, else -1 (the old one stays). */
int CQL_SetDatabase(const char *path);
/* Where the engine's warnings go (opening a database read as it is on disk,
 * for one); NULL: standard error. */
void CQL_SetWarningSink(void (*sink)(const char *text));
/* The evaluation context of the kernel's actions (opaque), or NULL. */
void CQL_SetEvalContext(void *context);
void *CQL_GetEvalContext(void);

/* Looks up a declared or text-defined function by name and argument types.
 * `*resultType` receives its result type when not NULL. NULL when none. */
typedef struct CQL_Function CQL_Function;
CQL_Function *CQL_GetFunctionHandler(const char *name, CQL_Type *resultType, int argc, const CQL_Type *argTypes);
/* Calls a function found by CQL_GetFunctionHandler with values (borrowed). The
 * result belongs to the caller (free it with its type's free). May raise. */
CQL_Value CQL_EvalSeparateFunction(CQL_Function *function, const CQL_Value *args);
/* Its C form: the result in `*result` (0 when it failed) and 0, or the
 * negated EX_ code as CQL_TryEval. */
int CQL_TryEvalSeparateFunction(CQL_Function *function, const CQL_Value *args, CQL_Value *result);

/* The global variable `name` of the last run: its type (NULL when there is no
 * such variable) and its value (borrowed) in `*value`. */
CQL_Type CQL_GetGlobalVariable(const char *name, CQL_Value *value);

/* ---- Lists --------------------------------------------------------------- */

typedef struct CQL_ListElement {
    CQL_Type type;
    CQL_Value value; /* owned by the element */
} CQL_ListElement;

typedef struct CQL_List {
    unsigned count;
    CQL_ListElement **elements; /* count pointers */
    unsigned capacity;
    int refCount;
} CQL_List;

/* The list and tagged-value calls below raise EX_MEMORY when memory runs out
 * (they are the engine's own, and a raise stops the run that called them).
 * A host calls their C forms, CQL_TryListMake and the others, each of which
 * returns 0, or -EX_MEMORY with the reason in Query_LastErrorText
 * (platform/kernel.h) and nothing made or changed; nothing is thrown. */

/* A new empty list (a CQL_Value of the list type). */
CQL_List *CQL_ListMake(void);
int CQL_TryListMake(CQL_List **list);
/* A new element owning `value`. */
CQL_ListElement *CQL_ListElementMake(CQL_Type type, CQL_Value value);
int CQL_TryListElementMake(CQL_Type type, CQL_Value value, CQL_ListElement **element);
/* Frees an element that is in no list, and its value. */
void CQL_ListElementDelete(CQL_ListElement *element);
/* Inserts `element` before position `pos` (from 1; count + 1 appends). The
 * list takes the element. Returns 0, or -1 for a bad position. */
int CQL_ListInsert(CQL_List *list, unsigned pos, CQL_ListElement *element);
/* Its C form: 0, -1 for a bad position, or -EX_MEMORY (the element stays the
 * caller's). */
int CQL_TryListInsert(CQL_List *list, unsigned pos, CQL_ListElement *element);
void CQL_ListAppend(CQL_List *list, CQL_ListElement *element);
/* Its C form: 0, or -EX_MEMORY (the element stays the caller's). */
int CQL_TryListAppend(CQL_List *list, CQL_ListElement *element);
/* Takes the element at `pos` (from 1) out of the list and returns it, NULL for
 * a bad position. */
CQL_ListElement *CQL_ListRemove(CQL_List *list, unsigned pos);

/* ---- Tagged values -------------------------------------------------------- */

/* A new tagged value owning `value` (NULL pointer is the undefined tagged). */
CQL_Value CQL_TaggedMake(CQL_Type type, CQL_Value value);
/* Its C form: the tagged value in `*tagged` (0 when it failed). */
int CQL_TryTaggedMake(CQL_Type type, CQL_Value value, CQL_Value *tagged);
CQL_Type CQL_TaggedGetType(CQL_Value tagged);
CQL_Value *CQL_TaggedGetValueRef(CQL_Value tagged);

/* ---- Tables ---------------------------------------------------------------- */

typedef struct CQL_Table CQL_Table;
typedef struct CQL_Cursor CQL_Cursor;
typedef struct CQL_Accessor CQL_Accessor;

typedef struct CQL_TableOps {
    CQL_Type (*columnType)(CQL_Table *t, const char *name); /* NULL if absent */
    /* NULL if absent, or when memory ran out (Query_LastErrorCode says EX_MEMORY) */
    CQL_Accessor *(*columnAccessor)(CQL_Table *t, const char *name);
    void (*releaseAccessor)(CQL_Table *t, CQL_Accessor *a);
    const char *(*attribute)(CQL_Table *t, const char *name); /* NULL if absent */
    /* Appends a row of one value per column (NULL: undefined cells); the
     * table copies them. Returns 0, or the negated EX_ code of a failure
     * (-EX_MEMORY: memory ran out; a copy's own raise) with the reason in
     * Query_LastErrorText, the table unchanged and nothing thrown;
     * -EX_INTERNAL for a NULL table. */
    int (*appendRow)(CQL_Table *t, const CQL_Value *values);
    int (*columnCount)(CQL_Table *t);
    const char *(*columnName)(CQL_Table *t, int i);
    CQL_Type (*columnTypeAt)(CQL_Table *t, int i);
    size_t (*rowCount)(CQL_Table *t);
} CQL_TableOps;

struct CQL_Table {
    const CQL_TableOps *ops;
};

typedef struct CQL_CursorOps {
    int (*atEnd)(CQL_Cursor *c); /* 1 at the end */
    void (*advance)(CQL_Cursor *c);
    void (*release)(CQL_Cursor *c);
    /* The cell of the current row (borrowed; callers copy it). */
    CQL_Value (*valueOf)(CQL_Cursor *row, CQL_Accessor *a);
} CQL_CursorOps;

struct CQL_Cursor {
    const CQL_CursorOps *ops;
};

/* Starts a walk: sets `*cursor` and returns the first row's handle (the cursor
 * itself). `*cursor` is NULL for a NULL table. */
CQL_Cursor *CQL_Row_First(CQL_Table *table, CQL_Cursor **cursor);
/* A new table of `count` columns (names and types copied), no rows. */
CQL_Table *CQL_InternalTableCreate(int count, const char **names, const CQL_Type *types);
/* Reads a table file (the format of the table files of `load`); NULL when the
 * stream does not hold one: CQL_LastError then says why, with name and line. */
CQL_Table *CQL_InternalTableLoad(CQL_IOStream *stream, const char *name);
/* Hands `table` to the runs under `name`: a run's hostTable(name) gives it
 * (the undefined table when no table has that name). The table is one the
 * engine made (CQL_InternalTableCreate, a run's result); the engine keeps a
 * reference of its own, so the host may release its reference (its type's
 * free) at once. A NULL table takes the name back. Returns 0, or -1 for an
 * empty name. CQL_Terminate releases every table handed. */
int CQL_SetHostTable(const char *name, CQL_Table *table);
/* The text of the last failed load or lookup (borrowed). */
const char *CQL_LastError(void);

QUERY_END_DECLS

#endif

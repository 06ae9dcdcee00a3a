/*
 * cql_binding.h - the library's face for CQL: start-up in interactive or batch
 * mode, the state the built-ins share (current CQL view, CQL path, data
 * directory, graph shapes) and the runs of CQL files and strings.
 */
#ifndef QUERY_CORE_CQL_BINDING_H
#define QUERY_CORE_CQL_BINDING_H

#include "query/api.h"
#include "graph/shapes.h"
#include "platform/cql.h"

QUERY_BEGIN_DECLS

typedef struct QueryCqlView QueryCqlView;

/* Start-up. The first of the two init calls fixes the mode for the process. */
void Query_CQLInit(void);
void Query_CQLInitBatch(void);
/* Query_Init and Query_Extend do nothing: they are kept for hosts written
 * for earlier versions, which call them at start-up. */
void Query_Init(void);
void Query_Extend(void);

/* The version the host runs with: "major.minor.patch" (static text), and
 * each number when its pointer is not NULL. Compare it with the
 * QUERY_VERSION_ macros of <query/version.h> the host was built with. */
const char *Query_Version(int *major, int *minor, int *patch);
/* The one stop, the host's last call into the library: ends the reports
 * still open (their files get their trailers), shows pending messages, and
 * frees the graph shapes, the CQL engine (its program, declarations,
 * database and the list elements' pool), the drawing resources and the
 * message dictionary. After it nothing of the library is in use; the library
 * is not started again in the same process. */
void Query_Shutdown(void);

/* The current CQL view: where the built-ins show what they make. A run sets
 * it to its own view; a host sets it before calling a text's function. */
void Query_SetCQLView(QueryCqlView *view);

/* The CQL path: ';'-separated directories; a leading ';' or an empty text
 * puts `defaultDir` first. The list is owned by the library; Query_GetCQLPath
 * returns it and its count. */
void Query_SetCQLPath(const char *path, const char *defaultDir);
const char *const *Query_GetCQLPath(int *count);
/* New text: the file to run for `name` (see the search order in the source);
 * NULL for a NULL name. The caller frees it with free(). */
char *Query_CQLFile(const char *name);

void Query_SetDataDirectory(const char *dir);
const char *Query_GetDataDirectory(void);
/* New text: `name` in the data directory, NULL when none is set. */
char *Query_DataFile(const char *name);

/* The node shapes of the graphs the built-ins make. Query_GraphShapesSet
 * takes `shapes` (the library frees them, when replaced or at
 * Query_Shutdown; NULL frees the current ones). Query_GraphShapesGet gives
 * them (borrowed), after loading the installed shapes on first need (the
 * plain box when they cannot be read); Query_GraphShapesCopy gives a new
 * copy the caller frees (QueryShapes_Destroy), NULL when none are set. */
void Query_GraphShapesSet(QueryShapes *shapes);
QueryShapes *Query_GraphShapesGet(void);
QueryShapes *Query_GraphShapesCopy(void);

/* The handler of "Open" (0), "Synchronize" (1), "GetClipboard" (2) or
 * "SetClipboard" (3) taking one argument of `type`, or NULL. */
CQL_Function *Query_CQLGetFunction(int which, CQL_Type type);

void Query_CqlEval(QueryCqlView *view, const char *file, int reset, int count, const char **names,
                   const char **values);
void Query_CqlEvalString(QueryCqlView *view, const char *text, int reset);
/* Query_CqlEvalString with `name` as the text's name in diagnostics
 * (NAME:LINE:COLUMN: ...); NULL gives the default name "string". */
void Query_CqlEvalText(QueryCqlView *view, const char *text, const char *name, int reset);
/* Query_CqlEvalString with run parameters: `count` names and values (copied
 * for the run), read in the text with param(name), as Query_CqlEval gives
 * them to a file. Values reach the run as data, never as source text. */
void Query_CqlEvalStringParams(QueryCqlView *view, const char *text, int reset, int count, const char **names,
                               const char **values);
/* 1 when the last run ended in a failure (a syntax error, a stop, a missing
 * file or any other exception). */
int Query_LastRunFailed(void);

QUERY_END_DECLS

#endif

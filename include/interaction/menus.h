/*
 * menus.h - menus of the CQL path and the actions their entries run.
 *
 * A directory of the CQL path becomes a submenu of a view's menu bar: its CQL
 * files become entries that run them in the view, its subdirectories nested
 * submenus, its action files menus of their own. An action file named in the
 * CQL path gives the menus of its MENU sections. Entries of action files run
 * the commands CQLEVAL, SHELL, MESSAGE and HELP with the variables CQLVariable,
 * CQLFunction, dataDirectory, menuDirectory, selection, selectionType and
 * selectionURL (data/query/docs/actions.md describes them for users).
 */
#ifndef QUERY_INTERACTION_MENUS_H
#define QUERY_INTERACTION_MENUS_H

#include "query/api.h"
#include "core/cql_binding.h"
#include "core/views.h"
#include "platform/actions.h"

QUERY_BEGIN_DECLS

/* Runs a CQL file picked in a directory menu, for its owner view (called
 * with count 0); the CQL result view's evaluation callback has this type. */
typedef void (*QueryMenuEvalFile)(void *view, const char *file, int count, const char **names, const char **values);

/* Registers the four commands and seven variables in `context`. */
void QueryView_AddActions(Action_ToolContext *context);

/* Adds the menus of one CQL path entry `path` to the menu bar of `owner`:
 * a directory's submenu, or the MENU sections of an action file. evalFile
 * (NULL: the file runs in evalView, else in the owner when it is a CQL result
 * view) is called for the CQL files of directory menus; evalView (may be NULL)
 * is where CQLEVAL actions show their results; base (may be NULL) is copied as
 * the start of the entries' evaluation context. Needs the library's action
 * tool context (query_toolContext); without one nothing happens. Problems
 * are shown as errors: "query:OpenFileError" for a path that cannot be read,
 * "query:Menu_ParseError" with line and column for each problem of an action
 * file (the problems of one file in one message). */
void QueryView_LoadMenu(QueryView *owner, QueryMenuEvalFile evalFile, const char *path, QueryCqlView *evalView,
                        Action_EvalContext *base);

/* Start-up for a host in one call: the binding, the tool (Query_ToolInit with
 * `tool` and `context`), the actions, the CQL path from the option MENU_PATH,
 * then the menus of every directory of it in the owner's menu bar. */
void Query_MenuInit(void *tool, Action_ToolContext *context, QueryView *owner, Action_EvalContext *base);

/* Parameter names of the evaluation contexts. */
#define QUERY_MENU_CONTEXT "WMenu_MenuContext"
#define QUERY_POPUP_MENU_CONTEXT "WMenu_PopupMenuContext"
#define QUERY_SELECTION_PARAM "Query_GetSelection"
#define QUERY_MENU_EVAL_DIR "Menu_EvalDir"
#define QUERY_EVAL_VIEW "Query_EvalView"
#define QUERY_CQL_EVAL_DIR "CQL_EvalDir"
#define QUERY_CQL_EVAL_FILE "CQL_EvalFile"

QUERY_END_DECLS

#endif

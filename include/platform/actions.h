/*
 * actions.h - the kernel's action layer: a tool context of commands and
 * variables, evaluation contexts of named parameters, variable expansion,
 * shell commands, and action files with their sections (MENU sections give
 * menu trees).
 *
 * The formats (action files, menu entries, variable references, quoting) are
 * described for users in data/query/docs/actions.md. Texts handed out as "new"
 * are allocated with malloc and freed by the caller with free(); texts handed
 * out as "const" are borrowed and stay valid as documented per function. No
 * call lets a C++ exception out.
 */
#ifndef QUERY_PLATFORM_ACTIONS_H
#define QUERY_PLATFORM_ACTIONS_H

#include "query/api.h"
#include "platform/kernel.h"

QUERY_BEGIN_DECLS

typedef struct Action_ToolContext Action_ToolContext;
typedef struct Action_EvalContext Action_EvalContext;
typedef struct Action_ParserList Action_ParserList;

/* ---- Word lists ------------------------------------------------------------
 * A command's argument text split into words. Words are separated by blanks
 * (spaces and tabs); '...' keeps everything up to the next ' as it is; "..."
 * keeps its text with \" and \\ read as " and \; outside quotes a backslash
 * takes the next character as it is (but does not hide a reference). A variable reference %{...} is one piece
 * of its word, copied as written (quotes inside it belong to it), so that the
 * command can expand it later. */
typedef struct Action_StringList {
    int count;
    char **words; /* count texts, then NULL */
} Action_StringList;

/* The words of `text`; NULL when a quote or a variable reference is not
 * closed (Action_LastError says where). NULL text gives an empty list. */
Action_StringList *Action_CommandStringListParse(const char *text);
void Action_CommandStringListDestroy(Action_StringList *list);

/* What the last failed call of this layer found wrong (borrowed, "" when the
 * last call succeeded). */
const char *Action_LastError(void);

/* ---- Evaluation contexts ----------------------------------------------------
 * Named parameters handed to commands and variables. A name is given at most
 * once: adding it again replaces the earlier parameter. */

/* The parameter kinds of Action_EvalContextAddParam. */
enum {
    /* value is kept. With size 0 the pointer itself is kept (the caller keeps
     * what it points to alive); with size > 0 the context keeps its own copy
     * of `size` bytes at value and frees it with the context. */
    Action_EvalContextConstantParam = 0,
    /* value is an Action_ParamFunction, called each time the parameter is
     * read; its result is the parameter's value. */
    Action_EvalContextComputedParam = 1
};
typedef void *(*Action_ParamFunction)(void);

Action_EvalContext *Action_EvalContextCreate(void);
/* A new context with the same parameters (copied bytes are copied again). */
Action_EvalContext *Action_EvalContextCopy(const Action_EvalContext *context);
void Action_EvalContextDestroy(Action_EvalContext *context);
/* Adds or replaces the parameter `name`. Returns 1, or 0 for a NULL context
 * or name or an unknown kind. */
int Action_EvalContextAddParam(Action_EvalContext *context, const char *name, int kind, size_t size, void *value);
/* The value of the parameter (computed ones are computed now); NULL when the
 * context (may be NULL) has no such parameter. */
void *Action_EvalContextGetParam(const Action_EvalContext *context, const char *name);
/* 1 when the context has the parameter, whatever its value. */
int Action_EvalContextHasParam(const Action_EvalContext *context, const char *name);

/* ---- Tool contexts -----------------------------------------------------------
 * The commands that menu entries and action files can run and the variables
 * their arguments can use. Names are case-sensitive; the first registration of
 * a name stays (a later one is ignored). */

/* A command gets its argument text as written (variables not expanded yet)
 * and the evaluation context; it returns 0 when done, 1 when its arguments
 * are unusable. */
typedef int (*Action_CommandFunction)(const char *arguments, Action_EvalContext *context);
/* A variable gets the evaluation context, the argument words of the reference
 * (never NULL; count 0 when none) and the data it was registered with. It
 * returns its text (borrowed: copied at once; NULL counts as ""). */
typedef const char *(*Action_VariableFunction)(Action_EvalContext *context, const Action_StringList *words,
                                               void *data);

Action_ToolContext *Action_ToolContextCreate(void);
void Action_ToolContextDestroy(Action_ToolContext *tool);
/* Returns 1 when registered, 0 when the name was taken (or is not a name:
 * letters, digits, '_', not starting with a digit) or an argument is NULL. */
int Action_ToolContextAddCommand(Action_ToolContext *tool, const char *name, Action_CommandFunction function);
int Action_ToolContextAddVariable(Action_ToolContext *tool, const char *name, Action_VariableFunction function,
                                  void *data);
Action_CommandFunction Action_ToolContextGetCommand(const Action_ToolContext *tool, const char *name);
Action_VariableFunction Action_ToolContextGetVariable(const Action_ToolContext *tool, const char *name, void **data);
/* Runs the command `name` with its argument text: its result, or -1 when the
 * tool has no such command. */
int Action_ToolContextRunCommand(Action_ToolContext *tool, Action_EvalContext *context, const char *name,
                                 const char *arguments);

/* ---- Variable expansion ---------------------------------------------------------
 * A reference is %{name} or %{name word ...} (words as in word lists, no
 * reference inside); %% is one %; any other % is itself. Values are put in as
 * they are and are never expanded again. */

/* New text: `text` with its references replaced by the variables' values.
 * NULL (Action_LastError says why) when a reference is malformed or names a
 * variable the tool does not have. */
char *Action_ToolContextDecodeVariables(Action_ToolContext *tool, Action_EvalContext *context, const char *text);
/* New text: `text` in single quotes for a POSIX shell (' written as '\''). */
char *Action_ShellQuote(const char *text);

/* ---- Shell commands ------------------------------------------------------------ */

/* The argument vector that runs the command line `text`: /bin/sh -c SCRIPT sh
 * VALUE1 VALUE2 ..., where SCRIPT is the author's text with each reference
 * replaced by a positional parameter ("${1}", ...) and the values are the
 * expanded variables, one argument each. No value is ever part of SCRIPT, so
 * the shell never reads one as code. A reference outside quotes, inside "...",
 * inside '...' or after a backslash gives its value as one piece of text. With
 * a NULL tool the text is used as it is. NULL as for
 * Action_ToolContextDecodeVariables. */
Action_StringList *Action_ShellCommandArgs(Action_ToolContext *tool, Action_EvalContext *context, const char *text);
/* Runs `text` as Action_ShellCommandArgs makes it and waits for the shell (a
 * command line ending in '&' is started in the background and the shell ends
 * at once). Returns 0 when the shell ran and exited with status 0; 1 when the
 * text could not be expanded, the shell could not be started, or it failed. */
int Action_ShellCommand(Action_ToolContext *tool, Action_EvalContext *context, const char *text);

/* ---- Action files -----------------------------------------------------------------
 * An action file is a sequence of sections: a header line KEYWORD [text], body
 * lines, and a line END. Blank lines and lines whose first non-blank character
 * is '#' are left out everywhere. Inside a section a line that starts with the
 * section's own keyword opens a nested block, closed by its own END. */

/* One body line: its text from its first non-blank character, trailing blanks
 * removed, and where that text starts (line and column from 1). */
typedef struct Action_SectionLine {
    const char *text;
    int line;
    int column;
} Action_SectionLine;

typedef struct Action_Section {
    Action_ToolContext *tool;
    Action_EvalContext *context;
    CIO_Input *input;
    const char *keyword;
    const char *arguments; /* the header's text after the keyword ("" when none) */
    int line;              /* the header's line */
    int column;            /* where `arguments` starts */
    int count;             /* body lines, the closing END left out */
    const Action_SectionLine *lines;
    void *data; /* given with the parser */
} Action_Section;

/* A section parser: reads the section, reports every problem with
 * Action_SectionError and returns 1 when the section was usable, else 0. */
typedef int (*Action_SectionParser)(const Action_Section *section);

/* Reports a problem at (line, column) of the section's input: the loader's
 * error callback gets the input, positioned there, and the message. */
void Action_SectionError(const Action_Section *section, int line, int column, const char *message);

Action_ParserList *Action_ParserListCreate(void);
void Action_ParserListDestroy(Action_ParserList *list);
/* Registers `parser` for sections led by `keyword` (a name, as for commands);
 * 1 when registered, 0 when the keyword was taken or is not a name. */
int Action_ParserListAddAction(Action_ParserList *list, const char *keyword, Action_SectionParser parser);
/* The same with data that the parser finds in its sections. */
int Action_ParserListAddActionData(Action_ParserList *list, const char *keyword, Action_SectionParser parser,
                                   void *data);

/* Error callback: the input stands at the problem's line and column. */
typedef void (*Action_ErrorFunction)(CIO_Input *input, const char *message);

/* Reads every section of `input` and hands each to the parser of its keyword.
 * Problems (lines outside sections, unknown keywords, sections without END,
 * bytes that are not text) are reported through `onError` (may be NULL) with
 * their place; a bad section is skipped and reading goes on. After 20 problems
 * the rest of the input is skipped, with a last message saying so. Returns 1
 * when no problem was found, else 0. */
int Action_LoadActions(Action_ToolContext *tool, Action_EvalContext *context, Action_ParserList *parsers,
                       CIO_Input *input, Action_ErrorFunction onError);
#define ACTION_MAX_ERRORS 20

/* ---- Menu trees ----------------------------------------------------------------
 * A MENU section read into memory. Items are entries (a title, a key, a command
 * and its argument text as written), separators and nested menus. */

enum { ACTION_ITEM_ENTRY = 0, ACTION_ITEM_MENU = 1, ACTION_ITEM_SEPARATOR = 2 };

typedef struct Action_Menu Action_Menu;

typedef struct Action_MenuItem {
    int kind;
    const char *title;          /* NULL for a separator */
    const char *key;            /* the item's key name; the title when none was given */
    const char *command;        /* entries: the command's name */
    const char *arguments;      /* entries: the argument text as written ("" when none) */
    const Action_Menu *submenu; /* nested menus */
    int line;
    int column;
} Action_MenuItem;

struct Action_Menu {
    const char *title;
    const char *key;
    int line;
    int column;
    int count;
    const Action_MenuItem *items;
};

/* The menu of one MENU section (header: title [KEY key]). Bad lines are
 * reported with Action_SectionError and left out; NULL (reported) when the
 * header itself is unusable. Entries must name a command of the section's tool
 * and may use only its variables. */
Action_Menu *Action_MenuParse(const Action_Section *section);
void Action_MenuDestroy(Action_Menu *menu);

/* A list of the menus read from action files: register Action_MenuBarParse
 * with the bar as data (Action_ParserListAddActionData(list, "MENU",
 * Action_MenuBarParse, bar)); each MENU section read appends its menu. */
typedef struct Action_MenuBar Action_MenuBar;
Action_MenuBar *Action_MenuBarCreate(void);
void Action_MenuBarDestroy(Action_MenuBar *bar);
int Action_MenuBarCount(const Action_MenuBar *bar);
const Action_Menu *Action_MenuBarGet(const Action_MenuBar *bar, int index);
int Action_MenuBarParse(const Action_Section *section);

QUERY_END_DECLS

#endif

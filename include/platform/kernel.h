/*
 * kernel.h - the kernel layer: message dictionary, option store, installation
 * directory, paths, input streams and run-failure exceptions.
 *
 * Everything above the platform layer reaches these services only through this
 * header. Texts handed out as "new" are allocated with malloc and freed by the
 * caller with free(); texts handed out as "const" are borrowed and stay valid as
 * documented per function.
 */
#ifndef QUERY_PLATFORM_KERNEL_H
#define QUERY_PLATFORM_KERNEL_H

#include "query/api.h"
#include <stddef.h>

QUERY_BEGIN_DECLS

/* ---- Message dictionary -------------------------------------------------
 * The "query" domain lives in data/query/messages/query.dic under the
 * installation directory, or in the file named by the option QUERY_DICTIONARY.
 * Format: one entry a line, KEY<tab>TEXT; %1..%9 are arguments, %% a percent
 * sign, \n a line end; lines starting with '#' and empty lines are ignored. */

/* Loads the domain (once; later calls are cheap). Returns 1 when a dictionary
 * file was read, 0 when none could be read (lookups then fall back). */
int Msg_MessagesLoad(void *context, const char *domain);
/* Formats the message `key` with `count` string arguments. A key the
 * dictionary lacks gives the key followed by its arguments, blank separated.
 * The result lives in a buffer that the next Msg_Get call overwrites: callers
 * copy it at once. Never returns NULL. */
const char *Msg_Get(void *context, const char *key, const char **args, int count);
int Dic_Load(void *context, const char *domain);
/* A plain dictionary word; the key itself when the dictionary lacks it. The
 * text stays valid until the dictionary is reloaded. */
const char *Dic_Get(void *context, const char *key);
/* Tells whether the loaded dictionary has the key (used by tests and by the
 * callers that treat a missing word as empty). */
int Dic_Has(const char *key);
/* Forgets the loaded dictionary so the next lookup reads it again (after the
 * QUERY_DICTIONARY option changed). */
void Msg_Unload(void);

/* ---- Option store -------------------------------------------------------- */

/* The value the host set with Fast_SetStringOption, else the environment
 * variable of that name, else NULL. Borrowed; valid until the option changes. */
const char *Fast_GetStringOption(const char *name);
/* Sets (value non-NULL) or removes (NULL) a host option. Copies the value. */
void Fast_SetStringOption(const char *name, const char *value);

/* ---- Installation directory ----------------------------------------------
 * Relative paths are written as the installation data names them
 * ("data\\query\\pslib\\ps_start.ps"); backslashes mean '/'. The root is the
 * directory named by QUERY_HOME, else the data root compiled in by the build
 * (the build tree, or the install prefix after `cmake --install`). */

/* New text: the full path of `relative` under the installation directory. */
char *Fast_GetInstalSubDir(const char *relative);
/* The installation root in use (borrowed). */
const char *Fast_GetInstalDir(void);

/* ---- Paths ---------------------------------------------------------------- */

#define PATH_TYPE_REGULAR 0x8000
#define PATH_TYPE_DIRECTORY 0x4000

/* New text: the absolute, normalised form of `path` (need not exist); NULL for
 * a NULL or empty path. */
char *Path_Fullname(const char *path);
/* New text: `dir` joined with `name`; NULL when `dir` or `name` is NULL. An
 * absolute `name` is returned as it is. */
char *Path_Append(const char *dir, const char *name);
/* PATH_TYPE_REGULAR, PATH_TYPE_DIRECTORY, 1 for any other kind, 0 when the path
 * does not exist or is NULL. Follows symbolic links. */
int Path_FileType(const char *path);
/* New text: the directory part of `path` ("." when it has none). */
char *Path_Parent(const char *path);
/* The last component of `path` (a pointer into it). */
const char *Path_Lastname(const char *path);

/* Directory walk: entries sorted by name, "." and ".." left out. */
typedef struct Path_ChildWalk Path_ChildWalk;
/* Starts a walk of `dir`; returns the first entry's name (borrowed, valid until
 * the next call on the walk) or NULL when there is none or `dir` cannot be read.
 * `*walk` is set either way and must be given to Path_Child_End. */
const char *Path_Child_First(const char *dir, Path_ChildWalk **walk);
const char *Path_Child_Next(Path_ChildWalk *walk);
void Path_Child_End(Path_ChildWalk *walk);

/* ---- Input streams ---------------------------------------------------------
 * An input holds the whole text it reads and knows its name and the line and
 * column (both from 1) of its read position. */

typedef struct CIO_Input CIO_Input;

/* Opens a file for reading; raises EX_CIO naming the file when it cannot be
 * opened or read (from C++; never returns NULL). */
CIO_Input *FileInput_Open(const char *path);
void FileInput_Close(CIO_Input *input);
/* A text file input: the same as FileInput_Open, with CR LF read as LF. */
CIO_Input *TextFileInput_Open(const char *path);
/* An input over a copy of `text`, named `name` ("string" when NULL). */
CIO_Input *StringInput_Create(const char *text, const char *name);
/* The same over `length` bytes (NUL bytes included). */
CIO_Input *StringInput_CreateBytes(const char *bytes, size_t length, const char *name);
void CIO_InputDestroy(CIO_Input *input);

const char *CIO_InputName(const CIO_Input *input);
/* The whole text and its length in bytes (may contain NUL bytes). */
const char *CIO_InputText(const CIO_Input *input, size_t *length);
/* Reads one byte, or -1 at the end; advances line and column. */
int CIO_GetChar(CIO_Input *input);
int CIO_InputLine(const CIO_Input *input);
int CIO_InputColumn(const CIO_Input *input);
/* Sets the line and column that the input reports (readers that take the
 * whole text at once use it to say where a problem is). */
void CIO_InputSetPosition(CIO_Input *input, int line, int column);

/* ---- Exceptions --------------------------------------------------------------
 * Run failures travel as C++ exceptions (query::kernel::Exception, see
 * kernel.hpp). The three variables below mirror the innermost frame: a frame
 * saves them on entry and gives them back on leaving, whatever happened. */

enum {
    EX_NONE = 0,
    EX_PARSER = 1,      /* syntax error; value: a ParserErrorRecord */
    EX_CQL_EVAL = 2,    /* the run was stopped with CQL_Abort */
    EX_CIO = 3,         /* an input could not be opened or read */
    EX_CQL_RUNTIME = 4, /* an error while a CQL text ran (bad table file, SQL) */
    EX_MEMORY = 5,      /* allocation failed */
    EX_INTERNAL = 6     /* any other failure caught at a frame */
};

/* The value record of EX_PARSER: fields 1, 2 are line and column (from 1) and
 * field 4 the character offset (from 0) of the error. */
typedef struct ParserErrorRecord {
    int line;
    int column;
    int length;
    int offset;
    const char *reason; /* what was wrong, in words */
    const char *source; /* the input's name */
} ParserErrorRecord;

/* The frame variables themselves (_exception_CurLock, _exception_Raised,
 * _exception_Value) and the parser kit's error mode are the library's own:
 * not exported; a host asks with _Exception_Raised and
 * _Exception_GetHandler. */

/* 1 when the exception caught at the current frame is `id`. */
int _Exception_Raised(int id);

/* A handler giving the text of a raised exception. */
typedef const char *(*Exception_TextHandler)(void);
#define EX_HANDLER_STRING(id, value) (1)
/* The function that gives the text of the exception last caught with `id`, or
 * NULL when there is none. */
Exception_TextHandler _Exception_GetHandler(int id, int kind);

/* ---- The C forms of the raising calls ---------------------------------------
 * FileInput_Open, TextFileInput_Open, Help_Display and the runs of the CQL
 * engine (CQL_Eval, CQL_Parse, CQL_EvalSeparateFunction) report a failure as
 * a C++ exception, for C++ callers that catch query::kernel::Exception. A C
 * host calls their C forms instead: the same work, and the failure returned
 * (NULL, or the negated EX_ code: -EX_CIO, -EX_PARSER, ...), nothing thrown.
 * The failure's text stays readable until the next failing C form. */

/* The text of the last failure a C form returned ("" when none; borrowed). */
const char *Query_LastErrorText(void);
/* The EX_ code of that failure (EX_NONE when none). */
int Query_LastErrorCode(void);
/* FileInput_Open and TextFileInput_Open: NULL when the file cannot be
 * opened or read. */
CIO_Input *FileInput_TryOpen(const char *path);
CIO_Input *TextFileInput_TryOpen(const char *path);
/* Help_Display: 0 when the page was handed to a viewer, else -EX_CIO. */
int Help_TryDisplay(const char *key);

/* ---- Help ------------------------------------------------------------------
 * A help key names a page under the installation's data\\query\\docs: the key
 * itself or the key with ".html", ".md" or ".txt" added ("HELP_print" is
 * docs/HELP_print.html, "query/HELP_input" docs/query/HELP_input.html). Keys
 * are letters, digits, '_', '-', '.' and '/' between components; no
 * component is "..". */

/* Shows the page of `key` through the help viewer: the viewer set with
 * Help_SetViewer, else the program named by the option QUERY_HELP_VIEWER
 * (started in the background with the page's path as its one argument), else
 * the user's browser through the window system. Raises EX_CIO (from C++)
 * when the key is malformed, has no page or the viewer cannot show it. */
void Help_Display(const char *key);
/* The viewer gets the page's file: URL and answers 1 when it showed it; NULL
 * sets the default again. Returns the previous viewer. */
typedef int (*Help_Viewer)(const char *url);
Help_Viewer Help_SetViewer(Help_Viewer viewer);

/* ---- Limits kept from the 16-bit lists of the original design ------------ */
#define KERNEL_LIST_LIMIT 65535

QUERY_END_DECLS

#ifdef QUERY_INTERNAL
#ifdef __cplusplus
extern "C" {
#endif
extern void *_exception_CurLock;
extern int _exception_Raised;
extern void *_exception_Value;
/* Parser kit's error mode; the binding sets it to 1 before each run. */
extern int _parser_ErrorMode;
#ifdef __cplusplus
}
#endif
#endif

#endif

/*
 * messages.h - every diagnostic the library shows: keyed messages, the
 * pending-message list of a run, the error and information displays, CQL
 * diagnostics with source coordinates, and the argument errors of built-ins.
 */
#ifndef QUERY_PLATFORM_KERNEL_MESSAGES_H
#define QUERY_PLATFORM_KERNEL_MESSAGES_H

#include "query/api.h"
QUERY_BEGIN_DECLS

/* Capacity of the pending list, terminator included, and its text count. */
#define QUERY_MESSAGE_BUFFER 1025
#define QUERY_MESSAGE_MAX_TEXTS 10

/* The kinds of a shown text. */
#define QUERY_KIND_ERROR 0
#define QUERY_KIND_WARNING 1
#define QUERY_KIND_INFORMATION 2

/* Host display callback: kind 0 error, 1 warning, 2 information. */
typedef void (*QueryErrorCallback)(int kind, const char *text);

/* The levels a message callback gets: the kinds above. */
#define QUERY_LEVEL_ERROR QUERY_KIND_ERROR
#define QUERY_LEVEL_WARNING QUERY_KIND_WARNING
#define QUERY_LEVEL_INFORMATION QUERY_KIND_INFORMATION

/* Host display callback with the host's own pointer: `level` is one of the
 * QUERY_LEVEL_ values, `key` the dictionary key of the message the text was
 * formatted from ("query:CqlCannotWriteFile"; "" for a text of no key, such as
 * one the host displayed itself, and for a collected list its first keyed
 * text's key), `text` the formatted text. Both texts are borrowed for the
 * call. */
typedef void (*QueryMessageCallback)(void *userData, int level, const char *key, const char *text);

/* 0: each text is shown at once; non-zero: texts collect until shown. Returns
 * the previous mode. */
int QueryMessage_SetMode(int mode);
int QueryMessage_GetMode(void);
void QueryMessage_Add(const char *text);
/* Shows the pending texts and empties the list: as an error when one of them
 * is an error (QueryMessage_Show) or always (QueryMessage_ShowError). */
void QueryMessage_Show(void);
void QueryMessage_ShowError(void);
void QueryMessage_Reset(void);
/* The pending texts (borrowed, "" when none). */
const char *QueryMessage_Pending(void);

/* The error callback replaces the boxes: it gets every text shown at once,
 * and a run's collected list as one text (each text followed by a blank-line
 * gap), with the kind of the worst text in it. NULL restores the default
 * displays: errors go to the window system's box when one is open, else to
 * standard error, warnings to standard error, information texts to standard
 * output. */
void Query_SetErrorCallback(QueryErrorCallback callback);
/* The text callback, beside the error callback or the boxes: called once for
 * every text shown, with that text's own kind, a collected list's texts one
 * by one (its truncation notice as information), before the list is shown.
 * A host counts and logs the texts here. NULL: none. */
void Query_SetTextCallback(QueryErrorCallback callback);
/* Sets the display callback with a user-data pointer handed back to it on
 * every call (NULL callback: none). When both this and the error callback
 * are set, this one is called and the other is not. */
void Query_SetMessageCallback(QueryMessageCallback callback, void *userData);
void Query_DisplayError(const char *text);
void Query_DisplayWarning(const char *text);
void Query_DisplayMessage(const char *text);
/* Adds a CQL diagnostic: the word for error (level >= 1) or warning, the
 * current source file and coordinate when known, the text. Does not stop the
 * run. In mode 0 an error is shown through the error display, a warning
 * through the warning display. */
void Query_CQLError(int level, const char *text);

QUERY_END_DECLS

/* The library's own C++ side of these declarations (not installed). */
#if defined(__cplusplus) && defined(QUERY_INTERNAL)
#include "platform/kernel/messages.hpp"
#endif

#endif

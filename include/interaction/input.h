/*
 * input.h - the input values dialog: a modal dialog of one line per value
 * asked for (a separator heading, a true/false choice, a text field, a
 * reference field with a Paste button, a drop-down menu, a list of several
 * choices, a file or directory field with a chooser, a check box) and the
 * buttons OK, Cancel, Reset, Default and Help.
 *
 * The caller owns the line records (QueryInputItem) and their texts; the
 * dialog reads their values into the controls through the caller's value
 * callback and writes the user's answers into their `result` fields on OK.
 */
#ifndef QUERY_INTERACTION_INPUT_H
#define QUERY_INTERACTION_INPUT_H

#include "query/api.h"
#include "platform/cql.h"
#include "platform/toolkit.h"

#include <stddef.h>
#include <stdint.h>

QUERY_BEGIN_DECLS

/* A small list of words: line records, choice texts, entry indices. */
typedef struct QueryInputList {
    size_t count;
    uintptr_t *words;
    size_t capacity;
} QueryInputList;

QueryInputList *QueryInputList_Create(void);
/* 1 appended, 0 out of memory. */
int QueryInputList_Append(QueryInputList *list, uintptr_t word);
/* Frees the list, not what its words point to. */
void QueryInputList_Destroy(QueryInputList *list);

enum {
    QUERY_INPUT_SEPARATOR = 0,
    QUERY_INPUT_BOOLEAN = 1,
    QUERY_INPUT_STRING = 2,
    QUERY_INPUT_REFERENCE = 3,
    QUERY_INPUT_MENU = 4,
    QUERY_INPUT_LIST = 5,
    QUERY_INPUT_FILE = 6,
    QUERY_INPUT_CHECK = 7
};

/* One line. value, defaultValue and result by kind: boolean and check 0/1;
 * string, reference and file a value of `type` (result: a new text, the
 * caller frees it); menu the index of an entry (result -1: none chosen);
 * list a QueryInputList of entry indices (result: a list the dialog appends
 * the chosen indices to). */
typedef struct QueryInputItem {
    intptr_t kind;
    const char *prompt;
    void *callerData; /* not used by the dialog */
    uintptr_t result;
    uintptr_t value;
    uintptr_t defaultValue;
    uintptr_t current;       /* not used by the dialog (the pasted value) */
    QueryInputList *choices; /* texts (char *); of a file line: its pattern, or "directory" */
    CQL_Type type;
} QueryInputItem;

/* 1 lets the dialog close. */
typedef int (*QueryInputOkCallback)(QueryInputList *items, void *clientData);
typedef int (*QueryInputCancelCallback)(QueryInputList *items, void *clientData);
/* What the control shows for `value`: boolean and check non-zero for true;
 * string, reference and file a new text (malloc; the dialog frees it); menu
 * the entry's index; list a QueryInputList of indices (borrowed). */
typedef uintptr_t (*QueryInputValueCallback)(QueryInputItem *item, uintptr_t value);
/* The text of the pasted value (malloc; the dialog frees it) or NULL. */
typedef char *(*QueryInputPasteCallback)(QueryInputItem *item);

/* Remembers the parent window of the next dialog; returns it. */
void *QueryInputValues_Create(void *parent);
/* Runs the modal dialog: 1 after OK, 2 after Cancel or the close box, 0 when
 * no dialog can be opened (no display). `items` holds QueryInputItem
 * pointers. */
int Query_QueryInputValues(const char *title, QueryInputList *items, QueryInputOkCallback ok,
                           QueryInputCancelCallback cancel, QueryInputValueCallback toWidget,
                           QueryInputPasteCallback paste, void *clientData);
/* The help key of the Help button (copied); NULL: "HELP_input_cql". */
void QueryInput_SetHelpLabel(const char *key);

/* The operations behind the dialog and its buttons. */
void QueryInputValues_Init(WDraw_Win *dialog);
int QueryInputValues_Action(void);
int QueryInputValues_Cancel(void);
void QueryInputValues_Reset(void);
void QueryInputValues_Default(void);
void QueryInput_Help(void);
void QueryInputValues_CleanWidget(void);
int QueryInputItem_DialogProc(WDraw_Win *line, unsigned message, uintptr_t wparam, intptr_t lparam);
/* The open dialog's window, NULL when none is open. */
WDraw_Win *QueryInputValues_Window(void);

QUERY_END_DECLS

#endif

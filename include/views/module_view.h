/*
 * module_view.h - the module view: the text of one source module, read-only,
 * with its selection kept in step with the current selection.
 *
 * A FilePosition given to the view loads its module (joined to the view's
 * directory), selects the position's range and scrolls its first line to the
 * top. Positions are offsets into the module's bytes, one character per byte
 * (Latin-1), a line break (LF or CR LF) counted as one. Selecting text by
 * hand or searching makes the selected range the current selection; typing
 * a line number puts the caret at that line's start.
 *
 * A line longer than 10,000 bytes is shown cut after its first 10,000 bytes,
 * followed by a marker that says how many are not shown. Offsets, line
 * numbers, searching and selections keep to the whole text: a position in
 * the hidden part is shown at the marker, and selecting the marker selects
 * the hidden bytes.
 */
#ifndef QUERY_VIEWS_MODULE_VIEW_H
#define QUERY_VIEWS_MODULE_VIEW_H

#include "query/api.h"
#include <time.h>

#include "core/views.h"
#include "platform/toolkit.h"
#include "values/reference.h"

QUERY_BEGIN_DECLS

typedef struct QueryModuleView {
    QueryView view; /* kindName "moduleView" */
    WDraw_Win *lineField;
    WDraw_Win *searchField;
    WDraw_Win *textControl;
    char *title;       /* owned */
    char *directory;   /* owned or NULL */
    char *module;      /* owned, as passed; NULL when none is loaded */
    time_t moduleTime; /* of the loaded file, -1 when it could not be read */
    int shownLine;
    void *lineEnds; /* the offsets of every line feed of the text, in order */
    void *text;     /* the loaded text (line breaks as single line feeds) and
                     * where the shown text cuts its long lines */
    int selStart, selStop;
} QueryModuleView;

QueryModuleView *QueryModuleView_Create(WDraw_Win *parent, const char *title);
/* Closes the window and releases what the view owns. */
void QueryModuleView_Destroy(QueryModuleView *view);
void QueryModuleView_SetDirectory(QueryModuleView *view, const char *directory);
const char *QueryModuleView_GetDirectory(QueryModuleView *view);
const char *QueryModuleView_GetModule(QueryModuleView *view);
/* Loads `module` (nothing when it is loaded and its file unchanged): 1 when a
 * module is loaded afterwards, 0 when it failed (the view says why). */
int QueryModuleView_Load(QueryModuleView *view, const char *module);
void QueryModuleView_SetModuleSelection(QueryModuleView *view, QueryReference *ref);
/* A new FilePosition reference of the text's selection (owned by the caller;
 * its value is undefined when no module is loaded). */
QueryReference *QueryModuleView_GetModuleSelection(QueryModuleView *view);
/* The view's selection callback: it follows FilePosition selections. */
void QueryModuleView_SelectionCallback(QueryView *view, QueryReference *selection);
/* As the line field does when the user types `line`. */
void QueryModuleView_GotoLine(QueryModuleView *view, int line);
/* As the search buttons do (forward 1, backward 0) for `text`. */
void QueryModuleView_Search(QueryModuleView *view, const char *text, int forward);
/* The line (from 1) holding `offset`. */
int QueryModuleView_LineOf(QueryModuleView *view, int offset);

/* Opens the print dialog for the view's text: a PostScript listing file, the
 * printer, the clipboard (the selected text, or all of it). */
void QueryModuleView_PrintAction(void *ignored, QueryModuleView *view);
/* The print dialog's callback (the kinds of cql_view.h): a view with no
 * module rings the bell. */
void QueryModuleView_PrintCallback(int kind, int landscape, int separateScale, const char *file, int allItems,
                                   void *view);

/* A range of a text control and the text to find in it: start .. end
 * (offsets; end -1: the end of the text). */
typedef struct QueryFindText {
    int start;
    int end;
    const char *text;
} QueryFindText;

/* For the text control of a module view: scrolls it so that the line that
 * holds the start of the FilePosition `ref` is the first shown, and returns
 * that line's number (from 1); 0 for another control or reference. */
int ShowSelectedLines(WDraw_Win *textControl, QueryReference *ref);
/* For the text control of a module view: the offset of the last occurrence
 * of find->text (case ignored, inside words too) that starts in find's
 * range, or `notFound`. */
int SearchTextBackwards(WDraw_Win *textControl, const QueryFindText *find, int notFound);

QUERY_END_DECLS

#endif

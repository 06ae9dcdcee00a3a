/*
 * print.h - the print dialog: where the content of a view goes (a printer,
 * the clipboard or a file of one of six formats), with the page options.
 *
 * One modeless dialog per process, made hidden at tool start and shown for
 * each request. It does no output itself: OK hands the choices to the
 * callback of the view that asked.
 */
#ifndef QUERY_INTERACTION_PRINT_H
#define QUERY_INTERACTION_PRINT_H

#include "query/api.h"
#include "platform/toolkit.h"

QUERY_BEGIN_DECLS

/* Output kinds: bits of a request and the mode of the callback. */
#define QUERY_PRINTKIND_PS 0x01
#define QUERY_PRINTKIND_EPS 0x02
#define QUERY_PRINTKIND_PICTURE 0x04 /* an SVG or PNG picture */
#define QUERY_PRINTKIND_HTML 0x08
#define QUERY_PRINTKIND_MIF 0x10
#define QUERY_PRINTKIND_RTF 0x20
#define QUERY_PRINTKIND_PRINTER 0x40
#define QUERY_PRINTKIND_CLIPBOARD 0x80
/* Option of a request: the caller has several items (the all-items box). */
#define QUERY_PRINT_SEVERAL_ITEMS 0x200

/* Called on OK: mode is one kind bit; fileName the file field's text (empty
 * for the printer and the clipboard). */
typedef void (*QueryPrintCallback)(int mode, int landscape, int separateScale, const char *fileName, int allItems,
                                   void *clientData);

/* Makes the dialog (hidden) over `parent`; once, at tool start. Later calls
 * only change the parent of the next dialog when none exists. */
void QueryPrint_Create(void *parent);
/* Fills and shows the dialog for one request: the allowed kinds plus the
 * option bit. A request while it is shown replaces callback and data. */
void Query_QueryPrint(int request, QueryPrintCallback callback, const char *helpKey, void *clientData);
/* The "...", Help and OK handlers. */
void QueryPrint_QueryFile(void);
void QueryPrint_Help(void);
void QueryPrint_Action(void);
/* Forgets the dialog (its window is gone). */
void QueryPrint_Terminate(void);
/* The dialog's window, NULL before QueryPrint_Create or without a display. */
WDraw_Win *QueryPrint_Window(void);

QUERY_END_DECLS

#endif

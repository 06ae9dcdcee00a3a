/*
 * html.h - HTML 3.2 report webs: a contents file and numbered page files
 * chained by "Previous", "Next" and "Contents" links.
 *
 * A report written to dir/rep.html is the contents file dir/rep.html (one
 * link per heading) and the page files dir/rep_1.html, dir/rep_2.html, ...
 * (QueryReport_NewPage starts the next one). Drawables with an HTML form
 * (tables, texts) write themselves into the current page; every other
 * drawable and every graph becomes the EPS picture dir/rep_<page>_<k>.eps
 * (k = 1, 2, ... anew on each page), shown through the image dir/rep_<page>_<k>
 * that the converter named by the option QUERY_EPS_TO_HTML makes from it.
 * Every file of a report lies in the directory of the contents file and
 * every link is relative, so the web can be moved as a whole.
 *
 * The report and section titles, table captions and picture captions are
 * written as they are (an author may put markup there); paragraph texts and
 * table cells are escaped with QueryReport_HtmlString; attribute values
 * (anchor names, link targets) are escaped too.
 */
#ifndef QUERY_REPORT_HTML_H
#define QUERY_REPORT_HTML_H

#include "query/api.h"
#include <stdio.h>

#include "report/report.h"

QUERY_BEGIN_DECLS

/* Writes `text` to f with the HTML escapes: a line end
 * becomes "<BR>" and a line end, '<' "&lt;", '>' "&gt;", '&' "&amp;", '"'
 * "&quot;" and the Latin-1 copyright sign (byte 169) "&copy;"; every other
 * byte is written unchanged (the kernel's HTML text table). A NULL text or
 * stream writes nothing. The HTML target of the drawables uses it for cells
 * and running text. */
void QueryReport_HtmlString(FILE *f, const char *text);

/* Writes the reference to picture number *counter of a page (a centred image
 * linkBase_<n> that links to linkBase_<n>.eps), runs the converter of the
 * option QUERY_EPS_TO_HTML on pathBase_<n>.eps to make the image
 * pathBase_<n>, waits for it, and adds 1 to *counter. Without the option no
 * image is made. The converter writes a scratch file beside the image, renamed
 * to it when the converter ended with status 0: a converter that fails or is
 * stopped leaves no half-written image, and is reported as an error that
 * makes the report's end status -1 (status 127, a converter that is missing,
 * only leaves the image unmade). */
void QueryReport_InsertEPSInHTML(FILE *f, const char *pathBase, const char *linkBase, int *counter);

/* The HTML report writer's create function (also declared in report.h): the
 * contents file fileName and page file 1, both headed with the title (NULL:
 * none). NULL when a file cannot be created ("query:CqlCannotWriteFile"). */
QueryReport *QueryReport_CreateHTML(const char *fileName, const char *title);

QUERY_END_DECLS

/* The library's own C++ side of these declarations (not installed). */
#if defined(__cplusplus) && defined(QUERY_INTERNAL)
#include "report/html.hpp"
#endif

#endif

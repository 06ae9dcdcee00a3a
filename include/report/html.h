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
 * byte is written unchanged. A NULL text or stream writes nothing. The one
 * HTML escaping of the library: the drawables' writeHTML use it for cells and
 * running text. */
void QueryReport_HtmlString(FILE *f, const char *text);

/* Writes the reference to picture number *counter of a page (a centred image
 * linkBase_<n> that links to linkBase_<n>.eps), runs the converter of the
 * option QUERY_EPS_TO_HTML on pathBase_<n>.eps to make the image
 * pathBase_<n>, waits for it, and adds 1 to *counter. Without the option no
 * image is made. The converter's exit status is not examined. */
void QueryReport_InsertEPSInHTML(FILE *f, const char *pathBase, const char *linkBase, int *counter);

/* The HTML report writer's create function (also declared in report.h): the
 * contents file fileName and page file 1, both headed with the title (NULL:
 * none). NULL when a file cannot be created ("query:CqlCannotWriteFile"). */
QueryReport *QueryReport_CreateHTML(const char *fileName, const char *title);

QUERY_END_DECLS
#ifdef __cplusplus

#include <string>

namespace query::html {

// The converter run: `command` is the option's value. When it names an
// executable file it is run directly with the two paths as its arguments;
// otherwise it is a shell command line, run as sh -c '<command> "$1" "$2"'
// with the paths as the shell's positional parameters, so that neither path
// is ever parsed by the shell. Relative paths starting with '-' get "./" in
// front. Standard input is /dev/null. Returns the command's exit status, or -1
// when it could not be started.
int runConverter(const char *command, const std::string &eps, const std::string &picture);

// `text` escaped for a double-quoted attribute value: & < > as entities and
// '"' as "&#34;" (HTML 3.2 has no &quot; entity).
std::string attribute(const char *text);
// A file name as a relative URL: bytes other than letters, digits and
// - . _ ~ / are percent-encoded, so blanks, '#', '?' and '%' in a report's
// name still reach the file.
std::string urlPath(const std::string &name);

// The report's base path: the file name without the extension of its last
// component (the whole name when that component has no '.').
std::string basePath(const std::string &fileName);

}  // namespace query::html
#endif

#endif

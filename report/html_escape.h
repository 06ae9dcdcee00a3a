/*
 * html_escape.h - text escaped for HTML report pages.
 *
 * The one HTML escaping of the library: line ends become "<BR>" and a line
 * end, '<' "&lt;", '>' "&gt;", '&' "&amp;", '"' "&quot;" and byte 169 (the
 * Latin-1 copyright sign) "&copy;"; every other byte is written unchanged.
 * The HTML writer's QueryReport_HtmlString writes exactly this.
 */
#ifndef QUERY_REPORT_HTML_ESCAPE_H
#define QUERY_REPORT_HTML_ESCAPE_H

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Writes `text` escaped to `f`. A NULL text or stream writes nothing. */
void QueryReport_HtmlEscape(FILE *f, const char *text);

#ifdef __cplusplus
}
#endif

#endif

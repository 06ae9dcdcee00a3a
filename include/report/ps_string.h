/*
 * ps_string.h - text escaped for a PostScript string literal.
 */
#ifndef QUERY_REPORT_PS_STRING_H
#define QUERY_REPORT_PS_STRING_H

#include "query/api.h"
QUERY_BEGIN_DECLS

/* `text` escaped for the inside of a PostScript "( )" string: '(', ')' and
 * '\\' get a backslash, bytes below 32 and from 127 up become \ooo octal. At
 * most 1023 characters: copying stops once 1022 are written, and an escape
 * that would pass 1023 is dropped with the rest of the text (escapes are never
 * split). The result is a buffer owned by this function, overwritten by the
 * next call. NULL is read as "". */
const char *Query_PSString(const char *text);

QUERY_END_DECLS

#endif

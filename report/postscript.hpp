// postscript.hpp - the library's own C++ side of report/postscript.h: not part of the
// installed C face.
#ifndef QUERY_REPORT_POSTSCRIPT_HPP
#define QUERY_REPORT_POSTSCRIPT_HPP

#include "report/postscript.h"

#include "report/afm.h"

namespace query::ps {
// One print font record from AFM metrics at `size` points: ascent, descent
// and charWidth rounded up (charWidth at least 1, a line at least 1 high),
// widths in thousandths of a point.
void fontFromMetrics(const char *name, int size, const QueryAfmMetrics &m, QueryFontMetrics &out);
// The three print fonts read afresh (each AFM file read once; a missing one
// reported once and replaced by built-in metrics).
void loadPrintFonts(QueryFontMetrics fonts[3]);
} // namespace query::ps

#endif

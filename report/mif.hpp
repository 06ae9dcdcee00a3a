// mif.hpp - the library's own C++ side of report/mif.h: not part of the
// installed C face.
#ifndef QUERY_REPORT_MIF_HPP
#define QUERY_REPORT_MIF_HPP

#include "report/mif.h"

#include <string>

namespace query::mif {

// What QueryReport_MifString puts between the quotes of a string element for
// `text` (n bytes, stopping at a NUL), where tabs and line ends are blanks:
// for texts that must stay one string (tags, marker texts, text lines).
std::string inlineText(const char *text, size_t n = static_cast<size_t>(-1));
// The title line of a picture in the title font, its baseline at (x, baseline)
// units (QueryReport_MifTitle puts it at 40, title font size + 20).
void titleLine(QueryMifBuffer *b, const char *text, int x, int baseline);
// Sets the current drawing scale and the group of the objects drawn.
void setFrame(float scale, int groupId);
// A closed polygon of count points (pairs x, y) with a MIF fill pattern
// (negative: none, 15); fewer than three points are a polyline instead.
void polygon(QueryMifBuffer *b, const int *points, int count, int fill);
// An open polyline drawn with a dashed pen (dashes of 4 units, gaps of 2);
// the solid pen is given back after it, so that later objects, which take
// the current pen, stay solid.
void dashedPolyline(QueryMifBuffer *b, const int *points, int count);
// Charts of the report in the palette's colours (QUERY_CHART_COLOURS=colour)
// rather than in fill patterns; false for a report of another format.
bool chartColours(QueryReport *report);
// The colour catalogue's name of series `series`' colour (mod 10).
std::string chartColourTag(int series);
// The smallest width in points of a series line in colour (Kiviat rows).
constexpr double kColourLineWidth = 1.5;
// The bytes held by a buffer, in order.
std::string contents(const QueryMifBuffer *b);
// Appends a formatted text ("C" numeric locale is in force while reports are
// open).
void appendf(QueryMifBuffer *b, const char *format, ...) __attribute__((format(printf, 2, 3)));
inline void append(QueryMifBuffer *b, const std::string &s) { QueryMifBuffer_Append(b, s.data(), s.size()); }
inline void append(QueryMifBuffer *b, const char *s) {
    QueryMifBuffer_Append(b, s, std::char_traits<char>::length(s));
}

} // namespace query::mif

#endif

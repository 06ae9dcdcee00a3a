// ps_writer.hpp - what a writer built on the PostScript report writer uses
// of it: its item placement.
#ifndef QUERY_REPORT_PS_WRITER_HPP
#define QUERY_REPORT_PS_WRITER_HPP

#include "report/report.h"

namespace query::ps {

// Lays `d` out for the room left on the report's current page and prints it
// piece by piece, starting new pages as needed (the PostScript writer's own
// placement of tables, drawables, headings and paragraphs).
void placeItem(QueryReport *r, QueryDrawable *d, int landscape, int separateScale);

}  // namespace query::ps

#endif

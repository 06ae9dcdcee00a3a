// ps_writer.hpp - what a writer built on the PostScript report writer uses
// of it: its item placement.
#ifndef QUERY_REPORT_PS_WRITER_HPP
#define QUERY_REPORT_PS_WRITER_HPP

#include "report/report.h"

#include <functional>
#include <string>

namespace query::ps {

// Lays `d` out for the room left on the report's current page and prints it
// piece by piece, starting new pages as needed (the PostScript writer's own
// placement of tables, drawables, headings and paragraphs).
void placeItem(QueryReport *r, QueryDrawable *d, int landscape, int separateScale);

// Places a heading that no page break separates from what follows it,
// after its comment line: when the next item's first piece starts a new
// page, the heading's output is cut back and `again` places it anew (its
// comment too), in the orientation given, at the top of that page.
void placeHeading(QueryReport *r, const std::string &comment, QueryDrawable *d, int landscape,
                  const std::function<void(int landscape)> &again);

// Places (by `place`) a paragraph that, when it is the first after a kept
// heading and fits below it, moves with the heading: `again` places it anew,
// in the orientation given, after the heading.
void placeParagraph(QueryReport *r, const std::function<void(int landscape)> &again,
                    const std::function<void()> &place);

// Whether the last item placed is a heading kept with what follows.
bool headingKept(QueryReport *r);

// A PostScript report (QueryReport_CreatePS) whose charts are in colour when
// QUERY_CHART_COLOURS says so, else when `colourByDefault`; `warn`: a bad
// value of the option is a warning.
QueryReport *createReport(const char *fileName, const char *title, bool colourByDefault, bool warn);

// Marks every page that gets a landscape item to be shown turned a quarter
// clockwise (a pdfmark: for PostScript that Ghostscript makes into PDF).
void turnLandscapePages(QueryReport *r);

} // namespace query::ps

#endif

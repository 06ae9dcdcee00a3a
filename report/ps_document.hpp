// ps_document.hpp - what the PostScript report writer shares with the
// document and EPS primitives: the page geometry and DSC comment texts.
#ifndef QUERY_REPORT_PS_DOCUMENT_HPP
#define QUERY_REPORT_PS_DOCUMENT_HPP

#include <string>

namespace query::ps {

// The column items are stacked in (points): 500 wide and 700 high upright,
// turned for landscape items; 30 points between two items on a page.
constexpr int kPortraitWidth = 500, kPortraitHeight = 700;
constexpr int kGap = 30;
// The area a graph is laid out in by the writers' Graph operation: large
// enough for its natural size, which the item placement then shrinks to the
// page.
constexpr int kWholeArea[2] = {1000000, 1000000};

// A text for a DSC comment line: plain text, control bytes made blanks, cut
// to keep the line within DSC's 255 characters.
std::string commentText(const char *text);

}  // namespace query::ps

#endif

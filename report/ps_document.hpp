// ps_document.hpp - what the PostScript report writer shares with the
// document and EPS primitives: the page geometry and DSC comment texts.
#ifndef QUERY_REPORT_PS_DOCUMENT_HPP
#define QUERY_REPORT_PS_DOCUMENT_HPP

#include <cstdio>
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

// Charts in colour or in grey. The PostScript being written draws a chart's
// series in the palette's colours while a ColourScope that is on holds; with
// none, as QUERY_CHART_COLOURS said for the last EPS picture started (grey
// by default).
bool chartColours() noexcept;
// QUERY_CHART_COLOURS: "colour" or "grey"; unset or empty: `byDefault`. A bad
// value is a warning (when `warn`) and gives `byDefault`.
bool chartColoursOption(bool byDefault, bool warn = true);
// The option's choice alone (no warning); *bad set when its value is bad.
bool chartColoursChosen(bool byDefault, bool *bad);
struct ColourScope {
    int old;
    explicit ColourScope(bool on);
    ~ColourScope();
    ColourScope(const ColourScope &) = delete;
    ColourScope &operator=(const ColourScope &) = delete;
};
// The operand of a series fill: "[r g b]" in colour, else its grey level.
struct FillText {
    char text[48];
};
FillText seriesFill(int series, int count) noexcept;
// The palette's colour of series `series` (mod 10) as 0xRRGGBB, the one the
// windows and the PostScript in colour draw it in. The first call looks the
// palette up (it may allocate: call it where a failure is caught).
unsigned paletteColour(int series);
// Redefines the fill procedures of the prolog to take a colour [r g b] as
// well as a grey level (written after the prolog of a document in colour).
void writeColourProlog(FILE *f);

// The smallest scale of the next EPS pictures (0: fitted to a page), for
// graphs whose labels must stay legible; never so large that the picture is
// wider or higher than kEpsLargest points.
constexpr double kEpsLargest = 3000;
struct EpsScaleScope {
    double old;
    explicit EpsScaleScope(double minimum);
    ~EpsScaleScope();
    EpsScaleScope(const EpsScaleScope &) = delete;
    EpsScaleScope &operator=(const EpsScaleScope &) = delete;
};
// QUERY_GRAPH_MIN_LABEL in points (0 when unset); a bad value is a warning.
double graphMinimumLabel();

// Query_StartPSItem; with mayBreak false the item never starts a new page
// of its own accord: it is shrunk into the room left (a graph that follows
// its heading onto a page).
void startItem(FILE *f, int landscape, int separateScale, const int rect[4], int *pageNumber, int *pageY,
               bool mayBreak);

// A text for a DSC comment line: plain text, control bytes made blanks, cut
// to keep the line within DSC's 255 characters.
std::string commentText(const char *text);

} // namespace query::ps

#endif

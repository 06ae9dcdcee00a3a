// print_fonts.cpp - the print fonts: their metrics from the AFM files, read
// on first use.
//
// Every user of the print metrics (report writers, EPS pictures, the
// drawables' PostScript output and layout for print) goes through
// Query_PrintFonts, so a run that prints nothing never reads a font file.
#include "report/postscript.h"

#include "report/afm.h"

#include <algorithm>
#include <climits>

namespace {

int ceilThousandths(long long v) {
    // ceiling of v / 1000 for either sign
    long long q = v / 1000;
    if (v % 1000 != 0 && v > 0) ++q;
    return q > INT_MAX ? INT_MAX : q < INT_MIN ? INT_MIN : static_cast<int>(q);
}

int clampToInt(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

} // namespace

namespace query::ps {

void fontFromMetrics(const char *name, int size, const QueryAfmMetrics &m, QueryFontMetrics &out) {
    out = QueryFontMetrics{};
    out.name = name;
    out.size = size;
    // Products in 64 bits: a metric times a point size can leave an int.
    const long long points = size;
    out.ascent = ceilThousandths(m.ascender * points);
    out.descent = ceilThousandths(m.descender * points);
    if (out.ascent + static_cast<long long>(out.descent) < 1) {
        out.ascent = size > 0 ? size : 1;
        out.descent = 0;
    }
    out.charWidth = std::max(1, ceilThousandths(m.maxWidth * points));
    for (int c = 0; c < 256; ++c) out.widths[c] = clampToInt(m.widths[c] * points);
}

void loadPrintFonts(QueryFontMetrics fonts[3]) {
    auto read = [](const char *name) {
        QueryAfmMetrics m{};
        if (Query_ReadAfmMetrics(name, &m) != 0) QueryAfm_Builtin(name, &m);
        return m;
    };
    QueryAfmMetrics courier = read("Courier");
    QueryAfmMetrics times = read("Times-Roman");
    fontFromMetrics("Times-Roman", 16, times, fonts[0]);
    fontFromMetrics("Courier", 12, courier, fonts[1]);
    fontFromMetrics("Times-Roman", 12, times, fonts[2]);
}

} // namespace query::ps

extern "C" QueryFontMetrics *Query_PrintFonts(void) {
    static bool done = false;
    if (!done) {
        done = true;
        query::ps::loadPrintFonts(query_print_fonts);
    }
    return query_print_fonts;
}

extern "C" void Query_PSInitFonts(void) { Query_PrintFonts(); }

// postscript.cpp - the print fonts: query_print_fonts filled from the AFM
// metrics of the report fonts. The document and EPS primitives are in
// ps_document.cpp, the report writer in ps_writer.cpp.
#include "report/postscript.h"

#include "report/afm.h"

#include <algorithm>

// query_print_fonts is defined with the drawable model; it is filled here.

namespace {

int ceilThousandths(long long v) {
    // ceiling of v / 1000 for either sign
    long long q = v / 1000;
    if (v % 1000 != 0 && v > 0) ++q;
    return static_cast<int>(q);
}

} // namespace

namespace query::ps {

void fontFromMetrics(const char *name, int size, const QueryAfmMetrics &m, QueryFontMetrics &out) {
    out = QueryFontMetrics{};
    out.name = name;
    out.size = size;
    out.ascent = ceilThousandths(static_cast<long long>(m.ascender) * size);
    out.descent = ceilThousandths(static_cast<long long>(m.descender) * size);
    if (out.ascent + out.descent < 1) {
        out.ascent = size > 0 ? size : 1;
        out.descent = 0;
    }
    out.charWidth = std::max(1, ceilThousandths(static_cast<long long>(m.maxWidth) * size));
    for (int c = 0; c < 256; ++c) out.widths[c] = m.widths[c] * size;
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

extern "C" void Query_PSInitFonts(void) {
    static bool done = false;
    if (done) return;
    done = true;
    query::ps::loadPrintFonts(query_print_fonts);
}


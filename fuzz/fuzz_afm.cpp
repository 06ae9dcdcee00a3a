// fuzz_afm - feeds arbitrary bytes to the AFM reader as a font's metrics
// file, then makes a print font of them. The metrics must stay within their
// clamps and the print font inside an int, whatever the file says.
#include "drawables/drawable.h"
#include "report/afm.h"
#include "report/postscript.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string_view text(reinterpret_cast<const char *>(data), size);
    // The font name decides the built-in vertical metrics of a file without them.
    const char *name = size > 0 && (data[0] & 1) ? "Courier" : "Times-Roman";
    QueryAfmMetrics m{};
    query::afm::parse(text, name, &m);
    for (int w : m.widths)
        if (w < 0 || w > QUERY_AFM_MAX_VALUE) __builtin_trap();
    if (m.maxWidth < 0 || m.maxWidth > QUERY_AFM_MAX_VALUE) __builtin_trap();
    for (int v : {m.ascender, m.descender, m.xHeight})
        if (v < -QUERY_AFM_MAX_VALUE || v > QUERY_AFM_MAX_VALUE) __builtin_trap();
    for (int points : {1, 12, 16, 1000}) {
        QueryFontMetrics f{};
        query::ps::fontFromMetrics(name, points, m, f);
        if (f.charWidth < 1 || f.ascent + static_cast<long long>(f.descent) < 1) __builtin_trap();
        for (int w : f.widths)
            if (w < 0) __builtin_trap();
    }
    return 0;
}

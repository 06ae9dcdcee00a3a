// html_escape.cpp - the HTML escaping of report texts.
#include "report/html_escape.h"

// Writes each stretch of ordinary bytes with one fwrite and each special byte as its replacement:
// "a<b" goes out as "a", "&lt;", "b".
extern "C" void QueryReport_HtmlEscape(FILE *f, const char *text) {
    if (!f || !text) return;
    const char *run = text; // start of the bytes not yet written
    for (const char *p = text;; ++p) {
        const char *escape = nullptr;
        // Where char is signed, byte 169 would be negative without the cast and miss its case.
        switch (static_cast<unsigned char>(*p)) {
        case '\0': break;
        case '\n': escape = "<BR>\n"; break;
        case '<': escape = "&lt;"; break;
        case '>': escape = "&gt;"; break;
        case '&': escape = "&amp;"; break;
        case '"': escape = "&quot;"; break;
        case 169: escape = "&copy;"; break;
        default: continue;
        }
        if (p > run) fwrite(run, 1, static_cast<size_t>(p - run), f);
        // Only the terminator arrives here without an escape, its tail already written.
        if (!escape) return;
        fputs(escape, f);
        run = p + 1;
    }
}

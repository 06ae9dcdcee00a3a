// ps_document.cpp - PostScript documents and EPS pictures: their DSC
// headers, the prolog files, pages, and the placement of each item on a page
// (see postscript.h).
#include "report/postscript.h"

#include "platform/kernel/messages.h"
#include "drawables/drawable.h"
#include "drawables/target.h"
#include "platform/toolkit.h"
#include "platform/kernel/messages.hpp"
#include "platform/kernel.hpp"
#include "report/ps_document.hpp"
#include "report/report.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

using query::ps::commentText;
using query::ps::kGap;

namespace {

// Points around an EPS picture's laid-out extent that its box also holds.
constexpr int kEpsMargin = 3;
constexpr size_t kCommentText = 200; // keeps DSC comment lines within 255 characters

const char *const kDocumentProlog = "data\\query\\pslib\\ps_start.ps";
const char *const kPageProlog = "data\\query\\pslib\\ps_start_page.ps";
const char *const kEpsProlog = "data\\query\\pslib\\eps_start.ps";
// The largest prolog copied: far above any real one.
constexpr size_t kPrologLimit = 16u << 20;

// A number with six decimals and '.' whatever the locale (as "%f" in "C").
std::string fixed6(double v) {
    char buffer[64];
    auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 6);
    return std::string(buffer, r.ptr);
}

std::string creationDate() {
    std::time_t now = std::time(nullptr);
    char buffer[64];
    std::string s = ctime_r(&now, buffer) ? buffer : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

void writeCreatorLines(FILE *f) {
    std::fprintf(f, "%%%%Creator: Marivelo2 Query\n");
    if (const char *user = std::getenv("USER")) std::fprintf(f, "%%%%For: %s\n", commentText(user).c_str());
}

// The prologs found missing in the document being written.
std::set<std::string> &missingProlog() {
    static std::set<std::string> reported;
    return reported;
}

// Copies an installation prolog file. A missing one is an error, said once
// per document (and picture): it would lack its procedure definitions.
void insertProlog(FILE *f, const char *relative) {
    std::unique_ptr<char, void (*)(void *)> full(Fast_GetInstalSubDir(relative), std::free);
    std::string path = full ? full.get() : relative;
    if (Query_InsertFile(f, path.c_str()) == 0) return;
    if (missingProlog().insert(path).second)
        Query_CQLError(1, query::message("query:FileRead", {"prolog", path}).c_str());
}

// The page prolog is copied onto every page, and a long table has thousands
// of pages: its bytes are read once when a document starts and reused for
// the pages that follow. Without them (no document started yet, or the file
// could not be read then) each page reads the file as before.
struct PageProlog {
    bool loaded = false;
    std::string bytes;
};

PageProlog &pageProlog() {
    static PageProlog prolog;
    return prolog;
}

// Without the memory for the bytes the pages read the file themselves:
// nothing is lost.
void loadPageProlog() {
    PageProlog &p = pageProlog();
    p.loaded = false;
    p.bytes.clear();
    try {
        std::unique_ptr<char, void (*)(void *)> full(Fast_GetInstalSubDir(kPageProlog), std::free);
        std::string path = full ? full.get() : kPageProlog;
        if (query::kernel::readRegularFile(path.c_str(), kPrologLimit, p.bytes) != query::kernel::ReadResult::ok)
            return;
        p.loaded = true;
    } catch (const std::bad_alloc &) {
        p = PageProlog{};
    }
}

void insertPageProlog(FILE *f) {
    const PageProlog &p = pageProlog();
    if (!p.loaded) {
        insertProlog(f, kPageProlog);
        return;
    }
    if (!p.bytes.empty()) std::fwrite(p.bytes.data(), 1, p.bytes.size(), f);
}

void writeFontLines(FILE *f) {
    const QueryFontMetrics *fonts = Query_PrintFonts();
    std::fprintf(f, "Start\n%d TitleFont\n%d StdFont\n%d TextFont\n", fonts[0].size, fonts[1].size, fonts[2].size);
}

} // namespace

namespace query::ps {

// A text for a DSC comment line: control bytes become blanks, and it is cut.
std::string commentText(const char *text) {
    std::string s = text ? text : "";
    if (s.size() > kCommentText) s.resize(kCommentText);
    for (char &c : s)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    return s;
}

} // namespace query::ps

extern "C" int Query_InsertFile(FILE *f, const char *path) {
    return query::kernel::guard("Query_InsertFile", 1, [&] {
        // Only a regular file of a sane size: a device or a pipe in its place
        // would be read forever.
        std::string bytes;
        if (query::kernel::readRegularFile(path, kPrologLimit, bytes) != query::kernel::ReadResult::ok) return 1;
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        return 0;
    });
}

extern "C" void Query_StartPS(FILE *f, const char *title, int landscape) {
    query::kernel::guard("Query_StartPS", [&] {
        missingProlog().clear();
        std::fprintf(f, "%%!PS-Adobe-3.0 PS-3.0\n");
        std::fprintf(f, "%%%%Title: %s\n", commentText(title).c_str());
        std::fprintf(f, "%%%%Orientation: %s\n", landscape ? "Landscape" : "Portrait");
        std::fprintf(f, "%%%%CreationDate: %s\n", commentText(creationDate().c_str()).c_str());
        writeCreatorLines(f);
        std::fprintf(f, "%%%%Pages: (atend)\n");
        std::fprintf(f, "%%%%EndComments\n%%%%BeginProlog\n");
        if (landscape) std::fprintf(f, "/landscape true def\n/pagewidth %d def\n/pageheight %d def\n", 700, 500);
        else
            std::fprintf(f, "/landscape false def\n/pagewidth %d def\n/pageheight %d def\n", 500, 700);
        insertProlog(f, kDocumentProlog);
        writeFontLines(f);
        std::fprintf(f, "%%%%EndProlog\n");
        loadPageProlog();
    });
}

extern "C" void Query_PSNewPage(FILE *f, int *pageNumber) {
    if (*pageNumber != 0) std::fprintf(f, "showpage\n");
    int n = ++*pageNumber;
    std::fprintf(f, "%%%%Page: %d %d\n/pagenum (%d) def\n", n, n, n);
    query::kernel::guard("Query_PSNewPage", [&] { insertPageProlog(f); });
}

extern "C" void Query_StartPSItem(FILE *f, int landscape, int separateScale, const int rect[4], int *pageNumber,
                                  int *pageY) {
    query::ps::startItem(f, landscape, separateScale, rect, pageNumber, pageY, true);
}

namespace query::ps {

void startItem(FILE *f, int landscape, int separateScale, const int rect[4], int *pageNumber, int *pageY,
               bool mayBreak) {
    query::kernel::guard("Query_StartPSItem", [&] {
        const float W = static_cast<float>(rect[0] + rect[2]);
        const float H = static_cast<float>(rect[1] + rect[3]);
        const float PW = landscape ? 700.0f : 500.0f;
        const float PH = landscape ? 500.0f : 700.0f;
        float sx = 1.0f, sy = 1.0f;
        if (W > PW) sx = PW / W;
        float R = PH;
        if (*pageY > 0) {
            R = PH - kGap - static_cast<float>(*pageY);
            float k = (H > 0 && R < H) ? R / H : 1.0f;
            float reference = separateScale == 0 ? sx : 1.0f;
            // An item that may not break still does when hardly any room is
            // left (a quarter of the page).
            if ((H <= 0 || k < reference) && (mayBreak || R < PH / 4)) {
                R = PH;
                *pageY = 0;
                Query_PSNewPage(f, pageNumber);
            } else {
                *pageY += kGap;
            }
        }
        if (R < H) sy = R / H;
        if (separateScale == 0) sx = sy = std::min(sx, sy);
        int used = std::max(0, static_cast<int>(H * sy));
        std::fprintf(f, "save\n");
        if (landscape) std::fprintf(f, "%d %d translate 90 rotate\n", *pageY + 50, 50);
        else
            std::fprintf(f, "%d %d translate\n", 50, 750 - *pageY);
        std::fprintf(f, "%s -%s scale\n", fixed6(sx).c_str(), fixed6(sy).c_str());
        *pageY += used;
    });
}

} // namespace query::ps

extern "C" void Query_StopPSItem(FILE *f, int endPage) {
    std::fprintf(f, "restore\n");
    if (endPage) std::fprintf(f, "showpage\n");
}

extern "C" void Query_EndPS(FILE *f, int pageCount) {
    std::fprintf(f, "showpage\n%%%%Trailer\n%%%%Pages: %d\nStop\n%%%%EOF\n", pageCount);
}

namespace {

int colourState = -1; // -1: as the option says; 0 grey; 1 colour

const char kColourProlog[] =
    "QueryDict begin\n"
    "% a grey level, or [r g b]: the fill of a chart's series\n"
    "/SetFill { dup type /arraytype eq { aload pop setrgbcolor } { setgray } ifelse } bind def\n"
    "/FBLines {\n"
    "  /np exch def newpath moveto np { lineto } repeat closepath\n"
    "  gsave SetFill fill grestore stroke\n"
    "} bind def\n"
    "/FRect { gsave 5 -1 roll SetFill rectfill grestore } bind def\n"
    "/FBRect {\n"
    "  /rh exch def /rw exch def /ry exch def /rx exch def\n"
    "  gsave SetFill rx ry rw rh rectfill grestore rx ry rw rh rectstroke\n"
    "} bind def\n"
    "/FBArc {\n"
    "  1 index add /e2 exch def /e1 exch def /ery exch def /erx exch def /ecy exch def /ecx exch def\n"
    "  newpath e2 e1 sub abs 360 lt { ecx ecy moveto } if\n"
    "  ecx ecy erx ery e1 e2 ArcPath closepath\n"
    "  gsave SetFill fill grestore stroke\n"
    "} bind def\n"
    "/FArc {\n"
    "  /e2 exch def /e1 exch def /ery exch def /erx exch def /ecy exch def /ecx exch def\n"
    "  newpath ecx ecy moveto ecx ecy erx ery e1 e2 ArcPath closepath\n"
    "  gsave SetFill fill grestore newpath\n"
    "} bind def\n"
    "end\n";

} // namespace

namespace query::ps {

bool chartColoursChosen(bool byDefault, bool *bad) {
    const char *v = Fast_GetStringOption("QUERY_CHART_COLOURS");
    if (!v || !*v) return byDefault;
    if (std::strcmp(v, "colour") == 0) return true;
    if (std::strcmp(v, "grey") == 0) return false;
    if (bad) *bad = true;
    return byDefault;
}

bool chartColoursOption(bool byDefault, bool warn) {
    bool bad = false;
    const bool colour = chartColoursChosen(byDefault, &bad);
    if (bad && warn)
        query::warning("query:CqlBadOptionValue",
                       {"report", "QUERY_CHART_COLOURS", Fast_GetStringOption("QUERY_CHART_COLOURS"),
                        byDefault ? "colour" : "grey"});
    return colour;
}

// Outside any scope: the choice of the last EPS picture started (grey until
// one is).
bool unscopedColour = false;

bool chartColours() noexcept { return colourState < 0 ? unscopedColour : colourState == 1; }

// The palette's colours as 0xRRGGBB, looked up once (the lookup may
// allocate: it runs where a failure is caught, never while drawing).
unsigned paletteRgb[10];
bool paletteReady = false;

void loadPalette() {
    if (paletteReady) return;
    for (int i = 0; i < 10; ++i)
        if (!WDraw_LookupColor(QueryDraw_PaletteColour(i), &paletteRgb[i])) paletteRgb[i] = 0x808080;
    paletteReady = true;
}

ColourScope::ColourScope(bool on) : old(colourState) {
    if (on) loadPalette();
    colourState = on ? 1 : 0;
}
ColourScope::~ColourScope() { colourState = old; }

FillText seriesFill(int series, int count) noexcept {
    FillText out{};
    if (series >= 0 && chartColours()) {
        const unsigned rgb = paletteReady ? paletteRgb[series % 10] : 0x808080;
        std::snprintf(out.text, sizeof out.text, "[%.3f %.3f %.3f]", ((rgb >> 16) & 0xff) / 255.0,
                      ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0);
        return out;
    }
    const int c = count < 10 ? (count < 1 ? 1 : count) : 10;
    std::snprintf(out.text, sizeof out.text, "%f", series < 0 ? 0.0 : static_cast<double>(series % c) / c);
    return out;
}

void writeColourProlog(FILE *f) { std::fputs(kColourProlog, f); }

unsigned paletteColour(int series) {
    loadPalette();
    return paletteRgb[(series < 0 ? 0 : series) % 10];
}

double epsMinimumScale = 0;

EpsScaleScope::EpsScaleScope(double minimum) : old(epsMinimumScale) { epsMinimumScale = minimum; }
EpsScaleScope::~EpsScaleScope() { epsMinimumScale = old; }

double graphMinimumLabel() {
    const char *v = Fast_GetStringOption("QUERY_GRAPH_MIN_LABEL");
    if (!v || !*v) return 0;
    char *end = nullptr;
    const double n = std::strtod(v, &end);
    if (end != v && *end == '\0' && std::isfinite(n) && n >= 0 && n <= 100) return n;
    query::warning("query:CqlBadOptionValue", {"report", "QUERY_GRAPH_MIN_LABEL", v, "0"});
    return 0;
}

} // namespace query::ps

extern "C" void Query_StartEPS(FILE *f, const char *title, int landscape, int separateScale, const int rect[4]) {
    query::kernel::guard("Query_StartEPS", [&] {
        const float P = static_cast<float>(landscape ? rect[1] + rect[3] : rect[0] + rect[2]);
        const float Q = static_cast<float>(landscape ? rect[0] + rect[2] : rect[1] + rect[3]);
        float s1 = P > 500 ? 500.0f / P : 1.0f;
        float s2 = Q > 700 ? 700.0f / Q : 1.0f;
        if (separateScale == 0) s1 = s2 = std::min(s1, s2);
        // A picture that must keep its labels legible is not shrunk below its
        // smallest scale, up to the largest picture.
        const float least = static_cast<float>(
            std::min({query::ps::epsMinimumScale, 1.0, query::ps::kEpsLargest / std::max(1.0f, P),
                      query::ps::kEpsLargest / std::max(1.0f, Q)}));
        if (s1 < least) s1 = least;
        if (s2 < least) s2 = least;
        int Ps = static_cast<int>(P * s1), Qs = static_cast<int>(Q * s2);
        missingProlog().clear();
        std::fprintf(f, "%%!PS-Adobe-3.0 EPSF-3.0\n");
        // The box holds the laid-out extent and a margin around it for what
        // is drawn past that extent's edges: half a line's width, the outer
        // link routes of a graph bending around its nodes, arrow heads.
        const int m = kEpsMargin;
        if (landscape)
            std::fprintf(f, "%%%%BoundingBox: %d %d %d %d\n%%%%Orientation: Landscape\n", 50 - m, 50 - m,
                         Ps + 50 + m, Qs + 50 + m);
        else
            std::fprintf(f, "%%%%BoundingBox: %d %d %d %d\n%%%%Orientation: Portrait\n", 50 - m, 750 - Qs - m,
                         Ps + 50 + m, 750 + m);
        std::fprintf(f, "%%%%Title: %s\n", commentText(title).c_str());
        std::fprintf(f, "%%%%CreationDate: %s\n", commentText(creationDate().c_str()).c_str());
        writeCreatorLines(f);
        std::fprintf(f, "%%%%EndComments\n%%%%BeginProlog\n");
        insertProlog(f, kEpsProlog);
        // A picture written outside a writer's scope (the views' EPS export)
        // follows the option, grey by default.
        if (colourState < 0) query::ps::unscopedColour = query::ps::chartColoursOption(false);
        if (query::ps::chartColours()) {
            query::ps::loadPalette();
            query::ps::writeColourProlog(f);
        }
        writeFontLines(f);
        std::fprintf(f, "%%%%EndProlog\n");
        if (landscape)
            std::fprintf(f, "%d %d translate 90 rotate\n%s -%s scale\n", 50, 50, fixed6(s2).c_str(),
                         fixed6(s1).c_str());
        else
            std::fprintf(f, "%d %d translate\n%s -%s scale\n", 50, 750, fixed6(s1).c_str(), fixed6(s2).c_str());
    });
}

extern "C" int QueryTarget_WriteEPS(QueryDrawable *d, const char *file, int rect[4], int layout, int landscape,
                                    int separateScale) {
    // Without memory (a guard's message) the picture counts as not written.
    return query::kernel::guard<int>("QueryTarget_WriteEPS", 2, [&] {
        // Written beside its name and renamed into place when whole, as every
        // report file is: a picture that fails half-way leaves no truncated file.
        FILE *f = d && file ? query::report::openFile(file) : nullptr;
        if (!f) return 1;
        std::unique_ptr<FILE, void (*)(FILE *)> open(f, query::report::discardFile);
        if (layout) d->cls->layout(d, rect, Query_PrintFonts(), 0);
        // The picture's colours: those of the writer that asked for it (HTML
        // pages), else the option's (grey by default).
        const bool colour = colourState < 0
                                ? query::kernel::guard<bool>("QueryTarget_WriteEPS", false,
                                                             [] { return query::ps::chartColoursOption(false); })
                                : colourState == 1;
        query::ps::ColourScope colours(colour);
        Query_StartEPS(f, file, landscape, separateScale, rect);
        d->cls->printPS(d, f);
        std::fputs("Stop\n%%EOF\n", f);
        switch (query::report::finishFile(open.release())) {
        case query::report::Closed::whole: return 0;
        case query::report::Closed::failed: return 2;
        case query::report::Closed::removed: break;
        }
        return 3;
    });
}

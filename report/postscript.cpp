// postscript.cpp - PostScript documents and EPS pictures, the print fonts and
// the PostScript report writer.
//
// The writer stacks items (title, headings, paragraphs, tables, charts,
// graphs) down A4 pages: each item is laid out for the room left on the page,
// split into pieces when it does not fit, and every piece is placed and shrunk
// by Query_StartPSItem. Paragraph text is collected until the paragraph ends
// and then set as one text drawable.
#include "report/postscript.h"

#include "core/messages.h"
#include "drawables/text.h"
#include "platform/kernel.hpp"
#include "report/afm.h"
#include "report/report.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

extern "C" {
// The graph module's report item; a build without it places graphs as
// plain drawables.
__attribute__((weak)) void QueryGraph_PrintPS(QueryGraph *graph, FILE *out, int landscape,
                                              int separateScale, int *pageNumber, int *pageY);
}

namespace {

constexpr int kPortraitWidth = 500, kPortraitHeight = 700;
constexpr int kGap = 30;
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

// A text for a DSC comment line: control bytes become blanks, and it is cut.
std::string commentText(const char *text) {
    std::string s = text ? text : "";
    if (s.size() > kCommentText) s.resize(kCommentText);
    for (char &c : s)
        if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
    return s;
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
    char *full = Fast_GetInstalSubDir(relative);
    std::string path = full ? full : relative;
    std::free(full);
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

void loadPageProlog() {
    PageProlog &p = pageProlog();
    p.loaded = false;
    p.bytes.clear();
    char *full = Fast_GetInstalSubDir(kPageProlog);
    std::string path = full ? full : kPageProlog;
    std::free(full);
    if (query::kernel::readRegularFile(path.c_str(), kPrologLimit, p.bytes) != query::kernel::ReadResult::ok) return;
    p.loaded = true;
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
    std::fprintf(f, "Start\n%d TitleFont\n%d StdFont\n%d TextFont\n", fonts[0].size, fonts[1].size,
                 fonts[2].size);
}

} // namespace

extern "C" int Query_InsertFile(FILE *f, const char *path) {
    // Only a regular file of a sane size: a device or a pipe in its place
    // would be read forever.
    std::string bytes;
    if (query::kernel::readRegularFile(path, kPrologLimit, bytes) != query::kernel::ReadResult::ok) return 1;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    return 0;
}

extern "C" void Query_StartPS(FILE *f, const char *title, int landscape) {
    missingProlog().clear();
    std::fprintf(f, "%%!PS-Adobe-3.0 PS-3.0\n");
    std::fprintf(f, "%%%%Title: %s\n", commentText(Query_PSString(title)).c_str());
    std::fprintf(f, "%%%%Orientation: %s\n", landscape ? "Landscape" : "Portrait");
    std::fprintf(f, "%%%%CreationDate: %s\n", commentText(creationDate().c_str()).c_str());
    writeCreatorLines(f);
    std::fprintf(f, "%%%%Pages: (atend)\n");
    std::fprintf(f, "%%%%EndComments\n%%%%BeginProlog\n");
    if (landscape) std::fprintf(f, "/landscape true def\n/pagewidth %d def\n/pageheight %d def\n", 700, 500);
    else std::fprintf(f, "/landscape false def\n/pagewidth %d def\n/pageheight %d def\n", 500, 700);
    insertProlog(f, kDocumentProlog);
    writeFontLines(f);
    std::fprintf(f, "%%%%EndProlog\n");
    try {
        loadPageProlog();
    } catch (const std::bad_alloc &) {
        pageProlog() = PageProlog{}; // pages read the file themselves
    }
}

extern "C" void Query_PSNewPage(FILE *f, int *pageNumber) {
    if (*pageNumber != 0) std::fprintf(f, "showpage\n");
    int n = ++*pageNumber;
    std::fprintf(f, "%%%%Page: %d %d\n/pagenum (%d) def\n", n, n, n);
    insertPageProlog(f);
}

extern "C" void Query_StartPSItem(FILE *f, int landscape, int separateScale, const int rect[4],
                                  int *pageNumber, int *pageY) {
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
        if (H <= 0 || k < reference) {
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
    else std::fprintf(f, "%d %d translate\n", 50, 750 - *pageY);
    std::fprintf(f, "%s -%s scale\n", fixed6(sx).c_str(), fixed6(sy).c_str());
    *pageY += used;
}

extern "C" void Query_StopPSItem(FILE *f, int endPage) {
    std::fprintf(f, "restore\n");
    if (endPage) std::fprintf(f, "showpage\n");
}

extern "C" void Query_EndPS(FILE *f, int pageCount) {
    std::fprintf(f, "showpage\n%%%%Trailer\n%%%%Pages: %d\nStop\n%%%%EOF\n", pageCount);
}

extern "C" void Query_StartEPS(FILE *f, const char *title, int landscape, int separateScale,
                               const int rect[4]) {
    const float P = static_cast<float>(landscape ? rect[1] + rect[3] : rect[0] + rect[2]);
    const float Q = static_cast<float>(landscape ? rect[0] + rect[2] : rect[1] + rect[3]);
    float s1 = P > 500 ? 500.0f / P : 1.0f;
    float s2 = Q > 700 ? 700.0f / Q : 1.0f;
    if (separateScale == 0) s1 = s2 = std::min(s1, s2);
    int Ps = static_cast<int>(P * s1), Qs = static_cast<int>(Q * s2);
    missingProlog().clear();
    std::fprintf(f, "%%!PS-Adobe-3.0 EPSF-3.0\n");
    if (landscape) std::fprintf(f, "%%%%BoundingBox: %d %d %d %d\n%%%%Orientation: Landscape\n", 50, 50, Ps + 50, Qs + 50);
    else std::fprintf(f, "%%%%BoundingBox: %d %d %d %d\n%%%%Orientation: Portrait\n", 50, 750 - Qs, Ps + 50, 750);
    std::fprintf(f, "%%%%Title: %s\n", commentText(Query_PSString(title)).c_str());
    std::fprintf(f, "%%%%CreationDate: %s\n", commentText(creationDate().c_str()).c_str());
    writeCreatorLines(f);
    std::fprintf(f, "%%%%EndComments\n%%%%BeginProlog\n");
    insertProlog(f, kEpsProlog);
    writeFontLines(f);
    std::fprintf(f, "%%%%EndProlog\n");
    if (landscape)
        std::fprintf(f, "%d %d translate 90 rotate\n%s -%s scale\n", 50, 50, fixed6(s2).c_str(), fixed6(s1).c_str());
    else
        std::fprintf(f, "%d %d translate\n%s -%s scale\n", 50, 750, fixed6(s1).c_str(), fixed6(s2).c_str());
}

// ---- The PostScript report writer ---------------------------------------------

namespace {

struct PSState {
    std::string fileName;
    std::string paragraphText;
};

// Standard layout: the common part is the record's first field.
struct PSReport {
    QueryReport common;
    PSState *state;
};

PSReport *asPS(QueryReport *r) { return reinterpret_cast<PSReport *>(r); }

void destroyReport(PSReport *r) {
    delete r->state;
    delete r;
}

// Lays out `d` for the room left on the page and prints it piece by piece.
void placeItem(QueryReport *r, QueryDrawable *d, int landscape, int separateScale) {
    int mode = 1;
    for (;;) {
        int rect[4] = {0, 0, 0, 0};
        if (landscape) {
            rect[2] = 700;
            rect[3] = r->pageY + kGap < 500 ? 500 - kGap - r->pageY : 0;
        } else {
            rect[2] = kPortraitWidth;
            rect[3] = r->pageY + kGap < kPortraitHeight ? kPortraitHeight - kGap - r->pageY : 0;
        }
        int result = d->cls->layout(d, rect, Query_PrintFonts(), mode);
        if ((result & QUERY_LAYOUT_NEWPAGE) && r->pageY != 0) {
            Query_PSNewPage(r->out, &r->pageNumber);
            r->pageY = 0;
            continue;
        }
        result &= ~QUERY_LAYOUT_NEWPAGE;
        Query_StartPSItem(r->out, landscape, separateScale, rect, &r->pageNumber, &r->pageY);
        d->cls->printPS(d, r->out);
        Query_StopPSItem(r->out, 0);
        mode = 2;
        if (result == 0) break;
    }
}

void placeText(QueryReport *r, const char *text, int isBody) {
    std::unique_ptr<QueryDrawable, void (*)(QueryDrawable *)> t(QueryText_Create(text, 1.2f, isBody),
                                                               QueryText_Destroy);
    if (t) placeItem(r, t.get(), 0, 0);
}

void psEnd(QueryReport *r) {
    PSReport *ps = asPS(r);
    if (r->out) {
        Query_EndPS(r->out, r->pageNumber);
        QueryReport_FileClose(r->out, ps->state->fileName.c_str());
        r->out = nullptr;
    }
    destroyReport(ps);
}

void psSectionStart(QueryReport *r, const char *title, const char *) {
    std::string numbers;
    for (int i = 0; i <= r->sectionDepth; ++i) numbers += std::to_string(r->sectionNumbers[i]) + ".";
    std::string heading = numbers + " " + (title ? title : "");
    std::fprintf(r->out, "%% begin chapter %s\n", commentText(heading.c_str()).c_str());
    placeText(r, heading.c_str(), 0);
}

void psSectionEnd(QueryReport *) {}

void psNewPage(QueryReport *r) {
    Query_PSNewPage(r->out, &r->pageNumber);
    r->pageY = 0;
}

void psAnchor(QueryReport *, const char *) {}

void psParagraphStart(QueryReport *r, const char *text, const char *) {
    std::string &p = asPS(r)->state->paragraphText;
    p.clear();
    p += text ? text : "";
}

void psParagraphCont(QueryReport *r, const char *text) { asPS(r)->state->paragraphText += text ? text : ""; }

void psParagraphLink(QueryReport *r, const char *text, const char *) {
    asPS(r)->state->paragraphText += text ? text : "";
}

void psParagraphEnd(QueryReport *r) {
    std::string text;
    text.swap(asPS(r)->state->paragraphText);
    placeText(r, text.c_str(), 1);
}

void psTable(QueryReport *r, QueryDrawable *d, int landscape, int separateScale) {
    placeItem(r, d, landscape, separateScale);
}

void psGraph(QueryReport *r, QueryGraph *g, const char *, int landscape, int separateScale) {
    auto freshPage = [&] {
        if (landscape == 1 && r->pageY > 0) {
            r->pageY = 0;
            Query_PSNewPage(r->out, &r->pageNumber);
        }
    };
    freshPage();
    if (QueryGraph_PrintPS)
        QueryGraph_PrintPS(g, r->out, landscape, separateScale, &r->pageNumber, &r->pageY);
    else
        placeItem(r, reinterpret_cast<QueryDrawable *>(g), landscape, separateScale);
    freshPage();
}

const QueryReportWriter kPSWriter = {
    "ps",           psEnd,           psSectionStart,  psSectionEnd,   psNewPage, psAnchor,
    psParagraphStart, psParagraphCont, psParagraphLink, psParagraphEnd, psTable,   psTable,
    psGraph,
};

} // namespace

extern "C" QueryReport *QueryReport_CreatePS(const char *fileName, const char *title) {
    PSReport *r = new PSReport{};
    try {
        r->state = new PSState;
        r->state->fileName = fileName ? fileName : "";
        r->state->paragraphText.reserve(256);
    } catch (...) {
        destroyReport(r);
        throw;
    }
    QueryReport_Init(&r->common, &kPSWriter);
    r->common.out = QueryReport_FileOpenWrite(fileName);
    if (!r->common.out) {
        destroyReport(r);
        return nullptr;
    }
    r->common.pageNumber = 0;
    Query_StartPS(r->common.out, title ? title : "Query Report", 0);
    Query_PSNewPage(r->common.out, &r->common.pageNumber);
    if (title) placeText(&r->common, title, 0);
    return &r->common;
}

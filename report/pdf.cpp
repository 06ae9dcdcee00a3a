// pdf.cpp - the PDF report writer: a PostScript report made into a PDF
// document by Ghostscript.
//
// The pages are those of a "ps" report: every item is placed by the
// PostScript writer. The PostScript written for a PDF report goes to a
// temporary file next to the report and also carries pdfmark operators:
// the document info (the report's title), a named destination at the top of
// each section heading and at each anchor, link annotations over the text of
// each ParagraphLink, and at the end the outline of the numbered sections.
// When the report ends, Ghostscript (pdfwrite) converts the temporary file
// into a second temporary file, which is renamed to the report's name only
// when the conversion succeeded; both temporary files are removed whatever
// happens, so no half-made PDF is ever left under the report's name.
// Ghostscript runs for at most QUERY_PDF_TIMEOUT seconds (300 by default)
// and is then ended with its whole process group; SIGINT and SIGTERM remove
// the temporary files too (the kernel's scratch files).
//
// Ghostscript is the program named by the option QUERY_GHOSTSCRIPT, else
// "gs" found on PATH. It runs without a shell, with -dSAFER, the paths as
// its own arguments, and its messages on standard error.
#include "platform/kernel/messages.h"
#include "drawables/text.h"
#include "platform/kernel.h"
#include "report/postscript.h"

#include "query/version.h"
#include "report/ps_document.hpp"
#include "report/ps_writer.hpp"
#include "report/report.h"
#include "report/report.hpp"
#include "platform/kernel.hpp"
#include "platform/kernel/escape.hpp"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A stretch of the open paragraph's text that links to `target`.
struct LinkSpan {
    size_t begin, end;
    std::string target;
};

struct Section {
    int depth; // 0 for the outermost level
    std::string title;
};

struct PdfState {
    const QueryReportWriter *ps = nullptr; // the PostScript operations underneath
    std::string fileName;                  // the report's PDF
    std::string psName;                    // the temporary PostScript
    int psSlot = -1;                       // its scratch file record
    std::string paragraph;                 // the open paragraph's text
    std::vector<LinkSpan> links;           // its links
    std::vector<std::string> pendingDests; // anchors waiting for the next item
    std::vector<Section> sections;
};

// The PDF state of each open PDF report; the record itself is the PostScript
// writer's.
std::map<const QueryReport *, std::unique_ptr<PdfState>> &states() {
    static std::map<const QueryReport *, std::unique_ptr<PdfState>> all;
    return all;
}

PdfState &state(QueryReport *r) { return *states().at(r); }

// The writer's operations and the marked item's run under the C face's guard.
template <class F>
void guarded(F &&body) {
    query::kernel::guard("PDF", body);
}

void reportError(const char *key, const std::vector<std::string> &args) {
    Query_CQLError(1, query::message(key, args).c_str());
}

// ---- PostScript texts of the marks -------------------------------------------

// A PostScript string for a PDF text (document info, outline entries). The
// report's texts are Latin-1 (the encoding of its fonts): plain ASCII stays
// readable, anything else is written as UTF-16BE with its byte order mark.
std::string pdfText(const std::string &text) {
    bool ascii = true;
    for (unsigned char c : text)
        if (c < 32 || c > 126) ascii = false;
    std::string out;
    if (ascii) {
        out = "(";
        for (char c : text) {
            if (c == '(' || c == ')' || c == '\\') out += '\\';
            out += c;
        }
        return out + ")";
    }
    static const char hex[] = "0123456789ABCDEF";
    out = "<FEFF";
    for (unsigned char c : text) {
        if (c < 32) c = ' ';
        out += "00";
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out + ">";
}

// Destination names: anchors by the hexadecimal form of their name (any
// bytes make a valid name that way), sections by their place in the report.
std::string anchorDest(const std::string &name) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "(A_";
    for (unsigned char c : name) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out + ")";
}

std::string sectionDest(size_t index) { return "(S_" + std::to_string(index + 1) + ")"; }

// A target with a URI scheme ("https:", "mailto:") is a web link; any other
// names an anchor, written either as the name or as "#name" / "file#name".
bool isUri(const std::string &target) {
    size_t i = 0;
    if (target.empty() || !std::isalpha(static_cast<unsigned char>(target[0]))) return false;
    while (i < target.size() && (std::isalnum(static_cast<unsigned char>(target[i])) || target[i] == '+' ||
                                 target[i] == '-' || target[i] == '.'))
        ++i;
    return i > 1 && i < target.size() && target[i] == ':';
}

std::string anchorOfTarget(const std::string &target) {
    size_t hash = target.rfind('#');
    return hash == std::string::npos ? target : target.substr(hash + 1);
}

// A named destination at the origin of the current item: the top left corner
// of what follows (the view's coordinates are in default user space, so the
// point is carried there through the current transformation).
void writeDest(FILE *out, const std::string &dest) {
    std::fprintf(out, "[ /Dest %s /View [/XYZ 0 0 transform matrix defaultmatrix itransform null] /DEST pdfmark\n",
                 dest.c_str());
}

// A destination on the current page, for places outside any item.
void writePageDest(FILE *out, const std::string &dest) {
    std::fprintf(out, "[ /Dest %s /View [/XYZ null null null] /DEST pdfmark\n", dest.c_str());
}

// A link over the item rectangle (x0, y0)-(x1, y1); the rectangle is in the
// item's coordinates, which pdfmark carries to the page itself.
void writeLink(FILE *out, int x0, int y0, int x1, int y1, const std::string &target) {
    std::fprintf(out, "[ /Rect [%d %d %d %d] /Border [0 0 0] ", x0, y0, x1, y1);
    if (isUri(target))
        std::fprintf(out, "/Action << /Subtype /URI /URI %s >> ", query::kernel::postScriptLiteral(target).c_str());
    else
        std::fprintf(out, "/Dest %s ", anchorDest(anchorOfTarget(target)).c_str());
    std::fprintf(out, "/Subtype /Link /ANN pdfmark\n");
    // The link's text is underlined in blue, so that a reader sees it is one.
    std::fprintf(out, "gsave 0.1 0.2 0.9 setrgbcolor 0.6 setlinewidth %d %d moveto %d %d lineto stroke grestore\n",
                 x0, y1 - 2, x1, y1 - 2);
}

// ---- Items with marks ----------------------------------------------------------

// An item placed by the PostScript writer together with its marks: the
// destinations at its top (written with its first piece) and, for a
// paragraph, the links over its linked words. Layout is the item's own.
struct MarkedItem {
    QueryDrawable header;
    QueryDrawable *inner;
    std::vector<std::string> dests;
    const std::string *text = nullptr; // the paragraph's text, for links
    const std::vector<LinkSpan> *links = nullptr;
    size_t position = 0; // where the next piece's text starts in *text
};

MarkedItem *asMarked(QueryDrawable *d) { return reinterpret_cast<MarkedItem *>(d); }

// Finds the linked parts of each line of the piece just printed and writes
// a link over each. The lines are the paragraph's text broken at blanks and
// line ends, with blanks added to justify them: they are matched against
// the text character by character, an added blank matching nothing.
void writeLinks(MarkedItem *m, FILE *out) {
    const std::string &text = *m->text;
    const QueryFontMetrics &font = query_print_fonts[QUERY_FONT_BODY];
    QueryText *inner = reinterpret_cast<QueryText *>(m->inner); // a paragraph is a text drawable
    const int step = QueryText_LineStep(inner);
    const int count = QueryText_LineCount(inner);
    size_t pos = m->position;
    for (int k = 0; k < count; ++k) {
        const char *line = QueryText_Line(inner, k);
        if (!line) continue;
        const size_t n = std::strlen(line);
        if (n > 0)
            while (pos < text.size() && text[pos] != line[0] && (text[pos] == ' ' || text[pos] == '\n')) ++pos;
        std::vector<long long> from(m->links->size(), -1), to(m->links->size(), -1);
        long long x = 0; // thousandths of a point
        for (size_t j = 0; j < n; ++j) {
            const long long w = font.widths[static_cast<unsigned char>(line[j])];
            if (pos < text.size() && text[pos] == line[j]) {
                for (size_t l = 0; l < m->links->size(); ++l) {
                    const LinkSpan &span = (*m->links)[l];
                    if (pos < span.begin || pos >= span.end) continue;
                    if (from[l] < 0) from[l] = x;
                    to[l] = x + w;
                }
                ++pos;
            }
            x += w;
        }
        for (size_t l = 0; l < m->links->size(); ++l)
            if (from[l] >= 0)
                writeLink(out, static_cast<int>(from[l] / 1000), k * step, static_cast<int>((to[l] + 999) / 1000),
                          (k + 1) * step, (*m->links)[l].target);
    }
    m->position = pos;
}

void markedPrintPS(QueryDrawable *d, FILE *out) {
    guarded([&] {
        MarkedItem *m = asMarked(d);
        for (const std::string &dest : m->dests) writeDest(out, dest);
        m->dests.clear();
        m->inner->cls->printPS(m->inner, out);
        if (m->text && m->links && !m->links->empty()) writeLinks(m, out);
    });
}

int markedLayout(QueryDrawable *d, int rect[4], QueryFontMetrics *fonts, int mode) {
    QueryDrawable *inner = asMarked(d)->inner;
    return inner->cls->layout(inner, rect, fonts, mode);
}

const char *markedLabel(QueryDrawable *d) {
    QueryDrawable *inner = asMarked(d)->inner;
    return inner->cls->label(inner);
}

// The item lives on the stack of the operation that places it: it is never
// destroyed, copied, drawn or written in another format.
void markedDestroy(QueryDrawable *) {}
QueryDrawable *markedCopy(QueryDrawable *) { return nullptr; }
void markedDraw(QueryDrawable *, GraphX_Tree *) {}
void markedClick(QueryDrawable *, int, GraphX_Tree *, int, int) {}
int markedWrite(QueryDrawable *, QueryReport *) { return 0; }

const QueryDrawableClass kMarkedItem = {
    markedDestroy, markedCopy,    markedLabel, markedLayout, markedDraw,
    markedClick,   markedPrintPS, markedWrite, markedWrite,  markedWrite,
};

// Places `d` with the anchors waiting for it and any further destinations.
void placeMarked(QueryReport *r, QueryDrawable *d, int landscape, int separateScale,
                 std::vector<std::string> extraDests = {}, const std::string *text = nullptr,
                 const std::vector<LinkSpan> *links = nullptr) {
    PdfState &s = state(r);
    MarkedItem m{};
    m.header.cls = &kMarkedItem;
    m.inner = d;
    m.dests.swap(s.pendingDests);
    for (std::string &dest : extraDests) m.dests.push_back(std::move(dest));
    m.text = text;
    m.links = links;
    query::ps::placeItem(r, &m.header, landscape, separateScale);
}

using TextPtr = std::unique_ptr<QueryText, void (*)(QueryText *)>;

TextPtr makeText(const char *text, int isBody) {
    return TextPtr(QueryText_Create(text, 1.2f, isBody), QueryText_Destroy);
}

// A section heading with its destinations, kept with what follows it: when
// that starts a new page the heading is placed again there, destinations
// and all.
void placeHeading(QueryReport *r, const std::string &heading, const std::vector<std::string> &dests, int landscape) {
    TextPtr t = makeText(heading.c_str(), 0);
    if (!t) return;
    MarkedItem m{};
    m.header.cls = &kMarkedItem;
    m.inner = reinterpret_cast<QueryDrawable *>(t.get());
    m.dests = dests;
    query::ps::placeHeading(r, "% begin chapter " + query::ps::commentText(heading.c_str()) + "\n", &m.header,
                            landscape, [r, heading, dests](int turned) { placeHeading(r, heading, dests, turned); });
}

// ---- Ghostscript ---------------------------------------------------------------

// A path as a value of -sOutputFile, where '%' starts a page number format.
std::string outputFileValue(const std::string &path) {
    std::string out;
    for (char c : path) {
        out += c;
        if (c == '%') out += '%';
    }
    return out;
}

// Runs Ghostscript on the PostScript `ps`, writing the PDF `pdf`. Returns its
// exit status (128 + the signal when it was killed), or -1 when it could not
// be started.
int runGhostscript(const std::string &program, const std::string &ps, const std::string &pdf, int timeout,
                   bool &timedOut) {
    std::vector<std::string> args = {program,
                                     "-q",
                                     "-dSAFER",
                                     "-dBATCH",
                                     "-dNOPAUSE",
                                     "-sDEVICE=pdfwrite",
                                     "-sstdout=%stderr",
                                     "-sOutputFile=" + outputFileValue(pdf),
                                     "-f",
                                     ps};
    // Nothing to read; whatever it prints goes to standard error.
    const int status = query::kernel::runProgram(std::move(args), true, timeout, &timedOut);
    return status == 127 ? -1 : status;
}

constexpr int kDefaultTimeout = 300;

// The seconds Ghostscript may run: the option QUERY_PDF_TIMEOUT (a whole
// number, 0 for no limit), else 300; a value that is no such number is
// warned about and 300 is used.
int pdfTimeout(const std::string &fileName) {
    const char *option = Fast_GetStringOption("QUERY_PDF_TIMEOUT");
    if (!option || option[std::strspn(option, " \t")] == '\0') return kDefaultTimeout;
    char *end = nullptr;
    errno = 0;
    const long seconds = std::strtol(option, &end, 10);
    if (errno == 0 && end != option && end[std::strspn(end, " \t")] == '\0' && seconds >= 0 &&
        seconds <= 86400 * 365)
        return static_cast<int>(seconds);
    Query_CQLError(0, query::message("query:PdfTimeoutBad",
                                     {"report", fileName, option, std::to_string(kDefaultTimeout)})
                          .c_str());
    return kDefaultTimeout;
}

std::string ghostscriptProgram() {
    const char *option = Fast_GetStringOption("QUERY_GHOSTSCRIPT");
    if (option && option[std::strspn(option, " \t")] != '\0') return option;
    return "gs";
}

// A new empty scratch file beside the report `fileName` (NAME.tmp-PID-XXXXXX
// + `suffix`, recorded for removal on SIGINT and SIGTERM): its name, or ""
// when it cannot be made.
std::string temporaryFile(const std::string &fileName, const std::string &suffix, int &slot) {
    std::string name;
    const int fd = query::report::createScratch(fileName, suffix, name, slot);
    if (fd >= 0) close(fd);
    return name;
}

// Converts the finished PostScript into the report's PDF. Returns true when
// the PDF is in place; otherwise it reported why, and nothing is left.
bool convert(const PdfState &s) {
    const std::string program = ghostscriptProgram();
    const int timeout = pdfTimeout(s.fileName);
    int slot = -1;
    std::string part = temporaryFile(s.fileName, ".part", slot);
    if (part.empty()) {
        reportError("query:CqlCannotWriteFile", {"report", s.fileName});
        return false;
    }
    bool timedOut = false;
    const int status = runGhostscript(program, s.psName, part, timeout, timedOut);
    struct stat st {};
    if (status == 0 && (stat(part.c_str(), &st) != 0 || st.st_size == 0)) {
        // Ghostscript said it succeeded but wrote nothing (a full disk).
        reportError("query:CqlCannotWriteFile", {"report", s.fileName});
        query::report::removeScratch(part, slot);
        return false;
    }
    if (status != 0 || timedOut) {
        if (timedOut) reportError("query:PdfTimedOut", {"report", s.fileName, program, std::to_string(timeout)});
        else if (status < 0)
            reportError("query:PdfNoGhostscript", {"report", s.fileName, program});
        else
            reportError("query:PdfConvertFailed", {"report", s.fileName, program, std::to_string(status)});
        query::report::removeScratch(part, slot);
        return false;
    }
    // The temporary file was made private; the report gets the usual mode.
    const mode_t mask = umask(0);
    umask(mask);
    chmod(part.c_str(), 0666 & ~mask);
    if (std::rename(part.c_str(), s.fileName.c_str()) != 0) {
        reportError("query:CqlCannotWriteFile", {"report", s.fileName});
        query::report::removeScratch(part, slot);
        return false;
    }
    query::kernel::dropScratchFile(slot);
    return true;
}

// ---- Writer operations ---------------------------------------------------------

// Each section's outline entry, in the order of the report, with the number
// of its direct subsections (shown open).
void writeOutline(FILE *out, const std::vector<Section> &sections) {
    for (size_t i = 0; i < sections.size(); ++i) {
        int children = 0;
        for (size_t j = i + 1; j < sections.size() && sections[j].depth > sections[i].depth; ++j)
            if (sections[j].depth == sections[i].depth + 1) ++children;
        std::fprintf(out, "[ /Title %s /Count %d /Dest %s /OUT pdfmark\n", pdfText(sections[i].title).c_str(),
                     children, sectionDest(i).c_str());
    }
    if (!sections.empty()) std::fprintf(out, "[ /PageMode /UseOutlines /DOCVIEW pdfmark\n");
}

void pdfEnd(QueryReport *r) {
    guarded([&] {
        std::unique_ptr<PdfState> s = std::move(states().at(r));
        states().erase(r);
        bool written = false;
        try {
            if (r->out) {
                for (const std::string &dest : s->pendingDests) writePageDest(r->out, dest);
                writeOutline(r->out, s->sections);
                Query_EndPS(r->out, r->pageNumber);
                // Checked and put in place as every report file is; a
                // failure is said with the PDF's name.
                FILE *out = r->out;
                r->out = nullptr;
                written = query::report::closeFile(out, s->fileName.c_str()) == 0;
            }
            if (written) convert(*s);
        } catch (...) {
            query::report::discardFile(r->out);
            r->out = nullptr;
            query::report::removeScratch(s->psName, s->psSlot);
            s->ps->End(r);
            throw;
        }
        query::report::removeScratch(s->psName, s->psSlot);
        s->ps->End(r); // the file is closed: this frees the record
    });
}

void pdfSectionStart(QueryReport *r, const char *title, const char *) {
    guarded([&] {
        PdfState &s = state(r);
        std::string numbers;
        for (int i = 0; i <= r->sectionDepth; ++i) numbers += std::to_string(r->sectionNumbers[i]) + ".";
        std::string heading = numbers + " " + (title ? title : "");
        s.sections.push_back({r->sectionDepth, heading});
        std::vector<std::string> dests;
        dests.swap(s.pendingDests);
        dests.push_back(sectionDest(s.sections.size() - 1));
        placeHeading(r, heading, dests, 0);
    });
}

void pdfSectionEnd(QueryReport *) {}

void pdfNewPage(QueryReport *r) {
    guarded([&] { state(r).ps->NewPage(r); });
}

void pdfAnchor(QueryReport *r, const char *name) {
    guarded([&] { state(r).pendingDests.push_back(anchorDest(name ? name : "")); });
}

void pdfParagraphStart(QueryReport *r, const char *text, const char *) {
    guarded([&] {
        PdfState &s = state(r);
        s.paragraph = text ? text : "";
        s.links.clear();
    });
}

void pdfParagraphCont(QueryReport *r, const char *text) {
    guarded([&] { state(r).paragraph += text ? text : ""; });
}

void pdfParagraphLink(QueryReport *r, const char *text, const char *target) {
    guarded([&] {
        PdfState &s = state(r);
        const size_t begin = s.paragraph.size();
        s.paragraph += text ? text : "";
        if (s.paragraph.size() > begin) s.links.push_back({begin, s.paragraph.size(), target ? target : ""});
    });
}

// A paragraph with its links and the anchors before it, in an orientation.
void placeParagraph(QueryReport *r, const std::string &text, const std::vector<LinkSpan> &links,
                    const std::vector<std::string> &dests, int landscape) {
    TextPtr t = makeText(text.c_str(), 1);
    if (!t) return;
    MarkedItem m{};
    m.header.cls = &kMarkedItem;
    m.inner = reinterpret_cast<QueryDrawable *>(t.get());
    m.dests = dests;
    m.text = &text;
    m.links = &links;
    query::ps::placeItem(r, &m.header, landscape, 0);
}

void pdfParagraphEnd(QueryReport *r) {
    guarded([&] {
        PdfState &s = state(r);
        std::string text;
        text.swap(s.paragraph);
        std::vector<LinkSpan> links;
        links.swap(s.links);
        std::vector<std::string> dests;
        dests.swap(s.pendingDests);
        query::ps::placeParagraph(
            r, [r, text, links, dests](int turned) { placeParagraph(r, text, links, dests, turned); },
            [&] { placeParagraph(r, text, links, dests, 0); });
    });
}

void pdfTable(QueryReport *r, QueryDrawable *d, int landscape, int separateScale) {
    guarded([&] { placeMarked(r, d, landscape, separateScale); });
}

void pdfGraph(QueryReport *r, QueryGraph *g, const char *caption, int landscape, int separateScale) {
    guarded([&] {
        PdfState &s = state(r);
        // A landscape graph starts a page of its own (with the heading before
        // it, when there is one): its anchors go there.
        if (landscape == 1 && r->pageY > 0 && !query::ps::headingKept(r)) {
            s.ps->NewPage(r);
            r->pageY = 0;
        }
        if (landscape == 1 && r->pageY > 0) {
            // The heading moves with the graph: the anchors are marked at the
            // graph itself.
            MarkedItem m{};
            m.header.cls = &kMarkedItem;
            m.inner = reinterpret_cast<QueryDrawable *>(g);
            m.dests.swap(s.pendingDests);
            s.ps->Graph(r, reinterpret_cast<QueryGraph *>(&m.header), caption, landscape, separateScale);
            return;
        }
        for (const std::string &dest : s.pendingDests) writePageDest(r->out, dest);
        s.pendingDests.clear();
        s.ps->Graph(r, g, caption, landscape, separateScale);
    });
}

const QueryReportWriter kPdfWriter = {
    "pdf",
    pdfEnd,
    pdfSectionStart,
    pdfSectionEnd,
    pdfNewPage,
    pdfAnchor,
    pdfParagraphStart,
    pdfParagraphCont,
    pdfParagraphLink,
    pdfParagraphEnd,
    pdfTable,
    pdfTable,
    pdfGraph,
};

} // namespace

extern "C" QueryReport *QueryReport_CreatePDF(const char *fileName, const char *title) {
    if (!fileName || !*fileName) return nullptr;
    return query::kernel::guard<QueryReport *>("QueryReport_CreatePDF", nullptr, [&]() -> QueryReport * {
        auto s = std::make_unique<PdfState>();
        s->fileName = fileName;
        query::kernel::stopCleanup();
        s->psName = temporaryFile(s->fileName, ".ps", s->psSlot);
        if (s->psName.empty()) {
            reportError("query:CqlCannotWriteFile", {"report", s->fileName});
            return nullptr;
        }
        QueryReport *r = nullptr;
        try {
            // Charts in colour, unless QUERY_CHART_COLOURS says grey.
            r = query::ps::createReport(s->psName.c_str(), title, true, true);
        } catch (...) {
            query::report::removeScratch(s->psName, s->psSlot);
            throw;
        }
        if (!r) {
            query::report::removeScratch(s->psName, s->psSlot);
            return nullptr;
        }
        s->ps = r->writer;
        r->writer = &kPdfWriter;
        query::ps::turnLandscapePages(r);
        try {
            // pdfmark is an operator of Ghostscript; elsewhere the marks are dropped.
            std::fprintf(r->out, "/pdfmark where { pop } { userdict /pdfmark /cleartomark load put } ifelse\n");
            std::fprintf(r->out, "[ /Title %s /Creator (libquery " QUERY_VERSION_STRING ") /DOCINFO pdfmark\n",
                         pdfText(title ? title : "Query Report").c_str());
            states()[r] = std::move(s);
        } catch (...) {
            PdfState *orphan = s.get();
            query::report::discardFile(r->out);
            r->out = nullptr;
            query::report::removeScratch(orphan->psName, orphan->psSlot);
            orphan->ps->End(r);
            throw;
        }
        return r;
    });
}

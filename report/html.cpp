// html.cpp - the HTML 3.2 report writer: a contents file and a chain of page
// files, with EPS pictures (turned into images by an outside converter) for
// the drawables that have no HTML form.
//
// The writer keeps the paths of the current page: pagePathBase (dir/rep_N)
// names the page's files on disk, pageName (rep_N) the same files as seen
// from another file of the report. Links are relative and percent-encoded, so
// a report whose name holds blanks, '#' or '%' still links to its own files.
#include "report/html.h"

#include "platform/kernel/messages.h"
#include "drawables/target.h"
#include "platform/cql.h"
#include "platform/kernel.h"
#include "report/postscript.h"
#include "report/ps_document.hpp"
#include "report/report.hpp"
#include "platform/kernel.hpp"
#include "platform/kernel/escape.hpp"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The HTML report: the common part, then the writer's own fields.
struct HtmlReport {
    QueryReport common;
    std::string basePath;       // the file name without the extension of its last component
    std::string pagePathBase;   // basePath + "_" + page number
    std::string scratchPath;    // the current page file's path, then EPS file paths
    std::string baseName;       // last component of basePath
    std::string pageName;       // baseName + "_" + page number
    std::string contentsName;   // last component of the contents file: the "Contents" link target
    std::string contentsPath;   // the contents file's path, for messages
    std::string pagePath;       // the current page file's path, for messages
    int anchorCount = 0;        // headings numbered so far (the title is anchor 0)
    int pictureCount = 1;       // number of the next EPS picture on the current page
    bool colour = true;         // charts in the palette's colours (QUERY_CHART_COLOURS)
    bool pictureFailed = false; // a picture was not made whole: the end status is -1
    // Links within the report: the page of each anchor (by its name as
    // written), and the pages (with their files) that link to "#name". A link
    // to an anchor that a page break put in another page file is resolved to
    // that file when the report ends.
    struct Links {
        std::map<std::string, int> anchorPages;
        std::map<int, std::string> linkingPages;
    };
    // Owns the links. A plain owner rather than std::unique_ptr, whose
    // implementation is not standard layout for every compiler.
    struct OwnedLinks {
        Links *links = new Links;
        OwnedLinks() = default;
        OwnedLinks(const OwnedLinks &) = delete;
        OwnedLinks &operator=(const OwnedLinks &) = delete;
        ~OwnedLinks() { delete links; }
        Links *operator->() const { return links; }
    };
    OwnedLinks links;
};
// Standard layout with the common part first, so that html() turns a report
// of this writer back into its record.
static_assert(std::is_standard_layout_v<HtmlReport>);
static_assert(offsetof(HtmlReport, common) == 0);

HtmlReport *html(QueryReport *r) { return reinterpret_cast<HtmlReport *>(r); }

// The writer's operations run under the C face's guard.
template <class F>
void guarded(F &&body) {
    query::kernel::guard("HTML", body);
}

std::string numbered(const std::string &base, int n) { return base + "_" + std::to_string(n); }

// The top of every file. With links: "Previous" (page > 0) and "Contents".
void header(FILE *f, const char *title, const HtmlReport *links, int page) {
    std::fputs("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\n<HTML>\n<HEAD>\n", f);
    if (title) std::fprintf(f, "<TITLE>%s</TITLE>\n", title);
    std::fputs("</HEAD>\n<BODY>\n", f);
    if (!links) return;
    const std::string base = query::html::urlPath(links->baseName);
    if (page > 0) std::fprintf(f, "<A HREF=\"%s_%d.html\">Previous</A>\n", base.c_str(), page - 1);
    std::fprintf(f, "<A HREF=\"%s\">Contents</A>\n", query::html::urlPath(links->contentsName).c_str());
}

// The end of every file, which is then closed and checked. With links:
// "Next" (page > 0) and "Contents". False when the file could not be written
// whole (reported as "query:CqlCannotWriteFile" with `path`).
bool footer(FILE *&f, const std::string &path, const HtmlReport *links, int page) {
    // Without memory for the links the file is still ended and closed.
    if (links)
        guarded([&] {
            const std::string base = query::html::urlPath(links->baseName);
            if (page > 0) std::fprintf(f, "<A HREF=\"%s_%d.html\">Next</A>\n", base.c_str(), page);
            std::fprintf(f, "<A HREF=\"%s\">Contents</A>\n", query::html::urlPath(links->contentsName).c_str());
        });
    std::fputs("</BODY>\n</HTML>\n", f);
    const int failed = QueryReport_FileClose(f, path.c_str());
    f = nullptr;
    return failed == 0;
}

// "1.2." for the heading whose numbers are sectionNumbers[0..sectionDepth].
std::string headingNumbers(const QueryReport *r) {
    std::string s;
    for (int i = 0; i <= r->sectionDepth && i < QUERY_REPORT_MAX_DEPTH; ++i)
        s += std::to_string(r->sectionNumbers[i]) + ".";
    return s;
}

// A CQL run is active: a failure may stop it.
bool inRun() {
    int line = 0, column = 0;
    return CQL_GetCurrentCoord(&line, &column) == 0;
}

// Writes drawable d (laid out into rect) as EPS picture number pictureCount
// of the current page and puts the picture into the page. False when the EPS
// file cannot be created ("query:OpenFileError", as an error: the picture is
// left out, its number not used up) or not written whole
// ("query:CqlCannotWriteFile" or "query:CqlFileRemoved": the picture is left
// out). Each failure makes the report's end status -1.
bool writePicture(HtmlReport *r, QueryDrawable *d, int rect[4], int landscape, int separateScale) {
    r->scratchPath = numbered(r->pagePathBase, r->pictureCount) + ".eps";
    const query::ps::ColourScope colours(r->colour);
    const int written = QueryTarget_WriteEPS(d, r->scratchPath.c_str(), rect, 0, landscape, separateScale);
    if (written != 0) r->pictureFailed = true;
    switch (written) {
    case 0: break;
    case 1:
        query::report::writeFailed("query:OpenFileError", {"cqlview", r->scratchPath, query::systemReason(errno)});
        return false;
    case 3: query::report::writeFailed("query:CqlFileRemoved", {"report", r->scratchPath}); return false;
    default:
        query::report::writeFailed("query:CqlCannotWriteFile",
                                   {"report", r->scratchPath, query::writeReason(r->scratchPath.c_str())});
        return false;
    }
    if (!query::html::insertPicture(r->common.pageOut, r->pagePathBase.c_str(), r->pageName.c_str(),
                                    &r->pictureCount))
        r->pictureFailed = true;
    return true;
}

// A drawable in the current page: laid out whole with the print fonts in an
// area of width x height, then its HTML form, or else its EPS picture with
// `caption` (NULL: its label) below it.
void placeDrawable(HtmlReport *r, QueryDrawable *d, int width, int height, int landscape, int separateScale,
                   const char *caption) {
    int rect[4] = {0, 0, width, height};
    d->cls->layout(d, rect, Query_PrintFonts(), 0);
    if (d->cls->writeHTML(d, &r->common)) return;
    if (!writePicture(r, d, rect, landscape, separateScale)) return;
    if (!caption) caption = d->cls->label(d);
    std::fprintf(r->common.pageOut, "<CENTER><P>%s</P></CENTER>", caption ? caption : "");
}

// ---- The writer's operations -------------------------------------------------

// Rewrites the links "#name" of a page file whose anchor is in another page
// file as "rep_N.html#name". A file that cannot be read or written again
// keeps its links as they are.
void resolveLinks(const HtmlReport *r, int page, const std::string &path) {
    std::string text;
    {
        std::unique_ptr<FILE, int (*)(FILE *)> in(std::fopen(path.c_str(), "rb"), std::fclose);
        if (!in) return;
        char buffer[8192];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) text.append(buffer, n);
    }
    static const std::string open = "<A HREF=\"#";
    std::string out;
    bool changed = false;
    size_t at = 0;
    for (size_t hit; (hit = text.find(open, at)) != std::string::npos;) {
        const size_t nameAt = hit + open.size(), end = text.find('"', nameAt);
        if (end == std::string::npos) break;
        out.append(text, at, nameAt - 1 - at);
        const std::string name = text.substr(nameAt, end - nameAt);
        const auto anchor = r->links->anchorPages.find(name);
        if (anchor != r->links->anchorPages.end() && anchor->second != page) {
            out += query::html::urlPath(numbered(r->baseName, anchor->second)) + ".html";
            changed = true;
        }
        out += '#';
        at = nameAt;
    }
    if (!changed) return;
    out.append(text, at, std::string::npos);
    FILE *f = QueryReport_FileOpenWrite(path.c_str());
    if (!f) return;
    std::fwrite(out.data(), 1, out.size(), f);
    QueryReport_FileClose(f, path.c_str());
}

void htmlEnd(QueryReport *report) {
    HtmlReport *r = html(report);
    // Each failure was told when it happened.
    if (r->pictureFailed) query::report::countWriteFailure();
    if (r->common.out) footer(r->common.out, r->contentsPath, r, 0);
    if (r->common.pageOut) footer(r->common.pageOut, r->pagePath, r, 0);
    guarded([&] {
        for (const auto &[page, path] : r->links->linkingPages) resolveLinks(r, page, path);
    });
    delete r;
}

void htmlSectionStart(QueryReport *report, const char *title, const char *) {
    guarded([&] {
        HtmlReport *r = html(report);
        const int anchor = ++r->anchorCount;
        const std::string numbers = headingNumbers(&r->common);
        const int level = r->common.sectionDepth + 1;
        if (r->common.out)
            std::fprintf(r->common.out, "<P><A HREF=\"%s.html#%d\">%s %s</A></P>\n",
                         query::html::urlPath(r->pageName).c_str(), anchor, numbers.c_str(), title);
        if (r->common.pageOut)
            std::fprintf(r->common.pageOut, "<H%d><A NAME=\"%d\"></A><B>%s %s</B></H%d>\n", level, anchor,
                         numbers.c_str(), title, level);
        r->links->anchorPages.emplace(std::to_string(anchor), r->common.pageNumber);
    });
}

void htmlSectionEnd(QueryReport *) {}

void htmlNewPage(QueryReport *report) {
    guarded([&] {
        HtmlReport *r = html(report);
        const int page = ++r->common.pageNumber;
        if (r->common.pageOut && !footer(r->common.pageOut, r->pagePath, r, page)) {
            // The page just closed is incomplete (a full disk): the report
            // cannot go on, as when the next page cannot be created.
            QueryReport_End(r->common.handle);
            if (inRun()) CQL_Abort();
            return;
        }
        r->pictureCount = 1;
        r->pageName = numbered(r->baseName, page);
        r->pagePathBase = numbered(r->basePath, page);
        r->scratchPath = r->pagePathBase + ".html";
        r->pagePath = r->scratchPath;
        r->common.pageOut = QueryReport_FileOpenWrite(r->scratchPath.c_str());
        if (!r->common.pageOut) {
            // The report cannot go on: end it (the object is freed), and inside a
            // run stop the run; a view writing a report just returns.
            QueryReport_End(r->common.handle);
            if (inRun()) CQL_Abort();
            return;
        }
        header(r->common.pageOut, nullptr, r, page);
    });
}

void htmlAnchor(QueryReport *report, const char *name) {
    if (!report->pageOut) return;
    guarded([&] {
        const std::string written = query::html::attribute(name);
        std::fprintf(report->pageOut, "<A NAME=\"%s\"></A>\n", written.c_str());
        html(report)->links->anchorPages.emplace(written, report->pageNumber);
    });
}

void htmlParagraphStart(QueryReport *report, const char *text, const char *) {
    if (!report->pageOut) return;
    std::fputs("<UL><P>", report->pageOut);
    QueryReport_HtmlString(report->pageOut, text);
}

void htmlParagraphCont(QueryReport *report, const char *text) {
    if (!report->pageOut) return;
    QueryReport_HtmlString(report->pageOut, text);
}

void htmlParagraphLink(QueryReport *report, const char *text, const char *target) {
    if (!report->pageOut) return;
    guarded([&] {
        const std::string written = query::html::attribute(target);
        std::fprintf(report->pageOut, "<A HREF=\"%s\">\n", written.c_str());
        if (!written.empty() && written[0] == '#')
            html(report)->links->linkingPages.emplace(report->pageNumber, html(report)->pagePath);
    });
    QueryReport_HtmlString(report->pageOut, text);
    std::fputs("</A>\n", report->pageOut);
}

void htmlParagraphEnd(QueryReport *report) {
    if (!report->pageOut) return;
    std::fputs("</P></UL>\n", report->pageOut);
}

void htmlTable(QueryReport *report, QueryDrawable *table, int, int) {
    if (!report->pageOut) return;
    table->cls->writeHTML(table, report);
}

// Drawables are laid out in the room of one page.
void htmlDrawable(QueryReport *report, QueryDrawable *d, int landscape, int separateScale) {
    HtmlReport *r = html(report);
    if (!r->common.pageOut) return;
    guarded([&] {
        placeDrawable(r, d, landscape ? 700 : 500, landscape ? 500 : 700, landscape, separateScale, nullptr);
    });
}

// A graph is a drawable like the others (it has no HTML form: it becomes a
// picture), laid out whole at its natural size and captioned with the
// caption given.
void htmlGraph(QueryReport *report, QueryGraph *g, const char *caption, int landscape, int separateScale) {
    HtmlReport *r = html(report);
    if (!r->common.pageOut) return;
    guarded([&] {
        // With QUERY_GRAPH_MIN_LABEL the picture keeps its labels that large
        // (up to the largest picture) rather than being fitted to a page.
        const double labelSize = Query_PrintFonts()[QUERY_FONT_LABEL].size;
        const double minLabel = query::ps::graphMinimumLabel();
        const query::ps::EpsScaleScope scale(labelSize > 0 ? minLabel / labelSize : 0);
        placeDrawable(r, reinterpret_cast<QueryDrawable *>(g), query::ps::kWholeArea[0], query::ps::kWholeArea[1],
                      landscape, separateScale, caption ? caption : "");
    });
}

const QueryReportWriter kHtmlWriter = {
    "html",
    htmlEnd,
    htmlSectionStart,
    htmlSectionEnd,
    htmlNewPage,
    htmlAnchor,
    htmlParagraphStart,
    htmlParagraphCont,
    htmlParagraphLink,
    htmlParagraphEnd,
    htmlTable,
    htmlDrawable,
    htmlGraph,
};

// ---- Helpers ---------------------------------------------------------------------

// A path as a program argument: a relative one starting with '-' gets "./",
// so that it cannot be read as an option.
std::string argumentPath(const std::string &path) { return !path.empty() && path[0] == '-' ? "./" + path : path; }

bool isExecutableFile(const char *path) {
    struct stat st;
    return std::strchr(path, '/') && stat(path, &st) == 0 && S_ISREG(st.st_mode) && access(path, X_OK) == 0;
}

} // namespace

namespace query::html {

std::string attribute(const char *text) {
    return query::kernel::escaped(query::kernel::htmlAttribute(), text ? text : "");
}

std::string urlPath(const std::string &name) {
    return query::kernel::escaped(query::kernel::urlPath(), name.c_str());
}

std::string basePath(const std::string &fileName) {
    const size_t slash = fileName.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || dot < start) return fileName;
    return fileName.substr(0, dot);
}

int runConverter(const char *command, const std::string &eps, const std::string &picture) {
    if (!command) return -1;
    const std::string epsArg = argumentPath(eps), pictureArg = argumentPath(picture);
    std::vector<std::string> args;
    if (isExecutableFile(command)) {
        args = {command, epsArg, pictureArg};
    } else {
        // The paths are the shell's $1 and $2: the command line is parsed,
        // the paths are not.
        args = {"/bin/sh", "-c", std::string(command) + " \"$1\" \"$2\"", "sh", epsArg, pictureArg};
    }
    return query::kernel::runProgram(std::move(args), false);
}

bool makePicture(const char *command, const std::string &eps, const std::string &picture) {
    query::report::ScratchFile file;
    if (!query::report::makeScratch(picture.c_str(), file, nullptr)) {
        query::report::writeFailed("query:CqlCannotWriteFile", {"report", picture, query::systemReason(errno)});
        return false;
    }
    // Removed on every way out but the rename.
    struct Scratch {
        query::report::ScratchFile &file;
        ~Scratch() { query::report::removeScratch(file); }
    } scratch{file};
    const int status = runConverter(command, eps, file.scratch.empty() ? picture : file.scratch);
    // The shell's status for a command it cannot find: no converter, no
    // picture, as with none set.
    if (status == 127) return true;
    const std::string program = command;
    if (status < 0) {
        query::report::writeFailed("query:PictureConverterNotRun", {"report", picture, program});
        return false;
    }
    if (status != 0) {
        query::report::writeFailed("query:PictureConvertFailed",
                                   {"report", picture, program, std::to_string(status)});
        return false;
    }
    struct stat st {};
    if (!file.scratch.empty() && (::stat(file.scratch.c_str(), &st) != 0 || st.st_size == 0)) {
        query::report::writeFailed("query:PictureNotMade", {"report", picture, program});
        return false;
    }
    if (!query::report::commitScratch(file)) {
        query::report::writeFailed("query:CqlCannotWriteFile", {"report", picture, query::systemReason(errno)});
        return false;
    }
    return true;
}

} // namespace query::html

extern "C" void QueryReport_HtmlString(FILE *f, const char *text) {
    if (!f || !text) return;
    query::kernel::guard("QueryReport_HtmlString", [&] {
        query::kernel::escape(query::kernel::htmlText(), text, query::kernel::kWholeText,
                              query::kernel::EscapeSink(f));
    });
}

extern "C" void QueryReport_InsertEPSInHTML(FILE *f, const char *pathBase, const char *linkBase, int *counter) {
    query::html::insertPicture(f, pathBase, linkBase, counter);
}

bool query::html::insertPicture(FILE *f, const char *pathBase, const char *linkBase, int *counter) {
    if (!counter) return true;
    bool made = true;
    // Without memory the picture is left unconverted, after the message.
    query::kernel::guard("QueryReport_InsertEPSInHTML", [&] {
        const std::string link = query::html::urlPath(linkBase ? linkBase : "");
        if (f) {
            std::fprintf(f, "<CENTER><P><A HREF=\"%s_%d.eps\">", link.c_str(), *counter);
            std::fprintf(f, "<IMG SRC=\"%s_%d\"></A></P></CENTER>\n", link.c_str(), *counter);
        }
        // Unset, the option names the installed converter (when there is one).
        const char *command = Fast_GetStringOption("QUERY_EPS_TO_HTML");
        std::unique_ptr<char, void (*)(void *)> installed(nullptr, std::free);
        if (!command) {
            installed.reset(Fast_GetInstalSubDir("data\\query\\bin\\eps2png"));
            if (installed && Path_FileType(installed.get()) == PATH_TYPE_REGULAR) command = installed.get();
        }
        if (command && command[strspn(command, " \t")] != '\0') {
            const std::string picture = numbered(pathBase ? pathBase : "", *counter);
            // Whatever the converter writes must follow what this page holds.
            if (f) std::fflush(f);
            made = query::html::makePicture(command, picture + ".eps", picture);
        }
    });
    *counter += 1;
    return made;
}

extern "C" QueryReport *QueryReport_CreateHTML(const char *fileName, const char *title) {
    if (!fileName) return nullptr;
    return query::kernel::guard<QueryReport *>("QueryReport_CreateHTML", nullptr, [&]() -> QueryReport * {
        // Until it is whole, a failure ends (and frees) what was made.
        std::unique_ptr<HtmlReport, void (*)(HtmlReport *)> made(new HtmlReport{},
                                                                 [](HtmlReport *h) { htmlEnd(&h->common); });
        HtmlReport *r = made.get();
        QueryReport_Init(&r->common, &kHtmlWriter);
        r->basePath = query::html::basePath(fileName);
        r->baseName = Path_Lastname(r->basePath.c_str());
        r->contentsName = Path_Lastname(fileName);
        r->common.pageNumber = 1;
        r->pictureCount = 1;
        r->colour = query::ps::chartColoursOption(true);
        r->anchorCount = 0;
        r->pagePathBase = numbered(r->basePath, 1);
        r->pageName = numbered(r->baseName, 1);
        r->scratchPath = r->pagePathBase + ".html";
        r->pagePath = r->scratchPath;
        r->contentsPath = fileName;

        r->common.out = QueryReport_FileOpenWrite(fileName);
        if (!r->common.out) return nullptr;
        header(r->common.out, title, nullptr, 0);
        r->common.pageOut = QueryReport_FileOpenWrite(r->scratchPath.c_str());
        if (!r->common.pageOut) return nullptr;
        header(r->common.pageOut, title, r, 0);
        if (title) {
            std::fprintf(r->common.out, "<P><B><FONT SIZE=+2><A HREF=\"%s.html#%d\">%s</A></FONT></B></P>",
                         query::html::urlPath(r->pageName).c_str(), r->anchorCount, title);
            std::fprintf(r->common.pageOut, "<P><A NAME=\"%d\"></A><B><FONT SIZE=+2>%s</FONT></B></P>",
                         r->anchorCount, title);
        }
        return &made.release()->common;
    });
}

// report.cpp - the report list, the dispatcher and the numeric locale of
// open reports.
//
// Every QueryReport_* call looks its handle up here, keeps the section numbers
// and the paragraph state, and calls the report's writer, one per format
// (kWriters).
#include "report/report.h"

#include "platform/kernel/messages.h"
#include "platform/cql.h"
#include "platform/kernel.hpp"
#include "report/html.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <string>
#include <unordered_map>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ReportList {
    std::vector<QueryReport *> slots; // NULL once ended; never shrinks
    int open = 0;                     // reports created and not yet ended
    unsigned long writeFailures = 0;  // report files whose bytes did not all reach them
};

ReportList &reports() {
    static ReportList list;
    return list;
}

// Reports leave the process's locale alone: the writers format their own
// numbers in the "C" locale (query::kernel::formatC), and each writer call
// runs with the calling thread in the "C" locale (query::kernel::CNumbers),
// so that the texts of values they format use '.' too.
void localeEnter() { ++reports().open; }
void localeLeave() {
    if (reports().open > 0) --reports().open;
}

// A CQL run is active: errors may stop it.
bool inRun() {
    int line = 0, column = 0;
    return CQL_GetCurrentCoord(&line, &column) == 0;
}

// Reports a failure of a report call as an error diagnostic; inside a run the
// run is stopped, outside one (a view writing a report) the caller returns.
void failure(const char *key, const std::vector<std::string> &args) {
    Query_CQLError(1, query::message(key, args).c_str());
    if (inRun()) CQL_Abort();
}

void cannotWrite(const char *fileName) {
    Query_CQLError(1, query::message("query:CqlCannotWriteFile",
                                     {"report", fileName ? fileName : "", query::writeReason(fileName)})
                          .c_str());
}

// The open file `f` has no name left (its directory or the file itself was
// removed while it was written): every write went into a file no one can
// read, though each succeeded.
bool nameRemoved(FILE *f) {
    struct stat st {};
    return fstat(fileno(f), &st) == 0 && st.st_nlink == 0;
}

// The output buffers of the open report files, released when a file is closed.
std::unordered_map<FILE *, std::unique_ptr<char[]>> &outputBuffers() {
    static std::unordered_map<FILE *, std::unique_ptr<char[]>> buffers;
    return buffers;
}

// The formats in the order QueryReport_Create tries them, with their writers'
// create functions.
using CreateFn = QueryReport *(*)(const char *, const char *);
struct WriterEntry {
    const char *name;
    CreateFn create;
};
const WriterEntry kWriters[] = {
    {"ps", QueryReport_CreatePS},   {"html", QueryReport_CreateHTML}, {"mif", QueryReport_CreateMIF},
    {"rtf", QueryReport_CreateRTF}, {"pdf", QueryReport_CreatePDF},
};

QueryReport *lookup(int handle) {
    ReportList &list = reports();
    if (handle >= 0 && static_cast<size_t>(handle) < list.slots.size() && list.slots[handle])
        return list.slots[handle];
    failure("query:CqlNonExRep", {"report"});
    return nullptr;
}

// The file name rule: a last path component without '.' gets "." and the
// format appended; an empty last component names no file.
bool buildFileName(const char *format, const char *fileName, std::string &out) {
    out = fileName ? fileName : "";
    const char *slash = std::strrchr(out.c_str(), '/');
    std::string last = slash ? std::string(slash + 1) : out;
    if (last.empty()) return false;
    if (last.find('.') == std::string::npos) out += std::string(".") + format;
    return true;
}

// Runs a writer operation under the C face's guard. Stops of the run pass
// through; any other failure (only memory exhaustion is expected) becomes the
// guard's error diagnostic.
template <typename Fn>
void guarded(Fn fn) {
    query::kernel::guard("QueryReport", [&] {
        query::kernel::CNumbers numbers;
        fn();
    });
}

// The report of `handle` (lookup) under the guard: NULL after the message.
QueryReport *guardedLookup(int handle) {
    return query::kernel::guard<QueryReport *>("QueryReport", nullptr, [&] { return lookup(handle); });
}

// Runs `body` with the report of `handle` under the guard; an unknown handle
// gives lookup's message and runs nothing.
template <typename Fn>
void guardedReport(int handle, Fn body) {
    guarded([&] {
        if (QueryReport *r = lookup(handle)) body(r);
    });
}

// One large output buffer: a report of thousands of pages goes out in a few
// writes. Without the memory for it the stream keeps its own: nothing is
// lost, the writes are only more. The buffer's place in the table is made
// before the stream is given the buffer: a stream once given a buffer keeps
// it (a later setvbuf with none leaves it in use), so it must never be freed
// while the stream is open.
void attachBuffer(FILE *f) noexcept {
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[query::report::kOutputBuffer]);
    if (!buffer) return;
    try {
        std::unique_ptr<char[]> &slot = outputBuffers()[f];
        if (std::setvbuf(f, buffer.get(), _IOFBF, query::report::kOutputBuffer) == 0) slot = std::move(buffer);
        else
            outputBuffers().erase(f);
    } catch (const std::bad_alloc &) {
    }
}

void closeParagraph(QueryReport *r) {
    if (!r->paragraphOpen) return;
    r->paragraphOpen = 0;
    r->writer->ParagraphEnd(r);
}

void startParagraph(QueryReport *r, const char *text, const char *style) {
    closeParagraph(r);
    r->paragraphOpen = 1;
    r->writer->ParagraphStart(r, text ? text : "", style);
}

} // namespace

extern "C" int QueryReport_Create(const char *format, const char *fileName, const char *title) {
    return query::kernel::guard("QueryReport_Create", -1, [&] {
        ReportList &list = reports();
        CreateFn create = nullptr;
        for (const WriterEntry &w : kWriters)
            if (format && std::strcmp(format, w.name) == 0) create = w.create;
        if (!create) {
            // A host learns the formats there are; inside a CQL run the
            // built-in has said it already, in its own name.
            if (!inRun())
                query::warning("query:CqlBadFormat",
                               {"QueryReport_Create", format ? format : "", query::report::formatList()});
            return -1;
        }
        std::string name;
        if (!buildFileName(format, fileName, name)) {
            Query_CQLError(1, query::message("query:CqlCannotWriteFile",
                                             {"report", name, query::writeReason(name.c_str())})
                                  .c_str());
            return -1;
        }
        if (list.slots.size() >= QUERY_REPORT_MAX_REPORTS) {
            Query_CQLError(1, query::message("query:CqlTooManyReports",
                                             {"report", std::to_string(QUERY_REPORT_MAX_REPORTS)})
                                  .c_str());
            return -1;
        }
        // Appending below cannot fail. The room grows by doubling: one more
        // slot at a time would copy the whole list at every report.
        if (list.slots.size() == list.slots.capacity())
            list.slots.reserve(std::max<size_t>(16, 2 * list.slots.size()));
        localeEnter();
        // A report that is not made gives the locale back, whatever stopped it.
        struct Leave {
            bool armed = true;
            ~Leave() {
                if (armed) localeLeave();
            }
        } leave;
        query::kernel::CNumbers numbers;
        QueryReport *r = create(name.c_str(), title);
        if (!r) return -1;
        leave.armed = false;
        int handle = static_cast<int>(list.slots.size());
        r->handle = handle;
        list.slots.push_back(r);
        return handle;
    });
}

extern "C" QueryReport *QueryReport_Get(int handle) {
    ReportList &list = reports();
    if (handle < 0 || static_cast<size_t>(handle) >= list.slots.size()) return nullptr;
    return list.slots[handle];
}

extern "C" int QueryReport_Init(QueryReport *report, const QueryReportWriter *writer) {
    report->writer = writer;
    report->handle = static_cast<int>(reports().slots.size());
    report->paragraphOpen = 0;
    report->sectionNumbers[0] = 0;
    report->sectionCount = 0;
    report->sectionDepth = -1;
    report->pageY = 0;
    report->sectionsRefused = 0;
    return 0;
}

namespace {
using query::report::ScratchFile;

std::unordered_map<FILE *, ScratchFile> &pendingFiles() {
    static std::unordered_map<FILE *, ScratchFile> all;
    return all;
}

// Closes `f` (its output buffer released after it), false when not every
// byte reached the file.
bool closeStream(FILE *f) {
    std::unique_ptr<char[]> buffer;
    if (auto it = outputBuffers().find(f); it != outputBuffers().end()) {
        buffer = std::move(it->second);
        outputBuffers().erase(it);
    }
    bool failed = std::ferror(f) != 0;
    failed = std::fclose(f) != 0 || failed;
    return !failed;
}

// The scratch file of `f`, forgotten; empty when `f` has none.
ScratchFile takePending(FILE *f) {
    ScratchFile p;
    if (auto it = pendingFiles().find(f); it != pendingFiles().end()) {
        p = std::move(it->second);
        pendingFiles().erase(it);
    }
    return p;
}

// Opens `fileName` for writing as a report file (see QueryReport_FileOpenWrite);
// NULL with errno set when it cannot be created, said as an error when `tell`.
FILE *openReportFile(const char *fileName, bool tell) {
    FILE *f = nullptr;
    ScratchFile p;
    int fd = -1;
    if (query::report::makeScratch(fileName, p, &fd)) {
        f = p.scratch.empty() ? std::fopen(fileName, "w") : fdopen(fd, "w");
        if (!f) {
            const int why = errno;
            if (fd >= 0) close(fd);
            query::report::removeScratch(p);
            errno = why;
        }
    }
    if (!f) {
        if (tell) {
            const int why = errno;
            cannotWrite(fileName);
            errno = why;
        }
        return nullptr;
    }
    try {
        pendingFiles()[f] = p;
    } catch (...) {
        std::fclose(f);
        query::report::removeScratch(p);
        throw;
    }
    attachBuffer(f);
    return f;
}
} // namespace

namespace query::report {

int createScratch(const std::string &base, const std::string &suffix, std::string &name, int &slot) {
    slot = -1;
    name = base + ".tmp-" + std::to_string(static_cast<long>(getpid())) + "-XXXXXX" + suffix;
    const int fd = mkstemps(name.data(), static_cast<int>(suffix.size()));
    if (fd < 0) {
        name.clear();
        return -1;
    }
    query::kernel::stopCleanup();
    slot = query::kernel::addScratchFile(name);
    return fd;
}

void removeScratch(std::string &name, int &slot) noexcept {
    if (name.empty()) return;
    std::remove(name.c_str());
    query::kernel::dropScratchFile(slot);
    name.clear();
    slot = -1;
}

bool makeScratch(const char *fileName, ScratchFile &file, int *fd) {
    if (fd) *fd = -1;
    file = ScratchFile{};
    if (!fileName || !*fileName) {
        errno = ENOENT;
        return false;
    }
    struct stat st {};
    const bool exists = ::stat(fileName, &st) == 0;
    // A device or a pipe (/dev/stdout, a FIFO) is written directly.
    if (exists && !S_ISREG(st.st_mode)) return true;
    // Through a symbolic link to a file: beside the file it names.
    std::string target = fileName;
    struct stat link {};
    if (exists && ::lstat(fileName, &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char *real = ::realpath(fileName, nullptr)) {
            target = real;
            std::free(real);
        }
    }
    std::string scratch;
    int slot = -1;
    const int made = createScratch(target, "", scratch, slot);
    if (made < 0) return false;
    // The mode the file has, or the one a new file gets.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(made, exists ? (st.st_mode & 07777) : (0666 & ~mask));
    if (fd) *fd = made;
    else
        close(made);
    file.target = std::move(target);
    file.scratch = std::move(scratch);
    file.slot = slot;
    return true;
}

bool commitScratch(ScratchFile &file) {
    if (file.scratch.empty()) return true;
    if (std::rename(file.scratch.c_str(), file.target.c_str()) != 0) {
        const int why = errno;
        removeScratch(file);
        errno = why;
        return false;
    }
    query::kernel::dropScratchFile(file.slot);
    file = ScratchFile{};
    return true;
}

void removeScratch(ScratchFile &file) noexcept { removeScratch(file.scratch, file.slot); }

FILE *openFile(const char *fileName) { return openReportFile(fileName, false); }

Closed finishFile(FILE *f) {
    ScratchFile p = takePending(f);
    // A file with no name left (its directory or the file itself was
    // removed while it was written) is told as such, not as a failed write.
    const bool removed = nameRemoved(f);
    bool failed = !closeStream(f);
    if (!failed && !removed) failed = !commitScratch(p);
    else
        removeScratch(p);
    return removed ? Closed::removed : failed ? Closed::failed : Closed::whole;
}

void writeFailed(const char *key, const std::vector<std::string> &args) {
    ++reports().writeFailures;
    Query_CQLError(1, query::message(key, args).c_str());
}

void countWriteFailure() { ++reports().writeFailures; }

} // namespace query::report

// The file is written as "NAME.tmp-PID-XXXXXX" beside NAME and renamed to
// NAME when it was closed whole: a report that fails half-way (a full disk)
// never leaves a truncated file under its name, and an earlier one stays.
// A name that is a device or a pipe is written directly.
extern "C" FILE *QueryReport_FileOpenWrite(const char *fileName) {
    return query::kernel::guard<FILE *>("QueryReport_FileOpenWrite", nullptr,
                                        [&]() -> FILE * { return openReportFile(fileName, true); });
}

extern "C" int QueryReport_FileClose(FILE *f, const char *fileName) { return query::report::closeFile(f, fileName); }

namespace query::report {

int closeFile(FILE *f, const char *shownName) {
    if (!f) return 0;
    return query::kernel::guard("QueryReport_FileClose", 1, [&] {
        const Closed closed = finishFile(f);
        if (closed == Closed::removed) {
            writeFailed("query:CqlFileRemoved", {"report", shownName ? shownName : ""});
        } else if (closed == Closed::failed) {
            ++reports().writeFailures;
            cannotWrite(shownName);
        }
        return closed == Closed::whole ? 0 : 1;
    });
}

void discardFile(FILE *f) noexcept {
    if (!f) return;
    ScratchFile p;
    try {
        p = takePending(f);
    } catch (...) {
    }
    closeStream(f);
    removeScratch(p);
}

} // namespace query::report

namespace query::report {

void cannotWrite(const char *fileName) { ::cannotWrite(fileName); }

FormatState formatState(const char *format) {
    if (!format) return FormatState::unknown;
    for (const WriterEntry &w : kWriters)
        if (std::strcmp(format, w.name) == 0) return FormatState::available;
    return FormatState::unknown;
}

std::string formatList() {
    std::string list;
    for (const WriterEntry &w : kWriters) {
        if (!list.empty()) list += ", ";
        list += w.name;
    }
    return list;
}

} // namespace query::report

extern "C" void QueryReport_End(int handle) {
    QueryReport *r = guardedLookup(handle);
    if (!r) return;
    // The slot is emptied and the locale given back whatever the writer does.
    struct Release {
        int handle;
        ~Release() {
            reports().slots[handle] = nullptr;
            localeLeave();
        }
    } release{handle};
    guarded([&] {
        try {
            closeParagraph(r);
        } catch (...) {
            r->writer->End(r);
            throw;
        }
        r->writer->End(r);
    });
}

extern "C" int QueryReport_EndStatus(int handle) {
    if (!QueryReport_Get(handle)) {
        QueryReport_End(handle); // the message of a handle that is not open
        return -1;
    }
    const unsigned long before = reports().writeFailures;
    QueryReport_End(handle);
    return reports().writeFailures == before ? 0 : -1;
}

extern "C" int QueryReport_EndAll(void) {
    int ended = 0;
    ReportList &list = reports();
    for (size_t h = 0; h < list.slots.size(); ++h) {
        if (list.slots[h]) {
            QueryReport_End(static_cast<int>(h));
            ++ended;
        }
    }
    return ended;
}

extern "C" void QueryReport_SectionStart(int handle, const char *title, const char *style) {
    guardedReport(handle, [&](QueryReport *r) {
        closeParagraph(r);
        if (r->sectionsRefused > 0 || r->sectionDepth + 1 >= QUERY_REPORT_MAX_DEPTH) {
            // Deeper than the numbering holds: the heading is left out, and
            // its SectionEnd will close nothing but this refusal.
            r->sectionsRefused += 1;
            query::warning("query:CqlSectionDepth", {"report", std::to_string(QUERY_REPORT_MAX_DEPTH)});
            return;
        }
        r->sectionDepth += 1;
        r->sectionNumbers[r->sectionDepth] = r->sectionCount + 1;
        r->sectionCount = 0;
        r->writer->SectionStart(r, title ? title : "", style);
    });
}

extern "C" void QueryReport_SectionEnd(int handle) {
    guardedReport(handle, [&](QueryReport *r) {
        closeParagraph(r);
        if (r->sectionsRefused > 0) {
            r->sectionsRefused -= 1;
        } else if (r->sectionDepth >= 0) {
            r->sectionCount = r->sectionNumbers[r->sectionDepth];
            r->sectionDepth -= 1;
        }
    });
}

extern "C" void QueryReport_NewPage(int handle) {
    guardedReport(handle, [&](QueryReport *r) {
        closeParagraph(r);
        r->writer->NewPage(r);
    });
}

extern "C" void QueryReport_Anchor(int handle, const char *name) {
    guardedReport(handle, [&](QueryReport *r) { r->writer->Anchor(r, name ? name : ""); });
}

extern "C" void QueryReport_ParagraphStart(int handle, const char *text, const char *style) {
    guardedReport(handle, [&](QueryReport *r) { startParagraph(r, text, style); });
}

extern "C" void QueryReport_ParagraphCont(int handle, const char *text) {
    guardedReport(handle, [&](QueryReport *r) {
        if (!r->paragraphOpen) startParagraph(r, text, nullptr);
        else
            r->writer->ParagraphCont(r, text ? text : "");
    });
}

extern "C" void QueryReport_ParagraphLink(int handle, const char *text, const char *target) {
    guardedReport(handle, [&](QueryReport *r) {
        if (!r->paragraphOpen) startParagraph(r, "", nullptr);
        r->writer->ParagraphLink(r, text ? text : "", target ? target : "");
    });
}

extern "C" void QueryReport_ParagraphEnd(int handle) {
    guardedReport(handle, [&](QueryReport *r) { closeParagraph(r); });
}

extern "C" void QueryReport_Table(int handle, QueryDrawable *table, int landscape, int separateScale) {
    guardedReport(handle, [&](QueryReport *r) {
        closeParagraph(r);
        if (table) r->writer->Table(r, table, landscape, separateScale);
    });
}

extern "C" void QueryReport_Drawable(int handle, QueryDrawable *drawable, int landscape, int separateScale) {
    guardedReport(handle, [&](QueryReport *r) {
        closeParagraph(r);
        if (drawable) r->writer->Drawable(r, drawable, landscape, separateScale);
    });
}

extern "C" void QueryReport_Graph(int handle, QueryGraph *graph, const char *caption, int landscape,
                                  int separateScale) {
    guardedReport(handle, [&](QueryReport *r) {
        closeParagraph(r);
        if (graph) r->writer->Graph(r, graph, caption ? caption : "", landscape, separateScale);
    });
}

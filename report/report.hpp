// report.hpp - the library's own C++ side of report/report.h: not part of the
// installed C face.
#ifndef QUERY_REPORT_REPORT_HPP
#define QUERY_REPORT_REPORT_HPP

#include "report/report.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace query::report {
// Bytes of the output buffer of every file QueryReport_FileOpenWrite opens:
// a report goes out in a few large writes rather than many small ones.
constexpr size_t kOutputBuffer = 1 << 20;
enum class FormatState { available, unknown };
// Whether QueryReport_Create can write `format` ("ps", "html", "mif", "rtf",
// "pdf") or not.
FormatState formatState(const char *format);
// The formats, for messages: "ps, html, mif, rtf, pdf".
std::string formatList();
// Reports "query:CqlCannotWriteFile" ("report", fileName) as an error
// diagnostic, as QueryReport_FileClose does for a file not written whole.
void cannotWrite(const char *fileName);
// Closes a file of QueryReport_FileOpenWrite without keeping it: what was
// written is removed and the file's final name is left as it was.
void discardFile(FILE *f) noexcept;
// QueryReport_FileClose of `f`, a failure said with `shownName` (a PDF's
// PostScript is said with the PDF's name).
int closeFile(FILE *f, const char *shownName);

// A file being made beside its final name: `scratch` ("NAME.tmp-PID-XXXXXX",
// recorded with the kernel so that a stopped process removes it) holds the
// bytes until they are whole, then is renamed to `target` (NAME, or the file
// a symbolic link NAME points to). An empty `scratch`: NAME is a device or a
// pipe, written in place.
struct ScratchFile {
    std::string target;
    std::string scratch;
    int slot = -1; // the kernel's scratch file record
};
// A new empty scratch file "BASE.tmp-PID-XXXXXX" + `suffix` (PID the process
// that made it, six random characters; one left by a killed process is known
// by its name and a PID that no longer runs), recorded with the kernel so that
// SIGINT and SIGTERM remove it. Its descriptor, its name in `name` and its
// record in `slot`; -1 (errno set, `name` empty) when it cannot be made.
int createScratch(const std::string &base, const std::string &suffix, std::string &name, int &slot);
// Removes the scratch file `name` and forgets its record (nothing for "").
void removeScratch(std::string &name, int &slot) noexcept;
// Creates the scratch file of `fileName` (empty, with the mode the file has
// or a new one gets), its descriptor in *fd (closed when fd is NULL); for a
// device or a pipe none. False, errno set, when it cannot be created.
bool makeScratch(const char *fileName, ScratchFile &file, int *fd);
// Renames the scratch file to its final name; false (errno set) when it
// cannot be, the scratch file then removed. True for a file written in place.
bool commitScratch(ScratchFile &file);
// Removes the scratch file (nothing for a file written in place).
void removeScratch(ScratchFile &file) noexcept;

// QueryReport_FileOpenWrite without its message: NULL, errno set, when the
// file cannot be created.
FILE *openFile(const char *fileName);
enum class Closed { whole, failed, removed };
// Closes a file of openFile or QueryReport_FileOpenWrite and renames it into
// place when every byte reached it, without a message: `failed` (not written
// whole, or not renamed) and `removed` (its name, or its directory's, was
// removed while it was written) leave the final name as it was.
Closed finishFile(FILE *f);
// Counts a report file that was not written whole (QueryReport_EndStatus is
// then -1) and reports message `key` with `args` as an error.
void writeFailed(const char *key, const std::vector<std::string> &args);
// Counts a failure told earlier, for a writer whose failure happened before
// its end (an HTML picture): called while the report ends, the end status is -1.
void countWriteFailure();
} // namespace query::report

#endif

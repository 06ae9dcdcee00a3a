// report.hpp - the library's own C++ side of report/report.h: not part of the
// installed C face.
#ifndef QUERY_REPORT_REPORT_HPP
#define QUERY_REPORT_REPORT_HPP

#include "report/report.h"

#include <cstddef>
#include <cstdio>
#include <string>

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
} // namespace query::report

#endif

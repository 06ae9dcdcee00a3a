// html.hpp - the library's own C++ side of report/html.h: not part of the
// installed C face.
#ifndef QUERY_REPORT_HTML_HPP
#define QUERY_REPORT_HTML_HPP

#include "report/html.h"

#include <cstdio>
#include <string>

namespace query::html {

// The converter run: `command` is the option's value. When it names an
// executable file it is run directly with the two paths as its arguments;
// otherwise it is a shell command line, run as sh -c '<command> "$1" "$2"'
// with the paths as the shell's positional parameters, so that neither path
// is ever parsed by the shell. Relative paths starting with '-' get "./" in
// front. Standard input is /dev/null. Returns the command's exit status, or -1
// when it could not be started.
int runConverter(const char *command, const std::string &eps, const std::string &picture);
// Makes the image `picture` from `eps` with the converter `command`: the
// converter writes a scratch file beside `picture` ("NAME.tmp-PID-XXXXXX",
// given as its second argument) that is renamed to `picture` only when it
// ended with status 0 and wrote something, so that a failing or killed
// converter leaves no truncated picture (an earlier one stays) and nothing
// beside it. Status 127 (the shell's "not found": the converter or the
// program it runs is missing) leaves the picture unmade without a message,
// as no converter does. Every other failure is an error ("query:
// PictureConvertFailed", "query:PictureConverterNotRun", "query:PictureNotMade"
// or "query:CqlCannotWriteFile") that makes the report's end status -1;
// false then. A picture name that is a device or a pipe is given as it is.
bool makePicture(const char *command, const std::string &eps, const std::string &picture);
// QueryReport_InsertEPSInHTML, false when the converter failed (makePicture).
bool insertPicture(FILE *f, const char *pathBase, const char *linkBase, int *counter);

// `text` escaped for a double-quoted attribute value: & < > as entities and
// '"' as "&#34;" (HTML 3.2 has no &quot; entity).
std::string attribute(const char *text);
// A file name as a relative URL: bytes other than letters, digits and
// - . _ ~ / are percent-encoded, so blanks, '#', '?' and '%' in a report's
// name still reach the file.
std::string urlPath(const std::string &name);

// The report's base path: the file name without the extension of its last
// component (the whole name when that component has no '.').
std::string basePath(const std::string &fileName);

} // namespace query::html

#endif

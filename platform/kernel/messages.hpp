// messages.hpp - the library's own C++ side of platform/kernel/messages.h: not
// part of the installed C face.
#ifndef QUERY_PLATFORM_KERNEL_MESSAGES_HPP
#define QUERY_PLATFORM_KERNEL_MESSAGES_HPP

#include "platform/kernel/messages.h"

#include <string>
#include <vector>

namespace query {
// Formats a keyed message of the "query" domain with string arguments.
std::string message(const char *key, const std::vector<std::string> &args = {});
// A plain dictionary word of the "query" domain.
std::string word(const char *key);
// Argument errors of built-ins: the keyed message with "CQL" (and n) as an
// error diagnostic, then the run is stopped. Never return.
[[noreturn]] void argumentError(const char *key);
[[noreturn]] void argumentError(const char *key, int n);
// A warning diagnostic with "CQL" and the given arguments; the run goes on.
void warning(const char *key, const std::vector<std::string> &args);
// An error text: shown at once through the error display in mode 0, else
// added to the pending list, which is then shown as an error.
void addError(const char *text);
// A warning text (kind 1): shown at once through the warning display in mode
// 0, else added to the pending list.
void addWarning(const char *text);
// The system's words for an errno value ("" for 0), the last argument of the
// messages about a file that could not be opened or written.
std::string systemReason(int error);
// Why `path` cannot be read or written, in the system's words, found without
// touching the file ("" when nothing is wrong that can be seen beforehand).
std::string readReason(const char *path);
std::string writeReason(const char *path);
// A text of the failure that stops the run (the failure, the stop notice): an
// error as addError, but always kept in the pending list.
void stopText(const char *text);
// stopText of the CQL error diagnostic of `text`.
void stopError(const char *text);
// The CQL diagnostic text of Query_CQLError.
std::string cqlDiagnostic(int level, const char *text);
} // namespace query

namespace query::kernel {
// The source coordinate of the CQL call running now: 0 and the line, the
// column and the name of the text (borrowed, valid until the run ends) when
// there is one, else non-zero. The CQL engine sets it; without it
// diagnostics carry no coordinate.
using CoordinateSource = int (*)(int *line, int *column, const char **source);
void setCoordinateSource(CoordinateSource source) noexcept;
// Shows the error (error true) or information box of the displays when the
// host set no error callback, and answers whether a window system showed
// it. The window toolkit sets it; without it, or when it answers false, the
// text goes to standard error (errors) or standard output as "title: text"
// (the text alone when it names its kind itself).
using MessageBox = bool (*)(const char *title, const char *text, bool error);
void setMessageBox(MessageBox box) noexcept;
} // namespace query::kernel

#endif

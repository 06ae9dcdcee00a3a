// kernel.hpp - C++ side of the kernel layer: the run-failure exception and the
// exception frame that saves and restores the kernel's three exception
// variables.
#ifndef QUERY_PLATFORM_KERNEL_HPP
#define QUERY_PLATFORM_KERNEL_HPP

#include "platform/kernel.h"

#include <cstdarg>
#include <cstddef>
#include <exception>
#include <new>
#include <string>
#include <vector>

namespace query::kernel {

// A run failure. `id` is one of the EX_ codes; `text` says what happened, in
// words that a user can read (for EX_PARSER also the reason of the record).
class Exception : public std::exception {
public:
    Exception(int id, std::string text);
    Exception(const ParserErrorRecord &record, std::string reason, std::string source);
    int id() const noexcept { return id_; }
    const std::string &text() const noexcept { return text_; }
    const char *what() const noexcept override { return text_.c_str(); }
    // For EX_PARSER: the record (its reason and source point into this object).
    const ParserErrorRecord *record() const noexcept { return id_ == EX_PARSER ? &record_ : nullptr; }

    Exception(const Exception &other);
    Exception &operator=(const Exception &other);

private:
    int id_;
    std::string text_;
    std::string source_;
    ParserErrorRecord record_{};
};

// Raises `id` with `text`: fills the kernel variables of the current frame and
// throws Exception.
[[noreturn]] void raise(int id, const std::string &text);
// Stops the CQL run that is going on (EX_CQL_EVAL): what CQL_Abort and the
// argument errors of built-ins do.
[[noreturn]] void abortRun();
[[noreturn]] void raiseParser(int line, int column, int offset, const std::string &reason,
                              const std::string &source);

// An exception frame. Entering saves _exception_CurLock, _exception_Raised and
// _exception_Value, makes itself the current frame and clears the raised id;
// leaving (the destructor) gives all three back. `caught(e)` records what a
// catch at this frame took, so that _Exception_Raised and _Exception_GetHandler
// answer for it while the frame is current.
class Frame {
public:
    Frame();
    ~Frame();
    Frame(const Frame &) = delete;
    Frame &operator=(const Frame &) = delete;
    void caught(const Exception &e);
    void caught(int id, const std::string &text);

private:
    void *savedLock_;
    int savedRaised_;
    void *savedValue_;
};

// The one error policy of the C face. An exported function or class-table
// entry runs its body under guard(): a stop of the CQL run (Exception) goes
// on to the engine that started the run; any other exception ends here as one
// keyed message, "query:FaceFailure" (what failed and why, memory exhaustion
// in words of its own), shown through the failure sink, and the entry returns
// its fallback. Nothing else escapes into C and nothing is swallowed silently.
using FailureSink = void (*)(const char *text);
// The sink of the failure messages: the library's error display once the
// kernel's messages are linked in (platform/kernel/messages.cpp sets it),
// standard error before.
void setFailureSink(FailureSink sink) noexcept;
// Shows the failure message of `what` for `e` (NULL: an exception of no known
// kind) and records the failure for Query_LastErrorText and
// Query_LastErrorCode (EX_MEMORY for memory exhaustion, else EX_INTERNAL with
// the exception's text). Never throws; without memory for the message, a
// fixed line goes to standard error.
void failed(const char *what, const std::exception *e) noexcept;

template <class R, class F>
R guard(const char *what, R fallback, F &&body) {
    try {
        return body();
    } catch (const Exception &) {
        throw;
    } catch (const std::exception &e) {
        failed(what, &e);
    } catch (...) {
        failed(what, nullptr);
    }
    return fallback;
}
template <class F>
void guard(const char *what, F &&body) {
    try {
        body();
    } catch (const Exception &) {
        throw;
    } catch (const std::exception &e) {
        failed(what, &e);
    } catch (...) {
        failed(what, nullptr);
    }
}

// The C forms of raising calls. guardedStatus runs `body` in a frame of its
// own and returns 0, or the negated EX_ code of what it raised (EX_MEMORY for
// memory exhaustion, EX_INTERNAL for any other exception), after recording
// the failure for Query_LastErrorText and Query_LastErrorCode. Nothing
// escapes; nothing is displayed (the caller has the status).
void setLastError(int id, const char *text) noexcept;
template <class F>
int guardedStatus(F &&body) noexcept {
    Frame frame;
    try {
        body();
        return 0;
    } catch (const Exception &e) {
        setLastError(e.id(), e.what());
        return e.id() > 0 ? -e.id() : -EX_INTERNAL;
    } catch (const std::bad_alloc &) {
        setLastError(EX_MEMORY, nullptr);
        return -EX_MEMORY;
    } catch (const std::exception &e) {
        setLastError(EX_INTERNAL, e.what());
        return -EX_INTERNAL;
    } catch (...) {
        setLastError(EX_INTERNAL, nullptr);
        return -EX_INTERNAL;
    }
}

// Numbers in the "C" locale whatever the process's or the thread's locale
// is: formatC is std::snprintf, vformatC std::vsnprintf, parseC std::strtod,
// each with '.' as the decimal mark. CNumbers switches the calling thread
// (only) to the "C" locale for its scope: what is formatted in it, on this
// thread, uses '.'; other threads and the process's locale are untouched.
int formatC(char *buffer, size_t size, const char *format, ...) noexcept __attribute__((format(printf, 3, 4)));
int vformatC(char *buffer, size_t size, const char *format, va_list args) noexcept;
double parseC(const char *text, char **end) noexcept;
class CNumbers {
public:
    CNumbers() noexcept;
    ~CNumbers();
    CNumbers(const CNumbers &) = delete;
    CNumbers &operator=(const CNumbers &) = delete;

private:
    void *saved_;
};

// The end of a child process of runProcess: `started` false when it could
// not be started; `failure` the errno value of the start or of the wait that
// failed, else 0; `status` the wait status of a child waited for.
struct ProcessEnd {
    bool started = false;
    int failure = 0;
    int status = 0;
    bool timedOut = false; // ended by its time limit
};
// Runs the program argv[0] (looked up in PATH when `searchPath`) with the
// NULL-terminated arguments `argv` and waits for it. A `quiet` child reads
// /dev/null and its standard output goes to standard error; else it shares
// the library's standard streams.
ProcessEnd runProcess(char *const argv[], bool searchPath, bool quiet);
// The same with a time limit (`timeoutSeconds` > 0): the child runs in a
// process group of its own, which is sent SIGTERM when the limit passes and
// SIGKILL two seconds later (`timedOut` then set); what is left of the group
// when its leader ended is killed too.
ProcessEnd runProcess(char *const argv[], bool searchPath, bool quiet, int timeoutSeconds);
// Runs the program args[0] (looked up in PATH when `searchPath`) with the
// arguments `args` and waits for it. The child reads /dev/null and its
// standard output goes to standard error. Returns its exit status, 128 plus
// the signal that ended it, or -1 when it could not be started or waited for.
int runProgram(std::vector<std::string> args, bool searchPath);
// The same with a time limit as runProcess has (0: none); `timedOut`, when
// given, says whether the limit ended it.
int runProgram(std::vector<std::string> args, bool searchPath, int timeoutSeconds, bool *timedOut);

// Scratch files: files that a writer makes beside its result and removes
// itself. addScratchFile records one (a slot number, or -1 when all 16 are
// taken or the path is too long), dropScratchFile forgets it. stopCleanup
// takes SIGINT and SIGTERM where they have their default action (a host's
// own handler or SIG_IGN stays): they then kill the process group of a child
// with a time limit and remove the recorded files, then end the process as
// the signal would have.
int addScratchFile(const std::string &path) noexcept;
void dropScratchFile(int slot) noexcept;
void stopCleanup() noexcept;

// The browser that shows help pages when neither a viewer nor a viewer
// program is set: the window toolkit sets it (its WDraw_OpenURL); without
// one no page can be shown.
void setBrowser(Help_Viewer browser) noexcept;
// The browser's failure after it was started for `url` (it ended with an
// error: no browser is installed, say): the toolkit tells it here with the
// browser's own reason, and it is shown as an error (a box while a window
// system shows boxes, else standard error).
void browserFailed(const char *url, const char *reason) noexcept;

// Reading a whole file that must be a regular file of at most `limit`
// bytes (dictionaries, font metrics, prologs): devices, pipes and
// directories are refused without reading them.
// Installed data (node shapes, font metrics, the message dictionary, the
// RTF start file, the PostScript prologs) is read only this way.
enum class ReadResult { ok, missing, notRegular, device, tooLarge, failed };
ReadResult readRegularFile(const char *path, size_t limit, std::string &out);
// The largest installed data file read (font metrics have their own, smaller
// limit).
inline constexpr size_t kInstalledFileLimit = size_t(16) << 20;
// The most read from an input a user names: a CQL text, a table file or
// standard input.
inline constexpr size_t kUserInputLimit = size_t(1) << 30;
// Whether the open descriptor `fd` may be read as a user's input: a regular
// file of at most `limit` bytes, a pipe or a terminal (ok); another device
// (device), a directory or a socket (notRegular).
ReadResult checkUserInput(int fd, size_t limit);
// Opens `path` as a user's input (checked as checkUserInput says; a named
// pipe waits for its writer): the descriptor, or -1 with `why` (missing with
// errno set when it cannot be opened).
int openUserInput(const char *path, size_t limit, ReadResult &why);
// Reads the user's input `fd` (checked first) to its end: tooLarge once more
// than `limit` bytes came, and then nothing is kept.
ReadResult readUserInput(int fd, size_t limit, std::string &out);
// openUserInput and readUserInput of `path`.
ReadResult readUserFile(const char *path, size_t limit, std::string &out);
// The installed text file `path` (read with readRegularFile, CR LF line ends
// made LF) as an input the caller closes with FileInput_Close; NULL with
// `why` set (readResultText) when it is refused or cannot be read.
CIO_Input *installedTextInput(const char *path, size_t limit, std::string &why);
// Why a file was not read, in words ("it is not a regular file", ...).
const char *readResultText(ReadResult r);

} // namespace query::kernel

#endif

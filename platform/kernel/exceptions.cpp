// exceptions.cpp - run-failure exceptions and the frames that keep the
// kernel's three exception variables consistent across nested catches.
#include "platform/kernel.hpp"

#include <unistd.h>

#include <cstdio>
#include <new>
#include <string>

// A raise sets the exception variables and throws an Exception. A Frame saves those variables,
// clears them, and puts them back when it is destroyed; in between, its caught() publishes the
// failure that the C query functions then look up. A failure that ends here instead goes to
// failed(), which first records it in a fixed buffer for the host and then tries to show a message
// through the sink.
void *_exception_CurLock = nullptr;
int _exception_Raised = 0;
void *_exception_Value = nullptr;
int _parser_ErrorMode = 0;

namespace {
// Text of the exception last caught at a frame, for _Exception_GetHandler.
std::string &caughtText() {
    static std::string text;
    return text;
}
int caughtId = 0;

const char *caughtTextHandler() { return caughtText().c_str(); }
} // namespace

namespace query::kernel {

Exception::Exception(int id, std::string text) : id_(id), text_(std::move(text)) {}

Exception::Exception(const ParserErrorRecord &record, std::string reason, std::string source)
    : id_(EX_PARSER), text_(std::move(reason)), source_(std::move(source)), record_(record) {
    // The record must point at this object's own strings: pointers that came with the argument
    // belong to the caller, and raiseParser passes null ones.
    record_.reason = text_.c_str();
    record_.source = source_.c_str();
}

Exception::Exception(const Exception &other)
    : std::exception(other), id_(other.id_), text_(other.text_), source_(other.source_), record_(other.record_) {
    // The copied record still points into the other object's strings, which would dangle once that
    // object is gone, so both pointers are set again.
    record_.reason = text_.c_str();
    record_.source = source_.c_str();
}

Exception &Exception::operator=(const Exception &other) {
    if (this != &other) {
        id_ = other.id_;
        text_ = other.text_;
        source_ = other.source_;
        record_ = other.record_;
        record_.reason = text_.c_str();
        record_.source = source_.c_str();
    }
    return *this;
}

void raise(int id, const std::string &text) {
    _exception_Raised = id;
    _exception_Value = nullptr;
    throw Exception(id, text);
}

void abortRun() { raise(EX_CQL_EVAL, "the CQL run was stopped"); }

void raiseParser(int line, int column, int offset, const std::string &reason, const std::string &source) {
    ParserErrorRecord record{};
    record.line = line;
    record.column = column;
    record.length = 1;
    record.offset = offset;
    _exception_Raised = EX_PARSER;
    _exception_Value = nullptr;
    throw Exception(record, reason, source);
}

Frame::Frame() : savedLock_(_exception_CurLock), savedRaised_(_exception_Raised), savedValue_(_exception_Value) {
    _exception_CurLock = this;
    _exception_Raised = 0;
    _exception_Value = nullptr;
}

// Whatever caught() stored in the variables is undone here, so they must be read while the frame
// lives. Nested frames must end in reverse order of their creation. caughtId and the caught text
// are not restored.
Frame::~Frame() {
    _exception_CurLock = savedLock_;
    _exception_Raised = savedRaised_;
    _exception_Value = savedValue_;
}

void Frame::caught(const Exception &e) {
    _exception_Raised = e.id();
    // Points into e, so it is valid only as long as that exception object is.
    _exception_Value = const_cast<ParserErrorRecord *>(e.record());
    caughtId = e.id();
    caughtText() = e.text();
}

void Frame::caught(int id, const std::string &text) {
    _exception_Raised = id;
    _exception_Value = nullptr;
    caughtId = id;
    caughtText() = text;
}

namespace {
void toStandardError(const char *text) { std::fprintf(stderr, "%s\n", text); }
FailureSink failureSink = toStandardError;
} // namespace

void setFailureSink(FailureSink sink) noexcept { failureSink = sink ? sink : toStandardError; }

void failed(const char *what, const std::exception *e) noexcept {
    // The reason stays for the host too (Query_LastErrorText and
    // Query_LastErrorCode), whether or not the message can be shown.
    const bool memory = dynamic_cast<const std::bad_alloc *>(e) != nullptr;
    // Recorded before the try block, since this step takes no memory; a null text makes
    // setLastError choose its own wording.
    setLastError(memory ? EX_MEMORY : EX_INTERNAL, memory ? nullptr : e ? e->what() : nullptr);
    try {
        Msg_MessagesLoad(nullptr, "query");
        std::string why = dynamic_cast<const std::bad_alloc *>(e)
                              ? Msg_Get(nullptr, "query:FaceOutOfMemory", nullptr, 0)
                          : e ? e->what()
                              : Msg_Get(nullptr, "query:FaceUnknownFailure", nullptr, 0);
        const char *args[] = {what ? what : "", why.c_str()};
        std::string text = Msg_Get(nullptr, "query:FaceFailure", args, 2);
        failureSink(text.c_str());
    } catch (...) {
        // Building the message can itself throw, for want of memory for example, so the fallback
        // is a static line written directly, without its closing NUL.
        static const char line[] = "libquery: an operation failed: not enough memory\n";
        [[maybe_unused]] ssize_t n = write(2, line, sizeof line - 1);
    }
}

namespace {
// The last failure of a C form: a fixed buffer, so that recording it needs
// no memory (a longer text is cut).
struct LastError {
    int id = EX_NONE;
    char text[1024] = "";
};
LastError lastError;
} // namespace

void setLastError(int id, const char *text) noexcept {
    lastError.id = id;
    if (!text) text = id == EX_MEMORY ? "not enough memory" : "an unknown failure";
    // Keeps at most 1023 bytes and a NUL.
    std::snprintf(lastError.text, sizeof lastError.text, "%s", text);
}

} // namespace query::kernel

extern "C" const char *Query_LastErrorText(void) { return query::kernel::lastError.text; }
extern "C" int Query_LastErrorCode(void) { return query::kernel::lastError.id; }

extern "C" int _Exception_Raised(int id) { return _exception_Raised == id ? 1 : 0; }

extern "C" Exception_TextHandler _Exception_GetHandler(int id, int kind) {
    (void)kind;
    // Only the id caught last has a text. The handler reads that text when it is called, so a
    // later catch changes what it returns.
    if (id == 0 || id != caughtId || caughtText().empty()) return nullptr;
    return caughtTextHandler;
}

// streams.cpp - input streams over files or standard input, read field by
// field (type read operations) or whole (table files).
#include "platform/cql/internal.hpp"
#include "platform/kernel.hpp"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

// The limit is held in bytes; shifting it right by 20 gives whole MiB for the message.
std::string cql::tooLargeText(const std::string &name) {
    return "cannot read the table file \"" + name + "\": it is larger than " +
           std::to_string(query::kernel::kUserInputLimit >> 20) + " MiB";
}

// Ensures an unread byte at pos, or returns false with atEnd set. The old buffer is replaced only
// once it is fully consumed, so pointers into it do not outlive a call that refills.
bool CQL_IOStream::fill() {
    if (pos < buffer.size()) return true;
    if (atEnd || !file) {
        atEnd = true;
        return false;
    }
    buffer.clear();
    pos = 0;
    buffer.resize(65536);
    size_t n = std::fread(buffer.data(), 1, buffer.size(), file);
    buffer.resize(n);
    // A block that would pass the limit is dropped whole, so its bytes are not handed out as
    // fields.
    if (!count(n)) buffer.clear();
    if (buffer.empty()) atEnd = true;
    return !buffer.empty();
}

// Comparing with the room left, rather than adding first, keeps the sum from overflowing; total
// grows only after the test passes, so it stays within the limit.
bool CQL_IOStream::count(size_t n) {
    if (n > query::kernel::kUserInputLimit - total) {
        tooLarge = true;
        atEnd = true;
        return false;
    }
    total += n;
    return true;
}

// Keeps the bytes fill() has read but nobody has consumed, moved to the front, and appends the
// rest. They were counted when read, so only new chunks go through count(). When the limit stops
// it, the buffer holds the input before the refused chunk and tooLarge is set.
void CQL_IOStream::readAll() {
    if (pos > 0) {
        buffer.erase(0, pos);
        pos = 0;
    }
    if (!file) {
        atEnd = true;
        return;
    }
    struct stat st;
    // The size is only a hint to avoid regrowth; the loop below still reads until fread gives
    // nothing.
    if (fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        buffer.reserve(buffer.size() + static_cast<size_t>(st.st_size) + 1);
    char chunk[65536];
    while (!atEnd) {
        size_t n = std::fread(chunk, 1, sizeof chunk, file);
        if (n == 0) atEnd = true;
        else if (count(n))
            buffer.append(chunk, n);
    }
}

extern "C" CQL_IOStream *CQL_IOopen(const char *path, const char *mode) {
    return query::kernel::guard<CQL_IOStream *>("CQL_IOopen", nullptr, [&]() -> CQL_IOStream * {
        // A null mode counts as reading.
        if (mode && std::strcmp(mode, "r") != 0 && std::strcmp(mode, "rb") != 0) return nullptr;
        std::unique_ptr<CQL_IOStream> s(new (std::nothrow) CQL_IOStream);
        if (!s) return nullptr;
        // Standard input is read whatever it is, up to the user input limit; a
        // named file may be a pipe or a terminal, other devices (/dev/zero) are
        // refused.
        if (!path || std::strcmp(path, "-") == 0) {
            s->file = stdin;
            s->name = "stdin";
            return s.release();
        }
        s->name = path; // before the file is opened: a stream not made holds no file
        query::kernel::ReadResult why = query::kernel::ReadResult::missing;
        const int fd = query::kernel::openUserInput(path, query::kernel::kUserInputLimit, why);
        if (fd < 0) return nullptr;
        s->file = ::fdopen(fd, "rb");
        // A failed fdopen leaves the descriptor open, so it is closed here.
        if (!s->file) {
            ::close(fd);
            return nullptr;
        }
        // Standard input never gets this mark, so CQL_IOclose leaves it open.
        s->owned = true;
        return s.release();
    });
}

extern "C" void CQL_IOclose(CQL_IOStream *stream) {
    if (!stream) return;
    if (stream->owned && stream->file) std::fclose(stream->file);
    delete stream;
}

extern "C" const char *CQL_IOName(const CQL_IOStream *stream) { return stream ? stream->name.c_str() : ""; }

// Returns 1 with a text, 5 for an empty field and 0 at the end of input: "a\t\tb\n" gives 1, 5, 1,
// then 0.
extern "C" int CQL_IOGetString(CQL_IOStream *s, char **text) {
    return query::kernel::guard<int>("CQL_IOGetString", 0, [&]() -> int {
        if (text) *text = nullptr;
        if (!s || !s->fill()) return 0;
        std::string field;
        bool ended = false;
        // A field may span several buffers, so it is gathered piecewise; input ending without a
        // delimiter still yields its last field.
        while (!ended && s->fill()) {
            const char *b = s->buffer.data() + s->pos;
            size_t avail = s->buffer.size() - s->pos, i = 0;
            while (i < avail && b[i] != '\t' && b[i] != '\n') ++i;
            field.append(b, i);
            s->pos += i;
            if (i < avail) {
                if (b[i] == '\n') ++s->line;
                ++s->pos;
                ended = true;
            }
        }
        // Drops the carriage return of a CRLF line end, so a line of only "\r\n" counts as empty.
        if (!field.empty() && field.back() == '\r') field.pop_back();
        if (field.empty()) return 5;
        if (text) *text = cql::dupText(field);
        return 1;
    });
}

extern "C" void CQL_IODumpString(FILE *out, const char *text) {
    if (out && text) std::fputs(text, out);
}

// escape.hpp - one shape for escaping text in every output format: a table
// per format of what each byte becomes, run over a text into a sink.
//
// The report formats (PostScript strings, HTML text, attributes and URL
// paths, RTF text, MIF strings) each have their table here; the writers'
// escaping functions (Query_PSString, QueryReport_HtmlString,
// QueryReport_RtfString, QueryReport_MifString, ...) run it into their own
// sink: a stream, a string, a MIF buffer.
#ifndef QUERY_PLATFORM_KERNEL_ESCAPE_HPP
#define QUERY_PLATFORM_KERNEL_ESCAPE_HPP

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace query::kernel {

// What each byte value becomes in one format. A byte whose entry is unset is
// written as it is; a NUL always ends the text. A format whose output is
// capped (PostScript strings) also says where: copying stops once `stopAt`
// bytes are written, and a byte whose form would pass `limit` ends the text
// there (forms are never split). stopAt <= limit; 0 for no cap.
class EscapeTable {
public:
    EscapeTable() = default;
    // Sets the form of byte c (std::length_error when the forms of one
    // table outgrow their room).
    EscapeTable &set(unsigned char c, std::string_view form);
    EscapeTable &cap(size_t stopAt, size_t limit);

    bool plain(unsigned char c) const { return !escaped_[c]; }
    std::string_view form(unsigned char c) const { return {forms_ + start_[c], size_[c]}; }
    size_t stopAt() const { return stopAt_; }
    size_t limit() const { return limit_; }

private:
    // Every form set, one after the other (a form set again takes new room).
    static constexpr size_t kRoom = 4096;
    char forms_[kRoom] = {};
    size_t used_ = 0;
    size_t start_[256] = {}, size_[256] = {};
    bool escaped_[256] = {};
    size_t stopAt_ = 0, limit_ = 0;
};

// Where escaped bytes go: a write function and what it writes to.
class EscapeSink {
public:
    using Write = void (*)(void *to, const char *bytes, size_t n);
    EscapeSink(void *to, Write write) : to_(to), write_(write) {}
    explicit EscapeSink(std::string &s);
    explicit EscapeSink(FILE *f); // fwrite; a NULL stream takes nothing

    void operator()(const char *bytes, size_t n) const {
        if (n) write_(to_, bytes, n);
    }
    void operator()(std::string_view s) const { (*this)(s.data(), s.size()); }

private:
    void *to_;
    Write write_;
};

// "Up to the NUL" as a length.
constexpr size_t kWholeText = static_cast<size_t>(-1);

// Writes at most `length` bytes of `text` (never past its NUL) as `table`
// escapes them into `sink`: runs of plain bytes in one write. NULL writes
// nothing. Returns the number of bytes written.
size_t escape(const EscapeTable &table, const char *text, size_t length, const EscapeSink &sink);
// The same into a new string.
std::string escaped(const EscapeTable &table, const char *text, size_t length = kWholeText);

// ---- The formats' tables ---------------------------------------------------------

// Inside a PostScript "( )" string: '(', ')' and '\\' get a backslash, bytes
// below 32 and from 127 up become \ooo octal; at most 1023 characters
// (copying stops once 1022 are written).
const EscapeTable &postScriptString();
// A whole "( )" literal of any bytes, NUL included and with no cap, in the
// forms of postScriptString() (the same syntax serves PDF strings): for texts
// that are not the report's capped strings, such as a listing's lines or a URI.
std::string postScriptLiteral(std::string_view bytes);
// HTML text: a line end becomes "<BR>" and a line end, '<' "&lt;", '>'
// "&gt;", '&' "&amp;", '"' "&quot;", the Latin-1 copyright sign (169)
// "&copy;".
const EscapeTable &htmlText();
// HTML attribute values: '&', '<', '>' as entities, '"' as "&#34;" (HTML 3.2
// has no "&quot;" entity).
const EscapeTable &htmlAttribute();
// A relative URL path: every byte but letters, digits and "-._~/" as %XX.
const EscapeTable &urlPath();
// RTF text: tab "\\tab ", line end "\\line ", '\\', '{' and '}' with a
// backslash, the no-break space "\\~", the guillemets as double quotes, and
// the Latin-1 letters and signs that have one as \\'xx.
const EscapeTable &rtfText();
// Inside a MIF string element: the accented letters and the no-break space
// as their codes in the MIF character set ("\\xNN "), the other bytes above
// 127 likewise or as a plain ASCII spelling, control bytes as blanks, MIF's
// own '<', '>', '\\', '`' and '\'' escaped. A tab leaves the string for a Tab
// character element and a line end for a hard return that continues in a
// new paragraph line.
const EscapeTable &mifString();
// The same where a text cannot leave its string (text lines, marker texts):
// tabs and line ends become blanks.
const EscapeTable &mifInline();

} // namespace query::kernel

#endif

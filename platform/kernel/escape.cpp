// escape.cpp - the escaping of texts for the output formats: the one run of
// a byte table over a text, and each format's table.
#include "platform/kernel/escape.hpp"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace query::kernel {

// The form is copied into forms_, so a caller may pass a temporary. used_ never exceeds kRoom, so
// the subtraction cannot wrap. Setting a byte again points it at the new copy and leaves the old
// one unused. An empty form is valid and differs from an unset byte: it drops the byte from the
// output.
EscapeTable &EscapeTable::set(unsigned char c, std::string_view form) {
    if (form.size() > kRoom - used_) throw std::length_error("escape table");
    start_[c] = used_;
    size_[c] = form.size();
    for (char b : form) forms_[used_++] = b;
    escaped_[c] = true;
    return *this;
}

// Clamping stopAt to limit gives escape() the order it relies on when it works out the room left.
EscapeTable &EscapeTable::cap(size_t stopAt, size_t limit) {
    stopAt_ = std::min(stopAt, limit);
    limit_ = limit;
    return *this;
}

// The sink keeps only the address of the string, so the string must outlive it. Output is appended
// after what the string already holds.
EscapeSink::EscapeSink(std::string &s)
    : EscapeSink(&s,
                 [](void *to, const char *bytes, size_t n) { static_cast<std::string *>(to)->append(bytes, n); }) {}

EscapeSink::EscapeSink(FILE *f)
    : EscapeSink(f, [](void *to, const char *bytes, size_t n) {
          // Bytes dropped for a NULL stream still count in what escape() returns.
          if (to) std::fwrite(bytes, 1, n, static_cast<FILE *>(to));
      }) {}

size_t escape(const EscapeTable &table, const char *text, size_t length, const EscapeSink &sink) {
    if (!text) return 0;
    const size_t stopAt = table.stopAt() ? table.stopAt() : kWholeText;
    const size_t limit = table.limit() ? table.limit() : kWholeText;
    size_t written = 0, i = 0;
    // The length is tested before the byte is read, so a text without a NUL works when its exact
    // length is given.
    while (i < length && text[i] && written < stopAt) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (table.plain(c)) {
            // A run of plain bytes, as far as the cap lets it go (stopAt <=
            // limit, so a plain byte below stopAt never passes the limit).
            size_t end = i + 1;
            while (end < length && text[end] && table.plain(static_cast<unsigned char>(text[end]))) ++end;
            // With stopAt 1022, 1000 bytes written and a run of 50, n is 22 and the loop then
            // ends.
            const size_t n = std::min(end - i, stopAt - written);
            sink(text + i, n);
            written += n;
            i += n;
            continue;
        }
        const std::string_view form = table.form(c);
        // A form may go past stopAt but not past limit. With the PostScript cap and 1021 bytes
        // written, a two-byte form still fits (1023), while a four-byte octal form would make 1025
        // and ends the text.
        if (form.size() > limit - written) break;
        sink(form);
        written += form.size();
        ++i;
    }
    return written;
}

std::string escaped(const EscapeTable &table, const char *text, size_t length) {
    std::string out;
    escape(table, text, length, EscapeSink(out));
    return out;
}

namespace {

std::string hexForm(const char *format, unsigned c) {
    char b[16];
    std::snprintf(b, sizeof b, format, c);
    return b;
}

EscapeTable makePostScript() {
    EscapeTable t;
    // Byte 0 needs no entry, because escape() stops there and postScriptLiteral() spells it out
    // itself.
    for (unsigned c = 1; c < 256; ++c) {
        if (c == '(' || c == ')' || c == '\\') {
            // The array has no terminating NUL, so its length has to be passed along.
            const char form[2] = {'\\', static_cast<char>(c)};
            t.set(static_cast<unsigned char>(c), std::string_view(form, 2));
        } else if (c < 32 || c >= 127) {
            // Always three octal digits, so that a digit following in the text is not read as part
            // of the code. Byte 233 gives 3, 5 and 1: \351.
            const char form[4] = {'\\', static_cast<char>('0' + ((c >> 6) & 7)),
                                  static_cast<char>('0' + ((c >> 3) & 7)), static_cast<char>('0' + (c & 7))};
            t.set(static_cast<unsigned char>(c), std::string_view(form, 4));
        }
    }
    return t.cap(1022, 1023);
}

EscapeTable makeHtmlText() {
    EscapeTable t;
    // Each input byte is looked up once and forms are not scanned again, so the '&' inside "&lt;"
    // is not escaped a second time.
    t.set('\n', "<BR>\n").set('<', "&lt;").set('>', "&gt;").set('&', "&amp;").set('"', "&quot;").set(169, "&copy;");
    return t;
}

EscapeTable makeHtmlAttribute() {
    EscapeTable t;
    t.set('&', "&amp;").set('<', "&lt;").set('>', "&gt;").set('"', "&#34;");
    return t;
}

EscapeTable makeUrlPath() {
    EscapeTable t;
    for (unsigned c = 1; c < 256; ++c) {
        // '%' is not among the kept bytes, so a path that already holds %20 comes out with %2520:
        // pass unescaped paths only.
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~' || c == '/';
        if (!kept) t.set(static_cast<unsigned char>(c), hexForm("%%%02X", c));
    }
    return t;
}

EscapeTable makeRtf() {
    EscapeTable t;
    // The blank ending "\\tab " and "\\line " delimits the control word; without it, letters that
    // follow would be read as part of its name.
    t.set('\t', "\\tab ").set('\n', "\\line ").set('\\', "\\\\").set('{', "\\{").set('}', "\\}");
    t.set(160, "\\~").set(171, "\\ldblquote ").set(187, "\\rdblquote ");
    const unsigned ranges[][2] = {{169, 169}, {174, 174}, {180, 182}, {188, 196}, {198, 207},
                                  {209, 214}, {216, 221}, {224, 239}, {241, 246}, {248, 253}};
    // Both ends of a range are included. Byte 233 falls in 224 to 239 and becomes \'e9; high bytes
    // in no range and without a form above stay plain.
    for (const auto &range : ranges)
        for (unsigned c = range[0]; c <= range[1]; ++c) t.set(static_cast<unsigned char>(c), hexForm("\\'%02x", c));
    return t;
}

// The MIF forms of every byte but tab and line end.
EscapeTable makeMif(std::string_view tab, std::string_view lineEnd) {
    // Latin-1 letters and signs by their code in the MIF character set,
    // byte 160 + i at i (0: the set lacks the character; spelled out below).
    // The first entry is the no-break space.
    static const unsigned char codes[96] = {
        0x11, 0xc1, 0xa2, 0xa3, 0xdb, 0xb4, 0,    0xa4, 0xac, 0xa9, 0xbb, 0xc7, 0xc2, 0,    0xa8, 0xf8,
        0xa1, 0xb1, 0,    0,    0xab, 0xb5, 0xa6, 0xe1, 0xfc, 0,    0xbc, 0xc8, 0,    0,    0,    0xc0,
        0xcb, 0xe7, 0xe5, 0xcc, 0x80, 0x81, 0xae, 0x82, 0xe9, 0x83, 0xe6, 0xe8, 0xed, 0xea, 0xeb, 0xec,
        0,    0x84, 0xf1, 0xee, 0xef, 0xcd, 0x85, 0,    0xaf, 0xf4, 0xf2, 0xf3, 0x86, 0,    0,    0xa7,
        0x88, 0x87, 0x89, 0x8b, 0x8a, 0x8c, 0xbe, 0x8d, 0x8f, 0x8e, 0x90, 0x91, 0x93, 0x92, 0x94, 0x95,
        0,    0x96, 0x98, 0x97, 0x99, 0x9b, 0x9a, 0xd6, 0xbf, 0x9d, 0x9c, 0x9e, 0x9f, 0,    0,    0xd8,
    };
    EscapeTable t;
    // This also gives tab and line end a blank, which the last set() calls of this function
    // replace, so those must stay after this loop.
    for (unsigned c = 1; c < 32; ++c) t.set(static_cast<unsigned char>(c), " "); // control bytes: blanks
    t.set(127, " ");
    for (unsigned c = 128; c < 160; ++c) t.set(static_cast<unsigned char>(c), " ");
    // Byte 233 is entry 73, 0x8e, and becomes "\\x8e " with its closing blank. A 0 entry sets
    // nothing here, so each one needs a spelling below or its byte would go out raw.
    for (unsigned i = 0; i < 96; ++i)
        if (codes[i]) t.set(static_cast<unsigned char>(160 + i), hexForm("\\x%02x ", codes[i]));
    // Characters the MIF character set lacks, in plain ASCII.
    t.set(166, "|").set(173, "").set(178, "2").set(179, "3").set(185, "1"); // 173: the soft hyphen
    t.set(188, "1/4").set(189, "1/2").set(190, "3/4").set(208, "D").set(215, "x").set(221, "Y");
    t.set(222, "Th").set(240, "d").set(253, "y").set(254, "th");
    // MIF's own characters.
    t.set('<', "\\<").set('>', "\\>").set('\\', "\\\\").set('`', "\\xd4 ").set('\'', "\\xd5 ");
    t.set('\t', tab).set('\n', lineEnd);
    return t;
}

// Both forms close the open string and end inside a new one, so the caller must have written the
// opening "<String `" and must close the last string itself.
EscapeTable makeMifString() {
    return makeMif("'>\n <Char Tab>\n <String `", "'>\n <Char HardReturn>>\n <ParaLine\n <String `");
}
EscapeTable makeMifInline() { return makeMif(" ", " "); }

} // namespace

// Each table is made once, on first use.
template <EscapeTable (*Make)()>
const EscapeTable &once() {
    // Make is a template argument, so each maker gets its own static table. Initialization is
    // thread-safe, and callers may keep the reference.
    static const EscapeTable table = Make();
    return table;
}

const EscapeTable &postScriptString() { return once<makePostScript>(); }

// Walks the bytes itself instead of calling escape(), which would stop at a NUL and apply the
// table's cap.
std::string postScriptLiteral(std::string_view bytes) {
    const EscapeTable &table = postScriptString();
    std::string out = "(";
    for (unsigned char c : bytes) {
        // Must come before the plain() test: the table has no entry for 0, so a raw NUL would be
        // written.
        if (c == 0) out += "\\000";
        else if (table.plain(c))
            out += static_cast<char>(c);
        else
            out += table.form(c);
    }
    return out + ")";
}
const EscapeTable &htmlText() { return once<makeHtmlText>(); }
const EscapeTable &htmlAttribute() { return once<makeHtmlAttribute>(); }
const EscapeTable &urlPath() { return once<makeUrlPath>(); }
const EscapeTable &rtfText() { return once<makeRtf>(); }
const EscapeTable &mifString() { return once<makeMifString>(); }
const EscapeTable &mifInline() { return once<makeMifInline>(); }

} // namespace query::kernel

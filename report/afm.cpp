// afm.cpp - reading character widths and vertical metrics from AFM files.
//
// Only what the print fonts need is read: the width and name of every
// character metrics line ("C ... ; WX w ; N name ; ..."), XHeight, Ascender and
// Descender. Widths go to every code whose report-encoding name is the
// glyph's name; the code written in the file is not used. Every read is
// bounded by the line and the file, so a malformed file is read as far as it
// goes.
#include "report/afm.h"

#include "platform/kernel/messages.h"
#include "platform/kernel.hpp"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

constexpr int kAfmLimit = QUERY_AFM_MAX_VALUE;

// The report encoding: ISOLatin1Encoding, the standard Level 2 vector, with
// "hyphen" at 45 where that vector has "minus" (the prologs re-encode the
// fonts so, since a "-" in a text is a hyphen); NULL is .notdef.
const char *const kLatin1[256] = {
    // 0-31: no glyphs (code 0 is given "space" by QueryAfm_GlyphName)
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    // 32-63
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quoteright", "parenleft",
    "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash", "zero", "one", "two", "three", "four",
    "five", "six", "seven", "eight", "nine", "colon", "semicolon", "less", "equal", "greater", "question",
    // 64-95
    "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z", "bracketleft", "backslash", "bracketright", "asciicircum", "underscore",
    // 96-127
    "quoteleft", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t",
    "u", "v", "w", "x", "y", "z", "braceleft", "bar", "braceright", "asciitilde", nullptr,
    // 128-143
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    nullptr, nullptr, nullptr, nullptr,
    // 144-159
    "dotlessi", "grave", "acute", "circumflex", "tilde", "macron", "breve", "dotaccent", "dieresis", nullptr, "ring",
    "cedilla", nullptr, "hungarumlaut", "ogonek", "caron",
    // 160-191
    "space", "exclamdown", "cent", "sterling", "currency", "yen", "brokenbar", "section", "dieresis", "copyright",
    "ordfeminine", "guillemotleft", "logicalnot", "hyphen", "registered", "macron", "degree", "plusminus",
    "twosuperior", "threesuperior", "acute", "mu", "paragraph", "periodcentered", "cedilla", "onesuperior",
    "ordmasculine", "guillemotright", "onequarter", "onehalf", "threequarters", "questiondown",
    // 192-223
    "Agrave", "Aacute", "Acircumflex", "Atilde", "Adieresis", "Aring", "AE", "Ccedilla", "Egrave", "Eacute",
    "Ecircumflex", "Edieresis", "Igrave", "Iacute", "Icircumflex", "Idieresis", "Eth", "Ntilde", "Ograve", "Oacute",
    "Ocircumflex", "Otilde", "Odieresis", "multiply", "Oslash", "Ugrave", "Uacute", "Ucircumflex", "Udieresis",
    "Yacute", "Thorn", "germandbls",
    // 224-255
    "agrave", "aacute", "acircumflex", "atilde", "adieresis", "aring", "ae", "ccedilla", "egrave", "eacute",
    "ecircumflex", "edieresis", "igrave", "iacute", "icircumflex", "idieresis", "eth", "ntilde", "ograve", "oacute",
    "ocircumflex", "otilde", "odieresis", "divide", "oslash", "ugrave", "uacute", "ucircumflex", "udieresis",
    "yacute", "thorn", "ydieresis"};

// Times-Roman widths of codes 32-126 in the encoding above (45 is "hyphen").
const short kTimesAscii[95] = {250, 333, 408, 500, 500, 833, 778, 333, 333, 333, 500, 564, 250, 333, 250, 278,
                               500, 500, 500, 500, 500, 500, 500, 500, 500, 500, 278, 278, 564, 564, 564, 444,
                               921, 722, 667, 667, 722, 611, 556, 722, 722, 333, 389, 722, 611, 889, 722, 722,
                               556, 722, 667, 556, 611, 722, 722, 944, 722, 722, 611, 333, 278, 333, 469, 500,
                               333, 444, 500, 444, 500, 444, 333, 500, 500, 278, 278, 500, 278, 778, 500, 500,
                               500, 500, 333, 389, 278, 500, 500, 722, 500, 500, 444, 480, 200, 480, 541};

bool isCourier(const char *fontName) { return fontName && std::strncmp(fontName, "Courier", 7) == 0; }

// The vertical metrics a font gets when its file does not give them.
void builtinVertical(const char *fontName, QueryAfmMetrics *m) {
    if (isCourier(fontName)) {
        m->xHeight = 426;
        m->ascender = 629;
        m->descender = 157;
    } else {
        m->xHeight = 450;
        m->ascender = 683;
        m->descender = 217;
    }
}

// A cursor over the file's text; every step stops at the end.
struct Reader {
    std::string_view text;
    size_t pos = 0;

    bool atEnd() const { return pos >= text.size(); }
    // White space as isspace finds it in the "C" locale, without a call per byte.
    static bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    void skipBlanks() {
        while (!atEnd() && blank(text[pos])) ++pos;
    }
    void skipBlanksInLine() {
        while (!atEnd() && text[pos] != '\n' && blank(text[pos])) ++pos;
    }
    std::string_view word() {
        skipBlanks();
        size_t start = pos;
        while (!atEnd() && !blank(text[pos])) ++pos;
        return text.substr(start, pos - start);
    }
    std::string_view wordInLine() {
        skipBlanksInLine();
        size_t start = pos;
        while (!atEnd() && !blank(text[pos])) ++pos;
        return text.substr(start, pos - start);
    }
    // Most lines of a font file (kerning pairs) are skipped whole.
    void skipLine() {
        if (atEnd()) return;
        const void *end = std::memchr(text.data() + pos, '\n', text.size() - pos);
        pos = end ? static_cast<size_t>(static_cast<const char *>(end) - text.data()) : text.size();
    }
    // Moves past the next `c` of the current line; false when the line has none.
    bool skipPastInLine(char c) {
        while (!atEnd() && text[pos] != '\n') {
            if (text[pos++] == c) return true;
        }
        return false;
    }
    // An integer as %d reads it, clamped to the range of AFM values the
    // metrics keep (kAfmLimit either way); false when none.
    bool integer(int &out) {
        skipBlanksInLine();
        size_t p = pos;
        bool negative = false;
        if (p < text.size() && (text[p] == '-' || text[p] == '+')) negative = text[p++] == '-';
        long value = 0;
        int digits = 0;
        while (p < text.size() && text[p] >= '0' && text[p] <= '9') {
            if (digits < 9) value = value * 10 + (text[p] - '0');
            ++digits;
            ++p;
        }
        if (digits == 0) return false;
        pos = p;
        if (value > kAfmLimit) value = kAfmLimit; // more than 9 digits stopped growing above
        out = static_cast<int>(negative ? -value : value);
        return true;
    }
};

// The codes of each glyph name of the encoding (several codes can share
// one: "space" is 0, 32 and 160), looked up by hash for every metrics line.
struct GlyphCodes {
    std::unordered_map<std::string_view, std::vector<unsigned char>> codes;
    GlyphCodes() {
        for (int c = 0; c < 256; ++c)
            if (const char *name = QueryAfm_GlyphName(c)) codes[name].push_back(static_cast<unsigned char>(c));
    }
};

const std::vector<unsigned char> *codesOf(std::string_view name) {
    static const GlyphCodes table;
    auto it = table.codes.find(name);
    return it == table.codes.end() ? nullptr : &it->second;
}

} // namespace

extern "C" const char *QueryAfm_GlyphName(int code) {
    if (code == 0) return "space";
    if (code < 0 || code > 255) return nullptr;
    return kLatin1[code];
}

extern "C" void QueryAfm_Builtin(const char *fontName, QueryAfmMetrics *m) {
    bool courier = isCourier(fontName);
    m->maxWidth = courier ? 600 : 1000;
    for (int c = 0; c < 256; ++c) {
        int w = 0;
        if (QueryAfm_GlyphName(c)) {
            if (courier) w = 600;
            else if (c == 0 || c == 160)
                w = 250;
            else if (c >= 32 && c <= 126)
                w = kTimesAscii[c - 32];
            else if (c >= 144 && c <= 159)
                w = 333; // accents
            else
                w = 500;
        }
        m->widths[c] = w;
    }
    builtinVertical(fontName, m);
}

extern "C" int Query_ReadAfmMetrics(const char *fontName, QueryAfmMetrics *metrics) {
    return query::kernel::guard("Query_ReadAfmMetrics", 1, [&] {
        std::string path;
        std::string text;
        {
            std::unique_ptr<char, void (*)(void *)> dir(Fast_GetInstalSubDir("data\\query\\psfonts\\"), std::free);
            path = dir ? dir.get() : "";
            if (!path.empty() && path.back() != '/') path += '/';
            path += fontName ? fontName : "";
            path += ".afm";
            // Only a regular file of a sane size: a device or a pipe named
            // like a font would be read forever.
            if (query::kernel::readRegularFile(path.c_str(), QUERY_AFM_MAX_BYTES, text) !=
                query::kernel::ReadResult::ok) {
                std::fprintf(stderr, "%s\n", query::message("query:FileRead", {"font", path}).c_str());
                return 1;
            }
        }
        query::afm::parse(text, fontName, metrics);
        return 0;
    });
}

namespace query::afm {

void parse(std::string_view text, const char *fontName, QueryAfmMetrics *metrics) {
    for (int &w : metrics->widths) w = 0;
    builtinVertical(fontName, metrics);
    int maxWidth = 0;
    Reader in{text};
    while (!in.atEnd()) {
        std::string_view w = in.word();
        if (w.empty()) break;
        if (w == "C") {
            int width = 0;
            if (in.skipPastInLine('X') && in.integer(width)) {
                if (width < 0) width = 0; // an advance is never negative
                if (width > maxWidth) maxWidth = width;
                if (in.skipPastInLine('N')) {
                    std::string_view name = in.wordInLine();
                    if (!name.empty() && name.back() == ';') name.remove_suffix(1);
                    if (const std::vector<unsigned char> *codes = codesOf(name))
                        for (unsigned char c : *codes) metrics->widths[c] = width;
                }
            }
        } else if (w == "XHeight") {
            in.integer(metrics->xHeight);
        } else if (w == "Descender") {
            int d = 0;
            if (in.integer(d)) metrics->descender = -d;
        } else if (w == "Ascender") {
            in.integer(metrics->ascender);
        }
        in.skipLine();
    }
    metrics->maxWidth = maxWidth;
}

} // namespace query::afm

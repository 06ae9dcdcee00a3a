// lexer.cpp - the kernel layer's lexer.
#include "platform/kernel/lexer.h"
#include "platform/kernel.hpp"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <memory>
#include <string>
#include <vector>

// Cuts the text of a CIO_Input into tokens with a list of recogniser functions that the caller
// chooses. CLex_Next tries them in order at the read position: a recogniser returns 0 for no
// match, 1 after making a token, or 2 after skipping text, and the first match wins. Recognisers
// look with CLex_Peek and consume through CLex_MakeToken or CLex_Advance, and the token's fields
// stay in CLex for the query functions until the next token. The text is borrowed, so the input
// must outlive the lexer.
const char clex_DefaultSeparators[] = " \a\b\v\f\t\n\r(){},=";

struct CLex {
    std::string name;
    const char *text = nullptr;
    size_t length = 0;
    size_t at = 0; // read position
    int line = 1, column = 1;
    std::vector<CLex_Recogniser> recognisers;
    std::string separators = clex_DefaultSeparators;
    // the current token
    int kind = CLEX_END;
    std::string tokenText;
    // CLex_MakeToken leaves integer and number as they are, so they mean something only while the
    // current token is a number.
    int integer = 0;
    double number = 0;
    int tokenLine = 1, tokenColumn = 1;
    std::string error;
    bool made = false; // a recogniser made a token in this step
};

namespace {

bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isIdentStart(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isIdentChar(int c) { return isIdentStart(c) || isDigit(c); }

void errorToken(CLex *lex, int length, const std::string &why) {
    CLex_MakeToken(lex, CLEX_ERROR, length);
    lex->error = why;
}

// Digits from offset `from`: their count.
int digitsAt(const CLex *lex, int from) {
    int n = 0;
    while (isDigit(CLex_Peek(lex, from + n))) ++n;
    return n;
}

// The length of a float at the read position, 0 when there is none.
int floatLength(const CLex *lex) {
    // A float needs a digit and either a point or an exponent. For "-.5e3" the sign gives i = 1,
    // the point and its digit make it 3, and the exponent makes it 5. "12." gives 3, while "12"
    // gives 0 and is left to the integer recogniser.
    int i = CLex_Peek(lex, 0) == '-' ? 1 : 0;
    int whole = digitsAt(lex, i);
    i += whole;
    int fraction = 0;
    bool point = false;
    if (CLex_Peek(lex, i) == '.') {
        fraction = digitsAt(lex, i + 1);
        if (whole + fraction > 0) {
            point = true;
            i += 1 + fraction;
        }
    }
    if (whole + fraction == 0) return 0;
    bool exponent = false;
    int e = CLex_Peek(lex, i);
    if (e == 'e' || e == 'E') {
        int j = i + 1;
        if (CLex_Peek(lex, j) == '+' || CLex_Peek(lex, j) == '-') ++j;
        // An e with no digits after it is not taken: "1.5e" has length 3 and "1e" has length 0.
        int ed = digitsAt(lex, j);
        if (ed > 0) {
            i = j + ed;
            exponent = true;
        }
    }
    return point || exponent ? i : 0;
}

} // namespace

extern "C" {

int CLex_Peek(const CLex *lex, int ahead) {
    size_t p = lex->at + static_cast<size_t>(ahead);
    // Bytes come back as 0 to 255, so a NUL byte in the text differs from the -1 past the end.
    return p < lex->length ? static_cast<unsigned char>(lex->text[p]) : -1;
}

void CLex_Advance(CLex *lex, int count) {
    for (int i = 0; i < count && lex->at < lex->length; ++i) {
        if (lex->text[lex->at] == '\n') {
            ++lex->line;
            lex->column = 1;
        } else {
            ++lex->column;
        }
        ++lex->at;
    }
}

void CLex_MakeToken(CLex *lex, int kind, int length) {
    query::kernel::guard("CLex_MakeToken", [&] {
        lex->kind = kind;
        // The position is taken before CLex_Advance moves it, so it names the token's first
        // character.
        lex->tokenLine = lex->line;
        lex->tokenColumn = lex->column;
        // Cut to what is left of the text; a negative length counts as zero.
        size_t n = std::min(static_cast<size_t>(length < 0 ? 0 : length), lex->length - lex->at);
        lex->tokenText.assign(lex->text + lex->at, n);
        lex->error.clear();
        CLex_Advance(lex, static_cast<int>(n));
        lex->made = true;
    });
}

int CLex_GetSpaces(CLex *lex) {
    int n = 0;
    while (isSpace(CLex_Peek(lex, n))) ++n;
    if (!n) return 0;
    CLex_Advance(lex, n);
    return 2;
}

static int lineComment(CLex *lex, int skip) {
    int n = skip;
    // The newline itself is not consumed, so a recogniser for spaces or separators has to skip it.
    for (int c; (c = CLex_Peek(lex, n)) != -1 && c != '\n';) ++n;
    CLex_Advance(lex, n);
    return 2;
}

int CLex_GetAdaComment(CLex *lex) {
    if (CLex_Peek(lex, 0) != '-' || CLex_Peek(lex, 1) != '-') return 0;
    return lineComment(lex, 2);
}

int CLex_CheckSeparator(CLex *lex) {
    return query::kernel::guard<int>("CLex_CheckSeparator", 0, [&]() -> int {
        int c = CLex_Peek(lex, 0);
        if (c <= 0 || lex->separators.find(static_cast<char>(c)) == std::string::npos) return 0;
        // White space and control characters in the set are skipped; the others, by default
        // brackets, braces, comma and equals sign, become tokens of one character.
        if (isSpace(c) || c < 32) {
            CLex_Advance(lex, 1);
            return 2;
        }
        CLex_MakeToken(lex, CLEX_SEPARATOR, 1);
        return 1;
    });
}

int CLex_GetIdentifier(CLex *lex) {
    if (!isIdentStart(CLex_Peek(lex, 0))) return 0;
    int n = 1;
    while (isIdentChar(CLex_Peek(lex, n))) ++n;
    CLex_MakeToken(lex, CLEX_IDENTIFIER, n);
    return 1;
}

int CLex_GetString(CLex *lex) {
    return query::kernel::guard<int>("CLex_GetString", 0, [&]() -> int {
        if (CLex_Peek(lex, 0) != '"') return 0;
        std::string value;
        int n = 1;
        for (;;) {
            int c = CLex_Peek(lex, n);
            if (c == -1 || c == '\n') {
                errorToken(lex, n, "string not closed on its line");
                return 1;
            }
            if (c == '"') break;
            if (c == '\\') {
                int e = CLex_Peek(lex, n + 1);
                if (e == 'n') value += '\n';
                else if (e == 't')
                    value += '\t';
                else if (e == '"' || e == '\\')
                    value += static_cast<char>(e);
                else {
                    errorToken(lex, n + 1, "unknown escape in a string");
                    return 1;
                }
                n += 2;
                continue;
            }
            value += static_cast<char>(c);
            ++n;
        }
        // The raw length, with quotes and escapes, moves the read position; then the decoded value
        // replaces the raw text. For "a\tb" written in the source, 6 characters are consumed and
        // the token text has 3.
        CLex_MakeToken(lex, CLEX_STRING, n + 1);
        lex->tokenText = value;
        return 1;
    });
}

int CLex_GetInteger(CLex *lex) {
    return query::kernel::guard<int>("CLex_GetInteger", 0, [&]() -> int {
        int sign = CLex_Peek(lex, 0) == '-' ? 1 : 0;
        int digits = digitsAt(lex, sign);
        if (!digits) return 0;
        int after = CLex_Peek(lex, sign + digits);
        // A point or an e after the digits may mean a float: "12.5" is refused here so that
        // CLex_GetFloat can take it, whichever of the two is listed first. "1e" is no float and
        // fails below as a number that runs into a word.
        if (after == '.' || after == 'e' || after == 'E') {
            if (floatLength(lex) > 0) return 0; // a float
        }
        if (isIdentStart(after)) {
            int n = sign + digits;
            while (isIdentChar(CLex_Peek(lex, n))) ++n;
            errorToken(lex, n, "a number runs into a word");
            return 1;
        }
        std::string text(lex->text + lex->at, static_cast<size_t>(sign + digits));
        errno = 0;
        long long v = std::strtoll(text.c_str(), nullptr, 10);
        // strtoll reports only what does not fit a long long, so the int range is tested too: with
        // a 32-bit int, 2147483648 is an error and -2147483648 is a value.
        if (errno == ERANGE || v > INT_MAX || v < INT_MIN) {
            errorToken(lex, sign + digits, "number out of range");
            return 1;
        }
        CLex_MakeToken(lex, CLEX_INTEGER, sign + digits);
        lex->integer = static_cast<int>(v);
        lex->number = static_cast<double>(v);
        return 1;
    });
}

int CLex_GetFloat(CLex *lex) {
    return query::kernel::guard<int>("CLex_GetFloat", 0, [&]() -> int {
        int n = floatLength(lex);
        if (!n) return 0;
        std::string text(lex->text + lex->at, static_cast<size_t>(n));
        // Cleared first, as an ERANGE left by an earlier call would be taken for one of this
        // number.
        errno = 0;
        double v = query::kernel::parseC(text.c_str(), nullptr);
        if (errno == ERANGE) {
            errorToken(lex, n, "number out of range");
            return 1;
        }
        CLex_MakeToken(lex, CLEX_FLOAT, n);
        lex->number = v;
        lex->integer = 0;
        return 1;
    });
}

// Takes any byte, so recognisers listed after it are never reached.
int CLex_GetChar(CLex *lex) {
    if (CLex_Peek(lex, 0) == -1) return 0;
    CLex_MakeToken(lex, CLEX_CHAR, 1);
    return 1;
}

CLex *CLex_Open(CIO_Input *input, const CLex_Recogniser *recognisers) {
    if (!input || !recognisers) return nullptr;
    return query::kernel::guard<CLex *>("CLex_Open", nullptr, [&] {
        auto lex = std::make_unique<CLex>();
        const char *name = CIO_InputName(input);
        lex->name = name ? name : "";
        lex->text = CIO_InputText(input, &lex->length);
        if (!lex->text) lex->length = 0;
        // The list ends with a null entry. It is copied, so the caller's array need not outlive
        // this call.
        for (const CLex_Recogniser *r = recognisers; *r; ++r) lex->recognisers.push_back(*r);
        return lex.release();
    });
}

void CLex_Close(CLex *lex) { delete lex; }

void CLex_SetSeparators(CLex *lex, const char *separators) {
    query::kernel::guard("CLex_SetSeparators", [&] {
        // Null gives an empty set, with which CLex_CheckSeparator never matches.
        if (lex) lex->separators = separators ? separators : "";
    });
}

int CLex_Next(CLex *lex) {
    return query::kernel::guard<int>("CLex_Next", CLEX_ERROR, [&]() -> int {
        if (!lex) return CLEX_END;
        // An error is final: later calls keep the same error token and read nothing more.
        if (lex->kind == CLEX_ERROR) return CLEX_ERROR;
        for (;;) {
            if (lex->at >= lex->length) {
                lex->kind = CLEX_END;
                lex->tokenText.clear();
                lex->tokenLine = lex->line;
                lex->tokenColumn = lex->column;
                return CLEX_END;
            }
            lex->made = false;
            int result = 0;
            for (CLex_Recogniser r : lex->recognisers) {
                size_t before = lex->at;
                result = r(lex);
                // Without this, a recogniser that answers 2 and does not move would keep the loop
                // going for ever.
                if (result == 2 && lex->at == before) result = 0; // skipped nothing
                if (result) break;
            }
            // An answer of 1 with no token made in this step counts as no match and ends in the
            // error below.
            if (result == 1 && lex->made) return lex->kind;
            if (result == 2) continue;
            lex->made = false;
            errorToken(lex, 1, "unexpected character");
            return CLEX_ERROR;
        }
    });
}

int CLex_Kind(const CLex *lex) { return lex ? lex->kind : CLEX_END; }
const char *CLex_Text(const CLex *lex) { return lex ? lex->tokenText.c_str() : ""; }
int CLex_Integer(const CLex *lex) { return lex ? lex->integer : 0; }
double CLex_Float(const CLex *lex) { return lex ? lex->number : 0; }
int CLex_IsWord(const CLex *lex, const char *word) {
    return lex && word && lex->kind == CLEX_IDENTIFIER && lex->tokenText == word;
}
int CLex_IsChar(const CLex *lex, char c) {
    // Both kinds are accepted, so a caller need not know whether the separator or the character
    // recogniser took the character.
    return lex && (lex->kind == CLEX_SEPARATOR || lex->kind == CLEX_CHAR) && lex->tokenText.size() == 1 &&
           lex->tokenText[0] == c;
}
int CLex_Line(const CLex *lex) { return lex ? lex->tokenLine : 0; }
int CLex_Column(const CLex *lex) { return lex ? lex->tokenColumn : 0; }
const char *CLex_Name(const CLex *lex) { return lex ? lex->name.c_str() : ""; }
const char *CLex_Error(const CLex *lex) { return lex && lex->kind == CLEX_ERROR ? lex->error.c_str() : ""; }

} // extern "C"

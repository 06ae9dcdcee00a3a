// lexer.cpp - turns a CQL text into tokens with their line, column (both from
// 1) and offset (from 0). Comments run from "--" to the end of the line.
#include "platform/cql/lexer.hpp"

#include "platform/kernel.hpp"

#include <charconv>
#include <cmath>
#include <unordered_map>

namespace cql {

namespace {

// Turns a text into a token list in one forward pass. The loop in run skips blanks and comments,
// stamps a token with the current position, then picks a reader by the next byte; each reader
// consumes its bytes and fills in the token's kind and text. The readers share one cursor, whose
// position, line and column move together, and an output list that also owns the strings rewritten
// because of escapes. Bad input leaves through a raise, so a caller gets either a whole list
// closed by an end token or none. The keyword table serves both directions: from spelling to kind
// while reading, and from kind to spelling for messages.
const std::unordered_map<std::string_view, Tok> &keywords() {
    // Built on the first call and kept from then on; the keys are views of string literals, so
    // they stay valid.
    static const std::unordered_map<std::string_view, Tok> k{{"let", Tok::Let},         {"function", Tok::Function},
                                                             {"return", Tok::Return},   {"if", Tok::If},
                                                             {"else", Tok::Else},       {"while", Tok::While},
                                                             {"for", Tok::For},         {"in", Tok::In},
                                                             {"and", Tok::And},         {"or", Tok::Or},
                                                             {"not", Tok::Not},         {"true", Tok::True},
                                                             {"false", Tok::False},     {"undef", Tok::Undef},
                                                             {"void", Tok::Void},       {"boolean", Tok::Boolean},
                                                             {"integer", Tok::Integer}, {"number", Tok::Number},
                                                             {"string", Tok::String},   {"list", Tok::List},
                                                             {"table", Tok::Table},     {"tagged", Tok::Tagged}};
    return k;
}

bool isIdentStart(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// One object reads one text: run moves the token list out at the end, so it is not meant to be
// called twice. The source name is held by reference and must outlive the object.
class Lexer {
public:
    Lexer(std::string_view t, const std::string &s) : text(t), source(s) {}

    Tokens run() {
        while (true) {
            skipBlanks();
            Token tok;
            tok.line = line;
            tok.column = column;
            tok.offset = static_cast<int>(pos);
            // The end token keeps the position just past the last byte, so a parser can report an
            // unexpected end there.
            if (pos >= text.size()) {
                out.list.push_back(tok);
                return std::move(out);
            }
            unsigned char c = static_cast<unsigned char>(text[pos]);
            // Bytes from 128 up are neither letters nor digits here, so outside strings and
            // comments they reach punctuation and are rejected.
            if (isIdentStart(c)) identifier(tok);
            else if (isDigit(c))
                numberLiteral(tok);
            else if (c == '"')
                stringLiteral(tok);
            else
                punctuation(tok);
            out.list.push_back(tok);
        }
    }

private:
    std::string_view text;
    const std::string &source;
    Tokens out;
    size_t pos = 0;
    int line = 1, column = 1;

    // Reports the start of the token, while failHere reports the byte under the cursor, which may
    // lie well inside a long string.
    [[noreturn]] void fail(const Token &at, const std::string &why) {
        query::kernel::raiseParser(at.line, at.column, at.offset, why, source);
    }
    [[noreturn]] void failHere(const std::string &why) {
        query::kernel::raiseParser(line, column, static_cast<int>(pos), why, source);
    }

    // Past the end this gives a NUL, which is no digit, letter or sign, so the number loops stop
    // there without a bounds test of their own.
    char peek(size_t ahead = 0) const { return pos + ahead < text.size() ? text[pos + ahead] : '\0'; }
    // Needs a byte under the cursor. Columns count bytes: a tab adds 1, a two-byte UTF-8 character
    // adds 2.
    void advance() {
        if (text[pos] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
        ++pos;
    }

    void skipBlanks() {
        while (pos < text.size()) {
            char c = text[pos];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') advance();
            else if (c == '-' && peek(1) == '-') {
                while (pos < text.size() && text[pos] != '\n') advance();
            } else
                break;
        }
    }

    // Takes the longest run before looking it up, so "if" is a keyword but "iffy" is a name. The
    // lookup is case-sensitive: "If" is a name too.
    void identifier(Token &tok) {
        size_t start = pos;
        while (pos < text.size() && (isIdentStart(static_cast<unsigned char>(text[pos])) ||
                                     isDigit(static_cast<unsigned char>(text[pos]))))
            advance();
        tok.text = text.substr(start, pos - start);
        auto k = keywords().find(tok.text);
        tok.kind = k == keywords().end() ? Tok::Ident : k->second;
    }

    void numberLiteral(Token &tok) {
        size_t start = pos;
        bool real = false;
        while (isDigit(static_cast<unsigned char>(peek()))) advance();
        // Digits after the point are optional, so "1." is a number. ".5" is not, since a number
        // must start with a digit.
        if (peek() == '.') {
            real = true;
            advance();
            while (isDigit(static_cast<unsigned char>(peek()))) advance();
        }
        if (peek() == 'e' || peek() == 'E') {
            real = true;
            advance();
            if (peek() == '+' || peek() == '-') advance();
            if (!isDigit(static_cast<unsigned char>(peek())))
                fail(tok, "malformed number: an exponent needs digits");
            while (isDigit(static_cast<unsigned char>(peek()))) advance();
        }
        // Without this test "12abc" would split into the integer 12 and the name abc.
        if (isIdentStart(static_cast<unsigned char>(peek())))
            fail(tok, "malformed number: a letter follows the digits");
        std::string_view lit = text.substr(start, pos - start);
        tok.text = lit;
        if (real) {
            double d = 0;
            auto r = std::from_chars(lit.data(), lit.data() + lit.size(), d);
            // Two limits apply: 1e400 does not fit a double and sets the error code, while 1e39
            // does fit but exceeds the bound, which keeps the cast to float below finite.
            if (r.ec != std::errc() || !(std::fabs(d) <= 3.4028234663852886e38))
                fail(tok, "number literal out of range: " + std::string(tok.text));
            tok.kind = Tok::Num;
            tok.fval = static_cast<float>(d);
            return;
        }
        int64_t v = 0;
        auto r = std::from_chars(lit.data(), lit.data() + lit.size(), v);
        // One more than the largest 32-bit integer is let through, because the minus sign is a
        // separate token: -2147483648 arrives here as 2147483648.
        if (r.ec != std::errc() || v > 2147483648LL)
            fail(tok, "integer literal out of range: " + std::string(tok.text));
        tok.kind = Tok::Int;
        tok.ival = v;
    }

    void stringLiteral(Token &tok) {
        advance(); // opening quote
        const size_t start = pos;
        bool escaped = false;
        std::string value;
        while (true) {
            // A string cannot span lines. The error points at the opening quote, not at the line
            // end where the scan stopped.
            if (pos >= text.size() || text[pos] == '\n') fail(tok, "unterminated string literal");
            char c = text[pos];
            if (c == '"') {
                advance();
                break;
            }
            if (c == '\0') failHere("a NUL byte in a string literal");
            if (c == '\\') {
                // A backslash as the last byte of the text reads a NUL here and falls into the
                // unknown escape case.
                char n = peek(1);
                char out;
                switch (n) {
                case '"': out = '"'; break;
                case '\\': out = '\\'; break;
                case 'n': out = '\n'; break;
                case 't': out = '\t'; break;
                default: failHere(std::string("unknown escape sequence in a string literal"));
                }
                advance();
                advance();
                // The first escape starts the copy with everything before it. For "ab\n" start is
                // 1 and the cursor, already past the escape, is 5, so 5 - 2 - 1 = 2 bytes are
                // copied.
                if (!escaped) value.assign(text.substr(start, pos - 2 - start));
                escaped = true;
                value += out;
                continue;
            }
            // Until an escape is met nothing is copied, as the token can view the text itself.
            if (escaped) value += c;
            advance();
        }
        tok.kind = Tok::Str;
        if (escaped) {
            // The token views the stored string, so that string must not move. A deque leaves its
            // elements in place as it grows, and also when the list is moved out of run.
            out.values.push_back(std::move(value));
            tok.text = out.values.back();
        } else {
            // The cursor is past the closing quote, hence the extra 1: for "ab" it is 4 and start
            // is 1, which leaves 2 bytes.
            tok.text = text.substr(start, pos - 1 - start);
        }
    }

    void punctuation(Token &tok) {
        char c = text[pos], n = peek(1);
        // Takes the text before advancing, since the view starts at the cursor.
        auto one = [&](Tok k) {
            tok.kind = k;
            tok.text = text.substr(pos, 1);
            advance();
        };
        auto two = [&](Tok k) {
            tok.kind = k;
            tok.text = text.substr(pos, 2);
            advance();
            advance();
        };
        switch (c) {
        case '(': one(Tok::LParen); return;
        case ')': one(Tok::RParen); return;
        case '{': one(Tok::LBrace); return;
        case '}': one(Tok::RBrace); return;
        case '[': one(Tok::LBracket); return;
        case ']': one(Tok::RBracket); return;
        case ',': one(Tok::Comma); return;
        case ';': one(Tok::Semicolon); return;
        case ':': one(Tok::Colon); return;
        case '+': one(Tok::Plus); return;
        case '-': one(Tok::Minus); return;
        case '*': one(Tok::Star); return;
        case '/': one(Tok::Slash); return;
        case '%': one(Tok::Percent); return;
        case '=':
            // The longer operator is tried first, so "===" reads as "==" and then "=".
            if (n == '=') two(Tok::Eq);
            else
                one(Tok::Assign);
            return;
        case '!':
            if (n == '=') {
                two(Tok::Ne);
                return;
            }
            // A lone "!" is no token; negation is spelled "not".
            break;
        case '<':
            if (n == '=') two(Tok::Le);
            else
                one(Tok::Lt);
            return;
        case '>':
            if (n == '=') two(Tok::Ge);
            else
                one(Tok::Gt);
            return;
        default: break;
        }
        unsigned char u = static_cast<unsigned char>(c);
        char buf[48];
        // Only printable ASCII is shown as it is; other bytes appear in hex, so the message stays
        // readable.
        if (u >= 32 && u < 127) std::snprintf(buf, sizeof buf, "unexpected character '%c'", c);
        else
            std::snprintf(buf, sizeof buf, "unexpected byte 0x%02X", u);
        fail(tok, buf);
    }
};

} // namespace

// The tokens view the text, which must outlive them; the source name is needed only during the
// call.
Tokens tokenize(std::string_view text, const std::string &source) { return Lexer(text, source).run(); }

std::string describe(Tok k) {
    switch (k) {
    case Tok::End: return "the end of the text";
    case Tok::Ident: return "a name";
    case Tok::Int: return "an integer";
    case Tok::Num: return "a number";
    case Tok::Str: return "a string";
    case Tok::LParen: return "'('";
    case Tok::RParen: return "')'";
    case Tok::LBrace: return "'{'";
    case Tok::RBrace: return "'}'";
    case Tok::LBracket: return "'['";
    case Tok::RBracket: return "']'";
    case Tok::Comma: return "','";
    case Tok::Semicolon: return "';'";
    case Tok::Colon: return "':'";
    case Tok::Assign: return "'='";
    default: break;
    }
    // Searches the table backwards by kind, which is unambiguous because each keyword kind has one
    // spelling: Tok::Let gives 'let' in quotes. Comparison and arithmetic kinds are not in the
    // table and get the general wording at the end.
    for (auto &kw : keywords())
        if (kw.second == k) {
            std::string quoted(1, '\'');
            quoted += kw.first;
            quoted += '\'';
            return quoted;
        }
    return "an operator";
}

} // namespace cql

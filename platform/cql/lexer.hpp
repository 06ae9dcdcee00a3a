// lexer.hpp - the tokens of a CQL text.
#ifndef QUERY_PLATFORM_CQL_LEXER_HPP
#define QUERY_PLATFORM_CQL_LEXER_HPP

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace cql {

enum class Tok {
    End,
    Ident,
    Int,
    Num,
    Str,
    // keywords
    Let,
    Function,
    Return,
    If,
    Else,
    While,
    For,
    In,
    And,
    Or,
    Not,
    True,
    False,
    Undef,
    Void,
    Boolean,
    Integer,
    Number,
    String,
    List,
    Table,
    Tagged,
    // punctuation
    LParen,
    RParen,
    LBrace,
    RBrace,
    LBracket,
    RBracket,
    Comma,
    Semicolon,
    Colon,
    Assign,
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    Plus,
    Minus,
    Star,
    Slash,
    Percent,
};

// One token: 40 bytes, so that a text of a million literals stays small. Its
// text is a view into the source (or, for a string literal with escapes,
// into the token list's own copy of its value).
struct Token {
    Tok kind = Tok::End;
    int line = 1, column = 1, offset = 0;
    std::string_view text; // identifier name, string literal value, or the token's source text
    union {
        int64_t ival = 0; // integer literal (up to 2147483648, for a negated literal)
        float fval;       // number literal
    };
};

// The tokens of a text, valid as long as the text. A deque: it grows without
// copying what it holds.
struct Tokens {
    std::deque<Token> list;
    std::deque<std::string> values; // string literals that differ from their source
    const Token &operator[](size_t i) const { return list[i]; }
    auto begin() const { return list.begin(); }
    auto end() const { return list.end(); }
};

// Splits `text` into tokens ending with Tok::End. A lexical error raises
// EX_PARSER naming `source`.
Tokens tokenize(std::string_view text, const std::string &source);

// The words of a token kind, for messages ("'('", "identifier").
std::string describe(Tok kind);

inline bool isTypeKeyword(Tok k) { return k >= Tok::Void && k <= Tok::Tagged; }

} // namespace cql

#endif

// lexer.hpp - the tokens of a CQL text.
#ifndef QUERY_PLATFORM_CQL_LEXER_HPP
#define QUERY_PLATFORM_CQL_LEXER_HPP

#include <cstdint>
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
    Let, Function, Return, If, Else, While, For, In, And, Or, Not, True, False, Undef,
    Void, Boolean, Integer, Number, String, List, Table, Tagged,
    // punctuation
    LParen, RParen, LBrace, RBrace, LBracket, RBracket, Comma, Semicolon, Colon,
    Assign, Eq, Ne, Lt, Le, Gt, Ge, Plus, Minus, Star, Slash, Percent,
};

struct Token {
    Tok kind = Tok::End;
    std::string text; // identifier name, string literal value, or the token's source text
    int64_t ival = 0; // integer literal (up to 2147483648, for a negated literal)
    float fval = 0;
    int line = 1, column = 1, offset = 0;
};

// Splits `text` into tokens ending with Tok::End. A lexical error raises
// EX_PARSER naming `source`.
std::vector<Token> tokenize(std::string_view text, const std::string &source);

// The words of a token kind, for messages ("'('", "identifier").
std::string describe(Tok kind);

inline bool isTypeKeyword(Tok k) { return k >= Tok::Void && k <= Tok::Tagged; }

} // namespace cql

#endif

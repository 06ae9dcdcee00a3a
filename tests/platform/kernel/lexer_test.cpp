// Tests of the kernel lexer: every token kind with its line and column,
// comments and separators, and the error tokens.
#include "platform/kernel/lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The list ends with a null entry, which is how its length is known. CLex_GetChar takes single
// characters that the others leave, such as the ";" in the first test.
const CLex_Recogniser kAll[] = {CLex_GetSpaces,     CLex_GetAdaComment, CLex_CheckSeparator,
                                CLex_GetIdentifier, CLex_GetString,     CLex_GetInteger,
                                CLex_GetFloat,      CLex_GetChar,       nullptr};

// One token as the tests compare it: the position is where the token starts, and for an error the
// text holds the reason.
struct Token {
    int kind;
    std::string text;
    int line, column;
    bool operator==(const Token &o) const {
        return kind == o.kind && text == o.text && line == o.line && column == o.column;
    }
};

// Collects tokens up to the end or the first error, so an error can only be the last element. The
// texts are copied into strings before the next call to the lexer, which is closed before the
// input it reads from is destroyed.
std::vector<Token> lex(const std::string &text, const CLex_Recogniser *recognisers = kAll) {
    CIO_Input *in = StringInput_Create(text.c_str(), "t");
    CLex *l = CLex_Open(in, recognisers);
    std::vector<Token> out;
    for (int k; (k = CLex_Next(l)) != CLEX_END;) {
        out.push_back({k, k == CLEX_ERROR ? CLex_Error(l) : CLex_Text(l), CLex_Line(l), CLex_Column(l)});
        if (k == CLEX_ERROR) break;
    }
    CLex_Close(l);
    CIO_InputDestroy(in);
    return out;
}

TEST(Lexer, TokensWithLinesAndColumns) {
    // The comment gives no token. The string starts at its opening quote in column 13 and takes
    // six characters in the source, so after a space the comma is in column 20; its text has no
    // outer quotes and the escape is resolved.
    auto t = lex("ICON 12 -- a comment\n  NAME=x_1 (\"a\\\"b\" , -50) 2.5 1e3 ;");
    std::vector<Token> expected = {
        {CLEX_IDENTIFIER, "ICON", 1, 1}, {CLEX_INTEGER, "12", 1, 6},     {CLEX_IDENTIFIER, "NAME", 2, 3},
        {CLEX_SEPARATOR, "=", 2, 7},     {CLEX_IDENTIFIER, "x_1", 2, 8}, {CLEX_SEPARATOR, "(", 2, 12},
        {CLEX_STRING, "a\"b", 2, 13},    {CLEX_SEPARATOR, ",", 2, 20},   {CLEX_INTEGER, "-50", 2, 22},
        {CLEX_SEPARATOR, ")", 2, 25},    {CLEX_FLOAT, "2.5", 2, 27},     {CLEX_FLOAT, "1e3", 2, 31},
        {CLEX_CHAR, ";", 2, 35},
    };
    EXPECT_EQ(t, expected);
}

TEST(Lexer, ValuesOfNumbers) {
    CIO_Input *in = StringInput_Create("-2147483648 7.25", "t");
    CLex *l = CLex_Open(in, kAll);
    ASSERT_EQ(CLex_Next(l), CLEX_INTEGER);
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would have
    // a wider type.
    EXPECT_EQ(CLex_Integer(l), -2147483647 - 1);
    ASSERT_EQ(CLex_Next(l), CLEX_FLOAT);
    EXPECT_DOUBLE_EQ(CLex_Float(l), 7.25);
    EXPECT_EQ(CLex_Next(l), CLEX_END);
    // Asking again after the end must give the end again.
    EXPECT_EQ(CLex_Next(l), CLEX_END);
    EXPECT_STREQ(CLex_Name(l), "t");
    CLex_Close(l);
    CIO_InputDestroy(in);
}

TEST(Lexer, ErrorTokensSayWhatAndWhere) {
    struct Case {
        const char *text;
        int line, column;
        const char *reason;
    } cases[] = {
        {"a\n  \"open", 2, 3, "string not closed on its line"},
        {"x 2147483648", 1, 3, "number out of range"},
        {"12abc", 1, 1, "a number runs into a word"},
        {"\"\\q\"", 1, 1, "unknown escape in a string"},
    };
    for (const Case &c : cases) {
        auto t = lex(c.text);
        // back() on an empty vector is undefined, so this has to stop the test.
        ASSERT_FALSE(t.empty()) << c.text;
        EXPECT_EQ(t.back(), (Token{CLEX_ERROR, c.reason, c.line, c.column})) << c.text;
    }
    // without a recogniser for single characters an unknown byte is an error
    const CLex_Recogniser few[] = {CLex_GetSpaces, CLex_GetIdentifier, nullptr};
    EXPECT_EQ(lex("ab $", few).back(), (Token{CLEX_ERROR, "unexpected character", 1, 4}));
    EXPECT_EQ(CLex_Open(nullptr, kAll), nullptr);
}

TEST(Lexer, SeparatorsCanBeReplaced) {
    CIO_Input *in = StringInput_Create("a;b", "t");
    CLex *l = CLex_Open(in, kAll);
    // The new set makes ";" a separator, where the default set leaves it to CLex_GetChar as a
    // CLEX_CHAR.
    CLex_SetSeparators(l, ";");
    ASSERT_EQ(CLex_Next(l), CLEX_IDENTIFIER);
    ASSERT_EQ(CLex_Next(l), CLEX_SEPARATOR);
    EXPECT_TRUE(CLex_IsChar(l, ';'));
    ASSERT_EQ(CLex_Next(l), CLEX_IDENTIFIER);
    EXPECT_TRUE(CLex_IsWord(l, "b"));
    // Words are compared with regard to case.
    EXPECT_FALSE(CLex_IsWord(l, "B"));
    CLex_Close(l);
    CIO_InputDestroy(in);
}

} // namespace

// Tests of the value types: names, column formats made from width
// specifications (with the clamping of out-of-range widths), formatting to
// exact widths, conversions and the engine's print form.
#include "values/types.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>
#include <memory>
#include <string>

namespace {

// Lets the smart pointer below release formats through QueryFormat_Destroy, so a test that a
// failed ASSERT leaves early still gives its format back.
struct FormatDeleter {
    void operator()(QueryFormat *f) const { QueryFormat_Destroy(f); }
};
using Format = std::unique_ptr<QueryFormat, FormatDeleter>;

// Takes ownership of what makeFormat returns. A null spec is passed on as it is, and a null result
// becomes an empty Format, which the callers test with ASSERT_TRUE before they read through it.
Format make(const QueryType *type, const char *spec) { return Format(type->makeFormat(spec)); }

// What `print` writes, read back from a temporary file.
template <typename F>
std::string captured(F write) {
    FILE *f = std::tmpfile();
    write(f);
    // A stream open for update needs a flush or a reposition between writing and reading; the
    // rewind then makes the loop start at the first byte written.
    std::fflush(f);
    std::rewind(f);
    std::string out;
    // An int, not a char, so that a byte of 0xFF stays distinct from EOF.
    int c;
    while ((c = std::fgetc(f)) != EOF) out += static_cast<char>(c);
    std::fclose(f);
    return out;
}

// The value holds only the pointer, so the characters must outlive each use of it. The tests pass
// literals or arrays of their own.
CQL_Value str(const char *s) { return CQL_FromPtr(s); }

} // namespace

TEST(QueryType, FromNameMatchesExactlyElseNull) {
    // The misses differ from a real name by case ("Integer"), by one letter too many ("numbers")
    // or by one too few ("strin"), so neither a prefix match nor a caseless one would pass. An
    // unknown name must give the null type, not a null pointer.
    struct Case {
        const char *name;
        const QueryType *type;
    } cases[] = {
        {"null", query_NullType},     {"string", query_StringType}, {"integer", query_IntegerType},
        {"number", query_NumberType}, {"Integer", query_NullType},  {"int", query_NullType},
        {"", query_NullType},         {"numbers", query_NullType},  {"strin", query_NullType},
    };
    for (const Case &c : cases) EXPECT_EQ(QueryType_FromName(c.name), c.type) << c.name;
    EXPECT_STREQ(query_NumberType->name, "number");
    EXPECT_STREQ(query_NullType->name, "null");
}

TEST(QueryFormat, MadeFromWidthSpecifications) {
    // A width is read as far as its digits go: " 12abc" gives 12, while "abc" has no digits and
    // gives the type's default, 20 for strings and 8 for integers and numbers. Integers drop a
    // precision ("10.3" gives "%10d"), and the null type keeps "undef" and width 5 whatever the
    // specification says.
    struct Case {
        const QueryType *type;
        const char *spec;
        const char *format;
        int width;
    } cases[] = {
        {query_StringType, nullptr, "%-20s", 20},
        {query_StringType, "", "%-20s", 20},
        {query_StringType, "abc", "%-20s", 20},
        {query_StringType, " 12abc", "%-12s", 12},
        {query_IntegerType, "", "%8d", 8},
        {query_IntegerType, "10.3", "%10d", 10},
        {query_NumberType, nullptr, "%8.0f", 8},
        {query_NumberType, "6", "%6.0f", 6},
        {query_NumberType, "6.2", "%6.2f", 6},
        {query_NumberType, "10.3", "%10.3f", 10},
        {query_NullType, "12", "undef", 5},
        {query_NullType, nullptr, "undef", 5},
        // Out of range: width clamped to 1..4096, precision to 0..64.
        {query_StringType, "-3", "%-1s", 1},
        {query_IntegerType, "0", "%1d", 1},
        {query_NumberType, "-3.2", "%1.2f", 1},
        {query_StringType, "99999", "%-4096s", 4096},
        {query_NumberType, "8.-3", "%8.0f", 8},
        {query_NumberType, "8.99", "%8.64f", 8},
        {query_IntegerType, "-2147483648", "%1d", 1},
    };
    for (const Case &c : cases) {
        Format f = make(c.type, c.spec);
        ASSERT_TRUE(f);
        EXPECT_STREQ(f->format, c.format) << c.type->name << " " << (c.spec ? c.spec : "(null)");
        EXPECT_EQ(f->width, c.width) << c.type->name << " " << (c.spec ? c.spec : "(null)");
    }
}

TEST(QueryFormat, FormatsEveryValueToExactlyItsWidth) {
    float nan = std::numeric_limits<float>::quiet_NaN();
    // Two kinds of overflow are kept apart here. An undefined value prints the word "undef", cut
    // or padded like a text, so width 3 gives "und"; a defined number that does not fit gives '#'
    // throughout. The sign counts as a character: -12345 needs six, so it fits width 6 and becomes
    // "#####" at width 5.
    struct Case {
        const QueryType *type;
        const char *spec;
        CQL_Value value;
        const char *text;
    } cases[] = {
        {query_StringType, "", str("abcdefghijklmnopqrstuvwxy"), "abcdefghijklmnopqrst"},
        {query_StringType, "", str("abc"), "abc                 "},
        {query_StringType, "8", 0, "undef   "},
        {query_StringType, "3", 0, "und"},
        {query_IntegerType, "", CQL_FromInt(42), "      42"},
        {query_IntegerType, "", CQL_FromInt(-42), "     -42"},
        {query_IntegerType, "", CQL_FromInt(2147483647), "undef   "},
        {query_IntegerType, "3", CQL_FromInt(2147483647), "und"},
        {query_IntegerType, "5", CQL_FromInt(2147483647), "undef"},
        // A number wider than its column fills it with '#': cut, it would
        // show other digits ("123456", "10000000").
        {query_IntegerType, "3", CQL_FromInt(123456), "###"},
        {query_IntegerType, "6", CQL_FromInt(123456789), "######"},
        {query_IntegerType, "6", CQL_FromInt(-12345), "-12345"},
        {query_IntegerType, "5", CQL_FromInt(-12345), "#####"},
        {query_NumberType, "8.2", CQL_FromFloat(1e30f), "########"},
        {query_NumberType, "8.2", CQL_FromFloat(12345.678f), "12345.68"},
        {query_NumberType, "6.2", CQL_FromFloat(3.14159f), "  3.14"},
        {query_NumberType, "6", CQL_FromFloat(2147483648.0f), "undef "},
        {query_NumberType, "3", CQL_FromFloat(2147483648.0f), "und"},
        {query_NumberType, "8.1", CQL_FromFloat(nan), "undef   "},
        {query_NumberType, "4.1", CQL_FromFloat(-1234.5f), "####"},
        {query_NullType, "", str("anything"), "undef"},
        {query_NullType, "40", 0, "undef"},
        // Clamped width 1: one character, never an empty or negative cut.
        {query_IntegerType, "-3", CQL_FromInt(77), "#"},
        {query_IntegerType, "-3", CQL_FromInt(7), "7"},
    };
    for (const Case &c : cases) {
        Format f = make(c.type, c.spec);
        ASSERT_TRUE(f);
        // Copied into a string at once, because the returned text lies in a buffer that later
        // calls use again.
        std::string got = c.type->format(c.value, f.get());
        EXPECT_EQ(got, c.text) << c.type->name << " spec " << c.spec;
        // Checked apart from the text, so that a row whose expected text has the wrong length
        // fails too.
        EXPECT_EQ(got.size(), static_cast<size_t>(f->width));
    }
}

TEST(QueryFormat, HugeWidthIsClampedAndFilled) {
    Format f = make(query_StringType, "1000000");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->width, 4096);
    std::string got = query_StringType->format(str("x"), f.get());
    ASSERT_EQ(got.size(), 4096u);
    EXPECT_EQ(got[0], 'x');
    // The search starts after the 'x', so npos means that the other 4095 characters are all
    // blanks.
    EXPECT_EQ(got.find_first_not_of(' ', 1), std::string::npos);
}

TEST(QueryFormat, CopyIsIndependentAndKeepsNullFormat) {
    Format f = make(query_NumberType, "9.3");
    Format copy(QueryFormat_Copy(f.get()));
    ASSERT_TRUE(copy);
    // Different pointers show that the copy has a format text of its own.
    EXPECT_NE(copy->format, f->format);
    EXPECT_STREQ(copy->format, "%9.3f");
    EXPECT_EQ(copy->width, 9);
    // The source goes first, so a copy that still shared its text would now read freed memory.
    f.reset();
    EXPECT_EQ(std::string(query_NumberType->format(CQL_FromFloat(1.5f), copy.get())), "    1.500");

    // Built by hand to get a record whose format is null; calloc clears the pointer, and only the
    // width is set.
    QueryFormat *bare = static_cast<QueryFormat *>(std::calloc(1, sizeof(QueryFormat)));
    bare->width = 4;
    Format bareCopy(QueryFormat_Copy(bare));
    // This record came from calloc in the test itself, so plain free releases it; the copy goes
    // through QueryFormat_Destroy.
    std::free(bare);
    ASSERT_TRUE(bareCopy);
    EXPECT_EQ(bareCopy->format, nullptr);
    EXPECT_EQ(bareCopy->width, 4);
    // A format without text still gives exactly its width.
    EXPECT_EQ(std::string(query_IntegerType->format(CQL_FromInt(1), bareCopy.get())).size(), 4u);
}

TEST(QueryType, ToStringAndToNumber) {
    EXPECT_STREQ(query_NullType->toString(CQL_FromInt(5)), "");
    EXPECT_STREQ(query_StringType->toString(str("hello")), "hello");
    EXPECT_STREQ(query_StringType->toString(0), "");
    EXPECT_STREQ(query_IntegerType->toString(CQL_FromInt(-7)), "-7");
    // No undefined test in toString: the stored number is printed.
    EXPECT_STREQ(query_IntegerType->toString(CQL_FromInt(2147483647)), "2147483647");
    EXPECT_STREQ(query_NumberType->toString(CQL_FromFloat(2.5f)), "2.50");

    EXPECT_EQ(query_NullType->toNumber(CQL_FromInt(3)), 0.0f);
    // The digits of a string are not parsed: "12" counts as 0.
    EXPECT_EQ(query_StringType->toNumber(str("12")), 0.0f);
    EXPECT_EQ(query_IntegerType->toNumber(CQL_FromInt(-12)), -12.0f);
    // 0.25 is exact in binary, so comparing floats for equality is sound here.
    EXPECT_EQ(query_NumberType->toNumber(CQL_FromFloat(0.25f)), 0.25f);
}

TEST(QueryType, StringCopyIsIndependentOthersKeepTheWord) {
    char text[] = "row";
    CQL_Value copy = query_StringType->copy(str(text));
    // Fatal on purpose: if the copy were the same pointer, the free below would be handed the
    // local array.
    ASSERT_NE(copy, str(text));
    text[0] = 'X';
    EXPECT_STREQ(static_cast<const char *>(CQL_ToPtr(copy)), "row");
    query_StringType->free(copy);
    // Zero is the undefined string, so copy must return it unchanged and free must accept it.
    EXPECT_EQ(query_StringType->copy(0), 0u);
    query_StringType->free(0);

    EXPECT_EQ(query_IntegerType->copy(CQL_FromInt(9)), CQL_FromInt(9));
    EXPECT_EQ(query_NumberType->copy(CQL_FromFloat(1.5f)), CQL_FromFloat(1.5f));
    EXPECT_EQ(query_NullType->copy(1234), 1234u);
}

TEST(QueryType, PrintWritesTheEnginesTextForm) {
    struct Case {
        const QueryType *type;
        CQL_Type engine;
        CQL_Value value;
    } cases[] = {
        {query_StringType, CQL_stringType, str("a b")},
        {query_IntegerType, CQL_integerType, CQL_FromInt(-31)},
        {query_NumberType, CQL_numberType, CQL_FromFloat(0.5f)},
    };
    for (const Case &c : cases) {
        // Cleared first, so that the check after the call can only succeed if print itself stored
        // the value there.
        cql_valueUnion = 0;
        std::string ours = captured([&](FILE *f) { c.type->print(c.value, f); });
        // Must come before the engine's own write below, so that it sees the effect of print
        // alone.
        EXPECT_EQ(cql_valueUnion, c.value) << c.type->name;
        std::string engine = captured([&](FILE *f) { c.engine->write(f, c.value); });
        EXPECT_EQ(ours, engine) << c.type->name;
        // Two empty outputs would compare equal, so this makes sure that something was written.
        EXPECT_FALSE(ours.empty()) << c.type->name;
    }
    EXPECT_EQ(captured([](FILE *f) { query_NullType->print(CQL_FromInt(3), f); }), "undef");
}

TEST(QueryType, SharedBufferHoldsTheLastResult) {
    Format f = make(query_IntegerType, "4");
    const char *first = query_IntegerType->format(CQL_FromInt(1), f.get());
    // The text has to be saved before the next call, which may overwrite the buffer; `first` is
    // not read again after that.
    std::string kept = first;
    const char *second = query_StringType->toString(str("a much longer text than before"));
    EXPECT_EQ(kept, "   1");
    EXPECT_STREQ(second, "a much longer text than before");
}

// Integer, string and number cells are formatted without printf when the
// format text is a plain "%Nd", "%-Ns" or "%W.Pf": the text must still be
// what printf makes of the format, padded to the width, or when longer cut
// (texts) or filled with '#' (integers and numbers), also when a
// format record's text and width disagree, for texts with flags, which must
// keep printf's meaning, and for numbers in a locale with a decimal comma.
TEST(QueryFormat, CellsAreWhatPrintfMakesOfTheFormat) {
    // Builds the expected cell with printf itself. For example, 42 through "%8d" is eight
    // characters long, so width 3 gives "###" and width 30 adds 22 blanks, while "abcdefghi"
    // through "%6s" at width 4 is cut to "abcd".
    auto reference = [](const char *format, auto value, int width) {
        // Large enough for the longest case, 3.4e38f through "%8.64f": 39 digits, a point and 64
        // decimals make 104 characters.
        char text[256];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        std::snprintf(text, sizeof text, format, value);
#pragma GCC diagnostic pop
        std::string s = text;
        const bool number = !std::is_same_v<decltype(value), const char *>;
        if (number && s.size() > static_cast<size_t>(width)) return std::string(static_cast<size_t>(width), '#');
        // Pads a short result and cuts a long one; only texts can still be too long at this point.
        s.resize(static_cast<size_t>(width), ' ');
        return s;
    };
    const char *integerFormats[] = {"%8d", "%1d", "%6d", "%d", "%12d", "%05d", "%-6d", "%+6d", "% 6d", "%6.3d"};
    // 2147483647 is left out because it is the undefined integer, which prints "undef" where
    // printf would print digits. The smallest int is written as a subtraction since 2147483648
    // does not fit an int.
    const int32_t integers[] = {0, 7, -7, 42, -42, 99999, 123456, -123456, 2147483646, -2147483647 - 1};
    const char *stringFormats[] = {"%-20s", "%-1s", "%-4s", "%-s", "%-9s", "%6s", "%.2s", "%-6.3s", "%s"};
    const char *strings[] = {"", "a", "abcd", "abcdefghi", "abcdefghijklmnopqrstuvwxyz", "with  blanks "};
    const int widths[] = {1, 3, 4, 6, 8, 11, 30};
    for (int width : widths) {
        for (const char *format : integerFormats)
            for (int32_t i : integers) {
                // The record lives on the stack and borrows a literal, so it must never reach
                // QueryFormat_Destroy. The cast only satisfies the member's type.
                QueryFormat fmt{const_cast<char *>(format), width};
                EXPECT_EQ(query_IntegerType->format(CQL_FromInt(i), &fmt), reference(format, i, width))
                    << format << " width " << width << " value " << i;
            }
        for (const char *format : stringFormats)
            for (const char *s : strings) {
                QueryFormat fmt{const_cast<char *>(format), width};
                EXPECT_EQ(query_StringType->format(str(s), &fmt), reference(format, s, width))
                    << format << " width " << width << " text \"" << s << "\"";
            }
    }
    const char *numberFormats[] = {"%8.0f",  "%6.2f",  "%1.2f",  "%10.3f", "%8.64f", "%.2f",
                                   "%08.2f", "%-8.2f", "%+6.2f", "%6.2e",  "%6.f"};
    const float inf = std::numeric_limits<float>::infinity();
    // 0.125, 0.375 and 2.5 are exact in binary and lie halfway between two results at two or no
    // decimals, so they show whether ties round as in printf. -0.0f must keep its sign, and
    // 16777217 is stored as 16777216, the nearest float. NaN and 2147483648.0f are absent since
    // they print "undef".
    const float numbers[] = {0.0f,     -0.0f, 0.125f,  0.375f,   2.5f,        -2.5f, 0.005f, 1234.5f,
                             3.14159f, 1e-7f, 3.4e38f, -1.5e20f, 16777217.0f, inf,   -inf};
    const int numberWidths[] = {1, 4, 6, 9, 40};
    // The reference text is made under the same locale as the cell, so both must use its decimal
    // sign.
    for (const char *locale : {"C", "de_DE.UTF-8"}) {
        if (!std::setlocale(LC_NUMERIC, locale)) continue; // not installed here
        for (int width : numberWidths)
            for (const char *format : numberFormats)
                for (float f : numbers) {
                    QueryFormat fmt{const_cast<char *>(format), width};
                    EXPECT_EQ(query_NumberType->format(CQL_FromFloat(f), &fmt),
                              reference(format, static_cast<double>(f), width))
                        << locale << " " << format << " width " << width << " value " << f;
                }
    }
    // The locale belongs to the whole process; left at a decimal comma, it would break tests run
    // later that expect a point, such as "  3.14".
    std::setlocale(LC_NUMERIC, "C");
}

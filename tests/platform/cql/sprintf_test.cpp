// sprintf_test.cpp - sprintf(spec, value): what each conversion writes, and
// every format or value that it refuses, as tables of cases.
#include "support.hpp"

namespace {

using cqltest::Engine;
using cqltest::output;
using cqltest::run;

// Runs short CQL texts through the engine and compares what sprintf writes, or how it fails, with
// two tables of cases. Accepted texts go through output(), which also expects that nothing was
// raised, and their printed text must match whole. Refused texts go through run(), which catches
// the exception and hands back its id, text and line for checking. The Engine fixture starts the
// engine before a test and ends it after, so the cases of one table share one engine and run in
// order.
struct Written {
    const char *text; // CQL text printing one sprintf result
    // The whole standard output of the text, compared for equality, so it ends with the newline
    // that print writes after its value.
    const char *expected;
};

TEST_F(Engine, SprintfWritesOneConversionAsPrintfDoes) {
    // Some cases need counting. The width covers the sign: -42 in %06d is a minus, three zeros and
    // 42. An integer has 32 bits, so -1 in %x gives eight f digits. The width of 4096 is the
    // largest one taken, checked against 4095 blanks and a 1 built another way; %.64f of 1.0 is 1
    // + 1 + 64 = 66 characters. The precision of %.2s cuts a string but leaves undef whole.
    const Written cases[] = {
        {R"(print(sprintf("%d", 42));)", "42\n"},
        {R"(print(sprintf("%i", -7));)", "-7\n"},
        {R"(print(sprintf("[%6d]", 42));)", "[    42]\n"},
        {R"(print(sprintf("[%-6d]", 42));)", "[42    ]\n"},
        {R"(print(sprintf("[%06d]", -42));)", "[-00042]\n"},
        {R"(print(sprintf("[%+d]", 5));)", "[+5]\n"},
        {R"(print(sprintf("[% d]", 5));)", "[ 5]\n"},
        {R"(print(sprintf("%.3d", 5));)", "005\n"},
        {R"(print(sprintf("%x", 255));)", "ff\n"},
        {R"(print(sprintf("%X", 255));)", "FF\n"},
        {R"(print(sprintf("%#x", 255));)", "0xff\n"},
        {R"(print(sprintf("%x", -1));)", "ffffffff\n"},
        {R"(print(sprintf("%o", 8));)", "10\n"},
        {R"(print(sprintf("%#o", 8));)", "010\n"},
        {R"(print(sprintf("%f", 1.5));)", "1.500000\n"},
        {R"(print(sprintf("%.2f", 3.14159));)", "3.14\n"},
        {R"(print(sprintf("%8.2f|", 3.14159));)", "    3.14|\n"},
        {R"(print(sprintf("%.1f", 2));)", "2.0\n"},
        {R"(print(sprintf("%e", 1234.5));)", "1.234500e+03\n"},
        {R"(print(sprintf("%.2e", 12));)", "1.20e+01\n"},
        {R"(print(sprintf("%g", 0.0001));)", "0.0001\n"},
        {R"(print(sprintf("%g", 1e20));)", "1e+20\n"},
        {R"(print(sprintf("%#.3g", 1));)", "1.00\n"},
        // Numbers are single precision: the digits past about seven show it.
        {R"(print(sprintf("%.10f", 0.1));)", "0.1000000015\n"},
        {R"(print(sprintf("%s", "text"));)", "text\n"},
        {R"(print(sprintf("[%-6s]", "ab"));)", "[ab    ]\n"},
        {R"(print(sprintf("%.2s", "abcdef"));)", "ab\n"},
        {R"(print(sprintf("%s", 1.5));)", "1.5\n"},
        {R"(print(sprintf("%s", true));)", "true\n"},
        {R"(print(sprintf("%s", [1, "a"]));)", "[1, a]\n"},
        {R"(let l = [7]; print(sprintf("%d", l[1]));)", "7\n"}, // a tagged value: the value inside
        {R"(print(sprintf("100%% of %d", 3));)", "100% of 3\n"},
        {R"(print(sprintf("%d%%", 50));)", "50%\n"},
        {R"(print(sprintf("%%%s%%", "x"));)", "%x%\n"},
        // An undefined value is written undef, padded as %s pads.
        {R"(print(sprintf("%d", undef));)", "undef\n"},
        {R"(let n: number = undef; print(sprintf("[%8.2f]", n));)", "[   undef]\n"},
        {R"(let i: integer = undef; print(sprintf("[%-7d]", i));)", "[undef  ]\n"},
        {R"(let s: string = undef; print(sprintf("%.2s", s));)", "undef\n"},
        {R"(print(sprintf("[%4096d]", 1) == "[" + sprintf("%4095s", "") + "1]");)", "true\n"},
        {R"(print(length(sprintf("%.64f", 1.0)));)", "66\n"},
        // A variable named format is still a variable.
        {R"(let format = "html"; print(format);)", "html\n"},
        {R"(let format: string = "%d"; print(sprintf(format, 3));)", "3\n"},
    };
    // EXPECT lets the loop go on after a mismatch, and the streamed text tells which case it was.
    for (const Written &c : cases) EXPECT_EQ(output(c.text), c.expected) << c.text;
}

struct Refused {
    // A bare sprintf call without print, since the error has to come from sprintf itself and no
    // result is looked at.
    const char *text;
    const char *reason; // part of the error text
};

TEST_F(Engine, SprintfRefusesFormatsAndValuesItCannotTake) {
    // Several cases sit one step past a limit that the test above accepts: width 4097 against
    // 4096, precision 65 against 64. The width of twenty digits is too large for an integer type
    // and must still be reported as above 4096, not wrap to a small number. %lld is reported by
    // its first l. Types convert one way: %.1f takes the integer 2, but %d does not take 1.5.
    const Refused cases[] = {
        {R"(sprintf("%n", 1);)", "has the conversion %n"},
        {R"(sprintf("%*d", 1);)", "has a * width or precision"},
        {R"(sprintf("%.*f", 1.0);)", "has a * width or precision"},
        {R"(sprintf("%ld", 1);)", "has the length modifier 'l'"},
        {R"(sprintf("%hd", 1);)", "has the length modifier 'h'"},
        {R"(sprintf("%lld", 1);)", "has the length modifier 'l'"},
        {R"(sprintf("%zd", 1);)", "has the length modifier 'z'"},
        {R"(sprintf("%Lf", 1.0);)", "has the length modifier 'L'"},
        {R"(sprintf("%d %d", 1);)", "has a second conversion"},
        {R"(sprintf("%s%s", "a");)", "has a second conversion"},
        {R"(sprintf("no conversion", 1);)", "has no conversion"},
        {R"(sprintf("", 1);)", "has no conversion"},
        {R"(sprintf("%", 1);)", "without its letter"},
        {R"(sprintf("%5", 1);)", "without its letter"},
        {R"(sprintf("%c", 65);)", "the unknown conversion 'c'"},
        {R"(sprintf("%u", 1);)", "the unknown conversion 'u'"},
        {R"(sprintf("%p", 1);)", "the unknown conversion 'p'"},
        {R"(sprintf("%4097d", 1);)", "a width above 4096"},
        {R"(sprintf("%99999999999999999999d", 1);)", "a width above 4096"},
        {R"(sprintf("%.65f", 1.0);)", "a precision above 64"},
        {R"(sprintf("%#d", 1);)", "the flag # with %d"},
        {R"(sprintf("%05s", "a");)", "the flag 0 with %s"},
        {R"(sprintf("%d", 1.5);)", "%d takes an integer, not a value of type number"},
        {R"(sprintf("%x", "12");)", "%x takes an integer, not a value of type string"},
        {R"(sprintf("%o", true);)", "%o takes an integer, not a value of type boolean"},
        {R"(sprintf("%f", "1.5");)", "%f takes an integer or a number, not a value of type string"},
        {R"(sprintf("%g", [1]);)", "%g takes an integer or a number, not a value of type list"},
        {R"(let s: string = undef; sprintf(s, 1);)", "the format of sprintf is undefined"},
    };
    for (const Refused &c : cases) {
        // Uses run(), not output(), because output() would count the expected error as a failure
        // of the test.
        cqltest::Outcome o = run(c.text);
        EXPECT_EQ(o.id, EX_CQL_RUNTIME) << c.text;
        // Looks for the reason anywhere in the message, so the wording around it may change
        // without breaking the case.
        EXPECT_NE(o.text.find(c.reason), std::string::npos) << c.text << "\nraised: " << o.text;
        // run() takes the line from a parser error record and leaves 0 when the exception has
        // none.
        EXPECT_EQ(o.line, 0) << c.text; // a run error, not a syntax error
    }
}

} // namespace

// Tests of the language: what texts print, which texts are syntax errors (and
// where), and the runtime errors of a run.
#include <pthread.h>
#include "support.hpp"

using namespace cqltest;

namespace {

// One whole program and the exact standard output it must give. Each print ends its value with a
// newline, so printed carries a trailing \n for every print that runs.
struct PrintCase {
    const char *text;
    const char *printed;
};

// How a case is named in test lists: the start of its text on one line,
// not the bytes of the struct (which held addresses that change per build).
void PrintTo(const PrintCase &c, std::ostream *os) {
    std::string t(c.text);
    if (t.size() > 48) t = t.substr(0, 48) + "...";
    for (char &ch : t)
        if (ch == '\n' || ch == '\t') ch = ' ';
    *os << t;
}

// Through Engine, every row gets its own CQL_Init and CQL_Terminate, so variables and functions
// defined by one row cannot reach the next.
class Language : public Engine, public testing::WithParamInterface<PrintCase> {};

TEST_P(Language, Prints) { EXPECT_EQ(output(GetParam().text), GetParam().printed) << GetParam().text; }

const PrintCase printCases[] = {
    // arithmetic: integers stay integers, a number on either side makes a number
    {"print(7 / 2); print(-7 / 2); print(7 % 3); print(2 + 3 * 4); print((2 + 3) * 4);", "3\n-3\n1\n14\n20\n"},
    {"print(7.0 / 2); print(1 + 0.5); print(2.5 * 2); print(1e3); print(0.1);", "3.5\n1.5\n5\n1000\n0.1\n"},
    {"print(5.5 % 2);", "1.5\n"},
    // Loops and assignments of operator values, in functions and at the top
    // level, and a return from inside a loop's body.
    {"function f(n: integer): integer { let i = 0; let x = 0.5; while (i < n) { if (i == 3) { return i * 10; }\n"
     "  x = x * 2.0; i = i + 1; } return integer(x); }\n"
     "print(f(5)); print(f(2)); let k = 0; while (k != 4) { k = k + 1; } print(k); while (k > 9) { print(\"no\"); }\n"
     "function g(s: string, n: integer): string { return s + string(n); } print(g(\"a\" + \"b\", f(1)));",
     "30\n2\n4\nab1\n"},
    // Number operators read constants, globals, locals and other nodes in
    // place; an undefined operand or a zero divisor gives the undefined number.
    {"let g = 2.5; let h = 0.5; let u: number = undef;\n"
     "function f(a: number, b: number): string { let z = 0.0;\n"
     "  return string(a + b) + \" \" + string(a - g) + \" \" + string(h * b) + \" \" + string(a / 0.5) + \" \" +\n"
     "    string(7.5 % a) + \" \" + string((a + b) * (a - b)) + \" \" + string(a / z) + \" \" + string(a % z) + \" \" +\n"
     "    string(u + a) + \" \" + string(b - u) + \" \" + string(g * h - 1.0 / 4.0); }\n"
     "print(f(3.0, 1.5)); print(g + h); print(g - 3.0); print(10.0 / g); print(g % h); print(u * 2.0); print(g / 0.0);",
     "4.5 0.5 0.75 6 1.5 6.75 undef undef undef undef 1\n3\n-0.5\n4\n0\nundef\nundef\n"},
    // undefined operands and division by zero give the undefined value
    {"let u: integer = undef; print(u + 1); print(1 / 0); print(1 % 0); print(1.0 / 0);",
     "undef\nundef\nundef\nundef\n"},
    {"let s: string = undef; print(s + \"x\"); print(\"a\" + \"b\");", "undef\nab\n"},
    // int32 wraps instead of overflowing; 2147483647 is the undefined integer
    {"print(2000000000 + 2000000000); print(2147483646 + 1); print(-2147483648 / -1);",
     "-294967296\nundef\n-2147483648\n"},
    {"print(-2147483648);", "-2147483648\n"},
    // comparisons with the type's order; integers meet numbers as numbers
    {"print(1 < 2); print(2 <= 1); print(1 == 1.0); print(\"a\" < \"b\"); print(\"b\" >= \"b\"); print(1 != 2);",
     "true\nfalse\ntrue\ntrue\ntrue\ntrue\n"},
    {"let u: integer = undef; print(u == undef); print(1 < u); print(u < 1);", "true\ntrue\nfalse\n"},
    {"print([1, \"a\"] == [1, \"a\"]); print([1] == [1.0]);", "true\nfalse\n"},
    // logic: an undefined boolean counts as false; and/or short-circuit
    {"let u: boolean = undef; print(u or true); print(u and true); print(not false); print(not u);",
     "true\nfalse\ntrue\nundef\n"},
    {"function p(s: string): boolean { print(s); return true; } print(false and p(\"no\")); print(true or p(\"no\"));",
     "false\ntrue\n"},
    // text forms
    {"print(string(3) + string(2.5) + string(true) + string(1e20));", "32.5true1e+20\n"},
    {"print([1, \"a\", [true, undef], 2.5]); print([]);", "[1, a, [true, undef], 2.5]\n[]\n"},
    {"let t: table = undef; let l: list = undef; print(t); print(l); print(string(undef));",
     "undef\nundef\nundef\n"},
    // conversions
    {"print(integer(\"12\")); print(integer(\" 7 \")); print(integer(\"x\")); print(integer(2.7)); print(integer(true));",
     "12\n7\nundef\n2\n1\n"},
    {"print(number(\"2.5\")); print(number(3)); print(boolean(\"true\")); print(boolean(0)); print(boolean(\"maybe\"));",
     "2.5\n3\ntrue\nfalse\nundef\n"},
    {"let l = [5, \"6\"]; print(integer(l[1]) + integer(l[2]));", "11\n"},
    // tests, length, typename
    {"let s: string = undef; print(isundef(s)); print(isnotundef(\"\")); print(isundef(undef));",
     "true\ntrue\ntrue\n"},
    {"print(length(\"abc\")); print(length([1, 2])); let s: string = undef; print(length(s));", "3\n2\nundef\n"},
    {"print(typename(1)); print(typename(2.5)); print(typename([1, \"x\"][2])); print(typename([1][5]));",
     "integer\nnumber\nstring\ntagged\n"},
    // lists: indexing from 1, out of range is the undefined tagged value
    {"let l = [10, 20]; print(l[1]); print(l[0]); print(l[3]); print(isundef(l[3]));", "10\nundef\nundef\ntrue\n"},
    {"let l = [1, \"two\", 3.5]; for e in l { print(typename(e) + \" \" + string(e)); }",
     "integer 1\nstring two\nnumber 3.5\n"},
    // lists are shared, not copied
    {"function first(l: list): tagged { return l[1]; } let a = [1]; let b = a; print(first(b));", "1\n"},
    // control flow, scopes, recursion, calls before the definition
    {"let i = 0; while (i < 3) { i = i + 1; if (i == 2) { print(\"two\"); } else if (i == 3) { print(\"three\"); } else { print(i); } }",
     "1\ntwo\nthree\n"},
    {"print(fact(10)); function fact(n: integer): integer { if (n <= 1) { return 1; } return n * fact(n - 1); }",
     "3628800\n"},
    {"let x = 1; { let x = 2; print(x); } print(x);", "2\n1\n"},
    {"function f(): integer { return g; } let g = 5; print(f());", "5\n"},
    {"function none(): integer { } print(none());", "undef\n"},
    {"function s(): string { let r = \"\"; let i = 0; while (i < 3) { let c = string(i); r = r + c; i = i + 1; } return r; } print(s());",
     "012\n"},
    {"print(\"a\"); return; print(\"b\");", "a\n"},
    {"function v(x: integer): void { if (x > 0) { print(x); return; } print(\"zero\"); } v(1); v(0);", "1\nzero\n"},
    // number parameters take integers; undef takes the parameter's type
    {"function half(x: number): number { return x / 2; } print(half(3)); print(half(undef));", "1.5\nundef\n"},
    // overloads of text functions by type and count
    {"function k(x: integer): string { return \"int\"; } function k(x: string): string { return \"str\"; } "
     "function k(x: integer, y: integer): string { return \"two\"; } print(k(1) + k(\"a\") + k(1, 2));",
     "intstrtwo\n"},
    // escapes and comments
    {"print(\"a\\tb\\\\c\\\"d\"); -- comment\n-- whole line\nprint(1);", "a\tb\\c\"d\n1\n"},
    {"let n: number = 2; print(n); let t: tagged = [1][1]; print(t);", "2\n1\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, Language, testing::ValuesIn(printCases));

// A program that must not parse, with the place and wording of its error. Line and column count
// from 1 within text alone; the print line that the test puts in front is not included.
struct ErrorCase {
    const char *text;
    int line, column;
    // Matched as a substring, so the wording around it may change without touching the table.
    const char *reason; // a part of the reason
};

void PrintTo(const ErrorCase &c, std::ostream *os) { *os << c.line << ':' << c.column << ' ' << c.reason; }

class SyntaxError : public Engine, public testing::WithParamInterface<ErrorCase> {};

TEST_P(SyntaxError, IsReportedWithItsPlaceAndNothingRuns) {
    const ErrorCase &c = GetParam();
    // Every text starts with a print: a syntax error anywhere means nothing runs.
    Outcome o = run(std::string("print(\"ran\");\n") + c.text);
    // The id separates a syntax error from a run-time one, and the empty output shows that the
    // leading print did not run, so the whole text is checked before its first statement executes.
    EXPECT_EQ(o.id, EX_PARSER) << c.text;
    EXPECT_EQ(o.output, "") << c.text;
    // The prefix occupies exactly one line, hence the + 1. It ends in a newline, so columns in the
    // row's own text are not shifted.
    EXPECT_EQ(o.line, c.line + 1) << c.text << ": " << o.text;
    EXPECT_EQ(o.column, c.column) << c.text << ": " << o.text;
    EXPECT_NE(o.text.find(c.reason), std::string::npos) << c.text << ": " << o.text;
}

const ErrorCase errorCases[] = {
    {"print(\"abc);", 1, 7, "unterminated string"},
    {"print(\"a\\qb\");", 1, 9, "unknown escape"},
    {"print(foo(1));", 1, 7, "unknown function 'foo'"},
    {"print(length(1));", 1, 7, "no function length(integer)"},
    {"let x = 1;\nx = \"s\";", 2, 5, "expected integer, found string"},
    {"let x = undef;", 1, 5, "needs a type"},
    {"undef;", 1, 1, "needs a type"},
    {"(undef);", 1, 2, "needs a type"},
    {"{ let a = 1; undef; }", 1, 14, "needs a type"},
    {"function f(): void { (undef); }", 1, 23, "needs a type"},
    {"let x: integer = \"a\";", 1, 18, "expected integer, found string"},
    {"print(y);", 1, 7, "unknown variable 'y'"},
    {"let x = 1; let x = 2;", 1, 16, "already defined"},
    {"print(2147483648);", 1, 7, "out of range"},
    {"print(1e40);", 1, 7, "out of range"},
    {"print(1 + \"a\");", 1, 9, "cannot take integer and string"},
    {"print(\"a\" - \"b\");", 1, 11, "cannot take string and string"},
    {"print(1 == \"a\");", 1, 9, "cannot compare integer with string"},
    {"if (1) { }", 1, 5, "condition of if"},
    {"let l = 5; print(l[1]);", 1, 19, "only a list or a table can be indexed"},
    {"function f(): integer { return; }", 1, 25, "must return a value"},
    {"function f(): void { return 1; }", 1, 22, "returns no value"},
    {"function f(x: integer): integer { return x; }\nfunction f(y: integer): integer { return y; }", 2, 10,
     "defined twice"},
    {"function f(x: Nothing): integer { return 1; }", 1, 15, "unknown type 'Nothing'"},
    {"{ function g(): void { } }", 1, 3, "only at the top level"},
    {"function f(): integer { return 1; ", 1, 23, "no closing '}'"},
    {"print(1) print(2);", 1, 10, "expected ';'"},
    {"let v = print(1);", 1, 9, "is void"},
    {"print(1 @ 2);", 1, 9, "unexpected character '@'"},
    {"for e in 5 { }", 1, 10, "the list or table of the for loop"},
    {"print(12abc);", 1, 7, "malformed number"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SyntaxError, testing::ValuesIn(errorCases));

TEST_F(Engine, SyntaxErrorRecordCarriesOffsetAndSourceName) {
    Outcome o = run("let a = 1;\n  print(b);", "q.cql");
    // Stops here on any other outcome, because the position fields then hold only the defaults of
    // Outcome.
    ASSERT_EQ(o.id, EX_PARSER);
    EXPECT_EQ(o.line, 2);
    // Two blanks and the six characters of "print(" precede b, so it is the ninth character of its
    // line.
    EXPECT_EQ(o.column, 9);
    EXPECT_EQ(o.offset, 19); // from 0: "let a = 1;\n" is 11 bytes, then 2 blanks and "print("
    // Outcome does not keep the source name, so this part calls CQL_Eval directly and inspects the
    // record itself.
    CIO_Input *in = StringInput_Create("print(;", "named.cql");
    try {
        CQL_Eval(in, 0, nullptr, nullptr);
        ADD_FAILURE() << "no syntax error";
    } catch (const query::kernel::Exception &e) {
        // A fatal check, since the next two lines dereference the record.
        ASSERT_NE(e.record(), nullptr);
        EXPECT_STREQ(e.record()->source, "named.cql");
        // The ';' stands where an argument is expected, after the six characters of "print(", and
        // offsets count from 0.
        EXPECT_EQ(e.record()->offset, 6);
    }
    CIO_InputDestroy(in);
}

TEST_F(Engine, DeepNestingAndLongChainsAreErrorsNotCrashes) {
    // Far beyond the nesting limit, so the parser has to give up with an error instead of
    // recursing until the stack is gone.
    std::string nested = "print(" + std::string(5000, '(') + "1" + std::string(5000, ')') + ");";
    EXPECT_EQ(run(nested).id, EX_PARSER);
    // A chain opens no brackets, so bracket depth alone would not stop it. The 20,000 operators
    // here must be refused and the 500 below must work; the limit on chains lies between the two.
    std::string chain = "print(1";
    for (int i = 0; i < 20000; ++i) chain += "+1";
    EXPECT_EQ(run(chain + ");").id, EX_PARSER);
    // Blocks are statements rather than expressions, so this checks that their nesting is bounded
    // too.
    std::string blocks = std::string(3000, '{') + std::string(3000, '}');
    EXPECT_EQ(run(blocks).id, EX_PARSER);
    // A moderately long chain is fine.
    std::string ok = "print(0";
    for (int i = 0; i < 500; ++i) ok += "+1";
    EXPECT_EQ(output(ok + ");"), "500\n");
}

// Lists, parentheses and calls nest 200 deep each; one more is a syntax
// error naming the spot. On a thread with a small stack the parser stops with
// the same error before its stack runs out.
TEST_F(Engine, NestingLimitsAreTwoHundredLevels) {
    auto nested = [](const std::string &open, const std::string &inner, const std::string &close, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += open;
        s += inner;
        for (int i = 0; i < n; ++i) s += close;
        return s;
    };
    EXPECT_EQ(output("let l = " + nested("[", "1", "]", 200) + "; print(length(l));"), "1\n");
    EXPECT_EQ(output("print(" + nested("(", "7", ")", 199) + ");"), "7\n");
    EXPECT_EQ(output("function f(x: integer): integer { return x; }\nprint(" + nested("f(", "3", ")", 199) + ");"),
              "3\n");
    EXPECT_EQ(output("let l = [1]; print(" + nested("l[integer(", "1", ")]", 99) + ");"), "1\n");
    for (const std::string &text :
         {"let l = " + nested("[", "1", "]", 201) + ";", "print(" + nested("(", "7", ")", 201) + ");"}) {
        Outcome o = run(text);
        EXPECT_EQ(o.id, EX_PARSER) << text.substr(0, 40);
        EXPECT_NE(o.text.find("nested too deeply"), std::string::npos) << o.text;
    }
    struct Result {
        std::string text;
        int id = -1;
    } result;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 64 * 1024);
    pthread_t thread;
    auto body = [](void *arg) -> void * {
        auto *r = static_cast<Result *>(arg);
        CIO_Input *in = StringInput_Create(r->text.c_str(), "small.cql");
        try {
            query::kernel::Frame frame;
            CQL_Parse(in);
            r->id = 0;
        } catch (const query::kernel::Exception &e) {
            r->id = e.id();
        }
        CIO_InputDestroy(in);
        return nullptr;
    };
    result.text = "let l = " + nested("[", "1", "]", 200) + ";";
    ASSERT_EQ(pthread_create(&thread, &attr, body, &result), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    EXPECT_EQ(result.id, EX_PARSER);
}

// Lists nested 300,000 deep at run time are freed, compared and read without
// exhausting the C stack.
TEST_F(Engine, DeeplyNestedRuntimeListsAreFreedAndCompared) {
    // Both lists start as [1]. One step up, [[1]] is a prefix of [[1], 2], and the shorter sorts
    // first, which decides l < m at every outer level. For m < [m] the descent ends with the
    // integer 1 against the list [1], and the integer sorts first. l == n compares one shared list
    // with itself, while l == [l] differs only at the very bottom, so it has to walk the full
    // depth.
    EXPECT_EQ(output("let l = [1]; let m = [1]; let i = 0;\n"
                     "while (i < 300000) { l = [l]; m = [m, 2]; i = i + 1; }\n"
                     "let n = l;\n"
                     "print(l == n); print(l == [l]); print(m < [m]); print(l < m); print(m < l);\n"
                     "print(typename(l[1])); for x in l { print(typename(x)); }\n"
                     "l = [1]; print(l);"),
              "true\nfalse\ntrue\ntrue\nfalse\nlist\nlist\n[1]\n");
}

TEST_F(Engine, RunawayRecursionIsARuntimeError) {
    Outcome o = run("function f(n: integer): integer { return f(n + 1) + 1; }\nprint(f(0));");
    EXPECT_EQ(o.id, EX_CQL_RUNTIME);
    EXPECT_NE(o.text.find("nested too deeply"), std::string::npos) << o.text;
    // The engine is usable afterwards.
    EXPECT_EQ(
        output("function g(n: integer): integer { if (n == 0) { return 0; } return 1 + g(n - 1); } print(g(500));"),
        "500\n");
}

TEST_F(Engine, RunParametersReachTheText) {
    const char *names[] = {"limit", "name"};
    const char *values[] = {"20", "x"};
    Outcome o =
        run("let limit: integer = integer(param(\"limit\"));\nif (isundef(limit)) { limit = 10; }\n"
            "print(limit); print(param(\"name\")); print(param(\"other\"));",
            "q.cql", 2, names, values);
    EXPECT_EQ(o.id, 0) << o.text;
    EXPECT_EQ(o.output, "20\nx\nundef\n");
    EXPECT_EQ(
        run("let limit: integer = integer(param(\"limit\")); if (isundef(limit)) { limit = 10; } print(limit);")
            .output,
        "10\n");
}

TEST_F(Engine, RuntimeErrorsNameTheTextLineAndFile) {
    Outcome o = run("print(1);\nlet t = load(\"/nonexistent/dir/t.tsv\");", "q.cql");
    EXPECT_EQ(o.id, EX_CQL_RUNTIME);
    EXPECT_EQ(o.output, "1\n"); // what ran before the error stays done
    EXPECT_NE(o.text.find("q.cql:2:9"), std::string::npos) << o.text;
    EXPECT_NE(o.text.find("/nonexistent/dir/t.tsv"), std::string::npos) << o.text;
    // An error in a later argument: the string argument already made is freed once.
    o =
        run("function g(s: string, l: list): integer { return length(s); }\nlet u: list = undef;\n"
            "print(g(\"x\" + \"y\", append(u, 1)));",
            "q.cql");
    EXPECT_EQ(o.id, EX_CQL_RUNTIME);
    EXPECT_NE(o.text.find("q.cql:3:"), std::string::npos) << o.text;
    o = run("let t = sql(\"SELEC 1\");", "q.cql");
    EXPECT_EQ(o.id, EX_CQL_RUNTIME);
    EXPECT_NE(o.text.find("SQL error"), std::string::npos) << o.text;
    EXPECT_NE(o.text.find("q.cql:1:9"), std::string::npos) << o.text;
}

TEST_F(Engine, GlobalsOutliveTheRunUntilTheNextOne) {
    // "x" + "y" makes the string at run time, so the check below reads a computed value rather
    // than a literal of the text.
    EXPECT_EQ(run("let count = 3; let name = \"x\" + \"y\"; let l = [1, 2]; { let inner = 1; }").id, 0);
    CQL_Value v = 0;
    // The lookup returns the variable's type and writes its value to v, or returns nullptr for an
    // unknown name. Read v before the next run, as that run drops the globals.
    EXPECT_EQ(CQL_GetGlobalVariable("count", &v), CQL_integerType);
    EXPECT_EQ(CQL_ToInt(v), 3);
    EXPECT_EQ(CQL_GetGlobalVariable("name", &v), CQL_stringType);
    EXPECT_STREQ(static_cast<const char *>(CQL_ToPtr(v)), "xy");
    EXPECT_EQ(CQL_GetGlobalVariable("l", &v), CQL_listType);
    EXPECT_EQ(static_cast<CQL_List *>(CQL_ToPtr(v))->count, 2u);
    EXPECT_EQ(CQL_GetGlobalVariable("inner", &v), nullptr); // block variables are not globals
    EXPECT_EQ(CQL_GetGlobalVariable("missing", &v), nullptr);
    // Globals of a run that failed at run time stay readable too.
    EXPECT_EQ(run("let before = 1; let t = load(\"/nonexistent.tsv\"); let after = 2;").id, EX_CQL_RUNTIME);
    EXPECT_EQ(CQL_GetGlobalVariable("before", &v), CQL_integerType);
    // count belongs to the first run, and the failed run replaced its globals although it did not
    // finish.
    EXPECT_EQ(CQL_GetGlobalVariable("count", &v), nullptr);
    // The next run drops them even when it does not parse.
    EXPECT_EQ(run("print(").id, EX_PARSER);
    EXPECT_EQ(CQL_GetGlobalVariable("before", &v), nullptr);
}

TEST_F(Engine, ParseChecksWithoutRunning) {
    CIO_Input *in = StringInput_Create("print(\"x\");", "p.cql");
    testing::internal::CaptureStdout();
    CQL_Parse(in);
    // The text is valid and would print x, so empty output shows that parsing executes nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    CIO_InputDestroy(in);
    in = StringInput_Create("print(x);", "p.cql");
    // The grammar of this text is correct; only the name x is undefined. Parsing alone therefore
    // resolves names as well.
    EXPECT_THROW(CQL_Parse(in), query::kernel::Exception);
    CIO_InputDestroy(in);
}

} // namespace

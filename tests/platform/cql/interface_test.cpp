// Tests of the engine's interface: type descriptors, declared functions and
// their calling convention, laziness, overloads, lists by reference, abort
// and its catch inside a handler, coordinates, function lookup and calls with
// values, interface functions, lists and tagged values.
#include "support.hpp"

#include <cmath>
#include <vector>

using namespace cqltest;

namespace {

std::vector<std::string> calls; // what handlers saw, in order
// Numbers the calls of hAnswer, so the first one writes "answer1" and the second "answer2". It is
// shared by the tests of this process, so the fixture sets it back to 0.
int answerRound = 0;

// Reads a string value without taking it over: the caller still frees v. A null value becomes the
// text "(null)", since a std::string cannot be built from a null pointer.
std::string text(CQL_Value v) { return v ? static_cast<const char *>(CQL_ToPtr(v)) : "(null)"; }

// ---- handlers

CQL_Value hNone() { return 0; }
CQL_Value hNoneArg(CQL_Expr *) { return 0; } // evaluates nothing

// With three arguments the handler gets one array of expressions, not a parameter for each. Each
// argument is evaluated once, turned into text by its own type, and released before the next, so
// cat("a", 1 + 1, 2.5) gives "a" + "2" + "2.5" = "a22.5".
CQL_Value hConcat3(CQL_Expr **args) {
    std::string r;
    for (int i = 0; i < 3; ++i) {
        CQL_Value v = CQL_ExprEval(args[i]);
        char *s = CQL_ExprGetType(args[i])->toText(v);
        r += s;
        std::free(s);
        CQL_ExprFreeValue(args[i], v);
    }
    // The result has to be a heap copy, because r and its buffer end with this function.
    return CQL_ExprMakeReturnValue(CQL_stringType, CQL_FromPtr(strdup(r.c_str())));
}

// Two arguments arrive as two separate parameters. The factor 10 makes their order visible:
// pair(3, 4) gives 34, and swapped arguments would give 43.
CQL_Value hPair(CQL_Expr *a, CQL_Expr *b) {
    CQL_Value x = CQL_ExprEval(a), y = CQL_ExprEval(b);
    int32_t r = CQL_ToInt(x) * 10 + CQL_ToInt(y);
    CQL_ExprFreeValue(a, x);
    CQL_ExprFreeValue(b, y);
    return CQL_ExprMakeReturnValue(CQL_integerType, CQL_FromInt(r));
}

// Records the type of its argument, as a selection setter does.
CQL_Value hSelect(CQL_Expr *e) {
    CQL_Value v = CQL_ExprEval(e);
    CQL_Type t = CQL_ExprGetType(e);
    std::string what = t->name;
    // A tagged argument also records the type held inside it, so [7][1] gives "tagged/integer",
    // while an index past the end gives "tagged/void/undef" together with the test below.
    if (t == CQL_taggedType) what += std::string("/") + CQL_TaggedGetType(v)->name;
    if (t->isNull(v)) what += "/undef";
    calls.push_back(what);
    CQL_ExprFreeValue(e, v);
    return 0;
}

CQL_Value hCount(CQL_Expr *a, CQL_Expr *b) {
    (void)a;
    (void)b;
    // The arguments are left unevaluated, as the record only has to show which overload of Count
    // was chosen.
    calls.push_back("two");
    return 0;
}
CQL_Value hCountOne(CQL_Expr *) {
    calls.push_back("one");
    return 0;
}

// Writes an answer into the list it was given, in place: (prompt, value)
// becomes (prompt, answer, value).
CQL_Value hAnswer(CQL_Expr *e) {
    std::string answer = "answer" + std::to_string(++answerRound);
    CQL_Value v = CQL_ExprEval(e);
    CQL_List *items = static_cast<CQL_List *>(CQL_ToPtr(v));
    // An undefined list arrives as a null pointer, and the check on items makes the loop do
    // nothing then.
    for (unsigned i = 0; items && i < items->count; ++i) {
        // This is the inner list itself, not a copy, so the changes below are seen through each
        // variable of the text that shares it.
        CQL_List *line = static_cast<CQL_List *>(CQL_ToPtr(items->elements[i]->value));
        CQL_ListInsert(line, 2, CQL_ListElementMake(CQL_stringType, CQL_FromPtr(strdup(answer.c_str()))));
        // Drops the old answer that the insertion pushed to position 3. ["Name", "x"] grows to
        // three elements and is kept, while ["Size", "1", "0"] becomes [Size, answer1, 1, 0] and
        // then [Size, answer1, 0]. A removed element belongs to the caller, so it is deleted here.
        if (line->count > 3) CQL_ListElementDelete(CQL_ListRemove(line, 3));
    }
    CQL_ExprFreeValue(e, v);
    return 0;
}

// There is no return statement because CQL_Abort leaves by an exception, which hGuarded can catch
// as a query::kernel::Exception.
CQL_Value hStop() { CQL_Abort(); }

// Evaluates its argument inside a frame of its own and turns an abort into
// false, as a handler that must not stop the run does.
CQL_Value hGuarded(CQL_Expr *e) {
    // The frame is declared outside the try block because the catch block still needs it to take
    // note of the exception.
    query::kernel::Frame frame;
    try {
        CQL_Value v = CQL_ExprEval(e);
        CQL_ExprFreeValue(e, v);
        return 1;
    } catch (const query::kernel::Exception &x) {
        frame.caught(x);
        calls.push_back("caught " + std::to_string(x.id()));
        return 0;
    }
}

CQL_Value hWhere() {
    int line = 0, column = 0;
    int rc = CQL_GetCurrentCoord(&line, &column);
    calls.push_back(std::to_string(rc) + " " + std::to_string(line) + ":" + std::to_string(column));
    return 0;
}

// The argument is evaluated first and may run calls with coordinates of their own. hWhere then
// shows whether the current coordinate has returned to this call, and not stayed at the last inner
// one.
CQL_Value hWhereThen(CQL_Expr *e) {
    CQL_Value v = CQL_ExprEval(e);
    CQL_ExprFreeValue(e, v);
    return hWhere();
}

CQL_Value hPosName(CQL_Expr *e) {
    CQL_Value v = CQL_ExprEval(e);
    std::string r = "pos:" + take(posToText(v));
    CQL_ExprFreeValue(e, v);
    return CQL_FromPtr(strdup(r.c_str()));
}
CQL_Value hPosIsUndef(CQL_Expr *e) {
    CQL_Value v = CQL_ExprEval(e);
    calls.push_back("pos isundef");
    CQL_ExprFreeValue(e, v);
    // Only the bits of v are compared here, so this works after the value has been released;
    // nothing is read through it.
    return v == 0;
}
CQL_Value hPosMake(CQL_Expr *e) {
    CQL_Value v = CQL_ExprEval(e);
    // The null check keeps an undefined string away from text(), which would hand the word
    // "(null)" to the position parser. The position is made before v is released, as text() reads
    // from v.
    CQL_Value r = v ? posFromText(text(v).c_str()) : 0;
    CQL_ExprFreeValue(e, v);
    return r;
}

CQL_Value hHalf(CQL_Expr *e) {
    CQL_Value v = CQL_ExprEval(e);
    float f = CQL_ToFloat(v) / 2;
    CQL_ExprFreeValue(e, v);
    return CQL_FromFloat(f);
}

// An interface function receives plain values, not expressions to evaluate. The result is 1 for
// equal positions; for different ones it is -1 when the third argument is set and 0 when it is
// null.
CQL_Value hCompare(const CQL_Value *args) { return CQL_FromInt(posEqual(args[0], args[1]) ? 1 : args[2] ? -1 : 0); }

// Runs another text in the middle of a run.
CQL_Value hNested(CQL_Expr *e) {
    CQL_Value v = CQL_ExprEval(e);
    CIO_Input *in = StringInput_Create(text(v).c_str(), "inner.cql");
    CQL_ExprFreeValue(e, v);
    try {
        CQL_Eval(in, 0, nullptr, nullptr);
    } catch (...) {
        // The input is destroyed on this path as well, and the rethrow passes the inner error on,
        // so a syntax error in the inner text ends the outer run with the same code.
        CIO_InputDestroy(in);
        throw;
    }
    CIO_InputDestroy(in);
    return 0;
}

// The count is taken from the list of types, so the two cannot disagree; an empty list declares a
// function without arguments.
void declare(CQL_Handler h, const char *name, CQL_Type result, std::vector<CQL_Type> args) {
    CQL_DeclareFunction(h, name, result, static_cast<int>(args.size()), args.data());
}

// Fixture for tests that declare handlers. The record of calls is a global that the tests compare
// as a whole, so entries left by an earlier test would make a later one fail.
class Interface : public Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        calls.clear();
        answerRound = 0;
        CQL_DeclareType(posType);
    }
};

TEST(TypeDescriptors, HaveTheSharedLayoutWithWriteAsFourthEntry) {
    for (CQL_Type t : {CQL_voidType, CQL_booleanType, CQL_integerType, CQL_numberType, CQL_stringType, CQL_listType,
                       CQL_tableType, CQL_taggedType}) {
        // Views the descriptor as a plain array of pointers, which ties the test to the position
        // of its fields: name at index 0 and write at index 3.
        void *const *entries = reinterpret_cast<void *const *>(t);
        EXPECT_EQ(entries[0], static_cast<const void *>(t->name));
        EXPECT_EQ(entries[3], reinterpret_cast<void *>(t->write)) << t->name;
        EXPECT_EQ(CQL_TypeByName(t->name), t);
        // Indexes 2 to 12 must be filled in. Index 1 is not checked, and the message counts
        // entries from 1.
        for (int i = 2; i < 13; ++i) EXPECT_NE(entries[i], nullptr) << t->name << " entry " << i + 1;
    }
}

// One value with its expected text. The type is kept as the address of the descriptor variable, so
// the test has to dereference it first.
struct TextCase {
    CQL_Type *type;
    CQL_Value value;
    const char *text;
};

TEST(TypeDescriptors, TextFormsAndUndefinedValues) {
    const TextCase cases[] = {
        {&CQL_integerType, CQL_FromInt(-42), "-42"},
        {&CQL_integerType, CQL_FromInt(CQL_INTEGER_UNDEF), "undef"},
        {&CQL_numberType, CQL_FromFloat(2.5f), "2.5"},
        {&CQL_numberType, CQL_FromFloat(CQL_NUMBER_UNDEF), "undef"},
        {&CQL_numberType, CQL_FromFloat(std::nanf("")), "undef"},
        {&CQL_booleanType, 1, "true"},
        {&CQL_booleanType, 0, "false"},
        {&CQL_booleanType, CQL_BOOL_UNDEF, "undef"},
        {&CQL_stringType, 0, "undef"},
        {&CQL_voidType, 0, "undef"},
        {&CQL_listType, 0, "undef"},
        {&CQL_tableType, 0, "undef"},
        {&CQL_taggedType, 0, "undef"},
    };
    // toText and write have to agree on the same text, and isNull has to be true exactly for the
    // rows whose text is "undef".
    for (const TextCase &c : cases) {
        CQL_Type t = *c.type;
        EXPECT_EQ(take(t->toText(c.value)), c.text) << t->name;
        char *buf = nullptr;
        size_t len = 0;
        FILE *out = open_memstream(&buf, &len);
        t->write(out, c.value);
        // The stream must be closed before buf and len are read, as open_memstream only brings
        // them up to date on a flush or close. The buffer then belongs to the caller, hence the
        // free below.
        std::fclose(out);
        EXPECT_EQ(std::string(buf, len), c.text) << t->name;
        std::free(buf);
        bool undef = std::string(c.text) == "undef";
        EXPECT_EQ(t->isNull(c.value) != 0, undef) << t->name;
        EXPECT_EQ(t->isNull(t->nullValue()), 1) << t->name;
    }
}

TEST(TypeDescriptors, FromTextEqualityOrderCopy) {
    EXPECT_EQ(CQL_ToInt(CQL_integerType->fromText("17")), 17);
    // Trailing characters make the whole text undefined; the leading 17 is not kept.
    EXPECT_TRUE(CQL_integerType->isNull(CQL_integerType->fromText("17x")));
    EXPECT_EQ(CQL_ToFloat(CQL_numberType->fromText("0.25")), 0.25f);
    EXPECT_EQ(CQL_booleanType->fromText("false"), 0u);
    // A word other than a boolean one gives the undefined boolean, which differs from false.
    EXPECT_EQ(CQL_booleanType->fromText("yes"), static_cast<CQL_Value>(CQL_BOOL_UNDEF));
    CQL_Value s = CQL_stringType->fromText("abc");
    CQL_Value c = CQL_stringType->copy(s);
    EXPECT_NE(s, c);
    EXPECT_TRUE(CQL_stringType->equal(s, c));
    EXPECT_EQ(cql_valueUnion, c); // value-producing operations leave their result there
    CQL_Value b = CQL_stringType->fromText("abd");
    EXPECT_TRUE(CQL_stringType->lessThan(s, b));
    EXPECT_FALSE(CQL_stringType->lessThan(b, s));
    // Undefined values are equal to each other and sort last.
    EXPECT_TRUE(CQL_stringType->equal(0, 0));
    EXPECT_FALSE(CQL_stringType->equal(s, 0));
    EXPECT_TRUE(CQL_stringType->lessThan(s, 0));
    EXPECT_FALSE(CQL_stringType->lessThan(0, s));
    // A plain float comparison says NaN differs from everything, itself included. The type's own
    // equality treats both forms as the undefined number.
    EXPECT_TRUE(CQL_numberType->equal(CQL_FromFloat(std::nanf("")), CQL_FromFloat(CQL_NUMBER_UNDEF)));
    EXPECT_TRUE(CQL_integerType->lessThan(CQL_FromInt(5), CQL_FromInt(CQL_INTEGER_UNDEF)));
    for (CQL_Value v : {s, c, b}) CQL_stringType->free(v);
}

TEST(TypeDescriptors, DeclaringATypeBeforeInitAndTwiceIsHarmless) {
    CQL_DeclareType(posType);
    CQL_Init();
    CQL_DeclareType(posType);
    CQL_Init();
    EXPECT_EQ(CQL_TypeByName("FilePosition"), posType);
    CQL_SubselectTypeDeclare(posType);
    CQL_ListElementTypeDeclare(posType);
    CQL_TaggedValueTypeDeclare(posType);
    CQL_GroupTypeDeclare(posType);
    Outcome o = run("let p: FilePosition = undef; print(p);");
    EXPECT_EQ(o.id, 0) << o.text;
    EXPECT_EQ(o.output, "undef\n");
    CQL_Terminate();
    // Terminating drops the type from the lookup by name, although the descriptor posType itself
    // still exists.
    EXPECT_EQ(CQL_TypeByName("FilePosition"), nullptr);
}

TEST_F(Interface, HandlersGetExpressionsByArgumentCount) {
    declare(CQL_HANDLER(hConcat3), "cat", CQL_stringType, {CQL_stringType, CQL_integerType, CQL_numberType});
    declare(CQL_HANDLER(hPair), "pair", CQL_integerType, {CQL_integerType, CQL_integerType});
    declare(CQL_HANDLER(hNone), "nothing", CQL_voidType, {});
    EXPECT_EQ(output("print(cat(\"a\", 1 + 1, 2.5)); print(pair(3, 4)); nothing();"), "a22.5\n34\n");
}

TEST_F(Interface, AHandlerThatEvaluatesNothingEvaluatesNothing) {
    declare(CQL_HANDLER(hNoneArg), "skip", CQL_booleanType, {CQL_stringType});
    // The text "evaluated" must not appear, as skip never evaluates its argument. "once" appears
    // twice: loud prints it, and the outer print shows the returned value.
    EXPECT_EQ(output("function loud(s: string): string { print(s); return s; }\n"
                     "print(skip(loud(\"evaluated\"))); print(loud(\"once\"));"),
              "false\nonce\nonce\n");
}

TEST_F(Interface, OverloadsByTypeAndCountAndPromotion) {
    for (CQL_Type t : {CQL_integerType, CQL_numberType, CQL_stringType, CQL_taggedType, posType})
        declare(CQL_HANDLER(hSelect), "Select", CQL_voidType, {t});
    declare(CQL_HANDLER(hCountOne), "Count", CQL_voidType, {CQL_stringType});
    declare(CQL_HANDLER(hCount), "Count", CQL_voidType, {CQL_stringType, CQL_stringType});
    declare(CQL_HANDLER(hHalf), "Half", CQL_numberType, {CQL_numberType});
    // A repeated declaration is ignored.
    declare(CQL_HANDLER(hCount), "Count", CQL_voidType, {CQL_stringType});
    Outcome o = run(
        "Select(1); Select(2.5); Select(\"s\"); Select([7][1]); let p: FilePosition = undef; Select(p);\n"
        "Count(\"a\"); Count(\"a\", \"b\"); print(Half(3));");
    ASSERT_EQ(o.id, 0) << o.text;
    EXPECT_EQ(o.output, "1.5\n");
    // The entry "one" also proves that the repeated declaration had no effect: if hCount had
    // replaced hCountOne, Count("a") would have recorded "two". Half(3) shows the promotion, with
    // the integer 3 reaching a number parameter and giving 1.5.
    std::vector<std::string> want{"integer", "number", "string", "tagged/integer", "FilePosition/undef",
                                  "one",     "two"};
    EXPECT_EQ(calls, want);
}

TEST_F(Interface, DeclaredFunctionsOfEngineNamesWinOnExactType) {
    declare(CQL_HANDLER(hPosName), "string", CQL_stringType, {posType});
    declare(CQL_HANDLER(hPosIsUndef), "isundef", CQL_booleanType, {posType});
    declare(CQL_HANDLER(hPosMake), "FilePosition", posType, {CQL_stringType});
    Outcome o = run(
        "let p = FilePosition(\"a.c 10-20\");\nprint(string(p)); print(string(5)); print(isundef(p));"
        " print(isundef(5)); print(p); print(typename(p));");
    ASSERT_EQ(o.id, 0) << o.text;
    EXPECT_EQ(o.output, "pos:a.c 10-20\n5\nfalse\nfalse\na.c 10-20\nFilePosition\n");
    // A single entry means that isundef(p) reached the declared handler, while isundef(5) stayed
    // with the engine's own function.
    EXPECT_EQ(calls, std::vector<std::string>{"pos isundef"});
}

TEST_F(Interface, ListsReachHandlersByReference) {
    declare(CQL_HANDLER(hAnswer), "ask", CQL_voidType, {CQL_listType});
    // The second call goes through the name same, yet the change shows in items, as both name one
    // list. In that round [Name, answer1, x] becomes [Name, answer2, answer1, x], and position 3
    // is removed again.
    Outcome o = run(
        "let items = [[\"Name\", \"x\"], [\"Size\", \"1\", \"0\"]];\nlet same = items;\n"
        "ask(items); print(items); print(same); ask(same); print(items);");
    ASSERT_EQ(o.id, 0) << o.text;
    EXPECT_EQ(o.output,
              "[[Name, answer1, x], [Size, answer1, 0]]\n[[Name, answer1, x], [Size, answer1, 0]]\n"
              "[[Name, answer2, x], [Size, answer2, 0]]\n");
}

TEST_F(Interface, AbortStopsTheRunAndTheEngineStaysUsable) {
    declare(CQL_HANDLER(hStop), "stop", CQL_voidType, {});
    Outcome o = run(
        "function deep(s: string): integer { let t = s + \"!\"; stop(); return 1; }\n"
        "print(\"before\"); print(deep(\"x\")); print(\"after\");");
    EXPECT_EQ(o.id, EX_CQL_EVAL);
    EXPECT_EQ(o.output, "before\n");
    // The abort left deep while its local string t was alive, so this run works with strings again
    // to show that the engine still evaluates them.
    EXPECT_EQ(output("let s = \"still \"; print(s + \"fine\");"), "still fine\n");
}

TEST_F(Interface, AHandlerMayCatchAnAbortAndTheRunGoesOn) {
    declare(CQL_HANDLER(hStop), "stop", CQL_voidType, {});
    declare(CQL_HANDLER(hGuarded), "guarded", CQL_booleanType, {CQL_integerType});
    // Remembered so that the end of the test can check that the catch in the handler left the
    // exception state at the same point.
    void *lockBefore = _exception_CurLock;
    // inner calls itself with n = 3, 2, 1 and 0 before it stops, so the abort crosses four calls
    // of the text below the handler. outer then goes on with its own argument intact and returns
    // "k" + "false". The last guarded(1) has nothing to catch and adds no record.
    Outcome o = run(
        "function inner(s: string, n: integer): integer { let t = s + \"x\"; if (n == 0) { stop(); }"
        " return inner(t, n - 1); }\n"
        "function outer(a: string): string { let ok = guarded(inner(a, 3)); return a + string(ok); }\n"
        "let kept = \"k\";\nprint(outer(kept)); print(kept); print(guarded(1));");
    EXPECT_EQ(o.id, 0) << o.text;
    EXPECT_EQ(o.output, "kfalse\nk\ntrue\n");
    EXPECT_EQ(calls, std::vector<std::string>{"caught 2"});
    EXPECT_EQ(_exception_CurLock, lockBefore);
}

TEST_F(Interface, CurrentCoordinateIsTheCallBeingEvaluated) {
    declare(CQL_HANDLER(hWhere), "where", CQL_voidType, {});
    declare(CQL_HANDLER(hWhereThen), "whereAfter", CQL_voidType, {CQL_integerType});
    Outcome o = run("where();\n  whereAfter(f());\nfunction f(): integer {\n    where(); return 1; }");
    ASSERT_EQ(o.id, 0) << o.text;
    std::vector<std::string> want{"0 1:1", "0 4:5", "0 2:3"};
    EXPECT_EQ(calls, want);
    int line = -1, column = -1;
    // Between runs no call is being evaluated, so the status is not 0.
    EXPECT_NE(CQL_GetCurrentCoord(&line, &column), 0);
}

TEST_F(Interface, FunctionsAreFoundAndCalledWithValues) {
    declare(CQL_HANDLER(hPosName), "URLString", CQL_stringType, {posType});
    declare(CQL_HANDLER(hHalf), "Half", CQL_numberType, {CQL_numberType});
    ASSERT_EQ(run("function Greet(who: string, n: number): string { return \"hi \" + who + string(n); }\n"
                  "function Open(l: list): boolean { return length(l) > 1; }")
                  .id,
              0);
    CQL_Type result = nullptr;
    CQL_Type ss[] = {CQL_stringType, CQL_integerType};
    // The lookup accepts an integer for the number parameter n, as a call in a text does. The
    // integer 2 passed below is promoted and printed as "2".
    CQL_Function *greet = CQL_GetFunctionHandler("Greet", &result, 2, ss);
    ASSERT_NE(greet, nullptr);
    EXPECT_EQ(result, CQL_stringType);
    CQL_Value who = CQL_FromPtr(strdup("you"));
    CQL_Value args[] = {who, CQL_FromInt(2)};
    EXPECT_EQ(take(reinterpret_cast<char *>(CQL_EvalSeparateFunction(greet, args))), "hi you2");
    EXPECT_EQ(text(who), "you"); // arguments are borrowed
    std::free(CQL_ToPtr(who));
    // Declared handlers get the values wrapped as expressions.
    CQL_Type fp[] = {posType};
    CQL_Function *url = CQL_GetFunctionHandler("URLString", &result, 1, fp);
    ASSERT_NE(url, nullptr);
    CQL_Value p = posMake("m.c", 1, 2);
    EXPECT_EQ(take(reinterpret_cast<char *>(CQL_EvalSeparateFunction(url, &p))), "pos:m.c 1-2");
    posFree(p);
    CQL_Type in[] = {CQL_integerType};
    CQL_Function *half = CQL_GetFunctionHandler("Half", nullptr, 1, in);
    CQL_Value three = CQL_FromInt(3);
    EXPECT_EQ(CQL_ToFloat(CQL_EvalSeparateFunction(half, &three)), 1.5f);
    // Not found: wrong types, or a function of no text.
    EXPECT_EQ(CQL_GetFunctionHandler("Greet", &result, 1, ss), nullptr);
    // A failed lookup also clears the result type, which still held the type from the URLString
    // lookup.
    EXPECT_EQ(result, nullptr);
    CQL_Type ls[] = {CQL_listType};
    CQL_Function *open = CQL_GetFunctionHandler("Open", nullptr, 1, ls);
    ASSERT_NE(open, nullptr);
    // A handle kept across runs follows the current text: gone means an error, not a crash.
    ASSERT_EQ(run("let x = 1;").id, 0);
    EXPECT_EQ(CQL_GetFunctionHandler("Open", nullptr, 1, ls), nullptr);
    CQL_Value none = 0;
    try {
        CQL_EvalSeparateFunction(open, &none);
        ADD_FAILURE() << "no exception";
    } catch (const query::kernel::Exception &e) {
        EXPECT_EQ(e.id(), EX_CQL_RUNTIME);
    }
}

TEST_F(Interface, SeparateCallOfATextFunctionThatAborts) {
    declare(CQL_HANDLER(hStop), "stop", CQL_voidType, {});
    ASSERT_EQ(run("function Fail(s: string): string { let t = s + s; stop(); return t; }").id, 0);
    CQL_Type s[] = {CQL_stringType};
    CQL_Function *f = CQL_GetFunctionHandler("Fail", nullptr, 1, s);
    ASSERT_NE(f, nullptr);
    // The undefined string is enough here: s + s is then undefined as well, and the function still
    // reaches stop().
    CQL_Value arg = 0;
    EXPECT_THROW(CQL_EvalSeparateFunction(f, &arg), query::kernel::Exception);
    EXPECT_EQ(output("print(1 + 1);"), "2\n");
}

TEST_F(Interface, InterfaceFunctionsAreFoundByNameAndTypesOnly) {
    CQL_Type three[] = {posType, posType, posType};
    CQL_DeclareInterfaceFunction(hCompare, "QueryCompare", CQL_integerType, 3, three);
    CQL_InterfaceHandler h = CQL_GetInterfaceFunction("QueryCompare", 3, three);
    ASSERT_EQ(h, &hCompare);
    CQL_Value a = posMake("a.c", 1, 2), b = posMake("a.c", 1, 2);
    CQL_Value args[] = {a, b, 0};
    EXPECT_EQ(CQL_ToInt(h(args)), 1);
    posFree(a);
    posFree(b);
    CQL_Type ints[] = {CQL_integerType, CQL_integerType, CQL_integerType};
    // The types have to match as well as the name: three integers do not find the function
    // declared for three positions.
    EXPECT_EQ(CQL_GetInterfaceFunction("QueryCompare", 3, ints), nullptr);
    // Not callable from a text.
    EXPECT_EQ(run("let p: FilePosition = undef; print(QueryCompare(p, p, p));").id, EX_PARSER);
}

TEST_F(Interface, ARunInsideARunLeavesTheOuterRunIntact) {
    declare(CQL_HANDLER(hNested), "nested", CQL_voidType, {CQL_stringType});
    Outcome o = run(
        "function f(s: string): string { let local = s + \"1\"; nested(\"let g = 5; print(g);\"); return local; }\n"
        "let outer = \"o\"; print(f(outer)); print(outer);");
    EXPECT_EQ(o.id, 0) << o.text;
    EXPECT_EQ(o.output, "5\no1\no\n");
    // The inner text was parsed last: its globals are the ones the host sees.
    CQL_Value v = 0;
    EXPECT_EQ(CQL_GetGlobalVariable("g", &v), CQL_integerType);
    // The inner text has a syntax error after its first statement. It is parsed as a whole before
    // it runs, so not even "x" is printed, and the error leaves through nested before the outer
    // print is reached.
    o = run("nested(\"print(\\\"x\\\"); stop_here(;\"); print(\"not reached\");");
    EXPECT_EQ(o.id, EX_PARSER);
    EXPECT_EQ(o.output, "");
}

TEST_F(Interface, EvalContextIsKeptForTheHost) {
    int context = 0;
    CQL_SetEvalContext(&context);
    EXPECT_EQ(CQL_GetEvalContext(), &context);
    CQL_SetEvalContext(nullptr);
    EXPECT_EQ(CQL_GetEvalContext(), nullptr);
}

TEST_F(Interface, ListsChangeInPlace) {
    CQL_List *l = CQL_ListMake();
    EXPECT_EQ(cql_valueUnion, CQL_FromPtr(l));
    CQL_ListAppend(l, CQL_ListElementMake(CQL_integerType, CQL_FromInt(1)));
    CQL_ListAppend(l, CQL_ListElementMake(CQL_integerType, CQL_FromInt(3)));
    EXPECT_EQ(CQL_ListInsert(l, 2, CQL_ListElementMake(CQL_stringType, CQL_FromPtr(strdup("two")))), 0);
    CQL_ListElement *bad = CQL_ListElementMake(CQL_integerType, CQL_FromInt(9));
    // With three elements the last position for an insertion is 4. The refused element stays with
    // the caller, who has to delete it.
    EXPECT_EQ(CQL_ListInsert(l, 5, bad), -1);
    CQL_ListElementDelete(bad);
    EXPECT_EQ(take(CQL_listType->toText(CQL_FromPtr(l))), "[1, two, 3]");
    CQL_ListElement *e = CQL_ListRemove(l, 3);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(CQL_ToInt(e->value), 3);
    CQL_ListElementDelete(e);
    // Two elements are left, so position 3 no longer exists and the result is null.
    EXPECT_EQ(CQL_ListRemove(l, 3), nullptr);
    // Copying shares the list; freeing takes a reference away.
    CQL_Value shared = CQL_listType->copy(CQL_FromPtr(l));
    EXPECT_EQ(shared, CQL_FromPtr(l));
    CQL_listType->free(shared);
    EXPECT_EQ(l->count, 2u);
    CQL_List *nested = CQL_ListMake();
    CQL_ListAppend(l, CQL_ListElementMake(CQL_listType, CQL_FromPtr(nested)));
    EXPECT_EQ(take(CQL_listType->toText(CQL_FromPtr(l))), "[1, two, []]");
    // Frees the nested list too, since the outer list took it over as an element; a separate free
    // of nested would release it twice.
    CQL_listType->free(CQL_FromPtr(l));
}

TEST_F(Interface, TaggedValuesHoldTheirType) {
    CQL_Value t = CQL_TaggedMake(CQL_stringType, CQL_FromPtr(strdup("in")));
    EXPECT_EQ(CQL_TaggedGetType(t), CQL_stringType);
    EXPECT_EQ(text(*CQL_TaggedGetValueRef(t)), "in");
    EXPECT_EQ(take(CQL_taggedType->toText(t)), "in");
    CQL_Value c = CQL_taggedType->copy(t);
    EXPECT_TRUE(CQL_taggedType->equal(t, c));
    // The copy has a string of its own, so both tagged values can be freed independently below.
    EXPECT_NE(*CQL_TaggedGetValueRef(t), *CQL_TaggedGetValueRef(c));
    CQL_Value v = CQL_TaggedMake(CQL_voidType, 0);
    EXPECT_FALSE(CQL_taggedType->isNull(v)); // a tagged void value is defined
    EXPECT_TRUE(CQL_taggedType->isNull(CQL_taggedType->nullValue()));
    EXPECT_FALSE(CQL_taggedType->equal(t, v));
    EXPECT_EQ(CQL_TaggedGetType(0), CQL_voidType);
    // Even a null tagged value gives a reference that can be read, and it holds 0.
    EXPECT_EQ(*CQL_TaggedGetValueRef(0), 0u);
    for (CQL_Value x : {t, c, v}) CQL_taggedType->free(x);
}

TEST_F(Interface, HandlerResultsAndTaggedArguments) {
    declare(CQL_HANDLER(hSelect), "Select", CQL_voidType, {CQL_taggedType});
    EXPECT_EQ(run("let l = [\"a\", 2.5]; for e in l { Select(e); } Select(l[5]);").id, 0);
    // The loop passes the two elements with their own types. The index 5 lies outside the list, so
    // the last call gets the undefined tagged value, whose type reads as void.
    std::vector<std::string> want{"tagged/string", "tagged/number", "tagged/void/undef"};
    EXPECT_EQ(calls, want);
}

} // namespace

// The C forms of the raising list and tagged-value calls give what the
// raising ones give, with a status: 0, -1 for a bad position.
TEST(ListCForms, MakeInsertAppendAndTagWithAStatus) {
    CQL_List *list = nullptr;
    ASSERT_EQ(CQL_TryListMake(&list), 0);
    ASSERT_NE(list, nullptr);
    CQL_ListElement *a = nullptr, *b = nullptr, *c = nullptr;
    ASSERT_EQ(CQL_TryListElementMake(CQL_integerType, CQL_FromInt(1), &a), 0);
    ASSERT_EQ(CQL_TryListElementMake(CQL_integerType, CQL_FromInt(2), &b), 0);
    ASSERT_EQ(CQL_TryListElementMake(CQL_integerType, CQL_FromInt(3), &c), 0);
    EXPECT_EQ(CQL_TryListAppend(list, b), 0);
    // Position 1 puts a in front of b, which was appended first. With c at position 3 the values
    // match their positions, and the loop below relies on that.
    EXPECT_EQ(CQL_TryListInsert(list, 1, a), 0);
    EXPECT_EQ(CQL_TryListInsert(list, 5, c), -1); // past the end: c stays ours
    EXPECT_EQ(CQL_TryListInsert(list, 3, c), 0);
    ASSERT_EQ(list->count, 3u);
    for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(CQL_ToInt(list->elements[i]->value), static_cast<int>(i + 1));
    CQL_Value tagged = 0;
    EXPECT_EQ(CQL_TryTaggedMake(CQL_integerType, CQL_FromInt(7), &tagged), 0);
    EXPECT_NE(tagged, 0u);
    CQL_taggedType->free(tagged);
    // The list owns a, b and c by now, so freeing it releases them all.
    CQL_listType->free(CQL_FromPtr(list));
}

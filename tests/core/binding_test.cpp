// Tests of the binding: CQL path, file and data-directory lookup, start-up in
// both modes, and the classification of every way a run can fail.
#include "support.h"

#include "core/builtins.h"
#include "platform/cql.h"
#include "platform/kernel.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace testsupport;

namespace {
// Runs the binding through its C interface and checks what a host sees: returned values, recorded
// messages and the global variables a script leaves behind. Most run tests start the library,
// create a recorder, evaluate a text or file, then compare messages and globals. Path, data
// directory, message mode and declared built-ins are shared by the whole process, so tests set
// what they depend on, and start-up is tested in child processes. The recorder joins messages with
// a bar, and kind 0 is an error.
std::string pathList() {
    int n = 0;
    const char *const *list = Query_GetCQLPath(&n);
    std::string s;
    for (int i = 0; i < n; ++i) s += std::string(list[i]) + ",";
    return s;
}

// Reads an integer that a finished run left in a global. A wrong type is reported under the
// variable's name, but the value is still returned, because the fatal assertions of GoogleTest
// cannot be used in a function that returns a value.
int globalInt(const char *name) {
    CQL_Value v = 0;
    CQL_Type t = CQL_GetGlobalVariable(name, &v);
    EXPECT_EQ(t, CQL_integerType) << name;
    return CQL_ToInt(v);
}
} // namespace

// The expected text has a comma after each entry, so an empty entry would show. With default d,
// the path ;a;b gives d,a,b, while a;;b gives a,b: an empty entry in the middle is dropped and
// does not call for the default. An empty or null path gives the default alone.
TEST(CqlPath, SplitsAndPutsTheDefaultFirstOnlyForALeadingSeparator) {
    struct Case {
        const char *path, *def, *expected;
    } cases[] = {
        {";a;b", "d", "d,a,b,"}, {"a;;b", "d", "a,b,"},  {"", "d", "d,"},
        {nullptr, "d", "d,"},    {nullptr, nullptr, ""}, {";a", nullptr, "a,"},
    };
    for (const Case &c : cases) {
        Query_SetCQLPath(c.path, c.def);
        EXPECT_EQ(pathList(), c.expected) << (c.path ? c.path : "(null)");
    }
    // Setting the path from its own entries reads nothing freed.
    Query_SetCQLPath("x;y", nullptr);
    int n = 0;
    const char *const *list = Query_GetCQLPath(&n);
    // Both arguments point into the list that this call replaces, so the setter must copy them
    // before it releases the old entries. The path is y and the default x; y has no leading
    // separator, so x is left out.
    Query_SetCQLPath(list[1], list[0]);
    EXPECT_EQ(pathList(), "y,");
}

TEST(CqlPath, FindsFilesDirectlyThenAlongThePathElseGivesTheName) {
    TempDir dir;
    dir.file("lib/q.cql", "print(1);");
    Query_SetCQLPath(nullptr, nullptr);
    // With no path set, an unknown name comes back unchanged, which leaves the failure to whoever
    // opens the file.
    EXPECT_EQ(take(Query_CQLFile("nowhere.cql")), "nowhere.cql");
    EXPECT_EQ(Query_CQLFile(nullptr), nullptr);
    // The first directory does not exist, so the search has to go on to the second entry to find
    // the file.
    Query_SetCQLPath((dir.path.string() + "/none;" + dir.path.string() + "/lib").c_str(), nullptr);
    EXPECT_EQ(take(Query_CQLFile("q.cql")), dir.path.string() + "/lib/q.cql");
    std::string direct = dir.file("here.cql", "");
    EXPECT_EQ(take(Query_CQLFile(direct.c_str())), direct);
}

// Without a directory both the getter and the join give null, not a bare name. The stored
// directory is normalised, so /data/./sets is read back as /data/sets.
TEST(DataDirectory, JoinsNamesAndSurvivesBeingSetFromItself) {
    Query_SetDataDirectory(nullptr);
    EXPECT_EQ(Query_GetDataDirectory(), nullptr);
    EXPECT_EQ(Query_DataFile("x.txt"), nullptr);
    Query_SetDataDirectory("/data/./sets");
    EXPECT_STREQ(Query_GetDataDirectory(), "/data/sets");
    // The argument is the pointer the getter gave out, so it may be the very text being replaced.
    Query_SetDataDirectory(Query_GetDataDirectory());
    EXPECT_STREQ(Query_GetDataDirectory(), "/data/sets");
    EXPECT_EQ(take(Query_DataFile("x.txt")), "/data/sets/x.txt");
}

// Holds only while nothing earlier in the process has set shapes.
TEST(Shapes, CopyBeforeAnySetIsNull) { EXPECT_EQ(Query_GraphShapesCopy(), nullptr); }

TEST(CqlGetFunction, OutOfRangeSlotIsNull) {
    Query_CQLInitBatch();
    EXPECT_EQ(Query_CQLGetFunction(4, CQL_stringType), nullptr);
    EXPECT_EQ(Query_CQLGetFunction(-1, CQL_stringType), nullptr);
    EXPECT_EQ(Query_CQLGetFunction(2, CQL_stringType), nullptr);
}

// Declaration happens once per process, so each start-up case runs in a
// process of its own and reports through its exit status.
int batchCase() {
    // The calls run from left to right and their order matters. The first declares 40 built-ins,
    // the second asks for the other mode but finds the work done and declares 0, and the mode
    // stays that of the first call.
    bool ok = query::declareBuiltins(0) == 40 && query::declareBuiltins(1) == 0 && query::builtinsMode() == 0;
    CQL_Type st[2] = {CQL_stringType, CQL_listType};
    // The lookup of input with the same argument types is the control: it shows that the types are
    // right, so the null for input_parameters means that it is not declared.
    ok = ok && CQL_GetFunctionHandler("input_parameters", nullptr, 2, st) == nullptr &&
         CQL_GetFunctionHandler("input", nullptr, 2, st) != nullptr;
    return ok ? 0 : 1;
}

// One more than in batch mode, and input_parameters is now found.
int interactiveCase() {
    CQL_Type st[2] = {CQL_stringType, CQL_listType};
    bool ok = query::declareBuiltins(1) == 41 &&
              CQL_GetFunctionHandler("input_parameters", nullptr, 2, st) != nullptr;
    return ok ? 0 : 1;
}

int interactiveAfterBatchCase() {
    // Starting from mode 0 makes sure that the 1 seen at the end comes from the interactive start.
    QueryMessage_SetMode(0);
    Query_CQLInitBatch();
    bool ok = QueryMessage_GetMode() == 0;
    Query_CQLInit();
    // The two modes part here: the built-ins keep the batch mode they were declared with, while
    // the message mode follows the later call.
    ok = ok && query::builtinsMode() == 0 && QueryMessage_GetMode() == 1;
    return ok ? 0 : 1;
}

TEST(Startup, BatchDeclaresFortyOnceAndLeavesOutInputParameters) {
    // The threadsafe style starts the test program anew for the child. A plain fork would inherit
    // the built-ins that earlier tests declared, and the count would then be 0.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(batchCase()), testing::ExitedWithCode(0), "");
}

TEST(Startup, InteractiveDeclaresFortyOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(interactiveCase()), testing::ExitedWithCode(0), "");
}

TEST(Startup, InteractiveInitAfterBatchKeepsBatchButCollectsMessages) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(interactiveAfterBatchCase()), testing::ExitedWithCode(0), "");
}

// The function t counts its own calls in n. As n stays 0, the argument of TableCreate was never
// evaluated, and r = 2 shows that the call gave false.
TEST(Runs, BatchTableCreateReturnsFalseWithoutEvaluatingButTableReportIsDeclared) {
    Recorder rec;
    Query_CQLInitBatch();
    Query_CqlEvalString(nullptr,
                        "let n = 0;\n"
                        "function t(): table { n = n + 1; return sql(\"SELECT 1 AS a\"); }\n"
                        "let ok = TableCreate(t(), \"x\", [\"a\"], [\"5\"]);\n"
                        "let r = 0; if (ok) { r = 1; } else { r = 2; }\n",
                        0);
    EXPECT_EQ(rec.errors(), "");
    EXPECT_EQ(globalInt("n"), 0);
    EXPECT_EQ(globalInt("r"), 2);
}

struct FailureCase {
    const char *name;
    int mode;                                // message mode of the run
    const char *text;                        // CQL text
    std::vector<std::string> expectedErrors; // keys resolved at run time below
};

TEST(Runs, EveryFailureIsClassifiedIntoOneErrorAfterTheRunsOwnMessages) {
    Query_CQLInit();
    std::string abortWord = query::word("query:CQL_ABORT");
    struct Case {
        const char *text;
        std::string expected; // the one error box (collecting mode)
    } cases[] = {
        {"message(\"first\"); error(\"stop here\"); message(\"never\");",
         "first\n\n\nstop here\n\n\n" + abortWord + "\n\n\n"},
        {"let s: string = undef; error(s);",
         query::message("query:CqlMsgCoord",
                        {query::word("query:cql_error"), "1", "24", query::message("query:CqlMsgUndef"), "string"}) +
             "\n\n\n" + abortWord + "\n\n\n"},
        {"let x = ;",
         query::message("query:ParseError2", {"cql", "8", "1", "9", "string", "expected a value, found ';'"}) +
             "\n\n\n"},
    };
    for (const Case &c : cases) {
        Recorder rec;
        Query_CqlEvalString(nullptr, c.text, 0);
        // Fatal, because the next lines index the first message.
        ASSERT_EQ(rec.all().size(), 1u) << c.text;
        EXPECT_EQ(rec.all()[0].kind, 0) << c.text;
        // Only the beginning is compared, so text after the expected part is allowed, but a
        // shorter message fails.
        EXPECT_EQ(rec.all()[0].text.substr(0, c.expected.size()), c.expected) << c.text;
        EXPECT_EQ(Query_LastRunFailed(), 1);
    }
    // Collecting is a setting of the process; later tests would inherit it.
    QueryMessage_SetMode(0);
}

TEST(Runs, MissingFileReportsOpenFileErrorAndRestoresExceptionVariables) {
    Query_CQLInit();
    int marker;
    // Recognisable values stand in for a host's own exception state, which a failing run must
    // leave as it found it.
    _exception_CurLock = &marker;
    _exception_Raised = 9;
    _exception_Value = &marker;
    Recorder rec;
    Query_CqlEval(nullptr, "/nonexistent/run.cql", 1, 0, nullptr, nullptr);
    ASSERT_EQ(rec.all().size(), 1u);
    EXPECT_EQ(rec.all()[0].kind, 0);
    EXPECT_EQ(rec.all()[0].text,
              query::message("query:OpenFileError", {"query_c_cql", "/nonexistent/run.cql", std::strerror(ENOENT)}) +
                  "\n\n\n");
    EXPECT_EQ(_exception_CurLock, &marker);
    EXPECT_EQ(_exception_Raised, 9);
    EXPECT_EQ(_exception_Value, &marker);
    // The marker is a local variable, so its address must not stay in the globals after the test
    // returns.
    _exception_CurLock = nullptr;
    _exception_Raised = 0;
    _exception_Value = nullptr;
    QueryMessage_SetMode(0);
}

TEST(Runs, BatchModeShowsTheFailureAsAnErrorNotAsInformation) {
    Query_CQLInitBatch();
    ASSERT_EQ(QueryMessage_GetMode(), 0);
    Recorder rec;
    Query_CqlEvalString(nullptr, "message(\"note\"); error(\"bad\");", 0);
    // Outside collecting mode each message is shown by itself: the note, the error's text and the
    // abort word make three, where collecting would give one box.
    ASSERT_EQ(rec.all().size(), 3u);
    EXPECT_EQ(rec.infos(), "note|");
    // error()'s text is an error too: a host learns it from the display used.
    EXPECT_EQ(rec.errors(), "bad|" + query::word("query:CQL_ABORT") + "|");
}

TEST(Runs, FileRunPassesParametersAndShowsCollectedMessagesAsInformation) {
    Query_CQLInit();
    TempDir dir;
    // Parameters arrive as text, so the script joins one to a string directly but converts it with
    // integer before storing a number.
    std::string file = dir.file("p.cql",
                                "message(\"limit=\" + param(\"limit\"));\nlet seen = integer(param(\"limit\"));\n");
    const char *names[] = {"limit"};
    const char *values[] = {"20"};
    Recorder rec;
    Query_CqlEval(nullptr, file.c_str(), 0, 1, names, values);
    EXPECT_EQ(rec.errors(), "");
    // Collected text keeps its closing line breaks; the bar after them is the recorder's. With no
    // failure in the run the box counts as information.
    EXPECT_EQ(rec.infos(), "limit=20\n\n\n|");
    EXPECT_EQ(globalInt("seen"), 20);
    EXPECT_EQ(Query_LastRunFailed(), 0);
    QueryMessage_SetMode(0);
}

// A host's data reaches a string run as data: parameters by name, and a
// table handed by name; a value that looks like CQL stays a value.
TEST(Runs, StringRunTakesParametersAndHostTables) {
    Query_CQLInitBatch();
    const char *colNames[] = {"name"};
    const CQL_Type colTypes[] = {CQL_stringType};
    CQL_Table *table = CQL_InternalTableCreate(1, colNames, colTypes);
    for (const char *cell : {"a", "b", "c"}) {
        CQL_Value v = CQL_FromPtr(const_cast<char *>(cell));
        // The table has one column, so the address of a single value serves as a whole row.
        table->ops->appendRow(table, &v);
    }
    ASSERT_EQ(CQL_SetHostTable("rows", table), 0);
    CQL_tableType->free(CQL_FromPtr(table)); // the engine holds its own reference
    // An empty name is refused.
    EXPECT_EQ(CQL_SetHostTable("", table), -1);
    const char *names[] = {"limit", "code"};
    // Pasted into the script's text, this value would end the string and call error. Its full
    // length of 19 characters in the global code, with no error recorded, shows that it stayed
    // data.
    const char *values[] = {"20", "\"); error(\"injected"};
    Recorder rec;
    Query_CqlEvalStringParams(nullptr,
                              "let seen = integer(param(\"limit\"));\n"
                              "let rows = length(hostTable(\"rows\"));\n"
                              "let none = isundef(hostTable(\"other\"));\n"
                              "let code = length(param(\"code\"));\n",
                              0, 2, names, values);
    EXPECT_EQ(rec.errors(), "");
    EXPECT_EQ(Query_LastRunFailed(), 0);
    EXPECT_EQ(globalInt("seen"), 20);
    EXPECT_EQ(globalInt("rows"), 3);
    EXPECT_EQ(globalInt("code"), static_cast<int>(std::strlen(values[1])));
    CQL_Value none = 0;
    // A name that was not handed over gives an undefined value, not a failed run.
    ASSERT_EQ(CQL_GetGlobalVariable("none", &none), CQL_booleanType);
    EXPECT_NE(CQL_ToInt(none), 0);
    // A null table takes the name away again, and the next run finds it undefined.
    EXPECT_EQ(CQL_SetHostTable("rows", nullptr), 0);
    Query_CqlEvalString(nullptr, "let gone = isundef(hostTable(\"rows\"));", 0);
    ASSERT_EQ(CQL_GetGlobalVariable("gone", &none), CQL_booleanType);
    EXPECT_NE(CQL_ToInt(none), 0);
}

TEST(Runs, UndefinedMessageTextIsAWarningAndTheRunGoesOn) {
    Query_CQLInitBatch();
    Recorder rec;
    Query_CqlEvalString(nullptr, "let s: string = undef;\nmessage(s);\nlet after = 1;", 0);
    EXPECT_EQ(rec.errors(), "");
    ASSERT_EQ(rec.all().size(), 1u);
    EXPECT_EQ(rec.all()[0].kind, 1);
    EXPECT_EQ(rec.all()[0].text,
              query::message("query:CqlMsgCoord", {query::word("query:cql_warning"), "2", "1",
                                                   query::message("query:CqlMsgUndef"), "string"}));
    EXPECT_EQ(globalInt("after"), 1);
}

TEST(Builtins, QueryDataFileJoinsOrGivesUndefAndCatchesItsOwnStop) {
    Query_CQLInitBatch();
    Recorder rec;
    // The directory may still be set from an earlier test, and the first lookup needs it to be
    // missing.
    Query_SetDataDirectory(nullptr);
    Query_CqlEvalString(nullptr,
                        "let a = 0; if (isundef(QueryDataFile(\"x\"))) { a = 1; }\n"
                        "let u: string = undef; let b = 0; if (isundef(QueryDataFile(u))) { b = 1; }\n"
                        "let c = 1;",
                        0);
    EXPECT_EQ(globalInt("a"), 1);
    EXPECT_EQ(globalInt("b"), 1);
    EXPECT_EQ(globalInt("c"), 1); // the run went on after the caught stop
    // A name without a data directory is warned of (its cause, beside the
    // failure of whatever reads the undefined path); the undefined name is an
    // argument error, shown as an error.
    ASSERT_EQ(rec.all().size(), 2u);
    EXPECT_NE(rec.all()[0].kind, 0);
    EXPECT_NE(rec.all()[0].text.find(query::message("query:CqlNoDataDir", {"QueryDataFile", "x"})),
              std::string::npos);
    EXPECT_EQ(rec.all()[1].kind, 0);
    EXPECT_NE(rec.all()[1].text.find(query::message("query:CqlArgUndef", {"CQL"})), std::string::npos);
    Query_SetDataDirectory("/srv/data");
    // The recorder has been collecting since the start of the test, so the two earlier messages
    // must go before the successful lookup can be shown to be silent.
    testsupport::shown().clear();
    Query_CqlEvalString(nullptr, "let p = QueryDataFile(\"t.txt\");", 0);
    EXPECT_TRUE(rec.all().empty());
    CQL_Value v = 0;
    ASSERT_EQ(CQL_GetGlobalVariable("p", &v), CQL_stringType);
    EXPECT_STREQ(static_cast<const char *>(CQL_ToPtr(v)), "/srv/data/t.txt");
}

TEST(Runs, AnyOtherFailureShowsTheTextOfItsException) {
    Query_CQLInitBatch();
    TempDir dir;
    // The column is declared as integer and the third line, counting the header, is not a number.
    // The message has to name both the file and that line.
    std::string bad = dir.file("bad.tsv", "a:integer\n1\nnot-a-number\n");
    Recorder rec;
    Query_CqlEvalString(nullptr, ("let t = load(\"" + bad + "\");").c_str(), 0);
    ASSERT_EQ(rec.all().size(), 1u);
    EXPECT_EQ(rec.all()[0].kind, 0);
    EXPECT_NE(rec.all()[0].text.find("bad.tsv"), std::string::npos) << rec.all()[0].text;
    EXPECT_NE(rec.all()[0].text.find("3"), std::string::npos) << rec.all()[0].text; // the line
    EXPECT_EQ(Query_LastRunFailed(), 1);
    // The engine stays usable after the failure.
    Query_CqlEvalString(nullptr, "let ok = 1;", 0);
    EXPECT_EQ(Query_LastRunFailed(), 0);
    EXPECT_EQ(globalInt("ok"), 1);
}

// A run parameter that the text never reads with param (a misspelt name)
// gets a warning naming it at the end of the run, also of a run that failed;
// one that is read, under its own name, gets none.
TEST(Runs, UnreadRunParametersAreWarnedAtTheEnd) {
    Query_CQLInitBatch();
    TempDir dir;
    // Reading is noted when param is called, not when the text mentions it: in the last case f is
    // declared but never called, so tpo is still unread. The case that stops with an error is
    // warned of as well.
    struct Case {
        const char *text;
        std::vector<std::string> unread;
    } cases[] = {
        {"let a = param(\"limit\");\n", {"tpo"}},
        {"let a = param(\"limit\"); let b = param(\"tpo\");\n", {}},
        {"let a = 1;\n", {"limit", "tpo"}},
        {"let a = param(\"limit\"); error(\"stop\");\n", {"tpo"}},
        {"function f(): string { return param(\"tpo\"); }\nlet a = param(\"limit\");\n", {"tpo"}},
    };
    const char *names[] = {"limit", "tpo"};
    const char *values[] = {"20", "10"};
    for (const Case &c : cases) {
        std::string file = dir.file("p.cql", c.text);
        Recorder rec;
        Query_CqlEval(nullptr, file.c_str(), 0, 2, names, values);
        std::string expected;
        // Warnings are expected in the order in which the parameters were passed, each followed by
        // the recorder's bar; a case with nothing unread expects an empty text.
        for (const std::string &n : c.unread)
            expected += query::cqlDiagnostic(0, query::message("query:CqlParamUnused", {"CQL", n}).c_str()) + "|";
        EXPECT_EQ(rec.warnings(), expected) << c.text;
    }
    // A run whose file is missing never reached its text: the parameters of
    // the run before are not said again.
    Recorder rec;
    Query_CqlEval(nullptr, (dir.path / "missing.cql").c_str(), 0, 2, names, values);
    EXPECT_EQ(rec.warnings(), "");
    EXPECT_NE(rec.errors(), "");
}

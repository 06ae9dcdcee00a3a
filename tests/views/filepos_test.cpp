// Tests of file positions: text forms, shared module names, order and
// matching, the CQL functions, Open and the action variables.
#include "views/filepos.h"

#include "core/cql_binding.h"
#include "platform/kernel/messages.h"
#include "core/views.h"
#include "platform/actions.h"
#include "values/reference.h"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Exercises the file position type at three levels: its handlers called directly, CQL scripts run
// in batch mode, and the tool context's action variables. Direct tests hold a position as a
// CQL_Value that is a pointer to a QueryFilePosition, with 0 for undef, and free what they make.
// Script tests go through run(), which leaves messages in errors, and then read the script's
// variables back as text with global(). The last test joins the levels: it evaluates a script
// file, lets Open start a shell command and polls the file that the command writes.
CQL_Type fp() { return query_FilePositionType; }

// toText hands over a malloc'ed string, so it is copied and freed here. The null check is needed
// because a std::string must not be built from a null pointer.
std::string text(CQL_Value v) {
    char *t = fp()->toText(v);
    std::string s = t ? t : "(null)";
    std::free(t);
    return s;
}

// The result points into the value itself, so it is valid only until v is freed, and it is null
// for undef.
QueryFilePosition *rec(CQL_Value v) { return static_cast<QueryFilePosition *>(CQL_ToPtr(v)); }

// Converts the variable with its own type's toText, so a test can compare booleans, lists and
// positions as plain text. "(none)" marks a name that has no variable, as opposed to one whose
// conversion gave null. The value is not freed, as it is still the variable's.
std::string global(const char *name) {
    CQL_Value v = 0;
    CQL_Type t = CQL_GetGlobalVariable(name, &v);
    if (!t) return "(none)";
    char *s = t->toText(v);
    std::string r = s ? s : "(null)";
    std::free(s);
    return r;
}

// Shared by run() and the Open test; both clear it before they evaluate, so it holds the messages
// of the latest evaluation.
std::vector<std::string> errors;
// Kinds other than 0 are dropped, so they cannot fail a test that expects no errors. A null text
// is kept as an empty entry, so that the error still counts.
void record(int kind, const char *t) {
    if (kind == 0) errors.push_back(t ? t : "");
}

// Runs a CQL text in batch mode with the type declared; errors collect.
void run(const std::string &cql) {
    // The order matters: the interpreter is set up first, then the position type and its
    // functions, and only then a text that uses them is evaluated.
    Query_CQLInitBatch();
    Query_InitFilepos();
    errors.clear();
    // The callback is in place only during the evaluation, so messages of the two set-up calls are
    // not collected here, nor are those of later direct library calls.
    Query_SetErrorCallback(record);
    Query_CqlEvalString(nullptr, cql.c_str(), 0);
    Query_SetErrorCallback(nullptr);
}

using testsupport::TempDir;

// A tool context for the library while a test runs.
struct ToolContext {
    // A member initializer runs before the constructor's body, so the context exists when the body
    // publishes it.
    Action_ToolContext *tool = Action_ToolContextCreate();
    ToolContext() { query_toolContext = tool; }
    ~ToolContext() {
        // The global pointer is cleared before the context is destroyed, so that it never points
        // to a destroyed one.
        query_toolContext = nullptr;
        Action_ToolContextDestroy(tool);
    }
};

} // namespace

TEST(FilePosition, TextFormsReadAndWriteBack) {
    Query_DeclareFilePosition();
    struct Case {
        const char *in;
        // A null module marks a text that must read as undef; start and stop are then not
        // compared.
        const char *module;
        int start, stop;
        const char *out;
    } cases[] = {
        {"foo.c 10-20", "foo.c", 10, 20, "foo.c 10-20"},
        {"foo.c", "foo.c", 0, 0, "foo.c"},
        {"foo.c 10", "foo.c", 10, 0, "foo.c 10-0"},
        {"src/a.c 5-", "src/a.c", 5, 0, "src/a.c 5-0"},
        {"a.c -5--3", "a.c", -5, -3, "a.c -5--3"},
        {"a.c x-3", "a.c", 0, 0, "a.c"},
        {"a.c 99999999999-1", "a.c", 2147483647, 1, "a.c 2147483647-1"},
        {"undefined", "undefined", 0, 0, "undefined"},
        {"undef", nullptr, 0, 0, "undef"},
        {"", nullptr, 0, 0, "undef"},
        {" 10-20", nullptr, 0, 0, "undef"},
    };
    // The texts do not always come back unchanged. "foo.c 10" has no stop, so it reads as 10 and 0
    // and is written "foo.c 10-0". In "a.c -5--3" the middle '-' separates and the others are
    // signs. "a.c x-3" has no leading number, so both ends are 0 and the range is left out.
    // 99999999999 is held at 2147483647, and the stop after it is still read.
    for (auto &c : cases) {
        CQL_Value v = fp()->fromText(c.in);
        // fromText must also leave its result in cql_valueUnion; makeFP below keeps the same rule.
        EXPECT_EQ(cql_valueUnion, v);
        if (!c.module) {
            EXPECT_EQ(v, 0u) << c.in;
        } else {
            // Fatal, because the checks that follow read through the pointer.
            ASSERT_NE(v, 0u) << c.in;
            EXPECT_STREQ(Query_FilePositionModule(v), c.module);
            EXPECT_EQ(rec(v)->start, c.start) << c.in;
            EXPECT_EQ(rec(v)->stop, c.stop) << c.in;
        }
        EXPECT_EQ(text(v), c.out) << c.in;
        // Also reached with 0 for the undef cases, which free has to accept.
        fp()->free(v);
    }
    // write: the text form, "undef" for NULL.
    char *buf = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&buf, &size);
    CQL_Value v = Query_FilePositionMake("m.c", 1, 2);
    fp()->write(out, v);
    std::fputc('|', out);
    fp()->write(out, 0);
    // The buffer and size of a memory stream are final only after a flush or close, so they are
    // read after this line. The buffer then belongs to the caller and is freed below.
    std::fclose(out);
    EXPECT_EQ(std::string(buf, size), "m.c 1-2|undef");
    std::free(buf);
    fp()->free(v);
    // read: one field of a stream; an empty field and the end give NULL.
    char name[] = "/tmp/fiposreadXXXXXX";
    // mkstemp writes the chosen name over the X's, which is why name is a writable array and not a
    // pointer to a literal.
    int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    const char fields[] = "r.c 5-9\t\tundef\n";
    // The size leaves out the terminating NUL; written to the file, it would be one more byte
    // after the newline and the fourth read would not meet the end.
    ASSERT_EQ(write(fd, fields, sizeof fields - 1), static_cast<ssize_t>(sizeof fields - 1));
    close(fd);
    CQL_IOStream *in = CQL_IOopen(name, "r");
    ASSERT_NE(in, nullptr);
    std::string got;
    // Starts at a value other than 0, so the NULL results must have been stored by read.
    CQL_Value r = 1;
    for (int i = 0; i < 4; ++i) {
        int ok = fp()->read(in, &r);
        // The return value tells an empty field ("1:NULL") from the end of the stream ("0:NULL"),
        // which leave the same value.
        got += std::to_string(ok) + ":" + (r ? text(r) : "NULL") + ";";
        fp()->free(r);
    }
    CQL_IOclose(in);
    std::remove(name);
    EXPECT_EQ(got, "1:r.c 5-9;1:NULL;1:NULL;0:NULL;"); // what write gives for NULL reads back as NULL
    EXPECT_EQ(Query_FilePositionMake("", 1, 2), 0u);
    EXPECT_EQ(Query_FilePositionMake(nullptr, 1, 2), 0u);
}

// Positions with equal module names point to one counted module record, however they were made: by
// parts, from text or by copying.
TEST(FilePosition, ModuleNamesAreSharedAndCounted) {
    CQL_Value a = Query_FilePositionMake("shared.c", 1, 2);
    CQL_Value b = fp()->fromText("shared.c 3-4");
    CQL_Value c = Query_FilePositionCopy(a);
    ASSERT_EQ(rec(a)->module, rec(b)->module);
    EXPECT_EQ(rec(a)->module, rec(c)->module);
    // One count each for a, b and c.
    EXPECT_EQ(rec(a)->module->refCount, 3);
    fp()->free(a);
    fp()->free(c);
    // Only b still holds the record, and its name must have outlived the position that first
    // brought it in.
    EXPECT_EQ(rec(b)->module->refCount, 1);
    EXPECT_EQ(text(b), "shared.c 3-4");
    fp()->free(b);
    CQL_Value d = Query_FilePositionMake("shared.c", 0, 0);
    EXPECT_EQ(rec(d)->module->refCount, 1); // a new record after the last one went
    fp()->free(d);
    EXPECT_EQ(fp()->copy(0), 0u);
    fp()->free(0);
}

TEST(FilePosition, OrderEqualityAndMatching) {
    Query_DeclareFilePosition();
    // Each call makes a value that the caller has to free.
    auto P = [](const char *t) { return fp()->fromText(t); };
    std::vector<CQL_Value> v{P("b.c 1-2"), 0, P("a.c 5-9"), P("a.c 5-6"), P("\xe9.c 1-1"), P("a.c 1-100"), 0};
    // std::sort needs a strict order, so lessThan must be false for equal values, including the
    // two undefs in the list.
    std::sort(v.begin(), v.end(), [](CQL_Value x, CQL_Value y) { return fp()->lessThan(x, y) != 0; });
    std::string order;
    for (CQL_Value x : v) order += text(x) + ";";
    // Module names come first, then start, then stop as numbers: 1-100 precedes 5-6, and 5-6
    // precedes 5-9. The name with byte 0xe9 follows "b.c", so bytes compare as unsigned; as signed
    // chars it would be negative and come first. Undef sorts behind every position.
    EXPECT_EQ(order, "a.c 1-100;a.c 5-6;a.c 5-9;b.c 1-2;\xe9.c 1-1;undef;undef;");
    // In the handler two undefs are equal, unlike eq() in CQL, which gives undef as soon as one
    // side is undef.
    EXPECT_TRUE(fp()->equal(0, 0));
    EXPECT_FALSE(fp()->equal(v[0], 0));
    EXPECT_FALSE(fp()->lessThan(v[0], v[0]));
    for (CQL_Value x : v) fp()->free(x);

    const CQL_Type three[] = {fp(), fp(), fp()};
    // Looks up the overload by its argument types and calls the handler directly with an array of
    // candidate, selection and best so far.
    CQL_InterfaceHandler compare = CQL_GetInterfaceFunction("QueryCompare", 3, three);
    ASSERT_NE(compare, nullptr);
    struct Case {
        const char *candidate, *selection, *best;
        // 1 is an equal position, -1 a candidate that encloses the selection and beats the best so
        // far, 0 no match. For the selection 12-13, the candidate 10-20 gives 0 against the best
        // 11-14, while 11-14 gives -1 against 10-20.
        int want;
    } cases[] = {
        {"a.c 10-20", "a.c 10-20", "a.c 12-13", 1}, // equal wins even with a best so far
        {"a.c 10-20", "a.c 12-13", nullptr, -1},
        {"a.c 10-0", "a.c 500-900", nullptr, -1}, // stop 0 reaches to the end of the module
        {"a.c 10-0", "a.c 5-6", nullptr, 0},
        {"a.c 10-20", "a.c 12-13", "a.c 11-14", 0}, // the best so far is narrower
        {"a.c 11-14", "a.c 12-13", "a.c 10-20", -1},
        {"b.c 10-20", "a.c 12-13", nullptr, 0},
        {nullptr, "a.c 1-2", nullptr, 0},
        {"a.c 1-2", nullptr, nullptr, 0},
    };
    for (auto &c : cases) {
        CQL_Value args[3] = {c.candidate ? P(c.candidate) : 0, c.selection ? P(c.selection) : 0,
                             c.best ? P(c.best) : 0};
        EXPECT_EQ(CQL_ToInt(compare(args)), c.want) << c.candidate << " / " << (c.selection ? c.selection : "");
        // References match through the same rule.
        QueryReference *cand = QueryReference_Create(args[0], fp()), *sel = QueryReference_Create(args[1], fp());
        // With no best so far a null reference is passed, not a reference to undef.
        QueryReference *best = c.best ? QueryReference_Create(args[2], fp()) : nullptr;
        int r = QueryReference_Compare(cand, sel, best);
        // Only the sign of the result is compared, so it is reduced to -1, 0 or 1 first.
        EXPECT_EQ(r > 0 ? 1 : r < 0 ? -1 : 0, c.want);
        QueryReference_Destroy(cand);
        QueryReference_Destroy(sel);
        QueryReference_Destroy(best);
        for (CQL_Value a : args) fp()->free(a);
    }
}

TEST(FilePosition, CqlFunctions) {
    run("let p = FilePosition(\"src/lib/a.c 10-20\");\n"
        "let q = FilePosition(\"src/lib/a.c 12-15\");\n"
        "let u: FilePosition = undef;\n"
        "let texts = Name(p) + \"|\" + ModuleName(p) + \"|\" + ShortName(p) + \"|\" + URLString(p) + \"|\" +\n"
        "    URLString(FilePosition(\"/abs/b.c\")) + \"|\" + ShortName(FilePosition(\"plain.c\")) + \"|\" + string(u);\n"
        "let numbers = string(StartPosition(p)) + \" \" + string(StopPosition(p)) + \" \" + string(StartPosition(u));\n"
        "let truth = [eq(p, p), eq(p, q), ne(p, q), eq(p, u), ne(u, p), Includes(p, q), Includes(q, p), Includes(u, p),\n"
        "    isundef(u), isnotundef(p), isundef(p)];\n"
        "let undefs = [isundef(ModuleName(u)), isundef(Name(u)), isundef(ShortName(u)), isundef(URLString(u))];\n"
        "let ranges = string(FilePosition(\"a.c 5-7\", undef, undef)) + \"|\" + string(FilePosition(\"a.c 5-7\", 1, undef))\n"
        "    + \"|\" + string(FilePosition(\"a.c\", 3, 9)) + \"|\" + string(FilePosition(\"undef\", 1, 2)) + \"|\" +\n"
        "    string(FilePosition(FilePosition(\"k.c 1-2\"))) + \"|\" + string(FilePosition(\"undef\"));\n"
        "let s: string = undef;\n"
        "let fromUndef = isundef(FilePosition(s));\n"
        "let chosen = string(nvl(u, q)) + \"|\" + string(nvl(p, q)) + \"|\" + string(test(true, p, q)) + \"|\" +\n"
        "    string(test(false, p, q)) + \"|\" + string(test(false, p, FilePosition(\"c.c\")));\n");
    EXPECT_EQ(errors, std::vector<std::string>{});
    // ShortName drops the directories. URLString puts "file:/" before a relative name but does not
    // double the slash of an absolute one, so "/abs/b.c" gives "file:/abs/b.c".
    EXPECT_EQ(global("texts"), "src/lib/a.c 10-20|src/lib/a.c|a.c|file:/src/lib/a.c|file:/abs/b.c|plain.c|undef");
    EXPECT_EQ(global("numbers"), "10 20 undef");
    // Comparisons and Includes with an undef side give undef, not false. Position p is 10-20 and q
    // is 12-15, so p includes q but not the other way round.
    EXPECT_EQ(global("truth"), "[true, false, true, undef, undef, true, false, undef, true, true, false]");
    EXPECT_EQ(global("undefs"), "[true, true, true, true]");
    // With three arguments the range in the text gives at most the start. For "a.c 5-7" an undef
    // start keeps 5, and an undef stop takes the start, so the results are 5-5 and, with start 1,
    // 1-1. An undef module stays undef whatever the range.
    EXPECT_EQ(global("ranges"), "a.c 5-5|a.c 1-1|a.c 3-9|undef|k.c 1-2|undef");
    EXPECT_EQ(global("fromUndef"), "true");
    EXPECT_EQ(global("chosen"), "src/lib/a.c 12-15|src/lib/a.c 10-20|src/lib/a.c 10-20|src/lib/a.c 12-15|c.c");
}

TEST(FilePosition, TestEvaluatesOnlyTheChosenBranch) {
    // error() in the branch not taken would stop the run.
    run("function bad(): FilePosition { error(\"evaluated\"); return FilePosition(\"x.c\"); }\n"
        "let r = string(test(true, FilePosition(\"ok.c\"), bad()));\n");
    // If the arguments were evaluated before the choice, the error from bad() would be in this
    // list.
    EXPECT_EQ(errors, std::vector<std::string>{});
    EXPECT_EQ(global("r"), "ok.c");
}

TEST(FilePosition, SelectionAndTableCells) {
    run("SetCurrentSelection(FilePosition(\"sel.c 4-8\"));\n");
    QueryReference *sel = Query_GetSelection();
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(sel->type, fp());
    EXPECT_EQ(text(sel->value), "sel.c 4-8");
    run("let u: FilePosition = undef; SetCurrentSelection(u);\n");
    // An undef position leaves a selection of the void type, neither a null reference nor a
    // position with value 0.
    EXPECT_EQ(Query_GetSelection()->type, CQL_voidType);
    // SQL columns and table files of the type read their cells from text.
    run("let t = sql(\"SELECT 'q.c 1-2' AS \\\"ref:FilePosition\\\" UNION ALL SELECT NULL\");\n");
    EXPECT_EQ(errors, std::vector<std::string>{});
    CQL_Value tv = 0;
    // Fatal, since the cast to CQL_Table holds only for a value of this type.
    ASSERT_EQ(CQL_GetGlobalVariable("t", &tv), CQL_tableType);
    auto *table = static_cast<CQL_Table *>(CQL_ToPtr(tv));
    // The part of the SQL column name after the colon gives the type, and the column is then found
    // by the part before it.
    EXPECT_EQ(table->ops->columnType(table, "ref"), fp());
    CQL_Accessor *a = table->ops->columnAccessor(table, "ref");
    CQL_Cursor *cursor = nullptr;
    // The first row comes back apart from the cursor; after the first advance the cursor itself
    // serves as the row. A null cursor ends the loop at once.
    CQL_Cursor *row = CQL_Row_First(table, &cursor);
    std::string cells;
    while (cursor && !cursor->ops->atEnd(cursor)) {
        cells += text(row->ops->valueOf(row, a)) + "|";
        cursor->ops->advance(cursor);
        row = cursor;
    }
    if (cursor) cursor->ops->release(cursor);
    table->ops->releaseAccessor(table, a);
    EXPECT_EQ(cells, "q.c 1-2|undef|");
}

TEST(FilePosition, SelectionVariablesDescribeThePosition) {
    ToolContext t;
    // A variable registered before (the menus' selectionURL) stays.
    static const char url[] = "file:/from/menus";
    // Has to be registered before Query_InitFilepos, as the test is about which of two definitions
    // wins. The url is static, so the lambda can return it without a capture and still convert to
    // a plain function pointer.
    Action_ToolContextAddVariable(
        t.tool, "selectionURL", [](Action_EvalContext *, const Action_StringList *, void *) { return url; },
        nullptr);
    Query_InitFilepos();
    Action_EvalContext *ctx = Action_EvalContextCreate();
    auto expand = [&](const char *text) {
        char *s = Action_ToolContextDecodeVariables(t.tool, ctx, text);
        std::string r = s ? s : "(null)";
        std::free(s);
        return r;
    };
    const char *all = "%{selectionModule}|%{selectionStart}|%{selectionStop}|%{selectionURL}";
    EXPECT_EQ(expand(all), "|||file:/from/menus"); // no selection parameter
    CQL_Value v = Query_FilePositionMake("dir/m.c", 7, 42);
    QueryReference *ref = QueryReference_Create(v, fp());
    // The position variables find the selection through the parameter of this name. Adding it
    // again further down must replace the earlier reference.
    Action_EvalContextAddParam(ctx, "Query_GetSelection", Action_EvalContextConstantParam, 0, ref);
    EXPECT_EQ(expand(all), "dir/m.c|7|42|file:/from/menus");
    QueryReference *other = QueryReference_Create(CQL_FromInt(3), CQL_integerType);
    Action_EvalContextAddParam(ctx, "Query_GetSelection", Action_EvalContextConstantParam, 0, other);
    // A selection of another type leaves the position variables empty instead of failing the
    // expansion.
    EXPECT_EQ(expand(all), "|||file:/from/menus");
    QueryReference *undef = QueryReference_Create(0, fp());
    Action_EvalContextAddParam(ctx, "Query_GetSelection", Action_EvalContextConstantParam, 0, undef);
    EXPECT_EQ(expand(all), "|||file:/from/menus");
    // The context goes before the references, because its parameters point to them.
    Action_EvalContextDestroy(ctx);
    QueryReference_Destroy(ref);
    QueryReference_Destroy(other);
    QueryReference_Destroy(undef);
    fp()->free(v);
}

namespace {
// MakeFP(module): a position (3, 4) in any module, blanks and all.
CQL_Value makeFP(CQL_Expr *e) {
    CQL_Value v = CQL_ExprEval(e);
    // The position is made before the argument is freed, since the module name is read from the
    // argument's string.
    CQL_Value r = Query_FilePositionMake(static_cast<const char *>(CQL_ToPtr(v)), 3, 4);
    CQL_ExprFreeValue(e, v);
    cql_valueUnion = r;
    return r;
}

// Polls for up to 500 times 10 ms, about five seconds. It waits for the full text, as the file may
// exist while it is still half written, and returns the last content so that a mismatch can be
// shown.
std::string waitFor(const TempDir &dir, const std::string &name, const std::string &want) {
    std::string got;
    for (int i = 0; i < 500; ++i) {
        got = dir.read(name);
        if (got == want) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return got;
}
} // namespace

TEST(FilePosition, OpenPassesEachValueAsOneArgumentAndRunsNothingElse) {
    TempDir dir;
    const std::string marker = (dir.path / "marker").string();
    const std::string out = (dir.path / "out").string();
    ToolContext t;
    // No '&' in the command: it is started in the background.
    std::string command = "printf '%s|' %{selectionModule} \"%{selectionStart}\" '%{selectionStop}' > " + out;
    Fast_SetStringOption("QUERY_OPEN_FILEPOS", command.c_str());
    Query_CQLInitBatch();
    Query_InitFilepos();
    // Cleared before the first Open, so the command in use is the one taken over during the set-up
    // calls above.
    Fast_SetStringOption("QUERY_OPEN_FILEPOS", nullptr);
    CQL_Type str[] = {CQL_stringType};
    // Needed because the text form splits at the blank and could not name "with space.c". It is
    // declared after the set-up, which provides the type it returns.
    CQL_DeclareFunction(CQL_HANDLER(makeFP), "MakeFP", fp(), 1, str);

    const std::string modules[] = {
        "plain.c",
        "with space.c",
        "it's \"quoted\".c",
        "$(touch " + marker + ")",
        "`touch " + marker + "`",
        "a.c; touch " + marker,
        "a.c & touch " + marker + " &",
        "a.c' ; touch " + marker + " ; '",
    };
    fs::path script = dir.path / "open.cql";
    // The temporary stream is closed at the end of this statement, so the script is complete
    // before it is evaluated. The module arrives through param("m") and needs no quoting in the
    // script.
    std::ofstream(script) << "let r = Open(MakeFP(param(\"m\"))); let u: FilePosition = undef; let n = Open(u);\n";
    for (const auto &m : modules) {
        // Without this, output left by the previous module could be taken for the new one.
        fs::remove(out);
        const char *names[] = {"m"}, *values[] = {m.c_str()};
        errors.clear();
        Query_SetErrorCallback(record);
        Query_CqlEval(nullptr, script.c_str(), 0, 1, names, values);
        Query_SetErrorCallback(nullptr);
        EXPECT_EQ(errors, std::vector<std::string>{});
        EXPECT_EQ(global("r"), "false");
        // printf repeats its format for each argument, so a split value shows as an extra '|':
        // "with space.c" must give "with space.c|3|4|", not "with|space.c|3|4|". The command has
        // one variable bare, one in double and one in single quotes.
        EXPECT_EQ(waitFor(dir, "out", m + "|3|4|"), m + "|3|4|") << m;
    }
    // Gives a touch started by mistake in the background time to create the marker before it is
    // looked for.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(marker));
}

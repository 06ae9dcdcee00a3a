// Tests of tables: the table file reader, tables the library builds, row
// walks, load and sql in texts, the run database, and streams.
#include "support.hpp"

#include <sqlite3.h>

#include <chrono>

using namespace cqltest;

namespace {

// Tests tables at two levels: through the C operations of tables, cursors and accessors, and
// through CQL texts that call load and sql. The fixture starts the engine and declares the
// FilePosition type, load() turns a text into a table by way of a file, cellText() walks one
// column, and release() gives a reference back. Tests of texts run them through run(), output() or
// CQL_Eval and may then fetch a result by its variable name, as globals stay readable after a run.
// Where a database file is needed, SQLite builds and closes it before the engine opens it. Tests
// that set the run database set it back to null at their end.
class Tables : public Engine {
protected:
    void SetUp() override {
        // The base goes first: it starts the engine, and a type can be declared only to a started
        // one. TearDown ends the engine after each test, so the declaration is repeated for the
        // next.
        Engine::SetUp();
        CQL_DeclareType(posType);
    }

    // Loads a table file written to a temporary directory.
    CQL_Table *load(const std::string &text, const char *name = "t.tsv") {
        std::string path = dir.file(name, text);
        CQL_IOStream *s = CQL_IOopen(path.c_str(), "r");
        EXPECT_NE(s, nullptr);
        // With no name given, errors still contain the file's name, which the stream knows from
        // its path. A null result means the load failed and CQL_LastError() says why; a table
        // returned here belongs to the caller, who ends it with release().
        CQL_Table *t = CQL_InternalTableLoad(s, nullptr);
        // The stream is closed before the table is read, so a loaded table must not depend on its
        // file any more.
        CQL_IOclose(s);
        return t;
    }

    // Joins the cells of one column from the first row to the last with bars, undefined cells as
    // their type writes them, for example "1|2|undef". The column must exist, because its type is
    // used without a check.
    static std::string cellText(CQL_Table *t, const char *column) {
        std::string r;
        CQL_Type type = t->ops->columnType(t, column);
        CQL_Accessor *a = t->ops->columnAccessor(t, column);
        CQL_Cursor *cursor = nullptr;
        // Gives two things: the row to read first, as the result, and the cursor that moves on,
        // through the argument. The cursor stays null when there is no table to walk.
        CQL_Cursor *row = CQL_Row_First(t, &cursor);
        while (cursor && !cursor->ops->atEnd(cursor)) {
            // toText returns a text that the caller must free; take() copies it into a string and
            // frees it.
            r += (r.empty() ? "" : "|") + take(type->toText(row->ops->valueOf(row, a)));
            cursor->ops->advance(cursor);
            // From the second row on, values are read through the cursor itself, which stands on
            // the row just reached.
            row = cursor;
        }
        if (cursor) cursor->ops->release(cursor);
        // The accessor goes back through the table that made it, so the table must still be alive
        // here.
        t->ops->releaseAccessor(t, a);
        return r;
    }

    // Takes away one reference through the table type's own free. The table lives on while a
    // cursor or a copied value still holds it, which later tests rely on.
    static void release(CQL_Table *t) { CQL_tableType->free(CQL_FromPtr(t)); }

    // Holds the files of one test; gtest makes a new fixture object per test. Query files written
    // here can load a table beside them by its bare name.
    TempDir dir;
};

TEST_F(Tables, TableFileWithAttributesTypesUndefinedCellsAndEscapes) {
    // The first data row fills all five columns. In the second, backslash escapes stand for a tab,
    // a backslash and a newline inside one cell, and the empty fields after it are undefined
    // cells. The third starts with an empty field, so its # is not at the start of the line and is
    // plain text. That line ends in CR LF, and the CR must not become part of the last cell.
    CQL_Table *t = load(
        "#@TITLE\tCall graph of main\n# a comment\n#@EMPTY\n"
        "node1:integer\tname\tsize:number\tok:boolean\tref:FilePosition\n"
        "1\tmain\t2.5\ttrue\tfoo.c 10-20\n"
        "2\ta\\tb\\\\c\\nd\t\t\t\n"
        "\t#not a comment\t-1e3\tfalse\tbar.c\r\n");
    // Stops the test when loading failed, since the lines below follow the pointer.
    ASSERT_NE(t, nullptr) << CQL_LastError();
    EXPECT_STREQ(t->ops->attribute(t, "TITLE"), "Call graph of main");
    // An attribute named without a value is the empty string, which differs from the null that an
    // absent attribute gives.
    EXPECT_STREQ(t->ops->attribute(t, "EMPTY"), "");
    EXPECT_EQ(t->ops->attribute(t, "OTHER"), nullptr);
    // Types are compared by address: a column points at the very descriptor that the engine or the
    // fixture declared.
    EXPECT_EQ(t->ops->columnType(t, "node1"), CQL_integerType);
    // A header field without a type after a colon makes a string column.
    EXPECT_EQ(t->ops->columnType(t, "name"), CQL_stringType);
    EXPECT_EQ(t->ops->columnType(t, "size"), CQL_numberType);
    EXPECT_EQ(t->ops->columnType(t, "ok"), CQL_booleanType);
    EXPECT_EQ(t->ops->columnType(t, "ref"), posType);
    EXPECT_EQ(t->ops->columnType(t, "missing"), nullptr);
    EXPECT_EQ(t->ops->columnAccessor(t, "missing"), nullptr);
    EXPECT_EQ(t->ops->rowCount(t), 3u);
    EXPECT_EQ(cellText(t, "node1"), "1|2|undef");
    EXPECT_EQ(cellText(t, "name"), "main|a\tb\\c\nd|#not a comment");
    // Shows that numbers are parsed and written anew, not kept as text: -1e3 comes back as -1000.
    EXPECT_EQ(cellText(t, "size"), "2.5|undef|-1000");
    EXPECT_EQ(cellText(t, "ok"), "true|undef|false");
    // "bar.c" has no blank and so no range; posFromText leaves start and stop at 0, and posToText
    // then writes the module alone.
    EXPECT_EQ(cellText(t, "ref"), "foo.c 10-20|undef|bar.c");
    release(t);
}

// Attribute lines cost the same each however many came before: 100,000 of
// them (names given twice keep their last value) load in well under the
// bound, which a reader comparing each name with every earlier one misses by
// far.
TEST_F(Tables, ManyAttributeLinesLoadInLinearTime) {
    const int count = 100000;
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "#@attribute" + std::to_string(i) + "\tvalue " + std::to_string(i) + "\n";
    // Two names are given a second time: attribute7 with a new value, attribute99999 with none,
    // which must replace its old value by the empty string.
    text += "#@attribute7\tgiven again\n#@attribute99999\n";
    text += "n:integer\n1\n";
    // The steady clock never goes back, so a change of the system time cannot spoil the
    // measurement. Building the text is left out of the measured time.
    auto start = std::chrono::steady_clock::now();
    CQL_Table *t = load(text);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_NE(t, nullptr) << CQL_LastError();
    EXPECT_LT(seconds, 5.0); // generous: about 0.1 s in a sanitizer build
    EXPECT_STREQ(t->ops->attribute(t, "attribute0"), "value 0");
    EXPECT_STREQ(t->ops->attribute(t, "attribute7"), "given again");
    EXPECT_STREQ(t->ops->attribute(t, "attribute54321"), "value 54321");
    EXPECT_STREQ(t->ops->attribute(t, "attribute99999"), "");
    // The names run from 0 to 99999, so this is the first one that was not given.
    EXPECT_EQ(t->ops->attribute(t, "attribute100000"), nullptr);
    EXPECT_EQ(t->ops->rowCount(t), 1u);
    release(t);
}

struct BadFile {
    // The complete content of the table file, written as t.tsv by load().
    const char *text;
    const char *message; // a part of CQL_LastError
};

TEST_F(Tables, BadTableFilesStopWithTheFileAndLine) {
    const BadFile cases[] = {
        {"a\tb\n1\t2\n3\n", "t.tsv, line 3: the row has 1 fields, the header 2"},
        {"a\tb\n1\t2\t3\n", "t.tsv, line 2: the row has 3 fields, the header 2"},
        {"# only a comment\n", "no header line"},
        {"", "no header line"},
        {"n:integer\n12\nx1\n", "t.tsv, line 3: field 1 (n, integer) cannot be read: \"x1\""},
        {"n:integer\n99999999999\n", "line 2"},
        {"n:number\n1.5.2\n", "line 2"},
        {"b:boolean\nmaybe\n", "line 2"},
        {"a:Nothing\n", "t.tsv, line 1: unknown column type \"Nothing\""},
        {"a\ta\n", "appears twice"},
        {"a\t\n", "has no name"},
        {"l:list\n", "cannot be read from a table file"},
    };
    for (const BadFile &c : cases) {
        CQL_Table *t = load(c.text);
        EXPECT_EQ(t, nullptr) << c.text;
        // Reached with a table only when a case fails by loading; freeing it keeps the leak check
        // from adding a second complaint.
        if (t) release(t);
        EXPECT_NE(std::string(CQL_LastError()).find(c.message), std::string::npos)
            << "text: " << c.text << "\nerror: " << CQL_LastError();
    }
}

TEST_F(Tables, NulByteInARowIsAnError) {
    // The length has to be given, because a string built from the pointer alone would end at the
    // zero byte. The six bytes are a, newline, x, zero, y, newline.
    std::string text("a\nx\0y\n", 6);
    std::string path = dir.file("nul.tsv", text);
    CQL_IOStream *s = CQL_IOopen(path.c_str(), "r");
    // Here the name for messages is passed in, and the error below must start its place with it
    // and not stop at the zero byte without an error.
    CQL_Table *t = CQL_InternalTableLoad(s, "nul.tsv");
    CQL_IOclose(s);
    EXPECT_EQ(t, nullptr);
    EXPECT_NE(std::string(CQL_LastError()).find("nul.tsv, line 2"), std::string::npos) << CQL_LastError();
}

TEST_F(Tables, LargeFileLoadsFastWithBlanksInCells) {
    std::string text = "#@TITLE\tbig\nnode1:integer\tname\tref:FilePosition\tnode2:integer\n";
    const int rows = 100000;
    // Row i can be worked out from i alone, which lets the check further down pick one row without
    // storing the others. The names and positions contain blanks, so a reader that split at blanks
    // as well as tabs would see too many fields.
    for (int i = 1; i <= rows; ++i)
        text += std::to_string(i) + "\tfunction number " + std::to_string(i) + "\tsrc/file" +
                std::to_string(i % 97) + ".c " + std::to_string(i) + "-" + std::to_string(i + 5) + "\t" +
                std::to_string(i + 1) + "\n";
    auto start = std::chrono::steady_clock::now();
    CQL_Table *t = load(text);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_NE(t, nullptr) << CQL_LastError();
    EXPECT_EQ(t->ops->rowCount(t), static_cast<size_t>(rows));
    EXPECT_LT(seconds, 10.0); // generous: sanitizer builds are slow
    CQL_Accessor *name = t->ops->columnAccessor(t, "name");
    CQL_Accessor *ref = t->ops->columnAccessor(t, "ref");
    CQL_Cursor *cursor = nullptr;
    // The row returned here is kept through the whole walk below: it must follow the cursor, since
    // values are read through it after only the cursor has been advanced.
    CQL_Cursor *row = CQL_Row_First(t, &cursor);
    // The cursor starts on row 1, so 65520 steps bring it to row 65521. Since 65521 % 97 is 46,
    // the position expected there is "src/file46.c 65521-65526".
    for (int i = 1; i < 65521; ++i) cursor->ops->advance(cursor);
    EXPECT_STREQ(static_cast<const char *>(CQL_ToPtr(row->ops->valueOf(row, name))), "function number 65521");
    EXPECT_EQ(take(posToText(row->ops->valueOf(row, ref))),
              "src/file" + std::to_string(65521 % 97) + ".c 65521-65526");
    // Cursor and accessors are given back before the table, while its operations can still be
    // called.
    cursor->ops->release(cursor);
    t->ops->releaseAccessor(t, name);
    t->ops->releaseAccessor(t, ref);
    release(t);
}

// A header of 100,000 columns is read at once (a repeated name is found by
// hash, not by scanning), and over many short bad lines it reserves no cells
// for lines that are not rows.
TEST_F(Tables, WideHeadersLoadFastAndRepeatedNamesAreFound) {
    std::string header;
    // Names run from c0 to c99999 with a tab before each but the first, as a leading tab would
    // make a first column without a name.
    for (int i = 0; i < 100000; ++i) header += (i ? "\tc" : "c") + std::to_string(i) + ":integer";
    std::string row;
    for (int i = 0; i < 100000; ++i) row += i ? "\t7" : "7";
    auto start = std::chrono::steady_clock::now();
    CQL_Table *t = load(header + "\n" + row + "\n");
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_NE(t, nullptr) << CQL_LastError();
    // Checks that the width is not cut on the way: one line gives 100,000 columns and one row of
    // as many cells.
    EXPECT_EQ(t->ops->columnCount(t), 100000);
    EXPECT_EQ(t->ops->rowCount(t), 1u);
    EXPECT_LT(seconds, 5.0); // a scan per name took 20 s
    release(t);
    // The extra name has no type, but it repeats the last of the 100,000 names, the worst place
    // for a search that compares from the front. Nothing is released, as a failed load gives no
    // table.
    EXPECT_EQ(load(header + "\tc99999\n"), nullptr);
    EXPECT_NE(std::string(CQL_LastError()).find("\"c99999\" appears twice"), std::string::npos) << CQL_LastError();
    // 100,000 columns over 200,000 lines of one byte: the first is a bad row.
    std::string lines;
    for (int i = 0; i < 200000; ++i) lines += "x\n";
    EXPECT_EQ(load(header + "\n" + lines), nullptr);
    EXPECT_NE(std::string(CQL_LastError()).find("line 2"), std::string::npos) << CQL_LastError();
}

TEST_F(Tables, InternalTablesTakeCopiesOfTheirRows) {
    const char *names[] = {"node1", "ref"};
    CQL_Type types[] = {CQL_integerType, posType};
    // Builds a table without a file: the names and types are given as parallel arrays of two, and
    // rows are then added with appendRow.
    CQL_Table *t = CQL_InternalTableCreate(2, names, types);
    ASSERT_NE(t, nullptr);
    CQL_Value p = posMake("x.c", 1, 2);
    // One value per column in column order. The integer is packed into the value itself, while the
    // position is a pointer to memory that this test allocated and must free.
    CQL_Value row[] = {CQL_FromInt(7), p};
    t->ops->appendRow(t, row);
    posFree(p); // the table holds its own copy
    EXPECT_EQ(t->ops->columnCount(t), 2);
    EXPECT_STREQ(t->ops->columnName(t, 1), "ref");
    EXPECT_EQ(t->ops->columnTypeAt(t, 1), posType);
    EXPECT_EQ(cellText(t, "ref"), "x.c 1-2");
    EXPECT_EQ(cellText(t, "node1"), "7");
    // A table passed around is shared: copy adds a reference, free takes one.
    CQL_Value shared = CQL_tableType->copy(CQL_FromPtr(t));
    release(t);
    // Reading after the first reference is gone shows that release() took away just one of the
    // two.
    EXPECT_EQ(cellText(static_cast<CQL_Table *>(CQL_ToPtr(shared)), "node1"), "7");
    CQL_tableType->free(shared);
    // A start value that is not null, so the check below proves that CQL_Row_First sets the cursor
    // to null when given no table. The pointer is never followed.
    CQL_Cursor *cursor = reinterpret_cast<CQL_Cursor *>(1);
    EXPECT_EQ(CQL_Row_First(nullptr, &cursor), nullptr);
    EXPECT_EQ(cursor, nullptr);
}

TEST_F(Tables, CursorKeepsItsTableAlive) {
    CQL_Table *t = load("a\nx\ny\n");
    ASSERT_NE(t, nullptr);
    // The accessor is made while the test still holds the table. It stays valid during the walk,
    // because the cursor keeps the table alive.
    CQL_Accessor *a = t->ops->columnAccessor(t, "a");
    CQL_Cursor *cursor = nullptr;
    // Only the cursor is wanted; it already stands on the first row, so values are read from it
    // directly.
    CQL_Row_First(t, &cursor);
    release(t); // the walk goes on: the cursor holds the table
    EXPECT_STREQ(static_cast<const char *>(CQL_ToPtr(cursor->ops->valueOf(cursor, a))), "x");
    cursor->ops->advance(cursor);
    EXPECT_STREQ(static_cast<const char *>(CQL_ToPtr(cursor->ops->valueOf(cursor, a))), "y");
    cursor->ops->advance(cursor);
    EXPECT_EQ(cursor->ops->atEnd(cursor), 1);
    cursor->ops->advance(cursor); // past the end stays at the end
    EXPECT_EQ(cursor->ops->atEnd(cursor), 1);
    // At the end there is no row to read, and the answer is the zero value, not the last cell.
    EXPECT_EQ(cursor->ops->valueOf(cursor, a), 0u);
    // This order is needed: the cursor holds the last reference, so after its release neither t
    // nor its accessor release could be used.
    t->ops->releaseAccessor(t, a);
    cursor->ops->release(cursor);
}

TEST_F(Tables, LoadAndSqlInTexts) {
    dir.file("fn.tsv",
             "name\tloc:integer\tcomplexity:number\tref:FilePosition\n"
             "main\t120\t3.5\tmain.c 1-120\nparse\t300\t8\tparse.c 5-305\nsmall\t\t\t\n");
    // The text loads fn.tsv by its bare name, though the test runs in some other directory. It is
    // therefore found beside the query file, which is why the text must come from a file here and
    // not from a string.
    std::string q = dir.file(
        "q.cql",
        "let t = load(\"fn.tsv\", \"functions\");\nprint(length(t));\n"
        "let big = sql(\"SELECT name, loc, complexity, ref FROM functions WHERE loc > 100 ORDER BY loc DESC\");\n"
        "print(length(big));\n"
        "let n = sql(\"SELECT count(*) AS n, sum(loc) AS total, NULL AS empty FROM functions\");\n"
        "print(n);\n");
    CIO_Input *in = FileInput_Open(q.c_str());
    testing::internal::CaptureStdout();
    // The error text is kept and checked later, so that the capture of standard output ends and
    // the input is closed even if the run raises.
    std::string failure;
    try {
        CQL_Eval(in, 0, nullptr, nullptr);
    } catch (const query::kernel::Exception &e) {
        failure = e.text();
    }
    std::string printed = testing::internal::GetCapturedStdout();
    FileInput_Close(in);
    ASSERT_EQ(failure, "");
    // The first length counts the three rows loaded. Of these, main with 120 and parse with 300
    // pass loc > 100; small has no loc, becomes NULL in SQL and fails the comparison. The last
    // line is how a table itself prints: a summary, not its rows.
    EXPECT_EQ(printed, "3\n2\ntable(3 columns, 1 rows)\n");
    CQL_Value v = 0;
    // Returns the variable's type and writes its value to v. The table is borrowed from the
    // variable, so the test does not release it.
    ASSERT_EQ(CQL_GetGlobalVariable("big", &v), CQL_tableType);
    CQL_Table *big = static_cast<CQL_Table *>(CQL_ToPtr(v));
    EXPECT_EQ(big->ops->columnType(big, "loc"), CQL_integerType);
    EXPECT_EQ(big->ops->columnType(big, "complexity"), CQL_numberType);
    EXPECT_EQ(big->ops->columnType(big, "ref"), posType); // kept through the declared SQL type
    // The query sorts by loc downwards, so parse with 300 comes before main with 120.
    EXPECT_EQ(cellText(big, "name"), "parse|main");
    EXPECT_EQ(cellText(big, "ref"), "parse.c 5-305|main.c 1-120");
    ASSERT_EQ(CQL_GetGlobalVariable("n", &v), CQL_tableType);
    CQL_Table *n = static_cast<CQL_Table *>(CQL_ToPtr(v));
    EXPECT_EQ(n->ops->columnType(n, "n"), CQL_integerType);
    // The sum is 120 + 300; SQL leaves out the NULL that came from the empty loc of small.
    EXPECT_EQ(cellText(n, "total"), "420");
    // A column with nothing but NULL still gets a type, and its cell prints as undefined.
    EXPECT_EQ(cellText(n, "empty"), "undef");
}

TEST_F(Tables, SqlColumnTypesFromNamesAndValues) {
    // The quotes pass three readers: C++ turns \\\" into \", CQL turns that into a plain quote,
    // and SQL sees a quoted column name. The part after the colon names the column's type and is
    // taken off, so the column is called ref. The other three columns have no such part and get
    // their types from the values 2.5, 'txt' and 3.
    Outcome o = run("let t = sql(\"SELECT 'a.c 1-2' AS \\\"ref:FilePosition\\\", 2.5 AS x, 'txt' AS s, 3 AS i\");");
    ASSERT_EQ(o.id, 0) << o.text;
    CQL_Value v = 0;
    ASSERT_EQ(CQL_GetGlobalVariable("t", &v), CQL_tableType);
    CQL_Table *t = static_cast<CQL_Table *>(CQL_ToPtr(v));
    EXPECT_EQ(t->ops->columnType(t, "ref"), posType);
    EXPECT_EQ(cellText(t, "ref"), "a.c 1-2");
    EXPECT_EQ(t->ops->columnType(t, "x"), CQL_numberType);
    EXPECT_EQ(t->ops->columnType(t, "s"), CQL_stringType);
    EXPECT_EQ(t->ops->columnType(t, "i"), CQL_integerType);
}

TEST_F(Tables, NamesAndQueriesCannotInjectStatements) {
    // One file is loaded under two names below; the first has a quote and a DROP TABLE in it, the
    // second is the table that this would drop.
    dir.file("a.tsv", "x:integer\n1\n");
    std::string q = dir.file("q.cql",
                             "let t = load(\"a.tsv\", \"odd\\\" name; DROP TABLE keep; --\");\n"
                             "let k = load(\"a.tsv\", \"keep\");\n"
                             "let r = sql(\"SELECT x FROM \\\"odd\\\"\\\" name; DROP TABLE keep; --\\\"\");\n"
                             "print(length(r));\n");
    CIO_Input *in = FileInput_Open(q.c_str());
    testing::internal::CaptureStdout();
    std::string failure;
    try {
        CQL_Eval(in, 0, nullptr, nullptr);
    } catch (const query::kernel::Exception &e) {
        failure = e.text();
    }
    std::string printed = testing::internal::GetCapturedStdout();
    FileInput_Close(in);
    EXPECT_EQ(failure, "");
    // The whole odd text was taken as one table name: the query finds it with its quote doubled,
    // as SQL writes a quote inside a quoted name, and reads its single row.
    EXPECT_EQ(printed, "1\n");
    // The other way to smuggle in a statement, a second one after a semicolon, is refused as a
    // whole.
    Outcome o = run("let r = sql(\"SELECT 1; DROP TABLE keep\");");
    EXPECT_EQ(o.id, EX_CQL_RUNTIME);
    EXPECT_NE(o.text.find("only one statement"), std::string::npos) << o.text;
    // The table loaded in the first run is still there in a later run of the same engine, with its
    // row, so neither DROP TABLE took effect.
    EXPECT_EQ(output("print(length(sql(\"SELECT * FROM keep\")));"), "1\n");
}

TEST_F(Tables, DatabaseFileIsOpenedReadOnly) {
    std::string path = (dir.path / "code.db").string();
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE functions (name TEXT, loc INTEGER, ok BOOLEAN);"
                           "INSERT INTO functions VALUES ('f', 10, 1), ('g', 20, 0);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closed before the engine opens the file, so the rows are on disk and no lock is left.
    sqlite3_close(db);
    // Setting a database reports failure by its result, -1, and raises nothing. A missing file and
    // a file that is not a database both give it.
    EXPECT_EQ(CQL_SetDatabase((dir.path / "missing.db").string().c_str()), -1);
    std::string notDb = dir.file("text.db", "this is not a database, just text\n");
    EXPECT_EQ(CQL_SetDatabase(notDb.c_str()), -1);
    ASSERT_EQ(CQL_SetDatabase(path.c_str()), 0);
    EXPECT_EQ(output("let t = sql(\"SELECT name, ok FROM functions ORDER BY loc\"); print(length(t));"), "2\n");
    CQL_Value v = 0;
    ASSERT_EQ(CQL_GetGlobalVariable("t", &v), CQL_tableType);
    CQL_Table *t = static_cast<CQL_Table *>(CQL_ToPtr(v));
    // The file stores 1 and 0; the declared column type BOOLEAN is what makes them true and false.
    EXPECT_EQ(t->ops->columnType(t, "ok"), CQL_booleanType);
    EXPECT_EQ(cellText(t, "ok"), "true|false");
    Outcome o = run("let t = sql(\"DELETE FROM functions\");");
    EXPECT_EQ(o.id, EX_CQL_RUNTIME);
    // These are SQLite's own words when its authorizer forbids a step, so the statement is stopped
    // while it is being prepared, before it runs.
    EXPECT_NE(o.text.find("not authorized"), std::string::npos) << o.text;
    // sql(database, query) opens another file read-only for one query.
    o = run("print(length(sql(\"" + path + "\", \"SELECT * FROM functions\")));");
    // The form with a path gives the same two rows, which also shows that the DELETE above changed
    // nothing.
    EXPECT_EQ(o.output, "2\n") << o.text;
    o = run("print(length(sql(\"" + path + "\", \"DROP TABLE functions\")));");
    EXPECT_EQ(o.id, EX_CQL_RUNTIME);
    o = run("print(sql(\"" + (dir.path / "none.db").string() + "\", \"SELECT 1\"));");
    EXPECT_EQ(o.id, EX_CQL_RUNTIME);
    // The message must name the file that could not be opened, as a text may use several.
    EXPECT_NE(o.text.find("none.db"), std::string::npos);
    // Null takes the file away again. The query after it fails because the table functions was in
    // that file and not in the engine.
    EXPECT_EQ(CQL_SetDatabase(nullptr), 0);
    EXPECT_EQ(run("let t = sql(\"SELECT * FROM functions\");").id, EX_CQL_RUNTIME);
}

TEST_F(Tables, LoadErrorsNameTheTableFileAndLine) {
    dir.file("bad.tsv", "a:integer\n1\nx\n");
    std::string q = dir.file("q.cql", "let t = load(\"bad.tsv\");\n");
    CIO_Input *in = FileInput_Open(q.c_str());
    try {
        CQL_Eval(in, 0, nullptr, nullptr);
        // Reached only if the run ends without raising, which would otherwise let the test pass
        // with nothing checked.
        ADD_FAILURE() << "no error";
    } catch (const query::kernel::Exception &e) {
        EXPECT_EQ(e.id(), EX_CQL_RUNTIME);
        EXPECT_NE(e.text().find("bad.tsv, line 3"), std::string::npos) << e.text();
        EXPECT_NE(e.text().find("q.cql:1:9"), std::string::npos) << e.text();
    }
    FileInput_Close(in);
}

TEST_F(Tables, StreamsReadFieldByField) {
    // Four fields and one empty one between the two tabs. The third filled place ends in CR LF,
    // and the last has no line end at all.
    std::string path = dir.file("s.txt", "a.c 1-2\t\tlast\r\nnext");
    CQL_IOStream *s = CQL_IOopen(path.c_str(), "r");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(CQL_IOName(s), path);
    char *text = nullptr;
    // The result tells the cases apart: 1 for a field with text, 5 for an empty field, 0 for the
    // end of the stream. The text is allocated for the caller, and take() frees it.
    EXPECT_EQ(CQL_IOGetString(s, &text), 1);
    EXPECT_EQ(take(text), "a.c 1-2");
    EXPECT_EQ(CQL_IOGetString(s, &text), 5);
    // An empty field gives null, not an empty text, so there is nothing to free.
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(CQL_IOGetString(s, &text), 1);
    // Without the CR, which belongs to the line end. The next read goes on in the following line,
    // as a stream of fields makes no difference between tab and newline.
    EXPECT_EQ(take(text), "last");
    // A declared type reads its value through its read operation.
    CQL_Value v = 0;
    // posRead answers 1 for anything but the end, and builds a new position that this test frees
    // below.
    EXPECT_EQ(posType->read(s, &v), 1);
    EXPECT_EQ(take(posToText(v)), "next");
    posFree(v);
    EXPECT_EQ(CQL_IOGetString(s, &text), 0);
    EXPECT_EQ(text, nullptr);
    CQL_IOclose(s);
    EXPECT_EQ(CQL_IOopen((dir.path / "missing").string().c_str(), "r"), nullptr);
    // A null path means standard input, which then also has a name for messages.
    CQL_IOStream *in = CQL_IOopen(nullptr, "r");
    ASSERT_NE(in, nullptr);
    EXPECT_STREQ(CQL_IOName(in), "stdin");
    CQL_IOclose(in);
    char *buf = nullptr;
    size_t len = 0;
    // Writes to memory in place of a file. The buffer and its length can be relied on only after
    // fclose, and the buffer must be freed here.
    FILE *out = open_memstream(&buf, &len);
    CQL_IODumpString(out, "as it is\t\\");
    std::fclose(out);
    // Dumping a string adds no escapes: the tab and the backslash come out as they went in.
    EXPECT_EQ(std::string(buf, len), "as it is\t\\");
    std::free(buf);
}

TEST_F(Tables, EngineTypesReadFromStreams) {
    std::string path = dir.file("v.txt", "42\t2.5\ttrue\t\tword\tbad\n");
    CQL_IOStream *s = CQL_IOopen(path.c_str(), "r");
    CQL_Value v = 0;
    // The six fields are read in order, each by the type it is meant for, so leaving out one read
    // would shift those after it.
    EXPECT_EQ(CQL_integerType->read(s, &v), 1);
    EXPECT_EQ(CQL_ToInt(v), 42);
    EXPECT_EQ(CQL_numberType->read(s, &v), 1);
    // An exact comparison works, because 2.5 has an exact single precision form.
    EXPECT_EQ(CQL_ToFloat(v), 2.5f);
    EXPECT_EQ(CQL_booleanType->read(s, &v), 1);
    EXPECT_EQ(v, 1u);
    EXPECT_EQ(CQL_integerType->read(s, &v), 1); // an empty field: the undefined value
    EXPECT_TRUE(CQL_integerType->isNull(v));
    EXPECT_EQ(CQL_stringType->read(s, &v), 1);
    // The string read is a new allocation that belongs to the caller.
    EXPECT_EQ(take(static_cast<char *>(CQL_ToPtr(v))), "word");
    EXPECT_EQ(CQL_integerType->read(s, &v), 0); // a text that is no integer
    // The end gives the same 0 as an unreadable text, so the result of a type's read alone does
    // not tell the two apart.
    EXPECT_EQ(CQL_integerType->read(s, &v), 0); // the end
    CQL_IOclose(s);
}

} // namespace

// String cells of a loaded table share the table's text blocks (texts long
// enough for a block of their own included); rows appended later take copies
// there too, and all of it goes with the table.
TEST_F(Tables, LoadedStringCellsAndRowsAppendedLaterAreTheTablesOwn) {
    const std::string longText(70000, 'L'), midText(9000, 'm');
    std::string file = "s\tn:integer\n";
    for (int i = 0; i < 3000; ++i) file += "text " + std::to_string(i) + "\t" + std::to_string(i) + "\n";
    // Three rows follow the 3000 short ones: a text of 70,000 characters, an undefined cell, and
    // 9,000 characters with an escaped tab after them, so unescaping also happens in a long cell.
    file += longText + "\t1\n\t2\n" + midText + "\\tx\t3\n";
    CQL_Table *t = load(file);
    ASSERT_NE(t, nullptr) << CQL_LastError();
    std::string appended = "appended";
    CQL_Value row[] = {CQL_FromPtr(appended.c_str()), CQL_FromInt(4)};
    t->ops->appendRow(t, row);
    // If the table had kept the pointer from row[], the last rows read below would show this text
    // in place of "appended".
    appended = "changed"; // the table holds its own copy
    CQL_Value nullRow[] = {0, CQL_FromInt(5)};
    t->ops->appendRow(t, nullRow);
    // A null row appends a row of undefined cells. The count is then 3000 + 3 from the file + 3
    // appended = 3006.
    t->ops->appendRow(t, nullptr);
    ASSERT_EQ(t->ops->rowCount(t), 3006u);
    std::vector<std::string> seen;
    CQL_Accessor *a = t->ops->columnAccessor(t, "s");
    CQL_Cursor *cursor = nullptr;
    for (CQL_Row_First(t, &cursor); cursor && !cursor->ops->atEnd(cursor); cursor->ops->advance(cursor)) {
        const char *s = static_cast<const char *>(CQL_ToPtr(cursor->ops->valueOf(cursor, a)));
        // Copied at once, because the cell's text lies in the table's memory and the checks below
        // run after the table is released.
        seen.push_back(s ? s : "(null)");
    }
    cursor->ops->release(cursor);
    t->ops->releaseAccessor(t, a);
    release(t);
    ASSERT_EQ(seen.size(), 3006u);
    for (int i : {0, 1234, 2999}) EXPECT_EQ(seen[static_cast<size_t>(i)], "text " + std::to_string(i));
    // Indexes count from 0, so 3000 to 3002 are the three special rows of the file and 3003 to
    // 3005 the appended ones.
    EXPECT_EQ(seen[3000], longText);
    EXPECT_EQ(seen[3001], "(null)");
    EXPECT_EQ(seen[3002], midText + "\tx");
    EXPECT_EQ(seen[3003], "appended");
    EXPECT_EQ(seen[3004], "(null)");
    EXPECT_EQ(seen[3005], "(null)");
}

// Texts only read: no statement of either form of sql writes to a database,
// attaches or creates a file, or loads an extension; reading pragmas and
// tables added by load still work.
TEST_F(Tables, QueriesCannotWriteAttachOrVacuum) {
    std::string victim = (dir.path / "victim.db").string();
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(victim.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (1), (2);", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // Neither file exists yet. They are the targets of the ATTACH and VACUUM INTO cases, and their
    // absence is checked after the loop.
    const std::string other = (dir.path / "other.db").string(), copy = (dir.path / "copy.db").string();
    // These go into a CQL string between double quotes, so a statement added here must use single
    // quotes only or escape its own.
    const std::string refused[] = {
        "ATTACH DATABASE '" + victim + "' AS w",
        "ATTACH DATABASE '" + other + "' AS w",
        "DETACH DATABASE db",
        "DELETE FROM t",
        "INSERT INTO t VALUES (3)",
        "UPDATE t SET a = 0",
        "DROP TABLE t",
        "CREATE TABLE n (a)",
        "CREATE TEMP TABLE n (a)",
        "CREATE VIEW v AS SELECT 1",
        "ALTER TABLE t ADD COLUMN b",
        "VACUUM",
        "VACUUM INTO '" + copy + "'",
        "PRAGMA user_version = 7",
        "PRAGMA journal_mode = WAL",
        "PRAGMA optimize",
        "SELECT load_extension('/tmp/x.so')",
        "BEGIN",
        "ANALYZE",
        "CREATE INDEX i ON t (a)",
        "UPDATE sqlite_master SET sql = 'CREATE TABLE t (b)'",
        "UPDATE db.sqlite_schema SET name = 'u' WHERE name = 't'",
    };
    // With this file as the run database, the form of sql without a path works on the same table t
    // as the form with one.
    ASSERT_EQ(CQL_SetDatabase(victim.c_str()), 0);
    for (const std::string &q : refused) {
        for (bool fileForm : {false, true}) {
            // Both forms are tried for each statement, since each opens its database in its own
            // way and both must refuse.
            std::string call = fileForm ? "sql(\"" + victim + "\", \"" + q + "\")" : "sql(\"" + q + "\")";
            Outcome o = run("let r = " + call + ";");
            EXPECT_EQ(o.id, EX_CQL_RUNTIME) << call;
            EXPECT_NE(o.text.find("SQL error"), std::string::npos) << call << ": " << o.text;
        }
    }
    // A refused statement must also leave nothing on disk: SQLite creates a missing file on ATTACH
    // if it is allowed to.
    EXPECT_FALSE(fs::exists(other));
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(output("print(length(sql(\"SELECT * FROM t\")));\n"
                     "print(length(sql(\"" +
                     victim +
                     "\", \"SELECT * FROM t\")));\n"
                     "print(length(sql(\"PRAGMA table_info(t)\")));\n"
                     "print(length(sql(\"PRAGMA user_version\")));\n"),
              "2\n2\n1\n1\n");
    std::string file = dir.file("n.tsv", "n:integer\n1\n2\n3\n");
    // Loading under a name already in use replaces the table. The rows 2 and 3 pass n > 1; had the
    // second load added its rows, there would be four.
    EXPECT_EQ(output("let x = load(\"" + file +
                     "\", \"nums\");\n"
                     "let y = load(\"" +
                     file +
                     "\", \"nums\");\n"
                     "print(length(sql(\"SELECT n FROM nums WHERE n > 1\")));"),
              "2\n");
    // The run database is set back to none before the fixture ends the engine.
    EXPECT_EQ(CQL_SetDatabase(nullptr), 0);
}

// Queries call the functions of a list of harmless ones: full-text MATCH and
// its functions work on a database's FTS3, FTS4 and FTS5 tables, JSON, math,
// date and window functions too; anything else (fts3_tokenizer, which hands
// out code addresses and takes them, fts5(), r-tree internals,
// load_extension) is refused by name, in both forms of sql.
TEST_F(Tables, QueriesCallOnlyKnownFunctions) {
    std::string path = (dir.path / "text.db").string();
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Fails here, not in the engine, if the SQLite library was built without one of the three
    // full-text modules.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE VIRTUAL TABLE d3 USING fts3(body);"
                           "CREATE VIRTUAL TABLE d4 USING fts4(body);"
                           "CREATE VIRTUAL TABLE d5 USING fts5(body);"
                           "INSERT INTO d3 VALUES ('hello world'), ('other text');"
                           "INSERT INTO d4 VALUES ('hello world'), ('other text');"
                           "INSERT INTO d5 VALUES ('hello world'), ('other text');"
                           "CREATE TABLE n (x INTEGER); INSERT INTO n VALUES (1), (2), (3);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    struct Case {
        // printed is the first row as a list, with the newline of print, not the whole result.
        std::string query, printed;
    };
    // Some results can be worked out. matchinfo gives 32-bit integers: the phrase count, the
    // column count and three numbers for one phrase in one column, so 5 times 4 = 20 bytes.
    // offsets gives column 0, term 0, byte 0 and length 5 for hello. The running sum in the window
    // case is 1 + 2 + 3 = 6 on the row with x = 3, which the descending order puts first.
    const Case allowed[] = {
        {"SELECT body FROM d3 WHERE d3 MATCH 'hello'", "[hello world]\n"},
        {"SELECT body FROM d4 WHERE d4 MATCH 'text'", "[other text]\n"},
        {"SELECT body FROM d5 WHERE d5 MATCH 'hello'", "[hello world]\n"},
        {"SELECT snippet(d4) AS s, offsets(d4) AS o FROM d4 WHERE d4 MATCH 'hello'",
         "[<b>hello</b> world, 0 0 0 5]\n"},
        {"SELECT length(matchinfo(d4)) AS m FROM d4 WHERE body MATCH 'world'", "[20]\n"},
        {"SELECT highlight(d5, 0, '[', ']') AS h, bm25(d5) < 0 AS b FROM d5 WHERE d5 MATCH 'world'",
         "[hello [world], 1]\n"},
        {"SELECT group_concat(value, '+') AS v FROM json_each('[1,2,3]')", "[1+2+3]\n"},
        {"SELECT json_extract('{\\\"a\\\":7}', '$.a') AS a, '[4]' ->> 0 AS b", "[7, 4]\n"},
        {"SELECT sqrt(16) AS r, date('2024-02-28', '+1 day') AS d, upper('x') AS u", "[4, 2024-02-29, X]\n"},
        {"SELECT sum(x) OVER (ORDER BY x) AS s, row_number() OVER () AS r FROM n ORDER BY x DESC", "[6, 3]\n"},
    };
    // Parallel to calls below: entry i is the name that the error for call i must contain, so the
    // two arrays have to keep the same order and length.
    const char *refused[] = {"fts3_tokenizer", "fts5", "rtreenode", "load_extension", "sqlite_log", "rtreedepth"};
    const std::string calls[] = {"hex(fts3_tokenizer('simple'))",
                                 "fts5(1)",
                                 "rtreenode(2, x'00')",
                                 "load_extension('/tmp/x.so')",
                                 "sqlite_log(1, 'x')",
                                 "rtreedepth(x'00')"};
    ASSERT_EQ(CQL_SetDatabase(path.c_str()), 0);
    for (bool fileForm : {false, true}) {
        // Captures fileForm by reference and puts the query between double quotes, so quotes
        // inside it must come already escaped for CQL, as in the json_extract case.
        auto call = [&](const std::string &q) {
            return fileForm ? "sql(\"" + path + "\", \"" + q + "\")" : "sql(\"" + q + "\")";
        };
        for (const Case &c : allowed) {
            Outcome o = run("let t = " + call(c.query) + "; print(t[1]);");
            EXPECT_EQ(o.id, 0) << c.query << ": " << o.text;
            EXPECT_EQ(o.output, c.printed) << c.query;
        }
        for (size_t i = 0; i < std::size(calls); ++i) {
            std::string q = "SELECT " + calls[i] + " AS x";
            Outcome o = run("let t = " + call(q) + ";");
            EXPECT_EQ(o.id, EX_CQL_RUNTIME) << q;
            // The name must appear in the message, so a call that failed for some other reason,
            // such as a wrong argument, does not count as refused.
            EXPECT_NE(o.text.find(std::string("the SQL function ") + refused[i] + "() may not be called"),
                      std::string::npos)
                << q << ": " << o.text;
        }
        // Refused in a view's or a subquery's text as well.
        Outcome o = run("let t = " + call("SELECT (SELECT fts3_tokenizer('simple')) AS x FROM n") + ";");
        // The call sits in an inner SELECT here, which shows that the check is not limited to the
        // outer column list.
        EXPECT_NE(o.text.find("fts3_tokenizer() may not be called"), std::string::npos) << o.text;
    }
    EXPECT_EQ(CQL_SetDatabase(nullptr), 0);
}

// An error quotes at most 200 characters of its statement, then "...": a
// table of thousands of columns does not print its whole CREATE TABLE.
TEST_F(Tables, ErrorsQuoteLongStatementsCut) {
    std::string wide;
    // SQLite takes at most 2000 columns in a table by default, so 3000 make the CREATE TABLE fail
    // and give an error with a very long statement.
    for (int i = 0; i < 3000; ++i)
        wide += (i ? "\t" : "") + std::string("column_with_a_long_name_") + std::to_string(i);
    std::string file = dir.file("wide.tsv", wide + "\n");
    Outcome o = run("let t = load(\"" + file + "\", \"wide\");");
    EXPECT_EQ(o.id, EX_CQL_RUNTIME);
    // The start of the statement is kept, so the table and its first column can still be
    // recognised.
    EXPECT_NE(o.text.find("(in \"CREATE TABLE main.\"wide\" (\"column_with_a_long_name_0\""), std::string::npos)
        << o.text.substr(0, 400);
    EXPECT_LT(o.text.size(), 400u) << o.text.substr(0, 400);
    // The last five characters are three dots, the closing quote and the bracket.
    EXPECT_EQ(o.text.substr(o.text.size() - 5), "...\")");
    // A long query of the text's own, cut at 200 characters; one of 200 is
    // quoted whole.
    std::string pad(300, 'x');
    o = run("let t = sql(\"SELECT '" + pad + "' FROM nowhere\");");
    size_t in = o.text.find("(in \"");
    ASSERT_NE(in, std::string::npos) << o.text;
    // "SELECT '" takes 8 of the 200 characters, which leaves 192 of the 300 x.
    EXPECT_EQ(o.text.substr(in), "(in \"SELECT '" + pad.substr(0, 192) + "...\")");
    // The part before the blanks has 22 characters and 178 blanks fill it up to exactly 200, the
    // longest statement quoted without dots.
    std::string exact = "SELECT 1 FROM nowhere " + std::string(200 - 22, ' ');
    o = run("let t = sql(\"" + exact + "\");");
    EXPECT_NE(o.text.find("(in \"" + exact + "\")"), std::string::npos) << o.text;
}

// Reading query results: rows as lists (t[i], for r in t), cells as tagged
// values, column names; queries with bound values; lists built with append.
TEST_F(Tables, RowsCellsColumnsBoundValuesAndAppend) {
    // Rows, cells and list items count from 1, and any index outside gives undef, not an error. A
    // loop goes on over the table it began with even if its variable changes: 10 + 20 gives 30
    // before t[1] shows the new table. Assigning a list shares it, so m sees what is appended to
    // l. Numbers are single precision: 2147483520 is the largest below 2147483648 and converts to
    // an integer, while 2147483648 itself is out of range and gives undef.
    struct Case {
        // May contain @FILE@, which is replaced by the path of the table file written below.
        const char *text;
        const char *printed;
    } cases[] = {
        {"let t = sql(\"SELECT 'a' AS name, 10 AS loc, 1.5 AS x UNION ALL SELECT 'b', NULL, 2\");\n"
         "print(t[1]); print(t[2]); print(typename(t[1][2])); print(length(t[2]));\n"
         "print(isundef(t[0])); print(isundef(t[-1])); print(isundef(t[3])); print(isundef(t[2147483647]));",
         "[a, 10, 1.5]\n[b, undef, 2]\ninteger\n3\ntrue\ntrue\ntrue\ntrue\n"},
        {"let t = sql(\"SELECT 'a' AS name, 10 AS loc UNION ALL SELECT 'b', 20\");\n"
         "let sum = 0; for r in t { sum = sum + integer(r[2]); t = sql(\"SELECT 1 AS n\"); } print(sum); print(t[1]);",
         "30\n[1]\n"},
        {"let t = sql(\"SELECT 'a' AS name, 10 AS loc\"); let u: table = undef;\n"
         "print(cell(t, 1, \"loc\")); print(typename(cell(t, 1, \"name\")));\n"
         "print(isundef(cell(t, 1, \"nosuch\"))); print(isundef(cell(t, 0, \"loc\"))); print(isundef(cell(t, 2, \"loc\")));\n"
         "print(isundef(cell(u, 1, \"loc\"))); print(columns(t)); print(isundef(columns(u))); print(isundef(u[1]));\n"
         "for r in u { print(\"never\"); }",
         "10\nstring\ntrue\ntrue\ntrue\ntrue\n[name, loc]\ntrue\ntrue\n"},
        {"let l = []; let m = l; let i = 0; while (i < 3) { append(l, i * 2); i = i + 1; }\n"
         "print(m); print(append(append(m, \"x\"), undef)); print(length(l)); print(typename(l[5]));\n"
         "let e = l[4]; append(l, e); print(typename(l[6]));",
         "[0, 2, 4]\n[0, 2, 4, x, undef]\n5\nvoid\nstring\n"},
        // append as a statement: a value that changes the list's variable
        // appends to the list the variable held before (which that frees:
        // a list of a list is not kept for reuse); locals too.
        {"let l = [[1]]; function f(): integer { l = [7]; return 2; } append(l, f()); print(l);\n"
         "let k = [1]; let keep = k; function h(): integer { k = [7]; return 2; } append(k, h()); print(keep);\n"
         "function g(n: integer): list { let m = []; while (n > 0) { append(m, n); append(m, m[1]); n = n - 1; } return m; }\n"
         "print(g(2));",
         "[7]\n[1, 2]\n[2, 2, 1, 2]\n"},
        {"let who = \"o'brien\"; let q = sql(\"SELECT ? AS a, ? + 1 AS b, ? AS c, ? AS d, ? IS NULL AS e\", "
         "[who, 41, 2.5, true, undef]);\nprint(q[1]); print(length(sql(\"SELECT ?1, ?1\", [7])[1]));",
         "[o'brien, 42, 2.5, 1, 1]\n2\n"},
        {"let t = load(\""
         "@FILE@"
         "\", \"names\"); print(sql(\"SELECT count(*) AS n FROM names WHERE name = ?\", "
         "[\"x'; DROP TABLE names; --\"])[1]); print(length(sql(\"SELECT * FROM names\")));",
         "[0]\n2\n"},
        {"print(integer(-2147483648.0)); print(integer(\"-2147483648\")); print(integer(2147483520.0));\n"
         "print(isundef(integer(2147483648.0))); print(isundef(integer(-2147483904.0)));",
         "-2147483648\n-2147483648\n2147483520\ntrue\ntrue\n"},
    };
    std::string file = dir.file("names.tsv", "name\tn:integer\na\t1\nb\t2\n");
    for (const Case &c : cases) {
        std::string text = c.text;
        size_t at = text.find("@FILE@");
        // 6 is the length of the mark @FILE@; the texts hold it at most once, so one replacement
        // is enough.
        if (at != std::string::npos) text.replace(at, 6, file);
        EXPECT_EQ(output(text), c.printed) << text;
    }
    // sql(database, query, values) on a file, through the same read-only guard.
    std::string path = (dir.path / "code.db").string();
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE f (name TEXT, loc INTEGER); INSERT INTO f VALUES ('a', 1), ('b', 5);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // Of the two rows only b with loc 5 is above the bound 2. Printing the result gives the
    // table's summary; indexing it gives the row.
    EXPECT_EQ(output("print(sql(\"" + path +
                     "\", \"SELECT name FROM f WHERE loc > ?\", [2]));\n"
                     "print(sql(\"" +
                     path + "\", \"SELECT name FROM f WHERE loc > ?\", [2])[1]);"),
              "table(1 columns, 1 rows)\n[b]\n");
    Outcome o = run("let r = sql(\"" + path + "\", \"DELETE FROM f WHERE loc > ?\", [0]);");
    EXPECT_EQ(o.id, EX_CQL_RUNTIME);
    // Both rows are still in the file, although the refused DELETE with the bound 0 would have
    // matched both.
    EXPECT_EQ(output("print(length(sql(\"" + path + "\", \"SELECT * FROM f\")));"), "2\n");
}

// Row reads reuse the lists that no one holds any more; a row that is kept
// (in a variable, in a list) is a list of its own: it outlives the loop, the
// table's change and its end, and changing it changes neither the table nor
// a later row. Texts of several lengths and undefined cells pass through the
// reused string buffers; freed lists of other lengths become rows.
TEST_F(Tables, RowsKeptOrChangedAreListsOfTheirOwn) {
    // The second name is much longer than the others, and the name, n and x columns each have an
    // undefined cell in some row, so a reused list or buffer that kept an old value would show it
    // in a later row.
    std::string file = dir.file("rows.tsv",
                                "name\tn:integer\tx:number\n"
                                "a\t1\t1.5\n"
                                "a much longer text than the first one\t2\t\n"
                                "\t3\t3.5\n"
                                "b\t\t4.5\n");
    // Most cases hold a row in one place, then read further rows or drop the table, and print the
    // held one last. In the case that sets k = r and replaces t inside the loop, the walk still
    // reaches all four old rows, so k ends as the row of b while t[1] is already [q]. In the case
    // that appends "x" to r, a second walk prints the rows without it.
    struct Case {
        const char *text;
        const char *printed;
    } cases[] = {
        {"let k: list = undef; for r in t { if (integer(r[2]) == 2) { k = r; } } print(k);",
         "[a much longer text than the first one, 2, undef]\n"},
        {"let all = []; for r in t { append(all, r); } print(all);",
         "[[a, 1, 1.5], [a much longer text than the first one, 2, undef], [undef, 3, 3.5], [b, undef, 4.5]]\n"},
        {"let all = []; for r in t { append(all, r); }\nlet none: table = undef; t = none; print(all[4]); print(all[2]);",
         "[b, undef, 4.5]\n[a much longer text than the first one, 2, undef]\n"},
        {"let k: list = undef; for r in t { k = r; t = sql(\"SELECT 'q' AS z\"); } print(k); print(t[1]);",
         "[b, undef, 4.5]\n[q]\n"},
        {"for r in t { append(r, \"x\"); print(r); } for r in t { print(r); } print(t[1]);",
         "[a, 1, 1.5, x]\n[a much longer text than the first one, 2, undef, x]\n[undef, 3, 3.5, x]\n"
         "[b, undef, 4.5, x]\n[a, 1, 1.5]\n[a much longer text than the first one, 2, undef]\n"
         "[undef, 3, 3.5]\n[b, undef, 4.5]\n[a, 1, 1.5]\n"},
        {"let k = t[1]; append(k, 9); print(k); print(t[1]); for r in t { print(r); }",
         "[a, 1, 1.5, 9]\n[a, 1, 1.5]\n[a, 1, 1.5]\n[a much longer text than the first one, 2, undef]\n"
         "[undef, 3, 3.5]\n[b, undef, 4.5]\n"},
        {"let r = t[2]; let keep = r; r = t[1]; print(keep); print(r); r = t[3]; print(r); r = t[2]; print(r);\n"
         "append(r, true); r = t[4]; print(r); r = t[9]; print(isundef(r)); r = t[1]; print(r);",
         "[a much longer text than the first one, 2, undef]\n[a, 1, 1.5]\n[undef, 3, 3.5]\n"
         "[a much longer text than the first one, 2, undef]\n[b, undef, 4.5]\ntrue\n[a, 1, 1.5]\n"},
        {"let a = []; let r = t[1]; append(a, r); r = t[2]; append(a, r); r = t[3]; print(a); print(r);",
         "[[a, 1, 1.5], [a much longer text than the first one, 2, undef]]\n[undef, 3, 3.5]\n"},
        {"function f(t: table): list { let r = t[2]; let k = r; r = t[1]; append(r, 1); return [k, r, t[1]]; }\n"
         "print(f(t)); print(f(t));",
         "[[a much longer text than the first one, 2, undef], [a, 1, 1.5, 1], [a, 1, 1.5]]\n"
         "[[a much longer text than the first one, 2, undef], [a, 1, 1.5, 1], [a, 1, 1.5]]\n"},
        {"let big = [1, \"long enough text\", 3, 4, 5, 6, 7]; big = []; let small = [\"s\"]; small = [];\n"
         "print(t[1]); print(t[2]); let r = t[3]; print(r); for x in t { print(x); }",
         "[a, 1, 1.5]\n[a much longer text than the first one, 2, undef]\n[undef, 3, 3.5]\n[a, 1, 1.5]\n"
         "[a much longer text than the first one, 2, undef]\n[undef, 3, 3.5]\n[b, undef, 4.5]\n"},
        {"let s = sql(\"SELECT 'p' AS a, 1 AS b UNION ALL SELECT 'a longer text from sql', 2\"); let k = []; let r = s[2];\n"
         "for x in s { append(k, x); r = s[1]; } let none: table = undef; s = none; print(k); print(r);",
         "[[p, 1], [a longer text from sql, 2]]\n[p, 1]\n"},
    };
    for (const Case &c : cases) {
        // The load gets a line of its own before each case, so every case starts with a new table
        // t and does not depend on the one before.
        std::string text = "let t = load(\"" + file + "\");\n" + c.text;
        EXPECT_EQ(output(text), c.printed) << text;
    }
}

// Bad uses are runtime errors with the text's line and column, never crashes.
TEST_F(Tables, BadRowsCellsAndBoundValuesAreErrorsWithTheirPlace) {
    struct Case {
        const char *text;
        // Name, line and column where the failing call begins. In the case with the undefined
        // list, 21 characters of the first statement and 8 of "let t = " come before sql, so its
        // column is 30.
        const char *where;
        // Part of the message. The two cases on lists that hold themselves differ in the way
        // there: l directly, or m[1], which is the same list as l, so the list is recognised by
        // what it is and not by its variable's name.
        const char *what;
    } cases[] = {
        {"let x = 1;\nlet t = sql(\"SELECT ?\", []);", "q.cql:2:9", "1 parameter but 0 values"},
        {"let t = sql(\"SELECT ?\", [1, 2]);", "q.cql:1:9", "1 parameter but 2 values"},
        {"let t = sql(\"SELECT 1\", [1]);", "q.cql:1:9", "0 parameters but 1 value was given"},
        {"let t = sql(\"SELECT ?, ?\", [1, [2]]);", "q.cql:1:9", "value 2 of the query is of type list"},
        {"let u = sql(\"SELECT 1\");\nlet t = sql(\"SELECT ?\", [u]);", "q.cql:2:9", "of type table"},
        {"let v: list = undef; let t = sql(\"SELECT ?\", v);", "q.cql:1:30",
         "list of values of the query is undefined"},
        {"let l = [1]; append(l, l);", "q.cql:1:14", "cannot hold itself"},
        {"let l = [1]; let m = [[l]]; append(l, m[1]);", "q.cql:1:29", "cannot hold itself"},
        {"let l: list = undef; append(l, 1);", "q.cql:1:22", "not the undefined list"},
        {"let t = sql(\"INSERT INTO nowhere VALUES (?)\", [1]);", "q.cql:1:9", "SQL error"},
        // SQLite's "datatype mismatch" says not which value: the error names it.
        {"let t = sql(\"SELECT ? LIMIT ?\", [1, undef]);", "q.cql:1:9",
         "(`?` number 2 was undefined, bound as NULL)"},
        {"let t = sql(\"SELECT 1 LIMIT ?\", [\"ten\"]);", "q.cql:1:9",
         "datatype mismatch (in \"SELECT 1 LIMIT ?\") (`?` number 1 is a string)"},
    };
    for (const Case &c : cases) {
        // The name given here is the one that the expected places begin with.
        Outcome o = run(c.text, "q.cql");
        EXPECT_EQ(o.id, EX_CQL_RUNTIME) << c.text;
        // Joining the place with ": error: " makes sure that the column ends there, so 1:2 could
        // not pass for 1:29.
        EXPECT_NE(o.text.find(std::string(c.where) + ": error: "), std::string::npos) << c.text << "\n" << o.text;
        EXPECT_NE(o.text.find(c.what), std::string::npos) << c.text << "\n" << o.text;
    }
    // Indexing anything but a list or table is refused when the text is parsed.
    Outcome o = run("let s = \"abc\"; print(s[1]);", "q.cql");
    // Another id than in the cases above: the type of s is known before anything runs, so the text
    // is refused as a whole.
    EXPECT_EQ(o.id, EX_PARSER);
    EXPECT_NE(o.text.find("list or a table"), std::string::npos) << o.text;
}

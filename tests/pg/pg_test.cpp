// Tests of PostgreSQL servers as databases of sql() and cql --db, against a
// server of the tests' own (tests/support/pg_server.sh, started by the CTest
// fixture pg_server; its directory is in the file QUERY_PG_STATE, its Unix
// socket in that directory, its tables described there).
#include "platform/cql/support.hpp"

#include "platform/kernel/messages.h"

#include <libpq-fe.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>
#include <thread>

using namespace cqltest;

namespace {

const char *kPassword = "cql-test-secret";

// The socket directory of the test server.
std::string serverDir() {
    const char *state = std::getenv("QUERY_PG_STATE");
    if (!state) return "";
    std::ifstream in(state);
    std::string dir;
    std::getline(in, dir);
    return dir;
}

// Runs a shell command; its standard output and error, and its exit status.
struct Ran {
    int status = -1;
    std::string out, err;
};
Ran shell(const std::string &command, const TempDir &dir) {
    Ran r;
    std::string out = (dir.path / "cmd.out").string(), err = (dir.path / "cmd.err").string();
    int raw = std::system((command + " >'" + out + "' 2>'" + err + "'").c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    auto slurp = [](const std::string &p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

class Server : public Engine {
protected:
    void SetUp() override {
        Engine::SetUp();
        dirName = serverDir();
        ASSERT_FALSE(dirName.empty()) << "no test server: QUERY_PG_STATE names no started cluster";
        uri = "postgresql://cqltest:" + std::string(kPassword) + "@/cql?host=" + dirName;
        shown = "postgresql://cqltest:***@/cql?host=" + dirName;
        // An independent connection that checks what the server holds.
        check = PQconnectdb(uri.c_str());
        ASSERT_EQ(PQstatus(check), CONNECTION_OK) << PQerrorMessage(check);
    }
    void TearDown() override {
        PQfinish(check);
        Fast_SetStringOption("QUERY_PG_TIMEOUT", "");
        Engine::TearDown();
    }
    // One value of the checking connection.
    std::string value(const char *sql) {
        PGresult *r = PQexec(check, sql);
        std::string v = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "?";
        PQclear(r);
        return v;
    }
    std::string call(const std::string &query) { return "sql(\"" + uri + "\", \"" + query + "\")"; }
    // The cql program with --db URI; `args` follow it.
    Ran cql(const std::string &args) {
        return shell("'" + std::string(std::getenv("QUERY_CQL")) + "' --db '" + uri + "' " + args, tmp);
    }

    std::string dirName, uri, shown;
    PGconn *check = nullptr;
    TempDir tmp;
};

// Every type to its CQL type and value; NULL undefined; int8 an integer
// when it fits, else an error naming the column; name:type names.
TEST_F(Server, TypesBecomeTheirCqlTypes) {
    ASSERT_EQ(CQL_SetDatabase(uri.c_str()), 0) << CQL_LastError();
    struct Case {
        const char *column, *type, *value;
    } cases[] = {
        {"i2", "integer", "-32768"},        {"i4", "integer", "2147483646"},
        {"i8", "integer", "-2147483648"},   {"f4", "number", "1.5"},
        {"f8", "number", "-0.25"},          {"nu", "number", "12.125"},
        {"b", "boolean", "true"},           {"t", "string", "text"},
        {"v", "string", "varchar"},         {"c", "string", "ab "},
        {"n", "string", "a_name"},          {"ch", "string", "x"},
        {"d", "string", "2024-02-29"},      {"ts", "string", "2024-02-29 13:14:15"},
        {"j", "string", "{\"a\": [1, 2]}"}, {"u", "string", "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11"},
    };
    for (const Case &c : cases) {
        std::string q = std::string("SELECT ") + c.column + " FROM types ORDER BY i2 NULLS LAST";
        Outcome o = run("let t = sql(\"" + q +
                        "\"); let x = t[1][1]; print(typename(x)); print(x); print(t[2][1]);");
        EXPECT_EQ(o.id, 0) << q << ": " << o.text;
        EXPECT_EQ(o.output, std::string(c.type) + "\n" + c.value + "\nundef\n") << q;
    }
    // Column names as the server gives them; name:type gives the type.
    EXPECT_EQ(
        output(
            "let t = sql(\"SELECT i4 AS \\\"Count\\\", '12' AS \\\"n:integer\\\", i2 AS \\\"x:number\\\" "
            "FROM types WHERE i2 IS NOT NULL\");\n"
            "print(columns(t)); print(typename(t[1][2])); print(integer(t[1][2]) + 1); print(typename(t[1][3]));"),
        "[Count, n, x]\ninteger\n13\nnumber\n");
    // No rows: the columns all the same.
    EXPECT_EQ(output("let t = sql(\"SELECT a, s FROM keep WHERE false\"); print(columns(t)); print(length(t));"),
              "[a, s]\n0\n");
    struct Big {
        const char *name;
        bool fits;
    } bigs[] = {{"fits", true}, {"low", true}, {"high", false}, {"huge", false}, {"under", false}};
    for (const Big &b : bigs) {
        Outcome o = run(std::string("let t = sql(\"SELECT v FROM big WHERE name = '") + b.name +
                        "'\"); print(t[1][1]);");
        if (b.fits) {
            EXPECT_EQ(o.id, 0) << b.name << ": " << o.text;
        } else {
            EXPECT_EQ(o.id, EX_CQL_RUNTIME) << b.name;
            EXPECT_NE(o.text.find("of column \"v\" is beyond the range of integer"), std::string::npos) << o.text;
        }
    }
    EXPECT_EQ(CQL_SetDatabase(nullptr), 0);
}

// Values bind to $1, $2, ...: NULL, quotes and backslashes arrive as they
// are; more or fewer values than parameters are an error; both forms.
TEST_F(Server, ValuesBindToParameters) {
    ASSERT_EQ(CQL_SetDatabase(uri.c_str()), 0) << CQL_LastError();
    // The CQL literal of o'b\c"d; DROP TABLE keep; --
    const std::string tricky = "\"o'b\\\\c\\\"d; DROP TABLE keep; --\"";
    struct Case {
        std::string query, values, printed;
    } cases[] = {
        {"SELECT $1::text AS s, length($1::text) AS n", "[" + tricky + "]",
         "[o'b\\c\"d; DROP TABLE keep; --, 28]\n"},
        {"SELECT count(*) AS n FROM keep WHERE s = $1", "[" + tricky + "]", "[0]\n"},
        {"SELECT s FROM keep WHERE a = $1", "[2]", "[two]\n"},
        {"SELECT $1::int IS NULL AS n, $2::text IS NULL AS m", "[undef, \"x\"]", "[true, false]\n"},
        {"SELECT $1::bool AS b, $2::int AS i, $3 AS a", "[true, false, true]", "[true, 0, 1]\n"},
        {"SELECT $1::float8 * 2 AS f, $2::numeric AS n", "[2.5, 0.1]", "[5, 0.1]\n"},
        {"SELECT $1::int + $1::int AS twice", "[21]", "[42]\n"},
        {"SELECT $1::text AS s, length($1::text) AS n", "[\"d\u00e9j\u00e0\"]", "[d\u00e9j\u00e0, 4]\n"},
    };
    for (bool perCall : {false, true}) {
        for (const Case &c : cases) {
            std::string text = perCall ? "sql(\"" + uri + "\", \"" + c.query + "\", " + c.values + ")"
                                       : "sql(\"" + c.query + "\", " + c.values + ")";
            Outcome o = run("let t = " + text + "; print(t[1]);");
            EXPECT_EQ(o.id, 0) << text << ": " << o.text;
            EXPECT_EQ(o.output, c.printed) << text;
        }
    }
    struct Wrong {
        const char *query, *values, *message;
    } wrong[] = {
        {"SELECT $1::int AS a, $2::int AS b", "[1]", "the query has 2 parameters but 1 value was given"},
        {"SELECT $1::int AS a", "[1, 2]", "the query has 1 parameter but 2 values were given"},
        {"SELECT 1 AS a", "[1]", "the query has 0 parameters but 1 value was given"},
        {"SELECT $1::int AS a", "[]", "the query has 1 parameter but 0 values were given"},
    };
    for (const Wrong &w : wrong) {
        Outcome o = run(std::string("let t = sql(\"") + w.query + "\", " + w.values + ");");
        EXPECT_EQ(o.id, EX_CQL_RUNTIME) << w.query;
        EXPECT_NE(o.text.find(w.message), std::string::npos) << o.text;
    }
    EXPECT_EQ(value("SELECT count(*) FROM keep"), "3");
    EXPECT_EQ(CQL_SetDatabase(nullptr), 0);
}

// Nothing a query does writes: each statement fails with the server's text
// and SQLSTATE (COPY before it reaches the server), and the rows, the
// sequence and the schema are as they were.
TEST_F(Server, EveryWriteIsRefusedAndChangesNothing) {
    const std::string file = (tmp.path / "copied.txt").string();
    const std::string refused[] = {
        "INSERT INTO keep VALUES (4, 'four')",
        "UPDATE keep SET s = 'x'",
        "DELETE FROM keep",
        "TRUNCATE keep",
        "MERGE INTO keep USING (SELECT 1 AS a) n ON keep.a = n.a WHEN MATCHED THEN DELETE",
        "WITH d AS (DELETE FROM keep RETURNING a) SELECT a FROM d",
        "CREATE TABLE made (a int)",
        "DROP TABLE keep",
        "ALTER TABLE keep ADD COLUMN b int",
        "CREATE INDEX made_i ON keep (s)",
        "SELECT nextval('counter')",
        "SELECT setval('counter', 50)",
        "SELECT writes()",
        "SELECT a FROM keep FOR UPDATE",
        "COPY keep TO STDOUT",
        "COPY keep FROM STDIN",
        "COPY (SELECT 1) TO '" + file + "'",
        " /* first /* nested */ */ -- a comment\\n (copy keep to stdout)",
        "SET TRANSACTION READ WRITE",
        "SELECT set_config('transaction_read_only', 'off', false)",
        "SELECT 1; DELETE FROM keep",
        "VACUUM keep",
        "GRANT SELECT ON keep TO PUBLIC",
        "COMMENT ON TABLE keep IS 'x'",
    };
    ASSERT_EQ(CQL_SetDatabase(uri.c_str()), 0) << CQL_LastError();
    for (const std::string &q : refused) {
        for (bool perCall : {false, true}) {
            std::string text = perCall ? call(q) : "sql(\"" + q + "\")";
            Outcome o = run("let t = " + text + ";");
            EXPECT_EQ(o.id, EX_CQL_RUNTIME) << q;
            bool said = o.text.find("(SQLSTATE ") != std::string::npos ||
                        o.text.find("COPY is refused, only queries may be run") != std::string::npos;
            EXPECT_TRUE(said) << q << ": " << o.text;
            EXPECT_NE(o.text.find("SQL error on " + shown), std::string::npos) << o.text;
        }
    }
    EXPECT_EQ(value("SELECT string_agg(a || '=' || s, ',' ORDER BY a) FROM keep"), "1=one,2=two,3=three");
    EXPECT_EQ(value("SELECT is_called FROM counter"), "f");
    EXPECT_EQ(value("SELECT count(*) FROM pg_class WHERE relname IN ('made', 'made_i')"), "0");
    EXPECT_EQ(value("SELECT count(*) FROM information_schema.columns WHERE table_name = 'keep'"), "2");
    EXPECT_EQ(value("SELECT coalesce(obj_description('keep'::regclass), 'none')"), "none");
    EXPECT_FALSE(fs::exists(file));
    // The connection is still good for reading.
    EXPECT_EQ(output("print(length(sql(\"SELECT * FROM keep\")));"), "3\n");
    EXPECT_EQ(CQL_SetDatabase(nullptr), 0);
}

// A backend ended in the middle of a result (from a second connection): an
// error with the server's text and SQLSTATE (or that the connection is lost),
// no table; the next query connects afresh.
TEST_F(Server, ABackendKilledMidResultIsAnError) {
    ASSERT_EQ(CQL_SetDatabase(uri.c_str()), 0) << CQL_LastError();
    std::atomic<bool> killed{false};
    std::thread killer([&] {
        PGconn *c = PQconnectdb(uri.c_str());
        for (int i = 0; i < 400 && !killed; ++i) {
            PGresult *r = PQexec(c,
                                 "SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                 "WHERE query LIKE '%cql-kill-marker%' AND pid <> pg_backend_pid() "
                                 "AND state = 'active'");
            if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0) killed = true;
            PQclear(r);
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        PQfinish(c);
    });
    Outcome o = run(
        "let t = sql(\"SELECT g, pg_sleep(0.0002) AS s FROM generate_series(1, 100000) g "
        "/* cql-kill-marker */\"); let after = 1;");
    killer.join();
    ASSERT_TRUE(killed);
    EXPECT_EQ(o.id, EX_CQL_RUNTIME);
    // Mostly libpq reads the server's last word, its text and SQLSTATE 57P01;
    // on a loaded machine it can find the socket closed before that message,
    // and then the error says that the connection is lost.
    const bool serverText = o.text.find("terminating connection due to administrator command") !=
                                std::string::npos &&
                            o.text.find("(SQLSTATE 57P01)") != std::string::npos;
    const bool lost = o.text.find("server closed the connection unexpectedly") != std::string::npos &&
                      o.text.find("(the connection is lost)") != std::string::npos;
    EXPECT_TRUE(serverText || lost) << o.text;
    CQL_Value v = 0;
    CQL_GetGlobalVariable("after", &v);
    EXPECT_NE(CQL_ToInt(v), 1); // the run stopped there
    EXPECT_EQ(output("print(length(sql(\"SELECT * FROM keep\")));"), "3\n");
    EXPECT_EQ(CQL_SetDatabase(nullptr), 0);
}

// A URI that libpq cannot read, a server that is not there, a wrong
// password: clear messages, the password never in them.
TEST_F(Server, ConnectionFailuresAreClearAndHideThePassword) {
    struct Case {
        std::string uri, message, secret;
    } cases[] = {
        {"postgres://cqltest:sec%zzret@/cql", "invalid percent-encoded token", "sec%zzret"},
        {"postgresql://cqltest:not-the-secret-42@/cql?host=" + dirName, "password authentication failed",
         "not-the-secret-42"},
        {"postgresql://cqltest@/cql?host=" + dirName + "&password=another-secret-7",
         "password authentication failed", "another-secret-7"},
        {"postgresql://cqltest:x-secret-9@/cql?host=" + dirName + "/none", "No such file or directory",
         "x-secret-9"},
        {"postgresql://cqltest@/cql?host=" + dirName + "&nosuchoption=1", "invalid URI query parameter", ""},
    };
    for (const Case &c : cases) {
        Outcome o = run("let t = sql(\"" + c.uri + "\", \"SELECT 1 AS x\");");
        EXPECT_EQ(o.id, EX_CQL_RUNTIME) << c.uri;
        EXPECT_NE(o.text.find(c.message), std::string::npos) << o.text;
        if (!c.secret.empty()) {
            EXPECT_EQ(o.text.find(c.secret), std::string::npos) << o.text;
            EXPECT_NE(o.text.find("***"), std::string::npos) << o.text;
        }
    }
    // --db checks the URI before the run; the password stays hidden.
    EXPECT_EQ(CQL_SetDatabase("postgres://cqltest:sec%zzret@/cql"), -1);
    EXPECT_EQ(std::string(CQL_LastError()).find("sec%zzret"), std::string::npos) << CQL_LastError();
    EXPECT_NE(std::string(CQL_LastError()).find("postgres://cqltest:***@/cql"), std::string::npos)
        << CQL_LastError();
    // The program: exit status 1, the message on standard error, no password.
    std::string badUri = "postgresql://cqltest:not-the-secret-42@/cql?host=" + dirName;
    Ran r = shell("'" + std::string(std::getenv("QUERY_CQL")) + "' --db '" + badUri +
                      "' -e 'print(length(sql(\"SELECT 1 AS x\")));'",
                  tmp);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("password authentication failed"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("not-the-secret-42"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

// One connection per distinct URI, opened on first use, closed with the run
// database; the statement timeout of QUERY_PG_TIMEOUT.
TEST_F(Server, OneConnectionPerUriAndTheTimeout) {
    // Connections of this test only (tests run side by side).
    const char *count = "SELECT count(*) FROM pg_stat_activity WHERE application_name = 'cql-one-per-uri'";
    uri += "&application_name=cql-one-per-uri";
    ASSERT_EQ(CQL_SetDatabase(uri.c_str()), 0) << CQL_LastError();
    EXPECT_EQ(value(count), "0"); // not before the first query
    EXPECT_EQ(output("let a = sql(\"SELECT 1 AS x\"); let b = sql(\"SELECT 2 AS x\"); let c = " +
                     call("SELECT 3 AS x") + "; print(length(a) + length(b) + length(c));"),
              "3\n");
    EXPECT_EQ(value(count), "1");
    EXPECT_EQ(output("let d = " + call("SELECT 3 AS x") + "; let e = sql(\"" + uri +
                     "&connect_timeout=9\", \"SELECT 4 AS x\"); print(1);"),
              "1\n");
    EXPECT_EQ(value(count), "2");
    EXPECT_EQ(CQL_SetDatabase(nullptr), 0);
    std::string left = value(count);
    for (int i = 0; i < 100 && left != "0"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        left = value(count);
    }
    EXPECT_EQ(left, "0");

    // The option holds from the next query on, also on an open connection.
    EXPECT_EQ(output("print(length(" + call("SELECT 1 AS x") + "));"), "1\n");
    Fast_SetStringOption("QUERY_PG_TIMEOUT", "1");
    auto start = std::chrono::steady_clock::now();
    Outcome o = run("let t = " + call("SELECT pg_sleep(5) AS s") + ";");
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(o.id, EX_CQL_RUNTIME);
    EXPECT_NE(o.text.find("canceling statement due to statement timeout (SQLSTATE 57014)"), std::string::npos)
        << o.text;
    EXPECT_LT(took, 4.0);
    Fast_SetStringOption("QUERY_PG_TIMEOUT", "soon");
    o = run("let t = " + call("SELECT 1 AS x") + ";");
    EXPECT_NE(o.text.find("the option QUERY_PG_TIMEOUT is \"soon\": a whole number of seconds"), std::string::npos)
        << o.text;
}

// Through the program: 65,520 server rows make a table report; 100,000 are
// read whole and then refused by TableReport with its warning; load(path,
// name) warns that sql(query) cannot reach the table.
TEST_F(Server, TheProgramWithAServerDatabase) {
    std::string ps = (tmp.path / "r.ps").string();
    std::string text = "let r = ReportCreate(\"R\", \"" + ps +
                       "\", \"ps\");\n"
                       "let t = sql(\"SELECT n FROM rows65520 ORDER BY n\");\n"
                       "let ok = TableReport(r, t, \"Rows\", [\"n\"], [\"6\"], 0);\n"
                       "let u = sql(\"SELECT n FROM rows100000\");\n"
                       "print(length(u));\n"
                       "let no = TableReport(r, u, \"Many\", [\"n\"], [\"6\"], 0);\n"
                       "print(ok); print(no);\nReportEnd(r);\n";
    std::string file = (tmp.path / "t.cql").string();
    std::ofstream(file) << text;
    Ran r = cql("'" + file + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "100000\ntrue\nfalse\n") << r.err;
    EXPECT_NE(r.err.find(query::message("query:CqlTableLength", {"CQL", "Many", "65520"})), std::string::npos)
        << r.err;
    std::ifstream in(ps);
    std::string shownPs((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(shownPs.find("( 65519) "), std::string::npos);
    EXPECT_NE(shownPs.find("(Rows) "), std::string::npos);
    EXPECT_EQ(shownPs.find("(Many) "), std::string::npos);

    std::string tsv = (tmp.path / "local.tsv").string();
    std::ofstream(tsv) << "n:integer\n1\n";
    r = cql("-e 'let t = load(\"" + tsv +
            "\", \"local\"); print(length(t)); print(length(sql(\"SELECT 1 AS x\")));'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1\n1\n");
    EXPECT_NE(r.err.find("load(path, \"local\"): the table is added to the run's own SQLite database, which "
                         "sql(query) does not reach while the run's database is the server " +
                         shown),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find(kPassword), std::string::npos) << r.err;
    // Its query on the server: an error, exit status 1.
    r = cql("-e 'let t = load(\"" + tsv + "\", \"local\"); print(length(sql(\"SELECT n FROM local\")));'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("relation \"local\" does not exist (SQLSTATE 42P01)"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

// The server's notices during a query are warnings of the run; those of the
// engine's own statements are not shown. A password of --db is not in the
// running program's arguments (what ps shows).
TEST_F(Server, NoticesAndTheProgramsArguments) {
    Ran r = cql("-e 'let a = sql(\"BEGIN\"); let b = sql(\"ROLLBACK\"); print(length(sql(\"SELECT 1 AS x\")));'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "1\n");
    EXPECT_NE(r.err.find("WARNING from " + shown + ": there is already a transaction in progress"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("there is no transaction in progress"), std::string::npos) << r.err;

    // A run that waits on the server while its arguments are read.
    std::string pidFile = (tmp.path / "pid").string();
    std::string secretUri = uri + "&password=" + kPassword; // the password twice over
    std::thread running([&] {
        shell("'" + std::string(std::getenv("QUERY_CQL")) + "' --db '" + secretUri +
                  "' -e 'let t = sql(\"SELECT pg_sleep(2) AS s /* ps-marker */\");' & echo $! >'" + pidFile +
                  "'; wait",
              tmp);
    });
    std::string active;
    for (int i = 0; i < 200 && active != "1"; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        active = value(
            "SELECT count(*) FROM pg_stat_activity WHERE query LIKE '%ps-marker */' AND state = 'active'");
    }
    std::string pid;
    std::ifstream(pidFile) >> pid;
    std::ifstream cmd("/proc/" + pid + "/cmdline", std::ios::binary);
    std::string args((std::istreambuf_iterator<char>(cmd)), {});
    running.join();
    ASSERT_EQ(active, "1");
    EXPECT_NE(args.find("--db"), std::string::npos) << args;
    EXPECT_EQ(args.find(kPassword), std::string::npos) << args;
    EXPECT_NE(args.find("postgresql://cqltest:***************@/cql"), std::string::npos) << args;
}

} // namespace

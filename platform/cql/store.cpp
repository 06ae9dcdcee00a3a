// store.cpp - the run database. The main database is always in memory (tables
// added with load(path, name) live there); a database file that the host names
// is attached read-only as "db", so its tables are found by their plain names.
// Every statement is prepared; data reaches SQLite only as bound parameters,
// and names only as quoted identifiers.
//
// The texts' queries only read: an authorizer on every connection refuses
// ATTACH, DETACH, every write and schema change, transactions, extension
// loading and pragmas other than the reading ones, and a statement that SQLite
// still calls writing (VACUUM among them) is refused before it runs. The
// engine's own statements (attaching the file, tables of load) run trusted.
#include "platform/cql/internal.hpp"

#include <sqlite3.h>

#include <cctype>
#include <cstring>
#include <initializer_list>
#include <memory>

using namespace cql;

namespace {

// The connection that query, addTable and exec share. It stays null until open succeeds or
// ensureOpen makes a plain in-memory database, and close sets it back to null. queryFile does not
// touch it and works on a handle of its own.
sqlite3 *db = nullptr;
// Read by authorize, which then allows every action, and by prepare, which then skips its
// read-only test. Only the Trusted scope below changes it, so it goes back to its former value on
// every way out of a function.
bool trusted = false; // the engine's own statements are running

// The engine's own statements for the life of the scope.
struct Trusted {
    // Initialized before the constructor body runs, so it holds the value from before this scope.
    // An inner scope that ends inside an outer one therefore leaves the outer one still trusted.
    bool saved = trusted;
    Trusted() { trusted = true; }
    Trusted(const Trusted &) = delete;
    Trusted &operator=(const Trusted &) = delete;
    ~Trusted() { trusted = saved; }
};

bool oneOf(const char *name, std::initializer_list<const char *> names) {
    if (!name) return false;
    for (const char *n : names)
        if (sqlite3_stricmp(name, n) == 0) return true;
    return false;
}

// Lets the texts' statements read and nothing else.
int authorize(void *, int action, const char *a, const char *b, const char *, const char *) {
    // SQLite asks this while it prepares a statement, so a Trusted scope has to be open at the
    // time of prepare; opening one just before the step would be too late.
    if (trusted) return SQLITE_OK;
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE: return SQLITE_OK;
    // For a function call SQLite passes the function's name as the second text, b, and leaves the
    // first one null.
    case SQLITE_FUNCTION: return oneOf(b, {"load_extension"}) ? SQLITE_DENY : SQLITE_OK;
    case SQLITE_PRAGMA:
        // Pragmas that only tell about the database, with or without an
        // argument; any other pragma may change something.
        if (oneOf(a, {"table_info", "table_xinfo", "index_list", "index_info", "index_xinfo",
                      "foreign_key_list", "foreign_key_check", "integrity_check", "quick_check",
                      "table_list"}))
            return SQLITE_OK;
        if (!b && oneOf(a, {"database_list", "collation_list", "function_list", "module_list",
                            "pragma_list", "compile_options", "encoding", "user_version",
                            "schema_version", "application_id", "page_size", "page_count",
                            "freelist_count"}))
            return SQLITE_OK;
        return SQLITE_DENY;
    // An action not listed above is denied, so a kind of action that a newer SQLite adds stays
    // refused until it gets a case here.
    default: return SQLITE_DENY;
    }
}

// The authorizer and the extension setting belong to one connection, so each new handle has to
// pass through here before a statement of a text is prepared on it. open and queryFile both do
// this right after opening.
void guard(sqlite3 *h) {
    sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_set_authorizer(h, authorize, nullptr);
}

// A connection with an unfinished statement refuses sqlite3_close, so a Stmt has to be gone before
// its handle is closed. run keeps its Stmt local for that reason, and open resets its own by hand
// on the failing path.
struct StmtCloser {
    void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtCloser>;

// A table is counted by reference, so an abandoned one is given back through releaseTable rather
// than deleted directly.
struct TableReleaser {
    void operator()(MemTable *t) const { releaseTable(&t->table); }
};

// Doubling an inner quote keeps it part of the name instead of ending it: the name a"b becomes
// "a""b". Spaces, keywords and punctuation need no other treatment inside the quotes.
std::string quoteIdentifier(std::string_view name) {
    std::string q = "\"";
    for (char c : name) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + "\"";
}

std::string upper(const char *s) {
    // A null declared type gives an empty string, since building a std::string from null is
    // undefined.
    std::string u = s ? s : "";
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes of UTF-8 text have where char is signed.
    for (char &c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// The type of a result column: from a name:type column name, from a declared
// type that is a type name of the language, else from SQLite's affinity words.
CQL_Type typeOfDeclared(const char *decl) {
    // SQLite reports no declared type for an expression such as count(*). The null result tells
    // run to take the type from the first value instead.
    if (!decl || !*decl) return nullptr;
    if (CQL_Type t = typeByName(decl)) {
        // List, table, tagged and void are names of the language but cannot be the type of a cell,
        // so such a declaration goes on to the word search.
        if (t != CQL_listType && t != CQL_tableType && t != CQL_taggedType && t != CQL_voidType)
            return t;
    }
    std::string u = upper(decl);
    // The order of the tests decides when a declaration holds several of the words: BOOL is tried
    // before INT, and INT before the text words. Unless typeByName already knows the word, BIGINT
    // gives integer, VARCHAR(20) gives string and DOUBLE PRECISION gives number.
    if (u.find("BOOL") != std::string::npos) return CQL_booleanType;
    if (u.find("INT") != std::string::npos) return CQL_integerType;
    if (u.find("CHAR") != std::string::npos || u.find("CLOB") != std::string::npos ||
        u.find("TEXT") != std::string::npos)
        return CQL_stringType;
    if (u.find("REAL") != std::string::npos || u.find("FLOA") != std::string::npos ||
        u.find("DOUB") != std::string::npos)
        return CQL_numberType;
    return nullptr;
}

// SQLite types each value and not the column, so a cell may be stored in another form than the
// column's type. Each branch converts what it finds, and a value that does not fit becomes the
// undefined value of the type instead of failing the query.
CQL_Value cellOf(sqlite3_stmt *s, int i, CQL_Type t) {
    int storage = sqlite3_column_type(s, i);
    if (storage == SQLITE_NULL) return t->nullValue();
    if (t == CQL_integerType) {
        if (storage == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(s, i);
            // The range is tested before the cast, as SQLite integers have 64 bits: 3000000000
            // becomes undefined rather than wrapping round to a negative number.
            return CQL_FromInt(v >= INT32_MIN && v <= INT32_MAX ? static_cast<int32_t>(v)
                                                                : CQL_INTEGER_UNDEF);
        }
        if (storage == SQLITE_FLOAT) {
            double d = sqlite3_column_double(s, i);
            // Casting a double outside the range of int32_t is undefined behaviour, so the test
            // has to come first. A fraction is cut off toward zero: 2.9 gives 2 and -2.9 gives -2.
            return CQL_FromInt(d >= INT32_MIN && d <= INT32_MAX ? static_cast<int32_t>(d)
                                                                : CQL_INTEGER_UNDEF);
        }
        int32_t v;
        const char *txt = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
        return CQL_FromInt(txt && readInt32(txt, v, true) ? v : CQL_INTEGER_UNDEF);
    }
    if (t == CQL_numberType) {
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return CQL_FromFloat(static_cast<float>(sqlite3_column_double(s, i)));
        float f;
        const char *txt = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
        return CQL_FromFloat(txt && readFloat(txt, f, true) ? f : CQL_NUMBER_UNDEF);
    }
    if (t == CQL_booleanType) {
        // Any number other than zero is true, so 0.5 is true as well; reading it as an integer
        // would have made it 0.
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT)
            return sqlite3_column_double(s, i) != 0 ? 1 : 0;
        int b;
        const char *txt = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
        return txt && readBool(txt, b, true) ? static_cast<CQL_Value>(b) : CQL_BOOL_UNDEF;
    }
    // The text is asked for before the byte count, because sqlite3_column_text may convert the
    // value and the count has to be that of the converted text.
    const char *txt = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
    int n = sqlite3_column_bytes(s, i);
    if (t == CQL_stringType) return CQL_FromPtr(dupText(std::string_view(txt ? txt : "", n)));
    std::string text(txt ? txt : "", n);
    // Other types are built from their text form, the same form in which addTable stores them with
    // textOf.
    return t->fromText(text.c_str());
}

// Has to be called before another call on the same connection, since sqlite3_errmsg tells only
// about the most recent one.
std::string sqlError(sqlite3 *h, const std::string &sql) {
    return std::string("SQL error: ") + sqlite3_errmsg(h) + " (in \"" + sql + "\")";
}

// Prepares exactly one statement; anything after it is an error.
Stmt prepare(sqlite3 *h, const std::string &sql, std::string &error) {
    sqlite3_stmt *raw = nullptr;
    const char *tail = nullptr;
    // The length counts the closing NUL, which spares SQLite a copy of the text.
    if (sqlite3_prepare_v2(h, sql.c_str(), static_cast<int>(sql.size() + 1), &raw, &tail) !=
        SQLITE_OK) {
        error = sqlError(h, sql);
        return nullptr;
    }
    Stmt s(raw);
    // Empty text or a lone comment prepares with success but yields no statement, so the null
    // handle needs a message of its own.
    if (!s) {
        error = "SQL error: the query holds no statement (in \"" + sql + "\")";
        return nullptr;
    }
    if (!trusted && !sqlite3_stmt_readonly(s.get())) {
        error = "SQL error: the database is read-only, only queries may be run (in \"" + sql + "\")";
        return nullptr;
    }
    // tail points just past the first statement. Spaces and semicolons may follow, so "select 1;
    // ;" passes, while "select 1; select 2" stops at the second "select". A comment after the
    // semicolon is refused too, as its first character is neither.
    for (; tail && *tail; ++tail) {
        if (std::isspace(static_cast<unsigned char>(*tail)) || *tail == ';') continue;
        error = "SQL error: only one statement may be given (in \"" + sql + "\")";
        return nullptr;
    }
    return s;
}

// Binds the values in order, the first to parameter 1. Text is handed over without a copy, so the
// values must stay alive and unchanged until the statement has been stepped to its end; run does
// both within one call.
bool bind(sqlite3 *h, sqlite3_stmt *s, const std::string &sql, const store::BoundValues &values,
          std::string &error) {
    // This is the highest parameter index and not the number of places: a query that uses ?1 twice
    // wants one value, and one that uses only ?3 wants three.
    const int wanted = sqlite3_bind_parameter_count(s);
    if (static_cast<size_t>(wanted) != values.size()) {
        error = "SQL error: the query has " + std::to_string(wanted) + " parameter" + (wanted == 1 ? "" : "s") +
                " but " + std::to_string(values.size()) + " value" + (values.size() == 1 ? " was" : "s were") +
                " given (in \"" + sql + "\")";
        return false;
    }
    for (int i = 0; i < wanted; ++i) {
        const store::Bound &v = values[static_cast<size_t>(i)];
        int rc;
        switch (v.kind) {
        case store::Bound::Integer: rc = sqlite3_bind_int64(s, i + 1, v.integer); break;
        case store::Bound::Real: rc = sqlite3_bind_double(s, i + 1, v.real); break;
        case store::Bound::Text:
            rc = sqlite3_bind_text64(s, i + 1, v.text.data(), v.text.size(), SQLITE_STATIC, SQLITE_UTF8);
            break;
        default: rc = sqlite3_bind_null(s, i + 1); break;
        }
        if (rc != SQLITE_OK) {
            error = sqlError(h, sql);
            return false;
        }
    }
    return true;
}

// Prepares, binds, names and types the columns, then copies every row into a new table that the
// caller has to release. On failure it returns null with error set and the half-filled table is
// released. Without values no binding is done, and SQLite reads unbound parameters as NULL.
MemTable *run(sqlite3 *h, const std::string &sql, std::string &error, const store::BoundValues *values = nullptr) {
    Stmt s = prepare(h, sql, error);
    if (!s) return nullptr;
    if (values && !bind(h, s.get(), sql, *values, error)) return nullptr;
    std::unique_ptr<MemTable, TableReleaser> t(new MemTable);
    int n = sqlite3_column_count(s.get());
    std::vector<bool> typed(n, false);
    for (int i = 0; i < n; ++i) {
        const char *nm = sqlite3_column_name(s.get(), i);
        std::string name = nm ? nm : "";
        CQL_Type type = nullptr;
        // The last colon splits the name, so "a:b:integer" is the integer column "a:b". If the
        // part after it names no usable type, the name stays whole: the colon is then just part of
        // it.
        size_t colon = name.rfind(':');
        if (colon != std::string::npos) {
            CQL_Type named = typeByName(name.substr(colon + 1));
            if (named && named != CQL_listType && named != CQL_tableType &&
                named != CQL_taggedType && named != CQL_voidType) {
                type = named;
                name.erase(colon);
            }
        }
        if (!type) type = typeOfDeclared(sqlite3_column_decltype(s.get(), i));
        // Marks a column whose type is settled before the first row. The others start as string
        // and keep that type if no row brings a value.
        typed[i] = type != nullptr;
        t->columns.push_back(Column{name, type ? type : CQL_stringType, {}});
    }
    // Columns without a declared type take the type of their first non-NULL
    // value; rows read before that value are NULL, the undefined value of
    // whatever type the column ends up with, so they are fixed afterwards.
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
        for (int i = 0; i < n; ++i) {
            Column &c = t->columns[i];
            if (!typed[i]) {
                switch (sqlite3_column_type(s.get(), i)) {
                // The 0 only holds the row's place, and the continue goes to the next column of
                // the loop, past the cellOf call below.
                case SQLITE_NULL: c.cells.push_back(0); continue;
                case SQLITE_INTEGER: c.type = CQL_integerType; break;
                case SQLITE_FLOAT: c.type = CQL_numberType; break;
                default: c.type = CQL_stringType; break;
                }
                typed[i] = true;
                // For the values NULL, NULL, 2.5 the third row makes the column a number, rewrites
                // the first two cells to the number type's null value, and then adds 2.5. This
                // happens once for a column, as typed is now set.
                for (size_t r = 0; r < c.cells.size(); ++r) c.cells[r] = c.type->nullValue();
            }
            // Later values are converted to the settled type: in an untyped column that starts
            // with 1, a later 2.5 is stored as 2.
            c.cells.push_back(cellOf(s.get(), i, c.type));
        }
        ++t->rows;
    }
    // The loop also ends on an error or an interrupt, and then the rows read so far must not pass
    // for a full result.
    if (rc != SQLITE_DONE) {
        error = sqlError(h, sql);
        return nullptr;
    }
    return t.release();
}

// Each of these words leads typeOfDeclared back to the same type, so a table added to the database
// comes out of a query with its column types. For other types the null makes addTable declare the
// type's own name, which typeOfDeclared looks up first.
const char *sqlType(CQL_Type t) {
    if (t == CQL_integerType) return "INTEGER";
    if (t == CQL_numberType) return "REAL";
    if (t == CQL_booleanType) return "BOOLEAN";
    if (t == CQL_stringType) return "TEXT";
    return nullptr;
}

// For statements that return no rows: a first step that yields a row counts as failure. It works
// on db, which has to be open, and needs a Trusted scope for anything that writes.
bool exec(const std::string &sql, std::string &error) {
    Stmt s = prepare(db, sql, error);
    if (!s) return false;
    if (sqlite3_step(s.get()) != SQLITE_DONE) {
        error = sqlError(db, sql);
        return false;
    }
    return true;
}

bool ensureOpen(std::string &error) { return db || store::open(nullptr, error); }

} // namespace

namespace cql::store {

// The new connection is made complete before the current one is closed, so a failure leaves the
// current database and its loaded tables in use. Success drops those tables, as they lived in the
// old in-memory database. A null path gives an in-memory database with no file attached.
bool open(const char *path, std::string &error) {
    sqlite3 *h = nullptr;
    // The URI flag lets the ATTACH below read its argument as a URI; without it "file:...?mode=ro"
    // would be taken as a plain file name.
    if (sqlite3_open_v2(":memory:", &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI,
                        nullptr) != SQLITE_OK) {
        error = "cannot open an in-memory database";
        // SQLite usually hands out a handle even when opening fails, and it has to be closed all
        // the same.
        sqlite3_close(h);
        return false;
    }
    guard(h);
    if (path) {
        // The authorizer set by guard would deny the ATTACH. The scope ends with this block,
        // before any statement of a text can run.
        Trusted own;
        // The file must exist and be a database: ATTACH of a URI with mode=ro
        // refuses to create it.
        if (Path_FileType(path) != PATH_TYPE_REGULAR) {
            error = std::string("cannot open the database \"") + path + "\"";
            sqlite3_close(h);
            return false;
        }
        char *full = Path_Fullname(path);
        std::string uri = "file:";
        for (const char *p = full; p && *p; ++p) {
            unsigned char c = static_cast<unsigned char>(*p);
            // Other bytes are percent-encoded, since "?" would start the URI's parameters, "#"
            // would end the path and "%" would start an escape. The path "/a b?.db" becomes
            // "file:/a%20b%3F.db?mode=ro". A character of several UTF-8 bytes is written as
            // several escapes.
            if (std::isalnum(c) || std::strchr("/-_.~", c)) uri += static_cast<char>(c);
            else {
                // Room for the percent sign, two hex digits and the closing NUL.
                char buf[4];
                std::snprintf(buf, sizeof buf, "%%%02X", c);
                uri += buf;
            }
        }
        std::free(full);
        uri += "?mode=ro";
        sqlite3_stmt *raw = nullptr;
        bool ok = sqlite3_prepare_v2(h, "ATTACH DATABASE ?1 AS db", -1, &raw, nullptr) == SQLITE_OK;
        Stmt s(raw);
        if (ok) ok = sqlite3_bind_text(raw, 1, uri.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK;
        if (ok) ok = sqlite3_step(raw) == SQLITE_DONE;
        if (ok) {
            // Reading the schema proves the file is a database.
            Stmt check;
            sqlite3_stmt *c = nullptr;
            ok = sqlite3_prepare_v2(h, "SELECT count(*) FROM db.sqlite_master", -1, &c, nullptr) ==
                 SQLITE_OK;
            check.reset(c);
            if (ok) ok = sqlite3_step(c) == SQLITE_ROW;
        }
        if (!ok) {
            // The message is copied before the statement is finalized and the handle closed,
            // because it belongs to the connection. The statement has to go first, or the close
            // would be refused.
            error = std::string("cannot open the database \"") + path + "\": " + sqlite3_errmsg(h);
            s.reset();
            sqlite3_close(h);
            return false;
        }
    }
    // Only now is the former connection given up.
    close();
    db = h;
    return true;
}

// May be called when nothing is open. A later query or addTable then starts with an empty
// in-memory database, without the file that was attached before.
void close() {
    if (db) sqlite3_close(db);
    db = nullptr;
}

MemTable *query(const std::string &sql, std::string &error, const BoundValues *values) {
    if (!ensureOpen(error)) return nullptr;
    return run(db, sql, error, values);
}

// Runs on a connection of its own for this one call, so the query sees only the tables of the
// given file, not those added with addTable or those of the attached database.
MemTable *queryFile(const std::string &path, const std::string &sql, std::string &error,
                    const BoundValues *values) {
    sqlite3 *h = nullptr;
    // When the first test fails the file is never opened and h is still null; sqlite3_close
    // accepts null, so both failures share the branch.
    if (Path_FileType(path.c_str()) != PATH_TYPE_REGULAR ||
        sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        error = "cannot open the database \"" + path + "\"";
        sqlite3_close(h);
        return nullptr;
    }
    guard(h);
    MemTable *t = run(h, sql, error, values);
    sqlite3_close(h);
    return t;
}

// Copies the table into the in-memory database and replaces an added table of the same name. The
// drop and the create run before BEGIN, so a rollback takes back only the inserted rows.
bool addTable(const std::string &name, const MemTable &table, std::string &error) {
    if (!ensureOpen(error)) return false;
    if (name.empty()) {
        error = "a table needs a name";
        return false;
    }
    if (table.columns.empty()) {
        error = "a table without columns cannot be added to the database";
        return false;
    }
    // Declared before the transaction and so destroyed after it: the ROLLBACK in that destructor
    // still needs the authorizer to let it through.
    Trusted own;
    // "main." keeps the drop and the create away from the attached file. In a query SQLite looks
    // in main before attached databases, so an added table hides a table of the file with the same
    // name.
    std::string q = "main." + quoteIdentifier(name);
    if (!exec("DROP TABLE IF EXISTS " + q, error)) return false;
    std::string create = "CREATE TABLE " + q + " (", insert = "INSERT INTO " + q + " VALUES (";
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const Column &c = table.columns[i];
        const char *st = sqlType(c.type);
        // A table t with an integer id and a string name gives CREATE TABLE main."t" ("id"
        // INTEGER, "name" TEXT) and INSERT INTO main."t" VALUES (?, ?).
        create += (i ? ", " : "") + quoteIdentifier(c.name) + " " +
                  (st ? std::string(st) : quoteIdentifier(c.type->name));
        insert += i ? ", ?" : "?";
    }
    if (!exec(create + ")", error)) return false;
    if (!exec("BEGIN", error)) return false;
    // The transaction is rolled back unless it is committed, also when
    // memory runs out on the way: the next BEGIN must find none open.
    struct Transaction {
        bool open = true;
        ~Transaction() {
            if (!open) return;
            try {
                // A separate string, so that a failing rollback does not overwrite the error the
                // caller is to see.
                std::string ignored;
                exec("ROLLBACK", ignored);
            } catch (...) {
            }
        }
    } transaction;
    // Declared after the transaction, so if an exception leaves the function the insert is
    // finalized before the rollback runs.
    Stmt ins = prepare(db, insert + ")", error);
    bool ok = ins != nullptr;
    for (size_t r = 0; ok && r < table.rows; ++r) {
        // SQLite refuses new bindings on a statement that has been stepped until it is reset. The
        // reset keeps the old bindings, but each column is bound again for every row.
        sqlite3_reset(ins.get());
        for (size_t i = 0; i < table.columns.size(); ++i) {
            const Column &c = table.columns[i];
            CQL_Value v = c.cells[r];
            int col = static_cast<int>(i + 1);
            // Tested before the types, so that an undefined value is stored as NULL and not as the
            // number or pointer that stands for it; cellOf turns the NULL back into the type's
            // null value.
            if (c.type->isNull(v)) sqlite3_bind_null(ins.get(), col);
            else if (c.type == CQL_integerType) sqlite3_bind_int(ins.get(), col, CQL_ToInt(v));
            else if (c.type == CQL_numberType) sqlite3_bind_double(ins.get(), col, CQL_ToFloat(v));
            else if (c.type == CQL_booleanType) sqlite3_bind_int(ins.get(), col, v ? 1 : 0);
            else if (c.type == CQL_stringType)
                sqlite3_bind_text(ins.get(), col, static_cast<const char *>(CQL_ToPtr(v)), -1,
                                  SQLITE_STATIC);
            else sqlite3_bind_text(ins.get(), col, textOf(c.type, v).c_str(), -1, SQLITE_TRANSIENT);
        }
        if (sqlite3_step(ins.get()) != SQLITE_DONE) {
            error = sqlError(db, insert);
            ok = false;
        }
    }
    ins.reset();
    if (!ok) return false;
    // If COMMIT fails, open stays true and the destructor rolls back. The result is worked out
    // before the destructor runs, so it still tells what COMMIT did.
    transaction.open = !exec("COMMIT", error);
    return !transaction.open;
}

} // namespace cql::store

// Returns 0, or -1 with the reason left for CQL_LastError; success does not clear an older
// message. A null path goes back to a plain in-memory database.
extern "C" int CQL_SetDatabase(const char *path) {
    std::string error;
    if (!store::open(path, error)) {
        setLastError(error);
        return -1;
    }
    return 0;
}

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

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string_view>

using namespace cql;

namespace {

sqlite3 *db = nullptr;
std::string server;   // the URI of the run's database when it is a PostgreSQL server
bool trusted = false; // the engine's own statements are running
std::string denied;   // why the authorizer refused the statement being prepared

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

// The SQL functions a query may call: SQLite's core scalar, aggregate, date
// and time, JSON, math and window functions, and the full-text query
// functions. Every other function is refused, among them fts3_tokenizer
// (which hands out and takes code addresses), load_extension, fts5() and
// the r-tree debugging functions, and whatever a later SQLite adds.
bool allowedFunction(const char *name) {
    static const char *const names[] = {
        // core scalar
        "abs", "changes", "char", "coalesce", "concat", "concat_ws", "format", "glob", "hex", "if", "ifnull", "iif",
        "instr", "last_insert_rowid", "length", "like", "likelihood", "likely", "lower", "ltrim", "max", "min",
        "nullif", "octet_length", "printf", "quote", "random", "randomblob", "replace", "round", "rtrim", "sign",
        "soundex", "sqlite_compileoption_get", "sqlite_compileoption_used", "sqlite_offset", "sqlite_source_id",
        "sqlite_version", "substr", "substring", "total_changes", "trim", "typeof", "unhex", "unicode", "unlikely",
        "upper", "zeroblob",
        // aggregate
        "avg", "count", "group_concat", "string_agg", "sum", "total", "median", "percentile", "percentile_cont",
        "percentile_disc",
        // date and time
        "date", "time", "datetime", "julianday", "unixepoch", "strftime", "timediff", "current_date", "current_time",
        "current_timestamp",
        // JSON
        "->", "->>", "json", "jsonb", "json_array", "jsonb_array", "json_array_length", "json_error_position",
        "json_extract", "jsonb_extract", "json_insert", "jsonb_insert", "json_object", "jsonb_object", "json_patch",
        "jsonb_patch", "json_pretty", "json_quote", "json_remove", "jsonb_remove", "json_replace", "jsonb_replace",
        "json_set", "jsonb_set", "json_type", "json_valid", "json_group_array", "jsonb_group_array",
        "json_group_object", "jsonb_group_object", "json_each", "json_tree",
        // math
        "acos", "acosh", "asin", "asinh", "atan", "atan2", "atanh", "ceil", "ceiling", "cos", "cosh", "degrees",
        "exp", "floor", "ln", "log", "log10", "log2", "mod", "pi", "pow", "power", "radians", "sin", "sinh", "sqrt",
        "tan", "tanh", "trunc",
        // window
        "row_number", "rank", "dense_rank", "percent_rank", "cume_dist", "ntile", "lag", "lead", "first_value",
        "last_value", "nth_value",
        // full-text queries (MATCH calls match())
        "match", "snippet", "highlight", "bm25", "matchinfo", "offsets"};
    if (!name) return false;
    for (const char *n : names)
        if (sqlite3_stricmp(name, n) == 0) return true;
    return false;
}

// Lets the texts' statements read and nothing else.
int authorize(void *, int action, const char *a, const char *b, const char *, const char *) {
    if (trusted) return SQLITE_OK;
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE: return SQLITE_OK;
    case SQLITE_FUNCTION:
        if (allowedFunction(b)) return SQLITE_OK;
        denied = std::string("the SQL function ") + (b ? b : "?") +
                 "() may not be called in a query (core, aggregate, date, JSON, math, window and full-text "
                 "functions may)";
        return SQLITE_DENY;
    case SQLITE_UPDATE:
        // A full-text table declares its columns when it is first used, and
        // SQLite asks about that declaration as an update of the schema
        // table. Nothing of a text's can change it: its statements are
        // refused unless SQLite calls them read-only, and the schema table
        // cannot be written on a defensive connection.
        if (oneOf(a, {"sqlite_master", "sqlite_schema"})) return SQLITE_OK;
        return SQLITE_DENY;
    case SQLITE_PRAGMA:
        // Pragmas that only tell about the database, with or without an
        // argument; any other pragma may change something.
        if (oneOf(a, {"table_info", "table_xinfo", "index_list", "index_info", "index_xinfo", "foreign_key_list",
                      "foreign_key_check", "integrity_check", "quick_check", "table_list"}))
            return SQLITE_OK;
        if (!b && oneOf(a, {"database_list", "collation_list", "function_list", "module_list", "pragma_list",
                            "compile_options", "encoding", "user_version", "schema_version", "application_id",
                            "page_size", "page_count", "freelist_count", "data_version"}))
            return SQLITE_OK;
        return SQLITE_DENY;
    default: return SQLITE_DENY;
    }
}

void guard(sqlite3 *h) {
    sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    // Functions and virtual tables named in a database's schema (views,
    // triggers, defaults) run only when SQLite marks them harmless, and the
    // schema and the file cannot be changed through SQL.
    sqlite3_db_config(h, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(h, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(h, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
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
    if (!decl || !*decl) return nullptr;
    if (CQL_Type t = typeByName(decl)) {
        if (t != CQL_listType && t != CQL_tableType && t != CQL_taggedType && t != CQL_voidType) return t;
    }
    std::string u = upper(decl);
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

CQL_Value cellOf(sqlite3_stmt *s, int i, CQL_Type t) {
    int storage = sqlite3_column_type(s, i);
    if (storage == SQLITE_NULL) return t->nullValue();
    if (t == CQL_integerType) {
        if (storage == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(s, i);
            return CQL_FromInt(v >= INT32_MIN && v <= INT32_MAX ? static_cast<int32_t>(v) : CQL_INTEGER_UNDEF);
        }
        if (storage == SQLITE_FLOAT) {
            double d = sqlite3_column_double(s, i);
            return CQL_FromInt(d >= INT32_MIN && d <= INT32_MAX ? static_cast<int32_t>(d) : CQL_INTEGER_UNDEF);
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
        if (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT) return sqlite3_column_double(s, i) != 0 ? 1 : 0;
        int b;
        const char *txt = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
        return txt && readBool(txt, b, true) ? static_cast<CQL_Value>(b) : CQL_BOOL_UNDEF;
    }
    const char *txt = reinterpret_cast<const char *>(sqlite3_column_text(s, i));
    int n = sqlite3_column_bytes(s, i);
    if (t == CQL_stringType) return CQL_FromPtr(dupText(std::string_view(txt ? txt : "", n)));
    std::string text(txt ? txt : "", n);
    return t->fromText(text.c_str());
}

// A statement as errors quote it: at most 200 characters, then an ellipsis.
std::string inSql(const std::string &sql) {
    constexpr size_t kShown = 200;
    if (sql.size() <= kShown) return " (in \"" + sql + "\")";
    size_t cut = kShown;
    // Not inside a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(sql[cut]) & 0xC0) == 0x80) --cut;
    return " (in \"" + sql.substr(0, cut) + "...\")";
}

std::string sqlError(sqlite3 *h, const std::string &sql) {
    std::string why = !denied.empty() ? denied : sqlite3_errmsg(h);
    return "SQL error: " + why + inSql(sql);
}

// Prepares exactly one statement; anything after it is an error.
Stmt prepare(sqlite3 *h, const std::string &sql, std::string &error) {
    sqlite3_stmt *raw = nullptr;
    const char *tail = nullptr;
    denied.clear();
    if (sqlite3_prepare_v2(h, sql.c_str(), static_cast<int>(sql.size() + 1), &raw, &tail) != SQLITE_OK) {
        error = sqlError(h, sql);
        return nullptr;
    }
    Stmt s(raw);
    if (!s) {
        error = "SQL error: the query holds no statement" + inSql(sql);
        return nullptr;
    }
    if (!trusted && !sqlite3_stmt_readonly(s.get())) {
        error = "SQL error: the database is read-only, only queries may be run" + inSql(sql);
        return nullptr;
    }
    for (; tail && *tail; ++tail) {
        if (std::isspace(static_cast<unsigned char>(*tail)) || *tail == ';') continue;
        error = "SQL error: only one statement may be given" + inSql(sql);
        return nullptr;
    }
    return s;
}

bool bind(sqlite3 *h, sqlite3_stmt *s, const std::string &sql, const store::BoundValues &values,
          std::string &error) {
    const int wanted = sqlite3_bind_parameter_count(s);
    if (static_cast<size_t>(wanted) != values.size()) {
        error = "SQL error: the query has " + std::to_string(wanted) + " parameter" + (wanted == 1 ? "" : "s") +
                " but " + std::to_string(values.size()) + " value" + (values.size() == 1 ? " was" : "s were") +
                " given" + inSql(sql);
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
        case store::Bound::Boolean: rc = sqlite3_bind_int64(s, i + 1, v.integer ? 1 : 0); break;
        default: rc = sqlite3_bind_null(s, i + 1); break;
        }
        if (rc != SQLITE_OK) {
            error = sqlError(h, sql);
            return false;
        }
    }
    return true;
}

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
        size_t colon = name.rfind(':');
        if (colon != std::string::npos) {
            CQL_Type named = typeByName(name.substr(colon + 1));
            if (named && named != CQL_listType && named != CQL_tableType && named != CQL_taggedType &&
                named != CQL_voidType) {
                type = named;
                name.erase(colon);
            }
        }
        if (!type) type = typeOfDeclared(sqlite3_column_decltype(s.get(), i));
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
                case SQLITE_NULL: c.cells.push_back(0); continue;
                case SQLITE_INTEGER: c.type = CQL_integerType; break;
                case SQLITE_FLOAT: c.type = CQL_numberType; break;
                default: c.type = CQL_stringType; break;
                }
                typed[i] = true;
                for (size_t r = 0; r < c.cells.size(); ++r) c.cells[r] = c.type->nullValue();
            }
            c.cells.push_back(cellOf(s.get(), i, c.type));
        }
        ++t->rows;
    }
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

void (*warningSink)(const char *text) = nullptr;

// ---- Database files -------------------------------------------------------

// A file: URI of `path` (made absolute) with every byte that is not plainly
// part of a path percent-encoded, and the query `options`.
std::string fileUri(const char *path, const char *options) {
    char *full = Path_Fullname(path);
    std::string uri = "file:";
    for (const char *p = full ? full : path; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (std::isalnum(c) || std::strchr("/-_.~", c)) uri += static_cast<char>(c);
        else {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            uri += buf;
        }
    }
    std::free(full);
    return uri + "?" + options;
}

// True for a database file whose header says write-ahead logging.
bool isWal(const char *path) {
    unsigned char header[20];
    FILE *f = std::fopen(path, "rb");
    if (!f) return false;
    bool wal = std::fread(header, 1, sizeof header, f) == sizeof header &&
               std::memcmp(header, "SQLite format 3", 16) == 0 && header[18] == 2 && header[19] == 2;
    std::fclose(f);
    return wal;
}

// True when new files cannot be made in the directory of `path` (read-only
// file system, or no write permission).
bool directoryRefusesFiles(const char *path) {
    char *full = Path_Fullname(path);
    std::string dir = full ? full : path;
    std::free(full);
    size_t slash = dir.rfind('/');
    dir = slash == std::string::npos ? "." : slash == 0 ? "/" : dir.substr(0, slash);
    return access(dir.c_str(), W_OK) != 0;
}

// Reaches the database file `path` read-only through `attempt`, which opens
// the URI it is given and reads the schema (false with `error` set). A WAL
// database needs its -shm and -wal files beside it; where the directory
// refuses them, the file is opened immutable, with a warning: it is then read
// as it is on disk.
template <class Attempt>
bool reachFile(const char *path, Attempt attempt, std::string &error) {
    if (Path_FileType(path) != PATH_TYPE_REGULAR) {
        error = std::string("cannot open the database \"") + path + "\": no such file";
        return false;
    }
    if (attempt(fileUri(path, "mode=ro"), error)) return true;
    if (!isWal(path) || !directoryRefusesFiles(path)) return false;
    std::string second;
    if (!attempt(fileUri(path, "mode=ro&immutable=1"), second)) return false;
    error.clear();
    store::warn(std::string("the database \"") + path +
                "\" is in WAL mode in a directory where its -shm and -wal files cannot be made: it is read "
                "as it is in the file, without what its -wal file holds, and changes that other programs make "
                "while the run reads it are not seen");
    return true;
}

// Reading the schema proves a file is a database (and makes a WAL database
// that cannot be read fail now rather than at the first query).
bool readsSchema(sqlite3 *h, const char *schema) {
    Trusted own;
    sqlite3_stmt *c = nullptr;
    std::string q = std::string("SELECT count(*) FROM ") + schema + ".sqlite_master";
    bool ok = sqlite3_prepare_v2(h, q.c_str(), -1, &c, nullptr) == SQLITE_OK;
    Stmt check(c);
    return ok && sqlite3_step(c) == SQLITE_ROW;
}

} // namespace

namespace cql::store {

void warn(const std::string &text) {
    if (warningSink) warningSink(text.c_str());
    else
        std::fprintf(stderr, "warning: %s\n", text.c_str());
}

bool open(const char *path, std::string &error) {
    sqlite3 *h = nullptr;
    if (sqlite3_open_v2(":memory:", &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
        error = "cannot open an in-memory database";
        sqlite3_close(h);
        return false;
    }
    guard(h);
    if (path && pg::isUri(path)) {
        // A server: checked now, connected at its first query.
        if (!pg::check(path, error)) {
            sqlite3_close(h);
            return false;
        }
    } else if (path) {
        // The file is attached as "db"; ATTACH of a URI with mode=ro refuses
        // to create it.
        auto attach = [&](const std::string &uri, std::string &why) {
            Trusted own;
            sqlite3_stmt *raw = nullptr;
            bool ok = sqlite3_prepare_v2(h, "ATTACH DATABASE ?1 AS db", -1, &raw, nullptr) == SQLITE_OK;
            Stmt s(raw);
            if (ok) ok = sqlite3_bind_text(raw, 1, uri.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK;
            if (ok) ok = sqlite3_step(raw) == SQLITE_DONE;
            s.reset();
            if (ok && readsSchema(h, "db")) return true;
            why = std::string("cannot open the database \"") + path + "\": " + sqlite3_errmsg(h);
            if (ok) {
                char *detach = nullptr;
                sqlite3_exec(h, "DETACH DATABASE db", nullptr, nullptr, &detach);
                sqlite3_free(detach);
            }
            return false;
        };
        if (!reachFile(path, attach, error)) {
            sqlite3_close(h);
            return false;
        }
    }
    close();
    db = h;
    if (path && pg::isUri(path)) server = path;
    return true;
}

void close() {
    pg::closeAll();
    server.clear();
    if (db) sqlite3_close(db);
    db = nullptr;
}

bool isServer(std::string_view name) { return pg::isUri(name); }

MemTable *query(const std::string &sql, std::string &error, const BoundValues *values) {
    if (!ensureOpen(error)) return nullptr;
    if (!server.empty()) return pg::query(server, sql, error, values);
    return run(db, sql, error, values);
}

MemTable *queryFile(const std::string &path, const std::string &sql, std::string &error, const BoundValues *values) {
    if (pg::isUri(path)) return pg::query(path, sql, error, values);
    sqlite3 *h = nullptr;
    auto openFile = [&](const std::string &uri, std::string &why) {
        if (h) sqlite3_close(h);
        h = nullptr;
        if (sqlite3_open_v2(uri.c_str(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            guard(h);
            if (readsSchema(h, "main")) return true;
        }
        why = "cannot open the database \"" + path + "\": " + (h ? sqlite3_errmsg(h) : "out of memory");
        return false;
    };
    bool ok = reachFile(path.c_str(), openFile, error);
    MemTable *t = ok ? run(h, sql, error, values) : nullptr;
    sqlite3_close(h);
    return t;
}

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
    if (!server.empty())
        warn("load(path, \"" + name +
             "\"): the table is added to the run's own SQLite database, which sql(query) "
             "does not reach while the run's database is the server " +
             pg::redact(server) + " (sql(database, query) on a SQLite file does not reach it either)");
    Trusted own;
    std::string q = "main." + quoteIdentifier(name);
    if (!exec("DROP TABLE IF EXISTS " + q, error)) return false;
    std::string create = "CREATE TABLE " + q + " (", insert = "INSERT INTO " + q + " VALUES (";
    for (size_t i = 0; i < table.columns.size(); ++i) {
        const Column &c = table.columns[i];
        const char *st = sqlType(c.type);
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
                std::string ignored;
                exec("ROLLBACK", ignored);
            } catch (...) {
            }
        }
    } transaction;
    Stmt ins = prepare(db, insert + ")", error);
    bool ok = ins != nullptr;
    for (size_t r = 0; ok && r < table.rows; ++r) {
        sqlite3_reset(ins.get());
        for (size_t i = 0; i < table.columns.size(); ++i) {
            const Column &c = table.columns[i];
            CQL_Value v = c.cells[r];
            int col = static_cast<int>(i + 1);
            if (c.type->isNull(v)) sqlite3_bind_null(ins.get(), col);
            else if (c.type == CQL_integerType)
                sqlite3_bind_int(ins.get(), col, CQL_ToInt(v));
            else if (c.type == CQL_numberType)
                sqlite3_bind_double(ins.get(), col, CQL_ToFloat(v));
            else if (c.type == CQL_booleanType)
                sqlite3_bind_int(ins.get(), col, v ? 1 : 0);
            else if (c.type == CQL_stringType)
                sqlite3_bind_text(ins.get(), col, static_cast<const char *>(CQL_ToPtr(v)), -1, SQLITE_STATIC);
            else
                sqlite3_bind_text(ins.get(), col, textOf(c.type, v).c_str(), -1, SQLITE_TRANSIENT);
        }
        if (sqlite3_step(ins.get()) != SQLITE_DONE) {
            error = sqlError(db, insert);
            ok = false;
        }
    }
    ins.reset();
    if (!ok) return false;
    transaction.open = !exec("COMMIT", error);
    return !transaction.open;
}

} // namespace cql::store

extern "C" int CQL_SetDatabase(const char *path) {
    int result = -1;
    guardedLastError([&] {
        std::string error;
        if (!store::open(path, error)) {
            setLastError(error);
            return;
        }
        setLastError("");
        result = 0;
    });
    return result;
}

extern "C" void CQL_SetWarningSink(void (*sink)(const char *text)) { warningSink = sink; }

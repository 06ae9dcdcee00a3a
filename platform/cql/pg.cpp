// pg.cpp - PostgreSQL servers as databases of sql() and --db, through libpq.
// A database argument that is a postgresql:// or postgres:// URI names a
// server; libpq reads the URI (and its PG* environment variables and password
// file). One connection per distinct URI, opened on first use, closed when
// the run database closes.
//
// The promises of the SQLite side hold here too:
//   - Read-only: every query runs in a transaction begun READ ONLY whose
//     snapshot is taken before the query (so that the query itself cannot
//     switch it to read-write), and the transaction is rolled back after it.
//     COPY is refused before it reaches the server.
//   - Bound values: the query is prepared as one statement (the extended
//     protocol refuses several) and values travel as parameters $1, $2, ...
//   - Clear errors: the server's text and SQLSTATE; a password of the URI
//     never appears in a message (it is shown as ***).
// Rows are taken one at a time (libpq's single-row mode) straight into the
// table, so a result is never held twice.
#include "platform/cql/internal.hpp"

#include <libpq-fe.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <dlfcn.h>

namespace {
// libpq is loaded when a run first names a server, not when the program
// starts: linked in, it and the libraries it needs (TLS, Kerberos, LDAP,
// some twenty) would be mapped and bound at every start of every run.
#define QUERY_LIBPQ_FUNCTIONS(X) \
    X(PQcancel)                  \
    X(PQclear)                   \
    X(PQconnectdbParams)         \
    X(PQconninfoFree)            \
    X(PQconninfoParse)           \
    X(PQdescribePrepared)        \
    X(PQerrorMessage)            \
    X(PQexec)                    \
    X(PQfinish)                  \
    X(PQfname)                   \
    X(PQfreeCancel)              \
    X(PQfreemem)                 \
    X(PQftype)                   \
    X(PQgetCancel)               \
    X(PQgetResult)               \
    X(PQgetisnull)               \
    X(PQgetlength)               \
    X(PQgetvalue)                \
    X(PQisBusy)                  \
    X(PQnfields)                 \
    X(PQnparams)                 \
    X(PQparamtype)               \
    X(PQprepare)                 \
    X(PQresultErrorField)        \
    X(PQresultErrorMessage)      \
    X(PQresultStatus)            \
    X(PQsendQueryPrepared)       \
    X(PQsetNoticeReceiver)       \
    X(PQsetSingleRowMode)        \
    X(PQstatus)                  \
    X(PQtransactionStatus)

struct LibPq {
#define QUERY_LIBPQ_POINTER(name) decltype(&::name) name = nullptr;
    QUERY_LIBPQ_FUNCTIONS(QUERY_LIBPQ_POINTER)
#undef QUERY_LIBPQ_POINTER
};

// The client library's functions once loaded; NULL before.
const LibPq *pq = nullptr;

// Loads libpq and its functions on the first call; false with the reason
// when the library or one of its functions is missing.
bool loadLibpq(std::string &error) {
    if (pq) return true;
    static LibPq functions;
    static std::string failure;
    if (!failure.empty()) {
        error = failure;
        return false;
    }
    void *lib = dlopen("libpq.so.5", RTLD_NOW | RTLD_LOCAL);
    const char *missing = nullptr;
    if (lib) {
#define QUERY_LIBPQ_RESOLVE(name) \
    if (!missing && !(functions.name = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name)))) missing = #name;
        QUERY_LIBPQ_FUNCTIONS(QUERY_LIBPQ_RESOLVE)
#undef QUERY_LIBPQ_RESOLVE
    }
    if (!lib || missing) {
        const char *why = dlerror();
        failure = std::string("the PostgreSQL client library libpq.so.5 cannot be loaded (") +
                  (why       ? why
                   : missing ? missing
                             : "unknown reason") +
                  "; Debian: apt install libpq5)";
        error = failure;
        return false;
    }
    pq = &functions;
    return true;
}
} // namespace

using namespace cql;

namespace {

// Type oids of the built-in types (pg_type.dat).
enum : Oid {
    kBool = 16,
    kChar = 18,
    kName = 19,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kFloat4 = 700,
    kFloat8 = 701,
    kBpchar = 1042,
    kVarchar = 1043,
    kNumeric = 1700,
};

struct ResultFree {
    void operator()(PGresult *r) const { pq->PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

struct TableReleaser {
    void operator()(MemTable *t) const { releaseTable(&t->table); }
};

struct Connection {
    PGconn *conn = nullptr;
    ~Connection() {
        if (conn) pq->PQfinish(conn);
    }
};

std::map<std::string, std::unique_ptr<Connection>> &connections() {
    static std::map<std::string, std::unique_ptr<Connection>> all;
    return all;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// The password of a URI as written (percent-encoded or not), "" if none:
// after the ':' of the user part (up to the first '@' or '/' after the
// scheme, as libpq reads it), and the value of a password= parameter.
std::vector<std::string> passwordsOf(std::string_view uri) {
    std::vector<std::string> out;
    size_t scheme = uri.find("://");
    if (scheme == std::string_view::npos) return out;
    size_t start = scheme + 3, end = uri.find_first_of("@/", start);
    if (end != std::string_view::npos && uri[end] == '@') {
        size_t colon = uri.find(':', start);
        if (colon != std::string_view::npos && colon < end && colon + 1 < end)
            out.emplace_back(uri.substr(colon + 1, end - colon - 1));
    }
    size_t q = uri.find('?');
    while (q != std::string_view::npos) {
        size_t key = q + 1, amp = uri.find('&', key);
        std::string_view param = uri.substr(key, amp == std::string_view::npos ? std::string_view::npos : amp - key);
        if (startsWithNoCase(param, "password=") && param.size() > 9) out.emplace_back(param.substr(9));
        q = amp;
    }
    return out;
}

// Every occurrence of `what` in `text` replaced by ***.
void blank(std::string &text, const std::string &what) {
    if (what.empty()) return;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 3))
        text.replace(at, what.size(), "***");
}

// `text` with the passwords of `uri` (as written and percent-decoded) blanked.
std::string withoutPasswords(std::string text, std::string_view uri) {
    for (const std::string &p : passwordsOf(uri)) {
        std::string decoded;
        for (size_t i = 0; i < p.size(); ++i) {
            if (p[i] == '%' && i + 2 < p.size() && std::isxdigit(static_cast<unsigned char>(p[i + 1])) &&
                std::isxdigit(static_cast<unsigned char>(p[i + 2]))) {
                decoded += static_cast<char>(std::strtol(std::string(p.substr(i + 1, 2)).c_str(), nullptr, 16));
                i += 2;
            } else {
                decoded += p[i];
            }
        }
        blank(text, p);
        blank(text, decoded);
    }
    return text;
}

// libpq's message without its trailing line end, its lines joined.
std::string messageText(const char *m) {
    std::string s = m ? m : "";
    std::string out;
    for (char c : s) {
        bool blank = c == '\n' || c == '\t' || c == ' ';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string inSql(const std::string &sql) {
    constexpr size_t kShown = 200;
    if (sql.size() <= kShown) return " (in \"" + sql + "\")";
    size_t cut = kShown;
    while (cut > 0 && (static_cast<unsigned char>(sql[cut]) & 0xC0) == 0x80) --cut;
    return " (in \"" + sql.substr(0, cut) + "...\")";
}

// "SQL error on URI: primary message: detail (SQLSTATE xxxxx) (in "...")".
std::string serverError(const std::string &uri, const PGresult *r, PGconn *c, const std::string &sql) {
    std::string text;
    const char *primary = r ? pq->PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (primary) {
        text = primary;
        if (const char *detail = pq->PQresultErrorField(r, PG_DIAG_MESSAGE_DETAIL))
            text += std::string(": ") + detail;
    } else {
        text = messageText(r ? pq->PQresultErrorMessage(r) : nullptr);
        if (text.empty()) text = messageText(pq->PQerrorMessage(c));
        if (text.empty()) text = "the server gave no answer";
    }
    text = withoutPasswords(text, uri);
    const char *state = r ? pq->PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    if (state) text += std::string(" (SQLSTATE ") + state + ")";
    else if (pq->PQstatus(c) == CONNECTION_BAD)
        text += " (the connection is lost)";
    return "SQL error on " + pg::redact(uri) + ": " + text + inSql(sql);
}

// The statement timeout of the option QUERY_PG_TIMEOUT, in milliseconds (0:
// none); false when the option is no whole number of seconds.
bool timeoutMs(long long &ms, std::string &error) {
    ms = 0;
    const char *v = Fast_GetStringOption("QUERY_PG_TIMEOUT");
    if (!v || !*v) return true;
    char *end = nullptr;
    errno = 0;
    long long s = std::strtoll(v, &end, 10);
    if (errno || *end || s < 0 || s > 24LL * 3600 * 365) {
        error = std::string("the option QUERY_PG_TIMEOUT is \"") + v +
                "\": a whole number of seconds (0 for no limit) is expected";
        return false;
    }
    ms = s * 1000;
    return true;
}

// Notices of the server (NOTICE, WARNING: a function's RAISE, a statement
// that did nothing) during a text's query become warnings of the run; those
// of the engine's own statements (ROLLBACK after a query that ended the
// transaction itself) are dropped.
const std::string *noticesOf = nullptr; // the URI of the query running, when its notices are shown

void receiveNotice(void *, const PGresult *r) {
    if (!noticesOf) return;
    const char *severity = pq->PQresultErrorField(r, PG_DIAG_SEVERITY);
    const char *primary = pq->PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
    try {
        store::warn(std::string(severity ? severity : "NOTICE") + " from " + pg::redact(*noticesOf) + ": " +
                    withoutPasswords(primary ? primary : messageText(pq->PQresultErrorMessage(r)), *noticesOf));
    } catch (...) {
        // A notice that cannot be shown (no memory) is lost, not the query.
    }
}

// Shows the server's notices for the life of the scope.
struct ShowNotices {
    explicit ShowNotices(const std::string &uri) { noticesOf = &uri; }
    ShowNotices(const ShowNotices &) = delete;
    ShowNotices &operator=(const ShowNotices &) = delete;
    ~ShowNotices() { noticesOf = nullptr; }
};

PGconn *connectionFor(const std::string &uri, std::string &error) {
    auto &all = connections();
    auto found = all.find(uri);
    if (found != all.end()) {
        PGconn *c = found->second->conn;
        if (pq->PQstatus(c) == CONNECTION_OK) return c;
        all.erase(found); // lost (a backend ended): connect afresh
    }
#ifdef QUERY_NO_SERVERS
    // The fuzz targets: a text must not reach whatever server its URI names.
    error = "cannot connect to " + pg::redact(uri) + ": this build reaches no servers";
    return nullptr;
#endif
    long long ms;
    if (!timeoutMs(ms, error)) return nullptr;
    // Keywords before the URI give defaults that the URI overrides: a server
    // that cannot be reached, or vanishes, ends in an error rather than a
    // hang. A PG* variable counts as given: libpq reads those only for
    // keywords left unset.
    std::vector<const char *> keys, values;
    std::string connectTimeout = std::to_string(ms > 0 ? std::max(1LL, ms / 1000) : 30);
    keys.push_back("fallback_application_name");
    values.push_back("cql");
    if (!std::getenv("PGCONNECT_TIMEOUT")) {
        keys.push_back("connect_timeout");
        values.push_back(connectTimeout.c_str());
    }
    // The language's texts are UTF-8.
    if (!std::getenv("PGCLIENTENCODING")) {
        keys.push_back("client_encoding");
        values.push_back("UTF8");
    }
    const char *keepalive[][2] = {
        {"keepalives", "1"}, {"keepalives_idle", "60"}, {"keepalives_interval", "10"}, {"keepalives_count", "6"}};
    for (auto &kv : keepalive) {
        keys.push_back(kv[0]);
        values.push_back(kv[1]);
    }
    keys.push_back("dbname");
    values.push_back(uri.c_str());
    keys.push_back(nullptr);
    values.push_back(nullptr);
    auto holder = std::make_unique<Connection>();
    holder->conn = pq->PQconnectdbParams(keys.data(), values.data(), 1);
    if (!holder->conn) {
        error = "cannot connect to " + pg::redact(uri) + ": out of memory";
        return nullptr;
    }
    if (pq->PQstatus(holder->conn) != CONNECTION_OK) {
        error = "cannot connect to " + pg::redact(uri) + ": " +
                withoutPasswords(messageText(pq->PQerrorMessage(holder->conn)), uri);
        return nullptr;
    }
    pq->PQsetNoticeReceiver(holder->conn, receiveNotice, nullptr);
    PGconn *c = holder->conn;
    all[uri] = std::move(holder);
    return c;
}

// The first word of a statement, after blanks and comments, in lower case.
std::string firstWord(const std::string &sql) {
    size_t i = 0, n = sql.size();
    while (i < n) {
        if (std::isspace(static_cast<unsigned char>(sql[i])) || sql[i] == '(') {
            ++i;
        } else if (sql.compare(i, 2, "--") == 0) {
            while (i < n && sql[i] != '\n') ++i;
        } else if (sql.compare(i, 2, "/*") == 0) {
            int depth = 0; // comments nest
            do {
                if (sql.compare(i, 2, "/*") == 0) ++depth, i += 2;
                else if (sql.compare(i, 2, "*/") == 0)
                    --depth, i += 2;
                else
                    ++i;
            } while (i < n && depth > 0);
        } else {
            break;
        }
    }
    std::string w;
    while (i < n && (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_'))
        w += static_cast<char>(std::tolower(static_cast<unsigned char>(sql[i++])));
    return w;
}

// The shortest decimal text that reads back as the same single-precision
// number (the language's numbers are floats).
std::string floatText(double d) {
    float f = static_cast<float>(d);
    char buf[64];
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    return buf;
}

// A column of the result: its table type and how its texts are read.
struct ColumnRead {
    Oid oid;
    CQL_Type type;
    bool named; // the type came from a name:type column name
};

// Reads a cell's text (NULL for SQL NULL) into the column's type. False,
// with `error` set, for an integer beyond the language's integers.
bool readCell(const char *text, size_t length, const ColumnRead &col, MemTable &t, Column &c, CQL_Value &out,
              std::string &error) {
    if (!text) {
        out = col.type->nullValue();
        return true;
    }
    if (col.type == CQL_integerType) {
        if (col.oid == kInt2 || col.oid == kInt4 || col.oid == kInt8) {
            errno = 0;
            char *end = nullptr;
            long long v = std::strtoll(text, &end, 10);
            // The largest 32-bit integer is the language's undefined integer.
            if (errno || *end || v < INT32_MIN || v >= CQL_INTEGER_UNDEF) {
                error = std::string("the value ") + text + " of column \"" + c.name +
                        "\" is beyond the range of integer (-2147483648 to 2147483646)";
                return false;
            }
            out = CQL_FromInt(static_cast<int32_t>(v));
            return true;
        }
        int32_t v;
        out = CQL_FromInt(readInt32(std::string_view(text, length), v, true) ? v : CQL_INTEGER_UNDEF);
        return true;
    }
    if (col.type == CQL_numberType) {
        float f;
        if (col.oid == kFloat4 || col.oid == kFloat8 || col.oid == kNumeric) {
            // NaN, Infinity and -Infinity are numbers too.
            f = std::strtof(text, nullptr);
        } else if (!readFloat(std::string_view(text, length), f, true)) {
            f = CQL_NUMBER_UNDEF;
        }
        out = CQL_FromFloat(f);
        return true;
    }
    if (col.type == CQL_booleanType) {
        if (col.oid == kBool) {
            out = text[0] == 't' ? 1 : 0;
            return true;
        }
        int b;
        out = readBool(std::string_view(text, length), b, true) ? static_cast<CQL_Value>(b) : CQL_BOOL_UNDEF;
        return true;
    }
    if (c.inArena) {
        out = CQL_FromPtr(t.texts.copy(std::string_view(text, length)));
        return true;
    }
    out = col.type->fromText(text);
    return true;
}

// The table type of a result column of type `oid` named `name` (a name:type
// name gives its type and loses the suffix).
ColumnRead columnOf(Oid oid, std::string &name) {
    size_t colon = name.rfind(':');
    if (colon != std::string::npos) {
        CQL_Type named = typeByName(name.substr(colon + 1));
        if (named && named != CQL_listType && named != CQL_tableType && named != CQL_taggedType &&
            named != CQL_voidType) {
            name.erase(colon);
            return {oid, named, true};
        }
    }
    switch (oid) {
    case kInt2:
    case kInt4:
    case kInt8: return {oid, CQL_integerType, false};
    case kFloat4:
    case kFloat8:
    case kNumeric: return {oid, CQL_numberType, false};
    case kBool: return {oid, CQL_booleanType, false};
    default: return {oid, CQL_stringType, false};
    }
}

// Runs `sql` in the connection's read-only transaction; NULL with `error`.
MemTable *runQuery(const std::string &uri, PGconn *c, const std::string &sql, const store::BoundValues *values,
                   std::string &error) {
    std::string word = firstWord(sql);
    if (word == "copy") {
        error = "SQL error on " + pg::redact(uri) + ": COPY is refused, only queries may be run" + inSql(sql);
        return nullptr;
    }
    // The transaction, its time limit, and its snapshot before the query:
    // after the first query of a transaction, it cannot be made read-write.
    long long ms;
    if (!timeoutMs(ms, error)) return nullptr;
    std::string begin = "BEGIN TRANSACTION READ ONLY; ";
    if (ms > 0) begin += "SET LOCAL statement_timeout = " + std::to_string(ms) + "; ";
    Result begun(pq->PQexec(c, (begin + "SELECT 1").c_str()));
    if (pq->PQresultStatus(begun.get()) != PGRES_TUPLES_OK) {
        error = serverError(uri, begun.get(), c, sql);
        return nullptr;
    }
    // Rolled back whatever ends the query; a lost connection needs none.
    struct Rollback {
        PGconn *c;
        const std::string &uri;
        ~Rollback() {
            if (pq->PQstatus(c) != CONNECTION_OK) return;
            // A result that was not read to its end is drained first.
            if (pq->PQisBusy(c) || pq->PQtransactionStatus(c) == PQTRANS_ACTIVE) {
                if (PGcancel *cancel = pq->PQgetCancel(c)) {
                    char buf[256];
                    pq->PQcancel(cancel, buf, sizeof buf);
                    pq->PQfreeCancel(cancel);
                }
                while (PGresult *r = pq->PQgetResult(c)) {
                    ExecStatusType s = pq->PQresultStatus(r);
                    pq->PQclear(r);
                    if (s == PGRES_COPY_IN || s == PGRES_COPY_OUT || s == PGRES_COPY_BOTH) {
                        connections().erase(uri); // a COPY cannot be left cleanly here
                        return;
                    }
                }
            }
            pq->PQclear(pq->PQexec(c, "ROLLBACK"));
        }
    } rollback{c, uri};

    ShowNotices notices(uri);
    Result prepared(pq->PQprepare(c, "", sql.c_str(), 0, nullptr));
    if (pq->PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) {
        error = serverError(uri, prepared.get(), c, sql);
        return nullptr;
    }
    Result described(pq->PQdescribePrepared(c, ""));
    if (pq->PQresultStatus(described.get()) != PGRES_COMMAND_OK) {
        error = serverError(uri, described.get(), c, sql);
        return nullptr;
    }
    const int wanted = pq->PQnparams(described.get());
    const size_t given = values ? values->size() : 0;
    if (static_cast<size_t>(wanted) != given) {
        error = "SQL error on " + pg::redact(uri) + ": the query has " + std::to_string(wanted) + " parameter" +
                (wanted == 1 ? "" : "s") + " but " + std::to_string(given) + " value" +
                (given == 1 ? " was" : "s were") + " given" + inSql(sql);
        return nullptr;
    }
    // Parameter texts: booleans as the server's booleans where the parameter
    // is one, 1 and 0 elsewhere; NULL as no text.
    std::vector<std::string> texts(given);
    std::vector<const char *> params(given, nullptr);
    for (size_t i = 0; i < given; ++i) {
        const store::Bound &b = (*values)[i];
        switch (b.kind) {
        case store::Bound::Null: continue;
        case store::Bound::Boolean:
            texts[i] = pq->PQparamtype(described.get(), static_cast<int>(i)) == kBool
                           ? (b.integer ? "true" : "false")
                           : (b.integer ? "1" : "0");
            break;
        case store::Bound::Integer: texts[i] = std::to_string(b.integer); break;
        case store::Bound::Real: texts[i] = floatText(b.real); break;
        case store::Bound::Text: texts[i] = b.text; break;
        }
        params[i] = texts[i].c_str();
    }

    std::unique_ptr<MemTable, TableReleaser> t(new MemTable);
    const int n = pq->PQnfields(described.get());
    std::vector<ColumnRead> reads;
    for (int i = 0; i < n; ++i) {
        std::string name = pq->PQfname(described.get(), i);
        ColumnRead r = columnOf(pq->PQftype(described.get(), i), name);
        reads.push_back(r);
        t->columns.push_back(Column{name, r.type, {}});
        t->columns.back().inArena = r.type == CQL_stringType;
    }
    if (!pq->PQsendQueryPrepared(c, "", static_cast<int>(given), params.data(), nullptr, nullptr, 0)) {
        error = serverError(uri, nullptr, c, sql);
        return nullptr;
    }
    pq->PQsetSingleRowMode(c);
    bool failed = false;
    while (PGresult *raw = pq->PQgetResult(c)) {
        Result r(raw);
        ExecStatusType status = pq->PQresultStatus(raw);
        if (failed) continue; // drained to the end
        if (status == PGRES_SINGLE_TUPLE) {
            for (int i = 0; i < n; ++i) {
                Column &col = t->columns[static_cast<size_t>(i)];
                CQL_Value v;
                const char *text = pq->PQgetisnull(raw, 0, i) ? nullptr : pq->PQgetvalue(raw, 0, i);
                std::string why;
                if (!readCell(text, text ? static_cast<size_t>(pq->PQgetlength(raw, 0, i)) : 0, reads[i], *t, col, v,
                              why)) {
                    error = "SQL error on " + pg::redact(uri) + ": " + why + inSql(sql);
                    failed = true;
                    break;
                }
                col.cells.push_back(v);
            }
            if (failed) {
                // Cells of the row taken so far are the table's; the table
                // goes anyway. The rest of the result is not wanted.
                if (PGcancel *cancel = pq->PQgetCancel(c)) {
                    char buf[256];
                    pq->PQcancel(cancel, buf, sizeof buf);
                    pq->PQfreeCancel(cancel);
                }
                continue;
            }
            ++t->rows;
        } else if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK || status == PGRES_EMPTY_QUERY) {
            // The end of the result.
        } else if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH) {
            error = "SQL error on " + pg::redact(uri) + ": COPY is refused, only queries may be run" + inSql(sql);
            failed = true;
            // Leaving a COPY needs the connection closed.
            r.reset();
            connections().erase(uri);
            rollback.c = nullptr;
            return nullptr;
        } else {
            error = serverError(uri, raw, c, sql);
            failed = true;
        }
    }
    if (failed) return nullptr;
    // Columns take their rows' number of cells even when the result held none.
    return t.release();
}

} // namespace

namespace cql::pg {

bool isUri(std::string_view s) { return startsWithNoCase(s, "postgresql://") || startsWithNoCase(s, "postgres://"); }

std::string redact(std::string_view uri) {
    std::string out(uri);
    size_t scheme = out.find("://");
    if (scheme != std::string::npos) {
        size_t start = scheme + 3, end = out.find_first_of("@/", start);
        if (end != std::string::npos && out[end] == '@') {
            size_t colon = out.find(':', start);
            if (colon != std::string::npos && colon < end) out.replace(colon + 1, end - colon - 1, "***");
        }
    }
    // password=... parameters.
    for (size_t q = out.find('?'); q != std::string::npos; q = out.find('&', q + 1)) {
        size_t key = q + 1;
        if (startsWithNoCase(std::string_view(out).substr(key), "password=")) {
            size_t amp = out.find('&', key);
            size_t v = key + 9;
            out.replace(v, (amp == std::string::npos ? out.size() : amp) - v, "***");
        }
    }
    return out;
}

bool check(const std::string &uri, std::string &error) {
    if (!loadLibpq(error)) {
        error = "cannot use the database " + redact(uri) + ": " + error;
        return false;
    }
    char *why = nullptr;
    PQconninfoOption *options = pq->PQconninfoParse(uri.c_str(), &why);
    if (!options) {
        error = "cannot use the database " + redact(uri) + ": " +
                withoutPasswords(why ? messageText(why) : std::string("out of memory"), uri);
        pq->PQfreemem(why);
        return false;
    }
    pq->PQconninfoFree(options);
    long long ms;
    return timeoutMs(ms, error);
}

MemTable *query(const std::string &uri, const std::string &sql, std::string &error,
                const store::BoundValues *values) {
    if (!check(uri, error)) return nullptr;
    PGconn *c = connectionFor(uri, error);
    if (!c) return nullptr;
    MemTable *t = runQuery(uri, c, sql, values, error);
    // A connection that was lost is not kept.
    if (!t) {
        auto found = connections().find(uri);
        if (found != connections().end() && pq->PQstatus(found->second->conn) != CONNECTION_OK)
            connections().erase(found);
    }
    return t;
}

void closeAll() { connections().clear(); }

} // namespace cql::pg

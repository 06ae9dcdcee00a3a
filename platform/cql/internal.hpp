// internal.hpp - what the engine's modules share: value and text helpers, the
// type registry, tagged values, the in-memory table, the SQLite store, the
// table-file reader and the stream record. Nothing here is seen by the
// library above the engine; its face is platform/cql.h.
#ifndef QUERY_PLATFORM_CQL_INTERNAL_HPP
#define QUERY_PLATFORM_CQL_INTERNAL_HPP

#include "platform/cql.h"
#include "platform/kernel.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cql {

// ---- Texts ----------------------------------------------------------------

// A malloc'd copy (the engine's string representation); NULL stays NULL.
char *dupText(const char *text);
char *dupText(std::string_view text);
// The error for an input that passed the user input limit.
std::string tooLargeText(const std::string &name);

// Strict readers used by fromText, the table-file reader and the conversion
// functions: the whole text must be the value (blanks around it allowed when
// `trim` is set).
bool readInt32(std::string_view text, int32_t &out, bool trim = false);
bool readFloat(std::string_view text, float &out, bool trim = false);
bool readBool(std::string_view text, int &out, bool trim = false);

// The text form of a value (the type's toText), as a std::string.
std::string textOf(CQL_Type type, CQL_Value value);

// "%g" of a single-precision number.
std::string numberText(float f);

// ---- Types ----------------------------------------------------------------

// True for types whose values own memory (everything but void, boolean,
// integer and number): their values are copied and freed through the type.
inline bool ownsMemory(CQL_Type t) {
    return t != CQL_integerType && t != CQL_numberType && t != CQL_booleanType && t != CQL_voidType;
}
inline CQL_Value copyValue(CQL_Type t, CQL_Value v) { return ownsMemory(t) ? t->copy(v) : v; }
inline void freeValue(CQL_Type t, CQL_Value v) {
    if (ownsMemory(t)) t->free(v);
}
inline bool numberIsNull(float f) { return f != f || f == CQL_NUMBER_UNDEF; }

// A list freed lately whose elements are plain cells (scalars and short
// strings), whole, with a reference count of 1; NULL when none is kept. Row
// reads refill one in place instead of allocating a new list.
CQL_List *spareList();
// Frees the kept lists (the engine's end).
void dropSpareLists();

// The declared (library) types, in declaration order.
const std::vector<CQL_Type> &declaredTypes();
void clearDeclaredTypes();
// A type by its language name: the engine's eight, then declared ones.
CQL_Type typeByName(std::string_view name);

// ---- Tagged values -------------------------------------------------------

struct Tagged {
    CQL_Type type;
    CQL_Value value;
};
// Frees the record of a tagged value made by CQL_TaggedMake (not its value).
void deleteTagged(Tagged *t) noexcept;

// ---- Tables ------------------------------------------------------------------

// The texts of a table's string cells packed into large blocks, freed all at
// once with the table: a table of many rows would otherwise cost one heap
// allocation (and its overhead) per string cell.
class TextArena {
public:
    // A NUL-terminated copy of `text`, valid as long as the arena.
    char *copy(std::string_view text);

private:
    static constexpr size_t kBlock = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks_, long_;
    size_t used_ = 0, size_ = 0; // of the last of blocks_
};

struct Column {
    std::string name;
    CQL_Type type;
    std::vector<CQL_Value> cells; // owned
    // The column's (string) cells live in the table's arena rather than one
    // by one on the heap: they are not freed through the type.
    bool inArena = false;
};

// The one table implementation: columns of owned cells, attributes, and a
// reference count (the table type's copy adds one, its free takes one).
struct MemTable {
    CQL_Table table; // what the C face sees: &table
    int refs = 1;
    std::vector<Column> columns;
    std::unordered_map<std::string, std::string> attributes; // by name: each line of a file costs the same
    size_t rows = 0;
    TextArena texts; // cells of the columns marked inArena

    MemTable();
    ~MemTable();
    MemTable(const MemTable &) = delete;
    MemTable &operator=(const MemTable &) = delete;

    int columnIndex(std::string_view name) const;
    void setAttribute(std::string name, std::string value);
};
static_assert(std::is_standard_layout_v<MemTable>);
static_assert(offsetof(MemTable, table) == 0);

// The table whose C record `t` is (the engine makes every table a MemTable).
inline MemTable *asMemTable(CQL_Table *t) { return reinterpret_cast<MemTable *>(t); }
inline const MemTable *asMemTable(const CQL_Table *t) { return reinterpret_cast<const MemTable *>(t); }

void retainTable(CQL_Table *t);
void releaseTable(CQL_Table *t);

// ---- Table files -----------------------------------------------------------

// Reads a table file held in memory. `name` names it in errors; `firstLine` is
// the line number of data[0]. Returns NULL with `error` set ("NAME, line N:
// ...") when the text is not a table file.
MemTable *readTableFile(const char *data, size_t length, const std::string &name, int firstLine, std::string &error);
void setLastError(std::string text);
// Runs `body` (which sets CQL_LastError itself) under the kernel's C form
// guard: 0, or when it failed (memory exhausted, a raise) the negated EX_
// code, with CQL_LastError saying what Query_LastErrorText says. Never throws.
template <class F>
int guardedLastError(F &&body) noexcept {
    const int status = query::kernel::guardedStatus(body);
    if (status != 0) query::kernel::guardedStatus([] { setLastError(Query_LastErrorText()); });
    return status;
}

// ---- The run database (SQLite) ---------------------------------------------

namespace store {
// A value bound to a `?` parameter of a query.
struct Bound {
    enum Kind { Null, Integer, Real, Text, Boolean } kind = Null; // Boolean: integer 1 or 0
    int64_t integer = 0;
    double real = 0;
    std::string text;
};
using BoundValues = std::vector<Bound>;

// NULL: a fresh in-memory database; else that file, opened read-only and
// attached (as "db") to the in-memory one, or the PostgreSQL server of that
// URI (the in-memory database then holds only the tables of load). Returns
// false with `error` set.
bool open(const char *path, std::string &error);
void close();
// Runs one SQL statement on the run database; NULL with `error` set. With
// `values`, they are bound to the statement's parameters, which must be as
// many.
MemTable *query(const std::string &sql, std::string &error, const BoundValues *values = nullptr);
// Runs one SQL statement on a database file opened read-only for this call,
// or on the PostgreSQL server that a URI names.
MemTable *queryFile(const std::string &path, const std::string &sql, std::string &error,
                    const BoundValues *values = nullptr);
// Makes `table` queryable as `name` (replacing an earlier table of that name).
bool addTable(const std::string &name, const MemTable &table, std::string &error);
// A warning of the run database, through the sink the library set
// (CQL_SetWarningSink), else on standard error.
void warn(const std::string &text);
// True when a database name is a PostgreSQL URI rather than a file.
bool isServer(std::string_view name);
} // namespace store

// ---- PostgreSQL servers (libpq) ----------------------------------------------

namespace pg {
// postgresql://... or postgres://...
bool isUri(std::string_view s);
// The URI with its password (if any) shown as ***.
std::string redact(std::string_view uri);
// False with `error` set when libpq cannot read the URI or the option
// QUERY_PG_TIMEOUT is no number of seconds. Connects to nothing.
bool check(const std::string &uri, std::string &error);
// Runs one statement in a read-only transaction on the server of `uri`
// (connected on first use); NULL with `error` set.
MemTable *query(const std::string &uri, const std::string &sql, std::string &error,
                const store::BoundValues *values = nullptr);
// Closes every connection.
void closeAll();
} // namespace pg

// Frees the list elements' pool when no element is in use (true), else
// keeps it (false). The engine's end (CQL_Terminate) calls it.
bool releaseListPool() noexcept;

// Releases the tables handed to runs with CQL_SetHostTable (CQL_Terminate).
void clearHostTables() noexcept;

} // namespace cql

// ---- Streams ---------------------------------------------------------------

struct CQL_IOStream {
    FILE *file = nullptr;
    bool owned = false;
    std::string name;
    std::string buffer;    // bytes read from the file and not consumed yet
    size_t pos = 0;        // read position in buffer
    bool atEnd = false;    // the file has no more bytes
    int line = 1;          // line of the read position
    size_t total = 0;      // bytes read from the file so far
    bool tooLarge = false; // reading stopped at the user input limit

    // Makes at least one more byte available; false at the end.
    bool fill();
    // Reads the rest of the stream into buffer (up to the user input limit:
    // then tooLarge).
    void readAll();
    // Counts `n` more bytes read; false (tooLarge) past the limit.
    bool count(size_t n);
};

#endif

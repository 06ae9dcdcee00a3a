// table_reader.h - how the table, chart and graph built-ins read CQL tables:
// column lookup, the row walk, the value type of a column and the cell
// conversions.
//
// A column is looked up by name once (its CQL type, null when the table has
// no such column, and its accessor); the accessor is released when the Column
// goes out of scope, also when a run is stopped on the way. The walk visits
// the rows in order and releases its cursor however it ends.
#ifndef QUERY_CORE_TABLE_READER_H
#define QUERY_CORE_TABLE_READER_H

#include "platform/cql.h"
#include "values/reference.h"
#include "values/types.h"

#include <string>

namespace query::tables {

class Column {
public:
    Column() = default;
    // Looks `name` up in `table` (a NULL name or table finds nothing).
    Column(CQL_Table *table, const char *name);
    ~Column();
    Column(Column &&o) noexcept;
    Column &operator=(Column &&o) noexcept;
    Column(const Column &) = delete;
    Column &operator=(const Column &) = delete;

    // The column's CQL type, NULL when the table lacks it.
    CQL_Type type() const { return type_; }
    bool exists() const { return type_ != nullptr && accessor_ != nullptr; }
    // The cell of `row` (borrowed from the table); the type's undefined value
    // when the column does not exist.
    CQL_Value cell(CQL_Cursor *row) const;

private:
    void release();
    CQL_Table *table_ = nullptr;
    CQL_Type type_ = nullptr;
    CQL_Accessor *accessor_ = nullptr;
};

// Calls visit(row) for each row of `table` in order until it returns false.
// Returns the number of rows visited. A NULL table has no rows.
template <class Visit>
size_t walkRows(CQL_Table *table, Visit &&visit);

// The value type of a column of CQL type `type`: integer, number, else string.
const QueryType *valueType(CQL_Type type);

// True when `value` is its type's undefined value (a NULL type: always).
bool isUndefined(CQL_Type type, CQL_Value value);

// The text form of a value of any type (the engine's own text operation).
std::string textForm(CQL_Type type, CQL_Value value);

// A table cell as a value word of valueType(type): an integer (2147483647
// when undefined), a number (2147483648.0 when undefined), or a text: the
// string itself, "" when undefined, or the text form of a value of another
// type, kept in `holder` (valid until `holder` changes).
CQL_Value tableCell(CQL_Type type, CQL_Value cell, std::string &holder);

// A label text of a cell: "" when undefined, the string itself, an integer
// with "%d", a number with "%f", other types in their text form. The text may
// live in `holder`.
const char *labelText(CQL_Type type, CQL_Value cell, std::string &holder);

// The number of a cell: the value of a number, an integer made single
// precision, 2147483648.0 (undefined) for undefined cells and other types.
float cellNumber(CQL_Type type, CQL_Value cell);

// The row's reference from a reference column: a new reference to a copy of
// the cell, or NULL when the table lacks the column (the row gets no item
// data).
QueryReference *rowReference(const Column &column, CQL_Cursor *row);

// ---- Implementation of walkRows ------------------------------------------------

namespace detail {
struct CursorGuard {
    CQL_Cursor *cursor = nullptr;
    ~CursorGuard() {
        if (cursor) cursor->ops->release(cursor);
    }
};
} // namespace detail

template <class Visit>
size_t walkRows(CQL_Table *table, Visit &&visit) {
    if (!table) return 0;
    detail::CursorGuard guard;
    CQL_Cursor *row = CQL_Row_First(table, &guard.cursor);
    size_t visited = 0;
    while (guard.cursor && guard.cursor->ops->atEnd(guard.cursor) != 1) {
        ++visited;
        if (!visit(row)) break;
        guard.cursor->ops->advance(guard.cursor);
        row = guard.cursor;
    }
    return visited;
}

} // namespace query::tables

#endif

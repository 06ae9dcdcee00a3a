// table.cpp - the in-memory table behind every table value (loaded files,
// SQL results, tables the library builds), its operations table, and the
// cursor that walks its rows.
#include "platform/cql/internal.hpp"

#include <cstring>
#include <malloc.h>
#include <memory>
#include <new>

using namespace cql;

namespace {

// An accessor names a column; it is allocated so that a caller that forgets to
// release one is seen by leak checkers.
struct Accessor {
    // An index and not a pointer, so it stays usable when the column's cells are moved by growth.
    int column;
};

MemTable *mem(CQL_Table *t) { return asMemTable(t); }

CQL_Type opColumnType(CQL_Table *t, const char *name) {
    if (!t || !name) return nullptr;
    int i = mem(t)->columnIndex(name);
    return i < 0 ? nullptr : mem(t)->columns[i].type;
}

CQL_Accessor *opColumnAccessor(CQL_Table *t, const char *name) {
    if (!t || !name) return nullptr;
    int i = mem(t)->columnIndex(name);
    if (i < 0) return nullptr;
    return query::kernel::guard<CQL_Accessor *>("CQL_Table.columnAccessor", nullptr,
                                                [&] { return reinterpret_cast<CQL_Accessor *>(new Accessor{i}); });
}

void opReleaseAccessor(CQL_Table *, CQL_Accessor *a) { delete reinterpret_cast<Accessor *>(a); }

const char *opAttribute(CQL_Table *t, const char *name) {
    if (!t || !name) return nullptr;
    auto &attributes = mem(t)->attributes;
    auto it = attributes.find(name);
    return it == attributes.end() ? nullptr : it->second.c_str();
}

// A row goes in whole or not at all: room for a cell more in every column
// first (the cells then go in without failing), then the copies; a copy that
// fails takes back the cells of the row made before it.
int opAppendRow(CQL_Table *t, const CQL_Value *values) {
    if (!t) return -EX_INTERNAL;
    MemTable *m = mem(t);
    return query::kernel::guardedStatus([&] {
        for (Column &c : m->columns)
            if (c.cells.size() == c.cells.capacity()) c.cells.reserve(c.cells.empty() ? 16 : c.cells.size() * 2);
        size_t made = 0;
        try {
            for (; made < m->columns.size(); ++made) {
                Column &c = m->columns[made];
                CQL_Value v = values ? values[made] : 0;
                if (c.inArena) {
                    // The arena's copy of a string, the type's null else (what
                    // the type's copy would give, including the value it leaves
                    // in cql_valueUnion).
                    const char *text = static_cast<const char *>(CQL_ToPtr(v));
                    c.cells.push_back(cql_valueUnion = text ? CQL_FromPtr(m->texts.copy(text))
                                                            : c.type->nullValue());
                    continue;
                }
                CQL_Value cell = values ? copyValue(c.type, v) : c.type->nullValue();
                // A string's copy is NULL when memory ran out.
                if (c.type == CQL_stringType && v && !cell) query::kernel::raise(EX_MEMORY, "out of memory");
                c.cells.push_back(cell);
            }
        } catch (...) {
            while (made > 0) {
                Column &c = m->columns[--made];
                const CQL_Value cell = c.cells.back();
                c.cells.pop_back();
                if (!c.inArena) freeValue(c.type, cell); // an arena text stays with the table
            }
            throw;
        }
        ++m->rows;
    });
}

int opColumnCount(CQL_Table *t) { return t ? static_cast<int>(mem(t)->columns.size()) : 0; }

// The text belongs to the table and is valid no longer than the table itself.
const char *opColumnName(CQL_Table *t, int i) {
    if (!t || i < 0 || i >= opColumnCount(t)) return nullptr;
    return mem(t)->columns[i].name.c_str();
}

CQL_Type opColumnTypeAt(CQL_Table *t, int i) {
    if (!t || i < 0 || i >= opColumnCount(t)) return nullptr;
    return mem(t)->columns[i].type;
}

size_t opRowCount(CQL_Table *t) { return t ? mem(t)->rows : 0; }

const CQL_TableOps tableOps{opColumnType,  opColumnAccessor, opReleaseAccessor, opAttribute, opAppendRow,
                            opColumnCount, opColumnName,     opColumnTypeAt,    opRowCount};

// A cursor keeps its table alive while it walks it.
struct RowCursor {
    CQL_Cursor cursor; // what the C face sees: &cursor
    MemTable *table;
    size_t row = 0;
};
// The C side holds only a pointer to the cursor member, and cur casts it back to the whole
// RowCursor. That holds only for a standard-layout struct with this member at offset 0, so both
// are checked when compiling.
static_assert(std::is_standard_layout_v<RowCursor>);
static_assert(offsetof(RowCursor, cursor) == 0);

RowCursor *cur(CQL_Cursor *c) { return reinterpret_cast<RowCursor *>(c); }

// Compares with the table's present row count, so rows appended during a walk are visited too. A
// null cursor counts as being at the end, which stops a loop.
int curAtEnd(CQL_Cursor *c) { return !c || cur(c)->row >= cur(c)->table->rows; }
void curAdvance(CQL_Cursor *c) {
    if (c && !curAtEnd(c)) ++cur(c)->row;
}
void curRelease(CQL_Cursor *c) {
    if (!c) return;
    // The table is released first, because its pointer is read from the cursor. This may delete
    // the table if the cursor held the last reference.
    releaseTable(&cur(c)->table->table);
    delete cur(c);
}
// Returns the cell itself and not a copy, so a string or other owned value still belongs to the
// table. At the end, or without a cursor or accessor, the result is 0.
CQL_Value curValueOf(CQL_Cursor *c, CQL_Accessor *a) {
    if (!c || !a || curAtEnd(c)) return 0;
    int col = reinterpret_cast<Accessor *>(a)->column;
    MemTable *t = cur(c)->table;
    // An accessor taken from a wider table may hold an index this table does not have.
    if (col < 0 || col >= static_cast<int>(t->columns.size())) return 0;
    return t->columns[col].cells[cur(c)->row];
}

const CQL_CursorOps cursorOps{curAtEnd, curAdvance, curRelease, curValueOf};

} // namespace

namespace cql {

MemTable::MemTable() { table.ops = &tableOps; }

// Frees each cell whose type owns memory, except those in the arena: their strings lie inside
// shared blocks and go when the arena member is destroyed.
MemTable::~MemTable() {
    for (Column &c : columns)
        if (ownsMemory(c.type) && !c.inArena)
            for (CQL_Value v : c.cells) c.type->free(v);
}

// Returns a NUL-terminated copy that lives as long as the arena. Blocks never move or shrink, only
// the list of pointers to them grows, so earlier copies stay valid.
char *TextArena::copy(std::string_view text) {
    const size_t n = text.size() + 1;
    char *p;
    // A block is held from its making: the list growing cannot lose it.
    if (n > kBlock / 8) { // a long text gets a block of its own
        std::unique_ptr<char[]> block(new char[n]);
        long_.push_back(std::move(block));
        p = long_.back().get();
    } else {
        // A text is never split, so the rest of the block is given up. As n is at most an eighth
        // of a block here, less than an eighth is lost.
        if (used_ + n > size_) {
            std::unique_ptr<char[]> block(new char[kBlock]);
            blocks_.push_back(std::move(block));
            size_ = kBlock;
            used_ = 0;
        }
        p = blocks_.back().get() + used_;
        used_ += n;
    }
    // An empty view may have a null data pointer, which memcpy does not accept even for zero
    // bytes.
    if (!text.empty()) std::memcpy(p, text.data(), text.size());
    p[text.size()] = '\0';
    return p;
}

// The match is exact, including case, and the first of several equal names wins.
int MemTable::columnIndex(std::string_view name) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == name) return static_cast<int>(i);
    return -1;
}

void MemTable::setAttribute(std::string name, std::string value) {
    attributes.insert_or_assign(std::move(name), std::move(value));
}

void retainTable(CQL_Table *t) {
    if (t) ++mem(t)->refs;
}

// Each retainTable needs one matching call; the last one deletes the table with its cells and
// arena.
void releaseTable(CQL_Table *t) {
    if (t && --mem(t)->refs == 0) delete mem(t);
}

} // namespace cql

extern "C" CQL_Cursor *CQL_Row_First(CQL_Table *table, CQL_Cursor **cursor) {
    if (!cursor) return nullptr;
    *cursor = nullptr;
    if (!table) return nullptr;
    return query::kernel::guard<CQL_Cursor *>("CQL_Row_First", nullptr, [&] {
        auto *c = new RowCursor;
        c->cursor.ops = &cursorOps;
        c->table = mem(table);
        retainTable(table);
        *cursor = &c->cursor;
        return &c->cursor;
    });
}

extern "C" CQL_Table *CQL_InternalTableCreate(int count, const char **names, const CQL_Type *types) {
    return query::kernel::guard<CQL_Table *>("CQL_InternalTableCreate", nullptr, [&] {
        auto t = std::make_unique<MemTable>();
        for (int i = 0; i < count; ++i) {
            Column c;
            c.name = names && names[i] ? names[i] : "";
            c.type = types && types[i] ? types[i] : CQL_stringType;
            t->columns.push_back(std::move(c));
        }
        cql_valueUnion = CQL_FromPtr(&t->table);
        return &t.release()->table;
    });
}

namespace cql {

namespace {
// Element j of `l` made a copy of `cell` of type `type`. A string element
// whose text fits takes the new text in its own buffer: no allocation.
void refillElement(CQL_ListElement *e, CQL_Type type, CQL_Value cell) {
    if (type == CQL_stringType && e->type == CQL_stringType && e->value && cell) {
        auto *buf = static_cast<char *>(CQL_ToPtr(e->value));
        const char *text = static_cast<const char *>(CQL_ToPtr(cell));
        size_t n = std::strlen(text);
        // The old text's length is a lower bound of its buffer's size.
        if (n <= std::strlen(buf) || malloc_usable_size(buf) > n) {
            std::memcpy(buf, text, n + 1);
            return;
        }
    }
    CQL_Value v = copyValue(type, cell);
    freeValue(e->type, e->value);
    e->type = type;
    e->value = v;
}
} // namespace

void refillRow(CQL_List *l, CQL_Table *table, size_t i) {
    const MemTable *t = asMemTable(table);
    const auto n = static_cast<unsigned>(t->columns.size());
    while (l->count > n) CQL_ListElementDelete(l->elements[--l->count]);
    if (l->capacity < n) {
        void *p = std::realloc(l->elements, n * sizeof(CQL_ListElement *));
        if (!p) query::kernel::raise(EX_MEMORY, "out of memory");
        l->elements = static_cast<CQL_ListElement **>(p);
        l->capacity = n;
    }
    for (unsigned j = 0; j < n; ++j) {
        const Column &c = t->columns[j];
        if (j < l->count) {
            refillElement(l->elements[j], c.type, c.cells[i]);
            continue;
        }
        CQL_Value v = copyValue(c.type, c.cells[i]);
        CQL_ListElement *e;
        try {
            e = CQL_ListElementMake(c.type, v);
        } catch (...) {
            freeValue(c.type, v);
            throw;
        }
        l->elements[l->count++] = e;
    }
}

CQL_List *rowList(CQL_Table *table, size_t i) {
    // A spare list (no one else holds it) is refilled; else a new one.
    CQL_List *l = spareList();
    if (!l) l = CQL_ListMake();
    try {
        refillRow(l, table, i);
    } catch (...) {
        CQL_listType->free(CQL_FromPtr(l));
        throw;
    }
    return l;
}

} // namespace cql

// table_reader.cpp - column lookup and cell conversions shared by the table,
// chart and graph built-ins.
#include "core/table_reader.h"
#include "platform/kernel.hpp"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace query::tables {

// Finds a column's type and accessor by name and turns its cells into integers, numbers, texts or
// references. A Column asks for the accessor only when the type was found, and its destructor and
// move operations see to it that the accessor is released once. tableCell, labelText and
// cellNumber test isUndefined() first and then branch on the type. A text that has to be built is
// left in the caller's holder, so that string must outlive the returned pointer.
Column::Column(CQL_Table *table, const char *name) : table_(table) {
    if (!table || !name) return;
    type_ = table->ops->columnType(table, name);
    if (type_) accessor_ = table->ops->columnAccessor(table, name);
}

Column::~Column() { release(); }

Column::Column(Column &&o) noexcept
    : table_(std::exchange(o.table_, nullptr)),
      type_(std::exchange(o.type_, nullptr)),
      accessor_(std::exchange(o.accessor_, nullptr)) {}

Column &Column::operator=(Column &&o) noexcept {
    // Without this test a self-move would release the accessor and leave the column without one.
    if (this != &o) {
        // Has to come before table_ is replaced, because the old accessor goes back to the old
        // table.
        release();
        table_ = std::exchange(o.table_, nullptr);
        type_ = std::exchange(o.type_, nullptr);
        accessor_ = std::exchange(o.accessor_, nullptr);
    }
    return *this;
}

void Column::release() {
    if (accessor_) table_->ops->releaseAccessor(table_, accessor_);
    accessor_ = nullptr;
}

CQL_Value Column::cell(CQL_Cursor *row) const {
    // A null row takes the same path as a missing accessor; 0 is the last resort when there is no
    // type or no nullValue operation.
    if (!row || !accessor_) return type_ && type_->nullValue ? type_->nullValue() : 0;
    return row->ops->valueOf(row, accessor_);
}

const QueryType *valueType(CQL_Type type) {
    if (type && type == CQL_integerType) return query_IntegerType;
    if (type && type == CQL_numberType) return query_NumberType;
    return query_StringType;
}

bool isUndefined(CQL_Type type, CQL_Value value) {
    if (!type) return true;
    // A type without an isNull operation has each of its values treated as defined.
    return type->isNull && type->isNull(value) != 0;
}

std::string textForm(CQL_Type type, CQL_Value value) {
    if (!type || !type->toText) return "";
    char *text = type->toText(value);
    std::string s = text ? text : "";
    // The text was copied above and is owned here; free accepts null.
    std::free(text);
    return s;
}

CQL_Value tableCell(CQL_Type type, CQL_Value cell, std::string &holder) {
    const bool undefined = isUndefined(type, cell);
    if (type && type == CQL_integerType)
        return undefined ? CQL_FromInt(CQL_INTEGER_UNDEF) : CQL_FromInt(CQL_ToInt(cell));
    if (type && type == CQL_numberType) return CQL_FromFloat(undefined ? CQL_NUMBER_UNDEF : CQL_ToFloat(cell));
    if (type && type == CQL_stringType) {
        const char *s = undefined ? nullptr : static_cast<const char *>(CQL_ToPtr(cell));
        return CQL_FromPtr(s ? s : "");
    }
    holder = textForm(type, cell);
    return CQL_FromPtr(holder.c_str());
}

const char *labelText(CQL_Type type, CQL_Value cell, std::string &holder) {
    if (isUndefined(type, cell)) return "";
    if (type == CQL_stringType) {
        const char *s = static_cast<const char *>(CQL_ToPtr(cell));
        return s ? s : "";
    }
    char buffer[64];
    if (type == CQL_integerType) {
        std::snprintf(buffer, sizeof buffer, "%d", CQL_ToInt(cell));
        holder = buffer;
    } else if (type == CQL_numberType) {
        // "%f" of a large float can be long: size the text first.
        double v = CQL_ToFloat(cell);
        // The first call only measures: 1.5 gives n = 8 for "1.500000", and the second call writes
        // those 8 characters and the terminator.
        int n = query::kernel::formatC(nullptr, 0, "%f", v);
        holder.assign(static_cast<size_t>(n > 0 ? n : 0), '\0');
        if (n > 0) query::kernel::formatC(holder.data(), static_cast<size_t>(n) + 1, "%f", v);
    } else {
        holder = textForm(type, cell);
    }
    return holder.c_str();
}

float cellNumber(CQL_Type type, CQL_Value cell) {
    if (isUndefined(type, cell)) return CQL_NUMBER_UNDEF;
    // Integers beyond 2^24 may be rounded: 16777217 becomes 16777216.
    if (type == CQL_integerType) return static_cast<float>(CQL_ToInt(cell));
    if (type == CQL_numberType) return CQL_ToFloat(cell);
    return CQL_NUMBER_UNDEF;
}

QueryReference *rowReference(const Column &column, CQL_Cursor *row) {
    if (!column.exists()) return nullptr;
    return QueryReference_Create(column.cell(row), column.type());
}

} // namespace query::tables

// reference.cpp - references: a CQL value held with its CQL type.
//
// Matching a reference against a target asks the type's "QueryCompare"
// interface function when the engine has one (three arguments of the type);
// the answer per type is looked up once and kept for the life of the program
// in the comparison table, with the last type asked for remembered so a
// search over many candidates of one type skips the table walk.
#include "values/reference.h"
#include "platform/kernel.hpp"

#include <deque>
#include <memory>
#include <new>

namespace {

// compare: not looked up yet, looked up and absent, or the function found.
struct CompareEntry {
    CQL_Type type;
    enum class State { Unknown, Absent, Found } state;
    CQL_InterfaceHandler compare;
};

// A deque keeps entries in place as it grows, so the remembered entry stays valid.
std::deque<CompareEntry> &compareTable() {
    static std::deque<CompareEntry> table;
    return table;
}
CQL_Type lastType = nullptr;
CompareEntry *lastEntry = nullptr;

CompareEntry *entryFor(CQL_Type type) {
    if (type == lastType && lastEntry) return lastEntry;
    CompareEntry *found = nullptr;
    for (CompareEntry &e : compareTable())
        if (e.type == type) {
            found = &e;
            break;
        }
    if (!found) {
        try {
            compareTable().push_back({type, CompareEntry::State::Unknown, nullptr});
        } catch (const std::bad_alloc &e) {
            query::kernel::failed(__func__, &e);
            return nullptr;
        }
        found = &compareTable().back();
    }
    lastType = type;
    lastEntry = found;
    return found;
}

CQL_Value copyValue(CQL_Type type, CQL_Value value) { return type->copy ? type->copy(value) : value; }

int valuesEqual(CQL_Type type, CQL_Value a, CQL_Value b) {
    if (type->equal) return type->equal(a, b) ? 1 : 0;
    return a == b ? 1 : 0;
}

} // namespace

extern "C" {

QueryReference *QueryReference_Create(CQL_Value value, CQL_Type type) {
    if (!type) return nullptr;
    return query::kernel::guard<QueryReference *>("QueryReference_Create", nullptr, [&] {
        auto ref = std::make_unique<QueryReference>();
        ref->value = copyValue(type, value);
        ref->type = type;
        return ref.release();
    });
}

QueryReference *QueryReference_Copy(const QueryReference *ref) {
    if (!ref) return nullptr;
    return QueryReference_Create(ref->value, ref->type);
}

void QueryReference_Destroy(QueryReference *ref) {
    if (!ref) return;
    if (ref->type && ref->type->free) ref->type->free(ref->value);
    delete ref;
}

int QueryReference_Equal(const QueryReference *a, const QueryReference *b) {
    if (!a || !b || a->type != b->type || !a->type) return 0;
    return valuesEqual(a->type, a->value, b->value);
}

int QueryReference_Compare(const QueryReference *candidate, const QueryReference *target,
                           const QueryReference *best) {
    if (!candidate || !target || candidate->type != target->type || !target->type) return 0;
    return query::kernel::guard("QueryReference_Compare", 0, [&] {
        CQL_Type type = target->type;
        CompareEntry *entry = entryFor(type);
        if (best && best->type != type) return valuesEqual(type, candidate->value, target->value);
        if (!entry) return valuesEqual(type, candidate->value, target->value);
        if (entry->state == CompareEntry::State::Unknown) {
            CQL_Type argTypes[3] = {type, type, type};
            entry->compare = CQL_GetInterfaceFunction("QueryCompare", 3, argTypes);
            entry->state = entry->compare ? CompareEntry::State::Found : CompareEntry::State::Absent;
        }
        if (entry->state == CompareEntry::State::Absent) return valuesEqual(type, candidate->value, target->value);
        CQL_Value third = best ? best->value : (type->nullValue ? type->nullValue() : 0);
        CQL_Value args[3] = {candidate->value, target->value, third};
        // The undefined value is a plain word for every type (NULL, the integer or
        // number marker), so it is not released after the call.
        return CQL_ToInt(entry->compare(args));
    });
}

} // extern "C"

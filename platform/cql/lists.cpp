// lists.cpp - lists (shared by reference, reference counted, changeable in
// place) and tagged values (a value together with its type).
#include "platform/cql/internal.hpp"

#include <cstdlib>
#include <cstring>
#include <new>

using namespace cql;

namespace {
void *allocOrRaise(size_t n) {
    void *p = std::calloc(1, n);
    if (!p) query::kernel::raise(EX_MEMORY, "out of memory");
    return p;
}

void grow(CQL_List *l) {
    if (l->count < l->capacity) return;
    unsigned cap = l->capacity ? l->capacity * 2 : 4;
    void *p = std::realloc(l->elements, cap * sizeof(CQL_ListElement *));
    if (!p) query::kernel::raise(EX_MEMORY, "out of memory");
    l->elements = static_cast<CQL_ListElement **>(p);
    l->capacity = cap;
}
} // namespace

extern "C" CQL_List *CQL_ListMake(void) {
    auto *l = static_cast<CQL_List *>(allocOrRaise(sizeof(CQL_List)));
    l->refCount = 1;
    cql_valueUnion = CQL_FromPtr(l);
    return l;
}

extern "C" CQL_ListElement *CQL_ListElementMake(CQL_Type type, CQL_Value value) {
    auto *e = static_cast<CQL_ListElement *>(allocOrRaise(sizeof(CQL_ListElement)));
    e->type = type ? type : CQL_voidType;
    e->value = value;
    return e;
}

extern "C" void CQL_ListElementDelete(CQL_ListElement *element) {
    if (!element) return;
    freeValue(element->type, element->value);
    std::free(element);
}

extern "C" int CQL_ListInsert(CQL_List *list, unsigned pos, CQL_ListElement *element) {
    if (!list || !element || pos < 1 || pos > list->count + 1) return -1;
    grow(list);
    std::memmove(list->elements + pos, list->elements + pos - 1,
                 (list->count - (pos - 1)) * sizeof(CQL_ListElement *));
    list->elements[pos - 1] = element;
    ++list->count;
    return 0;
}

extern "C" void CQL_ListAppend(CQL_List *list, CQL_ListElement *element) {
    if (list) CQL_ListInsert(list, list->count + 1, element);
}

extern "C" CQL_ListElement *CQL_ListRemove(CQL_List *list, unsigned pos) {
    if (!list || pos < 1 || pos > list->count) return nullptr;
    CQL_ListElement *e = list->elements[pos - 1];
    std::memmove(list->elements + pos - 1, list->elements + pos,
                 (list->count - pos) * sizeof(CQL_ListElement *));
    --list->count;
    return e;
}

extern "C" CQL_Value CQL_TaggedMake(CQL_Type type, CQL_Value value) {
    auto *t = new (std::nothrow) Tagged{type ? type : CQL_voidType, value};
    if (!t) query::kernel::raise(EX_MEMORY, "out of memory");
    return cql_valueUnion = CQL_FromPtr(t);
}

// The undefined tagged value (NULL) answers as a void value, so that callers
// that forget the undefined test read a harmless value instead of NULL.
extern "C" CQL_Type CQL_TaggedGetType(CQL_Value tagged) {
    return tagged ? static_cast<Tagged *>(CQL_ToPtr(tagged))->type : CQL_voidType;
}

extern "C" CQL_Value *CQL_TaggedGetValueRef(CQL_Value tagged) {
    static CQL_Value none;
    if (!tagged) {
        none = 0;
        return &none;
    }
    return &static_cast<Tagged *>(CQL_ToPtr(tagged))->value;
}

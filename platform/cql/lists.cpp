// lists.cpp - lists (shared by reference, reference counted, changeable in
// place) and tagged values (a value together with its type).
#include "platform/cql/internal.hpp"

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

using namespace cql;

namespace {
void *allocOrRaise(size_t n) {
    void *p = std::calloc(1, n);
    if (!p) query::kernel::raise(EX_MEMORY, "out of memory");
    return p;
}

// List elements are many and small: they come from blocks of slots with a
// free list, 16 bytes each instead of a heap allocation with its overhead.
// Sanitizer builds allocate each one on its own, so that the checkers still
// see every use after free and every leak.
#if defined(__SANITIZE_ADDRESS__)
#define QUERY_ELEMENT_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUERY_ELEMENT_POOL 0
#endif
#endif
#ifndef QUERY_ELEMENT_POOL
#define QUERY_ELEMENT_POOL 1
#endif

#if QUERY_ELEMENT_POOL
union Slot {
    CQL_ListElement element;
    Slot *next;
};

struct ElementPool {
    std::vector<std::unique_ptr<Slot[]>> blocks;
    Slot *freeList = nullptr;
    size_t used = 0, size = 0; // of the last block
    size_t live = 0;           // elements taken and not given back

    CQL_ListElement *take() {
        if (freeList) {
            Slot *s = freeList;
            freeList = s->next;
            ++live;
            return &s->element;
        }
        if (used == size) {
            size_t n = size ? std::min<size_t>(size * 2, 1 << 16) : 256;
            blocks.emplace_back(new (std::nothrow) Slot[n]);
            if (!blocks.back()) {
                blocks.pop_back();
                query::kernel::raise(EX_MEMORY, "out of memory");
            }
            size = n;
            used = 0;
        }
        ++live;
        return &blocks.back()[used++].element;
    }
    void give(CQL_ListElement *e) {
        Slot *s = reinterpret_cast<Slot *>(e);
        s->next = freeList;
        freeList = s;
        --live;
    }
};

// Not destroyed at exit (lists held by other static objects may go after
// it): released by releaseListPool when no element is in use.
ElementPool *&poolSlot() {
    static ElementPool *p = nullptr;
    return p;
}
ElementPool &pool() {
    ElementPool *&p = poolSlot();
    if (!p) p = new ElementPool;
    return *p;
}
#endif

void grow(CQL_List *l) {
    if (l->count < l->capacity) return;
    unsigned cap = l->capacity ? l->capacity * 2 : 4;
    void *p = std::realloc(l->elements, cap * sizeof(CQL_ListElement *));
    if (!p) query::kernel::raise(EX_MEMORY, "out of memory");
    l->elements = static_cast<CQL_ListElement **>(p);
    l->capacity = cap;
}
} // namespace

namespace cql {
bool releaseListPool() noexcept {
#if QUERY_ELEMENT_POOL
    ElementPool *&p = poolSlot();
    if (p && p->live > 0) return false;
    delete p;
    p = nullptr;
#endif
    return true;
}
}  // namespace cql

extern "C" CQL_List *CQL_ListMake(void) {
    auto *l = static_cast<CQL_List *>(allocOrRaise(sizeof(CQL_List)));
    l->refCount = 1;
    cql_valueUnion = CQL_FromPtr(l);
    return l;
}

extern "C" CQL_ListElement *CQL_ListElementMake(CQL_Type type, CQL_Value value) {
#if QUERY_ELEMENT_POOL
    CQL_ListElement *e = pool().take();
#else
    auto *e = static_cast<CQL_ListElement *>(allocOrRaise(sizeof(CQL_ListElement)));
#endif
    e->type = type ? type : CQL_voidType;
    e->value = value;
    return e;
}

extern "C" void CQL_ListElementDelete(CQL_ListElement *element) {
    if (!element) return;
    freeValue(element->type, element->value);
#if QUERY_ELEMENT_POOL
    pool().give(element);
#else
    std::free(element);
#endif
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

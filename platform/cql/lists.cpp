// lists.cpp - lists (shared by reference, reference counted, changeable in
// place) and tagged values (a value together with its type).
#include "platform/cql/internal.hpp"

#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <memory>
#include <new>
#include <sys/mman.h>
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
    // Blocks are given back only with the whole pool (releaseListPool, when
    // no element is in use). The large ones are mapped with their pages at
    // once: one call instead of a page fault per 256 elements as a long list
    // grows.
    static constexpr size_t kMapped = 1 << 14; // slots: 256 KiB
    Slot *block = nullptr;
    std::vector<std::pair<Slot *, size_t>> blocks; // every block and its size in slots
    Slot *freeList = nullptr;
    size_t used = 0, size = 0; // of the last block
    size_t live = 0;           // elements taken and not given back

    static Slot *newBlock(size_t n) {
        if (n >= kMapped) {
            void *p = mmap(nullptr, n * sizeof(Slot), PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
            return p == MAP_FAILED ? nullptr : static_cast<Slot *>(p);
        }
        return new (std::nothrow) Slot[n];
    }
    static void freeBlock(Slot *b, size_t n) {
        if (n >= kMapped) munmap(b, n * sizeof(Slot));
        else
            delete[] b;
    }
    ElementPool() = default;
    ElementPool(const ElementPool &) = delete;
    ElementPool &operator=(const ElementPool &) = delete;
    ~ElementPool() {
        for (auto &[b, n] : blocks) freeBlock(b, n);
    }

    CQL_ListElement *take() {
        if (freeList) {
            Slot *s = freeList;
            freeList = s->next;
            ++live;
            return &s->element;
        }
        if (used == size) {
            size_t n = size ? std::min<size_t>(size * 2, 1 << 16) : 256;
            Slot *b = newBlock(n);
            if (!b) query::kernel::raise(EX_MEMORY, "out of memory");
            try {
                blocks.emplace_back(b, n);
            } catch (...) {
                freeBlock(b, n);
                query::kernel::raise(EX_MEMORY, "out of memory");
            }
            block = b;
            size = n;
            used = 0;
        }
        ++live;
        return &block[used++].element;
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
#ifdef MADV_POPULATE_WRITE
    // The new half of a large array is filled next: its pages are made at
    // once rather than by a fault each (a hint; kernels without it ignore it).
    const size_t from = l->capacity * sizeof(CQL_ListElement *), to = cap * sizeof(CQL_ListElement *);
    if (to >= (1u << 20)) {
        auto start = (reinterpret_cast<uintptr_t>(p) + from + 4095) & ~uintptr_t{4095};
        auto end = (reinterpret_cast<uintptr_t>(p) + to) & ~uintptr_t{4095};
        if (end > start) madvise(reinterpret_cast<void *>(start), end - start, MADV_POPULATE_WRITE);
    }
#endif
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
} // namespace cql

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
    poolSlot()->give(element); // an element in use means the pool is there: nothing to make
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
    if (!list || !element) return;
    grow(list);
    list->elements[list->count++] = element;
}

extern "C" CQL_ListElement *CQL_ListRemove(CQL_List *list, unsigned pos) {
    if (!list || pos < 1 || pos > list->count) return nullptr;
    CQL_ListElement *e = list->elements[pos - 1];
    std::memmove(list->elements + pos - 1, list->elements + pos, (list->count - pos) * sizeof(CQL_ListElement *));
    --list->count;
    return e;
}

// A tagged value has the layout of a list element: it comes from the same
// blocks (one heap allocation each in sanitizer builds).
static_assert(sizeof(Tagged) == sizeof(CQL_ListElement) && alignof(Tagged) == alignof(CQL_ListElement));

extern "C" CQL_Value CQL_TaggedMake(CQL_Type type, CQL_Value value) {
#if QUERY_ELEMENT_POOL
    auto *t = reinterpret_cast<Tagged *>(pool().take());
#else
    auto *t = static_cast<Tagged *>(allocOrRaise(sizeof(Tagged)));
#endif
    t->type = type ? type : CQL_voidType;
    t->value = value;
    return cql_valueUnion = CQL_FromPtr(t);
}

namespace cql {
void deleteTagged(Tagged *t) noexcept {
#if QUERY_ELEMENT_POOL
    // A tagged value came from the pool, so the pool exists.
    poolSlot()->give(reinterpret_cast<CQL_ListElement *>(t));
#else
    std::free(t);
#endif
}
} // namespace cql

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

// The C forms of the raising calls above: they are not on the engine's paths,
// which call the raising ones.
extern "C" int CQL_TryListMake(CQL_List **list) {
    CQL_List *made = nullptr;
    const int status = query::kernel::guardedStatus([&] { made = CQL_ListMake(); });
    if (list) *list = made;
    return status;
}

extern "C" int CQL_TryListElementMake(CQL_Type type, CQL_Value value, CQL_ListElement **element) {
    CQL_ListElement *made = nullptr;
    const int status = query::kernel::guardedStatus([&] { made = CQL_ListElementMake(type, value); });
    if (element) *element = made;
    return status;
}

extern "C" int CQL_TryListInsert(CQL_List *list, unsigned pos, CQL_ListElement *element) {
    int result = -1;
    const int status = query::kernel::guardedStatus([&] { result = CQL_ListInsert(list, pos, element); });
    return status != 0 ? status : result;
}

extern "C" int CQL_TryListAppend(CQL_List *list, CQL_ListElement *element) {
    return query::kernel::guardedStatus([&] { CQL_ListAppend(list, element); });
}

extern "C" int CQL_TryTaggedMake(CQL_Type type, CQL_Value value, CQL_Value *tagged) {
    CQL_Value made = 0;
    const int status = query::kernel::guardedStatus([&] { made = CQL_TaggedMake(type, value); });
    if (tagged) *tagged = made;
    return status;
}

// types.cpp - the engine's eight types (void, boolean, integer, number,
// string, list, table, tagged) as descriptors of the one layout that declared
// types use too, the registry of declared types, and the text helpers that
// every text form and reader shares.
#include "platform/cql/internal.hpp"
#include "platform/kernel.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

// Converts, compares, copies and frees values through per-type function tables, which callers
// reach by handles such as CQL_listType and tell apart by address. Functions that return a value
// also leave it in cql_valueUnion. Strings are duplicated, lists and tables are shared by
// reference count, and tagged values copy the value they wrap, so each kind pairs with its own
// free. Undefined values sort last and equal one another. Nested lists are compared and freed with
// explicit stacks, while their text form recurses to a limited depth. Declared types are looked up
// by name after the engine's own.
CQL_Value cql_valueUnion = 0;

namespace cql {

// Null passes through as null, which is how an undefined string stays undefined when strFromText
// or strCopy duplicates it.
char *dupText(const char *text) { return text ? strdup(text) : nullptr; }

// The copy comes from malloc, so whoever receives it releases it with free, as textOf does.
// Running out of memory raises an engine error instead of returning null.
char *dupText(std::string_view text) {
    char *s = static_cast<char *>(std::malloc(text.size() + 1));
    if (!s) query::kernel::raise(EX_MEMORY, "out of memory");
    // An empty view may carry a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!text.empty()) std::memcpy(s, text.data(), text.size());
    s[text.size()] = '\0';
    return s;
}

namespace {
// Works on the view alone, so nothing is copied. A carriage return is stripped only at the end,
// where a CRLF line leaves one.
std::string_view trimmed(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r')) t.remove_suffix(1);
    return t;
}
} // namespace

// Succeeds only when the whole text is one number in range: 42 and +42 give 42, while 12x, an
// empty text and 2147483648 fail. On failure out keeps its old value.
bool readInt32(std::string_view t, int32_t &out, bool trim) {
    if (trim) t = trimmed(t);
    // from_chars accepts a minus sign but no plus sign, so the plus is dropped first.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return false;
    int32_t v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
    out = v;
    return true;
}

// Same contract as readInt32, with fractions and exponents: 1e3 gives 1000, and 1e40 fails because
// it does not fit a float.
bool readFloat(std::string_view t, float &out, bool trim) {
    if (trim) t = trimmed(t);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return false;
    float v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return false;
    out = v;
    return true;
}

bool readBool(std::string_view t, int &out, bool trim) {
    if (trim) t = trimmed(t);
    if (t == "true" || t == "1") out = 1;
    else if (t == "false" || t == "0")
        out = 0;
    else
        return false;
    return true;
}

std::string textOf(CQL_Type type, CQL_Value value) {
    // The text is freed also when its copy cannot be made.
    std::unique_ptr<char, void (*)(void *)> s(type->toText(value), std::free);
    return s ? s.get() : "undef";
}

std::string numberText(float f) {
    char buf[64];
    query::kernel::formatC(buf, sizeof buf, "%g", static_cast<double>(f));
    return buf;
}

} // namespace cql

using namespace cql;

namespace {

// A field read from a stream, for the read operations: 1 a value was read (or
// an empty field, the undefined value), 0 at the end or on a text the type
// cannot read.
template <class Parse>
int readField(CQL_IOStream *in, CQL_Value *out, CQL_Value undef, Parse parse) {
    char *text = nullptr;
    int rc = CQL_IOGetString(in, &text);
    if (rc == 0) return 0;
    if (rc == 5 || !text) {
        *out = undef;
        return 1;
    }
    // parse only borrows the text and must not keep the pointer, since the text is freed right
    // after.
    bool ok = parse(text, out);
    std::free(text);
    return ok ? 1 : 0;
}

// ---- void
int voidRead(CQL_IOStream *in, CQL_Value *out) {
    return readField(in, out, 0, [](const char *, CQL_Value *o) {
        *o = 0;
        return true;
    });
}
void voidWrite(FILE *out, CQL_Value) { std::fputs("undef", out); }
CQL_Value voidFromText(const char *) { return cql_valueUnion = 0; }
char *voidToText(CQL_Value) { return dupText("undef"); }
CQL_Value identity(CQL_Value v) { return cql_valueUnion = v; }
void noFree(CQL_Value) {}
CQL_Value voidNull() { return cql_valueUnion = 0; }
int voidIsNull(CQL_Value) { return 1; }
int voidEqual(CQL_Value, CQL_Value) { return 1; }
int voidLess(CQL_Value, CQL_Value) { return 0; }

// ---- boolean
int boolIsNull(CQL_Value v) { return v != 0 && v != 1; }
int boolRead(CQL_IOStream *in, CQL_Value *out) {
    return readField(in, out, CQL_BOOL_UNDEF, [](const char *t, CQL_Value *o) {
        int b;
        if (std::strcmp(t, "undef") == 0) b = CQL_BOOL_UNDEF;
        else if (!readBool(t, b))
            return false;
        *o = static_cast<CQL_Value>(b);
        return true;
    });
}
void boolWrite(FILE *out, CQL_Value v) { std::fputs(boolIsNull(v) ? "undef" : v ? "true" : "false", out); }
CQL_Value boolFromText(const char *t) {
    int b;
    return cql_valueUnion = (t && readBool(t, b)) ? static_cast<CQL_Value>(b) : CQL_BOOL_UNDEF;
}
char *boolToText(CQL_Value v) { return dupText(boolIsNull(v) ? "undef" : v ? "true" : "false"); }
CQL_Value boolNull() { return cql_valueUnion = CQL_BOOL_UNDEF; }
int boolEqual(CQL_Value a, CQL_Value b) {
    if (boolIsNull(a) || boolIsNull(b)) return boolIsNull(a) && boolIsNull(b);
    return a == b;
}
int boolLess(CQL_Value a, CQL_Value b) {
    if (boolIsNull(a)) return 0;
    if (boolIsNull(b)) return 1;
    return a < b;
}

// ---- integer
int intIsNull(CQL_Value v) { return CQL_ToInt(v) == CQL_INTEGER_UNDEF; }
int intRead(CQL_IOStream *in, CQL_Value *out) {
    return readField(in, out, CQL_FromInt(CQL_INTEGER_UNDEF), [](const char *t, CQL_Value *o) {
        int32_t i;
        if (std::strcmp(t, "undef") == 0) i = CQL_INTEGER_UNDEF;
        else if (!readInt32(t, i))
            return false;
        *o = CQL_FromInt(i);
        return true;
    });
}
void intWrite(FILE *out, CQL_Value v) {
    if (intIsNull(v)) std::fputs("undef", out);
    else
        std::fprintf(out, "%d", CQL_ToInt(v));
}
CQL_Value intFromText(const char *t) {
    int32_t i;
    return cql_valueUnion = CQL_FromInt((t && readInt32(t, i, true)) ? i : CQL_INTEGER_UNDEF);
}
char *intToText(CQL_Value v) {
    if (intIsNull(v)) return dupText("undef");
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", CQL_ToInt(v));
    return dupText(buf);
}
CQL_Value intNull() { return cql_valueUnion = CQL_FromInt(CQL_INTEGER_UNDEF); }
int intEqual(CQL_Value a, CQL_Value b) { return CQL_ToInt(a) == CQL_ToInt(b); }
int intLess(CQL_Value a, CQL_Value b) {
    if (intIsNull(a)) return 0;
    if (intIsNull(b)) return 1;
    return CQL_ToInt(a) < CQL_ToInt(b);
}

// ---- number
int numIsNull(CQL_Value v) { return numberIsNull(CQL_ToFloat(v)); }
int numRead(CQL_IOStream *in, CQL_Value *out) {
    return readField(in, out, CQL_FromFloat(CQL_NUMBER_UNDEF), [](const char *t, CQL_Value *o) {
        float f;
        if (std::strcmp(t, "undef") == 0) f = CQL_NUMBER_UNDEF;
        else if (!readFloat(t, f))
            return false;
        *o = CQL_FromFloat(f);
        return true;
    });
}
void numWrite(FILE *out, CQL_Value v) {
    if (numIsNull(v)) std::fputs("undef", out);
    else
        std::fputs(numberText(CQL_ToFloat(v)).c_str(), out);
}
CQL_Value numFromText(const char *t) {
    float f;
    return cql_valueUnion = CQL_FromFloat((t && readFloat(t, f, true)) ? f : CQL_NUMBER_UNDEF);
}
char *numToText(CQL_Value v) { return dupText(numIsNull(v) ? std::string("undef") : numberText(CQL_ToFloat(v))); }
CQL_Value numNull() { return cql_valueUnion = CQL_FromFloat(CQL_NUMBER_UNDEF); }
int numEqual(CQL_Value a, CQL_Value b) {
    if (numIsNull(a) || numIsNull(b)) return numIsNull(a) && numIsNull(b);
    return CQL_ToFloat(a) == CQL_ToFloat(b);
}
int numLess(CQL_Value a, CQL_Value b) {
    if (numIsNull(a)) return 0;
    if (numIsNull(b)) return 1;
    return CQL_ToFloat(a) < CQL_ToFloat(b);
}

// ---- string
const char *str(CQL_Value v) { return static_cast<const char *>(CQL_ToPtr(v)); }
// Ownership of the text from CQL_IOGetString passes to the value, so it is not freed here and
// strFree must release it later. The word undef is not special here and is kept as an ordinary
// string.
int strRead(CQL_IOStream *in, CQL_Value *out) {
    char *text = nullptr;
    int rc = CQL_IOGetString(in, &text);
    if (rc == 0) return 0;
    *out = CQL_FromPtr(text); // an empty field is the undefined (NULL) string
    return 1;
}
void strWrite(FILE *out, CQL_Value v) { std::fputs(v ? str(v) : "undef", out); }
CQL_Value strFromText(const char *t) { return cql_valueUnion = CQL_FromPtr(dupText(t)); }
char *strToText(CQL_Value v) { return dupText(v ? str(v) : "undef"); }
CQL_Value strCopy(CQL_Value v) { return cql_valueUnion = CQL_FromPtr(dupText(str(v))); }
void strFree(CQL_Value v) { std::free(CQL_ToPtr(v)); }
CQL_Value ptrNull() { return cql_valueUnion = 0; }
int ptrIsNull(CQL_Value v) { return v == 0; }
int strEqual(CQL_Value a, CQL_Value b) {
    if (!a || !b) return !a && !b;
    return std::strcmp(str(a), str(b)) == 0;
}
int strLess(CQL_Value a, CQL_Value b) {
    if (!a) return 0;
    if (!b) return 1;
    return std::strcmp(str(a), str(b)) < 0;
}

// ---- list
void appendListText(std::string &out, const CQL_List *l, int depth);
// Lists go straight to appendListText so that the depth count carries on; going through textOf
// would restart it at 0. A tagged value shows only the text of what it wraps.
void appendValueText(std::string &out, CQL_Type t, CQL_Value v, int depth) {
    if (t == CQL_listType) {
        appendListText(out, static_cast<const CQL_List *>(CQL_ToPtr(v)), depth + 1);
    } else if (t == CQL_taggedType && v) {
        const auto *tg = static_cast<const Tagged *>(CQL_ToPtr(v));
        appendValueText(out, tg->type, tg->value, depth + 1);
    } else {
        out += textOf(t, v);
    }
}
void appendListText(std::string &out, const CQL_List *l, int depth) {
    if (!l) {
        out += "undef";
        return;
    }
    // Depth starts at 0, so 65 nested levels are printed, 0 to 64, before the mark. A tagged value
    // between two lists uses up an extra level.
    if (depth > 64) { // a list that holds itself (only hosts can build one)
        out += "[...]";
        return;
    }
    out += '[';
    for (unsigned i = 0; i < l->count; ++i) {
        if (i) out += ", ";
        appendValueText(out, l->elements[i]->type, l->elements[i]->value, depth);
    }
    out += ']';
}
// List text cannot be parsed: the field is consumed and discarded, and the result is the undefined
// list. Tables and tagged values read the same way.
int listRead(CQL_IOStream *in, CQL_Value *out) {
    char *text = nullptr;
    int rc = CQL_IOGetString(in, &text);
    std::free(text);
    *out = 0;
    return rc == 0 ? 0 : 1;
}
void listWrite(FILE *out, CQL_Value v) {
    std::string s;
    appendListText(s, static_cast<const CQL_List *>(CQL_ToPtr(v)), 0);
    std::fputs(s.c_str(), out);
}
CQL_Value noneFromText(const char *) { return cql_valueUnion = 0; }
char *listToText(CQL_Value v) {
    std::string s;
    appendListText(s, static_cast<const CQL_List *>(CQL_ToPtr(v)), 0);
    return dupText(s);
}
// Copying adds a holder and shares the elements, so a change made through one copy shows in the
// other. Each copy needs its own listFree.
CQL_Value listCopy(CQL_Value v) {
    if (v) ++static_cast<CQL_List *>(CQL_ToPtr(v))->refCount;
    return cql_valueUnion = v;
}
void listFree(CQL_Value v);
// Lists may nest as deep as memory allows (a loop can wrap a list in a list
// a million times), so comparisons walk nested lists with a stack of their
// own instead of recursing.
struct ListPair {
    const CQL_List *x, *y;
    unsigned i;
};
const Tagged *tag(CQL_Value v);
int sign(int c) { return c < 0 ? -1 : c > 0 ? 1 : 0; }

// Equality of two values of type t: the same types all the way down and equal
// values. A pair of lists to compare further is pushed instead.
bool leafEqual(CQL_Type t, CQL_Value a, CQL_Value b, std::vector<ListPair> &todo) {
    for (;;) {
        if (t == CQL_taggedType) {
            if (!a || !b) return !a && !b;
            if (tag(a)->type != tag(b)->type) return false;
            t = tag(a)->type;
            CQL_Value na = tag(a)->value, nb = tag(b)->value;
            a = na;
            b = nb;
            continue;
        }
        if (t == CQL_listType) {
            // A shared list equals itself, so copies made by listCopy are settled without a walk.
            if (a == b) return true;
            if (!a || !b) return false;
            const auto *x = static_cast<const CQL_List *>(CQL_ToPtr(a));
            const auto *y = static_cast<const CQL_List *>(CQL_ToPtr(b));
            // Different lengths cannot be equal, and checking here lets listEqual index both lists
            // by the count of one.
            if (x->count != y->count) return false;
            todo.push_back({x, y, 0});
            // True means only that no difference is known yet; the pushed pair still has to be
            // walked.
            return true;
        }
        return t->equal(a, b) != 0;
    }
}

// Walks pairs depth first. For [1, [2]] and [1, [3]] the outer pair matches 1 with 1, then pushes
// the inner pair, which finds 2 unlike 3 and returns 0.
int listEqual(CQL_Value a, CQL_Value b) {
    std::vector<ListPair> todo;
    if (!leafEqual(CQL_listType, a, b, todo)) return 0;
    while (!todo.empty()) {
        ListPair &f = todo.back();
        if (f.i == f.x->count) {
            todo.pop_back();
            continue;
        }
        const CQL_ListElement *p = f.x->elements[f.i], *q = f.y->elements[f.i];
        ++f.i; // before leafEqual: it may push and move the stack
        // Types must match before values are compared, so the integer 1 and the number 1 are
        // different elements.
        if (p->type != q->type || !leafEqual(p->type, p->value, q->value, todo)) return 0;
    }
    return 1;
}

// The order of two values of type t (-1, 0, 1): undefined lists and tagged
// values last, tagged values by type name first, lists element by element,
// then by length. A pair of lists to compare further is pushed (2).
int leafOrder(CQL_Type t, CQL_Value a, CQL_Value b, std::vector<ListPair> &todo) {
    for (;;) {
        if (t == CQL_taggedType || t == CQL_listType) {
            if (a == b) return 0;
            if (!a || !b) return !a ? 1 : -1;
        }
        if (t == CQL_taggedType) {
            const Tagged *p = tag(a), *q = tag(b);
            if (p->type != q->type) return sign(std::strcmp(p->type->name, q->type->name));
            t = p->type;
            a = p->value;
            b = q->value;
            continue;
        }
        if (t == CQL_listType) {
            todo.push_back(
                {static_cast<const CQL_List *>(CQL_ToPtr(a)), static_cast<const CQL_List *>(CQL_ToPtr(b)), 0});
            return 2;
        }
        return t->lessThan(a, b) ? -1 : t->lessThan(b, a) ? 1 : 0;
    }
}

// Gives dictionary order. [1, 2] comes before [1, 2, 3] because the shorter list runs out first,
// while [1, 3] comes after [1, 2, 9] because the second element decides before length matters.
int listOrder(CQL_Value a, CQL_Value b) {
    std::vector<ListPair> todo;
    int c = leafOrder(CQL_listType, a, b, todo);
    if (c != 2) return c;
    while (!todo.empty()) {
        ListPair &f = todo.back();
        if (f.i == f.x->count || f.i == f.y->count) {
            c = f.x->count < f.y->count ? -1 : f.x->count > f.y->count ? 1 : 0;
            todo.pop_back();
            if (c) return c;
            continue;
        }
        const CQL_ListElement *p = f.x->elements[f.i], *q = f.y->elements[f.i];
        ++f.i;
        c = p->type != q->type ? sign(std::strcmp(p->type->name, q->type->name))
                               : leafOrder(p->type, p->value, q->value, todo);
        if (c != 0 && c != 2) return c;
    }
    return 0;
}

int listLess(CQL_Value a, CQL_Value b) { return listOrder(a, b) < 0; }

// ---- table
int tableRead(CQL_IOStream *in, CQL_Value *out) { return listRead(in, out); }
std::string tableText(CQL_Value v) {
    if (!v) return "undef";
    const MemTable *t = asMemTable(static_cast<CQL_Table *>(CQL_ToPtr(v)));
    return "table(" + std::to_string(t->columns.size()) + " columns, " + std::to_string(t->rows) + " rows)";
}
void tableWrite(FILE *out, CQL_Value v) { std::fputs(tableText(v).c_str(), out); }
char *tableToText(CQL_Value v) { return dupText(tableText(v)); }
CQL_Value tableCopy(CQL_Value v) {
    if (v) retainTable(static_cast<CQL_Table *>(CQL_ToPtr(v)));
    return cql_valueUnion = v;
}
void tableFree(CQL_Value v) {
    if (v) releaseTable(static_cast<CQL_Table *>(CQL_ToPtr(v)));
}
int tableEqual(CQL_Value a, CQL_Value b) { return a == b; }
int tableLess(CQL_Value a, CQL_Value b) { return a && !b; }

// ---- tagged
const Tagged *tag(CQL_Value v) { return static_cast<const Tagged *>(CQL_ToPtr(v)); }
void tagWrite(FILE *out, CQL_Value v) {
    if (!v) std::fputs("undef", out);
    else
        tag(v)->type->write(out, tag(v)->value);
}
char *tagToText(CQL_Value v) {
    if (!v) return dupText("undef");
    return tag(v)->type->toText(tag(v)->value);
}
CQL_Value tagCopy(CQL_Value v) {
    if (!v) return cql_valueUnion = 0;
    CQL_Type type = tag(v)->type;
    CQL_Value inner = copyValue(type, tag(v)->value);
    try {
        return cql_valueUnion = CQL_TaggedMake(type, inner);
    } catch (...) {
        freeValue(type, inner); // the copy made for a record that could not be
        throw;
    }
}
void tagFree(CQL_Value v) {
    if (!v) return;
    auto *t = const_cast<Tagged *>(tag(v));
    freeValue(t->type, t->value);
    deleteTagged(t);
}
int tagEqual(CQL_Value a, CQL_Value b) {
    if (!a || !b) return !a && !b;
    return tag(a)->type == tag(b)->type && tag(a)->type->equal(tag(a)->value, tag(b)->value);
}
// tagEqual of nested lists compares through listEqual, which does not recurse.
int tagLess(CQL_Value a, CQL_Value b) {
    std::vector<ListPair> todo;
    int c = leafOrder(CQL_taggedType, a, b, todo);
    if (c != 2) return c < 0;
    // The values inside are lists: compare them as lists.
    const Tagged *p = tag(a), *q = tag(b);
    while (p->type == CQL_taggedType) {
        p = tag(p->value);
        q = tag(q->value);
    }
    return listLess(p->value, q->value);
}

CQL_TypeDesc voidDesc{"void",   "void", voidRead, voidWrite,  voidFromText, voidToText, identity,
                      identity, noFree, voidNull, voidIsNull, voidEqual,    voidLess};
CQL_TypeDesc boolDesc{"boolean", "bool", boolRead, boolWrite,  boolFromText, boolToText, identity,
                      identity,  noFree, boolNull, boolIsNull, boolEqual,    boolLess};
CQL_TypeDesc intDesc{"integer", "int",  intRead, intWrite,  intFromText, intToText, identity,
                     identity,  noFree, intNull, intIsNull, intEqual,    intLess};
CQL_TypeDesc numDesc{"number", "num",  numRead, numWrite,  numFromText, numToText, identity,
                     identity, noFree, numNull, numIsNull, numEqual,    numLess};
CQL_TypeDesc strDesc{"string", "str",   strRead, strWrite,  strFromText, strToText, strCopy,
                     strCopy,  strFree, ptrNull, ptrIsNull, strEqual,    strLess};
CQL_TypeDesc listDesc{"list",   "list",   listRead, listWrite, noneFromText, listToText, listCopy,
                      listCopy, listFree, ptrNull,  ptrIsNull, listEqual,    listLess};
CQL_TypeDesc tableDesc{"table",   "table",   tableRead, tableWrite, noneFromText, tableToText, tableCopy,
                       tableCopy, tableFree, ptrNull,   ptrIsNull,  tableEqual,   tableLess};
CQL_TypeDesc tagDesc{"tagged", "tag",   listRead, tagWrite,  noneFromText, tagToText, tagCopy,
                     tagCopy,  tagFree, ptrNull,  ptrIsNull, tagEqual,     tagLess};

// Freeing a list frees its elements, which may be lists (or tagged values
// holding lists) in turn. Lists whose last reference goes while another list
// is being freed wait on a stack instead of being freed inside it, so the
// depth of nesting never becomes depth of the C stack. The stack is kept
// from free to free (the engine's end gives it back): a free allocates
// nothing once it has grown, and a flat list never enters it. Freeing runs
// in destructors and cannot fail: without memory for a longer stack a list
// is freed at once (nested lists then use the C stack).
struct Dying {
    CQL_List **lists = nullptr;
    size_t count = 0, capacity = 0;
    bool freeing = false; // a free is going on: lists that die wait
};
Dying dying;

bool wait(CQL_List *l) {
    if (dying.count == dying.capacity) {
        const size_t capacity = dying.capacity ? dying.capacity * 2 : 64;
        void *p = std::realloc(dying.lists, capacity * sizeof(CQL_List *));
        if (!p) return false;
        dying.lists = static_cast<CQL_List **>(p);
        dying.capacity = capacity;
    }
    dying.lists[dying.count++] = l;
    return true;
}

// Called once no reference is left. Deleting the elements can lead back into listFree for nested
// lists.
void freeListNow(CQL_List *x) {
    for (unsigned i = 0; i < x->count; ++i) CQL_ListElementDelete(x->elements[i]);
    std::free(x->elements);
    std::free(x);
}

// A few lists freed lately whose elements are plain cells (integers,
// numbers, booleans, short strings) are kept whole, elements, texts and all,
// for the next row read to refill in place (spareList): reading a table's
// rows one after the other then allocates nothing once the first are made.
constexpr unsigned kSpares = 4;
constexpr unsigned kSpareElements = 32;
constexpr size_t kSpareText = 256;
CQL_List *spares[kSpares];
unsigned spareCount = 0;

bool plainCell(const CQL_ListElement *e) {
    CQL_Type t = e->type;
    if (t == CQL_integerType || t == CQL_numberType || t == CQL_booleanType || t == CQL_voidType) return true;
    return t == CQL_stringType &&
           (!e->value || strnlen(static_cast<const char *>(CQL_ToPtr(e->value)), kSpareText + 1) <= kSpareText);
}

bool keepSpare(CQL_List *l) {
    if (spareCount == kSpares || l->count > kSpareElements || l->capacity > kSpareElements) return false;
    for (unsigned i = 0; i < l->count; ++i)
        if (!plainCell(l->elements[i])) return false;
    spares[spareCount++] = l;
    return true;
}

void listFree(CQL_Value v) {
    if (!v) return;
    auto *l = static_cast<CQL_List *>(CQL_ToPtr(v));
    if (--l->refCount > 0) return;
    if (keepSpare(l)) return;
    if (dying.freeing) {
        if (!wait(l)) freeListNow(l);
        return;
    }
    dying.freeing = true;
    freeListNow(l);
    while (dying.count > 0) freeListNow(dying.lists[--dying.count]);
    dying.freeing = false;
}

// A function-local static is built on first use, so types can be declared from static initialisers
// of other files.
std::vector<CQL_Type> &declared() {
    static std::vector<CQL_Type> types;
    return types;
}

} // namespace

namespace cql {
CQL_List *spareList() {
    if (spareCount == 0) return nullptr;
    CQL_List *l = spares[--spareCount];
    l->refCount = 1;
    return l;
}

void dropSpareLists() {
    while (spareCount > 0) freeListNow(spares[--spareCount]);
    if (!dying.freeing) {
        std::free(dying.lists);
        dying = Dying{};
    }
}
} // namespace cql

CQL_Type CQL_voidType = &voidDesc;
CQL_Type CQL_booleanType = &boolDesc;
CQL_Type CQL_integerType = &intDesc;
CQL_Type CQL_numberType = &numDesc;
CQL_Type CQL_stringType = &strDesc;
CQL_Type CQL_listType = &listDesc;
CQL_Type CQL_tableType = &tableDesc;
CQL_Type CQL_taggedType = &tagDesc;

namespace cql {

void clearDeclaredTypes() { declared().clear(); }

CQL_Type typeByName(std::string_view name) {
    for (CQL_Type t : {CQL_voidType, CQL_booleanType, CQL_integerType, CQL_numberType, CQL_stringType, CQL_listType,
                       CQL_tableType, CQL_taggedType})
        if (name == t->name) return t;
    for (CQL_Type t : declared())
        if (t->name && name == t->name) return t;
    return nullptr;
}

} // namespace cql

// A string_view must not be built from a null pointer, so null is answered here.
extern "C" CQL_Type CQL_TypeByName(const char *name) { return name ? typeByName(name) : nullptr; }

extern "C" void CQL_DeclareType(CQL_Type type) {
    if (!type || !type->name) return;
    for (CQL_Type t : declared())
        if (t == type || std::strcmp(t->name, type->name) == 0) return; // first declaration stays
    if (typeByName(type->name)) return;                                 // an engine type's name cannot be taken
    query::kernel::guard("CQL_DeclareType", [&] { declared().push_back(type); });
}

// Lists, tagged values, subselects and groups take values of every type, so
// these only make sure the type is known.
extern "C" void CQL_SubselectTypeDeclare(CQL_Type type) { CQL_DeclareType(type); }
extern "C" void CQL_ListElementTypeDeclare(CQL_Type type) { CQL_DeclareType(type); }
extern "C" void CQL_TaggedValueTypeDeclare(CQL_Type type) { CQL_DeclareType(type); }
extern "C" void CQL_GroupTypeDeclare(CQL_Type type) { CQL_DeclareType(type); }

// The C forms of the types' operations, for a host: each runs the operation
// under the kernel's C form guard (the engine calls the operations
// themselves, which raise).
namespace {
bool engineType(CQL_Type t) {
    return t == CQL_voidType || t == CQL_booleanType || t == CQL_integerType || t == CQL_numberType ||
           t == CQL_stringType || t == CQL_listType || t == CQL_tableType || t == CQL_taggedType;
}

// A C form's call of an operation the type lacks (or of no type) fails.
void needOperation(bool present) {
    if (!present) query::kernel::raise(EX_INTERNAL, "the type has no such operation");
}
} // namespace

extern "C" int CQL_TryValueWrite(CQL_Type type, FILE *out, CQL_Value value) {
    return query::kernel::guardedStatus([&] {
        needOperation(type && type->write && out);
        type->write(out, value);
    });
}

extern "C" int CQL_TryValueFromText(CQL_Type type, const char *text, CQL_Value *value) {
    CQL_Value made = 0;
    const int status = query::kernel::guardedStatus([&] {
        needOperation(type && type->fromText);
        made = type->fromText(text);
        if (type == CQL_stringType && text && !made) query::kernel::raise(EX_MEMORY, "not enough memory");
    });
    if (value) *value = made;
    return status;
}

extern "C" int CQL_TryValueToText(CQL_Type type, CQL_Value value, char **text) {
    char *made = nullptr;
    const int status = query::kernel::guardedStatus([&] {
        needOperation(type && type->toText);
        made = type->toText(value);
        // The engine's types always give a text ("undef" for undefined
        // values): NULL is the copy that memory ran out for.
        if (!made && engineType(type)) query::kernel::raise(EX_MEMORY, "not enough memory");
    });
    if (text) *text = made;
    else
        std::free(made);
    return status;
}

extern "C" int CQL_TryValueCopy(CQL_Type type, CQL_Value value, CQL_Value *copy) {
    CQL_Value made = 0;
    const int status = query::kernel::guardedStatus([&] {
        needOperation(type && type->copy);
        made = type->copy(value);
        if (type == CQL_stringType && value && !made) query::kernel::raise(EX_MEMORY, "not enough memory");
    });
    if (copy) *copy = made;
    else if (status == 0)
        freeValue(type, made);
    return status;
}

extern "C" int CQL_TryValueEqual(CQL_Type type, CQL_Value a, CQL_Value b, int *equal) {
    int result = 0;
    const int status = query::kernel::guardedStatus([&] {
        needOperation(type && type->equal);
        result = type->equal(a, b);
    });
    if (equal) *equal = result;
    return status;
}

extern "C" int CQL_TryValueLess(CQL_Type type, CQL_Value a, CQL_Value b, int *less) {
    int result = 0;
    const int status = query::kernel::guardedStatus([&] {
        needOperation(type && type->lessThan);
        result = type->lessThan(a, b);
    });
    if (less) *less = result;
    return status;
}

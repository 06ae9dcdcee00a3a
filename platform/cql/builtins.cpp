// builtins.cpp - the engine's own functions: conversions and tests of every
// type, run parameters, print, and the table sources load and sql.
#include "platform/cql/nodes.hpp"
#include "platform/kernel.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

namespace cql {

namespace {

const char *textPtr(CQL_Value v) { return static_cast<const char *>(CQL_ToPtr(v)); }

// The value inside a tagged value (tagged values of tagged values unwrapped).
void unwrap(CQL_Type &t, CQL_Value &v) {
    // Tagged values can nest, so the loop runs until a plain type is left. An undefined tagged
    // value has no inner type to report and becomes the void type with value 0. The pair left in t
    // and v is borrowed: it still points into the outer value, so a caller must keep that value
    // held while it uses the result.
    while (t == CQL_taggedType) {
        if (!v) {
            t = CQL_voidType;
            v = 0;
            return;
        }
        const auto *tg = static_cast<const Tagged *>(CQL_ToPtr(v));
        t = tg->type;
        v = tg->value;
    }
}

int32_t toInteger(CQL_Type t, CQL_Value v) {
    unwrap(t, v);
    // Tested before the types are told apart, so that the marker of an undefined value is not
    // converted as if it were data.
    if (t->isNull(v)) return CQL_INTEGER_UNDEF;
    if (t == CQL_integerType) return CQL_ToInt(v);
    if (t == CQL_booleanType) return static_cast<int32_t>(v);
    float f;
    if (t == CQL_numberType) f = CQL_ToFloat(v);
    else if (t == CQL_stringType) {
        int32_t i;
        // Tried before the float reading, which would lose digits: a float has 24 bits of
        // mantissa, so "16777217" read as a float would give 16777216.
        if (readInt32(textPtr(v), i, true)) return i;
        if (!readFloat(textPtr(v), f, true)) return CQL_INTEGER_UNDEF;
    } else {
        // The void type, lists and tables have no integer reading and end up here.
        return CQL_INTEGER_UNDEF;
    }
    // Every float in [-2^31, 2^31) truncates into int32 (2^31 - 1 is the
    // undefined integer; no float lies between it and 2^31).
    if (!(f >= -2147483648.0f && f < 2147483648.0f)) return CQL_INTEGER_UNDEF;
    // The cast drops the fraction: 2.9 gives 2 and -2.9 gives -2. NaN fails both comparisons above
    // and so never gets to the cast, which C++ leaves undefined for values outside the range.
    return static_cast<int32_t>(f);
}

CQL_Value toNumber(CQL_Type t, CQL_Value v) {
    unwrap(t, v);
    if (t->isNull(v)) return CQL_FromFloat(CQL_NUMBER_UNDEF);
    if (t == CQL_numberType) return v;
    // Integers beyond 2^24 in magnitude may be rounded to the nearest float.
    if (t == CQL_integerType) return CQL_FromFloat(static_cast<float>(CQL_ToInt(v)));
    if (t == CQL_booleanType) return CQL_FromFloat(v ? 1.0f : 0.0f);
    float f;
    if (t == CQL_stringType && readFloat(textPtr(v), f, true)) return CQL_FromFloat(f);
    return CQL_FromFloat(CQL_NUMBER_UNDEF);
}

CQL_Value toBoolean(CQL_Type t, CQL_Value v) {
    unwrap(t, v);
    if (t->isNull(v)) return CQL_BOOL_UNDEF;
    if (t == CQL_booleanType) return v;
    if (t == CQL_integerType) return CQL_ToInt(v) != 0;
    // Any non-zero number counts as true, so 0.5 is true here although toInteger truncates it to
    // 0.
    if (t == CQL_numberType) return CQL_ToFloat(v) != 0;
    int b;
    if (t == CQL_stringType && readBool(textPtr(v), b, true)) return static_cast<CQL_Value>(b);
    return CQL_BOOL_UNDEF;
}

// Unwraps first, so a tagged 5 gives the same text as a plain 5.
CQL_Value bString(Runtime &rt, CQL_Expr *const *a) {
    Held x(a[0], rt);
    CQL_Type t = x.type;
    CQL_Value v = x.value;
    unwrap(t, v);
    return CQL_FromPtr(t->toText(v));
}

} // namespace

// Gives toInteger a name with external linkage; the anonymous namespace hides the function itself
// from the other sources.
int32_t integerOf(CQL_Type t, CQL_Value v) { return toInteger(t, v); }

namespace {

// One handler serves all the source types that builtins() registers for this name: the choice is
// made at run time from x.type, inside toInteger. The result is a plain value, so nothing in it
// depends on x after x is released.
CQL_Value bInteger(Runtime &rt, CQL_Expr *const *a) {
    Held x(a[0], rt);
    return CQL_FromInt(toInteger(x.type, x.value));
}

CQL_Value bNumber(Runtime &rt, CQL_Expr *const *a) {
    Held x(a[0], rt);
    return toNumber(x.type, x.value);
}

CQL_Value bBoolean(Runtime &rt, CQL_Expr *const *a) {
    Held x(a[0], rt);
    return toBoolean(x.type, x.value);
}

// The value is not unwrapped here: the outer type's own isNull decides, also for tagged values.
CQL_Value bIsUndef(Runtime &rt, CQL_Expr *const *a) {
    Held x(a[0], rt);
    return x.type->isNull(x.value) ? 1 : 0;
}

CQL_Value bIsNotUndef(Runtime &rt, CQL_Expr *const *a) {
    Held x(a[0], rt);
    return x.type->isNull(x.value) ? 0 : 1;
}

CQL_Value bLength(Runtime &rt, CQL_Expr *const *a) {
    Held x(a[0], rt);
    if (!x.value) return CQL_FromInt(CQL_INTEGER_UNDEF);
    size_t n;
    if (x.type == CQL_stringType) n = std::strlen(textPtr(x.value));
    else if (x.type == CQL_listType)
        n = static_cast<const CQL_List *>(CQL_ToPtr(x.value))->count;
    else
        n = static_cast<CQL_Table *>(CQL_ToPtr(x.value))
                ->ops->rowCount(static_cast<CQL_Table *>(CQL_ToPtr(x.value)));
    return CQL_FromInt(n >= CQL_INTEGER_UNDEF ? CQL_INTEGER_UNDEF : static_cast<int32_t>(n));
}

CQL_Value bTypename(Runtime &rt, CQL_Expr *const *a) {
    Held x(a[0], rt);
    CQL_Type t = x.type;
    // Only one level is opened: a tagged value inside a tagged value reports the tagged type. An
    // undefined tagged value has nothing to open and reports the tagged type as well.
    if (t == CQL_taggedType && x.value) t = static_cast<const Tagged *>(CQL_ToPtr(x.value))->type;
    // Duplicated because the name belongs to the type, while the caller gets a string value of its
    // own.
    return CQL_FromPtr(dupText(t->name));
}

CQL_Value bParam(Runtime &rt, CQL_Expr *const *a) {
    Held x(a[0], rt);
    if (!x.value || !rt.program) return 0;
    // Every parameter of the name counts as read (the first one is the value).
    Program &prog = *rt.program;
    const char *found = nullptr;
    for (size_t i = 0; i < prog.params.size(); ++i)
        if (prog.params[i].first == textPtr(x.value)) {
            if (i < prog.paramRead.size()) prog.paramRead[i] = true;
            if (!found) found = prog.params[i].second.c_str();
        }
    return found ? CQL_FromPtr(dupText(found)) : 0;
}

// Tables a host handed to its runs by name (CQL_SetHostTable), each holding
// a reference of its own.
std::vector<std::pair<std::string, CQL_Table *>> &hostTables() {
    static std::vector<std::pair<std::string, CQL_Table *>> tables;
    return tables;
}

CQL_Value bHostTable(Runtime &rt, CQL_Expr *const *a) {
    Held x(a[0], rt);
    if (!x.value) return 0;
    for (auto &[name, table] : hostTables())
        if (name == textPtr(x.value)) {
            retainTable(table);
            return CQL_FromPtr(table);
        }
    return 0;
}

CQL_Value bPrint(Runtime &rt, CQL_Expr *const *a) {
    Held x(a[0], rt);
    CQL_Type t = x.type;
    CQL_Value v = x.value;
    unwrap(t, v);
    std::string s = textOf(t, v);
    s += '\n';
    // A line that does not reach standard output (a full disk, a closed
    // pipe) stops the run: what follows would be lost as well.
    errno = 0;
    if (std::fwrite(s.data(), 1, s.size(), stdout) != s.size() || std::fflush(stdout) != 0) {
        const int reason = errno;
        std::clearerr(stdout); // told here; the host's final check need not tell again
        runtimeError(std::string("cannot write standard output: ") +
                     (reason ? std::strerror(reason) : "a write failed"));
    }
    return 0;
}

// Returns a std::string copy, which stays valid after x has released the evaluated value. The
// lines after the check rely on runtimeError not returning, because a std::string cannot be built
// from a null pointer.
std::string argText(Runtime &rt, CQL_Expr *e, const char *what) {
    Held x(e, rt);
    if (!x.value) runtimeError(std::string("the ") + what + " is undefined");
    return textPtr(x.value);
}

// Paths of load and sql start at the directory of the running text.
std::string resolve(Runtime &rt, const std::string &path) {
    // With the base directory "/data/q", "t.csv" becomes "/data/q/t.csv". Absolute paths stay as
    // they are, and so does every path when the running text has no directory, for instance when
    // it did not come from a file.
    if (path.empty() || path[0] == '/' || !rt.program || rt.program->baseDir.empty()) return path;
    return rt.program->baseDir + "/" + path;
}

MemTable *loadFile(Runtime &rt, const std::string &given) {
    std::string path = resolve(rt, given);
    if (Path_FileType(path.c_str()) != PATH_TYPE_REGULAR)
        runtimeError("cannot open the table file \"" + path + "\"");
    CQL_IOStream *s = CQL_IOopen(path.c_str(), "r");
    if (!s) runtimeError("cannot open the table file \"" + path + "\"");
    std::string error;
    MemTable *t = nullptr;
    try {
        s->readAll();
        if (s->tooLarge) error = tooLargeText(path);
        else
            t = readTableFile(s->buffer.data(), s->buffer.size(), path, 1, error);
    } catch (...) {
        CQL_IOclose(s);
        throw;
    }
    CQL_IOclose(s);
    if (!t) runtimeError(error);
    return t;
}

CQL_Value bLoad(Runtime &rt, CQL_Expr *const *a) {
    std::string path = argText(rt, a[0], "table file name");
    return CQL_FromPtr(&loadFile(rt, path)->table);
}

CQL_Value bLoadAs(Runtime &rt, CQL_Expr *const *a) {
    std::string path = argText(rt, a[0], "table file name");
    std::string name = argText(rt, a[1], "table name");
    // Held until it is returned: whatever stops the adding, the table goes.
    std::unique_ptr<MemTable, void (*)(MemTable *)> t(loadFile(rt, path),
                                                      [](MemTable *m) { releaseTable(&m->table); });
    std::string error;
    if (!store::addTable(name, *t, error))
        runtimeError("cannot add the table \"" + name + "\" of \"" + path + "\": " + error);
    return CQL_FromPtr(&t.release()->table);
}

CQL_Value bSql(Runtime &rt, CQL_Expr *const *a) {
    std::string q = argText(rt, a[0], "query");
    std::string error;
    // A null result means failure, with the reason in error; it is turned into a runtime error of
    // the script.
    MemTable *t = store::query(q, error);
    if (!t) runtimeError(error);
    return CQL_FromPtr(&t->table);
}

// A database argument: a server URI as it is, a file relative to the text.
std::string databaseName(Runtime &rt, CQL_Expr *e) {
    std::string name = argText(rt, e, "database name");
    return store::isServer(name) ? name : resolve(rt, name);
}

CQL_Value bSqlFile(Runtime &rt, CQL_Expr *const *a) {
    std::string db = databaseName(rt, a[0]);
    std::string q = argText(rt, a[1], "query");
    std::string error;
    MemTable *t = store::queryFile(db, q, error);
    if (!t) runtimeError(error);
    return CQL_FromPtr(&t->table);
}

// The elements of `values` as bound parameters: integers, numbers, strings,
// booleans (as 1 and 0) and undefined values (as NULL); a tagged element
// gives the value inside it. Anything else is a runtime error.
store::BoundValues boundValues(Runtime &rt, CQL_Expr *e) {
    Held x(e, rt);
    const auto *l = static_cast<const CQL_List *>(CQL_ToPtr(x.value));
    if (!l) runtimeError("the list of values of the query is undefined");
    store::BoundValues out(l->count);
    for (unsigned i = 0; i < l->count; ++i) {
        CQL_Type t = l->elements[i]->type;
        CQL_Value v = l->elements[i]->value;
        unwrap(t, v);
        store::Bound &b = out[i];
        if (t == CQL_voidType || t->isNull(v)) continue; // NULL
        if (t == CQL_integerType) {
            b.kind = store::Bound::Integer;
            b.integer = CQL_ToInt(v);
        } else if (t == CQL_booleanType) {
            b.kind = store::Bound::Boolean;
            b.integer = v ? 1 : 0;
        } else if (t == CQL_numberType) {
            b.kind = store::Bound::Real;
            b.real = CQL_ToFloat(v);
        } else if (t == CQL_stringType) {
            b.kind = store::Bound::Text;
            b.text = textPtr(v);
        } else {
            runtimeError("value " + std::to_string(i + 1) + " of the query is of type " + t->name +
                         ": only integers, numbers, strings, booleans and undef can be bound");
        }
    }
    return out;
}

// The error of a query with bound values, with the values that may have
// caused it named: SQLite's own words ("datatype mismatch") say not which.
std::string boundError(const std::string &error, const store::BoundValues &values) {
    std::string undefined, text;
    for (size_t i = 0; i < values.size(); ++i) {
        std::string n = std::to_string(i + 1);
        if (values[i].kind == store::Bound::Null) undefined += (undefined.empty() ? "" : ", ") + n;
        else if (values[i].kind == store::Bound::Text)
            text += (text.empty() ? "" : ", ") + n;
    }
    std::string out = error;
    // Only errors that a value can cause get the note.
    if (error.find("mismatch") == std::string::npos && error.find("constraint") == std::string::npos) return out;
    if (!undefined.empty())
        out += " (`?` number " + undefined + (undefined.find(',') == std::string::npos ? " was" : " were") +
               " undefined, bound as NULL)";
    else if (!text.empty())
        out += " (`?` number " + text + (text.find(',') == std::string::npos ? " is a string" : " are strings") +
               ")";
    return out;
}

CQL_Value bSqlValues(Runtime &rt, CQL_Expr *const *a) {
    std::string q = argText(rt, a[0], "query");
    store::BoundValues values = boundValues(rt, a[1]);
    std::string error;
    MemTable *t = store::query(q, error, &values);
    if (!t) runtimeError(boundError(error, values));
    return CQL_FromPtr(&t->table);
}

CQL_Value bSqlFileValues(Runtime &rt, CQL_Expr *const *a) {
    std::string db = databaseName(rt, a[0]);
    std::string q = argText(rt, a[1], "query");
    store::BoundValues values = boundValues(rt, a[2]);
    std::string error;
    MemTable *t = store::queryFile(db, q, error, &values);
    if (!t) runtimeError(boundError(error, values));
    return CQL_FromPtr(&t->table);
}

// True when `target` is `from` or a list nested in it (directly or in tagged
// values). Walked with a stack of its own; each shared list is seen once.
bool reaches(const CQL_List *from, const CQL_List *target) {
    std::vector<const CQL_List *> todo{from};
    std::unordered_set<const CQL_List *> seen;
    while (!todo.empty()) {
        const CQL_List *l = todo.back();
        todo.pop_back();
        // Tested before anything is expanded, so a list reaches itself and append(l, l) is refused
        // too.
        if (l == target) return true;
        // Without this, shared lists would be walked once per path: 30 levels that each hold the
        // next one twice would mean about 2^30 visits instead of one per list.
        if (!seen.insert(l).second) continue;
        for (unsigned i = 0; i < l->count; ++i) {
            CQL_Type t = l->elements[i]->type;
            CQL_Value v = l->elements[i]->value;
            unwrap(t, v);
            if (t == CQL_listType && v) todo.push_back(static_cast<const CQL_List *>(CQL_ToPtr(v)));
        }
    }
    return false;
}

// x (with its own type) as the last element of l, in place. A list that
// would hold itself is refused: it could never be freed.
void appendTo(Runtime &rt, CQL_List *l, CQL_Expr *x) {
    if (!l) runtimeError("append needs a list, not the undefined list");
    CQL_Type t = x->type;
    CQL_Value v = t == undefType ? 0 : x->eval(rt);
    if (t == undefType) t = CQL_voidType;
    if (l->count == UINT32_MAX) {
        freeValue(t, v);
        runtimeError("the list is full");
    }
    CQL_Type inner = t;
    CQL_Value innerValue = v;
    unwrap(inner, innerValue);
    if (inner == CQL_listType && innerValue && reaches(static_cast<const CQL_List *>(CQL_ToPtr(innerValue)), l)) {
        freeValue(t, v);
        runtimeError("a list cannot hold itself");
    }
    CQL_ListElement *e;
    try {
        e = CQL_ListElementMake(t, v);
    } catch (...) {
        freeValue(t, v);
        throw;
    }
    CQL_ListAppend(l, e);
}

// append(l, x): appends and gives l.
CQL_Value bAppend(Runtime &rt, CQL_Expr *const *a) {
    CQL_Value lv = a[0]->eval(rt); // a reference of our own: the result
    Held owner(CQL_listType, lv);
    appendTo(rt, static_cast<CQL_List *>(CQL_ToPtr(lv)), a[1]);
    owner.owned = false;
    return lv;
}

// A null result means there is no table to read; both callers answer it with undefined.
const MemTable *tableArg(Runtime &rt, const Held &x) {
    (void)rt;
    return asMemTable(static_cast<const CQL_Table *>(CQL_ToPtr(x.value)));
}

// cell(t, i, column): the cell as a tagged value, undefined when there is none.
CQL_Value bCell(Runtime &rt, CQL_Expr *const *a) {
    // A reference of our own: the row argument may change the table's variable.
    Held table(CQL_tableType, a[0]->eval(rt));
    int32_t i = CQL_ToInt(a[1]->eval(rt));
    Held column(a[2], rt);
    const MemTable *t = tableArg(rt, table);
    // Rows count from 1: with 3 rows, 1 to 3 are valid and 0 or 4 give undefined. The undefined
    // integer is a large positive number, so it is tested by itself, and the test for i < 1 comes
    // before the cast to an unsigned type.
    if (!t || !column.value || i == CQL_INTEGER_UNDEF || i < 1 || static_cast<size_t>(i) > t->rows) return 0;
    int c = t->columnIndex(textPtr(column.value));
    if (c < 0) return 0;
    const Column &col = t->columns[static_cast<size_t>(c)];
    // Row i is stored at index i - 1. The cell is copied because the result must outlive the
    // table, which may be released when this function returns.
    CQL_Value v = copyValue(col.type, col.cells[static_cast<size_t>(i) - 1]);
    try {
        return CQL_TaggedMake(col.type, v);
    } catch (...) {
        freeValue(col.type, v);
        throw;
    }
}

// columns(t): the column names, a new list of strings.
CQL_Value bColumns(Runtime &rt, CQL_Expr *const *a) {
    Held table(a[0], rt);
    const MemTable *t = tableArg(rt, table);
    if (!t) return 0;
    CQL_List *l = CQL_ListMake();
    // Guards the half-built list: if a later name or element fails, the list and what it already
    // holds are released.
    Held owner(CQL_listType, CQL_FromPtr(l));
    for (const Column &c : t->columns) {
        char *name = dupText(c.name);
        CQL_ListElement *e;
        try {
            e = CQL_ListElementMake(CQL_stringType, CQL_FromPtr(name));
        } catch (...) {
            // The name belongs to no element yet when making one fails.
            std::free(name);
            throw;
        }
        CQL_ListAppend(l, e);
    }
    owner.owned = false;
    return CQL_FromPtr(l);
}

// sprintf(spec, value): one value formatted as C's printf formats it. The
// spec holds exactly one conversion of d i x X o f e g s, with the flags
// - + space # 0, a width up to 4096 and a precision up to 64, and any
// number of %% for a percent sign. Everything else is refused before
// printf sees it: %n, *, length modifiers, other or further conversions.
// An undefined value is written "undef" (padded to the width as %s pads).
constexpr int kMaxWidth = 4096, kMaxPrecision = 64;

struct Conversion {
    size_t start = 0, end = 0; // the conversion's bytes in the format text
    std::string flags;
    int width = -1, precision = -1;
    char kind = 0;
};

[[noreturn]] void specError(const std::string &spec, const std::string &why) {
    runtimeError("sprintf: the format \"" + spec + "\" has " + why);
}

Conversion parseSpec(const std::string &spec) {
    Conversion c;
    bool found = false;
    for (size_t i = 0; i < spec.size(); ++i) {
        if (spec[i] != '%') continue;
        if (i + 1 < spec.size() && spec[i + 1] == '%') {
            ++i;
            continue;
        }
        if (found) specError(spec, "a second conversion");
        found = true;
        c.start = i++;
        while (i < spec.size() && std::strchr("-+ #0", spec[i])) c.flags += spec[i++];
        auto number = [&](int limit, const char *what) {
            long n = 0;
            while (i < spec.size() && spec[i] >= '0' && spec[i] <= '9') {
                n = n * 10 + (spec[i++] - '0');
                if (n > limit) specError(spec, std::string("a ") + what + " above " + std::to_string(limit));
            }
            return static_cast<int>(n);
        };
        if (i < spec.size() && spec[i] == '*')
            specError(spec, "a * width or precision (write the number into the format)");
        if (i < spec.size() && spec[i] >= '1' && spec[i] <= '9') c.width = number(kMaxWidth, "width");
        if (i < spec.size() && spec[i] == '.') {
            ++i;
            if (i < spec.size() && spec[i] == '*')
                specError(spec, "a * width or precision (write the number into the format)");
            c.precision = number(kMaxPrecision, "precision");
        }
        if (i >= spec.size()) specError(spec, "a conversion without its letter at its end");
        char k = spec[i];
        if (std::strchr("hlLqjzt", k))
            specError(spec, std::string("the length modifier '") + k + "' (write the conversion alone, as in %d)");
        if (k == 'n') specError(spec, "the conversion %n, which is not allowed");
        if (!std::strchr("dixXofegs", k))
            specError(spec, std::string("the unknown conversion '") + k + "' (one of d i x X o f e g s expected)");
        if (c.flags.find('#') != std::string::npos && std::strchr("dis", k))
            specError(spec, std::string("the flag # with %") + k + ", which it does not take");
        if (c.flags.find('0') != std::string::npos && k == 's')
            specError(spec, "the flag 0 with %s, which it does not take");
        c.kind = k;
        c.end = i + 1;
    }
    if (!found) specError(spec, "no conversion (one of %d %i %x %X %o %f %e %g %s expected)");
    return c;
}

// The literal text of a spec range with each %% as one percent sign.
std::string literal(const std::string &spec, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to; ++i) {
        out += spec[i];
        if (spec[i] == '%' && i + 1 < to && spec[i + 1] == '%') ++i;
    }
    return out;
}

template <typename T>
std::string formatted(const std::string &fmt, T value) {
    int n = std::snprintf(nullptr, 0, fmt.c_str(), value);
    if (n < 0) runtimeError("sprintf: the value cannot be formatted");
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(out.data(), out.size(), fmt.c_str(), value);
    out.resize(static_cast<size_t>(n));
    return out;
}

CQL_Value bSprintf(Runtime &rt, CQL_Expr *const *a) {
    std::string spec = argText(rt, a[0], "format of sprintf");
    Conversion c = parseSpec(spec);
    Held x(a[1], rt);
    CQL_Type t = x.type;
    CQL_Value v = x.value;
    if (t == undefType) t = CQL_voidType;
    unwrap(t, v);
    std::string fmt = "%" + c.flags;
    if (c.width >= 0) fmt += std::to_string(c.width);
    if (c.precision >= 0) {
        fmt += '.';
        fmt += std::to_string(c.precision);
    }
    std::string text;
    bool undefined = t == CQL_voidType || t->isNull(v);
    if (undefined) {
        // Padded as %s pads, without a precision that would cut it.
        std::string s = "%";
        if (c.flags.find('-') != std::string::npos) s += '-';
        if (c.width >= 0) s += std::to_string(c.width);
        text = formatted(s + "s", "undef");
    } else if (std::strchr("dixXo", c.kind)) {
        if (t != CQL_integerType)
            runtimeError(std::string("sprintf: %") + c.kind + " takes an integer, not a value of type " + t->name);
        int32_t i = CQL_ToInt(v);
        if (c.kind == 'd' || c.kind == 'i') text = formatted(fmt + c.kind, i);
        else
            text = formatted(fmt + c.kind, static_cast<uint32_t>(i));
    } else if (c.kind == 's') {
        text = formatted(fmt + "s", textOf(t, v).c_str());
    } else {
        double d;
        if (t == CQL_numberType) d = CQL_ToFloat(v);
        else if (t == CQL_integerType)
            d = CQL_ToInt(v);
        else
            runtimeError(std::string("sprintf: %") + c.kind + " takes an integer or a number, not a value of type " +
                         t->name);
        text = formatted(fmt + c.kind, d);
    }
    std::string out = literal(spec, 0, c.start) + text + literal(spec, c.end, spec.size());
    return CQL_FromPtr(dupText(out));
}
} // namespace

void appendStatement(Runtime &rt, CQL_Expr *const *a, bool valuePure) {
    // The list is only lent when the value cannot change what holds it.
    Held list = valuePure ? Held(a[0], rt) : Held(CQL_listType, a[0]->eval(rt));
    appendTo(rt, static_cast<CQL_List *>(CQL_ToPtr(list.value)), a[1]);
}

const std::vector<Builtin> &builtins() {
    static const std::vector<Builtin> table = [] {
        CQL_Type S = CQL_stringType, I = CQL_integerType, N = CQL_numberType, B = CQL_booleanType,
                 G = CQL_taggedType, L = CQL_listType, T = CQL_tableType, A = anyType;
        std::vector<Builtin> b{
            {"string", S, {A}, bString},
            {"isundef", B, {A}, bIsUndef},
            {"isnotundef", B, {A}, bIsNotUndef},
            {"typename", S, {A}, bTypename},
            {"print", CQL_voidType, {A}, bPrint},
            {"length", I, {S}, bLength},
            {"length", I, {L}, bLength},
            {"length", I, {T}, bLength},
            {"param", S, {S}, bParam},
            {"hostTable", T, {S}, bHostTable},
            {"load", T, {S}, bLoad},
            {"load", T, {S, S}, bLoadAs},
            {"sql", T, {S}, bSql},
            {"sql", T, {S, S}, bSqlFile},
            {"sql", T, {S, L}, bSqlValues},
            {"sql", T, {S, S, L}, bSqlFileValues},
            {"append", L, {L, A}, bAppend},
            {"cell", G, {T, I, S}, bCell},
            {"columns", L, {T}, bColumns},
            {"sprintf", S, {S, A}, bSprintf},
        };
        for (CQL_Type from : {S, G, N, I, B}) {
            b.push_back({"integer", I, {from}, bInteger});
            b.push_back({"number", N, {from}, bNumber});
            b.push_back({"boolean", B, {from}, bBoolean});
        }
        return b;
    }();
    return table;
}

} // namespace cql

namespace cql {
void clearHostTables() noexcept {
    for (auto &entry : hostTables()) releaseTable(entry.second);
    hostTables().clear();
}
} // namespace cql

extern "C" int CQL_SetHostTable(const char *name, CQL_Table *table) {
    if (!name || !*name) return -1;
    return query::kernel::guard("CQL_SetHostTable", -1, [&] {
        auto &tables = cql::hostTables();
        tables.reserve(tables.size() + 1); // the adding below cannot fail
        for (auto it = tables.begin(); it != tables.end(); ++it)
            if (it->first == name) {
                if (table) cql::retainTable(table);
                cql::releaseTable(it->second);
                if (table) it->second = table;
                else
                    tables.erase(it);
                return 0;
            }
        if (!table) return 0;
        std::string key = name;
        cql::retainTable(table);
        tables.emplace_back(std::move(key), table);
        return 0;
    });
}

// builtins.cpp - the engine's own functions: conversions and tests of every
// type, run parameters, print, and the table sources load and sql.
#include "platform/cql/nodes.hpp"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace cql {

namespace {

const char *textPtr(CQL_Value v) { return static_cast<const char *>(CQL_ToPtr(v)); }

// The value inside a tagged value (tagged values of tagged values unwrapped).
void unwrap(CQL_Type &t, CQL_Value &v) {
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
    if (t->isNull(v)) return CQL_INTEGER_UNDEF;
    if (t == CQL_integerType) return CQL_ToInt(v);
    if (t == CQL_booleanType) return static_cast<int32_t>(v);
    float f;
    if (t == CQL_numberType) f = CQL_ToFloat(v);
    else if (t == CQL_stringType) {
        int32_t i;
        if (readInt32(textPtr(v), i, true)) return i;
        if (!readFloat(textPtr(v), f, true)) return CQL_INTEGER_UNDEF;
    } else {
        return CQL_INTEGER_UNDEF;
    }
    if (!(f > -2147483649.0f && f < 2147483647.0f)) return CQL_INTEGER_UNDEF;
    return static_cast<int32_t>(f);
}

CQL_Value toNumber(CQL_Type t, CQL_Value v) {
    unwrap(t, v);
    if (t->isNull(v)) return CQL_FromFloat(CQL_NUMBER_UNDEF);
    if (t == CQL_numberType) return v;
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
    if (t == CQL_numberType) return CQL_ToFloat(v) != 0;
    int b;
    if (t == CQL_stringType && readBool(textPtr(v), b, true)) return static_cast<CQL_Value>(b);
    return CQL_BOOL_UNDEF;
}

CQL_Value bString(Runtime &rt, CQL_Expr *const *a) {
    Held x(a[0], rt);
    CQL_Type t = x.type;
    CQL_Value v = x.value;
    unwrap(t, v);
    return CQL_FromPtr(t->toText(v));
}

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
    else if (x.type == CQL_listType) n = static_cast<const CQL_List *>(CQL_ToPtr(x.value))->count;
    else n = static_cast<CQL_Table *>(CQL_ToPtr(x.value))->ops->rowCount(
             static_cast<CQL_Table *>(CQL_ToPtr(x.value)));
    return CQL_FromInt(n >= CQL_INTEGER_UNDEF ? CQL_INTEGER_UNDEF : static_cast<int32_t>(n));
}

CQL_Value bTypename(Runtime &rt, CQL_Expr *const *a) {
    Held x(a[0], rt);
    CQL_Type t = x.type;
    if (t == CQL_taggedType && x.value) t = static_cast<const Tagged *>(CQL_ToPtr(x.value))->type;
    return CQL_FromPtr(dupText(t->name));
}

CQL_Value bParam(Runtime &rt, CQL_Expr *const *a) {
    Held x(a[0], rt);
    if (!x.value || !rt.program) return 0;
    for (auto &p : rt.program->params)
        if (p.first == textPtr(x.value)) return CQL_FromPtr(dupText(p.second));
    return 0;
}

CQL_Value bPrint(Runtime &rt, CQL_Expr *const *a) {
    Held x(a[0], rt);
    CQL_Type t = x.type;
    CQL_Value v = x.value;
    unwrap(t, v);
    std::string s = textOf(t, v);
    s += '\n';
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fflush(stdout);
    return 0;
}

std::string argText(Runtime &rt, CQL_Expr *e, const char *what) {
    Held x(e, rt);
    if (!x.value) runtimeError(std::string("the ") + what + " is undefined");
    return textPtr(x.value);
}

// Paths of load and sql start at the directory of the running text.
std::string resolve(Runtime &rt, const std::string &path) {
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
    return CQL_FromPtr(static_cast<CQL_Table *>(loadFile(rt, path)));
}

CQL_Value bLoadAs(Runtime &rt, CQL_Expr *const *a) {
    std::string path = argText(rt, a[0], "table file name");
    std::string name = argText(rt, a[1], "table name");
    MemTable *t = loadFile(rt, path);
    std::string error;
    if (!store::addTable(name, *t, error)) {
        releaseTable(t);
        runtimeError("cannot add the table \"" + name + "\" of \"" + path + "\": " + error);
    }
    return CQL_FromPtr(static_cast<CQL_Table *>(t));
}

CQL_Value bSql(Runtime &rt, CQL_Expr *const *a) {
    std::string q = argText(rt, a[0], "query");
    std::string error;
    MemTable *t = store::query(q, error);
    if (!t) runtimeError(error);
    return CQL_FromPtr(static_cast<CQL_Table *>(t));
}

CQL_Value bSqlFile(Runtime &rt, CQL_Expr *const *a) {
    std::string db = resolve(rt, argText(rt, a[0], "database name"));
    std::string q = argText(rt, a[1], "query");
    std::string error;
    MemTable *t = store::queryFile(db, q, error);
    if (!t) runtimeError(error);
    return CQL_FromPtr(static_cast<CQL_Table *>(t));
}

} // namespace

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
            {"load", T, {S}, bLoad},
            {"load", T, {S, S}, bLoadAs},
            {"sql", T, {S}, bSql},
            {"sql", T, {S, S}, bSqlFile},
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

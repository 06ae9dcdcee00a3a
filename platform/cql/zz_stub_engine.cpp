// temporary: replaced by the engine.
//
// The smallest part of the engine interface (platform/cql.h) that the value,
// reference and drawable modules and their tests link against, until the
// engine itself lands in this folder: the eight type handles with working
// descriptors for void, boolean, integer, number and string, the result slot,
// start-up, type declarations and interface functions.
#include "platform/cql.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

// Implements the value types as plain function tables whose results are returned directly;
// cql_valueUnion is defined but not written here. Strings are duplicated and freed, while the
// other kinds are copied as bare words and need no freeing. CQL_DeclareType and
// CQL_DeclareInterfaceFunction append to two lists that the lookup functions search from the
// front, so the earliest match wins, and CQL_Terminate empties both. Several global names,
// cql_valueUnion among them, are also defined in types.cpp, so a program can link only one of the
// two files.
CQL_Value cql_valueUnion = 0;

namespace {

// Reports the end of input at once and leaves the output untouched, so nothing can be read from a
// stream with these types.
int readNone(CQL_IOStream *, CQL_Value *) { return 0; }
CQL_Value fromTextZero(const char *) { return 0; }
char *toTextDup(const char *s) { return strdup(s); }
CQL_Value same(CQL_Value v) { return v; }
void freeNone(CQL_Value) {}
CQL_Value zero() { return 0; }
int never(CQL_Value) { return 0; }
int wordEqual(CQL_Value a, CQL_Value b) { return a == b; }
int wordLess(CQL_Value a, CQL_Value b) { return a < b; }

// void
void voidWrite(FILE *out, CQL_Value) { std::fputs("undef", out); }
char *voidToText(CQL_Value) { return toTextDup("undef"); }
int voidIsNull(CQL_Value) { return 1; }

// boolean
void boolWrite(FILE *out, CQL_Value v) { std::fputs(v == 0 ? "false" : v == 1 ? "true" : "undef", out); }
char *boolToText(CQL_Value v) { return toTextDup(v == 0 ? "false" : v == 1 ? "true" : "undef"); }
CQL_Value boolNull() { return CQL_BOOL_UNDEF; }
int boolIsNull(CQL_Value v) { return v == CQL_BOOL_UNDEF; }

// integer
void intWrite(FILE *out, CQL_Value v) { std::fprintf(out, "%d", CQL_ToInt(v)); }
char *intToText(CQL_Value v) { return toTextDup(std::to_string(CQL_ToInt(v)).c_str()); }
// strtol stops at the first character it cannot use, so 12x gives 12, and null or text without
// digits gives 0 rather than the undefined integer.
CQL_Value intFromText(const char *t) { return CQL_FromInt((int32_t)std::strtol(t ? t : "", nullptr, 10)); }
CQL_Value intNull() { return CQL_FromInt(CQL_INTEGER_UNDEF); }
int intIsNull(CQL_Value v) { return CQL_ToInt(v) == CQL_INTEGER_UNDEF; }
int intLess(CQL_Value a, CQL_Value b) { return CQL_ToInt(a) < CQL_ToInt(b); }

// number
void numWrite(FILE *out, CQL_Value v) { std::fprintf(out, "%g", (double)CQL_ToFloat(v)); }
char *numToText(CQL_Value v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", (double)CQL_ToFloat(v));
    return toTextDup(buf);
}
CQL_Value numFromText(const char *t) { return CQL_FromFloat(std::strtof(t ? t : "", nullptr)); }
CQL_Value numNull() { return CQL_FromFloat(CQL_NUMBER_UNDEF); }
// NaN is tested separately because it compares unequal to everything, so the equality test alone
// would miss it.
int numIsNull(CQL_Value v) { float f = CQL_ToFloat(v); return std::isnan(f) || f == CQL_NUMBER_UNDEF; }
// Compared as floats and not as words, so 0.0 equals -0.0, and NaN does not equal even itself.
int numEqual(CQL_Value a, CQL_Value b) { return CQL_ToFloat(a) == CQL_ToFloat(b); }
int numLess(CQL_Value a, CQL_Value b) { return CQL_ToFloat(a) < CQL_ToFloat(b); }

// string
void strWrite(FILE *out, CQL_Value v) { std::fputs(v ? (const char *)CQL_ToPtr(v) : "", out); }
char *strToText(CQL_Value v) { return toTextDup(v ? (const char *)CQL_ToPtr(v) : ""); }
CQL_Value strFromText(const char *t) { return t ? CQL_FromPtr(strdup(t)) : 0; }
CQL_Value strCopy(CQL_Value v) { return v ? CQL_FromPtr(strdup((const char *)CQL_ToPtr(v))) : 0; }
void strFree(CQL_Value v) { std::free(CQL_ToPtr(v)); }
int strIsNull(CQL_Value v) { return v == 0; }
int strEqual(CQL_Value a, CQL_Value b) {
    if (!a || !b) return a == b;
    return std::strcmp((const char *)CQL_ToPtr(a), (const char *)CQL_ToPtr(b)) == 0;
}
int strLess(CQL_Value a, CQL_Value b) {
    // An undefined string sorts first: null against x gives 1, while x against null and null
    // against null give 0.
    if (!a || !b) return !a && b;
    return std::strcmp((const char *)CQL_ToPtr(a), (const char *)CQL_ToPtr(b)) < 0;
}

// list, table, tagged: names only; values are treated as plain words.
void ptrWrite(FILE *out, CQL_Value) { std::fputs("undef", out); }
char *ptrToText(CQL_Value) { return toTextDup(""); }
int ptrIsNull(CQL_Value v) { return v == 0; }

CQL_TypeDesc voidDesc{"void", "void", readNone, voidWrite, fromTextZero, voidToText, same, same, freeNone, zero, voidIsNull, wordEqual, wordLess};
CQL_TypeDesc boolDesc{"boolean", "bool", readNone, boolWrite, fromTextZero, boolToText, same, same, freeNone, boolNull, boolIsNull, wordEqual, wordLess};
CQL_TypeDesc intDesc{"integer", "int", readNone, intWrite, intFromText, intToText, same, same, freeNone, intNull, intIsNull, wordEqual, intLess};
CQL_TypeDesc numDesc{"number", "num", readNone, numWrite, numFromText, numToText, same, same, freeNone, numNull, numIsNull, numEqual, numLess};
CQL_TypeDesc strDesc{"string", "str", readNone, strWrite, strFromText, strToText, strCopy, strCopy, strFree, zero, strIsNull, strEqual, strLess};
// Copying hands on the same word and freeing does nothing, so list, table and tagged values take
// no ownership of what they point to.
CQL_TypeDesc listDesc{"list", "list", readNone, ptrWrite, fromTextZero, ptrToText, same, same, freeNone, zero, ptrIsNull, wordEqual, wordLess};
CQL_TypeDesc tableDesc{"table", "table", readNone, ptrWrite, fromTextZero, ptrToText, same, same, freeNone, zero, ptrIsNull, wordEqual, wordLess};
CQL_TypeDesc taggedDesc{"tagged", "tagged", readNone, ptrWrite, fromTextZero, ptrToText, same, same, freeNone, zero, ptrIsNull, wordEqual, wordLess};

// A function is identified by its name and the exact list of argument types, so one name can have
// several handlers.
struct InterfaceFunction {
    std::string name;
    std::vector<CQL_Type> argTypes;
    CQL_InterfaceHandler handler;
};
std::vector<InterfaceFunction> &interfaceFunctions() {
    static std::vector<InterfaceFunction> list;
    return list;
}
std::vector<CQL_Type> &declaredTypes() {
    static std::vector<CQL_Type> list;
    return list;
}

}  // namespace

CQL_Type CQL_voidType = &voidDesc;
CQL_Type CQL_booleanType = &boolDesc;
CQL_Type CQL_integerType = &intDesc;
CQL_Type CQL_numberType = &numDesc;
CQL_Type CQL_stringType = &strDesc;
CQL_Type CQL_listType = &listDesc;
CQL_Type CQL_tableType = &tableDesc;
CQL_Type CQL_taggedType = &taggedDesc;

void CQL_Init(void) {}

void CQL_Terminate(void) {
    interfaceFunctions().clear();
    declaredTypes().clear();
}

void CQL_DeclareType(CQL_Type type) {
    // Only the same pointer counts as a duplicate here, not a second type with the same name. The
    // name must not be null, since CQL_TypeByName passes it to strcmp.
    for (CQL_Type t : declaredTypes())
        if (t == type) return;
    declaredTypes().push_back(type);
}

CQL_Type CQL_TypeByName(const char *name) {
    if (!name) return nullptr;
    // The engine's handles are tried first, so a declared type that reuses one of their names is
    // not found by name.
    for (CQL_Type t : {CQL_voidType, CQL_booleanType, CQL_integerType, CQL_numberType, CQL_stringType,
                       CQL_listType, CQL_tableType, CQL_taggedType})
        if (std::strcmp(t->name, name) == 0) return t;
    for (CQL_Type t : declaredTypes())
        if (std::strcmp(t->name, name) == 0) return t;
    return nullptr;
}

// The return type is ignored, so two declarations that differ only in it count as the same
// function and the first one stays.
void CQL_DeclareInterfaceFunction(CQL_InterfaceHandler handler, const char *name, CQL_Type, int argc,
                                  const CQL_Type *argTypes) {
    if (!handler || !name || argc < 0) return;
    // A null argTypes gives an empty list whatever argc says, so no elements are read through a
    // null pointer.
    std::vector<CQL_Type> types(argTypes, argTypes + (argTypes ? argc : 0));
    for (const InterfaceFunction &f : interfaceFunctions())
        if (f.name == name && f.argTypes == types) return;  // an earlier declaration wins
    interfaceFunctions().push_back({name, std::move(types), handler});
}

CQL_InterfaceHandler CQL_GetInterfaceFunction(const char *name, int argc, const CQL_Type *argTypes) {
    if (!name || argc < 0) return nullptr;
    // Built exactly as at declaration, so both sides compare alike. Matching is exact: a handler
    // declared for an integer is not found when asked with a number.
    std::vector<CQL_Type> types(argTypes, argTypes + (argTypes ? argc : 0));
    for (const InterfaceFunction &f : interfaceFunctions())
        if (f.name == name && f.argTypes == types) return f.handler;
    return nullptr;
}

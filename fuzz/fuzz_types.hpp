// fuzz_types.hpp - what the fuzz targets declare before they start: a library
// type (values are texts read by fromText) and a few overloaded functions, so
// that declared types and overload resolution are exercised too.
#ifndef QUERY_FUZZ_TYPES_HPP
#define QUERY_FUZZ_TYPES_HPP

#include "platform/cql.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fuzz {

inline CQL_Value textFrom(const char *t) { return (t && *t) ? CQL_FromPtr(strdup(t)) : 0; }
inline char *textOf(CQL_Value v) { return strdup(v ? static_cast<const char *>(CQL_ToPtr(v)) : "undef"); }
inline int textRead(CQL_IOStream *in, CQL_Value *out) {
    char *t = nullptr;
    int rc = CQL_IOGetString(in, &t);
    *out = CQL_FromPtr(t);
    return rc != 0;
}
inline void textWrite(FILE *out, CQL_Value v) {
    std::fputs(v ? static_cast<const char *>(CQL_ToPtr(v)) : "undef", out);
}
inline CQL_Value textCopy(CQL_Value v) { return textFrom(static_cast<const char *>(CQL_ToPtr(v))); }
inline void textFree(CQL_Value v) { std::free(CQL_ToPtr(v)); }
inline CQL_Value textNull() { return 0; }
inline int textIsNull(CQL_Value v) { return v == 0; }
inline int textEqual(CQL_Value a, CQL_Value b) {
    if (!a || !b) return !a && !b;
    return std::strcmp(static_cast<const char *>(CQL_ToPtr(a)), static_cast<const char *>(CQL_ToPtr(b))) == 0;
}
inline int textLess(CQL_Value a, CQL_Value b) {
    if (!a) return 0;
    if (!b) return 1;
    return std::strcmp(static_cast<const char *>(CQL_ToPtr(a)), static_cast<const char *>(CQL_ToPtr(b))) < 0;
}

inline CQL_TypeDesc position{"FilePosition", "fp",     textRead, textWrite,  textFrom,  textOf,  textCopy,
                             textCopy,       textFree, textNull, textIsNull, textEqual, textLess};

// Handlers of each argument count (they are called through the type of
// their count): they evaluate nothing and give the undefined or false value.
inline CQL_Value none1(CQL_Expr *) { return 0; }
inline CQL_Value noneN(CQL_Expr **) { return 0; }

inline void declare() {
    CQL_Init();
    CQL_DeclareType(&position);
    CQL_Type fp = &position;
    CQL_Type one[][1] = {{CQL_integerType}, {CQL_numberType}, {CQL_stringType}, {CQL_taggedType}, {fp}};
    for (auto &t : one) CQL_DeclareFunction(CQL_HANDLER(none1), "SetCurrentSelection", CQL_voidType, 1, t);
    CQL_DeclareFunction(CQL_HANDLER(none1), "string", CQL_stringType, 1, &fp);
    CQL_DeclareFunction(CQL_HANDLER(none1), "FilePosition", fp, 1, &CQL_stringType);
    CQL_Type report[] = {CQL_integerType, CQL_tableType, CQL_stringType,
                         CQL_listType,    CQL_listType,  CQL_integerType};
    CQL_DeclareFunction(CQL_HANDLER(noneN), "TableReport", CQL_booleanType, 6, report);
}

} // namespace fuzz

#endif

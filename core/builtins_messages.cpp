// builtins_messages.cpp - the error and message built-ins.
#include "core/arguments.h"
#include "core/builtins.h"
#include "core/messages.h"

#include <cstdlib>
#include <cstring>

namespace query {
namespace {
// Adds the text as it is, or the "undefined text" diagnostic at `level`.
void addText(CQL_Expr *expr, int level) {
    Argument text(expr);
    if (text.undefined())
        Query_CQLError(level, message("query:CqlMsgUndef").c_str());
    else
        QueryMessage_Add(text.string());
}
}  // namespace

CQL_Value builtinError(CQL_Expr *text) {
    addText(text, 1);
    CQL_Abort();
}

CQL_Value builtinMessage(CQL_Expr *text) {
    addText(text, 0);
    cql_valueUnion = 0;
    return 0;
}

CQL_Value returnString(const char *text) {
    CQL_Value v = text ? CQL_FromPtr(strdup(text)) : CQL_stringType->nullValue();
    cql_valueUnion = v;
    return v;
}

}  // namespace query

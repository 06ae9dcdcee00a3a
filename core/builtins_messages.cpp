// builtins_messages.cpp - the error and message built-ins.
#include "core/arguments.h"
#include "core/builtins.h"
#include "platform/kernel/messages.h"

#include <cstdlib>
#include <cstring>

namespace query {
namespace {
// Adds the text of message() as it is, or the "undefined text" warning.
void addMessage(CQL_Expr *expr) {
    Argument text(expr);
    if (text.undefined()) Query_CQLError(0, message("query:CqlMsgUndef").c_str());
    else
        QueryMessage_Add(text.string());
}
} // namespace

// The text of error() is the failure that stops the run: an error, always kept.
CQL_Value builtinError(CQL_Expr *expr) {
    {
        Argument text(expr);
        if (text.undefined()) stopError(message("query:CqlMsgUndef").c_str());
        else
            stopText(text.string());
    }
    CQL_Abort();
}

CQL_Value builtinMessage(CQL_Expr *text) {
    addMessage(text);
    cql_valueUnion = 0;
    return 0;
}

CQL_Value returnString(const char *text) {
    CQL_Value v = text ? CQL_FromPtr(strdup(text)) : CQL_stringType->nullValue();
    cql_valueUnion = v;
    return v;
}

} // namespace query

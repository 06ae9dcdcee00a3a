// arguments.h - evaluated arguments of built-in handlers.
//
// An Argument evaluates its expression once and gives the value back to the
// engine when it goes out of scope, also when the run is stopped by an
// exception on the way.
#ifndef QUERY_CORE_ARGUMENTS_H
#define QUERY_CORE_ARGUMENTS_H

#include "platform/cql.h"

#include <string>

namespace query {

class Argument {
public:
    explicit Argument(CQL_Expr *e) : expr_(e), type_(CQL_ExprGetType(e)), value_(CQL_ExprEval(e)) {}
    ~Argument() {
        if (expr_) CQL_ExprFreeValue(expr_, value_);
    }
    Argument(const Argument &) = delete;
    Argument &operator=(const Argument &) = delete;
    Argument(Argument &&o) noexcept : expr_(o.expr_), type_(o.type_), value_(o.value_) { o.expr_ = nullptr; }

    CQL_Value value() const { return value_; }
    CQL_Type type() const { return type_; }
    // Undefined for its own static type (an `undef` argument takes the
    // declared type of the parameter).
    bool undefined() const { return type_ && type_->isNull && type_->isNull(value_); }
    int integer() const { return CQL_ToInt(value_); }
    float number() const { return CQL_ToFloat(value_); }
    const char *string() const { return static_cast<const char *>(CQL_ToPtr(value_)); }
    CQL_List *list() const { return static_cast<CQL_List *>(CQL_ToPtr(value_)); }
    CQL_Table *table() const { return static_cast<CQL_Table *>(CQL_ToPtr(value_)); }

private:
    CQL_Expr *expr_;
    CQL_Type type_;
    CQL_Value value_;
};

// A new engine string (the engine frees it): the value a string built-in returns.
CQL_Value returnString(const char *text);

} // namespace query

#endif

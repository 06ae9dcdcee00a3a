// builtins_pending.cpp - built-ins whose modules are not in this build yet.
//
// Each reports that it is not available (a warning) and returns 0; a module
// that brings the real handlers removes its group from this file.
#include "core/builtins.h"

namespace query {

// Graphs
CQL_Value builtinGraphCreate2(CQL_Expr *, CQL_Expr *) { return notAvailable("GraphCreate"); }
CQL_Value builtinGraphCreate6(CQL_Expr **) { return notAvailable("GraphCreate"); }
CQL_Value builtinGraphCreate7(CQL_Expr **) { return notAvailable("GraphCreate"); }
CQL_Value builtinGraphReport(CQL_Expr **) { return notAvailable("GraphReport"); }

}  // namespace query

// builtins_pending.cpp - built-ins whose modules are not in this build yet.
//
// Each reports that it is not available (a warning) and returns 0; a module
// that brings the real handlers removes its group from this file.
#include "core/builtins.h"

namespace query {

// Input
CQL_Value builtinInput(CQL_Expr *, CQL_Expr *) { return notAvailable("input"); }

}  // namespace query

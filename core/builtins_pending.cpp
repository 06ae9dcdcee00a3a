// builtins_pending.cpp - built-ins whose modules are not in this build yet.
//
// Each reports that it is not available (a warning) and returns 0; a module
// that brings the real handlers removes its group from this file.
#include "core/builtins.h"

namespace query {

// Input
CQL_Value builtinInput(CQL_Expr *, CQL_Expr *) { return notAvailable("input"); }

// Charts
CQL_Value builtinHistoCreate10(CQL_Expr **) { return notAvailable("HistoCreate"); }
CQL_Value builtinHistoCreate11(CQL_Expr **) { return notAvailable("HistoCreate"); }
CQL_Value builtinHistoReport(CQL_Expr **) { return notAvailable("HistoReport"); }
CQL_Value builtinPieCreate7(CQL_Expr **) { return notAvailable("PieCreate"); }
CQL_Value builtinPieCreate8(CQL_Expr **) { return notAvailable("PieCreate"); }
CQL_Value builtinPieReport(CQL_Expr **) { return notAvailable("PieReport"); }
CQL_Value builtinKiviatCreate8(CQL_Expr **) { return notAvailable("KiviatCreate"); }
CQL_Value builtinKiviatCreate9(CQL_Expr **) { return notAvailable("KiviatCreate"); }
CQL_Value builtinKiviatReport(CQL_Expr **) { return notAvailable("KiviatReport"); }

// Graphs
CQL_Value builtinGraphCreate2(CQL_Expr *, CQL_Expr *) { return notAvailable("GraphCreate"); }
CQL_Value builtinGraphCreate6(CQL_Expr **) { return notAvailable("GraphCreate"); }
CQL_Value builtinGraphCreate7(CQL_Expr **) { return notAvailable("GraphCreate"); }
CQL_Value builtinGraphReport(CQL_Expr **) { return notAvailable("GraphReport"); }

}  // namespace query

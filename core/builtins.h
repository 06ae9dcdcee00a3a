// builtins.h - the declaration table of the library's CQL built-ins and the
// handlers each module provides for it.
#ifndef QUERY_CORE_BUILTINS_H
#define QUERY_CORE_BUILTINS_H

#include "platform/cql.h"

namespace query {

// Declares the built-ins once per process: interactive (1) or batch (0). Later
// calls do nothing; the first mode stays. Returns the number of declarations
// made by this call.
int declareBuiltins(int interactive);
// The mode recorded by the first declaration: 1, 0, or -1 when none happened.
int builtinsMode();

// A built-in that evaluates nothing and returns 0 (the void result, or false).
CQL_Value noneHandler();
CQL_Value noneHandler1(CQL_Expr *);
CQL_Value noneHandler2(CQL_Expr *, CQL_Expr *);
CQL_Value noneHandlerN(CQL_Expr **);

// Messages (error, message).
CQL_Value builtinError(CQL_Expr *text);
CQL_Value builtinMessage(CQL_Expr *text);
// View and selection.
CQL_Value builtinSynchronize();
CQL_Value builtinGetCurrentSelection();
CQL_Value builtinClearCurrentSelection();
CQL_Value builtinSetCurrentSelection(CQL_Expr *value);
// Input.
CQL_Value builtinInput(CQL_Expr *title, CQL_Expr *items);
// Tables, text, data files.
CQL_Value builtinText(CQL_Expr *text);
CQL_Value builtinQueryDataFile(CQL_Expr *name);
CQL_Value builtinTableCreate4(CQL_Expr **args);
CQL_Value builtinTableCreate5(CQL_Expr **args);
CQL_Value builtinTableReport(CQL_Expr **args);
// Charts.
CQL_Value builtinHistoCreate10(CQL_Expr **args);
CQL_Value builtinHistoCreate11(CQL_Expr **args);
CQL_Value builtinHistoReport(CQL_Expr **args);
CQL_Value builtinPieCreate7(CQL_Expr **args);
CQL_Value builtinPieCreate8(CQL_Expr **args);
CQL_Value builtinPieReport(CQL_Expr **args);
CQL_Value builtinKiviatCreate8(CQL_Expr **args);
CQL_Value builtinKiviatCreate9(CQL_Expr **args);
CQL_Value builtinKiviatReport(CQL_Expr **args);
// Graphs.
CQL_Value builtinGraphCreate2(CQL_Expr *table, CQL_Expr *title);
CQL_Value builtinGraphCreate6(CQL_Expr **args);
CQL_Value builtinGraphCreate7(CQL_Expr **args);
CQL_Value builtinGraphReport(CQL_Expr **args);
// Reports.
CQL_Value builtinReportCreate2(CQL_Expr *title, CQL_Expr *file);
CQL_Value builtinReportCreate3(CQL_Expr **args);
CQL_Value builtinParagraph2(CQL_Expr *report, CQL_Expr *text);
CQL_Value builtinParagraph3(CQL_Expr **args);
CQL_Value builtinParagraphCont(CQL_Expr *report, CQL_Expr *text);
CQL_Value builtinParagraphLink(CQL_Expr **args);
CQL_Value builtinAnchor(CQL_Expr *report, CQL_Expr *name);
CQL_Value builtinSectionStart2(CQL_Expr *report, CQL_Expr *title);
CQL_Value builtinSectionStart3(CQL_Expr **args);
CQL_Value builtinSectionEnd(CQL_Expr *report);
CQL_Value builtinNewPage(CQL_Expr *report);
CQL_Value builtinReportEnd(CQL_Expr *report);

} // namespace query

#endif

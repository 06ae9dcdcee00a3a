// builtins.cpp - the table of the library's 41 built-in declarations.
//
// The table is made once per process; batch mode switches off the built-ins
// that show something on screen or ask the user, with handlers that evaluate
// no argument, and leaves out input_parameters.
#include "core/builtins.h"

#include "platform/kernel/messages.h"

namespace query {
namespace {
// Registers a table of named signatures with the CQL engine, each row pairing a result type and
// parameter types with one handler per mode. declareBuiltins records the mode, initialises the
// engine, then walks the rows and declares those that have a handler for that mode. The mode
// variable is the shared state: it blocks a second declaration and is what builtinsMode reports. A
// name may fill several rows with different parameter lists, and each row is declared on its own.
int declaredMode = -1;

struct Declaration {
    const char *name;
    CQL_Type *result; // address of the engine's type handle
    // Only a view of an array that lives as long as the local table in declareBuiltins, so a row
    // copied out must not outlive that table.
    std::initializer_list<CQL_Type *> args;
    CQL_Handler interactive;
    CQL_Handler batch; // nullptr: not declared in batch mode
};

// Handlers of different shapes share one field type, so keep each in step with its row's args by
// hand: up to two parameters arrive as separate CQL_Expr pointers, three or more as one CQL_Expr
// array.
#define H(fn) CQL_HANDLER(fn)
} // namespace

CQL_Value noneHandler() { return 0; }
CQL_Value noneHandler1(CQL_Expr *) { return 0; }
CQL_Value noneHandler2(CQL_Expr *, CQL_Expr *) { return 0; }
// Serves rows of three or more parameters, whatever their number, because it receives the array
// form and never reads it.
CQL_Value noneHandlerN(CQL_Expr **) { return 0; }

int builtinsMode() { return declaredMode; }

// Returns 41 in interactive mode and 40 in batch mode, where one row has no handler; a repeated
// call returns 0, even if it asks for the other mode.
int declareBuiltins(int interactive) {
    if (declaredMode != -1) return 0;
    // Any nonzero argument is stored as 1, and the mode is set before the engine is called, so a
    // nested call would already return at the test above.
    declaredMode = interactive ? 1 : 0;
    CQL_Init();

    // These are addresses, not handles: the handles are read in the loop below, after CQL_Init has
    // run.
    CQL_Type *V = &CQL_voidType, *B = &CQL_booleanType, *I = &CQL_integerType, *N = &CQL_numberType,
             *S = &CQL_stringType, *L = &CQL_listType, *T = &CQL_tableType, *G = &CQL_taggedType;
    const Declaration table[] = {
        {"error", V, {S}, H(builtinError), H(builtinError)},
        {"message", V, {S}, H(builtinMessage), H(builtinMessage)},
        {"synchronize", V, {}, H(builtinSynchronize), H(noneHandler)},
        {"input", V, {S, L}, H(builtinInput), H(noneHandler2)},
        {"input_parameters", V, {S, L}, H(builtinInput), nullptr},
        {"QueryDataFile", S, {S}, H(builtinQueryDataFile), H(builtinQueryDataFile)},
        {"GetCurrentSelection", G, {}, H(builtinGetCurrentSelection), H(builtinGetCurrentSelection)},
        {"ClearCurrentSelection", V, {}, H(builtinClearCurrentSelection), H(builtinClearCurrentSelection)},
        {"SetCurrentSelection", V, {I}, H(builtinSetCurrentSelection), H(builtinSetCurrentSelection)},
        {"SetCurrentSelection", V, {N}, H(builtinSetCurrentSelection), H(builtinSetCurrentSelection)},
        {"SetCurrentSelection", V, {S}, H(builtinSetCurrentSelection), H(builtinSetCurrentSelection)},
        {"SetCurrentSelection", V, {G}, H(builtinSetCurrentSelection), H(builtinSetCurrentSelection)},
        {"Text", V, {S}, H(builtinText), H(noneHandler1)},
        {"TableCreate", B, {T, S, L, L}, H(builtinTableCreate4), H(noneHandlerN)},
        {"TableCreate", B, {T, S, L, L, S}, H(builtinTableCreate5), H(noneHandlerN)},
        {"TableReport", B, {I, T, S, L, L, I}, H(builtinTableReport), H(builtinTableReport)},
        {"HistoCreate", B, {T, S, S, I, L, I, S, N, N, N}, H(builtinHistoCreate10), H(noneHandlerN)},
        {"HistoCreate", B, {T, S, S, I, L, I, S, N, N, N, S}, H(builtinHistoCreate11), H(noneHandlerN)},
        {"HistoReport", B, {I, T, S, S, I, L, I, S, N, N, N, I}, H(builtinHistoReport), H(builtinHistoReport)},
        {"PieCreate", B, {T, S, S, S, I, I, S}, H(builtinPieCreate7), H(noneHandlerN)},
        {"PieCreate", B, {T, S, S, S, I, I, S, S}, H(builtinPieCreate8), H(noneHandlerN)},
        {"PieReport", B, {I, T, S, S, S, I, I, S, I}, H(builtinPieReport), H(builtinPieReport)},
        {"KiviatCreate", B, {T, S, S, L, L, I, I, S}, H(builtinKiviatCreate8), H(noneHandlerN)},
        {"KiviatCreate", B, {T, S, S, L, L, I, I, S, S}, H(builtinKiviatCreate9), H(noneHandlerN)},
        {"KiviatReport", B, {I, T, S, S, L, L, I, I, S, I}, H(builtinKiviatReport), H(builtinKiviatReport)},
        {"GraphCreate", B, {T, S}, H(builtinGraphCreate2), H(builtinGraphCreate2)},
        {"GraphCreate", B, {T, S, S, S, S, S}, H(builtinGraphCreate6), H(builtinGraphCreate6)},
        {"GraphCreate", B, {T, S, S, S, S, S, S}, H(builtinGraphCreate7), H(builtinGraphCreate7)},
        {"GraphReport", B, {I, T, S, I, I, I}, H(builtinGraphReport), H(builtinGraphReport)},
        {"ReportCreate", I, {S, S}, H(builtinReportCreate2), H(builtinReportCreate2)},
        {"ReportCreate", I, {S, S, S}, H(builtinReportCreate3), H(builtinReportCreate3)},
        {"Paragraph", V, {I, S}, H(builtinParagraph2), H(builtinParagraph2)},
        {"Paragraph", V, {I, S, S}, H(builtinParagraph3), H(builtinParagraph3)},
        {"ParagraphCont", V, {I, S}, H(builtinParagraphCont), H(builtinParagraphCont)},
        {"ParagraphLink", V, {I, S, S}, H(builtinParagraphLink), H(builtinParagraphLink)},
        {"Anchor", V, {I, S}, H(builtinAnchor), H(builtinAnchor)},
        {"SectionStart", V, {I, S}, H(builtinSectionStart2), H(builtinSectionStart2)},
        {"SectionStart", V, {I, S, S}, H(builtinSectionStart3), H(builtinSectionStart3)},
        {"SectionEnd", V, {I}, H(builtinSectionEnd), H(builtinSectionEnd)},
        {"NewPage", V, {I}, H(builtinNewPage), H(builtinNewPage)},
        {"ReportEnd", V, {I}, H(builtinReportEnd), H(builtinReportEnd)},
    };
    // Adding or removing a row must change this number too; it counts the row skipped in batch
    // mode.
    static_assert(sizeof(table) / sizeof(table[0]) == 41, "41 declarations");

    int made = 0;
    for (const Declaration &d : table) {
        CQL_Handler handler = interactive ? d.interactive : d.batch;
        if (!handler) continue;
        // Refilled for each row, with argc marking the valid entries. No row may exceed 16
        // parameters; the longest, HistoReport, has 12.
        CQL_Type types[16];
        int argc = 0;
        for (CQL_Type *t : d.args) types[argc++] = *t;
        CQL_DeclareFunction(handler, d.name, *d.result, argc, types);
        ++made;
    }
    return made;
}

} // namespace query

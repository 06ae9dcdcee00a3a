// builtins_report.cpp - the report built-ins: ReportCreate, Paragraph,
// ParagraphCont, ParagraphLink, Anchor, SectionStart, SectionEnd, NewPage and
// ReportEnd.
//
// They map CQL arguments onto the QueryReport_* calls. Handles are passed on
// untested (the dispatcher tests them and stops the run on a bad one); a call
// with any undefined argument writes nothing and reports nothing.
#include "core/arguments.h"
#include "core/builtins.h"
#include "platform/kernel/messages.h"
#include "report/report.h"

#include <initializer_list>

namespace query {

namespace {

// Takes pointers because an initializer_list would copy the Argument objects themselves. The scan
// stops at the first undefined one, and an empty list counts as defined.
bool allDefined(std::initializer_list<const Argument *> args) {
    for (const Argument *a : args)
        if (a->undefined()) return false;
    return true;
}

// Clears cql_valueUnion as well as returning 0, so the global and the returned value agree, as
// they do in reportCreate.
CQL_Value voidResult() {
    cql_valueUnion = 0;
    return 0;
}

// Serves both forms of the built-in. A null formatExpr means that no format argument was written,
// which differs from a format whose value is undefined.
CQL_Value reportCreate(CQL_Expr *titleExpr, CQL_Expr *fileExpr, CQL_Expr *formatExpr) {
    Argument title(titleExpr);
    Argument file(fileExpr);
    // This value survives only when the file is undefined, since QueryReport_Create is then not
    // called: the CQL text gets -2 as its handle.
    int handle = -2;
    if (formatExpr) {
        Argument format(formatExpr);
        // An undefined format falls back to "ps", the same format as in the two-argument form.
        const char *name = format.undefined() ? "ps" : format.string();
        if (!file.undefined()) {
            // A format that cannot be written is said, with the formats
            // there are; the result stays -1.
            using query::report::FormatState;
            const FormatState state = query::report::formatState(name);
            // The warning does not end the call: the unknown name still goes to
            // QueryReport_Create, whose return value becomes the result.
            if (state == FormatState::unknown)
                query::warning("query:CqlBadFormat", {"ReportCreate", name, query::report::formatList()});
            // An undefined title becomes an empty one and does not prevent the report, unlike an
            // undefined file.
            handle = QueryReport_Create(name, file.string(), title.undefined() ? "" : title.string());
        }
    } else if (!file.undefined()) {
        handle = QueryReport_Create("ps", file.string(), title.undefined() ? "" : title.string());
    }
    CQL_Value result = CQL_FromInt(handle);
    cql_valueUnion = result;
    return result;
}

} // namespace

CQL_Value builtinReportCreate2(CQL_Expr *title, CQL_Expr *file) { return reportCreate(title, file, nullptr); }

CQL_Value builtinReportCreate3(CQL_Expr **args) { return reportCreate(args[0], args[1], args[2]); }

// The declarators run left to right, so the handle is built before the text. The accessors are
// called only once both are known to be defined.
CQL_Value builtinParagraph2(CQL_Expr *reportExpr, CQL_Expr *textExpr) {
    Argument report(reportExpr), text(textExpr);
    if (allDefined({&report, &text})) QueryReport_ParagraphStart(report.integer(), text.string(), nullptr);
    return voidResult();
}

// An undefined style drops the whole paragraph; it does not fall back to the null style that
// builtinParagraph2 passes.
CQL_Value builtinParagraph3(CQL_Expr **args) {
    Argument report(args[0]), text(args[1]), style(args[2]);
    if (allDefined({&report, &text, &style}))
        QueryReport_ParagraphStart(report.integer(), text.string(), style.string());
    return voidResult();
}

CQL_Value builtinParagraphCont(CQL_Expr *reportExpr, CQL_Expr *textExpr) {
    Argument report(reportExpr), text(textExpr);
    if (allDefined({&report, &text})) QueryReport_ParagraphCont(report.integer(), text.string());
    return voidResult();
}

// An undefined target loses the text too, as no plain continuation is written in its place.
CQL_Value builtinParagraphLink(CQL_Expr **args) {
    Argument report(args[0]), text(args[1]), target(args[2]);
    if (allDefined({&report, &text, &target}))
        QueryReport_ParagraphLink(report.integer(), text.string(), target.string());
    return voidResult();
}

CQL_Value builtinAnchor(CQL_Expr *reportExpr, CQL_Expr *nameExpr) {
    Argument report(reportExpr), name(nameExpr);
    if (allDefined({&report, &name})) QueryReport_Anchor(report.integer(), name.string());
    return voidResult();
}

CQL_Value builtinSectionStart2(CQL_Expr *reportExpr, CQL_Expr *titleExpr) {
    Argument report(reportExpr), title(titleExpr);
    if (allDefined({&report, &title})) QueryReport_SectionStart(report.integer(), title.string(), nullptr);
    return voidResult();
}

// As with paragraphs, an undefined style means no section is started, though builtinSectionStart2
// starts one with a null style.
CQL_Value builtinSectionStart3(CQL_Expr **args) {
    Argument report(args[0]), title(args[1]), style(args[2]);
    if (allDefined({&report, &title, &style}))
        QueryReport_SectionStart(report.integer(), title.string(), style.string());
    return voidResult();
}

CQL_Value builtinSectionEnd(CQL_Expr *reportExpr) {
    Argument report(reportExpr);
    if (!report.undefined()) QueryReport_SectionEnd(report.integer());
    return voidResult();
}

CQL_Value builtinNewPage(CQL_Expr *reportExpr) {
    Argument report(reportExpr);
    if (!report.undefined()) QueryReport_NewPage(report.integer());
    return voidResult();
}

// With an undefined handle QueryReport_End is not called, so no report is ended.
CQL_Value builtinReportEnd(CQL_Expr *reportExpr) {
    Argument report(reportExpr);
    if (!report.undefined()) QueryReport_End(report.integer());
    return voidResult();
}

} // namespace query

// builtins_chart.cpp - the chart built-ins: HistoCreate / HistoReport,
// PieCreate / PieReport and KiviatCreate / KiviatReport.
//
// Each handler serves three declarations through two mode bits: report mode
// (the first argument is a report handle, the last an integer landscape) and
// no reference column. The create forms without a reference column use the
// second bit, those with one neither, the report forms both (report charts
// carry no references).
//
// All arguments are evaluated in order, then tested for undefined values in
// order. Argument errors stop the run; every value, accessor and the drawable
// are released while the stop unwinds. Column problems are warnings that make
// the built-in return false and let the run go on. The Kiviat handler checks
// its evaluated arguments in its own exception frame: an argument error there
// is reported and the result is false, but the run goes on. A failure while
// the arguments are evaluated (error(), a failed load or query, calls nested
// too deeply) is not the built-in's own and stops the run. Nothing is shown or
// written when a check fails.
#include "core/arguments.h"
#include "core/builtin_support.h"
#include "core/builtins.h"
#include "core/cql_binding.h"
#include "platform/kernel/messages.h"
#include "core/result_view.h"
#include "core/table_reader.h"
#include "drawables/histogram.h"
#include "drawables/kiviat.h"
#include "drawables/pie.h"
#include "platform/kernel.hpp"
#include "report/report.h"
#include "values/reference.h"

#include <memory>
#include <string>
#include <vector>

namespace query {
namespace {

constexpr int kReportMode = 1;
constexpr int kNoReference = 2;

unsigned countOf(const CQL_List *list) { return list ? list->count : 0; }

bool isString(const CQL_ListElement *e) { return e && e->type == CQL_stringType; }

const char *stringOf(const CQL_ListElement *e) {
    const char *s = static_cast<const char *>(CQL_ToPtr(e->value));
    return s ? s : "";
}

const char *textOf(const Argument &a) {
    const char *s = a.string();
    return s ? s : "";
}

// The arguments of one call, evaluated in order, with the positions of the
// chart's own arguments after the optional report handle.
struct Call {
    std::vector<Argument> args;
    bool report;
    bool withReference;
    int first; // index of the table argument

    Call(CQL_Expr **exprs, int chartArgs, int mode)
        : report(mode & kReportMode), withReference(!(mode & kNoReference)), first(report ? 1 : 0) {
        const int count = chartArgs + (report ? 2 : 0) + (withReference ? 1 : 0);
        args.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) args.emplace_back(exprs[i]);
    }
    // The first undefined argument, in order, gives the argument error `key`.
    void requireDefined(const char *key) const {
        for (const Argument &a : args)
            if (a.undefined()) argumentError(key);
    }
    const Argument &operator[](int i) const { return args[static_cast<size_t>(first + i)]; }
    int reportHandle() const { return args.front().integer(); }
    int landscape() const { return args.back().integer(); }
    // The reference column, looked up once; a column the table lacks gives
    // the rows no references.
    tables::Column referenceColumn(CQL_Table *table, int index) const {
        return withReference ? tables::Column(table, (*this)[index].string()) : tables::Column();
    }
};

// The drawable goes to the report (which lays it out and writes it now, then
// it is destroyed), or to the current CQL view, which owns it from then on.
void hand(const Call &call, DrawablePtr drawable, int separateScale) {
    if (call.report) {
        QueryReport_Drawable(call.reportHandle(), drawable.get(), call.landscape(), separateScale);
    } else if (ResultView shown = currentResultView()) {
        shown.ops->addDrawable(shown.view, drawable.release(), "", nullptr);
    }
}

// ---- Histogram -------------------------------------------------------------------
// table, title, labelColumn, barWidth, valueColumns, tickHeight, valueFormat,
// minimum, maximum, step [, refColumn]

CQL_Value histogramBuiltin(CQL_Expr **exprs, int mode) {
    Call call(exprs, 10, mode);
    call.requireDefined("query:CqlUndefValue");
    CQL_Table *table = call[0].table();
    const char *title = textOf(call[1]);
    const char *labelName = textOf(call[2]);
    const CQL_List *valueColumns = call[4].list();

    tables::Column label(table, labelName);
    if (!label.exists()) {
        warning("query:CqlBadCol2", {"CQL", labelName, title});
        return boolResult(false);
    }
    // The legend (the axis label): a blank and the name of each value column.
    std::string legend;
    const unsigned n = countOf(valueColumns);
    std::vector<tables::Column> values(n);
    for (unsigned i = 0; i < n; ++i) {
        const CQL_ListElement *name = elementAt(valueColumns, i);
        if (!isString(name)) {
            warning("query:CqlBadType2", {"CQL", "string", title});
            return boolResult(false);
        }
        values[i] = tables::Column(table, stringOf(name));
        if (!values[i].exists()) {
            warning("query:CqlBadCol2", {"CQL", stringOf(name), title});
            return boolResult(false);
        }
        // A value column of text would draw empty bars: said as the pie does.
        if (values[i].type() != CQL_integerType && values[i].type() != CQL_numberType) {
            warning("query:CqlBadType2", {"CQL", "integer/number", title});
            return boolResult(false);
        }
        legend += ' ';
        legend += stringOf(name);
    }

    QueryHisto *h = QueryHisto_Create(title, static_cast<int>(n), labelName, call[3].integer(), legend.c_str(),
                                      call[5].integer(), textOf(call[6]), call[7].number(), call[8].number(),
                                      call[9].number());
    if (!h) return boolResult(false);
    DrawablePtr histogram = adoptDrawable(&h->header);
    tables::Column reference = call.referenceColumn(table, 10);

    std::string holder;
    std::vector<float> numbers(n);
    tables::walkRows(table, [&](CQL_Cursor *row) {
        const char *text = tables::labelText(label.type(), label.cell(row), holder);
        for (unsigned i = 0; i < n; ++i) numbers[i] = tables::cellNumber(values[i].type(), values[i].cell(row));
        ReferencePtr ref(tables::rowReference(reference, row));
        QueryHisto_AddRow(h, text, numbers.data(), ref.release());
        return true;
    });
    hand(call, std::move(histogram), 1);
    return boolResult(true);
}

// ---- Pie chart -------------------------------------------------------------------
// table, title, labelColumn, valueColumn, pieWidth, pieHeight, labelFormat
// [, refColumn]

CQL_Value pieBuiltin(CQL_Expr **exprs, int mode) {
    Call call(exprs, 7, mode);
    call.requireDefined("query:CqlUndefValue");
    CQL_Table *table = call[0].table();
    const char *title = textOf(call[1]);
    const char *labelName = textOf(call[2]);

    tables::Column label(table, labelName);
    if (!label.exists()) {
        warning("query:CqlBadCol2", {"CQL", labelName, title});
        return boolResult(false);
    }
    tables::Column value(table, textOf(call[3]));
    if (!value.exists() || (value.type() != CQL_integerType && value.type() != CQL_numberType)) {
        warning("query:CqlBadType2", {"CQL", "integer/number", title});
        return boolResult(false);
    }

    QueryPie *p = QueryPie_Create(title, call[4].integer(), call[5].integer(), textOf(call[6]));
    if (!p) return boolResult(false);
    DrawablePtr pie = adoptDrawable(&p->header);
    tables::Column reference = call.referenceColumn(table, 7);

    std::string holder;
    tables::walkRows(table, [&](CQL_Cursor *row) {
        const float number = tables::cellNumber(value.type(), value.cell(row));
        if (number == CQL_NUMBER_UNDEF) return true; // no slice, no reference
        const char *text = tables::labelText(label.type(), label.cell(row), holder);
        ReferencePtr ref(tables::rowReference(reference, row));
        if (QueryPie_AddRow(p, text, number, ref.get())) ref.release(); // refused values keep theirs
        return true;
    });
    hand(call, std::move(pie), 0);
    return boolResult(true);
}

// ---- Kiviat diagram ----------------------------------------------------------------
// table, title, labelColumn, axisColumns, limits, diagramWidth, diagramHeight,
// labelFormat [, refColumn]

const CQL_List *listOf(const CQL_ListElement *e) {
    return e && e->type == CQL_listType ? static_cast<const CQL_List *>(CQL_ToPtr(e->value)) : nullptr;
}

bool kiviatChecked(const Call &call) {
    call.requireDefined("query:CqlArgUndef");
    CQL_Table *table = call[0].table();
    const char *title = textOf(call[1]);
    const char *labelName = textOf(call[2]);
    const CQL_List *axisColumns = call[3].list();
    const CQL_List *limits = call[4].list();

    tables::Column label(table, labelName);
    if (!label.exists() || label.type() != CQL_stringType) {
        warning("query:CqlBadCol2", {"CQL", labelName, title});
        return false;
    }
    const unsigned n = countOf(axisColumns);
    if (n == 0) {
        warning("query:CqlNoAxes", {"CQL", title});
        return false;
    }
    std::vector<tables::Column> axes(n);
    std::vector<const char *> names(n);
    for (unsigned i = 0; i < n; ++i) {
        const CQL_ListElement *name = elementAt(axisColumns, i);
        if (!isString(name)) {
            // The entry is not a text: the warning names no column.
            warning("query:CqlBadCol2", {"CQL", "", title});
            return false;
        }
        axes[i] = tables::Column(table, stringOf(name));
        if (!axes[i].exists()) {
            warning("query:CqlBadCol2", {"CQL", stringOf(name), title});
            return false;
        }
        names[i] = stringOf(name);
    }

    // One list of m levels per axis; m comes from the first list and must be
    // at least 1 (the diagram divides by it).
    if (countOf(limits) != n) argumentError("query:CqlBadLimNum");
    const CQL_List *firstLimits = listOf(elementAt(limits, 0));
    if (!firstLimits) argumentError("query:CqlBadLim");
    const unsigned m = countOf(firstLimits);
    if (m == 0) argumentError("query:CqlBadLimNum");
    std::vector<float> levels(static_cast<size_t>(n) * m);
    for (unsigned i = 0; i < n; ++i) {
        const CQL_List *axisLimits = listOf(elementAt(limits, i));
        if (!axisLimits) argumentError("query:CqlBadLim");
        if (countOf(axisLimits) != m) argumentError("query:CqlBadLimNum");
        for (unsigned j = 0; j < m; ++j) {
            const CQL_ListElement *e = elementAt(axisLimits, j);
            float level;
            if (e->type == CQL_integerType) level = static_cast<float>(CQL_ToInt(e->value));
            else if (e->type == CQL_numberType)
                level = CQL_ToFloat(e->value);
            else
                argumentError("query:CqlBadLim");
            levels[static_cast<size_t>(i) * m + j] = level;
        }
    }

    QueryKiviat *k = QueryKiviat_Create(title, static_cast<int>(n), static_cast<int>(m), names.data(), levels.data(),
                                        call[5].integer(), call[6].integer(), textOf(call[7]));
    if (!k) return false;
    DrawablePtr kiviat = adoptDrawable(&k->header);
    tables::Column reference = call.referenceColumn(table, 8);

    std::string holder;
    std::vector<float> numbers(n);
    tables::walkRows(table, [&](CQL_Cursor *row) {
        const char *text = tables::labelText(label.type(), label.cell(row), holder);
        for (unsigned i = 0; i < n; ++i) numbers[i] = tables::cellNumber(axes[i].type(), axes[i].cell(row));
        ReferencePtr ref(tables::rowReference(reference, row));
        QueryKiviat_AddRow(k, text, numbers.data(), ref.release());
        return true;
    });
    hand(call, std::move(kiviat), 0);
    return true;
}

CQL_Value kiviatBuiltin(CQL_Expr **exprs, int mode) {
    Call call(exprs, 8, mode); // evaluation failures stop the run
    bool result = false;
    {
        kernel::Frame frame;
        try {
            result = kiviatChecked(call);
        } catch (const kernel::Exception &e) {
            frame.caught(e);
            result = false;
        }
    }
    return boolResult(result);
}

} // namespace

CQL_Value builtinHistoCreate10(CQL_Expr **args) { return histogramBuiltin(args, kNoReference); }
CQL_Value builtinHistoCreate11(CQL_Expr **args) { return histogramBuiltin(args, 0); }
CQL_Value builtinHistoReport(CQL_Expr **args) { return histogramBuiltin(args, kReportMode | kNoReference); }
CQL_Value builtinPieCreate7(CQL_Expr **args) { return pieBuiltin(args, kNoReference); }
CQL_Value builtinPieCreate8(CQL_Expr **args) { return pieBuiltin(args, 0); }
CQL_Value builtinPieReport(CQL_Expr **args) { return pieBuiltin(args, kReportMode | kNoReference); }
CQL_Value builtinKiviatCreate8(CQL_Expr **args) { return kiviatBuiltin(args, kNoReference); }
CQL_Value builtinKiviatCreate9(CQL_Expr **args) { return kiviatBuiltin(args, 0); }
CQL_Value builtinKiviatReport(CQL_Expr **args) { return kiviatBuiltin(args, kReportMode | kNoReference); }

} // namespace query

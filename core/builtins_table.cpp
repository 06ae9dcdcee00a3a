// builtins_table.cpp - the TableCreate, TableReport and Text built-ins.
//
// One handler serves the three table declarations through two mode bits:
// report mode (the first argument is a report handle, the last an integer
// landscape) and no reference column. Argument errors stop the run (every
// value, accessor and the drawable are released while the stop unwinds);
// problems with the columns are warnings that make the built-in return false
// and let the run go on. Nothing is shown or written when a check fails.
#include "core/arguments.h"
#include "core/builtin_support.h"
#include "core/builtins.h"
#include "core/cql_binding.h"
#include "platform/kernel/messages.h"
#include "core/result_view.h"
#include "core/table_reader.h"
#include "drawables/table.h"
#include "report/report.h"
#include "values/reference.h"

#include <memory>
#include <string>
#include <vector>

namespace query {
namespace {

constexpr int kReportMode = 1;
constexpr int kNoReference = 2;

// One column chosen by the CQL text.
struct ChosenColumn {
    tables::Column column;
    CQL_Type cqlType = nullptr;
    const QueryType *valueType = nullptr;
    std::string holder; // the cell text of a column of another type
};

bool isString(const CQL_ListElement *e) { return e && e->type == CQL_stringType; }

const char *stringOf(const CQL_ListElement *e) {
    const char *s = static_cast<const char *>(CQL_ToPtr(e->value));
    return s ? s : "";
}

CQL_Value tableBuiltin(CQL_Expr **args, int mode) {
    const bool report = mode & kReportMode;
    const bool withReference = !(mode & kNoReference);
    const int count = 4 + (report ? 2 : 0) + (withReference ? 1 : 0);

    // All arguments are evaluated in order, then tested for undefined values.
    std::vector<Argument> a;
    a.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) a.emplace_back(args[i]);
    for (const Argument &arg : a)
        if (arg.undefined()) argumentError("query:CqlUndefValue");

    const int first = report ? 1 : 0;
    CQL_Table *table = a[first].table();
    const char *title = a[first + 1].string();
    const CQL_List *columns = a[first + 2].list();
    const CQL_List *formats = a[first + 3].list();
    if (!table) argumentError("query:CqlBadTable");

    const unsigned n = columns ? columns->count : 0;
    if (n != (formats ? formats->count : 0)) {
        warning("query:CqlBadColNum2", {"CQL", title});
        return boolResult(false);
    }

    std::vector<ChosenColumn> chosen(n);
    std::vector<const QueryType *> types(n);
    std::vector<const char *> names(n), specs(n);
    std::vector<CQL_Value> cells(n);
    for (unsigned i = 0; i < n; ++i) {
        const CQL_ListElement *name = elementAt(columns, i);
        if (!isString(name)) {
            warning("query:CqlBadType2", {"CQL", "string", title});
            return boolResult(false);
        }
        ChosenColumn &c = chosen[i];
        c.column = tables::Column(table, stringOf(name));
        if (!c.column.exists()) {
            warning("query:CqlBadCol2", {"CQL", stringOf(name), title});
            return boolResult(false);
        }
        const CQL_ListElement *spec = elementAt(formats, i);
        if (!isString(spec)) {
            warning("query:CqlBadType2", {"CQL", "string", title});
            return boolResult(false);
        }
        c.cqlType = c.column.type();
        c.valueType = tables::valueType(c.cqlType);
        types[i] = c.valueType;
        names[i] = stringOf(name);
        specs[i] = stringOf(spec);
    }

    QueryTable *t = QueryTable_Create(title, static_cast<int>(n), types.data(), names.data(), specs.data());
    DrawablePtr drawable = adoptDrawable(reinterpret_cast<QueryDrawable *>(t));
    if (!drawable) return boolResult(false);

    // A reference column the table lacks gives the rows no references.
    tables::Column refColumn;
    if (withReference) refColumn = tables::Column(table, a[first + 4].string());

    bool tooLong = false;
    tables::walkRows(table, [&](CQL_Cursor *row) {
        if (QueryTable_RowCount(t) >= QUERY_TABLE_MAX_ROWS) {
            tooLong = true;
            return false;
        }
        for (unsigned i = 0; i < n; ++i)
            cells[i] = tables::tableCell(chosen[i].cqlType, chosen[i].column.cell(row), chosen[i].holder);
        ReferencePtr ref(tables::rowReference(refColumn, row));
        QueryTable_AddRow(t, cells.data(), ref.release());
        return true;
    });
    if (tooLong) {
        warning("query:CqlTableLength", {"CQL", title, std::to_string(QUERY_TABLE_MAX_ROWS)});
        return boolResult(false);
    }

    if (report) {
        // The writer lays the table out and prints it now; a bad handle stops
        // the run (the table is destroyed on the way out).
        QueryReport_Table(a[0].integer(), drawable.get(), a[first + 4].integer(), 1);
    } else if (ResultView shown = currentResultView()) {
        shown.ops->addDrawable(shown.view, drawable.release(), "", nullptr);
    }
    return boolResult(true);
}

} // namespace

CQL_Value builtinTableCreate4(CQL_Expr **args) { return tableBuiltin(args, kNoReference); }
CQL_Value builtinTableCreate5(CQL_Expr **args) { return tableBuiltin(args, 0); }
CQL_Value builtinTableReport(CQL_Expr **args) { return tableBuiltin(args, kReportMode | kNoReference); }

CQL_Value builtinText(CQL_Expr *textExpr) {
    Argument text(textExpr);
    if (ResultView shown = currentResultView(); shown && !text.undefined() && text.string())
        shown.ops->addLabel(shown.view, text.string(), "", nullptr);
    cql_valueUnion = 0;
    return 0;
}

} // namespace query

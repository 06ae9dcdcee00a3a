// mif_forms.cpp - the MIF forms of the drawables that are not pictures: the
// table (a real MIF table in the report's table section, anchored in the
// text flow) and the text (a Body paragraph of the text flow).
#include "drawables/table.h"
#include "report/mif.h"
#include "platform/kernel.hpp"

#include <string>

namespace {

using query::mif::append;
using query::mif::appendf;

// One cell: its paragraph (with the tag when given, for the first cell of
// the heading and of the body) and its text.
void cell(QueryMifBuffer *b, const char *tag, const char *text) {
    append(b, "   <Cell\n"
              "    <CellContent\n"
              "     <Para \n");
    if (tag) appendf(b, "       <PgfTag `%s'>\n", tag);
    append(b, "      <ParaLine\n");
    QueryReport_MifString(b, text, -1);
    append(b, "      >\n"
              "     >\n"
              "    >\n"
              "   >\n");
}

void writeTable(QueryTable *table, QueryMifReport *r) {
    QueryDrawable *d = reinterpret_cast<QueryDrawable *>(table);
    const char *title = d->cls->label(d);
    const int columns = QueryTable_ColumnCount(table);
    QueryMifBuffer *b = r->tableFlow;
    if (columns < 1) {
        // A table without columns is its title alone: MIF has no table of
        // no columns.
        append(r->textFlow, "<Para <PgfTag `TableTitle'>\n <ParaLine \n");
        QueryReport_MifString(r->textFlow, title, -1);
        append(r->textFlow, ">>\n");
        return;
    }
    const int id = QueryReport_MifTableInsert(&r->common);

    // Points per character: 6 / frameScale, scaled down so that the table is
    // at most maxFrameWidth wide.
    double sum = 0;
    for (int i = 0; i < columns; ++i) sum += QueryTable_ColumnWidth(table, i);
    double f = r->frameScale / 6.0;
    if (sum > f * r->maxFrameWidth) f = sum / r->maxFrameWidth;

    append(b, "<Tbl\n");
    appendf(b, " <TblID %d>\n", id);
    append(b, " <TblTag `Format A'>\n");
    appendf(b, " <TblNumColumns %d>\n", columns);
    for (int i = 0; i < columns; ++i) appendf(b, " <TblColumnWidth %f pt>\n", QueryTable_ColumnWidth(table, i) / f);

    append(b, " <TblTitle \n"
              "  <TblTitleContent \n"
              "   <Para <PgfTag `TableTitle'>\n"
              "    <ParaLine\n");
    QueryReport_MifString(b, title, -1);
    append(b, "    >\n"
              "   >\n"
              "  >\n"
              " >\n");

    append(b, " <TblH \n  <Row \n");
    for (int i = 0; i < columns; ++i) cell(b, i == 0 ? "CellHeading" : nullptr, QueryTable_ColumnName(table, i));
    append(b, "  >\n >\n");

    // Body rows; a table without rows gets one empty row, as MIF tables
    // need a body row.
    append(b, " <TblBody \n");
    const int rows = QueryTable_RowCount(table);
    for (int row = 0; row < rows || (row == 0 && rows == 0); ++row) {
        append(b, "  <Row \n");
        for (int i = 0; i < columns; ++i)
            cell(b, row == 0 && i == 0 ? "CellBody" : nullptr, rows ? QueryTable_CellText(table, row, i) : "");
        append(b, "  >\n");
    }
    append(b, " >\n>\n");
}

}  // namespace

extern "C" int QueryTable_WriteMIF(QueryTable *table, QueryReport *report) {
    QueryMifReport *r = QueryReport_Mif(report);
    if (!table || !r) return 1;
    query::kernel::guard("QueryTable_WriteMIF", [&] { writeTable(table, r); });
    return 1;
}

extern "C" int QueryText_WriteMIF(QueryText *text, QueryReport *report) {
    QueryMifReport *r = QueryReport_Mif(report);
    if (!text || !r) return 1;
    append(r->textFlow, "<Para <PgfTag `Body'>\n");
    append(r->textFlow, " <ParaLine \n");
    QueryDrawable *d = reinterpret_cast<QueryDrawable *>(text);
    QueryReport_MifString(r->textFlow, d->cls->label(d), -1);
    append(r->textFlow, ">> \n");
    return 1;
}

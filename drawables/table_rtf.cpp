// table_rtf.cpp - the table drawable's RTF form: a real RTF table, with a
// title paragraph, a header row of the column names and one row per result.
//
// Cell widths are 150 twips a character, or less when the table would be
// wider than the report's text width. Rows are built in a buffer written in
// large blocks: a table may hold tens of thousands of rows.
#include "drawables/table.h"
#include "report/rtf.h"
#include "platform/kernel.hpp"

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

void writeTable(QueryTable *table, query::rtf::RtfReport *r) {
    QueryReport *report = &r->common;
    FILE *out = r->common.out;
    r->tableCount += 1;
    std::fprintf(out, "\\pard\\plain %s {\n", QueryReport_RtfStyle(report, "TableTitle", "\\nowidctlpar"));
    QueryDrawable *d = reinterpret_cast<QueryDrawable *>(table);
    QueryReport_RtfString(out, d->cls->label(d), -1);
    std::fputs("\\par }\n", out);

    const int columns = QueryTable_ColumnCount(table);
    if (columns == 0) return; // a row without cells is no table row
    long chars = 0;
    for (int i = 0; i < columns; ++i) chars += QueryTable_ColumnWidth(table, i);
    int perChar = 150;
    if (chars * 150 > r->textWidth) perChar = static_cast<int>(r->textWidth / chars);

    // The cell definitions are the same for every body row.
    std::string heading = std::string("\\trowd ") + QueryReport_RtfStyle(report, "TableHeader", "\\s1") + "\n";
    std::string body = std::string("\\trowd ") + QueryReport_RtfStyle(report, "TableCell", "\\s1") +
                       "\n\\clbrdrl\\brdrs\\brdrw15";
    long x = 0;
    for (int i = 0; i < columns; ++i) {
        x += static_cast<long>(QueryTable_ColumnWidth(table, i)) * perChar;
        const std::string cellx = std::to_string(x);
        heading += "\\clbrdrt\\brdrs\\brdrw30\\clbrdrb\\brdrs\\brdrw30\\clbrdrl\\brdrs\\brdrw30"
                   "\\clbrdrr\\brdrs\\brdrw30\\cellx" + cellx + " \n";
        body += "\\clbrdrb\\brdrs\\brdrw15\\clbrdrr\\brdrs\\brdrw15\\cellx" + cellx + " \n";
    }
    body += "{\n";

    std::string buffer = heading + "{\n";
    for (int i = 0; i < columns; ++i) {
        query::rtf::appendEscaped(buffer, QueryTable_ColumnName(table, i), -1);
        buffer += "\n\\cell \n";
    }
    buffer += "} \\row\n";
    const int rows = QueryTable_RowCount(table);
    for (int row = 0; row < rows; ++row) {
        buffer += body;
        for (int i = 0; i < columns; ++i) {
            query::rtf::appendEscaped(buffer, QueryTable_CellText(table, row, i), -1);
            buffer += "\n\\cell \n";
        }
        buffer += "} \\row\n";
        if (buffer.size() >= (1 << 17)) {
            std::fwrite(buffer.data(), 1, buffer.size(), out);
            buffer.clear();
        }
    }
    std::fwrite(buffer.data(), 1, buffer.size(), out);
}

}  // namespace

extern "C" int QueryTable_WriteRTF(QueryTable *table, QueryReport *report) {
    query::rtf::RtfReport *r = query::rtf::asRtf(report);
    if (!r || !r->common.out || !table) return 1;
    // Only memory can run out: the rows not yet written are left out, and the
    // guard says so.
    query::kernel::guard(__func__, [&] { writeTable(table, r); });
    return 1;
}

// bench_view - the CQL result view with a large index and a large table.
//
// An index of 10,000 lines and a table of 65,520 rows (three columns) shown
// in the lower pane of a real window (the offscreen platform unless
// QT_QPA_PLATFORM or DISPLAY says otherwise). Measured:
//   show:    picking the table's index line until the window has painted;
//   repaint: one screenful of the lower pane painted after scrolling to a
//            random place (median and worst of 50);
//   memory:  resident size added by the table and by showing it, per row.
// Painting should cost what is visible, not what exists.
//
// Usage: bench_view [rows]   (default 65520)
#include "core/views.h"
#include "drawables/table.h"
#include "values/types.h"
#include "views/cql_view.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollBar>
#include <QWidget>

#include "platform/toolkit/device.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

long residentKb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * 4;
}

} // namespace

int main(int argc, char **argv) {
    int rows = argc > 1 ? std::atoi(argv[1]) : QUERY_TABLE_MAX_ROWS;
    rows = std::clamp(rows, 1, QUERY_TABLE_MAX_ROWS);
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!WDraw_OpenDisplay(&argc, argv)) {
        std::fprintf(stderr, "bench_view: %s\n", WDraw_DisplayError());
        return 1;
    }
    void *tool[1] = {nullptr};
    Query_ToolInit(tool, nullptr);
    QueryCqlView *view = QueryCqlView_Create(nullptr, "bench");
    WDraw_ResizeWindow(static_cast<WDraw_Win *>(view->view.window), 900, 700);
    QueryView_Map(&view->view);
    QApplication::processEvents();

    double t0 = now();
    for (int i = 0; i < 9999; ++i)
        QueryCqlView_AddLabel(view, ("Index line " + std::to_string(i + 1)).c_str(), "note", nullptr);
    long before = residentKb();
    const QueryType *types[3] = {query_StringType, query_IntegerType, query_IntegerType};
    const char *names[3] = {"name", "loc", "complexity"};
    const char *widths[3] = {"24", "6", "4"};
    QueryTable *table = QueryTable_Create("A large table", 3, types, names, widths);
    for (int r = 0; r < rows; ++r) {
        std::string name = "function_" + std::to_string(r);
        CQL_Value values[3] = {CQL_FromPtr(name.c_str()), static_cast<CQL_Value>(r % 997),
                               static_cast<CQL_Value>(r % 31)};
        QueryTable_AddRow(table, values, nullptr);
    }
    long withTable = residentKb();
    QueryCqlView_AddDrawable(view, reinterpret_cast<QueryDrawable *>(table), "", nullptr);
    QueryCqlView_Show(view);
    QApplication::processEvents();
    double tIndex = now() - t0;

    auto *pane = dynamic_cast<QAbstractScrollArea *>(static_cast<query::toolkit::Window *>(view->itemWindow));
    double t1 = now();
    QueryCqlView_SelectItem(view, 10000);
    pane->viewport()->repaint();
    QApplication::processEvents();
    double tShow = now() - t1;
    long shown = residentKb();

    std::mt19937 random(7);
    std::vector<double> paints;
    QScrollBar *bar = pane->verticalScrollBar();
    for (int i = 0; i < 50; ++i) {
        bar->setValue(static_cast<int>(random() % static_cast<unsigned>(std::max(1, bar->maximum()))));
        QApplication::processEvents();
        double t = now();
        pane->viewport()->repaint();
        paints.push_back(now() - t);
    }
    std::sort(paints.begin(), paints.end());
    std::printf("index of 10000 lines added and drawn: %.1f ms\n", tIndex * 1000);
    std::printf("table of %d rows: picked and painted in %.1f ms\n", rows, tShow * 1000);
    std::printf("repaint of one screenful after scrolling: median %.2f ms, worst %.2f ms (50 runs)\n",
                paints[paints.size() / 2] * 1000, paints.back() * 1000);
    std::printf("memory: table %ld kB (%.0f bytes a row), showing it %ld kB (%.0f bytes a row)\n",
                withTable - before, (withTable - before) * 1024.0 / rows, shown - withTable,
                (shown - withTable) * 1024.0 / rows);
    WDraw_CloseDisplay();
    return 0;
}

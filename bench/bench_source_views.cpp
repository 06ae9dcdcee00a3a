// bench_source_views - the graph view and the module view in windows (the
// offscreen platform unless QT_QPA_PLATFORM or DISPLAY says otherwise).
//
// Graph: a random DAG of N nodes (default 3000, 1.5 links per node, each
// node a FilePosition) shown in the graph view, then laid out again for each
// of the three orderings; a click's reaction (current node, neighbourhood,
// current selection followed by the module view) on random nodes, median
// and worst of 200 (the first, which also loads the module, left out), the
// window painted each time; finding a node by its name (median and worst of
// 200 names).
// Module: a source file of L lines (default 230000, about 10 MB) loaded into
// the module view, and a position near its end selected (median of 5 each).
//
// Usage: bench_source_views [nodes [lines]]
#include "core/views.h"
#include "graph/graph.h"
#include "views/filepos.h"
#include "views/graph_view.h"
#include "views/module_view.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv) {
    int nodes = argc > 1 ? std::max(2, std::atoi(argv[1])) : 3000;
    int lines = argc > 2 ? std::max(1, std::atoi(argv[2])) : 230000;
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!WDraw_OpenDisplay(&argc, argv)) {
        std::fprintf(stderr, "bench_source_views: %s\n", WDraw_DisplayError());
        return 1;
    }
    void *tool[1] = {nullptr};
    Query_ToolInit(tool, nullptr);
    char dir[] = "/tmp/bench_source_views_XXXXXX";
    if (!mkdtemp(dir)) return 1;
    std::string module = std::string(dir) + "/big.c";
    {
        std::ofstream out(module);
        for (int i = 0; i < lines; ++i) out << "    total += compute(n, " << i << "); /* line " << i + 1 << " */\n";
    }

    QueryGraphView *gv = QueryGraphView_Create(nullptr, "bench graph");
    QueryModuleView *mv = QueryModuleView_Create(nullptr, "bench module");
    WDraw_ResizeWindow(static_cast<WDraw_Win *>(gv->view.window), 900, 700);
    WDraw_ResizeWindow(static_cast<WDraw_Win *>(mv->view.window), 800, 600);
    QueryView_Map(&gv->view);
    QueryView_Map(&mv->view);
    QApplication::processEvents();

    std::mt19937 rng(7);
    QueryGraph *g = QueryGraph_Create("bench");
    for (int k = 1; k <= nodes; ++k) {
        int line = static_cast<int>(rng() % static_cast<unsigned>(lines));
        CQL_Value fp = Query_FilePositionMake("big.c", line * 40, line * 40 + 30);
        QueryReference *r = QueryReference_Create(fp, query_FilePositionType);
        query_FilePositionType->free(fp);
        QueryGraphNode_Create(g, k, ("node_" + std::to_string(k)).c_str(), k % 3, r);
        QueryReference_Destroy(r);
    }
    for (int i = 0; i < nodes * 3 / 2; ++i) {
        int a = 1 + static_cast<int>(rng() % static_cast<unsigned>(nodes)),
            b = 1 + static_cast<int>(rng() % static_cast<unsigned>(nodes));
        if (a == b) continue;
        if (a > b) std::swap(a, b);
        QueryGraphLink_Create(g, QueryGraphNode_Get(g, a), QueryGraphNode_Get(g, b));
    }
    QueryModuleView_SetDirectory(mv, dir);

    double t0 = now();
    QueryGraphView_LoadGraph(gv, g);
    QApplication::processEvents();
    std::printf("graph of %d nodes shown:           %8.1f ms\n", nodes, (now() - t0) * 1000);
    const char *names[] = {"roots", "optimize", "leaves"};
    for (int mode : {2, 1, 0}) {
        t0 = now();
        QueryGraphView_SetOptimizeMode(gv, mode);
        QApplication::processEvents();
        std::printf("laid out again (%-8s):          %8.1f ms\n", names[mode], (now() - t0) * 1000);
    }
    std::vector<double> clicks, handled;
    for (int i = 0; i < 201; ++i) {
        QueryGraphNode *n = g->nodes.items[rng() % static_cast<unsigned>(g->nodes.count)];
        t0 = now();
        QueryGraphView_SelectNode(gv, n);
        double h = (now() - t0) * 1000;
        QApplication::processEvents();
        if (i == 0) continue; // the first click loads the module too
        handled.push_back(h);
        clicks.push_back((now() - t0) * 1000);
    }
    std::printf("click handled, before painting:    %8.1f ms (median)\n", median(handled));
    std::printf("click reaction (median / worst):   %8.1f / %.1f ms\n", median(clicks),
                *std::max_element(clicks.begin(), clicks.end()));

    std::vector<double> finds, findsHandled;
    for (int i = 0; i < 200; ++i) {
        std::string name = "node_" + std::to_string(1 + rng() % static_cast<unsigned>(nodes));
        t0 = now();
        QueryGraphView_FindName(gv, name.c_str());
        findsHandled.push_back((now() - t0) * 1000);
        QApplication::processEvents();
        finds.push_back((now() - t0) * 1000);
    }
    std::printf("find handled, before painting:     %8.1f ms (median)\n", median(findsHandled));
    std::printf("find by name (median / worst):     %8.1f / %.1f ms\n", median(finds),
                *std::max_element(finds.begin(), finds.end()));

    std::vector<double> loads, selects;
    for (int i = 0; i < 5; ++i) {
        QueryModuleView_Load(mv, nullptr);
        t0 = now();
        QueryModuleView_Load(mv, "big.c");
        QApplication::processEvents();
        loads.push_back((now() - t0) * 1000);
        CQL_Value fp = Query_FilePositionMake("big.c", (lines - 10 - i) * 40, (lines - 10 - i) * 40 + 25);
        QueryReference *r = QueryReference_Create(fp, query_FilePositionType);
        query_FilePositionType->free(fp);
        t0 = now();
        QueryModuleView_SetModuleSelection(mv, r);
        QApplication::processEvents();
        selects.push_back((now() - t0) * 1000);
        QueryReference_Destroy(r);
    }
    std::printf("module of %d lines (%.1f MB) loaded (median): %7.1f ms\n", lines,
                static_cast<double>(std::ifstream(module, std::ios::ate | std::ios::binary).tellg()) / 1e6,
                median(loads));
    std::printf("position selected (median):        %8.1f ms\n", median(selects));

    QueryGraphView_Destroy(gv);
    QueryModuleView_Destroy(mv);
    WDraw_CloseDisplay();
    unlink(module.c_str());
    rmdir(dir);
    return 0;
}

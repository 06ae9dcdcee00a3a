// bench_module_view - the module view at size, in a window (the offscreen
// platform unless QT_QPA_PLATFORM or DISPLAY says otherwise).
//
// Two modules: a source file of about 10 MB (230,000 lines of C) and a file
// of 5,000,000 empty lines. For each: the time to show it (loaded and the
// window painted), to select a position near its end (the line scrolled to
// and painted), to go to a line by number and to search forward for a word
// near its end from the top (each time the window painted again, at once,
// besides what the event loop paints); medians of R runs (default 5), and the peak
// memory of the process. One module per run, so that each peak is its own:
//
//   bench_module_view source|empty [R]
#include "views/filepos.h"
#include "views/module_view.h"

#include <QApplication>
#include <QWidget>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

long peakKilobytes() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

void select(QueryModuleView *v, const char *module, int start, int stop) {
    CQL_Value fp = Query_FilePositionMake(module, start, stop);
    QueryReference *r = QueryReference_Create(fp, query_FilePositionType);
    query_FilePositionType->free(fp);
    QueryModuleView_SetModuleSelection(v, r);
    QueryReference_Destroy(r);
}

} // namespace

int main(int argc, char **argv) {
    const bool empty = argc > 1 && std::strcmp(argv[1], "empty") == 0;
    if (argc < 2 || (!empty && std::strcmp(argv[1], "source") != 0)) {
        std::fprintf(stderr, "usage: bench_module_view source|empty [runs]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!WDraw_OpenDisplay(&argc, argv)) {
        std::fprintf(stderr, "bench_module_view: %s\n", WDraw_DisplayError());
        return 1;
    }
    void *tool[1] = {nullptr};
    Query_ToolInit(tool, nullptr);
    char dir[] = "/tmp/bench_module_view_XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const char *name = empty ? "empty.c" : "big.c";
    const std::string module = std::string(dir) + "/" + name;
    // Lines, their starts (of the lines the runs select) and the word searched.
    std::vector<int> starts;
    int lines = 0;
    {
        std::ofstream out(module, std::ios::binary);
        if (empty) {
            lines = 5000000;
            out << std::string(static_cast<size_t>(lines), '\n');
            for (int i = 0; i < runs; ++i) starts.push_back(lines - 10 - i);
        } else {
            lines = 230000;
            long at = 0;
            for (int i = 0; i < lines; ++i) {
                std::string line = "    total += compute(n, " + std::to_string(i) + "); /* line " +
                                   std::to_string(i + 1) + " */\n";
                if (i >= lines - 10 - runs && i < lines - 10) starts.push_back(static_cast<int>(at));
                at += static_cast<long>(line.size());
                out << line;
            }
            out << "int lastWord;\n";
            std::reverse(starts.begin(), starts.end());
        }
    }
    const double megabytes = static_cast<double>(std::ifstream(module, std::ios::ate | std::ios::binary).tellg()) /
                             1e6;

    QueryModuleView *mv = QueryModuleView_Create(nullptr, "bench module");
    WDraw_ResizeWindow(static_cast<WDraw_Win *>(mv->view.window), 800, 600);
    QueryView_Map(&mv->view);
    QApplication::processEvents();
    QueryModuleView_SetDirectory(mv, dir);
    auto *window = static_cast<QWidget *>(WDraw_NativeWidget(static_cast<WDraw_Win *>(mv->view.window)));
    if (!window) return 1;
    auto shown = [window] {
        QApplication::processEvents();
        window->repaint();
    };

    std::vector<double> loads, selects, gotos, searches;
    for (int i = 0; i < runs; ++i) {
        QueryModuleView_Load(mv, nullptr);
        QApplication::processEvents();
        double t0 = now();
        if (!QueryModuleView_Load(mv, name)) return 1;
        shown();
        loads.push_back((now() - t0) * 1000);

        // A position near the end: a range in a line of the source, the
        // empty line itself in the file of empty lines.
        const int at = starts[static_cast<size_t>(i)];
        t0 = now();
        select(mv, name, at, empty ? at : at + 25);
        shown();
        selects.push_back((now() - t0) * 1000);

        t0 = now();
        QueryModuleView_GotoLine(mv, lines / 2 + i);
        shown();
        gotos.push_back((now() - t0) * 1000);

        if (!empty) {
            QueryModuleView_GotoLine(mv, 1);
            QApplication::processEvents();
            t0 = now();
            QueryModuleView_Search(mv, "lastword", 1);
            shown();
            searches.push_back((now() - t0) * 1000);
        }
    }
    std::printf("module: %d %s lines, %.1f MB; medians of %d runs\n", lines, empty ? "empty" : "source", megabytes,
                runs);
    std::printf("  shown (loaded and painted): %8.1f ms\n", median(loads));
    std::printf("  position selected:          %8.1f ms\n", median(selects));
    std::printf("  line by number:             %8.1f ms\n", median(gotos));
    if (!searches.empty()) std::printf("  search to the last line:    %8.1f ms\n", median(searches));
    std::printf("  peak memory:                %8.1f MB\n", static_cast<double>(peakKilobytes()) / 1024);

    QueryModuleView_Destroy(mv);
    WDraw_CloseDisplay();
    unlink(module.c_str());
    rmdir(dir);
    return 0;
}

// chart_fixture.h - what the chart drawable tests share: known label fonts
// on screen and in print, a canvas on a recording device, the PostScript
// text of a drawable, and item data that counts its copies and frees.
#ifndef QUERY_TESTS_DRAWABLES_CHART_FIXTURE_H
#define QUERY_TESTS_DRAWABLES_CHART_FIXTURE_H

#include "drawables/drawable.h"
#include "platform/toolkit/device.hpp"
#include "platform/toolkit/recording.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace charttest {

// Label fonts: screen 6 wide and 10 high (ascent 8), print 7 wide and 12
// high (ascent 9, descent 3).
class Chart : public ::testing::Test {
protected:
    void SetUp() override {
        QueryDraw_Terminate();
        QueryDraw_Init(&display);
        savedView = query_view_fonts[QUERY_FONT_LABEL];
        Query_PrintFonts(); // read now, so that the metrics set below stay
        savedPrint = query_print_fonts[QUERY_FONT_LABEL];
        QueryFontMetrics &v = query_view_fonts[QUERY_FONT_LABEL];
        v.name = "X", v.size = 10, v.ascent = 8, v.descent = 2, v.charWidth = 6;
        QueryFontMetrics &p = query_print_fonts[QUERY_FONT_LABEL];
        p.name = "Courier", p.size = 12, p.ascent = 9, p.descent = 3, p.charWidth = 7;
        canvas = GraphX_Create();
        GraphX_AttachWidget(canvas, &window, 1, 1, 1);
    }
    void TearDown() override {
        GraphX_Destroy(canvas);
        query_view_fonts[QUERY_FONT_LABEL] = savedView;
        query_print_fonts[QUERY_FONT_LABEL] = savedPrint;
        QueryDraw_Terminate();
    }

    // Draws d on a fresh canvas and returns what painting it records, in
    // canvas coordinates: the charts keep margins of 5 (horizontal) and 3
    // (vertical), which printing the world at (-5, -3) takes off again.
    std::string drawn(QueryDrawable *d) {
        GraphX_Clear(canvas);
        d->cls->draw(d, canvas);
        query::toolkit::RecordingDevice dev;
        GraphX_Print(canvas, &dev, -5, -3);
        return dev.dump();
    }

    // Item elements belong to their drawable: the canvas forgets them before
    // the drawable goes, as every host does.
    void destroy(QueryDrawable *d) {
        GraphX_Clear(canvas);
        d->cls->destroy(d);
    }

    static std::string printed(QueryDrawable *d) {
        FILE *f = std::tmpfile();
        d->cls->printPS(d, f);
        std::fflush(f);
        std::rewind(f);
        std::string out;
        for (int c; (c = std::fgetc(f)) != EOF;) out += static_cast<char>(c);
        std::fclose(f);
        return out;
    }

    static int layoutFor(QueryDrawable *d, QueryFontMetrics *fonts, int rect[4]) {
        rect[0] = rect[1] = rect[2] = rect[3] = 0;
        return d->cls->layout(d, rect, fonts, 0);
    }

    query::toolkit::RecordingDevice display;
    query::toolkit::RecordingDevice screen;
    query::toolkit::OffscreenWindow window{&screen, 800, 600};
    GraphX_Tree *canvas = nullptr;
    QueryFontMetrics savedView{}, savedPrint{};
};

// Item data for callback tests: every live datum is a heap int; copies and
// frees of data are counted (items without data are given back as NULL,
// which is not counted) so a test can see that each is given back once.
struct DataLedger {
    int copies = 0;
    int frees = 0;
    std::vector<int *> made;

    void *make(int v) {
        int *p = new int(v);
        made.push_back(p);
        return p;
    }
    static void *copy(QueryDrawable *, void *ledger, void *data) {
        auto *l = static_cast<DataLedger *>(ledger);
        ++l->copies;
        return data ? new int(*static_cast<int *>(data) + 1000) : nullptr;
    }
    static void free(QueryDrawable *, void *ledger, void *data) {
        if (data) ++static_cast<DataLedger *>(ledger)->frees;
        delete static_cast<int *>(data);
    }
    void install(QueryDrawable *d) { QueryDrawable_SetDataCallback(d, copy, free, this); }
};

// The lines of `text` that contain `word`.
inline std::vector<std::string> linesWith(const std::string &text, const std::string &word) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (line.find(word) != std::string::npos) out.push_back(line);
        at = end + 1;
    }
    return out;
}

} // namespace charttest

#endif

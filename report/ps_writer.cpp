// ps_writer.cpp - the PostScript report writer.
//
// The writer stacks items (title, headings, paragraphs, tables, charts,
// graphs) down A4 pages: each item is laid out for the room left on the page,
// split into pieces when it does not fit, and every piece is placed and shrunk
// by Query_StartPSItem. Paragraph text is collected until the paragraph ends
// and then set as one text drawable.
#include "report/postscript.h"

#include "platform/kernel/messages.h"
#include "drawables/target.h"
#include "drawables/text.h"
#include "report/ps_document.hpp"
#include "report/ps_writer.hpp"
#include "report/report.h"
#include "platform/kernel.hpp"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

using query::ps::commentText;
using query::ps::kGap;
using query::ps::kPortraitHeight;
using query::ps::kPortraitWidth;

namespace {

struct PSState {
    std::string fileName;
    std::string paragraphText;
    bool pageLandscape = false; // the orientation of the items on the current page
};

// Standard layout: the common part is the record's first field.
struct PSReport {
    QueryReport common;
    PSState *state;
};
static_assert(std::is_standard_layout_v<PSReport>);
static_assert(offsetof(PSReport, common) == 0);

PSReport *asPS(QueryReport *r) { return reinterpret_cast<PSReport *>(r); }

// The writer's operations run under the C face's guard.
template <class F> void guarded(F &&body) { query::kernel::guard("PostScript", body); }

void destroyReport(PSReport *r) {
    delete r->state;
    delete r;
}

// Items of the two orientations never share a page: portrait items are
// stacked down the page and landscape items across it, so they would be
// drawn over one another. A change of orientation starts a new page.
void takeOrientation(QueryReport *r, int landscape) {
    PSState &s = *asPS(r)->state;
    if (r->pageY > 0 && (landscape != 0) != s.pageLandscape) {
        Query_PSNewPage(r->out, &r->pageNumber);
        r->pageY = 0;
    }
    s.pageLandscape = landscape != 0;
}

// Prints the piece `d` was last laid out to (extent rect) as the next item
// of the pages: placed, shrunk to the page and moved to a new page as
// Query_StartPSItem decides.
void printPiece(FILE *out, QueryDrawable *d, const int rect[4], int landscape, int separateScale, int *pageNumber,
                int *pageY) {
    Query_StartPSItem(out, landscape, separateScale, rect, pageNumber, pageY);
    d->cls->printPS(d, out);
    Query_StopPSItem(out, 0);
}

// Lays out `d` and prints it piece by piece: for the room left on the page
// (area NULL), or whole in an area of area[0] x area[1] (a graph, which the
// placement shrinks to the page).
void placeItem(QueryReport *r, QueryDrawable *d, int landscape, int separateScale, const int *area = nullptr) {
    takeOrientation(r, landscape);
    int mode = area ? 0 : 1;
    for (;;) {
        int rect[4] = {0, 0, 0, 0};
        if (area) {
            rect[2] = area[0];
            rect[3] = area[1];
        } else if (landscape) {
            rect[2] = 700;
            rect[3] = r->pageY + kGap < 500 ? 500 - kGap - r->pageY : 0;
        } else {
            rect[2] = kPortraitWidth;
            rect[3] = r->pageY + kGap < kPortraitHeight ? kPortraitHeight - kGap - r->pageY : 0;
        }
        int result = d->cls->layout(d, rect, Query_PrintFonts(), mode);
        if ((result & QUERY_LAYOUT_NEWPAGE) && r->pageY != 0) {
            Query_PSNewPage(r->out, &r->pageNumber);
            r->pageY = 0;
            continue;
        }
        result &= ~QUERY_LAYOUT_NEWPAGE;
        printPiece(r->out, d, rect, landscape, separateScale, &r->pageNumber, &r->pageY);
        mode = 2;
        if (result == 0 || area) break;
    }
}

void placeText(QueryReport *r, const char *text, int isBody) {
    std::unique_ptr<QueryText, void (*)(QueryText *)> t(QueryText_Create(text, 1.2f, isBody), QueryText_Destroy);
    if (t) placeItem(r, reinterpret_cast<QueryDrawable *>(t.get()), 0, 0);
}

void psEnd(QueryReport *r) {
    PSReport *ps = asPS(r);
    if (r->out) {
        Query_EndPS(r->out, r->pageNumber);
        QueryReport_FileClose(r->out, ps->state->fileName.c_str());
        r->out = nullptr;
    }
    destroyReport(ps);
}

void psSectionStart(QueryReport *r, const char *title, const char *) {
    guarded([&] {
        std::string numbers;
        for (int i = 0; i <= r->sectionDepth; ++i) numbers += std::to_string(r->sectionNumbers[i]) + ".";
        std::string heading = numbers + " " + (title ? title : "");
        std::fprintf(r->out, "%% begin chapter %s\n", commentText(heading.c_str()).c_str());
        placeText(r, heading.c_str(), 0);
    });
}

void psSectionEnd(QueryReport *) {}

void psNewPage(QueryReport *r) {
    Query_PSNewPage(r->out, &r->pageNumber);
    r->pageY = 0;
}

void psAnchor(QueryReport *, const char *) {}

void psParagraphStart(QueryReport *r, const char *text, const char *) {
    guarded([&] {
        std::string &p = asPS(r)->state->paragraphText;
        p.clear();
        p += text ? text : "";
    });
}

void psParagraphCont(QueryReport *r, const char *text) {
    guarded([&] { asPS(r)->state->paragraphText += text ? text : ""; });
}

void psParagraphLink(QueryReport *r, const char *text, const char *) {
    guarded([&] { asPS(r)->state->paragraphText += text ? text : ""; });
}

void psParagraphEnd(QueryReport *r) {
    std::string text;
    text.swap(asPS(r)->state->paragraphText);
    placeText(r, text.c_str(), 1);
}

void psTable(QueryReport *r, QueryDrawable *d, int landscape, int separateScale) {
    placeItem(r, d, landscape, separateScale);
}

// A graph is a drawable placed as any other, laid out whole at its natural
// size (the placement shrinks it to the page); a landscape graph has its
// page to itself.
void psGraph(QueryReport *r, QueryGraph *g, const char *, int landscape, int separateScale) {
    auto freshPage = [&] {
        if (landscape == 1 && r->pageY > 0) {
            r->pageY = 0;
            Query_PSNewPage(r->out, &r->pageNumber);
        }
    };
    takeOrientation(r, landscape);
    freshPage();
    placeItem(r, reinterpret_cast<QueryDrawable *>(g), landscape, separateScale, query::ps::kWholeArea);
    freshPage();
}

const QueryReportWriter kPSWriter = {
    "ps",           psEnd,           psSectionStart,  psSectionEnd,   psNewPage, psAnchor,
    psParagraphStart, psParagraphCont, psParagraphLink, psParagraphEnd, psTable,   psTable,
    psGraph,
};

} // namespace

extern "C" QueryReport *QueryReport_CreatePS(const char *fileName, const char *title) {
    return query::kernel::guard<QueryReport *>("QueryReport_CreatePS", nullptr, [&]() -> QueryReport * {
        PSReport *r = new PSReport{};
        try {
            r->state = new PSState;
            r->state->fileName = fileName ? fileName : "";
            r->state->paragraphText.reserve(256);
        } catch (...) {
            destroyReport(r);
            throw;
        }
        QueryReport_Init(&r->common, &kPSWriter);
        r->common.out = QueryReport_FileOpenWrite(fileName);
        if (!r->common.out) {
            destroyReport(r);
            return nullptr;
        }
        r->common.pageNumber = 0;
        Query_StartPS(r->common.out, title ? title : "Query Report", 0);
        Query_PSNewPage(r->common.out, &r->common.pageNumber);
        if (title) placeText(&r->common, title, 0);
        return &r->common;
    });
}

extern "C" void QueryTarget_PlacePS(QueryDrawable *d, FILE *out, int width, int height, int landscape,
                                    int separateScale, int *pageNumber, int *pageY) {
    if (!d || !out) return;
    int rect[4] = {0, 0, width, height};
    d->cls->layout(d, rect, Query_PrintFonts(), 0);
    printPiece(out, d, rect, landscape, separateScale, pageNumber, pageY);
}

namespace query::ps {

void placeItem(QueryReport *r, QueryDrawable *d, int landscape, int separateScale) {
    ::placeItem(r, d, landscape, separateScale);
}

}  // namespace query::ps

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
#include "report/tiles.hpp"
#include "platform/kernel.hpp"
#include "platform/kernel/messages.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

#include <unistd.h>

using query::ps::commentText;
using query::ps::kGap;
using query::ps::kPortraitHeight;
using query::ps::kPortraitWidth;

namespace {

// A heading just placed, kept with what follows it: where its PostScript
// starts in the output and the page state before it, and how to place it
// again (in the orientation of what follows).
struct KeptHeading {
    bool active = false;
    long offset = 0;
    int pageNumber = 0, pageY = 0;
    bool pageLandscape = false;
    bool withParagraph = false; // the heading's first paragraph moves with it too
    std::function<void(int landscape)> place;
};

struct PSState {
    std::string fileName;
    KeptHeading heading; // the last item placed, when it is a heading
    std::string paragraphText;
    bool pageLandscape = false;      // the orientation of the items on the current page
    bool turnLandscapePages = false; // PostScript made for PDF: landscape pages open upright
    bool colour = false;             // charts in the palette's colours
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
template <class F>
void guarded(F &&body) {
    query::kernel::guard("PostScript", body);
}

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
                int *pageY, bool mayBreak = true) {
    query::ps::startItem(out, landscape, separateScale, rect, pageNumber, pageY, mayBreak);
    d->cls->printPS(d, out);
    Query_StopPSItem(out, 0);
}

// Whether Query_StartPSItem would start a new page before a piece of
// extent rect: the piece does not fit in the room left and would be shrunk
// more than to the page's width (or would shrink alone, with separate
// scales).
bool breaksBefore(const QueryReport *r, const int rect[4], int landscape, int separateScale) {
    if (r->pageY <= 0) return false;
    const float W = static_cast<float>(rect[0] + rect[2]), H = static_cast<float>(rect[1] + rect[3]);
    const float PW = landscape ? 700.0f : 500.0f, PH = landscape ? 500.0f : 700.0f;
    const float sx = W > PW ? PW / W : 1.0f;
    const float R = PH - kGap - static_cast<float>(r->pageY);
    const float k = (H > 0 && R < H) ? R / H : 1.0f;
    return H <= 0 || k < (separateScale == 0 ? sx : 1.0f);
}

// Moves the heading placed just before to the top of a new page, in the
// given orientation, when what follows it is about to start that page: the
// heading's PostScript is cut from the output and the page state restored.
// False when there is no such heading or the output cannot be cut back.
bool moveHeadingOn(QueryReport *r, KeptHeading &h, int landscape) {
    if (!h.active) return false;
    h.active = false;
    if (std::fflush(r->out) != 0 || ftruncate(fileno(r->out), h.offset) != 0 ||
        std::fseek(r->out, h.offset, SEEK_SET) != 0)
        return false;
    r->pageNumber = h.pageNumber;
    r->pageY = h.pageY;
    asPS(r)->state->pageLandscape = h.pageLandscape;
    // A heading at the top of its page stays on it, turned with what follows.
    if (r->pageY > 0) Query_PSNewPage(r->out, &r->pageNumber);
    r->pageY = 0;
    asPS(r)->state->pageLandscape = landscape != 0;
    h.place(landscape);
    asPS(r)->state->heading.active = false;
    return true;
}

// Lays out `d` and prints it piece by piece: for the room left on the page
// (area NULL), or whole in an area of area[0] x area[1] (a graph, which the
// placement shrinks to the page). `ownPage`: the item starts a page (a
// landscape graph). A heading placed just before moves with the item when
// the item's first piece starts a new page, so no heading ends a page.
void placeItem(QueryReport *r, QueryDrawable *d, int landscape, int separateScale, const int *area = nullptr,
               bool ownPage = false) {
    query::ps::ColourScope colours(asPS(r)->state->colour);
    KeptHeading before;
    std::swap(before, asPS(r)->state->heading);
    const bool turns = r->pageY > 0 && (landscape != 0) != asPS(r)->state->pageLandscape;
    // A graph whose heading moved onto its page is shrunk to the room below
    // the heading rather than moving on alone.
    bool headingMoved = false;
    if ((turns || (ownPage && r->pageY > 0)) && moveHeadingOn(r, before, landscape)) {
        headingMoved = true; // the heading now starts the page, in the item's orientation
    } else {
        takeOrientation(r, landscape);
        if (ownPage && r->pageY > 0) {
            r->pageY = 0;
            Query_PSNewPage(r->out, &r->pageNumber);
        }
    }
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
        if (mode != 2 && before.active && before.pageY > 0 &&
            (((result & QUERY_LAYOUT_NEWPAGE) && r->pageY != 0) ||
             breaksBefore(r, rect, landscape, separateScale))) {
            if (moveHeadingOn(r, before, landscape)) {
                headingMoved = true;
                continue;
            }
        }
        before.active = false;
        if ((result & QUERY_LAYOUT_NEWPAGE) && r->pageY != 0) {
            Query_PSNewPage(r->out, &r->pageNumber);
            r->pageY = 0;
            continue;
        }
        result &= ~QUERY_LAYOUT_NEWPAGE;
        printPiece(r->out, d, rect, landscape, separateScale, &r->pageNumber, &r->pageY, !(headingMoved && area));
        // The page the piece went on is shown turned a quarter clockwise, so
        // that its landscape items read upright in a PDF viewer.
        if (landscape && asPS(r)->state->turnLandscapePages)
            std::fprintf(r->out, "[ {ThisPage} << /Rotate 90 >> /PUT pdfmark\n");
        mode = 2;
        if (result == 0 || area) break;
    }
}

// Places a heading, with its comment line, that a new page never separates
// from what follows it. Headings in a row move together: the kept record
// then starts at the first of them and places them all again. A heading
// that itself starts a new page takes the headings before it along.
void placeHeading(QueryReport *r, const std::string &comment, QueryDrawable *d, int landscape,
                  const std::function<void(int)> &again) {
    PSState &s = *asPS(r)->state;
    KeptHeading prev;
    std::swap(prev, s.heading);
    // A heading with its paragraph before this one stays where it is.
    if (prev.withParagraph) prev.active = false;
    KeptHeading h;
    if (prev.active) {
        h = prev;
        h.place = [first = prev.place, again](int turned) {
            first(turned);
            again(turned);
        };
    } else {
        h.offset = std::ftell(r->out);
        h.pageNumber = r->pageNumber;
        h.pageY = r->pageY;
        h.pageLandscape = s.pageLandscape;
        h.place = again;
    }
    const int pageBefore = r->pageNumber;
    std::fputs(comment.c_str(), r->out);
    placeItem(r, d, landscape, 0);
    // (Not when the first of them already starts its page: the headings
    // then need more than a page, and stay where they are.)
    if (prev.active && r->pageNumber != pageBefore && h.pageY > 0) {
        KeptHeading all = h;
        all.active = true;
        if (moveHeadingOn(r, all, landscape)) {
            // All of them now start the new page; kept for what follows.
            h.offset = -1;
        }
    }
    if (h.offset >= 0 && (prev.active || r->pageNumber == h.pageNumber)) {
        h.active = true;
        s.heading = std::move(h);
    }
}

void placeText(QueryReport *r, const char *text, int isBody, int landscape = 0) {
    std::unique_ptr<QueryText, void (*)(QueryText *)> t(QueryText_Create(text, 1.2f, isBody), QueryText_Destroy);
    if (t) placeItem(r, reinterpret_cast<QueryDrawable *>(t.get()), landscape, 0);
}

// Places the first paragraph after a kept heading (by `place`) so that the
// two stay together with what follows (a heading and its row count go on a
// landscape graph's page): when the paragraph fits below the heading, the
// kept record grows to hold it, and `again` places it anew after the
// heading. A later paragraph, or one that runs onto the next page, ends the
// keeping.
void placeKeptParagraph(QueryReport *r, const std::function<void(int)> &again, const std::function<void()> &place) {
    PSState &s = *asPS(r)->state;
    KeptHeading prev = s.heading;
    const int page = r->pageNumber;
    place();
    if (!prev.active || prev.withParagraph || r->pageNumber != page || s.heading.active) return;
    prev.withParagraph = true;
    prev.place = [first = prev.place, again](int turned) {
        first(turned);
        again(turned);
    };
    s.heading = std::move(prev);
}

void placeParagraphText(QueryReport *r, const std::string &text, int landscape) {
    placeText(r, text.c_str(), 1, landscape);
}

// A heading of the report: "% begin chapter" and its text.
void placeHeadingText(QueryReport *r, const std::string &heading, int landscape) {
    std::unique_ptr<QueryText, void (*)(QueryText *)> t(QueryText_Create(heading.c_str(), 1.2f, 0),
                                                        QueryText_Destroy);
    if (!t) return;
    placeHeading(r, "% begin chapter " + commentText(heading.c_str()) + "\n",
                 reinterpret_cast<QueryDrawable *>(t.get()), landscape,
                 [r, heading](int turned) { placeHeadingText(r, heading, turned); });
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
        placeHeadingText(r, heading, 0);
    });
}

void psSectionEnd(QueryReport *) {}

// A page that holds nothing yet (a report's first page without a title, or
// the page after a landscape graph, which ends its own) is the new page.
void psNewPage(QueryReport *r) {
    if (r->pageY == 0) return;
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
    guarded([&] {
        std::string text;
        text.swap(asPS(r)->state->paragraphText);
        placeKeptParagraph(
            r, [r, text](int turned) { placeParagraphText(r, text, turned); },
            [&] { placeParagraphText(r, text, 0); });
    });
}

void psTable(QueryReport *r, QueryDrawable *d, int landscape, int separateScale) {
    placeItem(r, d, landscape, separateScale);
}

// A graph is a drawable placed as any other, laid out whole at its natural
// size (the placement shrinks it to the page); a landscape graph has its
// page to itself.
// Prints a graph too large to be fitted to a page with labels of at least
// `minLabel` points: at that scale (never above 1), in page tiles in reading
// order, each headed by the graph's name and its row and column of the
// whole, and overlapping its neighbours by 20 points. False when fitting
// keeps the labels large enough (the graph is then placed as any other).
bool printTiles(QueryReport *r, QueryDrawable *d, int landscape, double minLabel) {
    int rect[4] = {0, 0, query::ps::kWholeArea[0], query::ps::kWholeArea[1]};
    d->cls->layout(d, rect, Query_PrintFonts(), 0);
    const double W = rect[0] + rect[2], H = rect[1] + rect[3];
    const double PH = landscape ? 500 : 700;
    const double markRoom = 40;
    const query::tiles::Page page{landscape ? 700.0 : 500.0,
                                  PH,
                                  markRoom,
                                  20,
                                  1,
                                  static_cast<double>(Query_PrintFonts()[QUERY_FONT_LABEL].size)};
    query::tiles::Plan plan;
    if (!query::tiles::plan(W, H, page, minLabel, plan)) return false;
    const double k = plan.scale, tileW = plan.tileWidth, tileH = plan.tileHeight;
    const int rows = plan.rows, cols = plan.columns;
    const char *name = d->cls->label(d);
    const std::string title = name ? name : "";
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            if (r->pageY > 0) {
                Query_PSNewPage(r->out, &r->pageNumber);
                r->pageY = 0;
            }
            const std::string mark = query::tiles::mark(title, plan, row + 1, col + 1);
            placeText(r, mark.c_str(), 0, landscape);
            const double tx = plan.left(col), ty = plan.top(row);
            const int top = static_cast<int>(markRoom);
            std::fprintf(r->out, "%% tile %d %d of %d x %d\nsave\n", row + 1, col + 1, rows, cols);
            if (landscape) std::fprintf(r->out, "%d %d translate 90 rotate\n", top + 50, 50);
            else
                std::fprintf(r->out, "%d %d translate\n", 50, 750 - top);
            std::fprintf(r->out, "%.6f -%.6f scale\n%.3f %.3f translate\n", k, k, -tx, -ty);
            std::fprintf(
                r->out,
                "newpath %.3f %.3f moveto %.3f 0 rlineto 0 %.3f rlineto %.3f 0 rlineto closepath clip newpath\n", tx,
                ty, tileW, tileH, -tileW);
            {
                query::ps::ColourScope colours(asPS(r)->state->colour);
                d->cls->printPS(d, r->out);
            }
            std::fputs("restore\n", r->out);
            r->pageY = static_cast<int>(PH);
        }
    }
    Query_PSNewPage(r->out, &r->pageNumber);
    r->pageY = 0;
    return true;
}

void psGraph(QueryReport *r, QueryGraph *g, const char *, int landscape, int separateScale) {
    guarded([&] {
        const double minLabel = query::ps::graphMinimumLabel();
        if (minLabel > 0 && printTiles(r, reinterpret_cast<QueryDrawable *>(g), landscape, minLabel)) return;
        placeItem(r, reinterpret_cast<QueryDrawable *>(g), landscape, separateScale, query::ps::kWholeArea,
                  landscape == 1);
        if (landscape == 1 && r->pageY > 0) {
            r->pageY = 0;
            Query_PSNewPage(r->out, &r->pageNumber);
        }
    });
}

const QueryReportWriter kPSWriter = {
    "ps",
    psEnd,
    psSectionStart,
    psSectionEnd,
    psNewPage,
    psAnchor,
    psParagraphStart,
    psParagraphCont,
    psParagraphLink,
    psParagraphEnd,
    psTable,
    psTable,
    psGraph,
};

} // namespace

namespace query::ps {

QueryReport *createReport(const char *fileName, const char *title, bool colourByDefault, bool warn) {
    PSReport *r = new PSReport{};
    try {
        r->state = new PSState;
        r->state->fileName = fileName ? fileName : "";
        r->state->paragraphText.reserve(256);
        r->state->colour = chartColoursOption(colourByDefault, warn);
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
    if (r->state->colour) writeColourProlog(r->common.out);
    Query_PSNewPage(r->common.out, &r->common.pageNumber);
    if (title) placeText(&r->common, title, 0);
    return &r->common;
}

} // namespace query::ps

extern "C" QueryReport *QueryReport_CreatePS(const char *fileName, const char *title) {
    return query::kernel::guard<QueryReport *>("QueryReport_CreatePS", nullptr, [&]() -> QueryReport * {
        return query::ps::createReport(fileName, title, false, true);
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

void placeHeading(QueryReport *r, const std::string &comment, QueryDrawable *d, int landscape,
                  const std::function<void(int landscape)> &again) {
    ::placeHeading(r, comment, d, landscape, again);
}

void placeParagraph(QueryReport *r, const std::function<void(int landscape)> &again,
                    const std::function<void()> &place) {
    ::placeKeptParagraph(r, again, place);
}

bool headingKept(QueryReport *r) { return asPS(r)->state->heading.active; }

void turnLandscapePages(QueryReport *r) { asPS(r)->state->turnLandscapePages = true; }

} // namespace query::ps

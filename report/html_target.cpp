// html_target.cpp - the HTML target of the block vocabulary: a paragraph is
// an indented HTML paragraph, a table a real HTML table, both written to the
// report's current page. HTML is a flowing target (the browser sets the
// text); it takes no pictures (a drawable that is one becomes an EPS picture
// of its PostScript form, html.cpp).
//
// Captions stay unescaped (authors may put markup in a title); paragraph
// texts, heading names and cells are data and are escaped.
#include "drawables/block.h"

#include "drawables/target.h"
#include "report/html.h"

#include <cstdio>

namespace {

FILE *page(void *ctx) { return static_cast<QueryReport *>(ctx)->pageOut; }

int paged(void *) { return 0; }
const QueryFontMetrics *noFonts(void *) { return nullptr; }
void noLine(void *, const char *, int, int, const QueryFontMetrics *) {}

void paragraph(void *ctx, const char *text, int) {
    FILE *f = page(ctx);
    std::fputs("<UL><P>", f);
    QueryReport_HtmlString(f, text);
    std::fputs("</P></UL>\n", f);
}

// The table's opening, its caption and the start of the heading row.
void tableBegin(void *ctx, const QueryBlockTable *t) {
    FILE *f = page(ctx);
    std::fputs("<CENTER><TABLE ALIGN=ABSCENTER BORDER=1 CELLSPACING=0 CELLPADDING=5 >\n", f);
    std::fprintf(f, "<CAPTION>%s</CAPTION>\n", t && t->title ? t->title : "");
    std::fputs("<TR ALIGN=LEFT VALIGN=TOP>\n", f);
}

// A cell: its opening (the heading's in a larger font), the escaped text.
void cellOf(void *ctx, const char *opening, const char *text) {
    FILE *f = page(ctx);
    std::fputs(opening, f);
    QueryReport_HtmlString(f, text);
    std::fputs("</TD>\n", f);
}

void headingCell(void *ctx, int, const char *text) { cellOf(ctx, "<TD><FONT SIZE=+1>", text); }

// A row ends the heading row or the row before it.
void row(void *ctx) { std::fputs("</TR>\n<TR ALIGN=LEFT VALIGN=TOP>\n", page(ctx)); }

void cell(void *ctx, int, const char *text) { cellOf(ctx, "<TD>", text); }

void tableEnd(void *ctx) { std::fputs("</TR>\n</TABLE></CENTER>\n", page(ctx)); }

const QueryBlockOps kBlockOps = {paged, noFonts, paragraph, noLine, tableBegin, headingCell, row, cell, tableEnd};

} // namespace

extern "C" int QueryTarget_OpenHTML(QueryTarget *target, QueryReport *report) {
    if (!target) return 0;
    *target = QueryTarget{};
    if (!report || !report->pageOut) return 0;
    *target = {nullptr, &kBlockOps, report, nullptr};
    return 1;
}

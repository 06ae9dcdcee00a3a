// module_print.cpp - printing the module view's text: a PostScript listing
// file, the printer, the clipboard (the three kinds of its print dialog).
#include "views/module_view.h"

#include "core/cql_binding.h"
#include "interaction/print.h"
#include "platform/kernel.hpp"
#include "platform/kernel/escape.hpp"
#include "platform/kernel/messages.h"
#include "report/report.hpp"
#include "views/cql_view.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A4 in points, the listing's margins and its line step.
constexpr int kPageWidth = 595, kPageHeight = 842, kMargin = 40, kFontSize = 9, kLineStep = 11;
// 762 / 11 rounds down to 69 lines. The 69th baseline lies 759 points below the top margin, 3
// above the bottom one. The listing and the printer both break pages by this count.
constexpr int kLinesPerPage = (kPageHeight - 2 * kMargin) / kLineStep;

// In module_view.cpp v->text points to a Content, whose first member is the string `full`. This
// cast reads the whole text, uncut lines included, only as long as that member stays first.
const std::string &textOf(QueryModuleView *v) { return *static_cast<const std::string *>(v->text); }

// The text's lines, tabs expanded to every eighth column.
std::vector<std::string> linesOf(const std::string &text) {
    // One line exists from the start, so back() is valid at once and an empty text still gives one
    // line, hence one page.
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') {
            lines.emplace_back();
        } else if (c == '\t') {
            // The body runs before the test, so a tab adds at least one space: from column 2 it
            // fills to 8, from column 8 to 16.
            do lines.back().push_back(' ');
            while (lines.back().size() % 8 != 0);
        } else {
            lines.back().push_back(c);
        }
    }
    // A final line feed ends the last line and starts no new one: "a\n" gives one line, not two.
    if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    return lines;
}

// The listing is written as every report file is: beside its name, renamed
// into place when whole, so that a failure leaves an earlier file as it was.
bool writeListing(QueryModuleView *v, const char *file) {
    FILE *out = query::report::openFile(file);
    if (!out) return false;
    // If splitting or formatting the text throws, the unfinished file is discarded on the way out.
    std::unique_ptr<FILE, void (*)(FILE *)> open(out, query::report::discardFile);
    std::vector<std::string> lines = linesOf(textOf(v));
    // Rounded up: 69 lines take 1 page, 70 take 2. The header states the count, so the text is
    // split before anything is written.
    int pages = static_cast<int>((lines.size() + kLinesPerPage - 1) / kLinesPerPage);
    std::fprintf(out,
                 "%%!PS-Adobe-3.0\n%%%%Title: %s\n%%%%Pages: %d\n%%%%DocumentNeededResources: font Courier\n"
                 "%%%%BoundingBox: 0 0 %d %d\n%%%%EndComments\n%%%%BeginProlog\n"
                 "/Courier findfont dup length dict begin {1 index /FID ne {def} {pop pop} ifelse} forall\n"
                 "/Encoding ISOLatin1Encoding def currentdict end /Courier-Latin1 exch definefont pop\n"
                 "/L { exch %d exch moveto show } bind def\n%%%%EndProlog\n",
                 query::kernel::postScriptLiteral(v->module ? v->module : "").c_str(), pages, kPageWidth,
                 kPageHeight, kMargin);
    for (int p = 0; p < pages; ++p) {
        // Each page sets its own font, so that it does not depend on the pages before it.
        std::fprintf(out, "%%%%Page: %d %d\n/Courier-Latin1 findfont %d scalefont setfont\n", p + 1, p + 1,
                     kFontSize);
        for (int i = 0; i < kLinesPerPage; ++i) {
            // The line's index in the whole text: the second page (p = 1) starts at 69.
            size_t k = static_cast<size_t>(p) * kLinesPerPage + static_cast<size_t>(i);
            if (k >= lines.size()) break;
            // An empty line writes nothing but keeps its space, since the height comes from i.
            if (lines[k].empty()) continue;
            std::fprintf(out, "%s %d L\n", query::kernel::postScriptLiteral(lines[k]).c_str(),
                         kPageHeight - kMargin - (i + 1) * kLineStep);
        }
        std::fputs("showpage\n", out);
    }
    // fputs takes percent signs literally, so two are enough here where fprintf needs four.
    std::fputs("%%EOF\n", out);
    // The results of the single writes are not checked; success is decided here alone. release()
    // comes first so that the stream is not also discarded.
    return query::report::finishFile(open.release()) == query::report::Closed::whole;
}

// Same page breaks as the listing, but y grows downwards from the top: the first baseline is at 40
// + 11 = 51.
void printLines(QueryModuleView *v, WDraw_Dev *device) {
    WDraw_AttrData font{};
    font.mask = WDRAW_MASK_FONT;
    font.fontFamily = "courier";
    font.fontSize = kFontSize;
    WDraw_Attr *attr = WDraw_AttrCreate(&font);
    std::vector<std::string> lines = linesOf(textOf(v));
    for (size_t k = 0; k < lines.size(); ++k) {
        int i = static_cast<int>(k % kLinesPerPage);
        if (i == 0) {
            // Not before the first line, which would leave a blank page in front.
            if (k > 0) WPrint_NewPage(device);
            WPrint_SetLogicalSize(device, kPageWidth, kPageHeight);
        }
        if (!lines[k].empty())
            WDraw_DrawText(device, attr, kMargin, kMargin + (i + 1) * kLineStep, lines[k].c_str());
    }
    WDraw_AttrFree(attr);
}

void fileError(const char *file) {
    Query_DisplayError(query::message("query:OpenFileError", {"moduleView", file ? file : ""}).c_str());
}

} // namespace

extern "C" {

void QueryModuleView_PrintAction(void *, QueryModuleView *v) {
    // PostScript, the printer and the clipboard.
    if (v)
        Query_QueryPrint(QUERY_PRINT_PS | QUERY_PRINT_PRINTER | QUERY_PRINT_CLIPBOARD, QueryModuleView_PrintCallback,
                         "HELP_print", v);
    else
        WDraw_Bell();
}

void QueryModuleView_PrintCallback(int kind, int, int, const char *file, int, void *data) {
    auto *v = static_cast<QueryModuleView *>(data);
    // QueryModuleView_Destroy keeps the record but clears its text, so a callback arriving after
    // it stops here.
    if (!v || !v->text) return;
    query::kernel::guard("QueryModuleView_PrintCallback", [&] {
        // Tested before the cursor turns busy, because this return skips the reset below.
        if (!v->module) {
            WDraw_Bell();
            return;
        }
        Query_SetCursorBusy();
        switch (kind) {
        case QUERY_PRINT_PS:
            // A missing name goes straight to the error, and fileError shows it as an empty
            // string.
            if (!file || !writeListing(v, file)) fileError(file);
            break;
        case QUERY_PRINT_PRINTER:
            if (WDraw_Dev *dev = WPrint_DevCreate()) {
                // When the setup dialog returns 0 nothing is painted, but the device is still
                // freed.
                if (WPrint_SetupDialog(dev, 0)) {
                    WDraw_DevBeginPaint(dev);
                    printLines(v, dev);
                    WDraw_DevEndPaint(dev);
                }
                WPrint_DevFree(dev);
            }
            break;
        case QUERY_PRINT_CLIPBOARD: {
            // The selected text, or the whole text without a selection.
            int start = 0, stop = 0;
            WTextView_GetSel(v->textControl, &start, &stop);
            const std::string &t = textOf(v);
            std::string what = stop > start && static_cast<size_t>(stop) <= t.size()
                                   ? t.substr(static_cast<size_t>(start), static_cast<size_t>(stop - start))
                                   : t;
            // One character per byte (Latin-1) becomes UTF-8 for the clipboard.
            std::string utf8;
            utf8.reserve(what.size());
            // The bytes must be unsigned: as negative chars, those from 0x80 up would pass for
            // ASCII. For example 0xe9 becomes 0xc3 0xa9.
            for (unsigned char c : what) {
                if (c < 0x80) {
                    utf8 += static_cast<char>(c);
                } else {
                    utf8 += static_cast<char>(0xc0 | (c >> 6));
                    utf8 += static_cast<char>(0x80 | (c & 0x3f));
                }
            }
            WDraw_CopyText(utf8.c_str());
            break;
        }
        default: WDraw_Bell(); break;
        }
        QueryMessage_ShowError();
        Query_ResetCursor();
    });
}

} // extern "C"

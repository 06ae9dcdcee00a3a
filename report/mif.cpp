// mif.cpp - the MIF report writer: the three collected sections, the
// paragraphs of the text flow, anchored frames and table anchors.
//
// Nothing reaches the file between the two header lines and the end: tables,
// frames and the text flow are collected in block buffers and written in
// the order MIF needs them (tables and frames before the text flow that
// anchors them) when the report ends.
#include "report/mif.h"

#include "platform/kernel/messages.h"
#include "platform/cql.h"
#include "report/postscript.h"
#include "report/mif.hpp"
#include "report/ps_document.hpp"
#include "platform/kernel.hpp"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

// ---- Buffers ------------------------------------------------------------------

// A chain of blocks: the first of 8000 bytes, the others of 64 KiB (or one
// text's size when larger). Appending copies into the last block and starts
// a new one when it is full; nothing already written is ever moved.
struct QueryMifBuffer {
    static constexpr size_t kFirst = 8000;
    static constexpr size_t kBlock = 64 * 1024;

    struct Block {
        std::unique_ptr<char[]> bytes;
        size_t size = 0, used = 0;
    };
    std::vector<Block> blocks;
    size_t length = 0;
    bool failed = false;

    void append(const char *text, size_t n) {
        while (n > 0) {
            if (blocks.empty() || blocks.back().used == blocks.back().size) {
                const size_t size = blocks.empty() ? kFirst : kBlock;
                blocks.reserve(blocks.size() + 1);
                Block b;
                b.bytes.reset(new char[size]);
                b.size = size;
                blocks.push_back(std::move(b));
            }
            Block &last = blocks.back();
            const size_t take = std::min(n, last.size - last.used);
            std::memcpy(last.bytes.get() + last.used, text, take);
            last.used += take;
            length += take;
            text += take;
            n -= take;
        }
    }

    // Writes every block to f; false when the stream reports an error.
    bool writeTo(FILE *f) const {
        for (const Block &b : blocks)
            if (b.used && std::fwrite(b.bytes.get(), 1, b.used, f) != b.used) return false;
        return true;
    }
};

struct QueryMifAnchors {
    std::vector<std::string> names;
};

extern "C" QueryMifBuffer *QueryMifBuffer_Create(void) {
    return query::kernel::guard<QueryMifBuffer *>("QueryMifBuffer_Create", nullptr,
                                                  [] { return new QueryMifBuffer(); });
}

extern "C" void QueryMifBuffer_Destroy(QueryMifBuffer *b) { delete b; }

// A buffer that could not take a text says so once and stays failed: what
// follows is left out, and its report says at the end that the file is
// incomplete.
extern "C" void QueryMifBuffer_Append(QueryMifBuffer *b, const char *text, size_t n) {
    if (!b || !text || b->failed) return;
    b->failed = true;
    query::kernel::guard("QueryMifBuffer_Append", [&] {
        b->append(text, n);
        b->failed = false;
    });
}

extern "C" int QueryMifBuffer_Failed(const QueryMifBuffer *b) { return b && b->failed ? 1 : 0; }

namespace query::mif {

std::string contents(const QueryMifBuffer *b) {
    std::string s;
    if (!b) return s;
    s.reserve(b->length);
    for (const QueryMifBuffer::Block &block : b->blocks) s.append(block.bytes.get(), block.used);
    return s;
}

void appendf(QueryMifBuffer *b, const char *format, ...) {
    char small[256];
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    const int n = query::kernel::vformatC(small, sizeof small, format, args);
    va_end(args);
    if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
        QueryMifBuffer_Append(b, small, static_cast<size_t>(n));
    } else if (n >= 0) {
        try {
            std::string big(static_cast<size_t>(n) + 1, '\0');
            query::kernel::vformatC(big.data(), big.size(), format, again);
            QueryMifBuffer_Append(b, big.data(), static_cast<size_t>(n));
        } catch (const std::bad_alloc &) {
            if (b) b->failed = true;
        }
    }
    va_end(again);
}

} // namespace query::mif

// ---- The report ----------------------------------------------------------------

namespace {

using query::mif::append;
using query::mif::appendf;

// The writer's own state beyond the record's fields.
struct MifReport {
    QueryMifReport mif;
    int frameOpen = 0;   // a frame definition is open in frameFlow
    bool colour = false; // charts' series in the palette's colours (else fill patterns)
};
// Standard layout with the MIF record first (and so the common part), so
// that asMif() turns a report of this writer back into its record.
static_assert(std::is_standard_layout_v<MifReport>);
static_assert(offsetof(MifReport, mif) == 0);

extern const QueryReportWriter kMifWriter;

MifReport *asMif(QueryReport *r) { return reinterpret_cast<MifReport *>(r); }

// The writer's operations run under the C face's guard.
template <class F>
void guarded(F &&body) {
    query::kernel::guard("MIF", body);
}

// The page-top step: after a page break the next paragraph starts a page.
void pageTop(MifReport *r) {
    if (!r->mif.pageTopPending) return;
    append(r->mif.textFlow, "<Pgf <PgfPlacement PageTop>>");
    r->mif.pageTopPending = 0;
}

// Writes the anchors waiting for a paragraph line as hypertext markers.
void flushAnchors(MifReport *r) {
    std::vector<std::string> &names = r->mif.pendingAnchors->names;
    for (const std::string &name : names)
        appendf(r->mif.textFlow, "<Marker <MType 8> <MTypeName `Hypertext'> <MText `newlink %s'>>\n",
                query::mif::inlineText(name.c_str()).c_str());
    names.clear();
}

void closeFrame(MifReport *r, const char *caption);
void frameStart(MifReport *r, int width, int height);
int tableInsert(MifReport *r);

void releaseReport(MifReport *r) {
    QueryMifBuffer_Destroy(r->mif.tableFlow);
    QueryMifBuffer_Destroy(r->mif.frameFlow);
    QueryMifBuffer_Destroy(r->mif.textFlow);
    delete r->mif.pendingAnchors;
    delete[] r->mif.fileName;
    if (r->mif.common.out) QueryReport_FileClose(r->mif.common.out, r->mif.fileName);
    delete r;
}

void cannotWrite(const MifReport *r) {
    const char *name = r->mif.fileName ? r->mif.fileName : "";
    Query_CQLError(1,
                   query::message("query:CqlCannotWriteFile", {"report", name, query::writeReason(name)}).c_str());
}

// ---- The writer's operations -------------------------------------------------

void mifEnd(QueryReport *report) {
    MifReport *r = asMif(report);
    struct Release {
        MifReport *r;
        ~Release() { releaseReport(r); }
    } release{r};
    guarded([&] {
        // A frame left open by a drawable is closed, and anchors that no line
        // followed get a paragraph of their own, so that links to them resolve.
        if (r->frameOpen) closeFrame(r, "");
        if (!r->mif.pendingAnchors->names.empty()) {
            append(r->mif.textFlow, "<Para <PgfTag `Body'>\n");
            pageTop(r);
            append(r->mif.textFlow, " <ParaLine \n");
            flushAnchors(r);
            append(r->mif.textFlow, ">>\n");
        }
        FILE *f = r->mif.common.out;
        bool ok = !QueryMifBuffer_Failed(r->mif.tableFlow) && !QueryMifBuffer_Failed(r->mif.frameFlow) &&
                  !QueryMifBuffer_Failed(r->mif.textFlow);
        std::fputs("<Tbls \n", f);
        ok = r->mif.tableFlow->writeTo(f) && ok;
        std::fputs("> # end of Tbls\n", f);
        std::fputs("<AFrames \n", f);
        ok = r->mif.frameFlow->writeTo(f) && ok;
        std::fputs("> # end of Frames\n", f);
        std::fputs("<TextFlow \n", f);
        std::fputs(" <TFTag `A'>\n", f);
        std::fputs(" <TFAutoConnect Yes >\n", f);
        ok = r->mif.textFlow->writeTo(f) && ok;
        std::fputs("> # end of TextFlow\n", f);
        std::fputs("# End of MIFFile\n", f);
        r->mif.common.out = nullptr;
        // The close checks every byte written and says when the file is
        // incomplete; a flow that ran out of memory is said the same way, once.
        if (QueryReport_FileClose(f, r->mif.fileName) == 0 && !ok) cannotWrite(r);
    });
}

void paragraphHead(MifReport *r, const char *tag) {
    appendf(r->mif.textFlow, "<Para <PgfTag `%s'>\n", query::mif::inlineText(tag).c_str());
    pageTop(r);
    append(r->mif.textFlow, " <ParaLine \n");
    flushAnchors(r);
}

void mifSectionStart(QueryReport *report, const char *title, const char *style) {
    guarded([&] {
        MifReport *r = asMif(report);
        if (style) {
            paragraphHead(r, style);
        } else {
            const std::string tag = "Heading" + std::to_string(report->sectionDepth + 1);
            paragraphHead(r, tag.c_str());
        }
        QueryReport_MifString(r->mif.textFlow, title, -1);
        append(r->mif.textFlow, ">>\n");
    });
}

void mifSectionEnd(QueryReport *) {}

void mifNewPage(QueryReport *report) { asMif(report)->mif.pageTopPending = 1; }

void mifAnchor(QueryReport *report, const char *name) {
    guarded([&] { asMif(report)->mif.pendingAnchors->names.emplace_back(name ? name : ""); });
}

void mifParagraphStart(QueryReport *report, const char *text, const char *style) {
    guarded([&] {
        MifReport *r = asMif(report);
        paragraphHead(r, style ? style : "Body");
        QueryReport_MifString(r->mif.textFlow, text, -1);
    });
}

void mifParagraphCont(QueryReport *report, const char *text) {
    guarded([&] {
        MifReport *r = asMif(report);
        flushAnchors(r);
        QueryReport_MifString(r->mif.textFlow, text, -1);
    });
}

// The hypertext command of a link: a web address (a scheme and ':', as
// "https:" or "mailto:") opens in the browser ("message URL"); any other
// target is an anchor of this document, named after its last '#' when it
// has one ("#sec2", "page.html#sec2"), which a reader finds by its newlink.
std::string hypertextCommand(const char *target) {
    const std::string t = target ? target : "";
    size_t i = 0;
    while (i < t.size() &&
           (std::isalnum(static_cast<unsigned char>(t[i])) || t[i] == '+' || t[i] == '-' || t[i] == '.'))
        ++i;
    if (i > 1 && i < t.size() && t[i] == ':' && std::isalpha(static_cast<unsigned char>(t[0])))
        return "message URL " + t;
    const size_t hash = t.rfind('#');
    return "gotolink " + (hash == std::string::npos ? t : t.substr(hash + 1));
}

void mifParagraphLink(QueryReport *report, const char *text, const char *target) {
    guarded([&] {
        MifReport *r = asMif(report);
        flushAnchors(r);
        append(r->mif.textFlow, " <Font <FTag `'> <FUnderlining FSingle> <FLocked No>>\n");
        appendf(r->mif.textFlow, " <Marker <MType 8> <MTypeName `Hypertext'> <MText `%s'>>\n",
                query::mif::inlineText(hypertextCommand(target).c_str()).c_str());
        QueryReport_MifString(r->mif.textFlow, text, -1);
        append(r->mif.textFlow, " <Font <FTag `'> <FLocked No>>\n");
    });
}

void mifParagraphEnd(QueryReport *report) { append(asMif(report)->mif.textFlow, ">>\n"); }

void mifTable(QueryReport *report, QueryDrawable *table, int, int) { table->cls->writeMIF(table, report); }

void mifDrawable(QueryReport *report, QueryDrawable *d, int, int) {
    guarded([&] {
        int rect[4] = {0, 0, 10000, 10000};
        d->cls->layout(d, rect, Query_PrintFonts(), 0);
        d->cls->writeMIF(d, report);
        // A drawable that left its frame open gets it closed here.
        MifReport *r = asMif(report);
        if (r->frameOpen) closeFrame(r, d->cls->label(d));
    });
}

void mifGraph(QueryReport *report, QueryGraph *g, const char *, int landscape, int separateScale) {
    mifDrawable(report, reinterpret_cast<QueryDrawable *>(g), landscape, separateScale);
}

void closeFrame(MifReport *r, const char *caption) {
    r->mif.frameScale = 0.7f;
    query::mif::setFrame(0.7f, QUERY_MIF_GROUP_ID_BASE + r->mif.frameCount);
    append(r->mif.textFlow, "<Para <PgfTag `Figure'>\n");
    append(r->mif.textFlow, " <ParaLine\n");
    flushAnchors(r);
    QueryReport_MifString(r->mif.textFlow, caption, -1);
    append(r->mif.textFlow, ">>\n");
    appendf(r->mif.frameFlow, " <Group <ID %d>>\n", QUERY_MIF_GROUP_ID_BASE + r->mif.frameCount);
    append(r->mif.frameFlow, ">\n");
    r->frameOpen = 0;
}

// The palette's ten colours as the catalogue's "Chart1" to "Chart10", in
// the percentages of cyan, magenta, yellow and black that MIF defines
// colours by.
void writeColourCatalog(FILE *f) {
    std::fputs("<ColorCatalog \n", f);
    for (int i = 0; i < 10; ++i) {
        const unsigned rgb = query::ps::paletteColour(i);
        const double red = ((rgb >> 16) & 0xff) / 255.0, green = ((rgb >> 8) & 0xff) / 255.0,
                     blue = (rgb & 0xff) / 255.0;
        const double k = 1 - std::max({red, green, blue});
        auto part = [k](double c) { return k >= 1 ? 0.0 : 100 * (1 - c - k) / (1 - k); };
        char parts[160];
        query::kernel::formatC(parts, sizeof parts,
                               "  <ColorCyan %.1f>\n  <ColorMagenta %.1f>\n  <ColorYellow %.1f>\n"
                               "  <ColorBlack %.1f>\n >\n",
                               part(red), part(green), part(blue), 100 * k);
        std::fprintf(f, " <Color \n  <ColorTag `%s'>\n%s", query::mif::chartColourTag(i).c_str(), parts);
    }
    std::fputs("> # end of ColorCatalog\n", f);
}

} // namespace

namespace query::mif {

std::string chartColourTag(int series) { return "Chart" + std::to_string((series < 0 ? 0 : series) % 10 + 1); }

bool chartColours(QueryReport *report) { return QueryReport_Mif(report) && asMif(report)->colour; }

} // namespace query::mif

// ---- Frames and table anchors ------------------------------------------------------

extern "C" QueryMifReport *QueryReport_Mif(QueryReport *report) {
    return report && report->writer == &kMifWriter ? reinterpret_cast<QueryMifReport *>(report) : nullptr;
}

extern "C" void QueryReport_MifFrameStart(QueryReport *report, int width, int height) {
    if (!QueryReport_Mif(report)) return;
    query::kernel::guard("QueryReport_MifFrameStart", [&] { frameStart(asMif(report), width, height); });
}

extern "C" void QueryReport_MifFrameStop(QueryReport *report, const char *caption) {
    if (!QueryReport_Mif(report)) return;
    MifReport *r = asMif(report);
    if (!r->frameOpen) return; // no frame to close
    query::kernel::guard("QueryReport_MifFrameStop", [&] { closeFrame(r, caption ? caption : ""); });
    r->frameOpen = 0;
}

// Without memory the table keeps the number it was given, after the message.
extern "C" int QueryReport_MifTableInsert(QueryReport *report) {
    if (!QueryReport_Mif(report)) return 0;
    const int id = query::kernel::guard("QueryReport_MifTableInsert", -1,
                                        [&] { return tableInsert(asMif(report)); });
    return id >= 0 ? id : asMif(report)->mif.tableCount;
}

namespace {

void frameStart(MifReport *r, int width, int height) {
    if (r->frameOpen) closeFrame(r, ""); // frames do not nest
    const int id = ++r->mif.frameCount;
    append(r->mif.textFlow, "<Para <PgfTag `Body'>\n");
    pageTop(r);
    if (static_cast<double>(width) * r->mif.frameScale > r->mif.maxFrameWidth)
        r->mif.frameScale = r->mif.maxFrameWidth / static_cast<float>(width);
    query::mif::setFrame(r->mif.frameScale, QUERY_MIF_GROUP_ID_BASE + id);
    r->frameOpen = 1;
    append(r->mif.textFlow, " <ParaLine\n");
    appendf(r->mif.textFlow, "  <AFrame %d>\n", id);
    append(r->mif.textFlow, ">>\n");
    append(r->mif.frameFlow, "<Frame\n");
    appendf(r->mif.frameFlow, " <ID %d>\n", id);
    append(r->mif.frameFlow, " <FrameType Below>\n");
    appendf(r->mif.frameFlow, " <ShapeRect  0 pt 0 pt %.1f pt %.1f pt>\n", width * r->mif.frameScale,
            height * r->mif.frameScale);
    append(r->mif.frameFlow, " <Pen 0>\n");
    append(r->mif.frameFlow, " <PenWidth 0.5>\n");
}

int tableInsert(MifReport *r) {
    const int id = ++r->mif.tableCount;
    append(r->mif.textFlow, "<Para <PgfTag `Body'>\n");
    pageTop(r); // a table right after a page break starts the page
    append(r->mif.textFlow, " <ParaLine\n");
    flushAnchors(r);
    appendf(r->mif.textFlow, "  <ATbl %d>\n", id);
    append(r->mif.textFlow, " >\n");
    append(r->mif.textFlow, ">\n");
    return id;
}

} // namespace

extern "C" QueryReport *QueryReport_CreateMIF(const char *fileName, const char *title) {
    if (!fileName) return nullptr;
    return query::kernel::guard<QueryReport *>("QueryReport_CreateMIF", nullptr, [&]() -> QueryReport * {
        std::unique_ptr<MifReport, void (*)(MifReport *)> made(new MifReport{}, releaseReport);
        MifReport *r = made.get();
        QueryReport_Init(&r->mif.common, &kMifWriter);
        const size_t n = std::strlen(fileName);
        r->mif.fileName = new char[n + 1];
        std::memcpy(r->mif.fileName, fileName, n + 1);
        r->mif.pendingAnchors = new QueryMifAnchors();
        r->mif.tableFlow = new QueryMifBuffer();
        r->mif.frameFlow = new QueryMifBuffer();
        r->mif.textFlow = new QueryMifBuffer();
        r->mif.common.out = QueryReport_FileOpenWrite(fileName);
        if (!r->mif.common.out) return nullptr;
        std::fputs("<MIFFile 5.00>\n", r->mif.common.out);
        // Charts in their fill patterns (greys), unless the option asks for
        // colour: then the palette's colours, defined in a colour catalogue.
        r->colour = query::ps::chartColoursOption(false);
        if (r->colour) writeColourCatalog(r->mif.common.out);
        std::fputs("<Document <DPageSize 21cm 29.7cm>>\n", r->mif.common.out);
        r->mif.tableCount = 0;
        r->mif.frameCount = 0;
        r->mif.pageTopPending = 0;
        r->mif.maxFrameWidth = 504.0f;
        r->mif.frameScale = 0.7f;
        query::mif::setFrame(0.7f, QUERY_MIF_GROUP_ID_BASE);
        if (title) mifSectionStart(&r->mif.common, title, "Title");
        return &made.release()->mif.common;
    });
}

namespace {

const QueryReportWriter kMifWriter = {
    "mif",
    mifEnd,
    mifSectionStart,
    mifSectionEnd,
    mifNewPage,
    mifAnchor,
    mifParagraphStart,
    mifParagraphCont,
    mifParagraphLink,
    mifParagraphEnd,
    mifTable,
    mifDrawable,
    mifGraph,
};

} // namespace

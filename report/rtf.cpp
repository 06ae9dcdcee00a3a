// rtf.cpp - the RTF report writer: one document made of the installed start
// file, styled heading and text paragraphs, real tables and drawing frames,
// closed by the document group's brace.
//
// Formatting lives in the installed style file (paragraph control words per
// style name, shape colours per colour number), read once per report. The
// drawing functions the drawables call are in rtf_draw.cpp.
#include "report/rtf.h"

#include "platform/kernel/messages.h"
#include "platform/kernel.hpp"
#include "report/postscript.h"
#include "report/ps_document.hpp"
#include "report/rtf.hpp"
#include "report/tiles.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

const char *const kStartFile = "data\\query\\rtf\\rtf_start.rtf";
const char *const kStyleFile = "data\\query\\rtf\\rtf_style.rtf";
const char *const kDefaultStyle = "\\nowidctlpar";
constexpr size_t kMaxKey = 30;

extern const QueryReportWriter kRtfWriter;

using query::rtf::RtfReport;

RtfReport *rtf(QueryReport *r) { return reinterpret_cast<RtfReport *>(r); }

bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// A paragraph style value: RTF control words (a backslash, letters, an
// optional signed number), blanks between them. Anything else (text, braces,
// control symbols) would change the document's structure or content.
bool controlWordsOnly(const std::string &v) {
    size_t i = 0;
    bool any = false;
    while (i < v.size()) {
        if (v[i] == ' ') {
            ++i;
            continue;
        }
        if (v[i] != '\\') return false;
        size_t start = ++i;
        while (i < v.size() && isLetter(static_cast<unsigned char>(v[i]))) ++i;
        if (i == start || i - start > 32) return false;
        if (i < v.size() && v[i] == '-') ++i;
        size_t digits = i;
        while (i < v.size() && isDigit(static_cast<unsigned char>(v[i]))) ++i;
        if (i - digits > 10 || (v[i - 1] == '-')) return false;
        any = true;
    }
    return any;
}

// A colour value: red + 256 green + 65536 blue, in decimal.
bool colourNumber(const std::string &v) {
    if (v.empty() || v.size() > 8) return false;
    for (char c : v)
        if (!isDigit(static_cast<unsigned char>(c))) return false;
    return std::strtol(v.c_str(), nullptr, 10) <= 0xFFFFFF;
}

bool isColourKey(const std::string &key) {
    if (key.size() <= 5 || key.compare(0, 5, "Color") != 0) return false;
    for (size_t i = 5; i < key.size(); ++i)
        if (!isDigit(static_cast<unsigned char>(key[i]))) return false;
    return true;
}

// The largest installation file read: far above any real one.
constexpr size_t kDataFileLimit = 16u << 20;

// The whole file, or false when it cannot be read. Only a regular file of a
// sane size: a device or a pipe in its place would be read forever.
bool readWhole(const std::string &path, std::string &out) {
    return query::kernel::readRegularFile(path.c_str(), kDataFileLimit, out) == query::kernel::ReadResult::ok;
}

std::string installed(const char *relative) {
    std::unique_ptr<char, void (*)(void *)> full(Fast_GetInstalSubDir(relative), std::free);
    std::string path = full ? full.get() : relative;
    return path;
}

// Reads an installation file of the writer, reporting a missing one.
bool readDataFile(const char *relative, std::string &path, std::string &text) {
    path = installed(relative);
    if (readWhole(path, text)) return true;
    Query_CQLError(1, query::message("query:FileRead", {"report", path}).c_str());
    return false;
}

void badDataFile(const std::string &path, const std::string &problem) {
    Query_CQLError(1, query::message("query:BadDataFile", {"report", path, problem}).c_str());
}

// "\pard\plain <control words> {" text "\par }": a heading or a whole paragraph.
void styledParagraph(RtfReport *r, const std::string &styleName, const char *text) {
    if (!r->common.out) return;
    std::fprintf(r->common.out, "\\pard\\plain %s {\n", query::rtf::style(r, styleName, kDefaultStyle).c_str());
    QueryReport_RtfString(r->common.out, text, -1);
    std::fputs("\\par }\n", r->common.out);
}

// ---- The writer's operations -------------------------------------------------

// They run under the C face's guard.
template <class F>
void guarded(F &&body) {
    query::kernel::guard("RTF", body);
}

void rtfEnd(QueryReport *report) {
    RtfReport *r = rtf(report);
    if (r->common.out) {
        std::fputs("}\n", r->common.out);
        QueryReport_FileClose(r->common.out, r->fileName.c_str());
        r->common.out = nullptr;
    }
    delete r;
}

void rtfSectionStart(QueryReport *report, const char *title, const char *style) {
    guarded([&] {
        RtfReport *r = rtf(report);
        if (style) {
            styledParagraph(r, style, title);
        } else {
            r->scratchText = "Heading" + std::to_string(r->common.sectionDepth + 1);
            styledParagraph(r, r->scratchText, title);
        }
    });
}

void rtfSectionEnd(QueryReport *) {}

void rtfNewPage(QueryReport *report) {
    if (report->out) std::fputs("\\page\n", report->out);
}

void rtfAnchor(QueryReport *, const char *) {}

void rtfParagraphStart(QueryReport *report, const char *text, const char *style) {
    RtfReport *r = rtf(report);
    if (!r->common.out) return;
    guarded([&] {
        std::fprintf(r->common.out, "\\pard\\plain %s {\n",
                     query::rtf::style(r, style ? style : "Normal", kDefaultStyle).c_str());
    });
    QueryReport_RtfString(r->common.out, text, -1);
}

void rtfParagraphCont(QueryReport *report, const char *text) {
    if (report->out) QueryReport_RtfString(report->out, text, -1);
}

// Links have no target in the document: their text is written.
void rtfParagraphLink(QueryReport *report, const char *text, const char *) {
    if (report->out) QueryReport_RtfString(report->out, text, -1);
}

void rtfParagraphEnd(QueryReport *report) {
    if (report->out) std::fputs("\\par }\n", report->out);
}

void rtfTable(QueryReport *report, QueryDrawable *table, int, int) {
    if (report->out) table->cls->writeRTF(table, report);
}

// Drawables are laid out in one piece with the print fonts and draw
// themselves as a frame; orientation and shrinking do not apply to a frame
// that the word processor places.
void rtfDrawable(QueryReport *report, QueryDrawable *d, int, int) {
    if (!report->out) return;
    int rect[4] = {0, 0, 10000, 10000};
    d->cls->layout(d, rect, Query_PrintFonts(), 0);
    d->cls->writeRTF(d, report);
}

// The room of a page kept beside a tile (points): the tile's caption, and
// on the first tile's page the report's title and the heading before it,
// which stays with the tile.
constexpr double kTileMarkRoom = 140;

// The picture window of the drawings written while it is held.
struct WindowScope {
    RtfReport *r;
    WindowScope(RtfReport *report, query::picture::Window *w) : r(report) { r->window = w; }
    ~WindowScope() { r->window = nullptr; }
    WindowScope(const WindowScope &) = delete;
    WindowScope &operator=(const WindowScope &) = delete;
};

// Prints a graph too large to be fitted to the text width with labels of at
// least `minLabel` points: at that scale, in page tiles in reading order
// (after the PostScript writer's plan for the text area of a page), each a
// frame of its own on a page of its own, captioned with the graph's name
// and its row and column of the whole, overlapping its neighbours by 20
// points. `tiled` is set once the tiles begin; it stays false when fitting
// keeps the labels large enough (the graph is then drawn as any other).
void printTiles(RtfReport *r, QueryDrawable *d, double minLabel, bool &tiled) {
    int rect[4] = {0, 0, 10000, 10000};
    d->cls->layout(d, rect, Query_PrintFonts(), 0);
    query::picture::Window probe;
    probe.measureOnly = true;
    {
        WindowScope measuring(r, &probe);
        d->cls->writeRTF(d, &r->common);
    }
    const double unit = query::rtf::kTwipsPerUnit / 20.0; // points
    const query::tiles::Page page{r->textWidth / 20.0,
                                  r->textHeight / 20.0,
                                  kTileMarkRoom,
                                  20,
                                  unit,
                                  Query_PrintFonts()[QUERY_FONT_LABEL].size * query::rtf::kFontScale / 2.0};
    query::tiles::Plan plan;
    if (!query::tiles::plan(probe.pictureWidth, probe.pictureHeight, page, minLabel, plan)) return;
    tiled = true; // from here on the graph is in tiles, even if memory runs out
    struct Scale {
        RtfReport *r;
        float twips, font;
        ~Scale() { r->twipsPerUnit = twips, r->fontScale = font, r->fixedScale = false, r->pageBeforeFrame = false; }
    } scale{r, r->twipsPerUnit, r->fontScale};
    r->twipsPerUnit = static_cast<float>(query::rtf::kTwipsPerUnit * plan.scale);
    r->fontScale = static_cast<float>(query::rtf::kFontScale * plan.scale);
    r->fixedScale = true;
    const char *name = d->cls->label(d);
    for (int row = 0; row < plan.rows; ++row) {
        for (int col = 0; col < plan.columns; ++col) {
            r->pageBeforeFrame = row > 0 || col > 0;
            query::picture::Window tile;
            tile.x = static_cast<int>(std::floor(plan.left(col)));
            tile.y = static_cast<int>(std::floor(plan.top(row)));
            tile.width = static_cast<int>(std::floor(plan.tileWidth));
            tile.height = static_cast<int>(std::floor(plan.tileHeight));
            r->windowCaption = query::tiles::mark(name ? name : "", plan, row + 1, col + 1);
            WindowScope drawing(r, &tile);
            d->cls->writeRTF(d, &r->common);
        }
    }
}

void rtfGraph(QueryReport *report, QueryGraph *g, const char *, int landscape, int separateScale) {
    QueryDrawable *d = reinterpret_cast<QueryDrawable *>(g);
    if (!report->out) return;
    bool tiled = false;
    query::kernel::guard("RTF", [&] {
        const double minLabel = query::ps::graphMinimumLabel();
        if (minLabel > 0) printTiles(rtf(report), d, minLabel, tiled);
    });
    if (!tiled) rtfDrawable(report, d, landscape, separateScale);
}

const QueryReportWriter kRtfWriter = {
    "rtf",
    rtfEnd,
    rtfSectionStart,
    rtfSectionEnd,
    rtfNewPage,
    rtfAnchor,
    rtfParagraphStart,
    rtfParagraphCont,
    rtfParagraphLink,
    rtfParagraphEnd,
    rtfTable,
    rtfDrawable,
    rtfGraph,
};

} // namespace

namespace query::rtf {

RtfReport *asRtf(QueryReport *r) {
    return r && r->writer == &kRtfWriter ? reinterpret_cast<RtfReport *>(r) : nullptr;
}

const std::string &style(const RtfReport *r, const std::string &key, const std::string &fallback) {
    auto it = r->styles.find(key);
    return it == r->styles.end() ? fallback : it->second;
}

bool parseStyles(const std::string &text, std::unordered_map<std::string, std::string> &styles,
                 std::string &problem) {
    size_t i = 0;
    int line = 1;
    auto skipSpace = [&] {
        while (i < text.size() && isSpace(static_cast<unsigned char>(text[i]))) {
            if (text[i] == '\n') ++line;
            ++i;
        }
    };
    for (;;) {
        skipSpace();
        if (i >= text.size()) return true;
        const int keyLine = line;
        const size_t keyStart = i;
        while (i < text.size() && !isSpace(static_cast<unsigned char>(text[i])) && i - keyStart <= kMaxKey) ++i;
        if (i - keyStart > kMaxKey) {
            problem = "line " + std::to_string(keyLine) + ": a key longer than 30 characters";
            return false;
        }
        std::string key = text.substr(keyStart, i - keyStart);
        skipSpace();
        const size_t valueStart = i;
        while (i < text.size() && static_cast<unsigned char>(text[i]) >= 32) ++i;
        std::string value = text.substr(valueStart, i - valueStart);
        while (!value.empty() && value.back() == ' ') value.pop_back();
        const std::string where = "line " + std::to_string(keyLine) + ", key " + key;
        if (value.empty()) {
            problem = where + ": no value";
            return false;
        }
        if (isColourKey(key) ? !colourNumber(value) : !controlWordsOnly(value)) {
            problem = where + (isColourKey(key) ? ": not a colour number" : ": not RTF control words");
            return false;
        }
        styles[key] = value;
    }
}

bool checkStart(const std::string &text, std::string &problem) {
    size_t i = 0;
    while (i < text.size() && isSpace(static_cast<unsigned char>(text[i]))) ++i;
    if (text.compare(i, 5, "{\\rtf") != 0) {
        problem = "it does not open an RTF document with {\\rtf";
        return false;
    }
    int depth = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\') {
            ++i; // an escaped brace or backslash is text
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth < 1) {
                problem = "it closes the document group";
                return false;
            }
        }
    }
    if (depth != 1) {
        problem = "it leaves " + std::to_string(depth) + " groups open instead of the document group";
        return false;
    }
    return true;
}

} // namespace query::rtf

extern "C" const char *QueryReport_RtfStyle(QueryReport *report, const char *key, const char *fallback) {
    RtfReport *r = query::rtf::asRtf(report);
    if (!r || !key) return fallback;
    // Without memory for the key: the fallback, after the message.
    return query::kernel::guard("QueryReport_RtfStyle", fallback, [&] {
        auto it = r->styles.find(key);
        return it == r->styles.end() ? fallback : it->second.c_str();
    });
}

extern "C" QueryReport *QueryReport_CreateRTF(const char *fileName, const char *title) {
    if (!fileName) return nullptr;
    return query::kernel::guard<QueryReport *>("QueryReport_CreateRTF", nullptr, [&]() -> QueryReport * {
        // Both installation files are read and checked before anything is
        // created: without them the document would lack its header or its
        // formatting.
        std::string stylePath, styleText, startPath, startText, problem;
        if (!readDataFile(kStyleFile, stylePath, styleText)) return nullptr;
        std::unordered_map<std::string, std::string> styles;
        if (!query::rtf::parseStyles(styleText, styles, problem)) {
            badDataFile(stylePath, problem);
            return nullptr;
        }
        if (!readDataFile(kStartFile, startPath, startText)) return nullptr;
        if (!query::rtf::checkStart(startText, problem)) {
            badDataFile(startPath, problem);
            return nullptr;
        }
        // Until it is whole, a failure ends (and frees) what was made.
        std::unique_ptr<RtfReport, void (*)(RtfReport *)> made(new RtfReport{},
                                                               [](RtfReport *x) { rtfEnd(&x->common); });
        RtfReport *r = made.get();
        QueryReport_Init(&r->common, &kRtfWriter);
        r->fileName = fileName;
        r->styles = std::move(styles);
        // Charts in the style file's colours (the palette's), which the
        // option may turn grey.
        r->greyCharts = !query::ps::chartColoursOption(true);
        r->common.out = QueryReport_FileOpenWrite(fileName);
        if (!r->common.out) return nullptr;
        std::fwrite(startText.data(), 1, startText.size(), r->common.out);
        if (title) styledParagraph(r, "Title", title);
        return &made.release()->common;
    });
}

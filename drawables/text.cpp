// text.cpp - the text drawable: line breaking, justification and pieces across
// pages, and its one description in the block vocabulary, which every output
// form runs on its target.
//
// Widths are measured in thousandths of a device unit (the unit of the print
// fonts' width tables), so a line is broken exactly where the printer's font
// would overflow it. Broken lines are justified by spreading extra blanks over
// their inner blanks; lines that end a paragraph (at a line end or at the end
// of the text) stay as they are.
#include "drawables/text.h"

#include "drawables/block.h"
#include "drawables/target.h"
#include "platform/kernel.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace {

constexpr size_t kNowhere = static_cast<size_t>(-1);

struct TextLines {
    std::vector<std::string> lines;
};

} // namespace

// Standard layout, so that the header is the first word of the record. The
// record is the one text.h names, so it lives outside the unnamed namespace.
struct QueryText {
    QueryDrawable header;
    char *text;                   // owned
    int isBody;                   // 0 title style, else body style
    float lineSpacing;            // line distance as a multiple of the font's line height
    size_t position;              // where the next piece starts, an offset in text
    TextLines *lines;             // the lines of the current piece
    int lineStep;                 // distance between lines, device units
    const QueryFontMetrics *font; // the font of the last layout (static metrics)
    size_t stalledAt;             // where the last piece that held no line started
};
static_assert(std::is_standard_layout_v<QueryText>);
static_assert(offsetof(QueryText, header) == 0);

namespace {

QueryText *asText(QueryDrawable *d) { return reinterpret_cast<QueryText *>(d); }

char *duplicate(const char *s) {
    size_t n = std::strlen(s);
    char *copy = new char[n + 1];
    std::memcpy(copy, s, n + 1);
    return copy;
}

int widthOf(const QueryFontMetrics &f, char c) { return f.widths[static_cast<unsigned char>(c)]; }

// The line s[0..n) of text width bw widened with blanks to fill maxW.
std::string justify(const char *s, size_t n, int64_t bw, int64_t maxW, const QueryFontMetrics &f) {
    std::string line(s, n);
    int blank = widthOf(f, ' ');
    int64_t extra = blank > 0 ? (maxW - bw) / blank : 0;
    if (extra <= 0 || n == 1) return line;
    int64_t k = std::count(s + 1, s + n, ' ');
    if (k == 0) return line;
    int64_t q = extra / k, r = extra % k;
    int64_t period = (r == 0 || r == 1) ? 0 : (k - r) / (r - 1);
    int64_t counter = period;
    std::string out;
    out.reserve(n + static_cast<size_t>(extra));
    out += s[0];
    for (size_t i = 1; i < n; ++i) {
        out += s[i];
        if (s[i] != ' ') continue;
        out.append(static_cast<size_t>(q), ' ');
        if (r > 0 && counter == period) {
            out += ' ';
            --r;
            counter = 0;
        } else {
            ++counter;
        }
    }
    return out;
}

void textDestroy(QueryDrawable *d) {
    if (!d) return;
    QueryText *t = asText(d);
    delete t->lines;
    delete[] t->text;
    delete t;
}

QueryDrawable *textCopy(QueryDrawable *d);

const char *textLabel(QueryDrawable *d) { return asText(d)->text; }

// Without memory the piece ends with the lines made so far, after the message.
int textLayout(QueryDrawable *d, int rect[4], QueryFontMetrics *fonts, int mode) {
    return query::kernel::guard("QueryDrawable", 0, [&] {
        QueryText *t = asText(d);
        const QueryFontMetrics &f = fonts[t->isBody ? QUERY_FONT_BODY : QUERY_FONT_TITLE];
        t->font = &f;
        const int64_t maxW = static_cast<int64_t>(rect[2]) * 1000;
        const int64_t maxH = rect[3];
        t->lineStep = static_cast<int>(static_cast<float>(f.ascent + f.descent) * t->lineSpacing);
        const int64_t step = t->lineStep;
        std::vector<std::string> &lines = t->lines->lines;
        lines.clear();
        if (mode != 2) {
            t->position = 0;
            t->stalledAt = kNowhere;
        }
        const char *text = t->text;
        int64_t y = 0, widest = 0;
        int result = 0;
        size_t s = t->position;
        for (;;) {
            // Scan as much as fits, remembering the last break point.
            int64_t w = 0, bw = 0;
            size_t b = s, e = s;
            bool atNul = false;
            for (;; ++e) {
                char c = text[e];
                if (c == '\0') {
                    atNul = true;
                    break;
                }
                if (c == '\n') {
                    b = e;
                    bw = w;
                    break;
                }
                if (c == ' ') {
                    b = e;
                    bw = w;
                }
                if (w + widthOf(f, c) > maxW) break;
                w += widthOf(f, c);
            }
            if (e == s && !atNul) {
                if (text[s] == '\n') {
                    if (y + step > maxH) {
                        // Blank lines at the end of a piece are dropped.
                        while (text[s] == '\n') ++s;
                        t->position = s;
                        result = QUERY_LAYOUT_MORE;
                        break;
                    }
                } else {
                    // A character wider than the line stands alone on its line.
                    w = widthOf(f, text[s]);
                    e = s + 1;
                }
            }
            if (y + step > maxH) {
                // The line does not fit below the lines already taken: it starts
                // the next piece.
                if (y > 0) {
                    t->position = s;
                    result = QUERY_LAYOUT_MORE;
                    break;
                }
                // Not even the first line fits: ask for a new page with an empty
                // piece, once. Asked again at the same place (the page was empty
                // already, or the line is taller than any page), the line is taken
                // anyway, so every text comes to an end.
                if (t->stalledAt != s) {
                    t->stalledAt = s;
                    t->position = s;
                    result = QUERY_LAYOUT_MORE | QUERY_LAYOUT_NEWPAGE;
                    break;
                }
            }
            t->stalledAt = kNowhere;
            if (b == s) {
                b = e;
                bw = w;
            }
            y += step;
            if (atNul) {
                // The rest fits: it is the last line, as it is.
                lines.emplace_back(text + s);
                widest = std::max(widest, w);
                t->position = s + std::strlen(text + s);
                result = 0;
                break;
            }
            size_t next = b;
            while (text[next] == ' ') ++next;
            if (text[next] == '\n') {
                lines.emplace_back(text + s, b - s);
                ++next;
            } else {
                lines.push_back(justify(text + s, b - s, bw, maxW, f));
            }
            widest = std::max(widest, bw);
            s = next;
            t->position = s;
        }
        rect[2] = static_cast<int>(widest / 1000);
        rect[3] = static_cast<int>(y);
        d->width = rect[2];
        d->height = rect[3];
        return result;
    });
}

void textDraw(QueryDrawable *, GraphX_Tree *) {}
void textClick(QueryDrawable *, int, GraphX_Tree *, int, int) {}

// The text in the block vocabulary: on a paged target the lines of the piece
// last laid out, one line step apart, with the font they were set in; on a
// flowing one the whole text as one paragraph.
void describeText(QueryDrawable *d, const QueryBlockOps *ops, void *ctx) {
    QueryText *t = asText(d);
    const int style = t->isBody ? QUERY_BLOCK_BODY : QUERY_BLOCK_TITLE;
    if (!ops->paged(ctx)) {
        ops->paragraph(ctx, t->text, style);
        return;
    }
    const std::vector<std::string> &lines = t->lines->lines;
    for (size_t k = 0; k < lines.size(); ++k)
        ops->line(ctx, lines[k].c_str(), static_cast<int>(k) * t->lineStep, style, t->font);
}

const QueryDrawableClass kTextClass = {
    textDestroy,
    textCopy,
    textLabel,
    textLayout,
    textDraw,
    textClick,
    query::target::printPS<describeText>,
    query::target::writeHTML<describeText, 0>,
    query::target::writeMIF<describeText, 1>,
    query::target::writeRTF<describeText, 1>,
};

QueryText *newText(const char *text, float lineSpacing, int isBody) {
    QueryText *t = new QueryText{};
    try {
        t->text = duplicate(text ? text : "");
        t->lines = new TextLines;
    } catch (...) {
        delete[] t->text;
        delete t;
        throw;
    }
    t->header.cls = &kTextClass;
    t->stalledAt = kNowhere;
    t->isBody = isBody;
    t->lineSpacing = lineSpacing;
    return t;
}

QueryDrawable *textCopy(QueryDrawable *d) {
    return query::kernel::guard<QueryDrawable *>("QueryDrawable", nullptr, [&] {
        QueryText *source = asText(d);
        QueryText *t = newText(source->text, source->lineSpacing, source->isBody);
        t->header = source->header;
        return &t->header;
    });
}

} // namespace

extern "C" QueryText *QueryText_Create(const char *text, float lineSpacing, int isBody) {
    return query::kernel::guard<QueryText *>("QueryText_Create", nullptr,
                                             [&] { return newText(text, lineSpacing, isBody); });
}

extern "C" void QueryText_Destroy(QueryText *text) { textDestroy(text ? &text->header : nullptr); }

extern "C" int QueryText_LineCount(QueryText *text) { return static_cast<int>(text->lines->lines.size()); }

extern "C" const char *QueryText_Line(QueryText *text, int index) {
    const auto &lines = text->lines->lines;
    if (index < 0 || static_cast<size_t>(index) >= lines.size()) return nullptr;
    return lines[index].c_str();
}

extern "C" int QueryText_LineStep(QueryText *text) { return text->lineStep; }

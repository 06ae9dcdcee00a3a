// ps_target.cpp - the PostScript target of the picture and block
// vocabularies: each operation writes the prolog procedure that draws it.
// PostScript is a paged target: a table's rows and a text's lines are those
// of the piece its layout made.
//
// Output is collected in a raw buffer and written in large blocks: a table of
// many rows prints hundreds of thousands of buttons, and stream output per
// piece would cost more than everything else together. Rows of buttons
// (buttonRow) and the rows of a block table keep the fixed parts of each
// column's lines between rows, so a row costs little more than copying its
// cell texts.
#include "drawables/picture.h"

#include "drawables/block.h"
#include "drawables/target.h"
#include "drawables/chart_support.hpp"
#include "report/ps_document.hpp"
#include "report/ps_string.h"
#include "platform/kernel.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

using query::chart::toInt;

// A short run of digits (an int in decimal).
struct Digits {
    char text[12];
    unsigned char size;
    explicit Digits(int v) {
        size = static_cast<unsigned char>(std::to_chars(text, text + sizeof text, v).ptr - text);
    }
};

class Buffer {
public:
    explicit Buffer(FILE *out) : out_(out), buf_(new char[kSize]) {}
    ~Buffer() { flush(); }
    Buffer(const Buffer &) = delete;
    Buffer &operator=(const Buffer &) = delete;

    void put(const char *s, size_t n) {
        if (n > kSize - used_) {
            flush();
            if (n > kSize) {
                if (out_) std::fwrite(s, 1, n, out_);
                return;
            }
        }
        std::memcpy(buf_.get() + used_, s, n);
        used_ += n;
    }
    void put(std::string_view s) { put(s.data(), s.size()); }
    void put(const Digits &d) { put(d.text, d.size); }
    void put(int v) { put(Digits(v)); }
    void putChar(char c) { put(&c, 1); }
    // A number as "%f" writes it in the "C" locale.
    void putFixed(double v) {
        char b[64];
        const int n = query::kernel::formatC(b, sizeof b, "%f", v);
        if (n > 0) put(b, std::min(static_cast<size_t>(n), sizeof b - 1));
    }
    // "(escaped text)".
    void putString(const char *text) {
        putChar('(');
        put(std::string_view(Query_PSString(text)));
        putChar(')');
    }

    // A column's fixed parts: "() x+1 " before the frame's y, " w-2 h-2
    // Button\n" after it, and ") x+5 " between a label text and its baseline.
    struct Column {
        std::string before, after, label;
        size_t charsPerLine;
    };
    static Column column(int x, int width, int height, int charsPerLine) {
        auto number = [](int v) {
            Digits d(v);
            return std::string(d.text, d.size);
        };
        Column c;
        c.before.append("() ").append(number(x + 1)).append(" ");
        c.after.append(" ").append(number(width - 2)).append(" ").append(number(height - 2)).append(" Button\n");
        c.label.append(") ").append(number(x + 5)).append(" ");
        c.charsPerLine = static_cast<size_t>(std::max(1, charsPerLine));
        return c;
    }

    // The button of `c` at the row whose frame y is y1 = y + 1 and whose first
    // baseline is `baseline` (`baselineValue` as digits): its frame, then its
    // text in lines of at most charsPerLine bytes, each escaped.
    // Inlined into the row loops: a table of many rows calls it for every cell.
    [[gnu::always_inline]] inline void button(const Column &c, const Digits &y1, const Digits &baseline,
                                              int baselineValue, const char *text) {
        const size_t len = std::strlen(text);
        if (len <= c.charsPerLine && len <= kPlainMax) {
            // One line (or none): the whole button in one piece of the buffer.
            const size_t need = c.before.size() + y1.size + c.after.size() + 1 + len + c.label.size() +
                                baseline.size + kLabelEnd.size();
            if (need <= kSize - used_ || (flush(), need <= kSize)) {
                char *p = buf_.get() + used_;
                p = append(p, c.before.data(), c.before.size());
                p = append(p, y1.text, y1.size);
                p = append(p, c.after.data(), c.after.size());
                if (len == 0) {
                    used_ = static_cast<size_t>(p - buf_.get());
                    return;
                }
                *p++ = '(';
                if (!isPlain(text, len)) {
                    used_ = static_cast<size_t>(p - buf_.get());
                    lines(c, baseline, baselineValue, text, len, true);
                    return;
                }
                p = append(p, text, len);
                p = append(p, c.label.data(), c.label.size());
                p = append(p, baseline.text, baseline.size);
                p = append(p, kLabelEnd.data(), kLabelEnd.size());
                used_ = static_cast<size_t>(p - buf_.get());
                return;
            }
        }
        put(c.before), put(y1), put(c.after);
        lines(c, baseline, baselineValue, text, len, false);
    }

    void flush() {
        if (used_ && out_) std::fwrite(buf_.get(), 1, used_, out_);
        used_ = 0;
    }

private:
    static constexpr size_t kSize = 1 << 17;
    static constexpr size_t kPlainMax = 1022; // Query_PSString copies at most this many plain bytes
    static constexpr std::string_view kLabelEnd = " Label\n";

    static char *append(char *p, const char *s, size_t n) {
        std::memcpy(p, s, n);
        return p + n;
    }
    static bool isPlain(const char *text, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (c < 32 || c >= 127 || c == '(' || c == ')' || c == '\\') return false;
        }
        return true;
    }

    // The label lines of a text of `len` bytes; `opened` when the first
    // line's "(" is already written.
    void lines(const Column &c, const Digits &baseline, int baselineValue, const char *text, size_t len,
               bool opened) {
        const size_t per = c.charsPerLine;
        const QueryFontMetrics &label = Query_PrintFonts()[QUERY_FONT_LABEL];
        const int step = label.ascent + label.descent;
        for (size_t at = 0; at < len; at += per) {
            const size_t n = std::min(per, len - at);
            if (!opened) put("(", 1);
            opened = false;
            putEscaped(text + at, n, at + n == len);
            put(c.label);
            if (at == 0) put(baseline);
            else
                put(Digits(baselineValue));
            put(kLabelEnd);
            baselineValue += step;
        }
    }
    // The n bytes at `text` as Query_PSString escapes them. Most texts need
    // no escape and are copied as they are; others (and texts longer than
    // the escaper's cap) go through Query_PSString itself, on a
    // NUL-terminated copy unless the piece ends the text (`last`).
    void putEscaped(const char *text, size_t n, bool last) {
        if (n <= kPlainMax && isPlain(text, n)) {
            put(text, n);
            return;
        }
        const char *piece = text;
        if (!last) {
            piece_.assign(text, n);
            piece = piece_.c_str();
        }
        put(std::string_view(Query_PSString(piece)));
    }

    FILE *out_;
    std::unique_ptr<char[]> buf_;
    size_t used_ = 0;
    std::string piece_;
};

// The fixed parts of the columns of a row of buttons, kept while rows of the
// same columns and height follow one another.
struct RowColumns {
    std::vector<QueryPictureColumn> key;
    int height = 0;
    std::vector<Buffer::Column> columns;

    bool matches(const QueryPictureColumn *c, int count, int h) const {
        if (h != height || key.size() != static_cast<size_t>(count)) return false;
        for (int i = 0; i < count; ++i)
            if (key[i].x != c[i].x || key[i].width != c[i].width || key[i].charsPerLine != c[i].charsPerLine)
                return false;
        return true;
    }
    // Made whole or not at all: a slot that could not be made (no memory)
    // never matches columns it lacks.
    void make(const QueryPictureColumn *c, int count, int h) {
        std::vector<QueryPictureColumn> madeKey(c, c + count);
        std::vector<Buffer::Column> made;
        made.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) made.push_back(Buffer::column(c[i].x, c[i].width, h, c[i].charsPerLine));
        key.swap(madeKey);
        columns.swap(made);
        height = h;
    }
};

// The table a block description is in: its columns' fixed parts for the
// heading row and for the body rows, where the heading row is and where the
// next row goes, and the current row's frame y and first baseline.
struct BlockTable {
    std::vector<Buffer::Column> heading, body;
    int headingY = 0, nextY = 0, rowHeight = 0, ascent = 0;
    Digits rowY1{0}, rowBase{0};
    int rowBaseline = 0;
};

} // namespace

struct QueryPicturePS {
    Buffer out;
    RowColumns rows[2]; // a table's header row and its body rows
    int nextRows = 0;   // the slot made next
    BlockTable table;   // the block table being described

    explicit QueryPicturePS(FILE *f) : out(f) {}

    const std::vector<Buffer::Column> &columnsFor(const QueryPictureColumn *c, int count, int h) {
        for (RowColumns &r : rows)
            if (r.matches(c, count, h)) return r.columns;
        RowColumns &r = rows[nextRows];
        nextRows = 1 - nextRows;
        r.make(c, count, h);
        return r.columns;
    }
};

namespace {

QueryPicturePS *ps(void *ctx) { return static_cast<QueryPicturePS *>(ctx); }
const QueryFontMetrics &labelFont() { return Query_PrintFonts()[QUERY_FONT_LABEL]; }

double grey(int series, int count) {
    if (series < 0) return 0.0;
    return query::chart::greyLevel(static_cast<size_t>(series), static_cast<size_t>(count < 0 ? 0 : count));
}

// A series fill's operand: its grey level, or in colour output "[r g b]"
// (which the colour prolog's fill procedures take).
void fillOperand(Buffer &b, int series, int count) {
    if (series >= 0 && query::ps::chartColours()) b.put(query::ps::seriesFill(series, count).text);
    else
        b.putFixed(grey(series, count));
}

const QueryFontMetrics *psFonts(void *) { return Query_PrintFonts(); }
void psFrameStart(void *, int, int) {}
void psFrameEnd(void *) {}
void psSave(void *ctx) { ps(ctx)->out.put("gs\n"); }
void psRestore(void *ctx) { ps(ctx)->out.put("gr\n"); }

// "(text) x y Proc\n"
void textLine(QueryPicturePS *p, const char *text, int x, int y, std::string_view proc) {
    Buffer &b = p->out;
    b.putString(text);
    b.putChar(' '), b.put(x), b.putChar(' '), b.put(y), b.putChar(' ');
    b.put(proc);
    b.putChar('\n');
}

void psTitle(void *ctx, const char *text, int x, int y) { textLine(ps(ctx), text, x, y, "Title"); }
void psLabel(void *ctx, const char *text, int x, int y) { textLine(ps(ctx), text, x, y, "Label"); }

void psText(void *ctx, const char *text, int x, int y, int width, int chars, int align) {
    const QueryFontMetrics &f = labelFont();
    const int cw = f.charWidth < 1 ? 1 : f.charWidth;
    const double w = static_cast<double>(chars >= 0 ? static_cast<size_t>(chars) : std::strlen(text ? text : "")) *
                     cw;
    int left = x;
    switch (align & QUERY_PICTURE_HMASK) {
    case QUERY_PICTURE_CENTRE: left = toInt(x + (width - w) / 2); break;
    case QUERY_PICTURE_RIGHT: left = toInt(x + width - w); break;
    default: break;
    }
    const int base = query::target::baseline(y, align, f);
    textLine(ps(ctx), text, left, base, "Label");
}

void psButton(void *ctx, QueryItem *, const char *text, int charsPerLine, int x, int y, int width, int height) {
    query::kernel::guard("PostScript", [&] {
        Buffer &b = ps(ctx)->out;
        if (!text) text = "";
        if (charsPerLine < 1) {
            // One line, placed by the Button procedure.
            b.putString(text);
            b.putChar(' '), b.put(x + 1), b.putChar(' '), b.put(y + 1), b.putChar(' ');
            b.put(width - 2), b.putChar(' '), b.put(height - 2), b.put(" Button\n");
            return;
        }
        const Buffer::Column c = Buffer::column(x, width, height, charsPerLine);
        const int baseline = y + labelFont().ascent + 3;
        b.button(c, Digits(y + 1), Digits(baseline), baseline, text);
    });
}

void psButtonRow(void *ctx, const QueryPictureColumn *columns, int count, int y, int height,
                 QueryPictureTextFn textOf, void *data) {
    if (count <= 0 || !columns || !textOf) return;
    query::kernel::guard("PostScript", [&] {
        QueryPicturePS *p = ps(ctx);
        const std::vector<Buffer::Column> &c = p->columnsFor(columns, count, height);
        const Digits y1(y + 1);
        const int baseline = y + labelFont().ascent + 3;
        const Digits base(baseline);
        for (int i = 0; i < count; ++i) {
            const char *text = textOf(data, i);
            p->out.button(c[static_cast<size_t>(i)], y1, base, baseline, text ? text : "");
        }
    });
}

void psPolyline(void *ctx, const WDraw_Point *points, int count, int series, int seriesCount) {
    if (!points || count < 1) return;
    Buffer &b = ps(ctx)->out;
    auto point = [&](const WDraw_Point &pt) { b.put(pt.x), b.putChar(' '), b.put(pt.y), b.putChar(' '); };
    if (series < 0) {
        for (int i = 0; i < count; ++i) point(points[i]);
        b.put(count - 1), b.put(" Lines\n");
        return;
    }
    if (query::ps::chartColours())
        b.put("gs "), b.put(query::ps::seriesFill(series, seriesCount).text), b.put(" SetFill 2 setlinewidth ");
    else
        b.put("gs "), b.putFixed(grey(series, seriesCount)), b.put(" setgray 2 setlinewidth ");
    for (int i = count; i-- > 0;) point(points[i]);
    b.put(count - 1), b.put(" Lines gr\n");
}

void psRectangle(void *ctx, int x, int y, int width, int height) {
    const WDraw_Point outline[5] = {{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}, {x, y}};
    psPolyline(ctx, outline, 5, -1, 0);
}

void psFillRectangle(void *ctx, int x, int y, int width, int height, int series, int count, int outline) {
    Buffer &b = ps(ctx)->out;
    fillOperand(b, series, count);
    b.putChar(' '), b.put(x), b.putChar(' '), b.put(y), b.putChar(' '), b.put(width), b.putChar(' '), b.put(height);
    b.put(outline ? " FBRect\n" : " FRect\n");
}

void psArc(void *ctx, int cx, int cy, int width, int height, int start, int extent) {
    Buffer &b = ps(ctx)->out;
    b.put(cx), b.putChar(' '), b.put(cy), b.putChar(' '), b.put(width / 2), b.putChar(' '), b.put(height / 2);
    b.putChar(' '), b.put(start / 64), b.putChar(' '), b.put(extent / 64), b.put(" Arc\n");
}

void psFillArc(void *ctx, int cx, int cy, int width, int height, int start, int extent, int series, int count,
               int outline) {
    Buffer &b = ps(ctx)->out;
    fillOperand(b, series, count);
    b.putChar(' '), b.put(cx), b.putChar(' '), b.put(cy), b.putChar(' '), b.put(width / 2), b.putChar(' ');
    b.put(height / 2), b.putChar(' ');
    if (outline) {
        b.put(start / 64), b.putChar(' '), b.put(extent / 64), b.put(" FBArc\n");
        return;
    }
    // A slice runs from its start to its end angle, in fractional degrees.
    b.putFixed(start / 64.0), b.putChar(' '), b.putFixed((static_cast<double>(start) + extent) / 64.0);
    b.put(" FArc\n");
}

void psFillPolygon(void *ctx, const WDraw_Point *points, int count, int series, int seriesCount) {
    if (!points || count < 1) return;
    Buffer &b = ps(ctx)->out;
    fillOperand(b, series, seriesCount), b.putChar(' ');
    for (int i = 0; i < count; ++i) b.put(points[i].x), b.putChar(' '), b.put(points[i].y), b.putChar(' ');
    b.put(count - 1), b.put(" FBLines\n");
}

void psDashedPolyline(void *ctx, const WDraw_Point *points, int count) {
    if (!points || count < 1) return;
    Buffer &b = ps(ctx)->out;
    for (int i = 0; i < count; ++i) b.put(points[i].x), b.putChar(' '), b.put(points[i].y), b.putChar(' ');
    b.put(count - 1), b.put(" RLines\n");
}

// ---- The block vocabulary ----

int psPaged(void *) { return 1; }
void psParagraph(void *, const char *, int) {} // a paged target gets the lines

// A line in parts of at most kLinePart bytes, each short enough that its
// escaped form (at most four characters a byte) stays within the string
// escaper's limit, placed side by side after the advances of the line's font.
constexpr size_t kLinePart = 200;

void psLine(void *ctx, const char *text, int y, int style, const QueryFontMetrics *font) {
    query::kernel::guard("PostScript", [&] {
        Buffer &b = ps(ctx)->out;
        const std::string_view proc = style == QUERY_BLOCK_TITLE ? "Title" : "Text";
        const std::string_view line(text ? text : "");
        std::string piece;
        long long x = 0; // thousandths of a unit
        for (size_t at = 0; at < line.size(); at += kLinePart) {
            piece.assign(line.substr(at, kLinePart));
            const char *escaped = Query_PSString(piece.c_str());
            if (*escaped) {
                b.putChar('('), b.put(std::string_view(escaped)), b.put(") ");
                b.put(static_cast<int>(x / 1000)), b.putChar(' '), b.put(y), b.putChar(' '), b.put(proc);
                b.putChar('\n');
            }
            if (font)
                for (char c : piece) x += font->widths[static_cast<unsigned char>(c)];
        }
    });
}

void psTableBegin(void *ctx, const QueryBlockTable *t) {
    if (!t) return;
    query::kernel::guard("PostScript", [&] {
        BlockTable &table = ps(ctx)->table;
        int y = 10;
        if (t->title) {
            psTitle(ctx, t->title, 40, 20);
            y = 70;
        }
        table.heading.clear();
        table.body.clear();
        for (int i = 0; i < t->columnCount; ++i) {
            const QueryPictureColumn &c = t->columns[i];
            table.heading.push_back(Buffer::column(c.x, c.width, t->headingHeight, c.charsPerLine));
            table.body.push_back(Buffer::column(c.x, c.width, t->rowHeight, c.charsPerLine));
        }
        table.headingY = y;
        table.nextY = y + t->headingHeight;
        table.rowHeight = t->rowHeight;
        table.ascent = labelFont().ascent;
    });
}

void psHeadingCell(void *ctx, int column, const char *text) {
    QueryPicturePS *p = ps(ctx);
    if (column < 0 || static_cast<size_t>(column) >= p->table.heading.size()) return;
    query::kernel::guard("PostScript", [&] {
        const int y = p->table.headingY;
        const int baseline = y + labelFont().ascent + 3;
        p->out.button(p->table.heading[static_cast<size_t>(column)], Digits(y + 1), Digits(baseline), baseline,
                      text ? text : "");
    });
}

void psRow(void *ctx) {
    BlockTable &table = ps(ctx)->table;
    const int y = table.nextY;
    table.nextY += table.rowHeight;
    table.rowY1 = Digits(y + 1);
    table.rowBaseline = y + table.ascent + 3;
    table.rowBase = Digits(table.rowBaseline);
}

void psCell(void *ctx, int column, const char *text) {
    QueryPicturePS *p = ps(ctx);
    BlockTable &table = p->table;
    if (column < 0 || static_cast<size_t>(column) >= table.body.size()) return;
    query::kernel::guard("PostScript", [&] {
        p->out.button(table.body[static_cast<size_t>(column)], table.rowY1, table.rowBase, table.rowBaseline,
                      text ? text : "");
    });
}

void psTableEnd(void *ctx) {
    BlockTable &table = ps(ctx)->table;
    table.heading.clear();
    table.body.clear();
}

void closePS(void *ctx) { QueryPicturePS_Destroy(ps(ctx)); }

const QueryBlockOps kBlockOps = {
    psPaged, psFonts, psParagraph, psLine, psTableBegin, psHeadingCell, psRow, psCell, psTableEnd,
};

} // namespace

extern "C" {

int QueryTarget_OpenPS(QueryTarget *target, FILE *out) {
    if (!target) return 0;
    *target = QueryTarget{};
    if (!out) return 0;
    QueryPicturePS *p = QueryPicturePS_Create(out);
    if (!p) return 0;
    *target = {&query_picture_ps_ops, &kBlockOps, p, closePS};
    return 1;
}

const QueryPictureOps query_picture_ps_ops = {
    psFonts,         psFrameStart, psFrameEnd, psSave,        psRestore,        psTitle,
    psLabel,         psText,       psButton,   psButtonRow,   psPolyline,       psRectangle,
    psFillRectangle, psArc,        psFillArc,  psFillPolygon, psDashedPolyline,
};

QueryPicturePS *QueryPicturePS_Create(FILE *out) {
    return query::kernel::guard<QueryPicturePS *>("QueryPicturePS_Create", nullptr,
                                                  [&] { return new QueryPicturePS(out); });
}

void QueryPicturePS_Destroy(QueryPicturePS *p) { delete p; }

} // extern "C"

// table.cpp - the table drawable: columns with value types and formats, rows
// as clickable items, paged layout, and its PostScript and HTML forms.
//
// Rows live in blocks: each row is its item element record followed by its
// cells, and the texts of string cells are copied into a text pool, so a table
// of many rows costs a few large allocations instead of several a row. (String
// cells are thus copied and freed by the pool rather than one by one through
// the string type; integer, number and null cells need neither.)
#include "drawables/table.h"

#include "report/html.h"
#include "report/ps_string.h"
#include "report/report.h"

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

// An item element of the canvas, followed in the same allocation by the
// row's cells (`columnCount` words).
struct TableRow {
    QueryItem item; // element header, owner (the table), item data
    CQL_Value *values() { return reinterpret_cast<CQL_Value *>(this + 1); }
};
static_assert(sizeof(TableRow) % alignof(CQL_Value) == 0, "cells follow the row record");

// Memory of the rows of one table: blocks of row records and a pool of texts.
struct RowStore {
    static constexpr size_t kBlockBytes = 64 * 1024;
    std::vector<std::unique_ptr<unsigned char[]>> blocks;
    size_t blockUsed = kBlockBytes, blockSize = 0;
    std::vector<std::unique_ptr<char[]>> texts;
    size_t textUsed = kBlockBytes, textSize = 0;
    std::vector<std::unique_ptr<char[]>> longTexts;

    void *row(size_t bytes) {
        if (blockUsed + bytes > blockSize) {
            blockSize = std::max(kBlockBytes, bytes);
            blocks.push_back(std::make_unique<unsigned char[]>(blockSize));
            blockUsed = 0;
        }
        void *p = blocks.back().get() + blockUsed;
        blockUsed += bytes;
        return p;
    }
    const char *text(const char *s) {
        if (!s) return nullptr;
        const size_t n = std::strlen(s) + 1;
        if (n > kBlockBytes / 8) { // a long text gets a block of its own
            longTexts.push_back(std::make_unique<char[]>(n));
            std::memcpy(longTexts.back().get(), s, n);
            return longTexts.back().get();
        }
        if (textUsed + n > textSize) {
            textSize = kBlockBytes;
            texts.push_back(std::make_unique<char[]>(textSize));
            textUsed = 0;
        }
        char *p = texts.back().get() + textUsed;
        std::memcpy(p, s, n);
        textUsed += n;
        return p;
    }
};

// Standard layout, so that the header is the first word of the record.
struct QueryTable {
    QueryDrawable header;
    char *title; // owned
    int columnCount;
    char **names;                 // owned, columnCount owned texts
    const QueryType **types;      // owned array of borrowed descriptors
    QueryFormat **formats;        // owned, columnCount owned formats
    struct RowStore *store;       // row and text memory
    std::vector<QueryItem *> *rows; // TableRow records in insertion order
    TableRow *highlighted;
    int headerHeight, rowHeight, tableWidth; // set by layout
    int firstRow, rowCount;                  // the current piece, set by layout
    // The last layout answered "new page" and its piece has not been printed
    // since: a call with mode 2 lays the same piece out again instead of
    // skipping it.
    int piecePending;
};

QueryTable *asTable(QueryDrawable *d) { return reinterpret_cast<QueryTable *>(d); }
TableRow *asRow(QueryItem *item) { return reinterpret_cast<TableRow *>(item); }

char *duplicate(const char *s) {
    if (!s) s = "";
    size_t n = std::strlen(s);
    char *copy = new char[n + 1];
    std::memcpy(copy, s, n + 1);
    return copy;
}

int columnWidth(const QueryTable *t, int i) { return std::max(1, t->formats[i]->width); }
// Width of a column's buttons with character width cw.
int buttonWidth(const QueryTable *t, int i, int cw) { return columnWidth(t, i) * cw + 10; }

extern const GraphX_ElementClass kRowClass;

// A new row record holding copies of `values`.
TableRow *makeRow(QueryTable *t, const CQL_Value *values, void *data) {
    const size_t bytes = sizeof(TableRow) + sizeof(CQL_Value) * static_cast<size_t>(t->columnCount);
    TableRow *row = new (t->store->row(bytes)) TableRow{};
    row->item.element.cls = &kRowClass;
    row->item.owner = &t->header;
    row->item.data = data;
    CQL_Value *cells = row->values();
    for (int i = 0; i < t->columnCount; ++i) {
        const CQL_Value v = values ? values[i] : 0;
        cells[i] = t->types[i] == query_StringType
                       ? CQL_FromPtr(t->store->text(static_cast<const char *>(CQL_ToPtr(v))))
                       : t->types[i]->copy(v);
    }
    return row;
}

void freeRow(QueryTable *t, TableRow *row) {
    QueryDrawable_FreeItemData(&t->header, row->item.data);
    CQL_Value *cells = row->values();
    for (int i = 0; i < t->columnCount; ++i)
        if (t->types[i] != query_StringType) t->types[i]->free(cells[i]);
    row->~TableRow();
}

QueryTable *newTable(const char *title, int columnCount) {
    QueryTable *t = new QueryTable{};
    t->title = duplicate(title);
    t->columnCount = std::max(0, columnCount);
    t->names = new char *[static_cast<size_t>(t->columnCount)]();
    t->types = new const QueryType *[static_cast<size_t>(t->columnCount)]();
    t->formats = new QueryFormat *[static_cast<size_t>(t->columnCount)]();
    t->rows = new std::vector<QueryItem *>();
    t->store = new RowStore();
    return t;
}

// ---- The operations ------------------------------------------------------------

void tableDestroy(QueryDrawable *d) {
    QueryTable *t = asTable(d);
    if (!t) return;
    for (QueryItem *item : *t->rows) freeRow(t, asRow(item));
    for (int i = 0; i < t->columnCount; ++i) {
        delete[] t->names[i];
        if (t->formats[i]) QueryFormat_Destroy(t->formats[i]);
    }
    delete[] t->names;
    delete[] t->formats;
    delete[] t->types;
    delete t->rows;
    delete t->store;
    delete[] t->title;
    delete t;
}

QueryDrawable *tableCopy(QueryDrawable *d) {
    QueryTable *src = asTable(d);
    QueryTable *t = newTable(src->title, src->columnCount);
    t->header = src->header;
    for (int i = 0; i < t->columnCount; ++i) {
        t->names[i] = duplicate(src->names[i]);
        t->types[i] = src->types[i];
        t->formats[i] = QueryFormat_Copy(src->formats[i]);
    }
    t->rows->reserve(src->rows->size());
    for (QueryItem *item : *src->rows)
        t->rows->push_back(&makeRow(t, asRow(item)->values(), QueryDrawable_CopyItemData(d, item->data))->item);
    return &t->header;
}

const char *tableLabel(QueryDrawable *d) { return asTable(d)->title; }

int tableLayout(QueryDrawable *d, int rect[4], QueryFontMetrics *fonts, int mode) {
    QueryTable *t = asTable(d);
    const QueryFontMetrics &font = fonts[QUERY_FONT_LABEL];
    const int lh = font.ascent + font.descent;
    const int total = static_cast<int>(t->rows->size());
    int result = 0;

    if (mode == 2 && t->rowHeight > 0) {
        if (!t->piecePending) t->firstRow += t->rowCount;
    } else {
        // Sizes: the header is as many lines high as the longest name needs.
        int maxLines = 0, chars = 0;
        for (int i = 0; i < t->columnCount; ++i) {
            int width = columnWidth(t, i);
            int len = static_cast<int>(std::strlen(t->names[i]));
            maxLines = std::max(maxLines, (len + width - 1) / width);
            chars += width;
        }
        t->headerHeight = maxLines * lh + 6;
        t->rowHeight = lh + 6;
        t->tableWidth = chars * font.charWidth + 10 * t->columnCount;
        if (mode != 2) t->firstRow = 0;
    }
    t->piecePending = 0;
    t->firstRow = std::min(t->firstRow, total);

    if (mode == 0) {
        t->rowCount = total;
    } else {
        int avail = rect[3] - t->headerHeight - (mode != 2 ? 70 : 0);
        int fit = std::max(0, avail) / t->rowHeight;
        int remaining = total - t->firstRow;
        if (remaining <= fit) {
            t->rowCount = remaining;
        } else if (remaining - fit > 2 && fit >= 2) {
            t->rowCount = fit;
            result = QUERY_LAYOUT_MORE;
        } else {
            // Room for fewer than two rows, or one or two rows would be left
            // alone for the next piece: ask for a new page. Should the writer
            // print this piece where it is anyway (the page is already empty),
            // it still holds at least one row and says whether rows follow.
            t->rowCount = std::max(fit, 1);
            result = QUERY_LAYOUT_NEWPAGE | (remaining > t->rowCount ? QUERY_LAYOUT_MORE : 0);
            t->piecePending = 1;
        }
    }
    rect[0] = 10;
    rect[1] = 20;
    rect[2] = t->tableWidth;
    rect[3] = t->headerHeight + t->rowHeight * t->rowCount + (mode != 2 ? 50 : 0);
    return result;
}

void rowPaint(GraphX_Element *element, GraphX_Tree *canvas) {
    TableRow *row = reinterpret_cast<TableRow *>(element);
    QueryTable *t = asTable(row->item.owner);
    int sx = 0, sy = 0;
    GraphX_GetScroll(canvas, &sx, &sy);
    const int cw = query_view_fonts[QUERY_FONT_LABEL].charWidth;
    int x = element->x - sx, y = element->y - sy;
    const int pressed = t->highlighted == row;
    CQL_Value *cells = row->values();
    for (int i = 0; i < t->columnCount; ++i) {
        const int w = buttonWidth(t, i, cw);
        QueryDraw_DrawButton(GraphX_GetWindow(canvas), t->types[i]->format(cells[i], t->formats[i]),
                             columnWidth(t, i), pressed, x, y, w, element->height);
        x += w;
    }
}

const GraphX_ElementClass kRowClass = {nullptr, QueryItem_Release, rowPaint, nullptr, QueryItem_Pick};

void tableDraw(QueryDrawable *d, GraphX_Tree *canvas) {
    QueryTable *t = asTable(d);
    t->highlighted = nullptr;
    int rect[4] = {0, 0, 0, 0};
    tableLayout(d, rect, query_view_fonts, 0);
    GraphX_SetVMargin(canvas, 3, 0);
    GraphX_SetHMargin(canvas, 5, 0);
    QueryDraw_DrawTitle(canvas, t->title);

    const QueryFontMetrics &font = query_view_fonts[QUERY_FONT_LABEL];
    const int lh = font.ascent + font.descent;
    int x = 10;
    std::string piece;
    for (int i = 0; i < t->columnCount; ++i) {
        const size_t width = static_cast<size_t>(columnWidth(t, i));
        const char *name = t->names[i];
        const size_t len = std::strlen(name);
        for (size_t at = 0, j = 0; at < len; at += width, ++j) {
            piece.assign(name + at, std::min(width, len - at));
            GraphX_StringCreate(canvas, nullptr, x + 5, 70 + 3 + static_cast<int>(j) * lh, piece.c_str(), 0, 0);
        }
        x += buttonWidth(t, i, font.charWidth);
    }
    int y = 70 + t->headerHeight;
    for (QueryItem *item : *t->rows) {
        item->element.x = 10;
        item->element.y = y;
        item->element.width = t->tableWidth;
        item->element.height = t->rowHeight;
        GraphX_InsertElement(canvas, &item->element);
        y += t->rowHeight;
    }
}

void tableClick(QueryDrawable *d, int event, GraphX_Tree *canvas, int x, int y) {
    QueryTable *t = asTable(d);
    QueryItem *highlighted = t->highlighted ? &t->highlighted->item : nullptr;
    QueryDrawable_ClickItems(d, event, canvas, x, y, &highlighted, t->rows->data(), t->rows->size());
    t->highlighted = asRow(highlighted);
}

// PostScript output collected in a raw buffer and written in large blocks: a
// table of many rows prints hundreds of thousands of buttons, and stream or
// string output per piece would cost more than everything else together.
// Each button is the bytes QueryDraw_PrintButton writes for it: its frame,
// then its text in lines of at most charsPerLine bytes, each escaped.
class PSBuffer {
public:
    explicit PSBuffer(FILE *out) : out_(out), buf_(new char[kSize]) {}
    ~PSBuffer() { flush(); }
    PSBuffer(const PSBuffer &) = delete;
    PSBuffer &operator=(const PSBuffer &) = delete;

    // A short run of digits (an int in decimal).
    struct Digits {
        char text[12];
        unsigned char size;
        explicit Digits(int v) {
            size = static_cast<unsigned char>(std::to_chars(text, text + sizeof text, v).ptr - text);
        }
    };

    void put(const char *s, size_t n) {
        if (n > kSize - used_) {
            flush();
            if (n > kSize) {
                std::fwrite(s, 1, n, out_);
                return;
            }
        }
        std::memcpy(buf_.get() + used_, s, n);
        used_ += n;
    }
    void put(std::string_view s) { put(s.data(), s.size()); }
    void put(const Digits &d) { put(d.text, d.size); }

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
    // baseline is `baseline` (`baselineValue` as digits).
    void button(const Column &c, const Digits &y1, const Digits &baseline, int baselineValue, const char *text) {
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
        if (used_) std::fwrite(buf_.get(), 1, used_, out_);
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
        const int step = query_print_fonts[QUERY_FONT_LABEL].ascent + query_print_fonts[QUERY_FONT_LABEL].descent;
        for (size_t at = 0; at < len; at += per) {
            const size_t n = std::min(per, len - at);
            if (!opened) put("(", 1);
            opened = false;
            putEscaped(text + at, n, at + n == len);
            put(c.label);
            if (at == 0) put(baseline);
            else put(Digits(baselineValue));
            put(kLabelEnd);
            baselineValue += step;
        }
    }
    // The n bytes at `text` as Query_PSString escapes them. Most cells need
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

void tablePrintPS(QueryDrawable *d, FILE *out) {
    QueryTable *t = asTable(d);
    t->piecePending = 0;
    if (!out) return;
    const QueryFontMetrics &font = query_print_fonts[QUERY_FONT_LABEL];
    PSBuffer ps(out);
    int y = 10;
    if (t->firstRow == 0) {
        ps.put("("), ps.put(std::string_view(Query_PSString(t->title))), ps.put(") 40 20 Title\n");
        y = 70;
    }
    std::vector<PSBuffer::Column> header, body;
    for (int i = 0, x = 10; i < t->columnCount; ++i) {
        const int w = buttonWidth(t, i, font.charWidth);
        header.push_back(PSBuffer::column(x, w, t->headerHeight, columnWidth(t, i)));
        body.push_back(PSBuffer::column(x, w, t->rowHeight, columnWidth(t, i)));
        x += w;
    }
    auto row = [&](const std::vector<PSBuffer::Column> &columns, auto &&textOf) {
        const PSBuffer::Digits y1(y + 1);
        const int baseline = y + font.ascent + 3;
        const PSBuffer::Digits base(baseline);
        for (int i = 0; i < t->columnCount; ++i)
            ps.button(columns[static_cast<size_t>(i)], y1, base, baseline, textOf(i));
    };
    row(header, [&](int i) { return static_cast<const char *>(t->names[i]); });
    y += t->headerHeight;
    const int end = std::min(t->firstRow + t->rowCount, static_cast<int>(t->rows->size()));
    for (int r = t->firstRow; r < end; ++r) {
        CQL_Value *cells = asRow((*t->rows)[static_cast<size_t>(r)])->values();
        row(body, [&](int i) { return t->types[i]->format(cells[i], t->formats[i]); });
        y += t->rowHeight;
    }
}

// The caption stays unescaped (authors may put markup in a title); names and
// cells are data and are escaped.
int tableWriteHTML(QueryDrawable *d, QueryReport *report) {
    QueryTable *t = asTable(d);
    FILE *f = report ? report->pageOut : nullptr;
    if (!f) return 1;
    std::fputs("<CENTER><TABLE ALIGN=ABSCENTER BORDER=1 CELLSPACING=0 CELLPADDING=5 >\n", f);
    std::fprintf(f, "<CAPTION>%s</CAPTION>\n", t->title);
    std::fputs("<TR ALIGN=LEFT VALIGN=TOP>\n", f);
    for (int i = 0; i < t->columnCount; ++i) {
        std::fputs("<TD><FONT SIZE=+1>", f);
        QueryReport_HtmlString(f, t->names[i]);
        std::fputs("</TD>\n", f);
    }
    std::fputs("</TR>\n", f);
    for (QueryItem *item : *t->rows) {
        CQL_Value *cells = asRow(item)->values();
        std::fputs("<TR ALIGN=LEFT VALIGN=TOP>\n", f);
        for (int i = 0; i < t->columnCount; ++i) {
            std::fputs("<TD>", f);
            QueryReport_HtmlString(f, t->types[i]->format(cells[i], t->formats[i]));
            std::fputs("</TD>\n", f);
        }
        std::fputs("</TR>\n", f);
    }
    std::fputs("</TABLE></CENTER>\n", f);
    return 1;
}

// The MIF and RTF forms belong with those writers' buffers and styles.
int tableWriteMIF(QueryDrawable *, QueryReport *) { return 0; }
int tableWriteRTF(QueryDrawable *, QueryReport *) { return 0; }

const QueryDrawableClass kTableClass = {
    tableDestroy, tableCopy,  tableLabel,     tableLayout,   tableDraw,
    tableClick,   tablePrintPS, tableWriteHTML, tableWriteMIF, tableWriteRTF,
};

} // namespace

extern "C" {

QueryDrawable *QueryTable_Create(const char *title, int columnCount, const QueryType *const *types,
                                 const char *const *names, const char *const *widthSpecs) {
    try {
        QueryTable *t = newTable(title, columnCount);
        t->header.cls = &kTableClass;
        for (int i = 0; i < t->columnCount; ++i) {
            t->names[i] = duplicate(names ? names[i] : nullptr);
            t->types[i] = types && types[i] ? types[i] : query_NullType;
            t->formats[i] = t->types[i]->makeFormat(widthSpecs ? widthSpecs[i] : nullptr);
        }
        return &t->header;
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void QueryTable_AddRow(QueryDrawable *table, const CQL_Value *values, void *data) {
    if (!table) return;
    QueryTable *t = asTable(table);
    try {
        std::vector<QueryItem *> &rows = *t->rows;
        if (rows.size() == rows.capacity()) rows.reserve(std::max<size_t>(64, rows.capacity() * 2));
        rows.push_back(&makeRow(t, values, data)->item);
    } catch (const std::bad_alloc &) {
        // Out of memory: the row is not added; its data goes back to the owner.
        QueryDrawable_FreeItemData(table, data);
    }
}

void QueryTable_Destroy(QueryDrawable *table) { tableDestroy(table); }

int QueryTable_RowCount(QueryDrawable *table) {
    return table ? static_cast<int>(asTable(table)->rows->size()) : 0;
}

void QueryTable_Piece(QueryDrawable *table, int *firstRow, int *rowCount) {
    if (firstRow) *firstRow = table ? asTable(table)->firstRow : 0;
    if (rowCount) *rowCount = table ? asTable(table)->rowCount : 0;
}

} // extern "C"

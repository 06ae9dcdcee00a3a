// table.cpp - the table drawable: columns with value types and formats, rows
// as clickable items, paged layout, and its one description in the block
// vocabulary, which every output form runs on its target.
//
// Rows live in blocks: each row is its item element record followed by its
// cells, and the texts of string cells are copied into a text pool, so a table
// of many rows costs a few large allocations instead of several a row. (String
// cells are thus copied and freed by the pool rather than one by one through
// the string type; integer, number and null cells need neither.)
#include "drawables/table.h"

#include "drawables/block.h"
#include "drawables/target.h"
#include "platform/kernel.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// The rows of one table: their cells packed in large blocks, the texts of
// string cells in a text pool, and the rows' item data.
//
// A row is `rowBytes` bytes: a word for each string (or other) cell, 32 bits
// for an integer or number cell (all their value words hold), nothing for a
// null cell (whose value is never looked at). Item data are kept only once a
// row has some: until then every row's data is NULL.
struct RowStore {
    enum Kind : unsigned char { kWord, kHalf, kNone };
    static constexpr size_t kBlockBytes = 64 * 1024;

    std::vector<unsigned char> kinds;
    std::vector<size_t> offsets;
    size_t rowBytes = 0, perBlock = 1, count = 0;
    std::vector<std::unique_ptr<unsigned char[]>> blocks;
    std::vector<void *> data; // empty while every row's data is NULL
    std::vector<std::unique_ptr<char[]>> texts;
    size_t textUsed = kBlockBytes, textSize = 0;
    std::vector<std::unique_ptr<char[]>> longTexts;

    void setColumns(const QueryType *const *types, int columnCount) {
        kinds.assign(static_cast<size_t>(columnCount), kNone);
        offsets.assign(static_cast<size_t>(columnCount), 0);
        size_t words = 0, halves = 0;
        for (size_t i = 0; i < kinds.size(); ++i) {
            const QueryType *type = types[i];
            kinds[i] = type == query_NullType                                  ? kNone
                       : type == query_IntegerType || type == query_NumberType ? kHalf
                                                                               : kWord;
            if (kinds[i] == kWord) ++words;
        }
        for (size_t i = 0, w = 0, h = 0; i < kinds.size(); ++i) {
            if (kinds[i] == kWord) offsets[i] = 8 * w++;
            if (kinds[i] == kHalf) offsets[i] = 8 * words + 4 * h++, ++halves;
        }
        rowBytes = (8 * words + 4 * halves + 7) / 8 * 8;
        if (rowBytes == 0) rowBytes = 8;
        perBlock = std::max<size_t>(1, kBlockBytes / rowBytes);
    }

    unsigned char *row(size_t r) const { return blocks[r / perBlock].get() + (r % perBlock) * rowBytes; }
    CQL_Value cell(const unsigned char *row, size_t i) const {
        switch (kinds[i]) {
        case kWord: {
            CQL_Value v;
            std::memcpy(&v, row + offsets[i], sizeof v);
            return v;
        }
        case kHalf: {
            uint32_t h;
            std::memcpy(&h, row + offsets[i], sizeof h);
            return static_cast<CQL_Value>(h);
        }
        default: return 0;
        }
    }
    void setCell(unsigned char *row, size_t i, CQL_Value v) {
        if (kinds[i] == kWord) {
            std::memcpy(row + offsets[i], &v, sizeof v);
        } else if (kinds[i] == kHalf) {
            const uint32_t h = static_cast<uint32_t>(v);
            std::memcpy(row + offsets[i], &h, sizeof h);
        }
    }
    void *dataOf(size_t r) const { return data.empty() ? nullptr : data[r]; }

    // Room for row `count` (made a row by the caller's ++count).
    unsigned char *nextRow() {
        if (count / perBlock == blocks.size())
            blocks.push_back(std::unique_ptr<unsigned char[]>(new unsigned char[perBlock * rowBytes]));
        return row(count);
    }
    // Room to keep the next row's data `d` (none while every row's is NULL).
    void reserveData(void *d) {
        if (data.empty() && !d) return;
        if (data.empty()) data.reserve(std::max<size_t>(64, count + 1)), data.resize(count, nullptr);
        if (data.size() == data.capacity()) data.reserve(data.capacity() * 2);
    }
    void pushData(void *d) {
        if (!data.empty() || d) data.push_back(d); // room made by reserveData
    }

    const char *text(const char *s) {
        if (!s) return nullptr;
        const size_t n = std::strlen(s) + 1;
        if (n > kBlockBytes / 8) { // a long text gets a block of its own
            longTexts.push_back(std::unique_ptr<char[]>(new char[n]));
            std::memcpy(longTexts.back().get(), s, n);
            return longTexts.back().get();
        }
        if (textUsed + n > textSize) {
            texts.push_back(std::unique_ptr<char[]>(new char[kBlockBytes]));
            textSize = kBlockBytes;
            textUsed = 0;
        }
        char *p = texts.back().get() + textUsed;
        std::memcpy(p, s, n);
        textUsed += n;
        return p;
    }
};

// An item element of the canvas for one row, made when the table is first
// drawn on a canvas (a table that is only printed needs none).
struct TableItem {
    QueryItem item; // element header, owner (the table), item data (the row's, borrowed)
    size_t row;
};
static_assert(std::is_standard_layout_v<TableItem>);
static_assert(offsetof(TableItem, item) == 0);
struct ItemStore {
    std::deque<TableItem> items;       // stable addresses: the canvas holds them
    std::vector<QueryItem *> pointers; // &items[i].item, for the click rule
};

} // namespace

// Standard layout, so that the header is the first word of the record. The
// record is the one table.h names, so it lives outside the unnamed namespace.
struct QueryTable {
    QueryDrawable header;
    char *title; // owned
    int columnCount;
    char **names;            // owned, columnCount owned texts
    const QueryType **types; // owned array of borrowed descriptors
    QueryFormat **formats;   // owned, columnCount owned formats
    struct RowStore *store;  // rows, cells, texts and item data
    struct ItemStore *items; // canvas items, NULL until drawn on a canvas
    QueryItem *highlighted;
    int headerHeight, rowHeight, tableWidth; // set by layout
    int firstRow, rowCount;                  // the current piece, set by layout
    // The last layout answered "new page" and its piece has not been printed
    // since: a call with mode 2 lays the same piece out again instead of
    // skipping it.
    int piecePending;
};
static_assert(std::is_standard_layout_v<QueryTable>);
static_assert(offsetof(QueryTable, header) == 0);

namespace {

QueryTable *asTable(QueryDrawable *d) { return reinterpret_cast<QueryTable *>(d); }
size_t rowTotal(const QueryTable *t) { return t->store->count; }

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

// Adds a row holding copies of `values` (NULL: every cell undefined) and
// keeping `data`. On bad_alloc nothing is added and `data` is not kept.
void addRow(QueryTable *t, const CQL_Value *values, void *data) {
    RowStore &s = *t->store;
    s.reserveData(data);
    unsigned char *row = s.nextRow();
    const size_t n = static_cast<size_t>(t->columnCount);
    // Texts first (they may throw), then the cells copied by their types.
    for (size_t i = 0; i < n; ++i)
        if (t->types[i] == query_StringType)
            s.setCell(row, i, CQL_FromPtr(s.text(static_cast<const char *>(CQL_ToPtr(values ? values[i] : 0)))));
    for (size_t i = 0; i < n; ++i)
        if (t->types[i] != query_StringType) s.setCell(row, i, t->types[i]->copy(values ? values[i] : 0));
    s.pushData(data);
    ++s.count;
}

// The cells of row r into `cells` (columnCount words).
void rowCells(const QueryTable *t, size_t r, CQL_Value *cells) {
    const unsigned char *row = t->store->row(r);
    for (size_t i = 0; i < static_cast<size_t>(t->columnCount); ++i) cells[i] = t->store->cell(row, i);
}

// Reads the cells in place: destroying a table needs no memory.
void freeRows(QueryTable *t) {
    RowStore &s = *t->store;
    for (size_t r = 0; r < s.count; ++r) {
        QueryDrawable_FreeItemData(&t->header, s.dataOf(r));
        const unsigned char *row = s.row(r);
        for (int i = 0; i < t->columnCount; ++i)
            if (t->types[i] != query_StringType) t->types[i]->free(s.cell(row, static_cast<size_t>(i)));
    }
}

// Frees a table that has no rows yet (one being made).
void freeEmpty(QueryTable *t) {
    for (int i = 0; t->names && i < t->columnCount; ++i) delete[] t->names[i];
    for (int i = 0; t->formats && i < t->columnCount; ++i)
        if (t->formats[i]) QueryFormat_Destroy(t->formats[i]);
    delete[] t->names;
    delete[] t->formats;
    delete[] t->types;
    delete t->store;
    delete[] t->title;
    delete t;
}

QueryTable *newTable(const char *title, int columnCount) {
    QueryTable *t = new QueryTable{};
    try {
        t->title = duplicate(title);
        t->columnCount = std::max(0, columnCount);
        t->names = new char *[static_cast<size_t>(t->columnCount)]();
        t->types = new const QueryType *[static_cast<size_t>(t->columnCount)]();
        t->formats = new QueryFormat *[static_cast<size_t>(t->columnCount)]();
        t->store = new RowStore();
    } catch (...) {
        freeEmpty(t);
        throw;
    }
    return t;
}

// ---- The operations ------------------------------------------------------------

void tableDestroy(QueryDrawable *d) {
    QueryTable *t = asTable(d);
    if (!t) return;
    freeRows(t);
    for (int i = 0; i < t->columnCount; ++i) {
        delete[] t->names[i];
        if (t->formats[i]) QueryFormat_Destroy(t->formats[i]);
    }
    delete[] t->names;
    delete[] t->formats;
    delete[] t->types;
    delete t->items;
    delete t->store;
    delete[] t->title;
    delete t;
}

// Without memory the copy is NULL after the message; what it held so far
// (item data copies too) is given back.
QueryDrawable *tableCopy(QueryDrawable *d) {
    return query::kernel::guard<QueryDrawable *>("QueryDrawable", nullptr, [&]() -> QueryDrawable * {
        QueryTable *src = asTable(d);
        QueryTable *t = newTable(src->title, src->columnCount);
        t->header = src->header;
        std::unique_ptr<QueryDrawable, void (*)(QueryDrawable *)> made(&t->header, tableDestroy);
        for (int i = 0; i < t->columnCount; ++i) {
            t->names[i] = duplicate(src->names[i]);
            t->types[i] = src->types[i];
            t->formats[i] = QueryFormat_Copy(src->formats[i]);
            if (!t->formats[i]) return nullptr; // the format said why
        }
        t->store->setColumns(t->types, t->columnCount);
        std::vector<CQL_Value> cells(static_cast<size_t>(t->columnCount));
        for (size_t r = 0; r < rowTotal(src); ++r) {
            rowCells(src, r, cells.data());
            void *data = QueryDrawable_CopyItemData(d, src->store->dataOf(r));
            try {
                addRow(t, cells.data(), data);
            } catch (...) {
                QueryDrawable_FreeItemData(&t->header, data);
                throw;
            }
        }
        return made.release();
    });
}

const char *tableLabel(QueryDrawable *d) { return asTable(d)->title; }

int tableLayout(QueryDrawable *d, int rect[4], QueryFontMetrics *fonts, int mode) {
    QueryTable *t = asTable(d);
    const QueryFontMetrics &font = fonts[QUERY_FONT_LABEL];
    const int lh = font.ascent + font.descent;
    const int total = static_cast<int>(rowTotal(t));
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
    query::kernel::guard("QueryDrawable", [&] {
        TableItem *item = reinterpret_cast<TableItem *>(element);
        QueryTable *t = asTable(item->item.owner);
        int sx = 0, sy = 0;
        GraphX_GetScroll(canvas, &sx, &sy);
        const int cw = query_view_fonts[QUERY_FONT_LABEL].charWidth;
        int x = element->x - sx, y = element->y - sy;
        const int pressed = t->highlighted == &item->item;
        std::vector<CQL_Value> cells(static_cast<size_t>(t->columnCount));
        rowCells(t, item->row, cells.data());
        for (int i = 0; i < t->columnCount; ++i) {
            const int w = buttonWidth(t, i, cw);
            QueryDraw_DrawButton(GraphX_GetWindow(canvas),
                                 t->types[i]->format(cells[static_cast<size_t>(i)], t->formats[i]),
                                 columnWidth(t, i), pressed, x, y, w, element->height);
            x += w;
        }
    });
}

const GraphX_ElementClass kRowClass = {nullptr, QueryItem_Release, rowPaint, nullptr, QueryItem_Pick};

void tableDraw(QueryDrawable *d, GraphX_Tree *canvas) {
    query::kernel::guard("QueryDrawable", [&] {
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
        // The rows' items, made for the rows that have none yet.
        if (!t->items) t->items = new ItemStore();
        ItemStore &items = *t->items;
        items.pointers.reserve(rowTotal(t));
        for (size_t r = items.items.size(); r < rowTotal(t); ++r) {
            TableItem &made = items.items.emplace_back();
            made.item.element.cls = &kRowClass;
            made.item.owner = &t->header;
            made.item.data = t->store->dataOf(r);
            made.row = r;
            items.pointers.push_back(&made.item);
        }
        int y = 70 + t->headerHeight;
        for (QueryItem *item : items.pointers) {
            item->element.x = 10;
            item->element.y = y;
            item->element.width = t->tableWidth;
            item->element.height = t->rowHeight;
            GraphX_InsertElement(canvas, &item->element);
            y += t->rowHeight;
        }
    });
}

void tableClick(QueryDrawable *d, int event, GraphX_Tree *canvas, int x, int y) {
    QueryTable *t = asTable(d);
    QueryItem *const *items = t->items ? t->items->pointers.data() : nullptr;
    const size_t count = t->items ? t->items->pointers.size() : 0;
    QueryDrawable_ClickItems(d, event, canvas, x, y, &t->highlighted, items, count);
}

// The table in the block vocabulary: a paged target gets the piece of the
// last layout (the caption on the first piece only, each column a button as
// wide as its characters in the target's label font plus 10, the heights the
// layout found), a flowing one every row.
void describeTable(QueryDrawable *d, const QueryBlockOps *ops, void *ctx) {
    QueryTable *t = asTable(d);
    const bool paged = ops->paged(ctx) != 0;
    const int cw = paged ? ops->fonts(ctx)[QUERY_FONT_LABEL].charWidth : 0;
    std::vector<QueryPictureColumn> columns;
    columns.reserve(static_cast<size_t>(t->columnCount));
    for (int i = 0, x = 10; i < t->columnCount; ++i) {
        const int w = paged ? buttonWidth(t, i, cw) : 0;
        columns.push_back({x, w, columnWidth(t, i)});
        x += w;
    }
    const int total = static_cast<int>(rowTotal(t));
    const int first = paged ? t->firstRow : 0;
    const int end = paged ? std::min(t->firstRow + t->rowCount, total) : total;
    const QueryBlockTable table = {paged && t->firstRow != 0 ? nullptr : t->title, t->columnCount, columns.data(),
                                   paged ? t->headerHeight : 0, paged ? t->rowHeight : 0};
    ops->tableBegin(ctx, &table);
    for (int i = 0; i < t->columnCount; ++i) ops->headingCell(ctx, i, t->names[i]);
    const RowStore &store = *t->store;
    for (int r = first; r < end; ++r) {
        const unsigned char *row = store.row(static_cast<size_t>(r));
        ops->row(ctx);
        for (int i = 0; i < t->columnCount; ++i)
            ops->cell(ctx, i, t->types[i]->format(store.cell(row, static_cast<size_t>(i)), t->formats[i]));
    }
    ops->tableEnd(ctx);
}

// The PostScript form prints the piece last laid out, which is then no
// longer pending.
void tablePrintPS(QueryDrawable *d, FILE *out) {
    asTable(d)->piecePending = 0;
    query::target::printPS<describeTable>(d, out);
}

const QueryDrawableClass kTableClass = {
    tableDestroy,
    tableCopy,
    tableLabel,
    tableLayout,
    tableDraw,
    tableClick,
    tablePrintPS,
    query::target::writeHTML<describeTable, 1>,
    query::target::writeMIF<describeTable, 1>,
    query::target::writeRTF<describeTable, 1>,
};

} // namespace

extern "C" {

QueryTable *QueryTable_Create(const char *title, int columnCount, const QueryType *const *types,
                              const char *const *names, const char *const *widthSpecs) {
    QueryTable *t = nullptr;
    QueryTable *made = query::kernel::guard<QueryTable *>("QueryTable_Create", nullptr, [&]() -> QueryTable * {
        t = newTable(title, columnCount);
        t->header.cls = &kTableClass;
        for (int i = 0; i < t->columnCount; ++i) {
            t->names[i] = duplicate(names ? names[i] : nullptr);
            t->types[i] = types && types[i] ? types[i] : query_NullType;
            t->formats[i] = t->types[i]->makeFormat(widthSpecs ? widthSpecs[i] : nullptr);
            if (!t->formats[i]) return nullptr; // the format said why
        }
        t->store->setColumns(t->types, t->columnCount);
        return t;
    });
    if (!made && t) freeEmpty(t);
    return made;
}

void QueryTable_AddRow(QueryTable *table, const CQL_Value *values, void *data) {
    if (!table) return;
    const bool added = query::kernel::guard("QueryTable_AddRow", false, [&] {
        addRow(table, values, data);
        return true;
    });
    // Out of memory: the row is not added; its data goes back to the owner.
    if (!added) QueryDrawable_FreeItemData(&table->header, data);
}

void QueryTable_Destroy(QueryTable *table) { tableDestroy(table ? &table->header : nullptr); }

int QueryTable_RowCount(QueryTable *table) { return table ? static_cast<int>(rowTotal(table)) : 0; }

void QueryTable_Piece(QueryTable *table, int *firstRow, int *rowCount) {
    if (firstRow) *firstRow = table ? table->firstRow : 0;
    if (rowCount) *rowCount = table ? table->rowCount : 0;
}

int QueryTable_ColumnCount(QueryTable *table) { return table ? table->columnCount : 0; }

const char *QueryTable_ColumnName(QueryTable *table, int column) {
    return table && column >= 0 && column < table->columnCount ? table->names[column] : "";
}

int QueryTable_ColumnWidth(QueryTable *table, int column) {
    return table && column >= 0 && column < table->columnCount ? columnWidth(table, column) : 1;
}

const char *QueryTable_CellText(QueryTable *t, int row, int column) {
    if (!t || column < 0 || column >= t->columnCount || row < 0 || static_cast<size_t>(row) >= rowTotal(t))
        return "";
    const RowStore &store = *t->store;
    return t->types[column]->format(store.cell(store.row(static_cast<size_t>(row)), static_cast<size_t>(column)),
                                    t->formats[column]);
}

} // extern "C"

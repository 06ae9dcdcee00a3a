// list.cpp - the list drawable: lines of label and note as buttons, the
// index of the CQL result view; laid out in pieces for printing.
//
// Paging: a piece holds as many items as fit (at least one); when the items
// left fit on the page they all go into the last piece, so no item is ever
// dropped where a piece ends.
#include "drawables/list.h"

#include "drawables/block.h"
#include "drawables/target.h"
#include "platform/kernel.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Keeps an ordered set of label and note pairs and shows them as one column of equally sized
// buttons, either in a canvas tree or as PostScript pages. Creation and copying both build on
// newList and makeItem, and kListClass plugs the functions into the generic drawable. listLayout
// computes the sizes and the current piece, which lineOf, painting and printing then read from the
// record, so it has to run before them. Drawing runs its own layout over the whole list, while
// printing relies on the piece the last layout call left behind. The list owns its items, their
// strings and, through the header's callbacks, their data.
struct ListState {
    std::vector<QueryListItem *> items; // owned
    std::string line;                   // the last line handed out
};

} // namespace

// Standard layout, so that the header is the first word of the record. The
// record is the one list.h names, so it lives outside the unnamed namespace.
struct QueryList {
    QueryDrawable header;
    char *title;      // owned
    int lineChars;    // characters per item line (layout)
    ListState *state; // the items
    QueryItem *highlighted;
    int itemHeight, itemWidth; // layout
    int firstItem, itemCount;  // the current piece (layout)
};
static_assert(std::is_standard_layout_v<QueryList>);
static_assert(offsetof(QueryList, header) == 0);

namespace {

QueryList *asList(QueryDrawable *d) { return reinterpret_cast<QueryList *>(d); }

// A null string becomes an empty one, so labels, notes and titles are never null afterwards and
// strlen can be used on them freely. The copy comes from new[] and has to be released with
// delete[].
char *duplicate(const char *s) {
    if (!s) s = "";
    size_t n = std::strlen(s);
    char *copy = new char[n + 1];
    std::memcpy(copy, s, n + 1);
    return copy;
}

// The data goes back through the list's header, so items must be freed while the record still
// exists; listDestroy therefore deletes the record last.
void freeItem(QueryList *l, QueryListItem *item) {
    QueryDrawable_FreeItemData(&l->header, item->item.data);
    delete[] item->label;
    delete[] item->note;
    delete item;
}

// Declared early because listCopy uses it, while its body needs kListItemClass and the rest of the
// record.
QueryListItem *makeItem(QueryList *l, const char *label, const char *note, void *data);

// Pads between label and note so that notes end in the same column. With lineChars 15, label "abc"
// and note "12" get 15 - 3 - 2 = 10 blanks. Before the first layout lineChars is 0, so the two
// parts are joined without a gap; a line longer than lineChars is not cut.
std::string lineOf(const QueryList *l, const QueryListItem *item) {
    std::string line = item->label;
    size_t noteLen = std::strlen(item->note);
    size_t want = static_cast<size_t>(std::max(0, l->lineChars));
    if (line.size() + noteLen < want) line.append(want - line.size() - noteLen, ' ');
    line += item->note;
    return line;
}

// The cast from element to item relies on the element being at the very start of QueryItem, and
// that at the start of QueryListItem. The line is rebuilt on every paint, and the guard keeps a
// failed allocation from escaping into the toolkit.
void listPaint(GraphX_Element *element, GraphX_Tree *canvas) {
    auto *item = reinterpret_cast<QueryListItem *>(element);
    const QueryList *l = asList(item->item.owner);
    query::kernel::guard("QueryDrawable", [&] {
        std::string line = lineOf(l, item);
        QueryItem_PaintButton(&item->item, canvas, line.c_str(), l->lineChars, l->highlighted == &item->item);
    });
}

const GraphX_ElementClass kListItemClass = {nullptr, QueryItem_Release, listPaint, nullptr, QueryItem_Pick};

// Also cleans up a half-built copy from listCopy, so it needs only a valid state and header, not a
// complete set of items.
void listDestroy(QueryDrawable *d) {
    if (!d) return;
    QueryList *l = asList(d);
    for (QueryListItem *item : l->state->items) freeItem(l, item);
    delete l->state;
    delete[] l->title;
    delete l;
}

QueryList *newList(const char *title) {
    auto l = std::make_unique<QueryList>();
    // Zeroing gives a null highlight and an empty piece. It also leaves header.cls null, so the
    // caller has to set the class before the list is used as a drawable.
    std::memset(static_cast<void *>(l.get()), 0, sizeof(QueryList));
    l->state = new ListState();
    try {
        l->title = duplicate(title);
    } catch (...) {
        // The unique_ptr frees only the record itself; the state is a plain pointer and must be
        // deleted by hand here.
        delete l->state;
        throw;
    }
    return l.release();
}

// The class table names listCopy and listCopy needs the table's address, so the table is declared
// ahead of its definition.
extern const QueryDrawableClass kListClass;

QueryDrawable *listCopy(QueryDrawable *d) {
    // The pointer l lives outside the guarded lambda so that the cleanup after it can still reach
    // a partly filled copy. Highlight and layout fields are not copied: they start at zero until
    // the copy is laid out.
    QueryList *src = asList(d);
    QueryList *l = nullptr;
    // Without memory the copy is NULL after the message; what it held so far
    // is given back.
    QueryDrawable *made = query::kernel::guard<QueryDrawable *>("QueryDrawable", nullptr, [&] {
        l = newList(src->title);
        // The header carries the callbacks for item data, so it must be in place before the first
        // item is copied or freed.
        l->header = src->header;
        l->header.cls = &kListClass;
        for (QueryListItem *item : src->state->items) {
            void *data = QueryDrawable_CopyItemData(d, item->item.data);
            QueryListItem *copy = nullptr;
            try {
                copy = makeItem(l, item->label, item->note, data);
            } catch (...) {
                // makeItem stores the data only once nothing more can fail, so after an exception
                // the duplicate belongs to no item and is released here.
                QueryDrawable_FreeItemData(&l->header, data);
                throw;
            }
            (void)copy;
        }
        return &l->header;
    });
    if (!made && l) listDestroy(&l->header);
    return made;
}

const char *listLabel(QueryDrawable *d) { return asList(d)->title; }

// On entry rect[2] and rect[3] hold the page size, read only when mode is not 0; on return rect
// holds position and size of the piece. Mode 0 takes the whole list, mode 2 continues after the
// previous piece, and other modes start a first piece. Mode 2 reuses the sizes computed earlier,
// so it must follow a starting call.
int listLayout(QueryDrawable *d, int rect[4], QueryFontMetrics *fonts, int mode) {
    QueryList *l = asList(d);
    const int total = static_cast<int>(l->state->items.size());
    const QueryFontMetrics &font = fonts[QUERY_FONT_LABEL];
    int result = 0;
    if (mode == 2) {
        l->firstItem += l->itemCount;
    } else {
        int chars = 0;
        // The extra 10 characters guarantee at least ten blanks between label and note even in the
        // longest line.
        for (QueryListItem *item : l->state->items)
            chars = std::max(chars, static_cast<int>(std::strlen(item->label) + std::strlen(item->note)) + 10);
        l->lineChars = total ? chars : 0;
        l->itemHeight = font.ascent + font.descent + 6;
        l->itemWidth = l->lineChars * font.charWidth + 10;
        l->firstItem = 0;
    }
    if (mode == 0) {
        l->itemCount = total;
    } else {
        // A list wider than the page is shrunk to its width, so the page
        // holds proportionally more rows (no shrink for a page of no width).
        long long avail = rect[3];
        // With items 600 wide on a page 400 wide and 800 high, 800 * 600 / 400 gives 1200 units of
        // height before shrinking. The long long keeps the product from overflowing an int.
        if (rect[2] > 0 && l->itemWidth > rect[2]) avail = avail * l->itemWidth / rect[2];
        // Room for the title, which only the first piece carries. Continuing the example with 100
        // items of height 20: (1200 - 50) / 20 = 57 items go first, then 1200 / 20 = 60 would fit
        // and the remaining 43 end the list.
        if (mode != 2) avail -= 50;
        int fit = l->itemHeight > 0 ? static_cast<int>(std::max(0LL, avail) / l->itemHeight) : 0;
        fit = std::max(1, fit); // every piece moves on by one item at least
        int remaining = std::max(0, total - l->firstItem);
        if (remaining > fit) {
            l->itemCount = fit;
            result = QUERY_LAYOUT_MORE;
        } else {
            l->itemCount = remaining;
        }
    }
    rect[0] = 10;
    rect[1] = 20;
    rect[2] = l->itemWidth;
    rect[3] = l->itemHeight * l->itemCount + 10 + (mode != 2 ? 50 : 0);
    return result;
}

void listDraw(QueryDrawable *d, GraphX_Tree *canvas) {
    QueryList *l = asList(d);
    // The items are about to be inserted afresh, so no earlier highlight may carry over.
    l->highlighted = nullptr;
    int rect[4] = {0, 0, 0, 0};
    // Mode 0 also resets the current piece to the whole list, so drawing between two printed
    // pieces would lose the place.
    listLayout(d, rect, query_view_fonts, 0);
    GraphX_SetVMargin(canvas, 3, 0);
    GraphX_SetHMargin(canvas, 5, 0);
    QueryDraw_DrawTitle(canvas, l->title);
    int y = 70;
    for (QueryListItem *item : l->state->items) {
        item->item.element.x = 10;
        item->item.element.y = y;
        item->item.element.width = l->itemWidth;
        item->item.element.height = l->itemHeight;
        // The element handed over is the one embedded in the item, not a copy, which is how
        // listPaint finds its way back to the item.
        GraphX_InsertElement(canvas, &item->item.element);
        y += l->itemHeight;
    }
}

void listClick(QueryDrawable *d, int event, GraphX_Tree *canvas, int x, int y) {
    QueryList *l = asList(d);
    auto &items = l->state->items;
    // Passing the vector's storage as an array of QueryItem pointers depends on the item record
    // being the first member of QueryListItem.
    QueryDrawable_ClickItems(d, event, canvas, x, y, &l->highlighted,
                             reinterpret_cast<QueryItem *const *>(items.data()), items.size());
}

// The list in the block vocabulary: a table of one column without a heading
// row, an item a row, its line as the cell (on a paged target the items of
// the piece last laid out, the title on the first piece only).
void describeList(QueryDrawable *d, const QueryBlockOps *ops, void *ctx) {
    QueryList *l = asList(d);
    const bool paged = ops->paged(ctx) != 0;
    auto &items = l->state->items;
    const int total = static_cast<int>(items.size());
    const int first = paged ? std::max(0, l->firstItem) : 0;
    const int end = paged ? std::min(total, l->firstItem + l->itemCount) : total;
    const QueryPictureColumn column = {10, l->itemWidth, l->lineChars};
    const QueryBlockTable table = {paged && l->firstItem != 0 ? nullptr : l->title, 1, &column, 0, l->itemHeight};
    ops->tableBegin(ctx, &table);
    for (int i = first; i < end; ++i) {
        const std::string line = lineOf(l, items[static_cast<size_t>(i)]);
        ops->row(ctx);
        ops->cell(ctx, 0, line.c_str());
    }
    ops->tableEnd(ctx);
}

int listNoForm(QueryDrawable *, QueryReport *) { return 0; }

const QueryDrawableClass kListClass = {
    listDestroy, listCopy,   listLabel, listLayout, listDraw, listClick, query::target::printPS<describeList>,
    listNoForm,  listNoForm, listNoForm};

QueryListItem *makeItem(QueryList *l, const char *label, const char *note, void *data) {
    auto item = std::make_unique<QueryListItem>();
    std::memset(static_cast<void *>(item.get()), 0, sizeof(QueryListItem));
    item->item.element.cls = &kListItemClass;
    item->item.owner = &l->header;
    item->label = duplicate(label);
    try {
        item->note = duplicate(note);
    } catch (...) {
        delete[] item->label;
        throw;
    }
    try {
        l->state->items.push_back(item.get());
    } catch (...) {
        delete[] item->label;
        delete[] item->note;
        throw;
    }
    // Set last, so that on any exception the caller still owns the data.
    item->item.data = data;
    return item.release();
}

} // namespace

extern "C" {

QueryList *QueryList_Create(const char *title) {
    return query::kernel::guard<QueryList *>("QueryList_Create", nullptr, [&] {
        QueryList *l = newList(title);
        l->header.cls = &kListClass;
        return l;
    });
}

void QueryList_Destroy(QueryList *list) { listDestroy(list ? &list->header : nullptr); }

// Returns 1 on success and 0 on failure; after a 0 the data has not been taken over. New items do
// not update lineChars or the piece until the next layout.
int QueryList_AddItem(QueryList *list, const char *label, const char *note, void *data) {
    if (!list) return 0;
    return query::kernel::guard("QueryList_AddItem", 0, [&] {
        makeItem(list, label, note, data);
        return 1;
    });
}

// The index counts from 1, unlike QueryList_ItemLine, which counts from 0. An index out of range
// leaves the present highlight alone, while a valid one clears it even when no action callback is
// set.
void QueryList_SelectItem(QueryList *l, GraphX_Tree *canvas, int index) {
    if (!l) return;
    auto &items = l->state->items;
    if (index < 1 || index > static_cast<int>(items.size())) return;
    QueryDrawable_ClearHighlight(canvas, &l->highlighted);
    QueryDrawable *list = &l->header;
    if (!list->actionOut) return;
    QueryListItem *item = items[static_cast<size_t>(index - 1)];
    QueryDrawable_SetHighlight(canvas, &l->highlighted, &item->item);
    list->actionOut(list, QUERY_CLICK_SINGLE, list->actionOutData, item->item.data);
}

// The array is the vector's own storage, so adding an item may move it and leave this pointer, or
// an iterator built on it, dangling.
QueryListItem *const *QueryList_Items(QueryList *list, int *count) {
    if (count) *count = list ? static_cast<int>(list->state->items.size()) : 0;
    return list ? list->state->items.data() : nullptr;
}

// A null result can mean an empty list or an item whose data is null; QueryList_Items_Stop tells
// the two apart.
void *QueryList_Items_First(QueryList *list, QueryListIter *iter) {
    if (!iter) return nullptr;
    int n = 0;
    iter->position = QueryList_Items(list, &n);
    iter->remaining = n;
    return n > 0 ? iter->position[0]->item.data : nullptr;
}

void *QueryList_Items_Next(QueryListIter *iter) {
    if (!iter || iter->remaining <= 0) return nullptr;
    // With two items remaining goes 2, 1, 0: the second call to Next reaches 0 and returns null
    // without reading past the array.
    --iter->remaining;
    ++iter->position;
    return iter->remaining > 0 ? (*iter->position)->item.data : nullptr;
}

int QueryList_Items_Stop(const QueryListIter *iter) { return !iter || iter->remaining <= 0; }

void QueryList_Items_DelIter(QueryListIter *) {}

// The text stays valid until the next call for the same list or until the list is destroyed,
// because a single string in the state is reused.
const char *QueryList_ItemLine(QueryList *l, int index) {
    if (!l) return "";
    if (index < 0 || index >= static_cast<int>(l->state->items.size())) return "";
    return query::kernel::guard<const char *>("QueryList_ItemLine", "", [&] {
        l->state->line = lineOf(l, l->state->items[static_cast<size_t>(index)]);
        return l->state->line.c_str();
    });
}

void QueryList_Piece(QueryList *l, int *firstItem, int *itemCount, int *lineChars) {
    if (firstItem) *firstItem = l ? l->firstItem : 0;
    if (itemCount) *itemCount = l ? l->itemCount : 0;
    if (lineChars) *lineChars = l ? l->lineChars : 0;
}

} // extern "C"

// drawable.cpp - what every drawable kind shares: the callback setters, item
// elements with their highlight and click rule, the font metrics arrays, and
// the drawing resources with the 3D button on screen. The title and the
// PostScript button are the picture targets' (picture.h).
#include "drawables/drawable.h"

#include "drawables/picture.h"
#include "drawables/target.h"
#include "platform/kernel.hpp"

#include <algorithm>
#include <cstring>
#include <string>

extern "C" {
// Handles the callbacks, clicks and highlight of drawables, and holds the screen attributes and
// metrics their buttons are drawn with. Attributes and metrics live in one shared state, built by
// QueryDraw_Init or on first use through ensureReady(), and the attributes are freed by
// QueryDraw_Terminate. A click clears the old highlight, looks for the item under the point,
// highlights it and then calls the drawable's action callback. A change of highlight redisplays
// the element, whose paint function can use QueryItem_PaintButton to turn canvas positions into
// window positions and draw the button.
QueryFontMetrics query_view_fonts[3];
QueryFontMetrics query_print_fonts[3];
QueryResources query_resources;
}

namespace {

// While ready is false the attributes are null and the metrics are zero or left from an earlier
// initialisation, so readers go through ensureReady() first.
struct Resources {
    bool ready = false;
    WDraw_Attr *attrs[QUERY_ATTR_COUNT] = {};
    QueryDrawMetrics title{};
    QueryDrawMetrics text{};
};
Resources state;

const char *const kPalette[10] = {"mediumseagreen", "yellowgreen", "yellow", "Gold", "LightSalmon",
                                  "Brown",          "DarkOrchid",  "Violet", "pink", "Lavender"};

WDraw_Attr *makeAttr(const char *color, const char *family, int style, int size) {
    WDraw_AttrData d{};
    d.mask = WDRAW_MASK_COLOR | WDRAW_MASK_FONT;
    d.color = color;
    d.fontFamily = family;
    d.fontStyle = style;
    d.fontSize = size;
    return WDraw_ScreenAttrCreate(&d);
}

// Takes the letter W as the width of a character, and ascent plus descent as the line height: 10
// and 3 give 13.
QueryDrawMetrics measureW(WDraw_Dev *display, WDraw_Attr *attr) {
    WDraw_TextMetrics m{};
    WDraw_GetTextMetrics(display, attr, "W", &m);
    return {m.width, m.ascent + m.descent, m.ascent, m.descent};
}

void ensureReady() {
    // Passes no device, so whoever wants the metrics of a particular one has to call
    // QueryDraw_Init before the first use.
    if (!state.ready) QueryDraw_Init(nullptr);
}

} // namespace

extern "C" {

// ---- Callbacks ----

void QueryDrawable_SetActionOutCallback(QueryDrawable *d, QueryActionOutCallback fn, void *data) {
    if (!d) return;
    d->actionOut = fn;
    d->actionOutData = data;
}

QueryDrawable *QueryDrawable_SetDataCallback(QueryDrawable *d, QueryDataCopyCallback copyFn,
                                             QueryDataFreeCallback freeFn, void *data) {
    if (!d) return d;
    // The two callbacks and their shared data pointer are replaced together; copying and freeing
    // item data both receive this pointer.
    d->copyData = copyFn;
    d->freeData = freeFn;
    d->callbackData = data;
    return d;
}

void QueryDrawable_FreeItemData(QueryDrawable *d, void *itemData) {
    if (d && d->freeData) d->freeData(d, d->callbackData, itemData);
}

void *QueryDrawable_CopyItemData(QueryDrawable *d, void *itemData) {
    // Without a copy callback the copied item gets null instead of the same pointer, so the
    // original and its copy do not both free it.
    return d && d->copyData ? d->copyData(d, d->callbackData, itemData) : nullptr;
}

// ---- Item elements ----

void QueryItem_Release(GraphX_Element *) {}

void *QueryItem_Pick(GraphX_Element *, void *arg) { return arg; }

int QueryItem_Contains(const QueryItem *item, int x, int y) {
    if (!item) return 0;
    const GraphX_Element &e = item->element;
    // The right and bottom edges are outside: with x = 10 and width = 20, 10 to 29 hit and 30
    // misses. Items that touch therefore do not share a point.
    return e.x <= x && x < e.x + e.width && e.y <= y && y < e.y + e.height;
}

void QueryItem_PaintButton(const QueryItem *item, GraphX_Tree *canvas, const char *label, int charsPerLine,
                           int pressed) {
    if (!item || !canvas) return;
    int sx = 0, sy = 0;
    GraphX_GetScroll(canvas, &sx, &sy);
    const GraphX_Element &e = item->element;
    // Elements are placed in canvas coordinates, so the scroll offset is taken off: e.x = 100 with
    // a scroll of 30 draws at 71.
    QueryDraw_DrawButton(GraphX_GetWindow(canvas), label ? label : "", charsPerLine, pressed, e.x - sx + 1,
                         e.y - sy + 1, e.width, e.height);
}

void QueryDrawable_SetHighlight(GraphX_Tree *canvas, QueryItem **highlighted, QueryItem *item) {
    if (!highlighted) return;
    *highlighted = item;
    // The pointer is set before the redisplay, because a paint function such as the histogram's
    // compares it with its own item to choose the pressed look.
    if (item) GraphX_DisplayElement(canvas, &item->element);
}

void QueryDrawable_ClearHighlight(GraphX_Tree *canvas, QueryItem **highlighted) {
    if (!highlighted) return;
    QueryItem *old = *highlighted;
    *highlighted = nullptr;
    // The pointer is already null here, so the old item is painted unpressed.
    if (old) GraphX_DisplayElement(canvas, &old->element);
}

QueryItem *QueryDrawable_ClickItems(QueryDrawable *d, int event, GraphX_Tree *canvas, int x, int y,
                                    QueryItem **highlighted, QueryItem *const *items, size_t count) {
    // Runs before the checks, so a click that hits nothing, or a drawable without an action
    // callback, still loses its old highlight.
    QueryDrawable_ClearHighlight(canvas, highlighted);
    if (!d || !d->actionOut || !items) return nullptr;
    for (size_t i = 0; i < count; ++i) {
        QueryItem *item = items[i];
        // Where items overlap, the first one in the list takes the click.
        if (!QueryItem_Contains(item, x, y)) continue;
        QueryDrawable_SetHighlight(canvas, highlighted, item);
        // The callback gets the item's own data pointer, not a copy.
        d->actionOut(d, event, d->actionOutData, item->data);
        return item;
    }
    return nullptr;
}

// ---- Resources ----

void QueryDraw_Init(WDraw_Dev *display) {
    // Once ready, another display is ignored. To measure on a new one, call QueryDraw_Terminate
    // first, as Query_ToolInit does.
    if (state.ready) return;
    state.ready = true;

    QueryResources &r = query_resources;
    r.titleFontFamily = "helvetica";
    r.textFontFamily = "courier";
    r.foreground = wdraw_ForegroundColor;
    r.buttonShadow = wdraw_ButtonShadowColor;
    r.buttonLight = wdraw_ButtonLightColor;
    r.button = wdraw_ButtonColor;
    r.buttonText = wdraw_ButtonTextColor;
    r.pressedButton = wdraw_ButtonColor;
    r.pressedButtonText = wdraw_ButtonTextColor;
    r.highlight[0] = "powderblue";
    r.highlight[1] = "red";
    r.highlight[2] = "steelblue";
    for (int i = 0; i < 10; ++i) r.palette[i] = kPalette[i];

    const char *text = r.textFontFamily;
    WDraw_Attr **a = state.attrs;
    a[QUERY_ATTR_TITLE] = makeAttr(r.foreground, r.titleFontFamily, WDRAW_STYLE_BOLD, 12);
    a[QUERY_ATTR_TEXT] = makeAttr(r.foreground, text, WDRAW_STYLE_PLAIN, 10);
    a[QUERY_ATTR_BUTTON_LIGHT] = makeAttr(r.buttonLight, text, WDRAW_STYLE_PLAIN, 10);
    a[QUERY_ATTR_BUTTON_SHADOW] = makeAttr(r.buttonShadow, text, WDRAW_STYLE_PLAIN, 10);
    a[QUERY_ATTR_BUTTON_FACE] = makeAttr(r.button, text, WDRAW_STYLE_PLAIN, 10);
    a[QUERY_ATTR_BUTTON_TEXT] = makeAttr(r.buttonText, text, WDRAW_STYLE_PLAIN, 10);
    a[QUERY_ATTR_PRESSED_FACE] = makeAttr(r.pressedButton, text, WDRAW_STYLE_PLAIN, 10);
    a[QUERY_ATTR_PRESSED_TEXT] = makeAttr(r.pressedButtonText, text, WDRAW_STYLE_PLAIN, 10);
    a[QUERY_ATTR_POWDERBLUE] = makeAttr(r.highlight[0], text, WDRAW_STYLE_PLAIN, 10);
    a[QUERY_ATTR_RED] = makeAttr(r.highlight[1], text, WDRAW_STYLE_PLAIN, 10);
    a[QUERY_ATTR_STEELBLUE] = makeAttr(r.highlight[2], text, WDRAW_STYLE_PLAIN, 10);

    // The metrics come last because they are measured with the attributes made above.
    state.title = measureW(display, a[QUERY_ATTR_TITLE]);
    state.text = measureW(display, a[QUERY_ATTR_TEXT]);
    // The rich-edit control the module view uses needs no library to be
    // loaded here.
}

void QueryDraw_Terminate(void) {
    for (WDraw_Attr *&a : state.attrs) {
        WDraw_ScreenAttrFree(a);
        a = nullptr;
    }
    // The next use builds the attributes again; pointers handed out by QueryDraw_GetAttr before
    // this call must not be used any more.
    state.ready = false;
}

WDraw_Attr *QueryDraw_GetAttr(QueryDrawAttr which) {
    if (which < 0 || which >= QUERY_ATTR_COUNT) return nullptr;
    ensureReady();
    return state.attrs[which];
}

const QueryDrawMetrics *QueryDraw_TitleMetrics(void) {
    ensureReady();
    // Points into the shared state, so the contents change in place when the resources are
    // initialised again.
    return &state.title;
}

const QueryDrawMetrics *QueryDraw_TextMetrics(void) {
    ensureReady();
    return &state.text;
}

// Colours repeat every ten indexes: 12 gives entry 2, "yellow". A negative index means black.
const char *QueryDraw_PaletteColour(int index) { return index < 0 ? "black" : kPalette[index % 10]; }

void QueryDraw_SetColor(WDraw_AttrData *data, int index) {
    if (!data) return;
    data->color = index < 0 ? "black" : kPalette[index % 10];
    // Only adds the colour bit, so fields the caller has already marked stay marked.
    data->mask |= WDRAW_MASK_COLOR;
}

void QueryDraw_DrawTitle(GraphX_Tree *canvas, const char *text) {
    if (!canvas || !text) return;
    query_picture_canvas_ops.title(canvas, text, 40, 20);
}

void QueryDraw_DrawButton(WDraw_Win *window, const char *text, int charsPerLine, int pressed, int x, int y,
                          int width, int height) {
    WDraw_Dev *dev = WDraw_WindowDevice(window);
    if (!dev) return;
    ensureReady();
    WDraw_Attr **a = state.attrs;
    // A window on the screen draws the face in the desktop's style.
    WDraw_DrawButtonFace(dev, a[pressed ? QUERY_ATTR_PRESSED_FACE : QUERY_ATTR_BUTTON_FACE],
                         a[QUERY_ATTR_BUTTON_LIGHT], a[QUERY_ATTR_BUTTON_SHADOW], x, y, width, height, pressed);

    if (!text) return;
    query::kernel::guard("QueryDraw_DrawButton", [&] {
        // At least one byte per line; with a step of 0 the loop below would not end.
        size_t per = static_cast<size_t>(std::max(1, charsPerLine));
        WDraw_Attr *label = a[pressed ? QUERY_ATTR_PRESSED_TEXT : QUERY_ATTR_BUTTON_TEXT];
        int baseline = y + state.text.ascent + 3;
        std::string piece;
        // Cuts the label by bytes, not at words: 25 bytes at 11 per line give pieces of 11, 11 and
        // 3.
        for (size_t at = 0, len = std::strlen(text); at < len; at += per) {
            piece.assign(text + at, std::min(per, len - at));
            WDraw_DrawText(dev, label, x + 5, baseline, piece.c_str());
            baseline += state.text.lineHeight;
        }
    });
}

// Prints the button only when the PostScript target opens on `out`; the button belongs to no item,
// hence the null pointer.
void QueryDraw_PrintButton(FILE *out, const char *text, int charsPerLine, int x, int y, int width, int height) {
    query::target::Scope ps;
    if (ps.open(QueryTarget_OpenPS, out))
        ps.picture()->button(ps.context(), nullptr, text, std::max(1, charsPerLine), x, y, width, height);
}

void QueryTarget_Close(QueryTarget *target) {
    if (!target) return;
    // The close operation needs the context, so it runs before the record is reset.
    if (target->close) target->close(target->context);
    *target = QueryTarget{};
}

} // extern "C"

/*
 * toolkit.h - our drawing toolkit: devices, drawing attributes, text metrics,
 * direct drawing calls (WDraw_*), the canvas element tree (GraphX_*) and the
 * few dialog calls the library makes.
 *
 * Coordinates are device units with y growing downward. Arc angles are in
 * 64ths of a degree, counter-clockwise from 3 o'clock. Colours are X11 colour
 * names ("powderblue", "Gold", "gray75"), matched without regard to case.
 *
 * Devices, attributes, windows and trees are opaque handles. Behind a device
 * sits a C++ object implementing query::toolkit::Device (toolkit/device.hpp):
 * today a recording device (toolkit/recording.hpp) that keeps every drawing
 * call for tests and measures text with fixed, documented metrics; a window
 * system device plugs in behind the same interface (toolkit/windows.hpp),
 * loaded as a module of its own when a program opens the display.
 *
 * Nothing here throws: every exported call is safe to make from C.
 */
#ifndef QUERY_PLATFORM_TOOLKIT_H
#define QUERY_PLATFORM_TOOLKIT_H

#include "query/api.h"
#include <stddef.h>
#include <stdint.h>

QUERY_BEGIN_DECLS

typedef struct WDraw_Dev WDraw_Dev;     /* a drawing device (screen, printer, picture, recorder) */
typedef struct WDraw_Attr WDraw_Attr;   /* a drawing attribute made from a WDraw_AttrData */
typedef struct WDraw_Win WDraw_Win;     /* a window (widget) that a device paints on */
typedef struct GraphX_Tree GraphX_Tree; /* a canvas: a scrollable tree of elements */

typedef struct WDraw_Point {
    int x;
    int y;
} WDraw_Point;

/* ---- Start-up --------------------------------------------------------------- */

/* Make the toolkit ready; harmless when repeated. */
void WDraw_Init(void);
void GraphX_Init(void);

/* A device that draws on `window` (NULL: a headless screen device that only
 * measures and records). Free it with WDraw_ScreenDevFree. */
WDraw_Dev *WDraw_ScreenDevCreate(WDraw_Win *window);
void WDraw_ScreenDevFree(WDraw_Dev *device);

/* ---- Attributes --------------------------------------------------------------
 * An attribute description names a colour, a font and a line style. `mask`
 * says which groups the description sets; fields outside the mask keep the
 * defaults (black, courier 10 plain, solid line of width 1). Texts in a
 * description are borrowed: whoever makes an attribute or an element from a
 * description copies them. */

#define WDRAW_MASK_COLOR 2u
#define WDRAW_MASK_FONT 4u
#define WDRAW_MASK_LINE 8u

/* Font styles: a weight step, 0 plain; WDRAW_STYLE_BOLD and above bold. */
#define WDRAW_STYLE_PLAIN 0
#define WDRAW_STYLE_BOLD 30

/* Line styles. */
#define WDRAW_LINE_SOLID 0
#define WDRAW_LINE_DASHED 2

typedef struct WDraw_AttrData {
    unsigned mask;          /* WDRAW_MASK_* bits */
    const char *color;      /* colour name */
    const char *fontFamily; /* "helvetica", "courier", ... */
    int fontStyle;          /* WDRAW_STYLE_* */
    int fontSize;           /* points (one point is one device unit on the recorder) */
    int lineStyle;          /* WDRAW_LINE_* */
    int lineWidth;          /* device units, at least 1 */
    const char *background; /* colour name of the fill behind text; NULL: none */
    int reserved;           /* zero */
} WDraw_AttrData;

/* A new attribute from `data` (NULL: all defaults). Unknown colour names
 * draw in black. Free it with the matching free call. */
WDraw_Attr *WDraw_ScreenAttrCreate(const WDraw_AttrData *data);
void WDraw_ScreenAttrFree(WDraw_Attr *attr);
WDraw_Attr *WDraw_AttrCreate(const WDraw_AttrData *data);
void WDraw_AttrFree(WDraw_Attr *attr);
/* The full description of `attr` (mask includes every group), as it draws on
 * `device` (may be NULL). Borrowed: valid while `attr` lives; callers copy the
 * record to change it. */
const WDraw_AttrData *WDraw_GetAttrData(const WDraw_Attr *attr, WDraw_Dev *device);

/* Looks a colour name up (case ignored): 1 and *rgb = 0xRRGGBB when known,
 * else 0 (*rgb untouched). `rgb` may be NULL. */
int WDraw_LookupColor(const char *name, unsigned *rgb);

/* The toolkit's colour names for plain text and 3D buttons. */
extern const char *wdraw_ForegroundColor;   /* "black" */
extern const char *wdraw_ButtonColor;       /* "gray75" */
extern const char *wdraw_ButtonLightColor;  /* "white" */
extern const char *wdraw_ButtonShadowColor; /* "gray50" */
extern const char *wdraw_ButtonTextColor;   /* "black" */

/* ---- Measures --------------------------------------------------------------- */

typedef struct WDraw_TextMetrics {
    int width;   /* advance of the whole text */
    int ascent;  /* above the baseline */
    int descent; /* below the baseline; a line is ascent + descent high */
} WDraw_TextMetrics;

/* Measures `text` in the font of `attr` (NULL: the default font) on `device`
 * (NULL: the fixed model metrics of the recording device). */
void WDraw_GetTextMetrics(WDraw_Dev *device, const WDraw_Attr *attr, const char *text, WDraw_TextMetrics *out);
/* The client size of `window` (0 x 0 for NULL). */
void WDraw_GetWidgetMetrics(WDraw_Win *window, int *width, int *height);
/* The drawing area of `device`: its logical page size when one was set,
 * else its natural size (0 x 0 when it has none). */
void WDraw_GetDevMetrics(WDraw_Dev *device, int *width, int *height);

/* ---- Drawing (every call ignores a NULL device) -------------------------------- */

void WDraw_DrawRectangle(WDraw_Dev *device, const WDraw_Attr *attr, int x, int y, int width, int height, int fill);
void WDraw_DrawLine(WDraw_Dev *device, const WDraw_Attr *attr, int x1, int y1, int x2, int y2);
/* Draws `text` with its baseline at y. */
void WDraw_DrawText(WDraw_Dev *device, const WDraw_Attr *attr, int x, int baseline, const char *text);
/* style 0 outline, 2 filled; relative 1: every point after the first is a move
 * from the one before. */
void WDraw_DrawPolyline(WDraw_Dev *device, const WDraw_Attr *attr, const WDraw_Point *points, int count, int style,
                        int relative);
/* The arc of the ellipse inside (left, top, width, height) from `start` over
 * `extent` (64ths of a degree); fill 1 paints the pie slice. */
void WDraw_DrawArc(WDraw_Dev *device, const WDraw_Attr *attr, int left, int top, int width, int height, int start,
                   int extent, int fill);
/* A button's face in (x, y, width, height): filled with `face` (width - 2 by
 * height - 2 from x, y), its upper and left edges in `light`, its lower and
 * right edges (at x + width - 2, y + height - 2) in `shadow`, the two swapped
 * when `pressed`. A window's device on the screen draws the face in the
 * desktop's style and palette instead; printers, pictures and recordings
 * draw these rectangles and lines. */
void WDraw_DrawButtonFace(WDraw_Dev *device, const WDraw_Attr *face, const WDraw_Attr *light,
                          const WDraw_Attr *shadow, int x, int y, int width, int height, int pressed);
/* Opens and closes a paint pass on `window`; BeginPaint returns its device. */
WDraw_Dev *WDraw_BeginPaint(WDraw_Win *window);
void WDraw_EndPaint(WDraw_Win *window);
/* The device that paints on `window` (NULL for NULL). */
WDraw_Dev *WDraw_WindowDevice(WDraw_Win *window);
void WDraw_Bell(void);

/* ---- Pages of printer and picture devices ------------------------------------- */

void WPrint_SetLogicalSize(WDraw_Dev *device, int width, int height);
void WPrint_NewPage(WDraw_Dev *device);

/* ---- Canvas: the GraphX element tree ----------------------------------------
 * A tree holds elements in insertion order (later ones paint on top). Each
 * element starts with the header below. Elements made by the *Create calls
 * belong to the tree; program elements (GraphX_InsertElement) belong to their
 * caller: the tree calls their class's release entry when it forgets them. */

typedef struct GraphX_Element GraphX_Element;

/* An element class: a static table of five entries. */
typedef struct GraphX_ElementClass {
    void *unused1;                                             /* 1: NULL */
    void (*release)(GraphX_Element *element);                  /* 2: the tree forgets it */
    void (*paint)(GraphX_Element *element, GraphX_Tree *tree); /* 3: paints at each repaint */
    void *unused4;                                             /* 4: NULL */
    /* 5: pick filter. GraphX_PickElement offers the element itself as `arg`;
     * a non-NULL answer makes the element pickable (item elements return
     * `arg`), NULL leaves it to the caller's own hit test. */
    void *(*pick)(GraphX_Element *element, void *arg);
} GraphX_ElementClass;

struct GraphX_Element {
    const GraphX_ElementClass *cls;
    int x, y, width, height; /* tree coordinates */
};

/* Click notifications a canvas sends to its dialog; x and y travel in the low
 * and high 16 bits. */
#define GRAPHX_MSG_CLICK 0x8003
#define GRAPHX_MSG_DOUBLECLICK 0x800b
/* A key pressed in a canvas that has the keyboard focus (Tab reaches every
 * canvas): wparam the canvas control's window, lparam one of the keys below.
 * The dialog answers 1 when it used the key. */
#define GRAPHX_MSG_KEY 0x8010
#define GRAPHX_KEY_UP 1
#define GRAPHX_KEY_DOWN 2
#define GRAPHX_KEY_RETURN 3
#define GRAPHX_KEY_HOME 4
#define GRAPHX_KEY_END 5

/* A new tree; NULL when it cannot be made (memory ran out). */
GraphX_Tree *GraphX_Create(void);
/* Shows the tree in `window`: the tree's device becomes the window's.
 * `hScroll` and `vScroll` allow scrolling; `autoSize` lets the world grow with
 * the elements. */
void GraphX_AttachWidget(GraphX_Tree *tree, WDraw_Win *window, int hScroll, int vScroll, int autoSize);
/* Clears the tree and frees it; NULL is ignored. */
void GraphX_Destroy(GraphX_Tree *tree);
/* Forgets every element (releasing program elements), resets the scroll
 * offset; margins, device, window, attribute data and client field stay. */
void GraphX_Clear(GraphX_Tree *tree);

/* Element creators: insert at once, copy `data` (NULL: the tree's default
 * attribute data) and return the new element (owned by the tree).
 * String: h 0 left, 1 centre, 2 right of x; v 0 top, 1 centre, 2 bottom at y.
 * Arc: centre (cx, cy) and full size. */
GraphX_Element *GraphX_StringCreate(GraphX_Tree *tree, const WDraw_AttrData *data, int x, int y, const char *text,
                                    int h, int v);
GraphX_Element *GraphX_RectangleCreate(GraphX_Tree *tree, const WDraw_AttrData *data, int x, int y, int width,
                                       int height, int fill);
GraphX_Element *GraphX_PolylineCreate(GraphX_Tree *tree, const WDraw_AttrData *data, const WDraw_Point *points,
                                      int count);
GraphX_Element *GraphX_ArcCreate(GraphX_Tree *tree, const WDraw_AttrData *data, int cx, int cy, int width,
                                 int height, int start, int extent, int fill);
/* Inserts a program element (its header filled by the caller). */
void GraphX_InsertElement(GraphX_Tree *tree, GraphX_Element *element);

/* Repaints the area of `element` (everything that overlaps it) on the tree's
 * window; nothing while repainting is suspended or without a window. */
void GraphX_DisplayElement(GraphX_Tree *tree, GraphX_Element *element);
/* Repaints the whole window. */
void GraphX_Repaint(GraphX_Tree *tree);
/* Scrolls so that `element` is in the middle of the window (onlyIfHidden 1:
 * only when it is not wholly visible). Returns 1, or 0 when the element is not
 * in the tree. */
int GraphX_CenterElem(GraphX_Tree *tree, GraphX_Element *element, int onlyIfHidden);
/* Margins around the elements: `lead` at the left (top), `trail` at the right
 * (bottom). The world extends from -lead to the far element edge + trail. */
void GraphX_SetHMargin(GraphX_Tree *tree, int lead, int trail);
void GraphX_SetVMargin(GraphX_Tree *tree, int lead, int trail);
/* The default attribute data (copied; NULL: the toolkit defaults). */
void GraphX_SetAttrData(GraphX_Tree *tree, const WDraw_AttrData *data);
/* Borrowed: valid until the next GraphX_SetAttrData; callers copy it. */
const WDraw_AttrData *GraphX_GetAttrData(GraphX_Tree *tree);
/* 0 suspends repainting; 1 resumes it and repaints what was missed. */
void GraphX_SetSynchronize(GraphX_Tree *tree, int on);
void GraphX_SetDrag(GraphX_Tree *tree, int on);
int GraphX_GetDrag(GraphX_Tree *tree);
/* Window coordinates to tree coordinates. */
void GraphX_WToXY(GraphX_Tree *tree, int wx, int wy, int *x, int *y);
/* The topmost element holding (x, y) whose class's pick entry accepts it, or NULL. */
GraphX_Element *GraphX_PickElement(GraphX_Tree *tree, int x, int y);
/* Paints every element on `device` with the world's origin at (x, y). */
void GraphX_Print(GraphX_Tree *tree, WDraw_Dev *device, int x, int y);

/* Fields of a tree. */
WDraw_Dev *GraphX_GetDevice(GraphX_Tree *tree);
void GraphX_SetDevice(GraphX_Tree *tree, WDraw_Dev *device); /* measures strings from now on */
WDraw_Win *GraphX_GetWindow(GraphX_Tree *tree);
/* Size of the world: far element edges plus margins (leads included). */
void GraphX_GetWorldSize(GraphX_Tree *tree, int *width, int *height);
void GraphX_GetScroll(GraphX_Tree *tree, int *x, int *y);
/* Scrolls to (x, y), kept between -lead and the far world edge less the
 * window size. */
void GraphX_SetScroll(GraphX_Tree *tree, int x, int y);
void *GraphX_GetClient(GraphX_Tree *tree);
void GraphX_SetClient(GraphX_Tree *tree, void *client);
/* The number of elements and the element at `index` (from 0), for tests and
 * printing; NULL outside the range. */
size_t GraphX_ElementCount(GraphX_Tree *tree);
GraphX_Element *GraphX_ElementAt(GraphX_Tree *tree, size_t index);

/* ---- Dialogs -------------------------------------------------------------------- */

#define WDIALOG_ERROR 0
#define WDIALOG_MESSAGE 2

/* Shows `text` under `title` to the user and waits for acknowledgement where a
 * display exists; without one writes "title: text" to the standard error
 * stream (an error) or the standard output stream (information), so a batch
 * run never blocks. `kind` is WDIALOG_ERROR or WDIALOG_MESSAGE. Returns 1. */
int WDialog_DisplayMessage(void *tool, const char *title, const char *text, int kind, int unused1, int unused2);
/* As WDialog_DisplayMessage, the box over `owner` (a view's window: the box
 * is transient for it and centred on it); owner NULL: over the active
 * window. */
int WDialog_MessageOver(WDraw_Win *owner, const char *title, const char *text, int kind);

/* ---- Window system -------------------------------------------------------------
 * Real windows come from a window system module that is loaded on demand, so
 * that programs which never open a window do not pay for it. Without one the
 * calls below answer "no window" (NULL, 0) and do nothing. */

/* Loads the window system and connects to the display (a real one, or the
 * offscreen one that QT_QPA_PLATFORM=offscreen selects). Returns 1 when
 * windows can be opened; else 0 and WDraw_DisplayError() says why in one
 * line. Later calls return the first answer. */
int WDraw_OpenDisplay(int *argc, char **argv);
int WDraw_HasDisplay(void);
/* Closes every window and the display; later window calls do nothing. A
 * program that opened the display calls it before it ends. */
void WDraw_CloseDisplay(void);
const char *WDraw_DisplayError(void);
/* Runs the event loop until no top-level window is visible any more;
 * returns at once without a display. */
void WDraw_MainLoop(void);
/* Handles the events that are waiting, then returns. */
void WDraw_ProcessEvents(void);

/* ---- Dialogs from resource descriptions -------------------------------------
 * A dialog is a top-level window built from a resource: its size and its
 * controls' places are in dialog units (x: a quarter of the dialog font's
 * average character width, y: an eighth of its height). Its procedure gets
 * the messages below; wparam and lparam as each message says. */

#define WDIALOG_MSG_CREATE 0x0001     /* the window exists; nothing created yet */
#define WDIALOG_MSG_DESTROY 0x0002    /* the window goes away */
#define WDIALOG_MSG_SIZE 0x0005       /* lparam: client width | height << 16 */
#define WDIALOG_MSG_CLOSE 0x0010      /* the user closes it; answer 1: hide only */
#define WDIALOG_MSG_MINMAX 0x0024     /* lparam: int[4] {min w, min h, max w, max h} to fill */
#define WDIALOG_MSG_INITDIALOG 0x0110 /* the controls exist */
#define WDIALOG_MSG_COMMAND 0x0111    /* wparam: menu entry or control id */
/* GRAPHX_MSG_CLICK / GRAPHX_MSG_DOUBLECLICK: wparam the canvas control's
 * window (WDraw_Win *), lparam x | y << 16 in the control's window. */

typedef int (*WDialog_Proc)(WDraw_Win *dialog, unsigned message, uintptr_t wparam, intptr_t lparam);

typedef struct WDialog_Control {
    int id;
    const char *cls;         /* "GraphX", "WSplitterH", "BUTTON", "STATIC", "EDIT" */
    const char *text;        /* caption; "dic:DOMAIN:KEY" is set by WDraw_SetText */
    int x, y, width, height; /* dialog units */
} WDialog_Control;

typedef struct WDialog_Resource {
    const char *name; /* "IDD_..." */
    const char *caption;
    const char *font;  /* dialog font family */
    int fontSize;      /* points */
    int width, height; /* dialog units */
    int controlCount;
    const WDialog_Control *controls;
} WDialog_Resource;

/* A modeless dialog over `parent` (may be NULL), hidden; NULL without a
 * display. The procedure gets WDIALOG_MSG_CREATE, then
 * WDIALOG_MSG_INITDIALOG, inside this call. */
WDraw_Win *WDialog_Create(const WDialog_Resource *resource, WDraw_Win *parent, WDialog_Proc proc);
void WDialog_Destroy(WDraw_Win *dialog);
/* Makes the top-level `dialog` belong to `owner` (a top-level window; NULL:
 * none): it stays above it, is transient for it and opens centred on it the
 * next time it is shown. A dialog shown over an owner takes the focus. */
void WDialog_SetOwner(WDraw_Win *dialog, WDraw_Win *owner);
/* The control `id` of `dialog`, or NULL. */
WDraw_Win *WDialog_Item(WDraw_Win *dialog, int id);
/* Sends a message to the procedure of the dialog that holds `window`. */
int WDialog_SendMessage(WDraw_Win *dialog, unsigned message, uintptr_t wparam, intptr_t lparam);

void WDraw_SetUserData(WDraw_Win *window, void *data);
void *WDraw_GetUserData(WDraw_Win *window);
/* The window's caption (a copy of `text`). */
void WDraw_SetWindowText(WDraw_Win *window, const char *text);
/* Replaces every caption of `dialog` and its controls that reads
 * "dic:DOMAIN:KEY" by the dictionary's word for "DOMAIN:KEY". */
void WDraw_SetText(WDraw_Win *dialog, const char *domain);
/* The window that holds `window` (a control's dialog, a dialog's parent),
 * NULL at the top. */
WDraw_Win *WDraw_GetParent(WDraw_Win *window);
void WDraw_ShowWindow(WDraw_Win *window, int show);
int WDraw_IsVisible(WDraw_Win *window);
/* Puts a top-level window above the others without moving, sizing or
 * activating it. */
void WDraw_RaiseWindow(WDraw_Win *window);
/* Sets the client size of a top-level window (pixels). */
void WDraw_ResizeWindow(WDraw_Win *window, int width, int height);
/* The place and size of a control in its dialog's client area. */
void WDraw_GetGeometry(WDraw_Win *window, int rect[4]);
void WDraw_SetGeometry(WDraw_Win *window, int x, int y, int width, int height);
/* Writes what `window` shows now as a PNG file; 1 written, 0 failed. */
int WDraw_SaveWindowImage(WDraw_Win *window, const char *file);
/* 1: the wait cursor over every window; 0: the arrow. */
void WDraw_SetBusyCursor(int busy);
/* An icon of the installation data (data/query/icons/NAME.png), or NULL;
 * WDraw_SetIcon gives it to a top-level window. Icons live as long as the
 * program. */
void *WDraw_IconLoad(const char *name);
void WDraw_SetIcon(WDraw_Win *window, void *icon);

/* ---- Layout manager and splitter ------------------------------------------------ */

typedef struct WLayout WLayout;
/* Remembers the present client size of `dialog` and of the controls added;
 * NULL when memory ran out. */
WLayout *WLayout_Create(WDraw_Win *dialog);
/* The four resize weights: the share of a change of the dialog's width or
 * height by which the control's left edge moves, its top edge moves, it
 * widens and it grows taller. */
void WLayout_AddElem(WLayout *layout, WDraw_Win *control, double left, double top, double width, double height);
/* Places the controls for a client size of width x height. */
void WLayout_Layout(WLayout *layout, int width, int height, int repaint);
/* Fills {min width, min height, max width, max height} of the client area:
 * the smallest size that leaves every control 16 pixels; no maximum (0). */
void WLayout_MinMaxInfo(WLayout *layout, int minMax[4]);
void WLayout_Free(WLayout *layout);
/* Makes `splitter` a bar that the user drags to move the border between
 * `upper` and `lower` (`vertical` 0: a horizontal bar); the layout keeps
 * the new division from then on. */
void WSplitter_Create(WDraw_Win *splitter, int vertical, WDraw_Win *upper, WDraw_Win *lower, WDraw_Win *dialog,
                      WLayout *layout);
/* Moves the splitter by `delta` pixels, as a drag does. */
void WSplitter_Move(WDraw_Win *splitter, int delta);

/* ---- Menus -------------------------------------------------------------------------
 * Entries carry a key; WMenu_Key binds a key to its callback. Entry ids are
 * 2000 to 2999; a dialog procedure passes WDIALOG_MSG_COMMAND with such an id
 * to WMenu_OnMenuId. Names "dic:DOMAIN:KEY" are dictionary words. */

typedef struct WMenu WMenu;
typedef void (*WMenu_Callback)(void *data);
WMenu *WMenu_CreateMenuBar(WDraw_Win *dialog);
WMenu *WMenu_CreateMenu(WMenu *parent, const char *name, const char *key);
/* Returns the entry's id, 0 when it cannot be made. */
int WMenu_CreateEntry(WMenu *menu, const char *name, const char *key);
void WMenu_Key(const char *key, WMenu_Callback callback, void *data);
/* A line after the entries `menu` has so far (not in a menu bar): 1 added. */
int WMenu_AddSeparator(WMenu *menu);
/* Runs the callback of entry `id`: 1 done, 0 no such entry or no callback. */
int WMenu_OnMenuId(int id);
/* Picks entry `id` as the user would (its dialog gets the command). */
int WMenu_Activate(int id);
/* Gives entry `id` a keyboard shortcut, in the portable text form of key
 * sequences ("Ctrl+P", "F3", "Shift+F3"); pressing it in the entry's window
 * picks the entry. 1 set, 0 no such entry. A '&' in a menu's or an entry's
 * name marks the letter that opens or picks it with Alt (a mnemonic). */
int WMenu_SetShortcut(int id, const char *keys);

/* Reads a MENU section of an action file (an Action_SectionParser, for
 * Action_ParserListAddAction(list, "MENU", WMenu_ParseMenuDescription)) and
 * builds its menu, with its entries, separators and submenus, in the menu
 * that the section's evaluation context names "WMenu_MenuContext" (a WMenu:
 * a menu bar or a menu); without one the section is only checked. Picking an
 * entry runs its command through the section's tool with a copy of the
 * section's evaluation context (kept as long as the program); a command that
 * cannot run rings the bell. Problems are reported through the section with
 * their line and column, among them entries beyond the last menu id.
 * "WMenu_PopupMenuContext" is read but menus are not shown as popups. */
struct Action_Section;
int WMenu_ParseMenuDescription(const struct Action_Section *section);

/* ---- Choosers ----------------------------------------------------------------------- */

typedef void (*WDialog_PathCallback)(const char *path, void *data);
/* Asks for a file (save 1: a file to write, asking before an existing one
 * is replaced; WDIALOG_FILE_NAME: any name, existing or not, without that
 * question) starting at `start`, with a pattern such as "PostScript (*.ps)";
 * the chosen path goes to `callback`, nothing happens when the user cancels.
 * Returns 1 chosen, 0 not. */
#define WDIALOG_FILE_NAME 2
int WDialog_OpenFile(WDraw_Win *parent, int save, const char *title, const char *start, const char *pattern,
                     WDialog_PathCallback callback, void *data);
int WDialog_OpenDirectory(WDraw_Win *parent, const char *title, const char *start, WDialog_PathCallback callback,
                          void *data);

/* ---- Printer and picture devices --------------------------------------------------- */

/* Open and close a drawing pass on a device (printer, picture). */
void WDraw_DevBeginPaint(WDraw_Dev *device);
void WDraw_DevEndPaint(WDraw_Dev *device);
/* A printer device, NULL without a display. */
WDraw_Dev *WPrint_DevCreate(void);
/* The printer set-up dialog: 1 accepted, 0 cancelled. */
int WPrint_SetupDialog(WDraw_Dev *device, int unused);
void WPrint_DevFree(WDraw_Dev *device);
/* A picture: written to `file` when the device is freed (PNG when the name
 * ends in ".png", else SVG); `file` NULL keeps it for the clipboard. NULL
 * when the file cannot be written or there is no display. */
WDraw_Dev *WExport_DevCreate(const char *file);
/* Puts the picture drawn so far on the clipboard as an image: 1 done. */
int WExport_CopyToClipboard(WDraw_Dev *device);
/* Writes the file (if one was named) and frees the device: 1 written or no
 * file, 0 the file could not be written. */
int WExport_DevFree(WDraw_Dev *device);

/* Elements keep their place and size once inserted: a tree of many elements
 * indexes them by place so that a repaint visits only what it shows. Whoever
 * moves elements already in a tree calls GraphX_Reindex afterwards. */
void GraphX_Reindex(GraphX_Tree *tree);
/* The margins a tree keeps at its left and top (the leads). */
void GraphX_GetMargins(GraphX_Tree *tree, int *hLead, int *vLead);

/* ---- Controls of dialogs ------------------------------------------------------
 * Control classes besides "GraphX", "WSplitterH", "BUTTON", "STATIC" and
 * "EDIT": "EDIT_READONLY", "RADIOBUTTON" (each run of radio buttons that
 * follow one another in a resource is one group: checking one unchecks the
 * others), "CHECKBOX", "COMBOBOX" (a drop-down list), "LISTBOX" (a list with
 * multiple selection), "GROUPBOX" (a frame with a title) and "PANE" (a
 * scrolling area that holds child dialogs). Buttons, radio buttons and check
 * boxes send WDIALOG_MSG_COMMAND with their id when the user presses them; a
 * drop-down list sends it when the user picks another entry. */

/* A dialog inside `parent` (a dialog or a "PANE" control), shown; NULL
 * without a display. Its procedure gets WDIALOG_MSG_CREATE and
 * WDIALOG_MSG_INITDIALOG inside this call. */
WDraw_Win *WDialog_CreateChild(const WDialog_Resource *resource, WDraw_Win *parent, WDialog_Proc proc);
/* A modal dialog over `parent`: created, shown and run until
 * WDialog_EndModal or its close box (the procedure gets WDIALOG_MSG_CLOSE
 * first), then destroyed. Returns the result given to WDialog_EndModal, 2
 * after the close box, 0 without a display. */
int WDialog_RunModal(const WDialog_Resource *resource, WDraw_Win *parent, WDialog_Proc proc);
void WDialog_EndModal(WDraw_Win *dialog, int result);
/* With a directory, WDialog_RunModal waits for nobody: each modal dialog is
 * shown, written as a PNG picture into the directory (inputValues.png, then
 * inputValues-2.png, ...) and closed as by its close box (result 2). NULL or ""
 * runs dialogs again. For snapshots of interactive runs. */
void WDialog_SetSnapshotDirectory(const char *dir);
/* Enter pressed anywhere in `dialog` presses the button `id`; Escape is the
 * close box. */
void WDialog_SetDefaultButton(WDraw_Win *dialog, int id);
/* Keyboard focus moves from `first` to `second` with Tab. */
void WDialog_SetTabOrder(WDraw_Win *first, WDraw_Win *second);
void WDraw_SetFocus(WDraw_Win *control);
/* The dialog's base units in pixels: the average character width and the
 * height of its font (4 and 8 dialog units). */
void WDialog_BaseUnits(WDraw_Win *dialog, int *bx, int *by);
/* The width in pixels of `text` in the font of `control`. */
int WDraw_TextWidth(WDraw_Win *control, const char *text);
/* The size of what a "PANE" control scrolls over. */
void WPane_SetContentSize(WDraw_Win *pane, int width, int height);

/* Check boxes and radio buttons. */
int WCheckB_Checked(WDraw_Win *button);
void WCheckB_On(WDraw_Win *button, int on);
/* Enables and disables a control. */
void WButton_On(WDraw_Win *control);
void WButton_Off(WDraw_Win *control);
int WButton_IsOn(WDraw_Win *control);
/* The text of an edit field or a label: a new text (free it with free()),
 * NULL when memory ran out. */
char *WText_String(WDraw_Win *control);
void WText_SetString(WDraw_Win *control, const char *text);
/* Selects the whole text of an edit field (typing then replaces it). */
void WText_SelectAll(WDraw_Win *control);
/* A check of what the user types into an edit field: `check` answers 2 for
 * a text that is right, 1 for one that may still become right, 0 for one
 * that is wrong (the field refuses the keystroke). NULL removes it. */
typedef int (*WText_Check)(const char *text, void *data);
void WText_SetValidator(WDraw_Win *control, WText_Check check, void *data);
/* 1 when the field's text is right for its check (or it has none). */
int WText_Acceptable(WDraw_Win *control);
/* Entries of a drop-down list or a list box. */
void WList_Clear(WDraw_Win *list);
void WList_Add(WDraw_Win *list, const char *text);
int WList_Count(WDraw_Win *list);
/* The current entry (from 0), -1 when none; SetPos -1 selects none. */
int WEnum_Pos(WDraw_Win *list);
void WEnum_SetPos(WDraw_Win *list, int index);
/* Multiple selection of a list box. */
int WList_IsSelected(WDraw_Win *list, int index);
void WList_SetSelected(WDraw_Win *list, int index, int on);

/* The window system's own object of a window or control (a QWidget *), for
 * tests and for code that embeds it; NULL without a display. */
void *WDraw_NativeWidget(WDraw_Win *window);

/* A status line at the bottom of a top-level dialog (made at the first call,
 * the window grows by it) shows `text`. */
void WDialog_SetStatusText(WDraw_Win *dialog, const char *text);

/* Puts `text` (UTF-8) on the clipboard as plain text: 1 done. */
int WDraw_CopyText(const char *text);

/* Opens `url` (a file: URL of a local page) in the user's browser: 1 done. */
int WDraw_OpenURL(const char *url);

/* ---- Notifications of the views' controls ---------------------------------------
 * A command carries a notification in the high 16 bits of its wparam: a
 * pressed button or check box sends 0, a drop-down list of the views sends
 * WDIALOG_NOTIFY_SELECT when the user picks another entry, an edit field
 * WDIALOG_NOTIFY_CHANGE when its text changes, a text view ("TEXTVIEW": a
 * read-only text of many lines with a selection that is always shown)
 * WDIALOG_NOTIFY_SELCHANGE when the user changes its selection. */
#define WDIALOG_NOTIFY_SELECT 1
#define WDIALOG_NOTIFY_CHANGE 0x0300
#define WDIALOG_NOTIFY_SELCHANGE 0x0702
/* An edit field ("EDIT") sends it when the user presses Return in it. */
#define WDIALOG_NOTIFY_RETURN 0x0401
/* A file dropped on a dialog that accepts files: wparam the file's path
 * (const char *, valid during the call). */
#define WDIALOG_MSG_DROPFILES 0x0233

/* Lets `dialog` take files dropped on it (WDIALOG_MSG_DROPFILES). */
void WDialog_AcceptFiles(WDraw_Win *dialog, int on);

/* A text view shows `length` bytes of `text`, one character per byte
 * (Latin-1), a line feed ending a line; its positions are the byte offsets.
 * Setting the text or the selection by program sends no notification. */
void WTextView_SetText(WDraw_Win *view, const char *text, size_t length);
void WTextView_GetSel(WDraw_Win *view, int *start, int *stop);
/* Selects start .. stop (clamped to the text) and scrolls it into view. */
void WTextView_SetSel(WDraw_Win *view, int start, int stop);
/* Scrolls so that `line` (from 0) is the first shown. */
void WTextView_ScrollToLine(WDraw_Win *view, int line);

QUERY_END_DECLS

#endif

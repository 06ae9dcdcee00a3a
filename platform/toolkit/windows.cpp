// windows.cpp - the toolkit's window calls: loading the window system module,
// dialogs, window plumbing, the layout manager, splitters, menus, choosers,
// printers and pictures.
//
// Everything except the layout manager, the splitter arithmetic and the menu
// key table goes to the loaded WindowSystem; without one the calls do
// nothing and answer NULL or 0, so headless programs never block or crash.
#include "platform/toolkit.h"
#include "platform/toolkit/windows.hpp"
#include "platform/kernel.h"
#include "platform/kernel.hpp"
#include "platform/kernel/messages.hpp"

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using query::toolkit::Window;
using query::toolkit::WindowSystem;

namespace {

// State of the one display. `tried` marks that opening was attempted, a NULL `system` means there
// is no window system to call, and `error` keeps the reason for WDraw_DisplayError.
struct Display {
    bool tried = false;
    WindowSystem *system = nullptr; // owned by the module, never unloaded
    std::string error;
};

Display &display() {
    static Display d;
    return d;
}

// Passes NULL through, so optional handles such as a dialog's parent can be converted without a
// test at the call.
Window *win(WDraw_Win *w) { return w ? query::toolkit::window(w) : nullptr; }

// The directory holding this library, where the window system module sits
// beside it in the build tree and in the installation.
std::string libraryDirectory() {
    Dl_info info{};
    // dladdr finds the binary that contains the given address, here one of this library's own
    // functions, and reports its file name.
    if (dladdr(reinterpret_cast<void *>(&WDraw_OpenDisplay), &info) == 0 || !info.dli_fname) return "";
    std::string path = info.dli_fname;
    auto slash = path.rfind('/');
    // For "/opt/app/lib/libx.so" the answer is "/opt/app/lib". A name without a slash gives "",
    // which makes openDisplay leave the search to the dynamic loader.
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// Runs `body` with the window system under the C face's guard; without a
// window system, or when the body fails, the call answers `fallback`.
template <typename R, typename F>
R withSystem(R fallback, F body) {
    // Callers cannot tell a fallback from a genuine answer of the same value, so each picks one
    // that is harmless, such as NULL, 0, or -1 for a list position.
    WindowSystem *s = display().system;
    if (!s) return fallback;
    return query::kernel::guard("the window system", fallback, [&] { return body(*s); });
}

// ---- Menu entries ----

struct MenuEntry {
    void *menu;
    // Ties the entry to a KeyBinding. The two are matched when the entry is chosen, so WMenu_Key
    // may be called before or after the entry is created.
    std::string key;
};

struct KeyBinding {
    // While this is NULL, WMenu_OnMenuId reports the entry as not handled.
    WMenu_Callback callback = nullptr;
    void *data = nullptr;
};

struct Menus {
    // Entries are appended and not removed: an id is a position in this vector, so erasing one
    // would shift the ids of all later entries.
    std::vector<MenuEntry> entries; // entry id 2000 + index
    std::map<std::string, KeyBinding> keys;
};

Menus &menus() {
    static Menus m;
    return m;
}

constexpr int kFirstMenuId = 2000;
// Leaves room for 1000 entries across all menus of the program; WMenu_CreateEntry refuses more.
constexpr int kLastMenuId = 2999;

// Translates texts of the form "dic:domain:name". For "dic:query:Open" the key is "query:Open" and
// the domain "query", which is loaded before the lookup. A text without the prefix, without the
// second colon or without a dictionary entry comes back unchanged, prefix included; NULL becomes
// "".
std::string dictionaryText(const char *text) {
    if (!text) return "";
    if (std::strncmp(text, "dic:", 4) == 0) {
        const char *key = text + 4;
        const char *colon = std::strchr(key, ':');
        if (colon) {
            std::string domain(key, colon);
            Dic_Load(nullptr, domain.c_str());
            if (Dic_Has(key)) return Dic_Get(nullptr, key);
        }
    }
    return text;
}

} // namespace

// The menu handles of the C face: the window system's menu. Handles live
// as long as the program (menus are never taken apart).
struct WMenu {
    // The window system's own menu pointer, handed back to it in each menu call and not
    // interpreted here.
    void *native;
};

namespace {
WMenu *menuHandle(void *native) {
    // The vector is allocated and not deleted, so handles stay valid even while static objects are
    // destroyed at exit. The unique_ptr elements keep each WMenu at a fixed address when the
    // vector grows.
    static auto *handles = new std::vector<std::unique_ptr<WMenu>>();
    handles->push_back(std::make_unique<WMenu>(WMenu{native}));
    return handles->back().get();
}
} // namespace

// ---- Layout manager ----

struct WLayout {
    struct Elem {
        WDraw_Win *control;
        // Weights, the share of the dialog's growth that each value takes. A left weight of 1
        // keeps a control at its distance from the right edge, and a width weight of 1 stretches
        // it by the full growth.
        double left, top, width, height;
        // In the order x, y, width, height, as WDraw_GetGeometry fills its rectangle.
        int base[4]; // geometry at the base size
    };
    WDraw_Win *dialog = nullptr;
    int baseWidth = 0, baseHeight = 0;
    int width = 0, height = 0; // last laid-out size
    std::vector<Elem> elems;

    // Answers the first match, or NULL for a control that was not added. The pointer goes stale
    // when another element is added, as the vector may move.
    Elem *find(WDraw_Win *control) {
        for (Elem &e : elems)
            if (e.control == control) return &e;
        return nullptr;
    }
    // Computes base + weight * growth for each value. With a base width of 400 and a current one
    // of 460, a control 200 wide with weight 0.5 becomes 200 + 30 = 230. The product is cut toward
    // zero, and the growth is negative when the dialog is smaller than its base size.
    void place(const Elem &e, int r[4]) const {
        int dw = width - baseWidth, dh = height - baseHeight;
        r[0] = e.base[0] + static_cast<int>(e.left * dw);
        r[1] = e.base[1] + static_cast<int>(e.top * dh);
        r[2] = e.base[2] + static_cast<int>(e.width * dw);
        r[3] = e.base[3] + static_cast<int>(e.height * dh);
    }
};

namespace {

// QUERY_COLOR_SCHEME other than light or dark (in any case) leaves the views
// in the desktop's look; a value that is neither is a warning, so that a
// mistyped one is not silently ignored.
void warnBadColorScheme() {
    const char *option = Fast_GetStringOption("QUERY_COLOR_SCHEME");
    // An option that is unset or empty is no mistake and gives no warning.
    if (!option || !*option) return;
    std::string scheme = option;
    // tolower is undefined for negative values, and char may be signed, hence the cast. The
    // warning quotes `option`, so the user sees the spelling that was typed.
    for (char &c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "light" && scheme != "dark")
        query::warning("query:CqlBadOptionValue", {"CQL", "QUERY_COLOR_SCHEME", option, "(the desktop's look)"});
}

// Loads the window system module and opens its display (WDraw_OpenDisplay).
int openDisplay(int *argc, char **argv) {
    Display &d = display();
    // Later calls answer from the first attempt. Neither a display that failed to open nor one
    // that was closed is opened again in the same process.
    if (d.tried) return d.system ? 1 : 0;
    d.tried = true;
    std::string dir = libraryDirectory();
    std::string path = dir.empty() ? QUERY_WINDOW_SYSTEM_MODULE : dir + "/" + QUERY_WINDOW_SYSTEM_MODULE;
    // A program that carries the library's objects itself (the test programs)
    // is not beside the module: QUERY_QT_MODULE names the module's file.
    if (const char *named = std::getenv("QUERY_QT_MODULE"); named && *named) path = named;
    // RTLD_NOW resolves all symbols here, so a module with a missing dependency fails now, with a
    // text from dlerror, and not in the middle of a later call. RTLD_LOCAL keeps its symbols from
    // serving other libraries.
    void *module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // Second attempt by bare name, which makes the loader search its usual places. It also runs
    // when the file named by the environment variable cannot be loaded.
    if (!module && !dir.empty()) module = dlopen(QUERY_WINDOW_SYSTEM_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        // Read once into a variable, because dlerror clears its message and a second call would
        // answer NULL.
        const char *why = dlerror();
        d.error = std::string("the window system module cannot be loaded: ") +
                  (why ? why : QUERY_WINDOW_SYSTEM_MODULE);
        return 0;
    }
    auto open = reinterpret_cast<QueryWindowSystem_OpenFn>(dlsym(module, QUERY_WINDOW_SYSTEM_ENTRY));
    if (!open) {
        d.error = std::string("the window system module has no entry ") + QUERY_WINDOW_SYSTEM_ENTRY;
        return 0;
    }
    // Substitute arguments for callers that pass none. They are static so that they remain valid
    // should the module keep the pointers after opening.
    static int noArgc = 1;
    static char name[] = "query";
    static char *noArgv[] = {name, nullptr};
    const char *error = nullptr;
    // A module that fails while opening gives no display (the failure is shown).
    d.system = query::kernel::guard<WindowSystem *>("the window system module", nullptr, [&] {
        return argc && argv ? open(argc, argv, &error) : open(&noArgc, noArgv, &error);
    });
    // NULL comes either from the module, which may explain itself through `error`, or from the
    // guard after an exception.
    if (!d.system) {
        d.error = error ? error : "no display";
        return 0;
    }
    // The drawing calls switch from their fallbacks to the module here, once opening has
    // succeeded. The functions look `system` up when they run and hold no pointer of their own;
    // closeDisplay uninstalls them.
    query::toolkit::setScreenDeviceFactory([](WDraw_Win *w) { return display().system->screenDevice(win(w)); });
    query::toolkit::setBellSink([] { display().system->bell(); });
    query::toolkit::setMessageSink([](const char *title, const char *text, int kind) {
        if (display().system) display().system->message(title, text, kind);
    });
    warnBadColorScheme();
    return 1;
}

// Takes the display down in a fixed order: first it is made unreachable, then the hooks are
// removed, and then the object goes. A call without an open display does nothing, so closing twice
// is harmless.
void closeDisplay() {
    Display &d = display();
    if (!d.system) return;
    WindowSystem *s = d.system;
    // Cleared before the teardown, so that toolkit calls made while the window system is being
    // destroyed get their fallbacks and do not reach a dying object.
    d.system = nullptr;
    query::toolkit::setScreenDeviceFactory(nullptr);
    query::toolkit::setBellSink(nullptr);
    query::toolkit::setMessageSink(nullptr);
    s->forget();
    // The module itself stays loaded, since there is no dlclose; its code must still be there for
    // the destructor run here.
    delete s;
}

} // namespace

namespace query::toolkit {} // namespace query::toolkit

extern "C" {

// Answers 1 when a display is open and 0 otherwise. A failure to load or open the module leaves
// its reason in WDraw_DisplayError.
int WDraw_OpenDisplay(int *argc, char **argv) {
    return query::kernel::guard("WDraw_OpenDisplay", 0, [&] { return openDisplay(argc, argv); });
}

void WDraw_CloseDisplay(void) {
    query::kernel::guard("WDraw_CloseDisplay", [] { closeDisplay(); });
}

int WDraw_HasDisplay(void) { return display().system ? 1 : 0; }
const char *WDraw_DisplayError(void) { return display().error.c_str(); }

void WDraw_MainLoop(void) {
    // withSystem needs a result type, so calls that have nothing to answer return a dummy 0
    // throughout this file.
    withSystem(0, [](WindowSystem &s) {
        s.run();
        return 0;
    });
}
void WDraw_ProcessEvents(void) {
    withSystem(0, [](WindowSystem &s) {
        s.processEvents();
        return 0;
    });
}

WDraw_Win *WDialog_Create(const WDialog_Resource *resource, WDraw_Win *parent, WDialog_Proc proc) {
    if (!resource) return nullptr;
    return withSystem<WDraw_Win *>(nullptr, [&](WindowSystem &s) -> WDraw_Win * {
        return s.createDialog(*resource, win(parent), proc);
    });
}

void WDialog_Destroy(WDraw_Win *dialog) {
    if (!dialog) return;
    withSystem(0, [&](WindowSystem &s) {
        s.destroy(win(dialog));
        return 0;
    });
}

WDraw_Win *WDialog_Item(WDraw_Win *dialog, int id) {
    if (!dialog) return nullptr;
    return withSystem<WDraw_Win *>(nullptr, [&](WindowSystem &s) -> WDraw_Win * { return s.item(win(dialog), id); });
}

// A result of 0 may come from the dialog or mean that nothing received the message.
int WDialog_SendMessage(WDraw_Win *dialog, unsigned message, uintptr_t wparam, intptr_t lparam) {
    if (!dialog) return 0;
    return withSystem(0, [&](WindowSystem &s) { return s.send(win(dialog), message, wparam, lparam); });
}

void WDraw_SetUserData(WDraw_Win *window, void *data) {
    if (!window) return;
    withSystem(0, [&](WindowSystem &s) {
        s.setUserData(win(window), data);
        return 0;
    });
}

void *WDraw_GetUserData(WDraw_Win *window) {
    if (!window) return nullptr;
    return withSystem<void *>(nullptr, [&](WindowSystem &s) { return s.userData(win(window)); });
}

void WDraw_SetWindowText(WDraw_Win *window, const char *text) {
    if (!window) return;
    withSystem(0, [&](WindowSystem &s) {
        s.setText(win(window), text ? text : "");
        return 0;
    });
}

// Translates the controls of one domain. With the domain "query", a control reading
// "dic:query:Open" is looked up and rewritten, while "dic:other:Open" is left for a call with its
// own domain.
void WDraw_SetText(WDraw_Win *dialog, const char *domain) {
    if (!dialog || !domain) return;
    withSystem(0, [&](WindowSystem &s) {
        std::string prefix = std::string("dic:") + domain + ":";
        s.forEachControl(win(dialog), [&](Window *w) {
            std::string t = s.text(w);
            // A text shorter than the prefix compares unequal and is skipped. Once translated, a
            // text normally lacks the prefix, so repeating the call does not look it up again.
            if (t.compare(0, prefix.size(), prefix) == 0) s.setText(w, dictionaryText(t.c_str()));
        });
        return 0;
    });
}

WDraw_Win *WDraw_GetParent(WDraw_Win *window) {
    if (!window) return nullptr;
    return withSystem<WDraw_Win *>(nullptr, [&](WindowSystem &s) -> WDraw_Win * { return s.parent(win(window)); });
}

void WDraw_ShowWindow(WDraw_Win *window, int show) {
    if (!window) return;
    withSystem(0, [&](WindowSystem &s) {
        s.show(win(window), show != 0);
        return 0;
    });
}

int WDraw_IsVisible(WDraw_Win *window) {
    if (!window) return 0;
    return withSystem(0, [&](WindowSystem &s) { return s.visible(win(window)) ? 1 : 0; });
}

void WDraw_RaiseWindow(WDraw_Win *window) {
    if (!window) return;
    withSystem(0, [&](WindowSystem &s) {
        s.raise(win(window));
        return 0;
    });
}

void WDraw_ResizeWindow(WDraw_Win *window, int width, int height) {
    if (!window) return;
    withSystem(0, [&](WindowSystem &s) {
        // Windows keep at least one pixel each way, unlike WDraw_SetGeometry, which lets a control
        // shrink to zero.
        s.resize(win(window), std::max(1, width), std::max(1, height));
        return 0;
    });
}

void WDraw_GetGeometry(WDraw_Win *window, int rect[4]) {
    if (!rect) return;
    // Zeroed first, so a missing window or window system gives an empty rectangle and not the
    // caller's old values.
    rect[0] = rect[1] = rect[2] = rect[3] = 0;
    if (!window) return;
    withSystem(0, [&](WindowSystem &s) {
        s.geometry(win(window), rect);
        return 0;
    });
}

void WDraw_SetGeometry(WDraw_Win *window, int x, int y, int width, int height) {
    if (!window) return;
    withSystem(0, [&](WindowSystem &s) {
        s.setGeometry(win(window), x, y, std::max(0, width), std::max(0, height));
        return 0;
    });
}

int WDraw_SaveWindowImage(WDraw_Win *window, const char *file) {
    if (!window || !file) return 0;
    return withSystem(0, [&](WindowSystem &s) { return s.saveImage(win(window), file) ? 1 : 0; });
}

void WDraw_SetBusyCursor(int busy) {
    withSystem(0, [&](WindowSystem &s) {
        s.busyCursor(busy != 0);
        return 0;
    });
}

void *WDraw_IconLoad(const char *name) {
    if (!name) return nullptr;
    return withSystem<void *>(nullptr, [&](WindowSystem &s) -> void * {
        // Built with backslashes as separators, for example data\query\icons\open.png for the name
        // "open", and turned into a full path by the kernel call below.
        std::string rel = std::string("data\\query\\icons\\") + name + ".png";
        char *path = Fast_GetInstalSubDir(rel.c_str());
        if (!path) return nullptr;
        // The kernel's string is copied and freed straight away, so the returns that follow cannot
        // leak it.
        std::string p = path;
        std::free(path);
        // A missing icon is answered here with NULL, which WDraw_SetIcon accepts and ignores.
        if (Path_FileType(p.c_str()) != PATH_TYPE_REGULAR) return nullptr;
        return s.loadIcon(p);
    });
}

void WDraw_SetIcon(WDraw_Win *window, void *icon) {
    if (!window || !icon) return;
    withSystem(0, [&](WindowSystem &s) {
        s.setIcon(win(window), icon);
        return 0;
    });
}

// ---- Layout manager ----

WLayout *WLayout_Create(WDraw_Win *dialog) {
    // The size the dialog has now becomes the base size, so the layout should be created while the
    // controls stand where the design puts them. The layout refers to the dialog and its controls
    // without owning them; WLayout_Free releases just the layout.
    return query::kernel::guard<WLayout *>("WLayout_Create", nullptr, [&] {
        auto *l = new WLayout;
        l->dialog = dialog;
        WDraw_GetWidgetMetrics(dialog, &l->baseWidth, &l->baseHeight);
        l->width = l->baseWidth;
        l->height = l->baseHeight;
        return l;
    });
}

// Records a control at its present place. If the dialog has been laid out at another size
// meanwhile, the geometry is converted back: at base width 400 and current width 460, a control
// 230 wide with weight 0.5 gets the base width 230 - 30 = 200.
void WLayout_AddElem(WLayout *layout, WDraw_Win *control, double left, double top, double width, double height) {
    if (!layout || !control) return;
    query::kernel::guard("WLayout_AddElem", [&] {
        WLayout::Elem e{control, left, top, width, height, {0, 0, 0, 0}};
        int r[4];
        WDraw_GetGeometry(control, r);
        // The base geometry is the one at the base size.
        int dw = layout->width - layout->baseWidth, dh = layout->height - layout->baseHeight;
        // Must use the same cast as WLayout::place, so that both cut the product alike and laying
        // out at the current size leaves the control exactly where it is.
        e.base[0] = r[0] - static_cast<int>(left * dw);
        e.base[1] = r[1] - static_cast<int>(top * dh);
        e.base[2] = r[2] - static_cast<int>(width * dw);
        e.base[3] = r[3] - static_cast<int>(height * dh);
        layout->elems.push_back(e);
    });
}

// Keeps the size, since WLayout_AddElem and WSplitter_Move work from the last one laid out. The
// final parameter is ignored.
void WLayout_Layout(WLayout *layout, int width, int height, int) {
    if (!layout) return;
    layout->width = width;
    layout->height = height;
    for (const WLayout::Elem &e : layout->elems) {
        int r[4];
        // Computed from the base geometry each time and not from the previous position, so
        // rounding does not add up over many resizes.
        layout->place(e, r);
        WDraw_SetGeometry(e.control, r[0], r[1], r[2], r[3]);
    }
}

// Solves the layout rule for the smallest dialog that leaves stretching controls 16 pixels. With
// base width 400 and a control 200 wide of weight 0.5, that is 400 + (16 - 200) / 0.5 + 1 = 33.
// The smallest width and height go into the first two values, and the last two stay 0.
void WLayout_MinMaxInfo(WLayout *layout, int minMax[4]) {
    if (!minMax) return;
    minMax[0] = minMax[1] = minMax[2] = minMax[3] = 0;
    if (!layout) return;
    constexpr int kSmallest = 16;
    int minW = 0, minH = 0;
    // The largest demand of any control wins. Those with a weight of zero keep their size whatever
    // the dialog does, so they set no limit, and skipping them avoids a division by zero.
    for (const WLayout::Elem &e : layout->elems) {
        // base + weight * (size - baseSize) >= kSmallest
        if (e.width > 0)
            minW = std::max(minW, layout->baseWidth + static_cast<int>((kSmallest - e.base[2]) / e.width) + 1);
        if (e.height > 0)
            minH = std::max(minH, layout->baseHeight + static_cast<int>((kSmallest - e.base[3]) / e.height) + 1);
    }
    // Holds the minimum at 16 when no control stretches or the computed limit is smaller, even
    // negative.
    minMax[0] = std::max(minW, kSmallest);
    minMax[1] = std::max(minH, kSmallest);
}

void WLayout_Free(WLayout *layout) { delete layout; }

// ---- Splitter ----

} // extern "C"

namespace {
// One bar with the panes on its two sides. When `vertical` is set the panes lie side by side,
// `upper` on the left, and their widths change; otherwise they are stacked and their heights
// change. `layout` may be NULL, and none of the pointers is owned.
struct Splitter {
    WDraw_Win *bar, *upper, *lower, *dialog;
    WLayout *layout;
    bool vertical;
};
std::vector<Splitter> &splitters() {
    static std::vector<Splitter> s;
    return s;
}
} // namespace

extern "C" {

void WSplitter_Create(WDraw_Win *splitter, int vertical, WDraw_Win *upper, WDraw_Win *lower, WDraw_Win *dialog,
                      WLayout *layout) {
    if (!splitter || !upper || !lower) return;
    query::kernel::guard("WSplitter_Create", [&] {
        auto &all = splitters();
        // Creating a splitter again for the same bar replaces its entry, so WSplitter_Move finds a
        // single one with the current panes.
        all.erase(std::remove_if(all.begin(), all.end(), [&](const Splitter &s) { return s.bar == splitter; }),
                  all.end());
        all.push_back({splitter, upper, lower, dialog, layout, vertical != 0});
        withSystem(0, [&](WindowSystem &s) {
            // The drag handler holds just the bar and goes through WSplitter_Move, so a drag and a
            // call from the program follow the same path and limits.
            s.makeDraggable(win(splitter), vertical != 0,
                            [splitter](int delta) { WSplitter_Move(splitter, delta); });
            return 0;
        });
    });
}

// Shifts the bar by `delta` pixels, positive toward `lower`. The sizes are taken from the screen,
// and the change goes either into the layout or straight to the three windows. An unknown bar is
// ignored.
void WSplitter_Move(WDraw_Win *splitter, int delta) {
    for (Splitter &s : splitters()) {
        if (s.bar != splitter) continue;
        // Both panes keep at least 16 pixels.
        int up[4], low[4];
        WDraw_GetGeometry(s.upper, up);
        WDraw_GetGeometry(s.lower, low);
        int a = s.vertical ? 2 : 3; // the size that changes
        constexpr int kSmallest = 16;
        // With 100 pixels above and 60 below, delta is held between 16 - 100 = -84 and 60 - 16 =
        // 44, so a request for 80 moves the bar by 44.
        delta = std::clamp(delta, kSmallest - up[a], low[a] - kSmallest);
        if (delta == 0) return;
        // The coordinate that changes, x or y, matching the width or height chosen in `a`.
        int pos = s.vertical ? 0 : 1;
        if (s.layout) {
            // With a layout the base geometry is changed and then laid out again at the same size.
            // Setting the windows directly would be undone by the next resize, which computes from
            // the base values. A pixel added to the base is a pixel on the screen, whatever the
            // weights.
            WLayout::Elem *eu = s.layout->find(s.upper), *el = s.layout->find(s.lower), *eb = s.layout->find(s.bar);
            if (eu) eu->base[a] += delta;
            if (eb) eb->base[pos] += delta;
            // The lower pane moves and shrinks by the same amount, so its far edge stays: at 100
            // with size 60, a delta of 10 gives 110 and 50, ending at 160 as before.
            if (el) el->base[pos] += delta, el->base[a] -= delta;
            WLayout_Layout(s.layout, s.layout->width, s.layout->height, 1);
        } else {
            // Without a layout nothing remembers the base values, so the three windows are placed
            // directly.
            int bar[4];
            WDraw_GetGeometry(s.bar, bar);
            up[a] += delta;
            bar[pos] += delta;
            low[pos] += delta, low[a] -= delta;
            WDraw_SetGeometry(s.upper, up[0], up[1], up[2], up[3]);
            WDraw_SetGeometry(s.bar, bar[0], bar[1], bar[2], bar[3]);
            WDraw_SetGeometry(s.lower, low[0], low[1], low[2], low[3]);
        }
        return;
    }
}

// ---- Menus ----

WMenu *WMenu_CreateMenuBar(WDraw_Win *dialog) {
    if (!dialog) return nullptr;
    return withSystem<WMenu *>(nullptr, [&](WindowSystem &s) -> WMenu * {
        void *bar = s.menuBar(win(dialog));
        // A failed creation must give NULL and not a handle around a NULL menu, since callers test
        // just the handle.
        return bar ? menuHandle(bar) : nullptr;
    });
}

// The name may be a "dic:" text and is translated once, at creation. The last parameter is not
// used.
WMenu *WMenu_CreateMenu(WMenu *parent, const char *name, const char *) {
    if (!parent) return nullptr;
    return withSystem<WMenu *>(nullptr, [&](WindowSystem &s) -> WMenu * {
        void *m = s.addMenu(parent->native, dictionaryText(name));
        return m ? menuHandle(m) : nullptr;
    });
}

int WMenu_CreateEntry(WMenu *menu, const char *name, const char *key) {
    if (!menu) return 0;
    return withSystem(0, [&](WindowSystem &s) {
        Menus &m = menus();
        // The id is the position the entry will get, so the first entry is 2000 and the fourth
        // 2003.
        int id = kFirstMenuId + static_cast<int>(m.entries.size());
        if (id > kLastMenuId) return 0;
        // The entry is stored after the window system has accepted it. A refusal therefore uses up
        // no id, and ids and vector positions stay in step.
        if (!s.addEntry(menu->native, dictionaryText(name), id, s.menuDialog(menu->native))) return 0;
        m.entries.push_back({menu->native, key ? key : ""});
        return id;
    });
}

int WMenu_AddSeparator(WMenu *menu) {
    if (!menu) return 0;
    return withSystem(0, [&](WindowSystem &s) { return s.addSeparator(menu->native) ? 1 : 0; });
}

// Binding a key again replaces its callback and data for the entries already created with that key
// as well.
void WMenu_Key(const char *key, WMenu_Callback callback, void *data) {
    if (!key) return;
    query::kernel::guard("WMenu_Key", [&] { menus().keys[key] = {callback, data}; });
}

// Runs the callback behind a chosen entry: id 2003 leads to entries[3], its key to the binding,
// and that to the callback. Answers 0 for an id outside the table or a key without a callback, so
// the caller can tell that nothing ran.
int WMenu_OnMenuId(int id) {
    Menus &m = menus();
    if (id < kFirstMenuId || id - kFirstMenuId >= static_cast<int>(m.entries.size())) return 0;
    auto it = m.keys.find(m.entries[id - kFirstMenuId].key);
    if (it == m.keys.end() || !it->second.callback) return 0;
    it->second.callback(it->second.data);
    return 1;
}

// Asks the window system to activate the entry and does not run the callback itself.
int WMenu_Activate(int id) {
    Menus &m = menus();
    if (id < kFirstMenuId || id - kFirstMenuId >= static_cast<int>(m.entries.size())) return 0;
    void *menu = m.entries[id - kFirstMenuId].menu;
    return withSystem(0, [&](WindowSystem &s) { return s.activate(menu, id) ? 1 : 0; });
}

int WMenu_SetShortcut(int id, const char *keys) {
    Menus &m = menus();
    // The range check comes before the entry is read, because the id is used as an index.
    if (!keys || id < kFirstMenuId || id - kFirstMenuId >= static_cast<int>(m.entries.size())) return 0;
    void *menu = m.entries[id - kFirstMenuId].menu;
    return withSystem(0, [&](WindowSystem &s) { return s.setShortcut(menu, id, keys) ? 1 : 0; });
}

// ---- Choosers ----

namespace {
// Shared by the file and directory choosers. The callback runs before the call returns and gets a
// pointer to a local string, so it must copy a path it wants to keep. An empty path means no
// choice: no callback, answer 0. As the callback runs under the guard, an exception from it also
// ends in 0.
int choose(WDraw_Win *parent, int save, const char *title, const char *start, const char *pattern, bool directory,
           WDialog_PathCallback callback, void *data) {
    return withSystem(0, [&](WindowSystem &s) {
        std::string path = s.chooseFile(win(parent), save, dictionaryText(title), start ? start : "",
                                        pattern ? pattern : "", directory);
        if (path.empty()) return 0;
        if (callback) callback(path.c_str(), data);
        return 1;
    });
}
} // namespace

// Narrows `save` to three cases: WDIALOG_FILE_NAME passes as it is, another non-zero value becomes
// 1, and 0 stays 0.
int WDialog_OpenFile(WDraw_Win *parent, int save, const char *title, const char *start, const char *pattern,
                     WDialog_PathCallback callback, void *data) {
    return choose(parent,
                  save == WDIALOG_FILE_NAME ? WDIALOG_FILE_NAME
                  : save != 0               ? 1
                                            : 0,
                  title, start, pattern, false, callback, data);
}

int WDialog_OpenDirectory(WDraw_Win *parent, const char *title, const char *start, WDialog_PathCallback callback,
                          void *data) {
    return choose(parent, 0, title, start, "", true, callback, data);
}

// ---- Devices ----

void WDraw_DevBeginPaint(WDraw_Dev *device) {
    if (!device) return;
    query::kernel::guard("WDraw_DevBeginPaint", [&] { query::toolkit::device(device)->beginPaint(); });
}

void WDraw_DevEndPaint(WDraw_Dev *device) {
    if (!device) return;
    query::kernel::guard("WDraw_DevEndPaint", [&] { query::toolkit::device(device)->endPaint(); });
}

// The caller owns the device and ends it with WPrint_DevFree. The answer is NULL without a window
// system, so it needs a test before printing.
WDraw_Dev *WPrint_DevCreate(void) {
    return withSystem<WDraw_Dev *>(nullptr, [](WindowSystem &s) -> WDraw_Dev * { return s.printer().release(); });
}

int WPrint_SetupDialog(WDraw_Dev *device, int) {
    if (!device) return 0;
    return withSystem(0, [&](WindowSystem &s) { return s.printSetup(query::toolkit::device(device)) ? 1 : 0; });
}

void WPrint_DevFree(WDraw_Dev *device) { delete device; }

// The device belongs to the caller and is ended with WExport_DevFree, which completes the picture;
// deleting it in another way would skip that step.
WDraw_Dev *WExport_DevCreate(const char *file) {
    return withSystem<WDraw_Dev *>(nullptr,
                                   [&](WindowSystem &s) -> WDraw_Dev * { return s.picture(file).release(); });
}

int WExport_CopyToClipboard(WDraw_Dev *device) {
    if (!device) return 0;
    return withSystem(0, [&](WindowSystem &s) { return s.copyToClipboard(query::toolkit::device(device)) ? 1 : 0; });
}

// Finishing needs the device, so it comes before the delete. The device is freed even if finishing
// fails or the window system has gone, and the answer tells whether the picture was completed.
int WExport_DevFree(WDraw_Dev *device) {
    if (!device) return 0;
    int ok = withSystem(0, [&](WindowSystem &s) { return s.finishPicture(query::toolkit::device(device)) ? 1 : 0; });
    delete device;
    return ok;
}

// ---- Dialog controls ----

WDraw_Win *WDialog_CreateChild(const WDialog_Resource *resource, WDraw_Win *parent, WDialog_Proc proc) {
    // A child needs a parent, whereas WDialog_Create also accepts none.
    if (!resource || !parent) return nullptr;
    return withSystem<WDraw_Win *>(nullptr, [&](WindowSystem &s) -> WDraw_Win * {
        return s.createChild(*resource, win(parent), proc);
    });
}

} // extern "C"

namespace {
// Where modal dialogs are pictured instead of run (empty: they run), and how
// many were pictured so far.
struct ModalSnapshots {
    std::string directory;
    int count = 0;
};
ModalSnapshots &modalSnapshots() {
    static ModalSnapshots m;
    return m;
}
} // namespace

extern "C" {

void WDialog_SetSnapshotDirectory(const char *dir) {
    // A directory that cannot be kept leaves none: dialogs then run.
    modalSnapshots().directory.clear();
    // Restarts the file names, so the first dialog after this call gets the one without a number.
    modalSnapshots().count = 0;
    query::kernel::guard("WDialog_SetSnapshotDirectory", [&] { modalSnapshots().directory = dir ? dir : ""; });
}

// Creates the dialog, runs it and destroys it before returning, so `proc` has to store any input
// while the dialog still exists. Answers 0 if it cannot be created, 2 when it was pictured, and
// otherwise the result of the modal run.
int WDialog_RunModal(const WDialog_Resource *resource, WDraw_Win *parent, WDialog_Proc proc) {
    if (!resource) return 0;
    return withSystem(0, [&](WindowSystem &s) {
        Window *d = s.createDialog(*resource, win(parent), proc);
        if (!d) return 0;
        if (!modalSnapshots().directory.empty()) {
            // Nobody answers: the dialog is shown, pictured as
            // DIR/inputValues.png (inputValues-2.png, ... for later ones)
            // and closed as by its close box.
            ModalSnapshots &m = modalSnapshots();
            s.show(d, true);
            // Lets the pending show and paint events run first, so the picture has the dialog's
            // contents.
            s.processEvents();
            ++m.count;
            std::string file = m.directory + "/inputValues";
            if (m.count > 1) {
                file += '-';
                file += std::to_string(m.count);
            }
            file += ".png";
            // A picture that cannot be written is reported and nothing more: the dialog is still
            // closed, and its number stays used.
            if (!s.saveImage(d, file))
                std::fprintf(stderr, "cannot write the snapshot of a dialog \"%s\"\n", file.c_str());
            // Sent before the destroy, while the dialog and its controls can still be used by the
            // code that handles the message.
            s.send(d, WDIALOG_MSG_CLOSE, 0, 0);
            s.destroy(d);
            return 2;
        }
        int result = s.runModal(d);
        s.destroy(d);
        return result;
    });
}

void WDialog_EndModal(WDraw_Win *dialog, int result) {
    if (!dialog) return;
    withSystem(0, [&](WindowSystem &s) {
        s.endModal(win(dialog), result);
        return 0;
    });
}

void WDialog_SetDefaultButton(WDraw_Win *dialog, int id) {
    if (!dialog) return;
    withSystem(0, [&](WindowSystem &s) {
        s.setDefaultButton(win(dialog), id);
        return 0;
    });
}

void WDialog_SetTabOrder(WDraw_Win *first, WDraw_Win *second) {
    if (!first || !second) return;
    withSystem(0, [&](WindowSystem &s) {
        s.setTabOrder(win(first), win(second));
        return 0;
    });
}

void WDraw_SetFocus(WDraw_Win *control) {
    if (!control) return;
    withSystem(0, [&](WindowSystem &s) {
        s.focus(win(control));
        return 0;
    });
}

void WDialog_BaseUnits(WDraw_Win *dialog, int *bx, int *by) {
    // These values stand when there is no dialog or no window system, so callers that convert
    // dialog units get non-zero factors.
    int x = 6, y = 13;
    if (dialog)
        withSystem(0, [&](WindowSystem &s) {
            s.baseUnits(win(dialog), x, y);
            return 0;
        });
    if (bx) *bx = x;
    if (by) *by = y;
}

int WDraw_TextWidth(WDraw_Win *control, const char *text) {
    if (!control || !text) return 0;
    return withSystem(0, [&](WindowSystem &s) { return s.textWidth(win(control), text); });
}

void WPane_SetContentSize(WDraw_Win *pane, int width, int height) {
    if (!pane) return;
    withSystem(0, [&](WindowSystem &s) {
        // Negative sizes, as a caller may compute for empty contents, are raised to zero.
        s.setContentSize(win(pane), std::max(0, width), std::max(0, height));
        return 0;
    });
}

int WCheckB_Checked(WDraw_Win *button) {
    if (!button) return 0;
    return withSystem(0, [&](WindowSystem &s) { return s.checked(win(button)) ? 1 : 0; });
}

void WCheckB_On(WDraw_Win *button, int on) {
    if (!button) return;
    withSystem(0, [&](WindowSystem &s) {
        s.setChecked(win(button), on != 0);
        return 0;
    });
}

void WButton_On(WDraw_Win *control) {
    if (!control) return;
    withSystem(0, [&](WindowSystem &s) {
        s.enable(win(control), true);
        return 0;
    });
}

void WButton_Off(WDraw_Win *control) {
    if (!control) return;
    withSystem(0, [&](WindowSystem &s) {
        s.enable(win(control), false);
        return 0;
    });
}

int WButton_IsOn(WDraw_Win *control) {
    if (!control) return 0;
    return withSystem(0, [&](WindowSystem &s) { return s.enabled(win(control)) ? 1 : 0; });
}

// Answers a string from strdup, which the caller releases with free(). No control or no window
// system gives an empty string; NULL is left for a failure such as exhausted memory.
char *WText_String(WDraw_Win *control) {
    return query::kernel::guard<char *>("WText_String", nullptr, [&] {
        std::string t;
        if (control)
            withSystem(0, [&](WindowSystem &s) {
                t = s.text(win(control));
                return 0;
            });
        return strdup(t.c_str());
    });
}

void WText_SetString(WDraw_Win *control, const char *text) { WDraw_SetWindowText(control, text); }

void WText_SetValidator(WDraw_Win *control, WText_Check check, void *data) {
    if (!control) return;
    withSystem(0, [&](WindowSystem &s) {
        s.setValidator(win(control), check, data);
        return 0;
    });
}

// Here the fallback is 1: with no control or window system there is nothing to object to, and a
// caller that waits for acceptable input can go on.
int WText_Acceptable(WDraw_Win *control) {
    if (!control) return 1;
    return withSystem(1, [&](WindowSystem &s) { return s.acceptable(win(control)) ? 1 : 0; });
}

void WList_Clear(WDraw_Win *list) {
    if (!list) return;
    withSystem(0, [&](WindowSystem &s) {
        s.listClear(win(list));
        return 0;
    });
}

void WList_Add(WDraw_Win *list, const char *text) {
    if (!list) return;
    withSystem(0, [&](WindowSystem &s) {
        s.listAdd(win(list), text ? text : "");
        return 0;
    });
}

int WList_Count(WDraw_Win *list) {
    if (!list) return 0;
    return withSystem(0, [&](WindowSystem &s) { return s.listCount(win(list)); });
}

int WEnum_Pos(WDraw_Win *list) {
    if (!list) return -1;
    // The fallback is -1 because 0 is the position of the first item.
    return withSystem(-1, [&](WindowSystem &s) { return s.listCurrent(win(list)); });
}

void WEnum_SetPos(WDraw_Win *list, int index) {
    if (!list) return;
    withSystem(0, [&](WindowSystem &s) {
        s.setListCurrent(win(list), index);
        return 0;
    });
}

int WList_IsSelected(WDraw_Win *list, int index) {
    if (!list) return 0;
    return withSystem(0, [&](WindowSystem &s) { return s.listSelected(win(list), index) ? 1 : 0; });
}

void WList_SetSelected(WDraw_Win *list, int index, int on) {
    if (!list) return;
    withSystem(0, [&](WindowSystem &s) {
        s.setListSelected(win(list), index, on != 0);
        return 0;
    });
}

void *WDraw_NativeWidget(WDraw_Win *window) {
    if (!window) return nullptr;
    return withSystem<void *>(nullptr, [&](WindowSystem &s) { return s.nativeWidget(win(window)); });
}

void WDialog_SetOwner(WDraw_Win *dialog, WDraw_Win *owner) {
    if (!dialog) return;
    withSystem(0, [&](WindowSystem &s) {
        // The owner may be NULL and is passed on as such; only the dialog is required.
        s.setOwner(win(dialog), win(owner));
        return 0;
    });
}

int WDialog_MessageOver(WDraw_Win *owner, const char *title, const char *text, int kind) {
    // Without a window system the text takes the path of WDialog_DisplayMessage, which ends at the
    // standard streams, so the message is not lost.
    if (!display().system) return WDialog_DisplayMessage(nullptr, title, text, kind, 0, 0);
    withSystem(0, [&](WindowSystem &s) {
        s.messageOver(win(owner), title ? title : "", text ? text : "", kind);
        return 0;
    });
    return 1;
}

void WText_SelectAll(WDraw_Win *control) {
    if (!control) return;
    withSystem(0, [&](WindowSystem &s) {
        s.selectAll(win(control));
        return 0;
    });
}

void WDialog_SetStatusText(WDraw_Win *dialog, const char *text) {
    if (!dialog) return;
    withSystem(0, [&](WindowSystem &s) {
        s.setStatusText(win(dialog), text ? text : "");
        return 0;
    });
}

int WDraw_CopyText(const char *text) {
    if (!text) return 0;
    return withSystem(0, [&](WindowSystem &s) { return s.copyText(text) ? 1 : 0; });
}

// Answers 1 when the window system took the address. A failure that it reports through the
// callback goes to the kernel's browserFailed, with the page and the reason.
int WDraw_OpenURL(const char *url) {
    if (!url) return 0;
    return query::kernel::guard("WDraw_OpenURL", 0, [&] {
        // The callback captures this copy by value, so it can still name the page if it is called
        // after the function has returned and the caller's string is gone.
        std::string page = url;
        return withSystem(0, [&](WindowSystem &s) {
            return s.openUrl(url,
                             [page](const std::string &why) {
                                 query::kernel::browserFailed(page.c_str(), why.c_str());
                             })
                       ? 1
                       : 0;
        });
    });
}

void WDialog_AcceptFiles(WDraw_Win *dialog, int on) {
    if (!dialog) return;
    withSystem(0, [&](WindowSystem &s) {
        s.acceptFiles(win(dialog), on != 0);
        return 0;
    });
}
void WTextView_SetText(WDraw_Win *view, const char *text, size_t length) {
    if (!view) return;
    withSystem(0, [&](WindowSystem &s) {
        // NULL text forces the length to 0, since a length given with it would read past the end
        // of the empty string.
        s.textViewSet(win(view), text ? text : "", text ? length : 0);
        return 0;
    });
}
void WTextView_GetSel(WDraw_Win *view, int *start, int *stop) {
    // Start values for a missing view or window system, so the caller sees an empty selection at
    // the beginning. Either output pointer may be NULL.
    int a = 0, b = 0;
    if (view)
        withSystem(0, [&](WindowSystem &s) {
            s.textViewSelection(win(view), a, b);
            return 0;
        });
    if (start) *start = a;
    if (stop) *stop = b;
}
void WTextView_SetSel(WDraw_Win *view, int start, int stop) {
    if (!view) return;
    withSystem(0, [&](WindowSystem &s) {
        s.textViewSetSelection(win(view), start, stop);
        return 0;
    });
}
void WTextView_ScrollToLine(WDraw_Win *view, int line) {
    if (!view) return;
    withSystem(0, [&](WindowSystem &s) {
        s.textViewScrollToLine(win(view), line);
        return 0;
    });
}

} // extern "C"

namespace {
// Help pages that no viewer takes open in the user's browser.
[[maybe_unused]] const bool kBrowser = (query::kernel::setBrowser(WDraw_OpenURL), true);
} // namespace

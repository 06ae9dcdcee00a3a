// windows.hpp - the window system behind the toolkit's window calls.
//
// The toolkit's C calls for windows, dialogs, menus, cursors, printers and
// pictures forward to one WindowSystem. A window system lives in a module of
// its own (libquery_qt.so), loaded by WDraw_OpenDisplay; it hands back its
// WindowSystem from the entry point below. Layout managers, splitters and the
// menu key table are the toolkit's own and only use the geometry calls.
#ifndef QUERY_PLATFORM_TOOLKIT_WINDOWS_HPP
#define QUERY_PLATFORM_TOOLKIT_WINDOWS_HPP

#include "platform/toolkit/device.hpp"

#include <functional>
#include <memory>
#include <string>

namespace query::toolkit {

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // A device that measures (and draws, inside a paint pass) on `window`'s
    // screen; `window` may be NULL.
    virtual std::unique_ptr<Device> screenDevice(Window *window) = 0;

    virtual Window *createDialog(const WDialog_Resource &resource, Window *parent, WDialog_Proc proc) = 0;
    virtual void destroy(Window *dialog) = 0;
    virtual void setOwner(Window *, Window *) {}
    virtual Window *item(Window *dialog, int id) = 0;
    // The dialog of a control, the parent of a dialog, NULL at the top.
    virtual Window *parent(Window *window) = 0;
    virtual int send(Window *dialog, unsigned message, uintptr_t wparam, intptr_t lparam) = 0;
    virtual void setUserData(Window *window, void *data) = 0;
    virtual void *userData(Window *window) = 0;
    virtual void setText(Window *window, const std::string &text) = 0;
    virtual std::string text(Window *window) = 0;
    // Calls `f` for the dialog and every control of it.
    virtual void forEachControl(Window *dialog, const std::function<void(Window *)> &f) = 0;
    virtual void show(Window *window, bool show) = 0;
    virtual bool visible(Window *window) = 0;
    virtual void raise(Window *window) = 0;
    virtual void resize(Window *window, int width, int height) = 0;
    virtual void geometry(Window *window, int rect[4]) = 0;
    virtual void setGeometry(Window *window, int x, int y, int width, int height) = 0;
    virtual bool saveImage(Window *window, const std::string &file) = 0;
    // A bar the user drags; `moved` gets the distance in pixels.
    virtual void makeDraggable(Window *bar, bool vertical, std::function<void(int)> moved) = 0;

    // Menus: opaque handles of the window system.
    virtual void *menuBar(Window *dialog) = 0;
    virtual void *addMenu(void *parent, const std::string &name) = 0;
    // Picking the entry sends WDIALOG_MSG_COMMAND with `id` to `dialog`.
    virtual bool addEntry(void *menu, const std::string &name, int id, Window *dialog) = 0;
    virtual bool activate(void *menu, int id) = 0;
    // A line between the entries of `menu`; false when the system has none.
    virtual bool addSeparator(void *menu) {
        (void)menu;
        return false;
    }
    virtual Window *menuDialog(void *menu) = 0;
    // The keyboard shortcut of entry `id` of `menu` ("Ctrl+P").
    virtual bool setShortcut(void *, int, const std::string &) { return false; }

    virtual void busyCursor(bool busy) = 0;
    virtual void bell() = 0;
    virtual void message(const char *title, const char *text, int kind) = 0;
    // A message box over `owner` (NULL: as message()).
    virtual void messageOver(Window *owner, const char *title, const char *text, int kind) {
        (void)owner;
        message(title, text, kind);
    }
    virtual void *loadIcon(const std::string &file) = 0;
    virtual void setIcon(Window *window, void *icon) = 0;
    // Empty: cancelled. save: 0 an existing file, 1 a file to write (asking
    // before one is replaced), WDIALOG_FILE_NAME any name without asking.
    virtual std::string chooseFile(Window *parent, int save, const std::string &title, const std::string &start,
                                   const std::string &pattern, bool directory) = 0;

    virtual std::unique_ptr<Device> printer() = 0;
    virtual bool printSetup(Device *printer) = 0;
    // NULL when `file` cannot be written.
    virtual std::unique_ptr<Device> picture(const char *file) = 0;
    virtual bool copyToClipboard(Device *picture) = 0;
    // Writes the picture's file: false when that failed.
    virtual bool finishPicture(Device *picture) = 0;

    // Controls of the views: file drops and text views.
    virtual void acceptFiles(Window *, bool) {}
    virtual void textViewSet(Window *, const char *, size_t) {}
    virtual void textViewSelection(Window *, int &start, int &stop) { start = stop = 0; }
    virtual void textViewSetSelection(Window *, int, int) {}
    virtual void textViewScrollToLine(Window *, int) {}

    virtual void run() = 0;
    virtual void processEvents() = 0;
    // Dialog controls (toolkit.h, "Controls of dialogs").
    virtual Window *createChild(const WDialog_Resource &, Window *, WDialog_Proc) { return nullptr; }
    virtual int runModal(Window *) { return 0; }
    virtual void endModal(Window *, int) {}
    virtual void setDefaultButton(Window *, int) {}
    virtual void setTabOrder(Window *, Window *) {}
    virtual void focus(Window *) {}
    virtual void selectAll(Window *) {}
    virtual void baseUnits(Window *, int &bx, int &by) { bx = 6, by = 13; }
    virtual int textWidth(Window *, const std::string &) { return 0; }
    virtual void setContentSize(Window *, int, int) {}
    virtual bool checked(Window *) { return false; }
    virtual void setChecked(Window *, bool) {}
    virtual void enable(Window *, bool) {}
    virtual bool enabled(Window *) { return false; }
    virtual void setValidator(Window *, WText_Check, void *) {}
    virtual bool acceptable(Window *) { return true; }
    virtual void listClear(Window *) {}
    virtual void listAdd(Window *, const std::string &) {}
    virtual int listCount(Window *) { return 0; }
    virtual int listCurrent(Window *) { return -1; }
    virtual void setListCurrent(Window *, int) {}
    virtual bool listSelected(Window *, int) { return false; }
    virtual void setListSelected(Window *, int, bool) {}
    // Starts the user's browser on `url`: true when it started. A browser that
    // fails after it was started (ends with an error) is told to `failed`
    // with its reason, later, from the event loop.
    virtual bool openUrl(const std::string &, std::function<void(const std::string &reason)>) { return false; }
    virtual bool copyText(const std::string &) { return false; }
    virtual void setStatusText(Window *, const std::string &) {}
    virtual void *nativeWidget(Window *) { return nullptr; }

    // Called just before the system is deleted.
    virtual void forget() {}
};

} // namespace query::toolkit

// The module's entry point: connects to the display and returns the window
// system, or NULL with a one-line reason in *error (static text or a buffer
// that lives as long as the module).
extern "C" {
typedef query::toolkit::WindowSystem *(*QueryWindowSystem_OpenFn)(int *argc, char **argv, const char **error);
}
#define QUERY_WINDOW_SYSTEM_ENTRY "QueryWindowSystem_Open"
#define QUERY_WINDOW_SYSTEM_MODULE "libquery_qt.so"

#endif

// view_dialog.cpp - the messages every view's dialog answers alike
// (view_dialog.hpp).
#include "views/view_dialog.hpp"

namespace query::views {

bool commonMessage(QueryView *view, const ViewDialogParts &parts, WDraw_Win *dialog, unsigned message,
                   uintptr_t wparam, intptr_t lparam, int &result) {
    auto *layout = view ? static_cast<WLayout *>(view->layout) : nullptr;
    switch (message) {
    case WDIALOG_MSG_SIZE:
        // The client size: width in the low 16 bits, height in the next 16.
        if (layout) {
            WLayout_Layout(layout, static_cast<int>(lparam & 0xffff), static_cast<int>((lparam >> 16) & 0xffff),
                           parts.repaintOnSize);
            if (parts.resized) parts.resized(view);
        }
        result = 0;
        return true;
    case WDIALOG_MSG_MINMAX:
        if (layout) WLayout_MinMaxInfo(layout, reinterpret_cast<int *>(lparam));
        result = 1;
        return true;
    case WDIALOG_MSG_CLOSE:
        WDraw_ShowWindow(dialog, 0);
        result = 1;
        return true;
    case WDIALOG_MSG_DESTROY:
        if (view) {
            if (parts.destroying) parts.destroying(view);
            WLayout_Free(layout);
            view->layout = nullptr;
            view->window = nullptr;
        }
        result = 0;
        return true;
    case WDIALOG_MSG_COMMAND: {
        // A command's id is in the low 16 bits, a control's notification code above.
        const int id = static_cast<int>(wparam & 0xffff);
        if (id < kFirstMenuId || id > kLastMenuId) return false;
        WMenu_OnMenuId(id);
        result = 1;
        return true;
    }
    default: return false;
    }
}

} // namespace query::views

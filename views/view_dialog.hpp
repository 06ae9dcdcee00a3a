// view_dialog.hpp - the part that every view's dialog procedure shares (the
// CQL result view, the graph view, the module view): the messages they all
// answer alike. A view's procedure hands each message here first and handles
// only what is left: its own controls, clicks and start-up.
#ifndef QUERY_VIEWS_VIEW_DIALOG_HPP
#define QUERY_VIEWS_VIEW_DIALOG_HPP

#include "core/views.h"
#include "platform/toolkit.h"

#include <cstdint>

namespace query::views {

// The first and last menu entry ids of a view's menu bar.
constexpr int kFirstMenuId = 2000;
constexpr int kLastMenuId = 2999;

// What a view adds to the shared answers.
struct ViewDialogParts {
    // WLayout_Layout's repaint argument when the window is resized: views
    // whose panes repaint themselves pass 0.
    int repaintOnSize;
    // After the layout placed the controls for a new size (may be NULL).
    void (*resized)(QueryView *view);
    // When the window goes, before its layout is freed: the view lets go of
    // its panes and controls (may be NULL).
    void (*destroying)(QueryView *view);
};

// Answers the messages that every view's window answers alike:
//   size     the layout places the controls (then `resized`);
//   min-max  the layout's smallest size (answered 1);
//   close    the window is hidden, not destroyed (1);
//   destroy  `destroying`, then the layout is freed and the view forgets its
//            window;
//   command  of an id in the menu range: the menu entry runs (1).
// `view` is NULL while the view is being made. Returns true with `result`
// set when the message was one of these, false for the view's own handling.
bool commonMessage(QueryView *view, const ViewDialogParts &parts, WDraw_Win *dialog, unsigned message,
                   uintptr_t wparam, intptr_t lparam, int &result);

} // namespace query::views

#endif

// tool.cpp - start-up inside an interactive tool: the screen fonts, the top
// level window and the host's tool context; the busy cursor and dragging.
#include "platform/kernel/messages.h"
#include "core/tool_dialogs.h"
#include "core/views.h"
#include "drawables/drawable.h"
#include "platform/toolkit.h"

namespace {
struct Tool {
    void *record = nullptr;
    void *topLevel = nullptr;
};
// Constant-initialised: the dialogs' files fill them while the program starts.
query::ToolDialogParent printDialog = nullptr;
query::ToolDialogParent inputDialog = nullptr;
Tool &tool() {
    static Tool t;
    return t;
}

void fill(QueryFontMetrics &f, const QueryDrawMetrics *m, int size) {
    f.name = "X";
    f.size = size;
    f.ascent = m->ascent;
    f.descent = m->descent;
    f.charWidth = m->width;
}
} // namespace

extern "C" void Query_ToolInit(void *record, void *context) {
    void *mainWindow = record ? *static_cast<void **>(record) : nullptr;
    WDraw_Dev *screen = WDraw_ScreenDevCreate(static_cast<WDraw_Win *>(mainWindow));
    // Errors of the library appear in the tool's message boxes (the
    // toolkit's message display) unless the host installed its own error
    // callback.
    tool().topLevel = mainWindow;
    tool().record = record;
    query_toolContext = static_cast<Action_ToolContext *>(context);
    WDraw_Init();
    GraphX_Init();
    // The screen's metrics replace any model metrics measured before.
    QueryDraw_Terminate();
    QueryDraw_Init(screen);
    fill(query_view_fonts[QUERY_FONT_TITLE], QueryDraw_TitleMetrics(), 12);
    fill(query_view_fonts[QUERY_FONT_LABEL], QueryDraw_TextMetrics(), 10);
    // The dialogs learn their parent.
    if (printDialog) printDialog(mainWindow);
    if (inputDialog) inputDialog(mainWindow);
    WDraw_ScreenDevFree(screen);
}

void query::setToolDialog(ToolDialog which, ToolDialogParent parent) noexcept {
    (which == ToolDialog::print ? printDialog : inputDialog) = parent;
}

extern "C" void *QueryView_GetTopLevel(void) { return tool().topLevel; }

extern "C" void Query_SetCursorBusy(void) { WDraw_SetBusyCursor(1); }
extern "C" void Query_ResetCursor(void) { WDraw_SetBusyCursor(0); }

extern "C" void Query_SetDrag(void *tree) { GraphX_SetDrag(static_cast<GraphX_Tree *>(tree), 1); }

// message_box.cpp - message boxes on the standard streams. A later window
// layer shows them as dialogs when a display is present; batch runs keep this.
#include "platform/toolkit_message.h"

#include <cstdio>

extern "C" void WDialog_ShowBox(const char *title, const char *text, int kind) {
    FILE *out = kind == 0 ? stderr : stdout;
    std::fprintf(out, "%s: %s\n", title ? title : "", text ? text : "");
    std::fflush(out);
}

extern "C" void WDialog_DisplayMessage(void *tool, const char *title, const char *text, int kind, int, int) {
    (void)tool;
    WDialog_ShowBox(title, text, kind);
}

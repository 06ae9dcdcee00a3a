/*
 * toolkit_message.h - the toolkit's message box, as the message display uses
 * it when the host installed no callback: a window when one can be shown,
 * otherwise the text with its title on a standard stream (errors on standard
 * error, information on standard output). Never blocks a batch run.
 */
#ifndef QUERY_PLATFORM_TOOLKIT_MESSAGE_H
#define QUERY_PLATFORM_TOOLKIT_MESSAGE_H

#ifdef __cplusplus
extern "C" {
#endif

/* kind 0 error, 2 information. */
void WDialog_ShowBox(const char *title, const char *text, int kind);
/* WDialog_DisplayMessage, the call over the host's tool record, is declared
 * with the drawing toolkit (platform/toolkit.h). */

#ifdef __cplusplus
}
#endif

#endif

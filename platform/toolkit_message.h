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
/* The toolkit call the tool error callback makes over the host's tool record. */
void WDialog_DisplayMessage(void *tool, const char *title, const char *text, int kind, int a, int b);

#ifdef __cplusplus
}
#endif

#endif

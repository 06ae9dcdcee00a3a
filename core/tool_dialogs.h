// tool_dialogs.h - the dialogs that learn the tool's main window when the
// host starts the library in a tool (Query_ToolInit): the print dialog, then
// the input values dialog. Each dialog's own file (interaction/) fills its
// slot when it is linked in; core/ sits below them and never calls them by
// name. A slot left empty is a dialog the program does not have.
#ifndef QUERY_CORE_TOOL_DIALOGS_H
#define QUERY_CORE_TOOL_DIALOGS_H

namespace query {

enum class ToolDialog { print, input };
// Makes the main window the dialog's parent.
using ToolDialogParent = void (*)(void *mainWindow);
void setToolDialog(ToolDialog which, ToolDialogParent parent) noexcept;

} // namespace query

#endif

/*
 * Asks the shell to open index.html in the current directory with its associated program.
 */
#include "engine/window/help_page.h"

#include "platform/shell_execute.h"

void OpenHelpPage() { ShellExecuteA(nullptr, "open", "index.html", "", "", SW_SHOW); }

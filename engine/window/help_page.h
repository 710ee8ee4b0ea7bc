#pragma once
// The player's help: the page "index.html" of the game folder opened by the shell.

void OpenHelpPage();

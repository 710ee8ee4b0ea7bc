#pragma once
// SIGINT and SIGTERM ask the program to close its windows, as the close button does. The
// handler only sets a flag; the message queue turns it into WM_CLOSE.

void InstallCloseSignalHandlers();
// True once for each time a close signal arrived since the last call.
bool TakeCloseSignal();

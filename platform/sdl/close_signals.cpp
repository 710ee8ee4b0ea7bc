/*
 * Keeps SIGINT and SIGTERM as a sig_atomic_t flag that the handler only sets and TakeCloseSignal
 * reads and clears.
 */
#include "platform/sdl/close_signals.h"

#include <csignal>

namespace {

volatile std::sig_atomic_t closeRequested = 0;

void OnCloseSignal(int) { closeRequested = 1; }

}  // namespace

void InstallCloseSignalHandlers() {
    static bool installed = false;
    if (installed) return;
    // Set before installing, so a repeated call does nothing.
    installed = true;
    struct sigaction action = {};
    action.sa_handler = OnCloseSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool TakeCloseSignal() {
    if (!closeRequested) return false;
    closeRequested = 0;
    return true;
}

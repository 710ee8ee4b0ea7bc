/*
 * A namespace-scope Guard creates a named mutex during static initialisation and holds it for the
 * run; SingleInstanceGuard reports what it found.
 */
#include "game/program/single_instance_guard.h"

#include "platform/named_mutex.h"

namespace {

constexpr char kMutexName[] = "Moonwhistle 1.0.0.1";

class Guard {
public:
    Guard() {
        mutex_ = CreateMutexA(nullptr, FALSE, kMutexName);
        if (mutex_ == nullptr) {
            state_.unavailable = true;
        } else if (GetLastError() == ERROR_ALREADY_EXISTS) {
            state_.alreadyRunning = true;
        }
    }
    ~Guard() {
        if (mutex_) CloseHandle(mutex_);
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

    const SingleInstanceState& State() const { return state_; }

private:
    HANDLE mutex_ = nullptr;
    SingleInstanceState state_;
};

// Made by the static initialisers, before main; closed at exit.
const Guard guard;

}  // namespace

const SingleInstanceState& SingleInstanceGuard() { return guard.State(); }

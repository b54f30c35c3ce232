// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/EndSignals.h"

#include <signal.h>

#include <atomic>

namespace orv::cli {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Both are read in the handler: lock-free atomics are safe there.
std::atomic<int> gHeld{0};
std::atomic<int> gReceived{0};
static_assert(std::atomic<int>::is_always_lock_free);

void OnEndSignal(int signal) {
    int none = 0;
    // Nothing to give back, or a second signal while the first one's ending
    // takes its course: the signal's own action, as without a handler.
    if (gHeld.load() == 0 || !gReceived.compare_exchange_strong(none, signal)) {
        ::signal(signal, SIG_DFL);
        ::raise(signal);
    }
}

}  // namespace

void EndSignals::Install() {
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) sigaddset(&action.sa_mask, signal);
    // Calls the signal interrupts start again; the waits look at the flag.
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

int EndSignals::Received() {
    return gReceived.load();
}

const char* EndSignals::Name(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}

EndSignals::Held::Held() {
    ++gHeld;
}

EndSignals::Held::~Held() {
    --gHeld;
}

}  // namespace orv::cli

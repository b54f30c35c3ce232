// SPDX-License-Identifier: GPL-3.0-or-later
// Ctrl+C, Ctrl+Break and a closed console window on Windows: while a session
// holds the port, the first of them is noted (as SIGINT, SIGINT for Break,
// SIGHUP for the window) and the session's next wait closes the link;
// otherwise the system's own handling ends the program.
#include "cli/EndSignals.h"

#include <windows.h>

#include <csignal>
#include <atomic>

namespace orv::cli {
namespace {

constexpr int kHangup = 1;  // SIGHUP's number, which Windows does not define

std::atomic<int> gHeld{0};
std::atomic<int> gReceived{0};

BOOL WINAPI OnConsoleEvent(DWORD event) {
    int signal = 0;
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            signal = SIGINT;
            break;
        case CTRL_CLOSE_EVENT:
            signal = kHangup;
            break;
        default:
            return FALSE;
    }
    int none = 0;
    // Taken while a session can give the port back; otherwise the next
    // handler (the system's: the program ends).
    return gHeld.load() != 0 && gReceived.compare_exchange_strong(none, signal) ? TRUE : FALSE;
}

}  // namespace

void EndSignals::Install() {
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

int EndSignals::Received() {
    return gReceived.load();
}

const char* EndSignals::Name(int signal) {
    switch (signal) {
        case SIGINT:
            return "Ctrl+C";
        case kHangup:
            return "the console's closing";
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

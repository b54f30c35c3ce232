// SPDX-License-Identifier: GPL-3.0-or-later
// The worker's events on Windows: manual-reset event objects beside the
// flags, waited on together with the port's pending read in one
// WaitForMultipleObjects, as poll() waits on the self-pipe and the port on
// Linux.
#include "link/serial/SerialWorkerEvents.h"

#include <windows.h>

#include "link/serial/Win32SerialBackend.h"

namespace orv {

namespace {

// Wakes the serial worker for shutdown, a write, a data request or port activity. Each event is a
// flag plus a manual-reset object: Wait decides by the flags and uses the objects only to end its
// sleep. Create has to succeed before anything waits, and an event stays raised until Reset or
// Destroy lowers it. The time left is rounded up, so 0.4 ms becomes a 1 ms wait and not an early
// time-out.
DWORD RemainingMs(std::chrono::steady_clock::time_point deadline) {
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<DWORD>(left.count()) : 0;
}

}  // namespace

bool SerialWorkerEvents::Create() {
    Destroy();
    for (void*& h : handles_) {
        h = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        if (h == nullptr) {
            Destroy();
            return false;
        }
    }
    return true;
}

void SerialWorkerEvents::Destroy() {
    for (auto& f : flags_) f.store(false);
    for (void*& h : handles_) {
        if (h != nullptr) CloseHandle(h);
        h = nullptr;
    }
}

// The flag goes first: a worker woken by the object must find it set, or Wait would go round again
// without a result.
void SerialWorkerEvents::Set(Event e) {
    flags_[e].store(true);
    if (handles_[e] != nullptr) SetEvent(handles_[e]);
}

void SerialWorkerEvents::Reset(Event e) {
    flags_[e].store(false);
    if (handles_[e] != nullptr) ResetEvent(handles_[e]);
}

void SerialWorkerEvents::Drain() {}

SerialWorkerEvents::Wake SerialWorkerEvents::Wait(SerialWaitTarget port, ms timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The order is the priority: with Write and DataRequest both raised, Write is returned,
        // and the port is not looked at while a flag is up.
        if (flags_[Shutdown].load()) return Wake::Shutdown;
        if (flags_[Write].load()) return Wake::Write;
        if (flags_[DataRequest].load()) return Wake::DataRequest;
        HANDLE waitOn[4] = {handles_[0], handles_[1], handles_[2], nullptr};
        DWORD count = 3;
        if (port != nullptr) {
            switch (port->ArmReadWait()) {
                case Win32SerialBackend::ReadState::Readable:
                    return Wake::PortEvent;
                case Win32SerialBackend::ReadState::Broken:
                    return Wake::PortHangup;
                case Win32SerialBackend::ReadState::Pending:
                    waitOn[count++] = port->ReadEvent();
                    break;
            }
        }
        const DWORD r = WaitForMultipleObjects(count, waitOn, FALSE, RemainingMs(deadline));
        if (r == WAIT_TIMEOUT) return Wake::Timeout;
        // Going round again would repeat the failing call without a pause, so the wait ends as a
        // hang-up.
        if (r == WAIT_FAILED) return Wake::PortHangup;
        // An event (looked at above) or the port's read (ArmReadWait sees it).
    }
}

bool SerialWorkerEvents::SleepUnlessShutdown(ms duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    for (;;) {
        if (flags_[Shutdown].load()) return true;
        const DWORD left = RemainingMs(deadline);
        if (left == 0) return false;
        WaitForSingleObject(handles_[Shutdown], left);
    }
}

}  // namespace orv

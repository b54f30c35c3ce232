// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether another thread of this process is blocked waiting, read from the
// kernel: a thread that waits for a mutex (or a join, or a condition) sits in
// the futex system call, which /proc shows for each thread. A test that holds
// a lock waits with this until the thread it wants to see waiting really
// waits, instead of holding the lock for a guessed time.

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace orv::test {

inline bool InFutexWait(pid_t thread) {
    std::ifstream in("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;
    return in >> number && number == SYS_futex;
}

// Waits until `thread` is blocked in a futex wait; false if it is not within
// `limit` (a guard against a hang, not a pause).
inline bool WaitUntilBlocked(pid_t thread, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!InFutexWait(thread)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace orv::test

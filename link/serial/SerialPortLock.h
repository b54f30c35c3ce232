// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The conventional lock of a serial port, taken beside the driver's exclusive
// mode (which does not bind root): an advisory flock on the open device, and
// the lock file LCK..NAME in the system's lock folder (where the folder exists
// and may be written), holding the owner's process id as ten characters and
// a newline. A port that another process has locked either way is refused.
// A lock file whose process is gone is stale and is taken over.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace orv {

class SerialPortLock {
public:
    static constexpr const char* kLockFolder = "/var/lock";

    explicit SerialPortLock(std::filesystem::path folder = kLockFolder)
        : folder_(std::move(folder)) {}
    SerialPortLock(const SerialPortLock&) = delete;
    SerialPortLock& operator=(const SerialPortLock&) = delete;
    ~SerialPortLock() { Release(); }

    // Locks the device open at `fd`, whose name is `path`. False when another
    // process holds either lock; Holder() then names it where known.
    bool Acquire(int fd, const std::string& path);
    // Removes our lock file (the flock goes with the descriptor's close).
    void Release();

    // The process that holds the port, 0 when not known.
    pid_t Holder() const { return holder_; }
    // The lock file for a device path: LCK.. and the device's name below /dev
    // with '/' as '_' (/dev/ttyUSB0: LCK..ttyUSB0; /dev/pts/3: LCK..pts_3).
    std::filesystem::path LockFileFor(const std::string& path) const;

private:
    bool TakeLockFile(const std::filesystem::path& file);

    std::filesystem::path folder_;
    std::filesystem::path ours_;  // the lock file we made; empty when none
    pid_t holder_ = 0;
};

}  // namespace orv

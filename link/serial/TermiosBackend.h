// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A serial port driven through POSIX termios: any tty opens, pseudo-terminals
// included. Raw mode, line settings, poll-based waits, purges, the input-queue
// size and the RTS line. Not thread-safe: the owner serialises calls.
//
// Every failing call keeps the system's error number, so the caller can show
// the system's own text for it (LastErrorText).

#include <termios.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "link/serial/LineSettings.h"
#include "link/serial/SerialPortLock.h"

namespace orv {

class TermiosBackend {
public:
    using ms = std::chrono::milliseconds;

    enum class WaitResult { Ready, Timeout, Hangup, Error };
    enum class ConfigureResult { Done, ReadFailed, WriteFailed };

    TermiosBackend() = default;
    TermiosBackend(const TermiosBackend&) = delete;
    TermiosBackend& operator=(const TermiosBackend&) = delete;
    ~TermiosBackend();

    // Opens an existing tty for reading and writing, exclusively (other opens
    // of the device fail while we hold it), without making it the controlling
    // terminal, non-blocking. A file that is not a tty is refused (ENOTTY); a
    // port another process holds (its exclusive mode, or the serial lock,
    // which binds root too) is refused with EBUSY, and LockHolder() names
    // that process where known. An open port is closed first.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    // What the worker's events wait on beside themselves: the descriptor.
    int WaitTarget() const { return fd_; }
    const std::string& Path() const { return path_; }

    // Reads the line state, applies raw mode and `settings` to it and writes it
    // back. Reports which of the two steps failed. Unsupported rates or data
    // bits fail the write step with EINVAL.
    ConfigureResult Configure(const LineSettings& settings);
    // Raw mode plus `settings` applied to `base` (pure; nullopt for an
    // unsupported rate or data-bit count).
    static std::optional<termios> RawLineState(termios base, const LineSettings& settings);
    static std::optional<speed_t> SpeedFor(int baud);

    // Raises (true) or drops (false) RTS. A line without modem control lines
    // (a pseudo-terminal) accepts this and does nothing.
    bool SetRts(bool on);
    // Discards both directions: input not yet read and output not yet sent.
    bool Purge();
    // Bytes waiting in the input queue, or -1 (the line is gone or broken).
    int InputQueueSize();

    // Waits until input is readable or the time-out passes.
    WaitResult WaitReadable(ms timeout);
    // Reads what is available without waiting: the count (0 when nothing is
    // queued) or -1 on an error or a hung-up line (EIO).
    std::ptrdiff_t Read(std::span<std::uint8_t> into);
    // Writes all of `bytes`, waiting at most `timeout` for the line to take
    // them. A time-out fails with ETIMEDOUT; a broken line with its error.
    bool Write(std::span<const std::uint8_t> bytes, ms timeout);

    int LastError() const { return lastError_; }
    // After an Open refused with EBUSY: the process holding the port, 0 when
    // not known.
    pid_t LockHolder() const { return lock_.Holder(); }
    std::string LastErrorText() const;

private:
    bool Fail();  // keeps errno, returns false

    int fd_ = -1;
    std::string path_;
    SerialPortLock lock_;
    int lastError_ = 0;
};

}  // namespace orv

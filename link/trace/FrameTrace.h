// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A trace file for support: one line per frame the link sends and per frame it
// recognises on receiving (FrameTraceLine), appended to a file the user names.
//
// The link's workers call Sent() and Received() in the middle of a step, under
// linkLock; those only copy what may be kept of the frame (TraceOf: never a
// password) into a queue. A thread of the trace's own formats the lines and
// writes them, so a slow disk never holds linkLock and stalls the link no more
// than the copy. Each batch goes to the file with write(2) at once, with no
// buffer of ours in between: when the program crashes, only the frames still
// in the queue (the last few milliseconds) are lost. Should the disk fall
// behind by more than the queue's bound, newer frames are left out and a line
// starting with "#" says how many.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "link/trace/TracedFrame.h"

namespace orv {

class FrameTrace {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t kMaxQueuedBytes = 16u << 20;

    // Times in the trace count from `origin`, the start of the program. At
    // most `maxQueuedBytes` of frames wait for the disk.
    explicit FrameTrace(Clock::time_point origin, std::size_t maxQueuedBytes = kMaxQueuedBytes);
    // Writes out every frame recorded, then closes the file.
    ~FrameTrace();
    FrameTrace(const FrameTrace&) = delete;
    FrameTrace& operator=(const FrameTrace&) = delete;

    // What Open returns for a path that is neither a regular file nor a
    // device (a FIFO, a socket): no trace goes there.
    static constexpr int kNotAFile = -1;

    // Opens `path` for appending (created when missing) and starts the writer.
    // 0, kNotAFile, or the system's error number when the file cannot be
    // opened. Once. Writes never block: a device that does not take them at
    // once (a terminal nobody reads) loses them, counted as a write error.
    int Open(const std::string& path);
    // Starts the writer on a descriptor the caller opened (and the trace now
    // owns), as it is, blocking or not: tests hand in a pipe that stands for
    // a disk that hangs. Once; nothing happens when the trace is open.
    void Attach(int fd, const std::string& path);
    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }

    // A whole frame written to the processor / recognised from it. Nothing
    // happens while the trace is not open. Safe from any thread.
    void Sent(std::span<const std::uint8_t> frame);
    void Received(std::span<const std::uint8_t> frame);
    // A line of the trace's own between the frames ("# serial port /dev/ttyUSB0
    // opened"), in the order of the frames. Safe from any thread.
    void Note(const std::string& text);

    // Waits until every frame recorded before the call is in the file (or was
    // left out).
    void Flush();
    // The system's error number of the first write that failed; 0 while all
    // went to the file.
    int WriteError() const;

private:
    // A frame, or a note of the trace's own (its text; the frame unused).
    struct Queued {
        TracedFrame frame;
        std::string note;
    };
    void Record(std::span<const std::uint8_t> frame, FrameDirection direction);
    void Enqueue(Queued entry, std::size_t size);
    void WriteLoop();
    void WriteAll(const std::string& text);

    const Clock::time_point origin_;
    const std::size_t maxQueuedBytes_;
    std::string path_;
    int fd_ = -1;

    mutable std::mutex mutex_;
    std::condition_variable wake_;     // frames queued, or stop
    std::condition_variable written_;  // a batch is in the file
    std::vector<Queued> queue_;
    std::size_t queuedBytes_ = 0;
    std::size_t leftOut_ = 0;     // frames dropped since the last batch
    std::uint64_t recorded_ = 0;  // frames handed to Record, dropped ones too
    std::uint64_t done_ = 0;      // of those, written or left out
    int writeError_ = 0;
    bool stop_ = false;
    std::thread writer_;
};

}  // namespace orv

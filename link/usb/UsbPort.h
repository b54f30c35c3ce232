// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The USB transport: finds and opens the bridge through UsbBridge and runs the
// USB worker, the thread that drives one exchange at a time through three steps
// (build, write, read) signalled by four manual-reset events.
//
// Threads: FindUsbCandidates, Open, StartWorker, StopWorker and Close run on the
// window thread; WriteStep, ReadStep and ReportLinkFailure on the worker, which
// holds linkLock while a step reads or writes shared state (the queue, the
// image, the records) and lets go of it for every wait inside a step (the
// pauses after a write, the polls for a reply), so the window thread never
// waits for the processor. Never call StopWorker or Close while holding
// linkLock: the worker may be waiting for the lock before it can see the stop.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/Command.h"
#include "link/usb/ManualResetEvents.h"
#include "link/usb/HidDevice.h"
#include "link/usb/UsbBridge.h"

namespace orv {

class UsbPort {
public:
    // The worker's events, in the order they are waited on: a stop wins over
    // everything, then build, write, read.
    enum WorkerEvent : std::size_t { kStopEvent = 0, kBuildEvent, kWriteEvent, kReadEvent };
    // A write is repeated up to this many times; one more failure ends the link.
    static constexpr std::uint8_t kMaxErrors = 5;
    // The bridge's UART set to the processor's line: 115200 baud, no parity, one
    // stop bit, 8 data bits, receive packing interval 48.
    static constexpr int kBaudCode = 13, kParityCode = 4, kStopCode = 1, kDataCode = 4;
    static constexpr int kPackingInterval = 48;
    static constexpr std::chrono::milliseconds kBridgeTimeout{2000};

    UsbPort(Command& link, HidDevice& device);
    ~UsbPort();
    UsbPort(const UsbPort&) = delete;
    UsbPort& operator=(const UsbPort&) = delete;

    // Paths of the bridges present, in device-number order, each opened once to
    // check its identity and closed again.
    std::vector<std::string> FindUsbCandidates();
    // Opens the bridge at `path`, checks its identity, sets its UART and starts
    // its receive thread. On failure the user is told why and the port stays
    // closed. A port that is open is closed first.
    bool Open(const std::string& path);
    // Stops the worker, then closes the bridge. Nothing happens when closed.
    void Close();
    bool IsOpen() const { return handle_.load() != UsbBridge::kNoHandle; }

    // Starts the worker in its build step. False when a worker exists already,
    // the port is closed or the thread cannot start.
    bool StartWorker();
    // Asks the worker to stop and returns once it has ended.
    void StopWorker();
    bool Running() const { return running_.load(); }

    // The worker's steps on the USB send record; true on success.
    bool WriteStep();
    bool ReadStep();
    // Asks the worker to stop at its next turn and posts LinkFailed (USB,
    // probe: the isProbe of the frame in flight).
    void ReportLinkFailure();

    const std::string& Path() const { return path_; }
    HidIdentity Identity() const { return identity_; }

private:
    void WorkerLoop();
    void ErrorStep(WorkerEvent step);
    // Sleeps for `duration` unless a stop is signalled first; true when it was.
    bool Pause(std::chrono::milliseconds duration) const;
    // The same inside a step: linkLock is let go for the wait and taken again.
    bool PauseInStep(std::chrono::milliseconds duration);
    bool StopSignalled() const { return events_.IsSet(kStopEvent); }
    int EmptyPollLimit() const;
    // The longWait of a read request: takes in the answer as the bridge
    // receives it, for at most `wait`; true when it was accepted.
    bool AnswerWithin(int handle, std::chrono::milliseconds wait);

    Command& link_;
    UsbBridge bridge_;
    std::atomic<int> handle_{UsbBridge::kNoHandle};
    std::string path_;
    HidIdentity identity_;

    ManualResetEvents events_{4};
    std::atomic<bool> running_{false};
    std::atomic<bool> stopRequest_{false};
    std::thread worker_;
    std::unique_lock<std::recursive_mutex>* stepLock_ = nullptr;  // held by the worker's step
    // Worker only: the answer to the frame last written came in its longWait,
    // so the read step has nothing left to read.
    bool answeredInWait_ = false;

    // Bytes taken from the bridge in one read: the longest frame fits.
    std::array<std::uint8_t, kFrameAreaSize> receiveBuffer_{};
};

}  // namespace orv

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The serial transport: opens and configures a port (any tty, pseudo-terminals
// included) and runs the worker that drives the link's exchange over it: write
// one frame from the build record, wait for its answer, hand the bytes to
// ParseReply, then ask for the next frame (a queued packet first, else
// NextChange). It is link kind 1.
//
// Threads: the owner's thread opens, starts and closes; the worker does all
// port input and output and holds linkLock while it handles one event, except
// in the waits inside it (the pauses after a write, the polls for a reply),
// which let go of the lock so the window thread never waits for the
// processor. Close must not be called while the caller holds linkLock (the
// worker may be waiting for it before it can see the shutdown).

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "link/Command.h"
#include "link/serial/SerialWorkerEvents.h"
#include "link/serial/SerialBackend.h"

namespace orv {

class SerialPort {
public:
    // Event mask bit: the worker wakes for received characters (without it,
    // only for its own events and the pacing time-outs).
    static constexpr std::uint32_t kEventRxChar = 0x0001;
    // What the connect flow opens with.
    static constexpr int kBaud = 115200;
    static constexpr std::size_t kBufferSize = 115200;

    explicit SerialPort(Command& link);
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;
    ~SerialPort();

    // Opens port `name` (on Linux a device path such as /dev/ttyUSB0) and
    // configures it: raw mode with `baud`, `parity` (letter, see
    // LineSettings::ParityFromLetter), `dataBits`, `stopBits` (code, see
    // LineSettings::StopBitsFromCode), RTS raised, both directions purged. An
    // open port is closed first. `owner` receives the link-failure notice,
    // progress steps and error boxes; without one nothing opens. False when
    // the port cannot be opened (no message: the caller tries the next
    // candidate). A configuration step that fails shows the error box, and the
    // open still succeeds.
    bool Open(LinkNotices* owner, const std::string& name, int baud, char parity, int dataBits,
              int stopBits, std::uint32_t eventMask, std::size_t bufferSize);
    // The last Open failed because another process holds the port; the user
    // was told so, naming the port.
    bool RefusedInUse() const { return refusedInUse_; }
    // Starts the worker: it fetches the frame at the front of the queue (the
    // handshake) and writes it. False when the port is not open or a worker
    // exists already (also one that has ended by itself: Close first).
    bool StartWorker();
    // Ends the worker and closes the port. Safe when closed.
    void Close();
    bool IsOpen() const { return port_.IsOpen(); }
    // Whether the worker runs (it ends by itself after a link failure).
    bool WorkerAlive() const { return workerAlive_.load(); }

    // The number shown in the error box: the trailing digits of the port name
    // (ttyUSB3 gives 3), 0 when it has none.
    int PortNumber() const { return portNumber_; }

private:
    void WorkerLoop();
    void DataRequest();
    void WriteRoutine();
    void ReceiveRoutine();
    // The longWait of a read request: takes in the answer as it arrives, for
    // at most `wait`. True when it was accepted (the next frame may go) or a
    // shutdown came; false when the wait ran out.
    bool AnswerWithin(std::chrono::milliseconds wait);
    void AnswerAccepted();
    void ReadFailed();
    void NoAnswer();
    void ReportLinkFailure();
    void ShowError(LinkError error, int systemError);
    std::chrono::milliseconds NextWait() const;  // linkLock held
    // Sleeps unless shut down (true then), without linkLock while an event
    // is handled.
    bool PauseInStep(std::chrono::milliseconds duration);

    Command& link_;
    Pacing pacing_;  // taken from the link when the worker starts
    LinkNotices* owner_ = nullptr;
    SerialBackend port_;
    std::mutex portLock_;  // around single port calls
    SerialWorkerEvents events_;
    std::vector<std::uint8_t> writeBuffer_;
    std::vector<std::uint8_t> readBuffer_;
    std::size_t bufferSize_ = 0;
    std::uint32_t eventMask_ = 0;
    int portNumber_ = 0;
    std::string portName_;

    std::thread worker_;
    std::unique_lock<std::recursive_mutex>* stepLock_ = nullptr;  // worker only: the event's hold
    std::atomic<bool> workerAlive_{false};
    std::atomic<bool> stopRequest_{false};
    bool refusedInUse_ = false;
    bool failureReported_ = false;  // worker only: one LinkFailed notice per run
    // Worker only: when the reply to the frame last written must be complete.
    std::chrono::steady_clock::time_point replyDeadline_{};
};

}  // namespace orv

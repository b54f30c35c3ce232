// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/serial/SerialPort.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <span>
#include <system_error>

#include "link/AnswerWait.h"
#include "link/trace/FrameTrace.h"
#include "link/NextChange.h"
#include "link/ReplyParser.h"

namespace orv {

namespace {

constexpr LinkKind kSerialKind = LinkKind::Serial;
// More empty looks into the input queue than this: no answer.
constexpr int kMaxEmptyPolls = 5;
// More unanswered writes of one frame than this end the link.
constexpr int kMaxNoAnswer = 2;

int TrailingNumber(const std::string& name) {
    std::size_t end = name.size();
    std::size_t start = end;
    while (start > 0 && std::isdigit(static_cast<unsigned char>(name[start - 1]))) --start;
    if (start == end || end - start > 9) return 0;
    return std::stoi(name.substr(start));
}

// The frame is spent: everything from byte 4 on goes, attributes included;
// header and length stay.
void ClearFromCode(FrameRecord& record) {
    const auto head = record.bytes;
    record = FrameRecord{};
    for (std::size_t i = 0; i < 4; ++i) record.bytes[i] = head[i];
}

}  // namespace

SerialPort::SerialPort(Command& link) : link_(link) {}

SerialPort::~SerialPort() {
    Close();
}

void SerialPort::ShowError(LinkError error, int systemError) {
    if (owner_ == nullptr) return;
    owner_->ShowMessage(MessageFor(error, portName_, systemError));
}

bool SerialPort::Open(LinkNotices* owner, const std::string& name, int baud, char parity,
                      int dataBits, int stopBits, std::uint32_t eventMask, std::size_t bufferSize) {
    if (owner == nullptr) return false;
    Close();
    owner_ = owner;
    writeBuffer_.assign(bufferSize, 0);
    readBuffer_.assign(bufferSize, 0);
    bufferSize_ = bufferSize;
    eventMask_ = eventMask;
    portNumber_ = TrailingNumber(name);
    portName_ = name;
    refusedInUse_ = false;
    if (!events_.Create()) return false;

    std::lock_guard lock(portLock_);
    if (!port_.Open(name)) {
        // Another program's port is not ours to try: say so, the caller
        // moves on to the next candidate.
        refusedInUse_ = port_.LastError() == EBUSY;
        if (refusedInUse_) {
            const pid_t holder = port_.LockHolder();
            owner_->ShowMessage(MessageFor(LinkError::PortInUse, name, 0,
                                           holder > 0 ? std::to_string(holder) : std::string()));
        }
        events_.Destroy();
        writeBuffer_.clear();
        readBuffer_.clear();
        return false;
    }
    // The reply and write time-outs and the event mask live in the worker's
    // own waits, and the driver's queues keep their sizes: those steps cannot
    // fail here.
    LineSettings settings;
    settings.baud = baud;
    settings.parity = LineSettings::ParityFromLetter(parity);
    settings.dataBits = dataBits;
    settings.stopBits = LineSettings::StopBitsFromCode(stopBits);
    switch (port_.Configure(settings)) {
        case SerialBackend::ConfigureResult::ReadFailed:
            ShowError(LinkError::PortSetupFailed, port_.LastError());
            break;
        case SerialBackend::ConfigureResult::WriteFailed:
            ShowError(LinkError::PortSetupFailed, port_.LastError());
            break;
        case SerialBackend::ConfigureResult::Done:
            if (!port_.SetRts(true)) ShowError(LinkError::PortSetupFailed, port_.LastError());
            break;
    }
    port_.Purge();
    return true;
}

bool SerialPort::StartWorker() {
    if (!port_.IsOpen() || worker_.joinable()) return false;
    pacing_ = link_.pacing;
    events_.Reset(SerialWorkerEvents::Shutdown);
    events_.Reset(SerialWorkerEvents::Write);
    events_.Set(SerialWorkerEvents::DataRequest);
    workerAlive_ = true;
    stopRequest_ = false;
    failureReported_ = false;
    try {
        worker_ = std::thread([this] { WorkerLoop(); });
    } catch (const std::system_error&) {
        workerAlive_ = false;
        return false;
    }
    return true;
}

void SerialPort::Close() {
    if (worker_.joinable()) {
        if (worker_.get_id() == std::this_thread::get_id()) {
            // Called from a notice on the worker itself: it cannot wait for
            // its own end. The worker stops at its next turn; a later Close
            // from the owner's thread closes the port.
            stopRequest_ = true;
            events_.Set(SerialWorkerEvents::Shutdown);
            return;
        }
        events_.Set(SerialWorkerEvents::Shutdown);
        worker_.join();
    }
    workerAlive_ = false;
    events_.Destroy();
    std::lock_guard lock(portLock_);
    port_.Close();
    writeBuffer_.clear();
    readBuffer_.clear();
}

std::chrono::milliseconds SerialPort::NextWait() const {
    const FrameRecord& frame = link_.buildRecord;
    if (!frame.awaitingReply) return pacing_.serialIdleWait;
    return frame.longWait ? pacing_.serialReplyWait : pacing_.serialAnswerWait;
}

void SerialPort::WorkerLoop() {
    {
        std::lock_guard lock(portLock_);
        port_.Purge();
    }
    std::chrono::milliseconds wait;
    {
        std::lock_guard lock(link_.linkLock);
        wait = NextWait();
    }
    // The port event is input in the queue; it is watched only when the mask
    // asks for received characters (the connect flow always does).
    const SerialWaitTarget watched =
        (eventMask_ & kEventRxChar) ? port_.WaitTarget() : kNoWaitTarget;
    for (;;) {
        if (stopRequest_) break;
        const auto woke = events_.Wait(watched, wait);
        if (woke == SerialWorkerEvents::Wake::Shutdown) break;
        {
            std::unique_lock lock(link_.linkLock);
            stepLock_ = &lock;
            switch (woke) {
                case SerialWorkerEvents::Wake::DataRequest:
                    DataRequest();
                    break;
                case SerialWorkerEvents::Wake::Write:
                    WriteRoutine();
                    break;
                case SerialWorkerEvents::Wake::PortEvent:
                case SerialWorkerEvents::Wake::Timeout:
                    ReceiveRoutine();
                    break;
                // The line is gone (unplugged adapter, the other end of a
                // pseudo-terminal closed): nothing more can be exchanged.
                case SerialWorkerEvents::Wake::PortHangup:
                    ReportLinkFailure();
                    break;
                case SerialWorkerEvents::Wake::Shutdown:
                    break;
            }
            wait = NextWait();
            stepLock_ = nullptr;
        }
        // The turn's pause runs without linkLock, so the window thread can
        // queue work in it.
        if (events_.SleepUnlessShutdown(pacing_.serialTurnPause)) break;
    }
    workerAlive_ = false;
}

bool SerialPort::PauseInStep(std::chrono::milliseconds duration) {
    if (stepLock_ == nullptr || !stepLock_->owns_lock())
        return events_.SleepUnlessShutdown(duration);
    stepLock_->unlock();
    const bool shutdown = events_.SleepUnlessShutdown(duration);
    stepLock_->lock();
    return shutdown;
}

void SerialPort::DataRequest() {
    if (!link_.queue.IsEmpty()) {
        link_.queue.PopInto(link_.buildRecord);
    } else {
        NextChange(link_);
    }
    events_.Reset(SerialWorkerEvents::DataRequest);
    events_.Set(SerialWorkerEvents::Write);
}

void SerialPort::WriteRoutine() {
    FrameRecord& frame = link_.buildRecord;
    events_.Reset(SerialWorkerEvents::Write);
    {
        std::lock_guard lock(portLock_);
        // Stale input (a late answer to an earlier try) goes before the frame
        // is written, never after: the processor may answer at once, and a
        // purge after writing would throw its answer away.
        port_.Purge();
        const std::size_t size = frame.FrameSize();
        // A length field past the buffer cannot be written (nor be a frame).
        if (size > kFrameAreaSize || size > writeBuffer_.size()) {
            ReportLinkFailure();
            return;
        }
        std::memcpy(writeBuffer_.data(), frame.bytes.data(), size);
        const std::span<const std::uint8_t> bytes(writeBuffer_.data(), size);
        if (!port_.Write(bytes, pacing_.serialWriteTimeout)) {
            if (port_.LastError() != ETIMEDOUT) {
                ReportLinkFailure();
                return;
            }
            // The line did not take the frame in time; the missing answer
            // brings the resend.
            ShowError(LinkError::PortWriteFailed, port_.LastError());
        } else if (link_.trace) {
            link_.trace->Sent(bytes);
        }
    }
    link_.serialRxRecord.awaitingReply = true;
    if (frame.progressStep != 0 && owner_ != nullptr) owner_->ProgressStep(frame.progressStep);
    frame.awaitingReply = true;
    if (LongWaitEndsOnAnswer(frame, pacing_)) {
        if (AnswerWithin(pacing_.longWait)) return;
    } else if (frame.longWait && PauseInStep(pacing_.longWait)) {
        return;
    }
    if (frame.settleAfterWrite && PauseInStep(pacing_.settleAfterWrite)) return;
    // The reply's time starts when the processor may answer, after the pauses.
    replyDeadline_ = std::chrono::steady_clock::now() + pacing_.serialReplyTimeout;
}

bool SerialPort::AnswerWithin(std::chrono::milliseconds wait) {
    // Without the received-character event the port is not watched at all.
    if (!(eventMask_ & kEventRxChar)) return PauseInStep(wait);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds::zero()) return false;
        // linkLock is let go while nothing has arrived, as in every pause.
        const bool relock = stepLock_ != nullptr && stepLock_->owns_lock();
        if (relock) stepLock_->unlock();
        const auto woke = events_.Wait(port_.WaitTarget(), left);
        if (relock) stepLock_->lock();
        switch (woke) {
            case SerialWorkerEvents::Wake::Shutdown:
                return true;
            case SerialWorkerEvents::Wake::PortEvent:
                break;
            case SerialWorkerEvents::Wake::Timeout:
                return false;
            // A dead line, or an event no one sets during a write: the rest
            // of the wait and the worker's next turn deal with it as before.
            default:
                return PauseInStep(left);
        }
        int queued;
        std::ptrdiff_t got = 0;
        {
            std::lock_guard lock(portLock_);
            queued = port_.InputQueueSize();
            if (queued > 0) {
                const std::size_t want = std::min<std::size_t>(queued, readBuffer_.size());
                got = port_.Read(std::span(readBuffer_.data(), want));
            }
        }
        // A read error is the receive routine's to report, after the wait.
        if (queued < 0 || got < 0) return PauseInStep(left);
        // A broken or refused answer is not accepted: the wait runs out and the
        // receive routine finds no answer, as when it read the bytes itself.
        if (got > 0 &&
            ParseReply(link_, kSerialKind,
                       std::span<const std::uint8_t>(readBuffer_.data(), std::size_t(got)))) {
            AnswerAccepted();
            return true;
        }
    }
}

void SerialPort::AnswerAccepted() {
    std::lock_guard lock(portLock_);
    events_.Set(SerialWorkerEvents::DataRequest);
    port_.Purge();
}

void SerialPort::ReceiveRoutine() {
    FrameRecord& rx = link_.serialRxRecord;
    for (;;) {
        if (events_.IsSet(SerialWorkerEvents::Shutdown)) return;
        // A reply that keeps arriving is waited for, but not for ever: a
        // processor trickling bytes that never make an accepted frame gets
        // the same resends as a silent one.
        if (rx.awaitingReply && std::chrono::steady_clock::now() >= replyDeadline_) {
            NoAnswer();
            return;
        }
        int queued;
        {
            std::lock_guard lock(portLock_);
            queued = port_.InputQueueSize();
        }
        if (queued < 0) {
            ReadFailed();
            return;
        }
        if (queued == 0) {
            if (++rx.emptyPolls > kMaxEmptyPolls) {
                NoAnswer();
                return;
            }
            if (PauseInStep(pacing_.serialPoll)) return;
            continue;
        }
        std::ptrdiff_t got;
        {
            std::lock_guard lock(portLock_);
            const std::size_t want = std::min<std::size_t>(queued, readBuffer_.size());
            got = port_.Read(std::span(readBuffer_.data(), want));
        }
        if (got < 0) {
            ReadFailed();
            return;
        }
        // Bytes are arriving: the silence that means "no answer" starts again.
        if (got > 0) rx.emptyPolls = 0;
        if (!ParseReply(link_, kSerialKind,
                        std::span<const std::uint8_t>(readBuffer_.data(), std::size_t(got)))) {
            continue;  // incomplete, broken or refused: look again
        }
        AnswerAccepted();
        return;
    }
}

void SerialPort::ReadFailed() {
    FrameRecord& rx = link_.serialRxRecord;
    if (rx.errorCount == 0) {
        // One resend of the same frame; a second read error ends the link.
        rx = FrameRecord{};
        rx.errorCount = 1;
        events_.Set(SerialWorkerEvents::Write);
        return;
    }
    ReportLinkFailure();
}

void SerialPort::NoAnswer() {
    FrameRecord& rx = link_.serialRxRecord;
    const std::uint8_t errors = static_cast<std::uint8_t>(rx.errorCount + 1);
    if (errors > kMaxNoAnswer) {
        ReportLinkFailure();
        rx = FrameRecord{};
        ClearFromCode(link_.buildRecord);
        return;
    }
    // The same frame is written again, so a frame without an accepted answer
    // goes out three times before the link fails.
    rx = FrameRecord{};
    rx.errorCount = errors;
    events_.Set(SerialWorkerEvents::Write);
}

void SerialPort::ReportLinkFailure() {
    stopRequest_ = true;
    // One notice per run: the owner closes this port and may open the next
    // candidate, which a second notice would skip.
    if (failureReported_ || owner_ == nullptr) return;
    failureReported_ = true;
    link_.state.failedCode = link_.buildRecord.Code();
    link_.state.failedIndex = link_.buildRecord.Index();
    owner_->Post(PostedNotice::LinkFailed(LinkKind::Serial, link_.buildRecord.isProbe));
}

}  // namespace orv

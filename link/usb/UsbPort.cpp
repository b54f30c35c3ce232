// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/usb/UsbPort.h"

#include <algorithm>
#include <mutex>
#include <system_error>

#include "link/AnswerWait.h"
#include "link/frame/FramePieces.h"
#include "link/trace/FrameTrace.h"
#include "link/LinkNotices.h"
#include "link/NextChange.h"
#include "link/ReplyParser.h"

namespace orv {

UsbPort::UsbPort(Command& link, HidDevice& device) : link_(link), bridge_(device) {}

UsbPort::~UsbPort() {
    Close();
    StopWorker();  // a worker left on a port that failed to close
}

std::vector<std::string> UsbPort::FindUsbCandidates() {
    // Paths are kept as the system spells them: device paths here are case
    // sensitive, so an upper-cased path would name no device.
    std::vector<std::string> candidates;
    for (int n = 0; n < UsbBridge::kMaxDeviceNumber; ++n) {
        UsbBridge::DevicePath device = bridge_.GetDevicePath(n);
        if (device.noMoreItems) break;
        if (!device.found) continue;
        const int handle = bridge_.OpenDevicePath(device.path);
        if (handle == UsbBridge::kNoHandle) continue;
        auto identity = bridge_.GetAttributes(handle);
        if (identity && identity->vendorId == kBridgeVendorId &&
            identity->productId == kBridgeProductId)
            candidates.push_back(device.path);
        bridge_.CloseDevice(handle);
    }
    return candidates;
}

bool UsbPort::Open(const std::string& path) {
    Close();
    auto tell = [this](LinkError error) { link_.notices->ShowMessage(MessageFor(error)); };
    const int handle = bridge_.OpenDevicePath(path);
    if (handle == UsbBridge::kNoHandle) {
        tell(LinkError::UsbOpenFailed);
        return false;
    }
    path_ = path;
    auto identity = bridge_.GetAttributes(handle);
    if (!identity) {
        tell(LinkError::UsbIdentityFailed);
        bridge_.CloseDevice(handle);
        return false;
    }
    identity_ = *identity;
    if (identity->vendorId != kBridgeVendorId || identity->productId != kBridgeProductId) {
        tell(LinkError::UsbWrongIdentity);
        bridge_.CloseDevice(handle);
        return false;
    }
    // Neither result is checked: a bridge that does not take them shows up as a
    // handshake without answer.
    bridge_.SetRate(handle, kBaudCode, kParityCode, kStopCode, kDataCode, kPackingInterval);
    std::size_t inputLength = 0, outputLength = 0;
    bridge_.GetBufferLen(handle, inputLength, outputLength);
    bridge_.SetTimeOut(handle, kBridgeTimeout, kBridgeTimeout);
    if (!bridge_.InitThreadData(handle)) {
        tell(LinkError::UsbThreadFailed);
        bridge_.CloseDevice(handle);
        return false;
    }
    events_.ResetAll();
    handle_ = handle;
    return true;
}

void UsbPort::Close() {
    if (!IsOpen()) return;
    StopWorker();
    events_.ResetAll();
    const int handle = handle_.exchange(UsbBridge::kNoHandle);
    bridge_.StopThread(handle);
    bridge_.CloseDevice(handle);
    std::this_thread::sleep_for(link_.pacing.closePause);
}

bool UsbPort::StartWorker() {
    if (worker_.joinable() || !IsOpen()) return false;
    events_.Reset(kWriteEvent);
    events_.Reset(kReadEvent);
    events_.Set(kBuildEvent);
    // Set here as well as by the thread, so that a StopWorker right after the
    // start waits for a thread that has not yet run.
    running_ = true;
    stopRequest_ = false;
    try {
        worker_ = std::thread([this] { WorkerLoop(); });
    } catch (const std::system_error&) {
        running_ = false;
        return false;
    }
    return true;
}

void UsbPort::StopWorker() {
    if (!worker_.joinable()) return;
    events_.Set(kStopEvent);
    if (worker_.get_id() == std::this_thread::get_id()) return;  // the worker ends by itself
    // Joined rather than left to run: after this the port's events, records and
    // bridge may go away.
    worker_.join();
    running_ = false;
}

void UsbPort::WorkerLoop() {
    running_ = true;
    stopRequest_ = false;
    FrameRecord& send = link_.usbSendRecord;  // only this thread touches it while running
    for (;;) {
        if (stopRequest_.load()) break;
        const auto wait = send.awaitingReply ? link_.pacing.replyWait : link_.pacing.idleWait;
        const auto event = events_.WaitAny(wait);
        std::unique_lock lock(link_.linkLock);
        if (event == kStopEvent) break;
        stepLock_ = &lock;
        if (event == kBuildEvent) {
            if (!link_.queue.IsEmpty()) {
                link_.queue.PopInto(send);
            } else {
                NextChange(link_);
                send = link_.buildRecord;
            }
            events_.Reset(kBuildEvent);
            events_.Set(kWriteEvent);
        } else if (event == kWriteEvent) {
            if (WriteStep()) {
                events_.Reset(kWriteEvent);
                events_.Set(kReadEvent);
            } else if (!StopSignalled()) {
                ErrorStep(kWriteEvent);
            }
        } else if (event == kReadEvent) {
            if (ReadStep()) {
                events_.Reset(kReadEvent);
                events_.Set(kBuildEvent);
            } else if (!StopSignalled()) {
                ErrorStep(kReadEvent);
            }
        }
        stepLock_ = nullptr;
        lock.unlock();
        Pause(link_.pacing.stepPause);
    }
    running_ = false;
}

void UsbPort::ErrorStep(WorkerEvent step) {
    FrameRecord& send = link_.usbSendRecord;
    if (send.errorCount < 0xFF) ++send.errorCount;
    if (send.errorCount > kMaxErrors) {
        ReportLinkFailure();
        return;
    }
    events_.Set(step);
}

bool UsbPort::Pause(std::chrono::milliseconds duration) const {
    return events_.WaitFor(kStopEvent, duration);
}

bool UsbPort::PauseInStep(std::chrono::milliseconds duration) {
    if (stepLock_ == nullptr || !stepLock_->owns_lock()) return Pause(duration);
    stepLock_->unlock();
    const bool stopped = Pause(duration);
    stepLock_->lock();
    return stopped;
}

int UsbPort::EmptyPollLimit() const {
    // An empty round waits two poll intervals, so the limit makes the reply
    // time-out (15 rounds with the real values).
    const auto round = 2 * link_.pacing.usbPoll.count();
    const auto limit = round > 0 ? link_.pacing.usbReplyTimeout.count() / round : 1;
    return static_cast<int>(std::max<long long>(limit, 1));
}

bool UsbPort::WriteStep() {
    const int handle = handle_.load();
    if (handle == UsbBridge::kNoHandle) return false;
    FrameRecord& send = link_.usbSendRecord;
    // Every write, a repeated one too, sends the whole frame from its first
    // byte: the processor can only make sense of a frame that arrives whole.
    send.pieceOffset = 0;
    send.lastPiece = false;
    FramePiece piece{};
    while (NextPiece(send, piece))
        if (!bridge_.WriteData(handle, piece)) return false;
    if (link_.trace)
        link_.trace->Sent(std::span<const std::uint8_t>(send.bytes)
                              .first(std::min(send.FrameSize(), kFrameAreaSize)));
    send.awaitingReply = true;
    if (send.progressStep != 0) link_.notices->ProgressStep(send.progressStep);
    link_.usbRxRecord = FrameRecord{};
    answeredInWait_ = false;
    // A stop cuts these pauses short: nothing is waiting for the processor then.
    if (LongWaitEndsOnAnswer(send, link_.pacing)) {
        answeredInWait_ = AnswerWithin(handle, link_.pacing.longWait);
        return true;
    }
    if (send.longWait && PauseInStep(link_.pacing.longWait)) return true;
    if (send.settleAfterWrite) PauseInStep(link_.pacing.settleAfterWrite);
    return true;
}

bool UsbPort::AnswerWithin(int handle, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        const std::size_t waiting = bridge_.GetThreadDataLen(handle);
        if (waiting > 0) {
            std::size_t length = std::min(waiting, receiveBuffer_.size());
            bridge_.ReadThreadData(handle, receiveBuffer_, length);
            // A broken or refused answer is not accepted: the wait runs out
            // and the read step finds no answer, as when it read it itself.
            if (ParseReply(link_, LinkKind::Usb,
                           std::span<const std::uint8_t>(receiveBuffer_.data(), length)))
                return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left <= std::chrono::milliseconds::zero()) return false;
        if (PauseInStep(std::min(left, link_.pacing.usbPoll))) return false;
    }
}

bool UsbPort::ReadStep() {
    const int handle = handle_.load();
    FrameRecord& send = link_.usbSendRecord;
    if (answeredInWait_) {
        answeredInWait_ = false;
        events_.Set(kBuildEvent);
        send.awaitingReply = false;
        return true;
    }
    if (handle == UsbBridge::kNoHandle) {
        link_.notices->ShowMessage(MessageFor(LinkError::UsbNotConnected));
        return false;
    }
    const int limit = EmptyPollLimit();
    int emptyPolls = 0;
    for (;;) {
        const std::size_t waiting = bridge_.GetThreadDataLen(handle);
        if (waiting == 0) {
            // A device that went away sends nothing more: as good as closed.
            if (!IsOpen() || bridge_.DeviceLost(handle)) {
                send.errorCount = kMaxErrors + 1;
                return false;
            }
            if (++emptyPolls > limit) {
                send.errorCount = kMaxErrors + 1;
                return false;
            }
            if (PauseInStep(link_.pacing.usbPoll)) return false;
        } else {
            emptyPolls = 0;
            std::size_t length = std::min(waiting, receiveBuffer_.size());
            bridge_.ReadThreadData(handle, receiveBuffer_, length);
            if (ParseReply(link_, LinkKind::Usb,
                           std::span<const std::uint8_t>(receiveBuffer_.data(), length))) {
                events_.Set(kBuildEvent);
                send.awaitingReply = false;
                return true;
            }
        }
        if (PauseInStep(link_.pacing.usbPoll)) return false;
    }
}

void UsbPort::ReportLinkFailure() {
    stopRequest_ = true;
    link_.state.failedCode = link_.usbSendRecord.Code();
    link_.state.failedIndex = link_.usbSendRecord.Index();
    link_.notices->Post(PostedNotice::LinkFailed(LinkKind::Usb, link_.usbSendRecord.isProbe));
}

}  // namespace orv

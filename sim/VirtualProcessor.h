// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The processor's side of the protocol, for tests and for orv-sim. It keeps an
// image of its own (current mode, 21 stored modes with their names, system block
// with the passwords, a device status), takes the tool's bytes in any chunking
// and gives back its answers as chunks, so any transport (an in-memory pipe, a
// pseudo-terminal, a fake HID device) can carry it. Every parameter frame is
// acknowledged and applied, so a later read-back returns what was sent.
//
// Time is the processor's own clock, moved on by Advance(); delayed answers and
// the gaps of a split answer become due as it moves. Nothing here blocks or
// spawns threads.

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "image/ImageLayout.h"
#include "link/trace/TracedFrame.h"
#include "sim/FaultPlan.h"
#include "sim/ReceivedFrame.h"

namespace orv {

// The state a processor leaves the factory with.
struct FactorySettings {
    std::string systemPassword = "123456";  // 6 characters, one byte each
    std::string panelPassword = "1234";     // 4 characters
    std::uint8_t deviceStatus = 0;          // byte 6 of the handshake answer
};

class VirtualProcessor {
public:
    using ms = std::chrono::milliseconds;

    // Acknowledgement status bytes.
    static constexpr std::uint8_t kAccepted = 0;
    static constexpr std::uint8_t kWrongPassword = 1;  // a password change with a wrong old one
    static constexpr std::uint8_t kRefused =
        2;  // an index out of range, a mode that cannot be stored
    static constexpr std::uint8_t kMalformed = 3;  // unknown code or a length that does not fit it

    // The longest frame the processor takes in: a mode write.
    static constexpr std::uint16_t kMaxRequestLength = 3 + layout::mode::kSize;
    // The length field of the overlong answer of Fault::OverlongReply.
    static constexpr std::uint16_t kOverlongLength = 5000;

    explicit VirtualProcessor(const FactorySettings& factory = {});

    // ---- The wire ----------------------------------------------------------
    // Takes bytes from the tool; returns every answer byte due now (several
    // chunks run together). Same as Receive() followed by TakeDue().
    std::vector<std::uint8_t> Feed(std::span<const std::uint8_t> bytes);
    void Receive(std::span<const std::uint8_t> bytes);
    // The next chunk that is due, one at a time, keeping the chunking of a
    // split answer; nothing when none is due.
    std::optional<std::vector<std::uint8_t>> NextChunk();
    // Every due chunk run together.
    std::vector<std::uint8_t> TakeDue();
    // Moves the processor's clock on.
    void Advance(ms elapsed);
    ms Now() const { return now_; }
    // Time until the next waiting chunk is due (0 when one is due), nothing when
    // no chunk waits.
    std::optional<ms> UntilNextChunk() const;
    std::size_t PendingChunks() const { return outbox_.size(); }
    // True once Fault::ClosedLine struck: nothing is taken in or sent any more.
    bool LineClosed() const { return lineClosed_; }

    // ---- Faults ------------------------------------------------------------
    void SetFaults(const FaultPlan& plan);
    const FaultPlan& Faults() const { return plan_; }

    // ---- Log ---------------------------------------------------------------
    // Every complete frame received, in order (when keeping is on, the default).
    const std::vector<ReceivedFrame>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    void KeepLog(bool keep) { keepLog_ = keep; }
    // Called for every complete frame received, before it is answered.
    void SetFrameObserver(std::function<void(const ReceivedFrame&)> observer);
    // Called for every complete frame received, before it is answered, and for
    // every whole frame sent, when the chunk that completes it is taken
    // (NextChunk), with what may be kept of it (TraceOf: no password): the
    // frame log of orv-sim.
    void SetTraceObserver(std::function<void(const TracedFrame&)> observer);
    int FramesReceived() const { return framesReceived_; }

    // ---- The image -----------------------------------------------------------
    std::span<std::uint8_t> CurrentMode() { return currentMode_; }
    std::span<const std::uint8_t> CurrentMode() const { return currentMode_; }
    std::span<std::uint8_t> StoredMode(int k);  // k = 1..21
    std::span<const std::uint8_t> StoredMode(int k) const;
    std::span<std::uint8_t> SystemBlock();
    std::span<const std::uint8_t> SystemBlock() const;
    std::uint8_t DeviceStatus() const { return deviceStatus_; }
    void SetDeviceStatus(std::uint8_t status) { deviceStatus_ = status; }
    // The output set (0..2) that output frames change: that of outputScene when
    // it is 1..3, otherwise of the last scene 1..3 the processor was set to.
    std::size_t OutputSet() const;

    // The all-modes image (system block, 21 stored modes, validity byte 1), the
    // content of an all-modes file.
    std::vector<std::uint8_t> AllModesImage() const;
    // Loads an all-modes image; the current mode becomes the stored mode named
    // by system byte 0 (mode 1 when it names none). False, and nothing changed,
    // when the image is shorter than an all-modes file.
    bool LoadAllModesImage(std::span<const std::uint8_t> image);

private:
    struct Pending {
        std::vector<std::uint8_t> bytes;
        ms due{0};
        // The frames this chunk completes on the line (kept only for a trace observer).
        std::vector<std::vector<std::uint8_t>> frames;
    };

    void ScanInput();
    void HandleFrame(std::span<const std::uint8_t> frame);
    // The answer to one checked frame; empty for none.
    std::vector<std::uint8_t> Answer(std::span<const std::uint8_t> frame);
    std::vector<std::uint8_t> ApplyParameter(std::span<const std::uint8_t> frame);
    std::vector<std::uint8_t> ChangePassword(std::span<const std::uint8_t> frame,
                                             std::size_t offset, std::size_t size);
    std::vector<std::uint8_t> LevelAnswer(std::uint8_t code);
    void ApplyLinks(std::size_t offset);
    void CopyMic();
    void CopyMusic();
    void CopyOutputPair(std::size_t left);
    void RememberScene();
    bool FaultHits(std::uint8_t code);
    void Send(std::vector<std::uint8_t> answer, std::uint8_t code, bool faulty);
    // Queues a chunk that is one whole frame.
    void Queue(std::vector<std::uint8_t> bytes, ms delay);
    void Queue(std::vector<std::uint8_t> bytes, ms delay,
               std::vector<std::vector<std::uint8_t>> frames);

    std::array<std::uint8_t, layout::mode::kSize> currentMode_{};
    std::array<std::uint8_t, layout::kAllModesSize> allModes_{};  // system block + stored modes
    std::uint8_t deviceStatus_ = 0;
    std::uint8_t rememberedScene_ = 1;
    unsigned levelPhase_ = 0;

    std::vector<std::uint8_t> input_;
    std::deque<Pending> outbox_;
    ms now_{0};
    bool lineClosed_ = false;

    FaultPlan plan_;
    int faultHits_ = 0;
    int framesReceived_ = 0;

    std::vector<ReceivedFrame> log_;
    bool keepLog_ = true;
    std::function<void(const ReceivedFrame&)> observer_;
    std::function<void(const TracedFrame&)> traceObserver_;
};

}  // namespace orv

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A read-back kept aside. When a link opens while the tool holds changes the
// processor has not acknowledged (edits made off-line, a file loaded
// off-line, edits on their way when the last link broke), the processor's
// system block and current mode are not written over the tool's: they are
// kept here until the user has chosen whose values count (ReconnectChoice).
// The stored modes' names go into the image as always; nobody edits them.
//
// The connect flow arms it before it queues the read-back; the worker fills
// it as the replies arrive; the window thread reads it and clears it once the
// choice is made. Every call under linkLock.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "dsp/ByteArea.h"
#include "image/ImageLayout.h"
#include "image/ParameterNames.h"
#include "link/PendingChanges.h"

namespace orv {

class HeldReadBack {
public:
    // Holds the next read-back; `unsent`: the tool's changes the processor
    // had not acknowledged when the link opened.
    void Arm(std::vector<PendingParameter> unsent);
    // Nothing held, nothing armed (a link opened or closed, a choice made).
    void Clear();

    bool Armed() const { return armed_; }
    // The system block and the current mode have both arrived.
    bool Complete() const { return armed_ && systemArrived_ && modeArrived_; }
    const std::vector<PendingParameter>& Unsent() const { return unsent_; }

    void NameArrived(std::span<const std::uint8_t> name);
    void SystemArrived(std::span<const std::uint8_t> system);
    void ModeArrived(std::span<const std::uint8_t> mode);

    // The processor's blocks as they arrived.
    ByteArea Mode() { return {mode_.data(), mode_.size()}; }
    ByteArea System() { return {system_.data(), system_.size()}; }
    std::span<const std::uint8_t> ModeBytes() const { return mode_; }
    std::span<const std::uint8_t> SystemBytes() const { return system_; }

private:
    bool armed_ = false;
    bool systemArrived_ = false;
    bool modeArrived_ = false;
    std::vector<PendingParameter> unsent_;
    std::array<std::uint8_t, layout::mode::kSize> mode_{};
    std::array<std::uint8_t, layout::sys::kSize> system_{};
};

}  // namespace orv

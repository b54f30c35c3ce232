// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/TuningSwitch.h"

#include <array>
#include <mutex>

#include "image/ImageLayout.h"
#include "link/LinkSettled.h"

namespace orv {
namespace {

namespace M = layout::mode;

// The mode-wide settings that decide where the other frames land.
constexpr std::array<std::size_t, 7> kSettings = {
    M::kOutputScene,   M::kMicLink,  M::kMusicLink,    M::kLinkFront,
    M::kLinkCentreSub, M::kLinkRear, M::kLinkSurround,
};

}  // namespace

void TuningSwitch::Start(std::span<const std::uint8_t> mode) {
    target_.assign(mode.begin(), mode.end());
    // Pads a short mode with zeros and cuts a long one, so the reads at kSettings and the
    // whole-block write stay in range.
    target_.resize(M::kSize);
    started_ = std::chrono::steady_clock::now();
    interrupted_ = false;
    // SendMine gets here with linkLock already held, so the lock must let its own thread take it
    // again.
    std::lock_guard lock(link_.linkLock);
    // Off-line no acknowledgement will come, so both stages collapse into one write.
    if (!link_.state.linkOpen) {
        WriteAll();
        stage_ = Stage::Idle;
        return;
    }
    const ByteArea current = link_.image.CurrentMode();
    bool settingsDiffer = false;
    for (std::size_t at : kSettings) settingsDiffer |= current.Get(at) != target_[at];
    // With equal scene and links the channels can go at once; otherwise Advance writes them after
    // the settings have settled.
    if (settingsDiffer) {
        WriteSettings();
        stage_ = Stage::Settings;
    } else {
        WriteAll();
        stage_ = Stage::Channels;
    }
}

TuningSwitch::Stage TuningSwitch::Advance() {
    if (stage_ == Stage::Idle || !LinkSettled(link_)) return stage_;
    if (stage_ == Stage::Settings) {
        std::lock_guard lock(link_.linkLock);
        WriteAll();
        stage_ = Stage::Channels;
    } else {
        stage_ = Stage::Idle;
    }
    return stage_;
}

std::chrono::milliseconds TuningSwitch::Elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 started_);
}

void TuningSwitch::Finish() {
    if (stage_ == Stage::Idle) return;
    std::lock_guard lock(link_.linkLock);
    // In the Channels stage the whole target has already been written, so only Settings has
    // anything left.
    if (stage_ == Stage::Settings) WriteAll();
    stage_ = Stage::Idle;
}

void TuningSwitch::LinkClosed() {
    if (stage_ == Stage::Idle) return;
    std::lock_guard lock(link_.linkLock);
    WriteAll();
    stage_ = Stage::Idle;
    interrupted_ = true;
}

bool TuningSwitch::Resume() {
    if (!interrupted_) return false;
    // Start assigns target_ from its argument, so a span over target_ itself would be read while
    // it is overwritten.
    const std::vector<std::uint8_t> target = target_;
    Start(target);
    return true;
}

void TuningSwitch::WriteSettings() {
    // ByteArea is a view: setting bytes through this const copy changes the image. The caller
    // holds linkLock.
    const ByteArea current = link_.image.CurrentMode();
    for (std::size_t at : kSettings) current.Set(at, target_[at]);
}

void TuningSwitch::WriteAll() {
    ParameterImage& image = link_.image;
    image.CurrentMode().Write(0, target_);
    // The processor copies linked channels itself: their followers are sent
    // no frame, as after every link copy. The copy also rebuilds their curves.
    image.ApplyModeLinks();
    // The hook is optional, and it runs last so that the curves are built from the bytes after
    // linking.
    if (CurveModelHook* hook = image.GetCurveModelHook()) hook->RebuildAll();
}

}  // namespace orv

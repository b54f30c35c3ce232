// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/TuningSlots.h"

#include <mutex>

#include "image/ImageLayout.h"

namespace orv {

std::vector<std::uint8_t> TuningSlots::CurrentBytes() const {
    // Half-way through a switch the current mode holds only the new links
    // and scene: the tuning it is becoming is the one to keep.
    if (switch_.Running()) return switch_.Target();
    std::vector<std::uint8_t> bytes(layout::mode::kSize);
    std::lock_guard lock(link_.linkLock);
    link_.image.CurrentMode().Read(0, bytes);
    return bytes;
}

SlotState TuningSlots::State() const {
    return {kept_, playing_ == Label::B};
}

void TuningSlots::Restore(const SlotState& state) {
    kept_ = state.kept;
    playing_ = state.bPlaying ? Label::B : Label::A;
}

void TuningSlots::KeepAsB() {
    kept_ = CurrentBytes();
    playing_ = Label::A;
}

void TuningSlots::Swap() {
    if (!HasKept()) return;
    std::vector<std::uint8_t> played = CurrentBytes();
    switch_.Start(kept_);
    kept_ = std::move(played);
    playing_ = playing_ == Label::A ? Label::B : Label::A;
}

void TuningSlots::CopyInto(Label to) {
    if (!HasKept()) return;
    if (to == playing_)
        switch_.Start(kept_);
    else
        kept_ = CurrentBytes();
}

void TuningSlots::CopyAToB() {
    CopyInto(Label::B);
}

void TuningSlots::CopyBToA() {
    CopyInto(Label::A);
}

}  // namespace orv

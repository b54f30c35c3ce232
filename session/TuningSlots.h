// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A/B comparison of two tunings of the current mode: A and B are labels
// that stay with their tunings. One of them is the current mode (what the
// processor plays and the pages edit), the other is kept aside as a copy.
// "Keep as B" makes a copy of the current mode the kept B (the current mode
// is A then); "A <-> B" switches the processor to the kept tuning and keeps
// the one it played; "Copy A to B" / "Copy B to A" make one equal to the
// other, wherever each is. Whatever goes into the current mode is switched
// in through TuningSwitch, so only the differing frames are sent.
//
// The kept tuning is a scratch slot: nothing asks to save it, and it lives
// as long as the window (page and tab changes leave it alone).

#include <cstdint>
#include <span>
#include <vector>

#include "history/SlotState.h"
#include "session/TuningSwitch.h"

namespace orv {

class TuningSlots {
public:
    enum class Label { A, B };

    explicit TuningSlots(Command& link) : link_(link), switch_(link) {}

    bool HasKept() const { return !kept_.empty(); }
    // The label of the current mode (A until a switch to B).
    Label Playing() const { return playing_; }
    // The tuning that is not the current mode (empty before Keep as B).
    std::span<const std::uint8_t> Kept() const { return kept_; }

    void KeepAsB();
    // Each does nothing before Keep as B.
    void Swap();
    void CopyAToB();
    void CopyBToA();

    // The pair as it stands, and the pair put back as it stood (the edit
    // history's undo and redo; the current mode is the history's to restore).
    SlotState State() const;
    void Restore(const SlotState& state);

    TuningSwitch& Switch() { return switch_; }
    const TuningSwitch& Switch() const { return switch_; }

private:
    std::vector<std::uint8_t> CurrentBytes() const;
    // The other tuning into the one labelled `to`: switched in when that is
    // the current mode, copied when it is the kept one.
    void CopyInto(Label to);

    Command& link_;
    TuningSwitch switch_;
    std::vector<std::uint8_t> kept_;
    Label playing_ = Label::A;
};

}  // namespace orv

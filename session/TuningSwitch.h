// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Makes the current mode another whole tuning (the kept B of an A/B
// comparison, or the current mode with parameters brought over from a file)
// so that the processor plays it after only the differing frames were sent.
//
// The change detection sends what differs from SentMode, one frame per item,
// the link flags after the channels. A linked channel follows its leader on
// the processor, so new links (and a new scene) are written first and the
// channels only once the processor has acknowledged them: every channel frame
// then meets the links it belongs to. The followers of set links are made
// equal in SentMode too (as every link copy does), because the processor
// copies them itself.
//
// When the link breaks before the processor has everything, the tuning stays
// in CurrentMode (nothing chosen is lost) and is remembered: after the
// read-back of the next link, which replaces CurrentMode with what the
// processor has, Resume() writes it again and the change detection finishes
// the work. Off-line the tuning is simply written.
//
// Window thread only; takes linkLock for every change of the image.

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "link/Command.h"

namespace orv {

class TuningSwitch {
public:
    enum class Stage {
        Idle,      // nothing under way
        Settings,  // the new scene / links are on their way
        Channels,  // everything else is on its way
    };

    explicit TuningSwitch(Command& link) : link_(link) {}

    // Starts making CurrentMode `mode` (a ModeBlock, 2712 bytes).
    void Start(std::span<const std::uint8_t> mode);
    // Moves on when the processor has acknowledged the stage under way;
    // returns the stage now. The owner calls it until Idle.
    Stage Advance();
    Stage Current() const { return stage_; }
    bool Running() const { return stage_ != Stage::Idle; }
    // The tuning being switched in (the last one started).
    const std::vector<std::uint8_t>& Target() const { return target_; }
    // Time since Start, for the display while it runs.
    std::chrono::milliseconds Elapsed() const;

    // Writes the rest of the tuning into CurrentMode at once and ends the
    // switch (an undo or redo is about to take the image elsewhere): the
    // change detection sends what is left.
    void Finish();
    // The link closed while running: the whole tuning goes into CurrentMode
    // and is kept for Resume.
    void LinkClosed();
    // After the read-back of a new link: starts the interrupted tuning again.
    // False when there was none.
    bool Resume();
    bool Interrupted() const { return interrupted_; }
    // The interrupted tuning is not wanted any more (the user took the
    // processor's values after reconnecting): Resume does nothing.
    void Forget() { interrupted_ = false; }

private:
    void WriteSettings();
    void WriteAll();

    Command& link_;
    std::vector<std::uint8_t> target_;
    Stage stage_ = Stage::Idle;
    bool interrupted_ = false;
    std::chrono::steady_clock::time_point started_{};
};

}  // namespace orv

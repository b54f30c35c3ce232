// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A frame clock the test steps itself: nothing waiting for a frame is shown
// until Step(), so what a drag shows between two frames is the test's choice,
// never a matter of time.

#include "controls/FrameClock.h"

namespace orv::test {

class SteppedFrameClock : public FrameClock {
public:
    // One frame: every client that asked is called.
    void Step() { RunFrame(); }
    // Frames asked for since the last step (a client asking once per frame).
    int wanted = 0;

protected:
    void FrameWanted() override { ++wanted; }
};

}  // namespace orv::test

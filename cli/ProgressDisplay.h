// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress of a counted series of frames on standard error: on a terminal
// a bar redrawn in place, otherwise (a log, a pipe) one line when the series
// starts and one when it is complete, so logs stay readable. Not thread-safe:
// its owner serialises the calls.

#include <ostream>
#include <string>

namespace orv::cli {

class ProgressDisplay {
public:
    ProgressDisplay(std::ostream& err, bool terminal) : err_(err), terminal_(terminal) {}

    // What the next series is, for its line: "Reading the processor".
    void SetActivity(std::string activity) {
        activity_ = std::move(activity);
        busyShown_ = false;
    }
    // A series of `steps` numbered frames starts.
    void Armed(int steps);
    // Frame `step` of the series was written.
    void Step(int step);
    // A whole-block write or recall runs (the processor then pauses to
    // settle); told once per activity.
    void Busy();
    // Ends a bar that is still drawn, so a message starts on a line of its own.
    void BreakLine();

private:
    void DrawBar(int step);

    std::ostream& err_;
    bool terminal_;
    std::string activity_ = "Working";
    int steps_ = 0;
    bool barDrawn_ = false;
    bool busyShown_ = false;
};

}  // namespace orv::cli

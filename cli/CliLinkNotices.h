// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The link's notices in orv-cli. Posted notices wait in a queue until the main
// thread, which drives the connect flow, takes them; messages (the GUI's
// message boxes) become lines on standard error, in their English form; progress goes to
// the progress display. Every call may come from a worker thread.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

#include "cli/ProgressDisplay.h"
#include "link/LinkNotices.h"

namespace orv::cli {

class CliLinkNotices : public LinkNotices {
public:
    // `terminal`: standard error is a terminal (the progress bar is drawn).
    CliLinkNotices(std::ostream& err, bool terminal) : err_(err), progress_(err, terminal) {}

    void Post(const PostedNotice& notice) override;
    void ShowMessage(const LinkMessage& message) override;
    void ProgressArmed(int steps) override;
    void ProgressStep(int step) override;
    void ProgressBusy() override;
    // orv-cli plays the main window: data replies post their notices.
    bool HasMainWindow() const override { return true; }

    // The oldest notice not taken yet, waiting up to `wait` for one.
    std::optional<PostedNotice> Take(std::chrono::milliseconds wait);
    // Names what the progress display shows next ("Reading the processor").
    void SetActivity(std::string activity);
    // A line of orv-cli's own on standard error ("orv-cli: " in front).
    void Say(const std::string& line);
    // From now on nothing more is said (lines, messages, progress): a
    // command stopped by a signal has said its last word.
    void Mute();

private:
    std::ostream& err_;
    std::mutex mutex_;  // the queue and standard error
    std::condition_variable posted_;
    std::deque<PostedNotice> queue_;
    bool muted_ = false;
    ProgressDisplay progress_;
};

}  // namespace orv::cli

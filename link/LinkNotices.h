// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the link tells its owner what happened. The link never calls into Qt: the
// GUI implements this interface by posting to the window thread, the CLI by
// its own means. Every call may come from a worker thread.

#include <string>

#include "link/LinkError.h"
#include "link/LinkState.h"

namespace orv {

// What the link posts to its owner (and the main window to itself).
enum class Notice {
    LinkFailed,         // a worker gave its link up: link, probe
    ConnectToggle,      // the main window's own: run the connect button
    SystemReceived,     // the system block arrived
    RefreshAll,         // the current mode arrived: show it
    AllModesReceived,   // every stored mode arrived
    LevelsReceived,     // a level reply arrived while the system page shows: replyCode
    ProcessorAnswered,  // the handshake was answered
    ReadBackHeld,       // the read-back was kept aside (HeldReadBack): ask whose values count
};

// A posted notice with what it carries; the fields a notice does not name
// keep their defaults.
struct PostedNotice {
    Notice notice = Notice::RefreshAll;
    // LinkFailed: the transport whose worker failed, and whether the link was
    // still a candidate whose handshake was not answered.
    LinkKind link = LinkKind::None;
    bool probe = false;
    // LevelsReceived: the level reply's code, 12 or 24.
    int replyCode = 0;

    bool operator==(const PostedNotice&) const = default;

    static PostedNotice LinkFailed(LinkKind link, bool probe) {
        return {Notice::LinkFailed, link, probe, 0};
    }
    static PostedNotice LevelsReceived(int replyCode) {
        return {Notice::LevelsReceived, LinkKind::None, false, replyCode};
    }
};

class LinkNotices {
public:
    virtual ~LinkNotices() = default;
    // A posted notice: PostedNotice::LinkFailed(...), {Notice::RefreshAll}, ...
    virtual void Post(const PostedNotice& notice) = 0;
    // A message box with an OK button in the language shown (GUI) or the
    // English form on standard error (CLI).
    virtual void ShowMessage(const LinkMessage& message) = 0;
    // Progress window: a long operation of `steps` numbered packets starts, a
    // numbered packet was written, a bulk write/recall is running.
    virtual void ProgressArmed(int steps) { (void)steps; }
    virtual void ProgressStep(int step) { (void)step; }
    virtual void ProgressBusy() {}
    // Whether a main window exists to receive the notices (some replies post only then).
    virtual bool HasMainWindow() const { return true; }
    // Whether the system page is the tab shown (level replies are forwarded only then).
    virtual bool SystemPageShown() const { return false; }
};

// A LinkNotices that drops everything: for tests and tools that need no notices.
class NullNotices : public LinkNotices {
public:
    void Post(const PostedNotice&) override {}
    void ShowMessage(const LinkMessage&) override {}
};

}  // namespace orv

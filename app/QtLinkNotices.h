// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The link's notices for the GUI: every notice, message box and progress step
// is carried out on the window thread. Calls from another thread (the link
// workers) are posted there as queued invocations and the caller never waits;
// calls made on the window thread itself run at once, except the notices,
// which are always posted, as window messages are. The window owns this
// object and stops the link workers before either goes; calls still queued
// when the window goes are dropped with it.

#include <QObject>
#include <atomic>
#include <functional>

#include "link/LinkNotices.h"

namespace orv {

class QtLinkNotices : public LinkNotices {
public:
    // What the window does with each call, on its thread.
    struct Receiver {
        std::function<void(const PostedNotice& notice)> notice;
        std::function<void(const LinkMessage& message)> message;
        std::function<void(int steps)> progressArmed;
        std::function<void(int step)> progressStep;
        std::function<void()> progressBusy;
    };

    // `context` is the window: its thread runs the calls, and its end drops
    // the calls still on their way.
    QtLinkNotices(QObject* context, Receiver receiver);

    void Post(const PostedNotice& notice) override;
    void ShowMessage(const LinkMessage& message) override;
    void ProgressArmed(int steps) override;
    void ProgressStep(int step) override;
    void ProgressBusy() override;
    bool HasMainWindow() const override { return mainWindow_.load(); }
    bool SystemPageShown() const override { return systemPageShown_.load(); }

    // Set by the window: it is published (notices may be posted to it), and
    // whether the system page is the tab shown.
    void SetMainWindow(bool exists) { mainWindow_ = exists; }
    void SetSystemPageShown(bool shown) { systemPageShown_ = shown; }

private:
    bool OnWindowThread() const;
    void RunOnWindowThread(std::function<void()> call, bool alwaysQueued);

    QObject* context_;
    Receiver receiver_;
    std::atomic<bool> mainWindow_{false};
    std::atomic<bool> systemPageShown_{false};
};

}  // namespace orv

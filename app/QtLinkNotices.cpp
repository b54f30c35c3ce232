// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/QtLinkNotices.h"

#include <QMetaObject>
#include <QThread>

namespace orv {

// Passes link calls to the window's callbacks. Each override returns early if its callback is
// unset, otherwise wraps callback and arguments in a closure for RunOnWindowThread, which calls it
// directly or queues it to the thread of context_.
QtLinkNotices::QtLinkNotices(QObject* context, Receiver receiver)
    : context_(context), receiver_(std::move(receiver)) {}

// Without a context this is false, so RunOnWindowThread goes on to its null check and drops the
// call.
bool QtLinkNotices::OnWindowThread() const {
    return context_ && QThread::currentThread() == context_->thread();
}

void QtLinkNotices::RunOnWindowThread(std::function<void()> call, bool alwaysQueued) {
    if (!alwaysQueued && OnWindowThread()) {
        call();
        return;
    }
    if (context_ == nullptr) return;
    QMetaObject::invokeMethod(context_, std::move(call), Qt::QueuedConnection);
}

void QtLinkNotices::Post(const PostedNotice& notice) {
    if (!receiver_.notice) return;
    // The notice is captured by value because the caller's reference may be gone when the queued
    // call runs. Only this pointer is captured for the object, so it must outlive the queue.
    RunOnWindowThread([this, notice] { receiver_.notice(notice); }, true);
}

void QtLinkNotices::ShowMessage(const LinkMessage& message) {
    if (!receiver_.message) return;
    RunOnWindowThread([this, message] { receiver_.message(message); }, false);
}

void QtLinkNotices::ProgressArmed(int steps) {
    if (!receiver_.progressArmed) return;
    RunOnWindowThread([this, steps] { receiver_.progressArmed(steps); }, false);
}

void QtLinkNotices::ProgressStep(int step) {
    if (!receiver_.progressStep) return;
    RunOnWindowThread([this, step] { receiver_.progressStep(step); }, false);
}

void QtLinkNotices::ProgressBusy() {
    if (!receiver_.progressBusy) return;
    RunOnWindowThread([this] { receiver_.progressBusy(); }, false);
}

}  // namespace orv

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the modal windows a test opens (file dialogs, question boxes) as a
// user does: one step per window, in order. A step waits for a condition, the
// window it answers being the active modal window with the keyboard in it
// (the user cannot type into a window before it has the focus), and then acts
// with keys. A modal window left without the focus (a box over it closed) is
// activated, as a desktop's window manager does.
//
// The condition is looked at whenever the event loop has handled everything
// pending and is about to wait (QAbstractEventDispatcher::aboutToBlock). A
// window's showing, activation and focus all arrive as events, so the step
// runs right after the last of them, however slowly the machine delivers
// them; no step depends on a time. The action runs as a posted call from the
// event loop, so a window it opens gets a modal loop of its own, in which the
// next step is looked for.
//
// A step that never finds its window must fail the test, not hang it: after
// kGiveUp every dialog still open is rejected and Unanswered() names the step.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <string>
#include <utility>

namespace orv::test {

// True when `window` is the active window and the keyboard focus is in it.
inline bool HasKeyboard(const QWidget* window) {
    if (!window || !window->isVisible() || !window->isActiveWindow()) return false;
    const QWidget* focus = QApplication::focusWidget();
    return focus && focus->window() == window;
}

class ModalAnswers {
public:
    struct Step {
        std::string what;
        // The window the step answers is there and ready for the user.
        std::function<bool(QWidget* modal)> ready;
        // What the user does in it.
        std::function<void(QWidget* modal)> act;
    };

    static constexpr int kGiveUpMs = 30000;

    explicit ModalAnswers(std::deque<Step> steps) : steps_(std::move(steps)) {
        QObject::connect(QAbstractEventDispatcher::instance(),
                         &QAbstractEventDispatcher::aboutToBlock, &context_,
                         [this] { LookForTheNextWindow(); });
        giveUp_.setSingleShot(true);
        QObject::connect(&giveUp_, &QTimer::timeout, &context_, [] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
                    dialog->reject();
            }
        });
        giveUp_.start(kGiveUpMs);
    }
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

    bool AllAnswered() const { return steps_.empty() && !acting_; }
    // The step still waiting, for a failure message.
    std::string Unanswered() const { return steps_.empty() ? std::string() : steps_.front().what; }

private:
    void LookForTheNextWindow() {
        if (acting_ || steps_.empty()) return;
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        // The offscreen platform has no window manager: when a question box
        // closes, nothing activates the dialog under it again, as a desktop
        // does. Asked for here; the activation then arrives as events.
        if (!QApplication::activeWindow() && modal->isVisible()) modal->activateWindow();
        if (!steps_.front().ready(modal)) return;
        acting_ = true;
        Step step = std::move(steps_.front());
        steps_.pop_front();
        QMetaObject::invokeMethod(
            &context_,
            [this, step = std::move(step)]() mutable {
                acting_ = false;
                // Looked at again: the action runs from the loop, after the check.
                QWidget* modal = QApplication::activeModalWidget();
                if (modal && step.ready(modal))
                    step.act(modal);
                else
                    steps_.push_front(std::move(step));
            },
            Qt::QueuedConnection);
    }

    std::deque<Step> steps_;
    bool acting_ = false;
    QObject context_;
    QTimer giveUp_;
};

}  // namespace orv::test

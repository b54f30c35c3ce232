// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the user's gestures begin, for the edit history: an event filter over
// the application's widgets that marks a new gesture at every mouse press and
// at the first key or wheel event of a burst on one control, and where an
// assistive tool sets a control's value (ControlAccessibility::
// BeginAssistedChange). A gesture lasts until the next one begins, so a
// drag (press, moves, release and whatever the control reports after the
// release), a typed value and its commit, a list choice or a button
// click, with every write they made, is one step.
// A key or wheel burst ends when another control gets the next one, or after
// a short pause measured on the clock given (tests give their own).
//
// No page marks anything itself: every control of every page, the master bar
// and the window's own dialogs go through this one filter.

#include <QObject>
#include <QPointer>
#include <chrono>
#include <functional>

class QWidget;

namespace orv {

class EditHistory;

class GestureMarks : public QObject {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // Key or wheel events on one control further apart than this are two gestures.
    static constexpr std::chrono::milliseconds kBurstPause{700};

    // clock: unset, the steady clock.
    GestureMarks(EditHistory& history, Clock clock = {}, QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MarkBurst(QWidget* target);
    void Mark(QWidget* target);

    EditHistory& history_;
    Clock clock_;
    QPointer<QWidget> burst_;  // the control of the key or wheel burst going on
    std::chrono::steady_clock::time_point lastBurstEvent_{};
};

}  // namespace orv

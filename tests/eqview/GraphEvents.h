// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Input for the EQ view tests, delivered as the window system would: mouse
// events with the buttons held, and a window made active. Keys and the posted
// events run come from the control tests' ControlEvents.

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>

#include "controls/ControlEvents.h"

namespace orv::test {

inline void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons held) {
    const QPointF local(at.x() + 0.5, at.y() + 0.5);
    QMouseEvent event(type, local, widget->mapToGlobal(local), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// A move with `held` buttons down (none: hovering).
inline void MoveTo(QWidget* w, QPoint at, Qt::MouseButtons held = Qt::NoButton) {
    SendMouse(w, QEvent::MouseMove, at, Qt::NoButton, held);
}
inline void PressAt(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    SendMouse(w, QEvent::MouseButtonPress, at, button, button);
}
inline void ReleaseAt(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    SendMouse(w, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

// Hover onto `from`, press, move to `to` in a few steps, release there.
inline void Drag(QWidget* w, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
    MoveTo(w, from);
    PressAt(w, from, button);
    constexpr int kSteps = 4;
    for (int i = 1; i <= kSteps; ++i) MoveTo(w, from + (to - from) * i / kSteps, button);
    ReleaseAt(w, to, button);
}

// Shows a top-level window and waits until it is the active window, so that
// keyboard focus moves as it does for the user.
inline bool ShowActive(QWidget* window) {
    window->show();
    window->activateWindow();
    QElapsedTimer clock;
    clock.start();
    while (!window->isActiveWindow() && clock.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return window->isActiveWindow();
}

}  // namespace orv::test

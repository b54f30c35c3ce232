// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Input for the control tests, delivered as the window system would: mouse,
// key, wheel and focus events sent straight to a widget, posted events run,
// and a count of the paint events a widget receives.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QWheelEvent>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

namespace orv::test {

inline void RunPosted() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Runs the event loop until `done` holds; false when `boundMs` passed first
// (the bound only turns a hang into a failure).
inline bool RunUntil(const std::function<bool()>& done, int boundMs = 8000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > boundMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Runs the event loop for `ms` milliseconds (timers fire meanwhile). Only for
// giving something that must not happen a chance to show; whatever must
// happen is waited for with RunUntil.
inline void RunFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

inline void Mouse(QWidget* widget, QEvent::Type type, QPointF at,
                  Qt::MouseButton button = Qt::LeftButton) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent event(type, at, global, type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}
inline void Press(QWidget* w, QPointF at) {
    Mouse(w, QEvent::MouseButtonPress, at);
}
inline void Move(QWidget* w, QPointF at) {
    Mouse(w, QEvent::MouseMove, at);
}
inline void Release(QWidget* w, QPointF at) {
    Mouse(w, QEvent::MouseButtonRelease, at);
}

// A key press (and its release) as typed: `text` is the character it produces.
inline bool Key(QWidget* widget, int key, const QString& text = QString(),
                Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &release);
    return press.isAccepted();
}

// Types each character of `text` as one key press.
inline void Type(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        const int key = c.isLetter()  ? Qt::Key_A + (c.toUpper().unicode() - 'A')
                        : c.isDigit() ? Qt::Key_0 + (c.unicode() - '0')
                        : c == u'-'   ? Qt::Key_Minus
                        : c == u'.'   ? Qt::Key_Period
                                      : Qt::Key_unknown;
        Key(widget, key, QString(c));
    }
}

inline void Wheel(QWidget* widget, int delta) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

inline void Focus(QWidget* widget, bool in, Qt::FocusReason reason = Qt::OtherFocusReason) {
    QFocusEvent event(in ? QEvent::FocusIn : QEvent::FocusOut, reason);
    QCoreApplication::sendEvent(widget, &event);
}

// Counts the timer events a widget receives (its own timers' ticks), so a
// test can run "two ticks" of a control's timer however late they come.
class TimerTicks : public QObject {
public:
    explicit TimerTicks(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    // Runs the event loop until `n` more ticks have arrived.
    bool Run(int n) {
        const int until = count_ + n;
        return RunUntil([&] { return count_ >= until; });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Timer) ++count_;
        return false;
    }

private:
    QPointer<QWidget> widget_;
    int count_ = 0;
};

// Counts the paint events of a shown widget.
class PaintCounter : public QObject {
public:
    // Starts counting once the paints of showing the widget are over.
    explicit PaintCounter(QWidget* widget) : widget_(widget) {
        RunFor(30);
        widget->installEventFilter(this);
    }
    // Runs pending updates and returns how many paints happened since the last call.
    int Take() {
        RunPosted();
        const int n = count_;
        count_ = 0;
        return n;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Paint) ++count_;
        return false;
    }

private:
    QPointer<QWidget> widget_;
    int count_ = 0;
};

}  // namespace orv::test

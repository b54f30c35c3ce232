// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keys as the user types them: each press goes to the widget that has the
// keyboard at that moment (a grabber, else an open popup's focus widget, else
// the application's focus widget), through QApplication::notify, so an
// ignored key travels up to the parents as it does for the user (Return in a
// line edit reaches the dialog's default button).

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace orv::test {

// The widget a key the user presses now goes to, or null when none has focus.
inline QWidget* KeyboardTarget() {
    if (QWidget* grabber = QWidget::keyboardGrabber()) return grabber;
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    return QApplication::focusWidget();
}

// Presses and releases `key` (producing `text`); false when no widget had the
// keyboard.
inline bool PressKey(int key, const QString& text = QString(),
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = KeyboardTarget();
    if (!target) return false;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    // The press may have closed the window (Return on a dialog's button).
    if (QWidget* now = KeyboardTarget()) {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(now, &release);
    }
    return true;
}

// Types `text` one key per character; printable ASCII has key codes equal to
// its upper-case character.
inline bool TypeText(const QString& text) {
    for (QChar c : text) {
        const int key = c.unicode() < 0x80 ? int(c.toUpper().unicode()) : int(Qt::Key_unknown);
        if (!PressKey(key, QString(c))) return false;
    }
    return true;
}

}  // namespace orv::test

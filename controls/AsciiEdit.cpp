// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/AsciiEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QValidator>
#include <algorithm>

namespace orv {

namespace {

// Refuses any edit that would put a character outside printable ASCII into the
// text: typing, pasting and dropping alike.
class SingleByteValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        return AsciiEdit::IsSingleByteText(input) ? Acceptable : Invalid;
    }
};

}  // namespace

bool AsciiEdit::IsSingleByteText(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
}

AsciiEdit::AsciiEdit(QWidget* parent, int id, bool masked) : QLineEdit(parent), id_(id) {
    setValidator(new SingleByteValidator(this));
    setAttribute(Qt::WA_InputMethodEnabled, false);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, QColor::fromRgb(kBackColour));
    colours.setColor(QPalette::Text, Qt::black);
    colours.setColor(QPalette::Disabled, QPalette::Base, QColor(0xe4, 0xe4, 0xe4));
    colours.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    setPalette(colours);
    SetMasked(masked);
    // Edits that are not keystrokes (paste, cut, undo, drop) are reported too.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!inKey_) emit editChanged(id_);
    });
}

void AsciiEdit::SetMasked(bool masked) {
    setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

void AsciiEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    const bool backspace = event->key() == Qt::Key_Backspace;
    const bool character =
        backspace ||
        (!typed.isEmpty() && !(event->modifiers() & Qt::ControlModifier) && typed.at(0).isPrint());
    if (!character) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (!backspace && !IsSingleByteText(typed)) {
        event->accept();  // a wide character never gets in
        return;
    }
    inKey_ = true;
    QLineEdit::keyPressEvent(event);
    inKey_ = false;
    emit editChanged(id_);
}

void AsciiEdit::inputMethodEvent(QInputMethodEvent* event) {
    // Composed text (Chinese from an input method) is refused whole.
    if (!IsSingleByteText(event->commitString()) || !event->preeditString().isEmpty()) {
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

}  // namespace orv

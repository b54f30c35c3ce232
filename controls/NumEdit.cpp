// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/NumEdit.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWheelEvent>
#include <algorithm>

#include "controls/BitmapSlider.h"
#include "controls/ControlAccessibility.h"

namespace orv {

NumEdit::NumEdit(QWidget* parent, int id) : QLineEdit(parent), id_(id) {
    // Numbers only: no input method may compose text here.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAlignment(Qt::AlignCenter);
    // Its look is in the application's style sheet (ControlStyle).
    setObjectName(QStringLiteral("NumEdit"));
    // Only the user's own edits (typing, pasting) make the text pending.
    connect(this, &QLineEdit::textEdited, this, [this] {
        modified_ = true;
        update();
    });
}

void NumEdit::SetRange(int min, int max) {
    min_ = min;
    max_ = max;
    value_ = min;
}

void NumEdit::SetKind(int kind, const QString& unit) {
    kind_ = kind;
    unit_ = unit.toStdString();
    Redisplay();
}

void NumEdit::SetValue(int value) {
    if (value < min_ || value > max_) return;
    value_ = value;
    Redisplay();
}

NumEditFormat NumEdit::Format() const {
    NumEditFormat format;
    format.step = step_;
    format.offset = offset_;
    format.unit = unit_;
    format.range = RawRange{min_, max_};
    return format;
}

std::string NumEdit::Typed() const {
    return text().toStdString();
}

int NumEdit::GetValue() {
    if (modified_) {
        if (const auto parsed = NumEditParsePending(kind_, Typed(), Format())) value_ = *parsed;
        modified_ = false;
    }
    return value_;
}

void NumEdit::Redisplay() {
    Q_ASSERT_X(value_ >= min_ && value_ <= max_, "NumEdit::Redisplay", "value outside the range");
    value_ = std::clamp(value_, min_, std::max(min_, max_));
    const QString was = text();
    setText(Fitted(QString::fromStdString(NumEditText(kind_, value_, Format()))));
    if (text() != was) {
        QWidget* shown = shownSlider_ ? shownSlider_.data() : static_cast<QWidget*>(slider_);
        if (shown) ControlAccessibility::ValueChanged(shown);
    }
    // A text wider than the edit shows its start, where its first digits are.
    setCursorPosition(0);
    update();
}

QString NumEdit::TextOf(int value) const {
    if (value < min_ || value > max_) return QString();
    return QString::fromStdString(NumEditText(kind_, value, Format()));
}

int NumEdit::TextRoom() const {
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QMargins margins = textMargins();
    return contents.width() - margins.left() - margins.right() - 2 * kLineEditMargin;
}

QString NumEdit::Fitted(const QString& text) const {
    // Only a plain number is shortened, to fewer decimals (at least one),
    // rounded: a Q of 102.000 shows as 102.0 in the narrow band-strip edit.
    const qsizetype dot = text.indexOf(u'.');
    bool number = false;
    const double x = text.toDouble(&number);
    if (dot < 0 || !number) return text;
    const QFontMetrics metrics(font());
    const int room = TextRoom();
    QString shown = text;
    for (int decimals = static_cast<int>(text.size() - dot - 2);
         decimals >= 1 && metrics.horizontalAdvance(shown) > room; --decimals)
        shown = QString::number(x, 'f', decimals);
    return shown;
}

void NumEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    // The fitting text follows the new width, unless the user is typing.
    if (!modified_ && !hasFocus() && value_ >= min_ && value_ <= max_) Redisplay();
}

// --- Keyboard --------------------------------------------------------------

bool NumEdit::AcceptedCharacters(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'-' || c == u'.'; });
}

void NumEdit::Step(int delta) {
    const int next = value_ + delta;
    if (next > max_ || next < min_) {
        value_ = std::clamp(next, min_, std::max(min_, max_));
        return;
    }
    value_ = next;
    Redisplay();
    emit numEditCommit(id_);
}

void NumEdit::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::ControlModifier) {
        // Copy, paste, cut, undo and select-all work as in any edit.
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (isReadOnly() && (modifiers & Qt::ShiftModifier)) {
        event->accept();
        return;
    }
    switch (event->key()) {
        case Qt::Key_Up:
            Step(+1);
            event->accept();
            return;
        case Qt::Key_Down:
            Step(-1);
            event->accept();
            return;
        case Qt::Key_Left:
        case Qt::Key_Right: {
            const int id = id_, key = event->key();
            QMetaObject::invokeMethod(
                this, [this, id, key] { emit numEditArrow(id, key); }, Qt::QueuedConnection);
            QLineEdit::keyPressEvent(event);
            return;
        }
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The caret goes to the start; the key itself goes on to the page,
            // which moves the focus away and so commits the value.
            setCursorPosition(0);
            event->ignore();
            return;
        case Qt::Key_Escape:
            event->ignore();
            return;
        case Qt::Key_Backspace:
            QLineEdit::keyPressEvent(event);
            return;
        default:
            break;
    }
    const QString typed = event->text();
    if (typed.isEmpty() || !typed.at(0).isPrint()) {
        // Keys without a character: caret movement, Delete, Home, End ...
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (AcceptedCharacters(typed)) {
        QLineEdit::keyPressEvent(event);
    } else {
        event->accept();  // letters, blanks and wide characters are dropped
    }
}

void NumEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->preeditString().isEmpty() || !AcceptedCharacters(event->commitString())) {
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void NumEdit::wheelEvent(QWheelEvent* event) {
    const int sum = std::clamp(wheelSum_ + event->angleDelta().y(), -kWheelNotch, kWheelNotch);
    wheelSum_ = static_cast<short>(sum);
    if (wheelSum_ == -kWheelNotch) {
        SetValue(value_ - 1);
        wheelSum_ = 0;
    } else if (wheelSum_ == kWheelNotch) {
        SetValue(value_ + 1);
        wheelSum_ = 0;
    }
    emit numEditCommit(id_);
    event->accept();
}

// --- Mouse and focus -------------------------------------------------------

void NumEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit numEditCommit(id_);
        update();
    }
    QLineEdit::mousePressEvent(event);
}

void NumEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    update();
    if (slider_) slider_->ShowFocused(true);
    // A read-only edit shows no caret and keeps its text unselected. The
    // whole text is selected from its end back to its start, so that the
    // caret, and with it the view of a long text, is at the start.
    if (!isReadOnly()) setSelection(static_cast<int>(text().size()), -static_cast<int>(text().size()));
}

void NumEdit::Commit() {
    const NumEditFormat format = Format();
    const std::optional<int> parsed = NumEditParse(kind_, Typed(), format);
    if (kind_ == kEditFreq) {
        // The frequency is taken from the text even when it was not changed.
        if (parsed) value_ = *parsed;
        if (modified_) {
            Redisplay();
            emit numEditCommit(id_);
        }
        return;
    }
    if (!modified_) return;
    if (parsed) value_ = *parsed;
    Redisplay();
    emit numEditCommit(id_);
}

void NumEdit::focusOutEvent(QFocusEvent* event) {
    // A context menu opening over the edit keeps the typing going.
    if (event->reason() != Qt::PopupFocusReason) {
        Commit();
        if (slider_) slider_->ShowFocused(false);
    }
    QLineEdit::focusOutEvent(event);
    update();
}

}  // namespace orv

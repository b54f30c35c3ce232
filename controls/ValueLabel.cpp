// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ValueLabel.h"

#include <QEvent>
#include <QPainter>

#include "controls/ControlAccessibility.h"
#include "dsp/DisplayKinds.h"

namespace orv {

// Keeps a raw value and the text made from it, and paints that text. The setters for range, kind
// and format only store their arguments; SetValue builds the text, so call it after them, and
// again when they change. SetValue and SetText both report a replaced text through TextChanged,
// which informs accessibility for the label and its linked slider.
ValueLabel::ValueLabel(QWidget* parent, int id) : QWidget(parent), id_(id) {
    ControlAccessibility::Install();
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void ValueLabel::SetRange(int min, int max) {
    min_ = min;
    max_ = max;
}

void ValueLabel::SetKind(int kind) {
    kind_ = kind;
}

void ValueLabel::SetFormat(int multiplier, int offset, const QString& unit) {
    multiplier_ = multiplier;
    offset_ = offset;
    // The unit is shared with SetRealFormat, so the later of the two calls decides it.
    unit_ = unit.toStdString();
}

void ValueLabel::SetRealFormat(double step, double offset, const QString& unit) {
    step_ = step;
    realOffset_ = offset;
    unit_ = unit.toStdString();
}

void ValueLabel::SetValue(int value) {
    value_ = value < min_ ? min_ : value;
    Reformat();
}

void ValueLabel::Reformat() {
    // Without a label kind the text from SetText stays, though the new value is already stored.
    if (!IsLabelKind(kind_)) {
        update();
        return;
    }
    const QString was = text_;
    text_ = QString::fromStdString(LabelText(kind_, value_, Format()));
    TextChanged(was);
    update();
}

LabelFormat ValueLabel::Format() const {
    LabelFormat format;
    format.min = min_;
    format.multiplier = multiplier_;
    format.offset = offset_;
    format.step = step_;
    format.realOffset = realOffset_;
    format.unit = unit_;
    return format;
}

QString ValueLabel::TextOf(int value) const {
    if (!IsLabelKind(kind_)) return QString();
    // Applies the same lower bound as SetValue but leaves the label's own value and text alone.
    return QString::fromStdString(LabelText(kind_, value < min_ ? min_ : value, Format()));
}

void ValueLabel::SetText(const QString& text) {
    const QString was = text_;
    text_ = text;
    TextChanged(was);
    update();
}

void ValueLabel::TextChanged(const QString& was) {
    // Runs after text_ has been replaced; an equal text is not announced again.
    if (text_ == was) return;
    ControlAccessibility::ValueChanged(this);
    if (shownSlider_) ControlAccessibility::ValueChanged(shownSlider_);
}

void ValueLabel::SetTextColor(QColor colour) {
    textColour_ = colour;
    update();
}

QColor ValueLabel::TextColor() const {
    return textColour_ ? *textColour_ : palette().color(QPalette::WindowText);
}

void ValueLabel::SetAlignment(Qt::Alignment alignment) {
    // Vertical flags are dropped because paintEvent adds its own vertical centring.
    alignment_ = alignment & Qt::AlignHorizontal_Mask;
    update();
}

QSize ValueLabel::sizeHint() const {
    // An empty label is measured as four digits, so it still asks for a usable width.
    const QSize text = fontMetrics().size(Qt::TextSingleLine, text_.isEmpty() ? "0000" : text_);
    return text + QSize(2, 2);
}

void ValueLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

void ValueLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    const int flags = static_cast<int>(alignment_ | Qt::AlignVCenter) | Qt::TextSingleLine;
    const QRect area = rect();
    if (isEnabled()) {
        painter.setPen(TextColor());
        painter.drawText(area, flags, text_);
        return;
    }
    // Embossed: the highlight one pixel down and right of the shadow.
    painter.setPen(palette().color(QPalette::Light));
    // The highlight goes first so that the shadow text lies on top where they overlap.
    painter.drawText(area.translated(1, 1), flags, text_);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawText(area, flags, text_);
}

}  // namespace orv

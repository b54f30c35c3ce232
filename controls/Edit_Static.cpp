#include "controls/Edit_Static.h"

#include <QEvent>
#include <QPainter>

#include "dsp/DisplayKinds.h"

namespace orv {

Edit_Static::Edit_Static(QWidget* parent, int id) : QWidget(parent), id_(id) {
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void Edit_Static::SetRange(int min, int max) {
    min_ = min;
    max_ = max;
}

void Edit_Static::SetKind(int kind) {
    kind_ = kind;
}

void Edit_Static::SetFormat(int multiplier, int offset, const QString& unit) {
    multiplier_ = multiplier;
    offset_ = offset;
    unit_ = unit.toStdString();
}

void Edit_Static::SetRealFormat(double step, double offset, const QString& unit) {
    step_ = step;
    realOffset_ = offset;
    unit_ = unit.toStdString();
}

void Edit_Static::SetValue(int value) {
    value_ = value < min_ ? min_ : value;
    Reformat();
}

void Edit_Static::Reformat() {
    if (!IsLabelKind(kind_)) {
        update();
        return;
    }
    LabelFormat format;
    format.min = min_;
    format.multiplier = multiplier_;
    format.offset = offset_;
    format.step = step_;
    format.realOffset = realOffset_;
    format.unit = unit_;
    text_ = QString::fromStdString(LabelText(kind_, value_, format));
    update();
}

void Edit_Static::SetText(const QString& text) {
    text_ = text;
    update();
}

void Edit_Static::SetTextColor(QColor colour) {
    textColour_ = colour;
    update();
}

QColor Edit_Static::TextColor() const {
    return textColour_ ? *textColour_ : palette().color(QPalette::WindowText);
}

void Edit_Static::SetAlignment(Qt::Alignment alignment) {
    alignment_ = alignment & Qt::AlignHorizontal_Mask;
    update();
}

QSize Edit_Static::sizeHint() const {
    const QSize text = fontMetrics().size(Qt::TextSingleLine, text_.isEmpty() ? "0000" : text_);
    return text + QSize(2, 2);
}

void Edit_Static::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

void Edit_Static::paintEvent(QPaintEvent*) {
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
    painter.drawText(area.translated(1, 1), flags, text_);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawText(area, flags, text_);
}

}  // namespace orv

// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/Caption.h"

#include <QFontDatabase>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>

namespace orv {

// Paints one line of text over an optional fill; the setters store a value and ask for a repaint.
// paintEvent reads that state back and takes its font from CaptionFont, which sizeHint also
// measures with, so the hint and the drawing agree. Where no font family exists, painting stops
// after the fill and a warning is left to the event loop.
Caption::Caption(QWidget* parent, const QString& text, int id)
    : QWidget(parent), id_(id), text_(text) {
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
}

void Caption::SetText(const QString& text) {
    if (text_ == text) return;
    text_ = text;
    update();
}

void Caption::SetTextColor(QColor colour) {
    // An unset colour follows the palette, so the first call stores its colour even when it equals
    // the palette's.
    if (colour_ && *colour_ == colour) return;
    colour_ = colour;
    update();
}

QColor Caption::TextColor() const {
    return colour_ ? *colour_ : palette().color(QPalette::WindowText);
}

void Caption::SetAlignment(Qt::Alignment alignment) {
    // Vertical flags are dropped because paintEvent adds its own vertical centring.
    alignment_ = alignment & Qt::AlignHorizontal_Mask;
    update();
}

void Caption::SetHeight(int pixels) {
    height_ = pixels;
    updateGeometry();
    update();
}

void Caption::SetFillColor(std::optional<QColor> fill) {
    fill_ = fill;
    update();
}

void Caption::Enable(bool enable) {
    setEnabled(enable);
    update();
}

QFont Caption::CaptionFont() const {
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("WenQuanYi Micro Hei")});
    // Qt needs a pixel size above zero, so a height of 0 or less becomes 1.
    font.setPixelSize(std::max(1, height_));
    font.setWeight(QFont::Normal);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QSize Caption::sizeHint() const {
    const QFontMetrics metrics(CaptionFont());
    // Empty text is measured as one digit, which keeps the line's height.
    return metrics.size(Qt::TextSingleLine, text_.isEmpty() ? QStringLiteral("0") : text_) +
           QSize(2, 2);
}

void Caption::ReportMissingFont() {
    // One box per caption, shown after painting: a box opened inside a paint
    // would start painting again under it.
    if (fontReported_) return;
    fontReported_ = true;
    // With the caption as context, the call is dropped if the caption is destroyed first.
    QTimer::singleShot(0, this, [this] {
        QMessageBox::warning(this, QString(), QStringLiteral("字体不能创建!"));
    });
}

void Caption::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (fill_) painter.fillRect(rect(), *fill_);
    // Without any installed face no text can be drawn at all.
    if (QFontDatabase::families().isEmpty()) {
        ReportMissingFont();
        return;
    }
    painter.setFont(CaptionFont());
    const QColor colour =
        isEnabled() ? TextColor() : palette().color(QPalette::Disabled, QPalette::WindowText);
    painter.setPen(colour);
    painter.drawText(rect(), static_cast<int>(alignment_ | Qt::AlignVCenter) | Qt::TextSingleLine,
                     text_);
}

}  // namespace orv

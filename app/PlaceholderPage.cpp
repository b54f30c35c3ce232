// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PlaceholderPage.h"

#include <QPainter>

#include "controls/Artwork.h"

namespace orv {

// Paints a plain panel with the page's name and a note that it is not available yet, in the
// owner's current language. The two name pointers are kept as given, so the strings must outlive
// the page.
PlaceholderPage::PlaceholderPage(PageOwner& owner, const char* chinese, const char* english,
                                 QWidget* parent)
    : TabPage(owner, parent), chinese_(chinese), english_(english) {
    // Qt no longer clears the background, so paintEvent has to fill the whole rectangle first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QString PlaceholderPage::Title() const {
    return QString::fromUtf8(Owner().UiChinese() ? chinese_ : english_);
}

void PlaceholderPage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgb(Artwork::kPanel));
    QFont font = painter.font();
    font.setPixelSize(22);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(Artwork::kCaption));
    // Shifting top and bottom alike moves the centred title up 14 pixels; the note sits 30 below
    // centre.
    painter.drawText(rect().adjusted(0, -14, 0, -14), Qt::AlignCenter, Title());
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(QColor(0x8c, 0x96, 0xa0));
    painter.drawText(rect().adjusted(0, 30, 0, 30), Qt::AlignCenter,
                     Owner().UiChinese() ? QStringLiteral("此页面尚未提供")
                                         : QStringLiteral("This page is not available yet"));
}

}  // namespace orv

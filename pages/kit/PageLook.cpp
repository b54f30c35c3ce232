// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/kit/PageLook.h"

#include <QPalette>
#include <QWidget>

#include "controls/Artwork.h"
#include "controls/DialogUnits.h"

namespace orv {

// Supplies two fixed caption colours and gives a page its font, panel background and caption
// palette.
QColor PageLook::CaptionColour() {
    return QColor(0xd0, 0xd6, 0xdc);
}

QColor PageLook::DisabledColour() {
    return QColor(0x6b, 0x73, 0x7c);
}

void PageLook::Apply(QWidget& page) {
    page.setFont(DialogUnits::Font());
    // Starting from the page's own palette keeps every role not set below.
    QPalette palette = page.palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(Artwork::kPanel));
    palette.setColor(QPalette::Active, QPalette::WindowText, CaptionColour());
    palette.setColor(QPalette::Inactive, QPalette::WindowText, CaptionColour());
    palette.setColor(QPalette::Disabled, QPalette::WindowText, DisabledColour());
    page.setPalette(palette);
    // Qt leaves a plain child widget's background unpainted unless this is set.
    page.setAutoFillBackground(true);
}

}  // namespace orv

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppStyle.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

#include "controls/Artwork.h"
#include "controls/ControlStyle.h"

namespace orv {

// Gives the application its dark look in three steps: the Fusion style, a palette built on the
// artwork's colours, then the style sheet of ControlStyle. The palette is filled locally and
// handed over once, when complete.
void AppStyle::Apply(QApplication& app) {
    // The factory returns null for a style it does not have; the current style then stays. The
    // application takes ownership of the new one.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) app.setStyle(fusion);
    QPalette p;
    p.setColor(QPalette::Window, QColor::fromRgb(Artwork::kPanel));
    p.setColor(QPalette::WindowText, QColor(0xd0, 0xd6, 0xdc));
    p.setColor(QPalette::Base, QColor(0x14, 0x17, 0x1b));
    p.setColor(QPalette::AlternateBase, QColor(0x1c, 0x20, 0x25));
    p.setColor(QPalette::Text, QColor::fromRgb(Artwork::kCaption));
    p.setColor(QPalette::Button, QColor(0x30, 0x35, 0x3c));
    p.setColor(QPalette::ButtonText, QColor::fromRgb(Artwork::kCaption));
    p.setColor(QPalette::Light, QColor(0x4a, 0x52, 0x5c));
    p.setColor(QPalette::Midlight, QColor(0x3e, 0x45, 0x4e));
    p.setColor(QPalette::Mid, QColor(0x3a, 0x40, 0x48));
    p.setColor(QPalette::Dark, QColor(0x12, 0x14, 0x17));
    p.setColor(QPalette::Shadow, QColor(0x08, 0x09, 0x0b));
    p.setColor(QPalette::Highlight, QColor::fromRgb(Artwork::kAccent));
    p.setColor(QPalette::HighlightedText, QColor(0x0b, 0x0d, 0x10));
    p.setColor(QPalette::ToolTipBase, QColor(0x30, 0x35, 0x3c));
    p.setColor(QPalette::ToolTipText, QColor::fromRgb(Artwork::kCaption));
    // A colour set without a group goes to all groups, so the disabled greys must come after the
    // general colours or be overwritten by them.
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x6b, 0x73, 0x7c));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x6b, 0x73, 0x7c));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x6b, 0x73, 0x7c));
    app.setPalette(p);
    ControlStyle::Install(app);
}

}  // namespace orv

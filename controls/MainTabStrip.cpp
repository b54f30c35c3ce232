// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/MainTabStrip.h"

#include <QPainter>
#include <algorithm>

namespace orv {

int MainTabStrip::styleBits_ = 0;

MainTabStrip::MainTabStrip(QWidget* parent, int id) : TabStrip(parent, id) {}

void MainTabStrip::SetStyleBits(bool enable, int bits) {
    styleBits_ = enable ? bits : 0;
}

int MainTabStrip::StyleBits() {
    return styleBits_;
}

QColor MainTabStrip::TabColour(bool selected) const {
    const QColor back = BackColour();
    if (!(styleBits_ & kColoured)) return selected ? back : QColor::fromRgb(kButtonFace);
    if (selected) {
        return (styleBits_ & kHighlightSelected) ? Lighter(QColor::fromRgb(kSelectedBase), 1.9)
                                                 : back;
    }
    return Darker(back, 0.9);
}

QColor MainTabStrip::TabEndColour(bool selected) const {
    return selected ? QColor::fromRgb(kButtonFace) : Darker(BackColour(), 0.7);
}

QColor MainTabStrip::TabTextColour(bool selected) const {
    // The strip is light whatever the program's palette: the caption of the
    // selected tab is the window text of a light scheme.
    if (selected || !(styleBits_ & kColoured)) return QColor::fromRgb(kWindowText);
    return Darker(BackColour(), 0.1);
}

void MainTabStrip::DrawMainBorder(QPainter& painter, const QRect& frame) {
    const QColor tab = TabColour(true);
    const QColor light = Lighter(tab, 1.5);
    const QColor dark = Darker(tab, 0.75);
    const QRect r = frame.adjusted(0, 0, -1, -1);
    painter.setPen(light);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(dark);
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.drawLine(r.bottomLeft(), r.bottomRight());
}

void MainTabStrip::DrawItem(QPainter& painter, int index, const QRect& rect, bool selected) {
    const QColor top = TabColour(selected);
    if (styleBits_ & kGradient) {
        // Bands two pixels high from the tab colour down to the end colour.
        const QColor bottom = TabEndColour(selected);
        const int rows = std::max(1, rect.height());
        for (int y = 0; y < rect.height(); y += 2) {
            const double t = static_cast<double>(y) / rows;
            const QColor band(top.red() + static_cast<int>((bottom.red() - top.red()) * t),
                              top.green() + static_cast<int>((bottom.green() - top.green()) * t),
                              top.blue() + static_cast<int>((bottom.blue() - top.blue()) * t));
            painter.fillRect(
                QRect(rect.left(), rect.top() + y, rect.width(), std::min(2, rect.height() - y)),
                band);
        }
    } else {
        painter.fillRect(rect, top);
    }

    QRect content = rect.adjusted(3, 0, -3, 0);
    const Tab& tab = TabAtIndex(index);
    if (tab.image >= 0 && tab.image < Images().size()) {
        painter.drawPixmap(content.left(), rect.top() + 3 + (selected ? 1 : 0),
                           Images().at(tab.image));
        content.setLeft(content.left() + 19);
    }
    painter.setPen(TabTextColour(selected));
    painter.setFont(font());
    const QString text =
        fontMetrics().elidedText(tab.text, Qt::ElideRight, content.width(), Qt::TextSingleLine);
    // The selected tab reaches two pixels lower: its caption stays centred on
    // the same row as the others.
    const QRect textRect = selected ? content.adjusted(0, 1, 0, -2) : content.adjusted(0, 0, 0, 0);
    painter.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text);
}

void MainTabStrip::DrawItemBorder(QPainter& painter, int, const QRect& rect, bool selected) {
    const QColor tab = TabColour(selected);
    const QColor light = Lighter(tab, 1.5);
    const QColor dark = Darker(tab, 0.75);
    const QRect r = rect.adjusted(0, 0, -1, -1);
    if (selected || (styleBits_ & kBackTabs)) {
        painter.setPen(light);
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.drawLine(r.topLeft(), r.topRight());
        painter.setPen(dark);
        painter.drawLine(r.topRight(), r.bottomRight());
        return;
    }
    // Tabs behind the selected one are only separated by thin lines.
    painter.setPen(dark);
    painter.drawLine(r.topRight() + QPoint(0, 2), r.bottomRight() - QPoint(0, 2));
}

}  // namespace orv

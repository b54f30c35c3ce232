// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/DialogUnits.h"

#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace orv {
namespace {

// a x b / c rounded to the nearest integer, halves away from zero.
int ScaleRounded(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(product >= 0 ? (product + half) / c : (product - half) / c);
}

}  // namespace

QFont DialogUnits::Font() {
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    return font;
}

QSize DialogUnits::BaseUnits() {
    // Measured once: the font does not change while the program runs.
    static const QSize units = [] {
        const QFontMetrics metrics(Font());
        const int letters = metrics.horizontalAdvance(
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        return QSize((letters / 26 + 1) / 2, metrics.height());
    }();
    return units;
}

int DialogUnits::X(int units) {
    return ScaleRounded(units, BaseUnits().width(), 4);
}

int DialogUnits::Y(int units) {
    return ScaleRounded(units, BaseUnits().height(), 8);
}

QSize DialogUnits::ToPixels(QSize units) {
    return {X(units.width()), Y(units.height())};
}

QRect DialogUnits::ToPixels(const QRect& units) {
    // The edges are converted, not the size, so that controls that touch in
    // dialog units still touch in pixels.
    const int left = X(units.x());
    const int top = Y(units.y());
    return {left, top, X(units.x() + units.width()) - left, Y(units.y() + units.height()) - top};
}

}  // namespace orv

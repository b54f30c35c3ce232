// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/ControlStyle.h"

#include <QApplication>

namespace orv {

// The order of the state rules matters: hover, focus and disabled selectors weigh the same, so the
// last match wins, and a focused field under the mouse keeps the #34b4e4 border rather than the
// hover one. The combo box's drop-down list is a separate view and needs its own rule for its
// colours.
QString ControlStyle::Sheet() {
    // A numeric edit's class is orv::NumEdit, written orv--NumEdit in a sheet.
    return QStringLiteral(
        "orv--NumEdit { background: #14171b; color: #e6eaee; border: 1px solid #3a414a;"
        " border-radius: 2px; padding: 0px 1px; selection-background-color: #34b4e4;"
        " selection-color: #0b0d10; }"
        "orv--NumEdit:hover { border-color: #56606b; }"
        "orv--NumEdit:focus { border-color: #34b4e4; }"
        "orv--NumEdit:disabled { background: #1c1f24; color: #5d646c; border-color: #2c3138; }"
        "QComboBox#EqBandType { background: #14171b; color: #e6eaee; border: 1px solid #3a414a;"
        " border-radius: 2px; padding: 0px 0px 0px 3px; }"
        "QComboBox#EqBandType:hover { border-color: #56606b; }"
        "QComboBox#EqBandType:focus { border-color: #34b4e4; }"
        "QComboBox#EqBandType:disabled { background: #1c1f24; color: #5d646c;"
        " border-color: #2c3138; }"
        "QComboBox#EqBandType QAbstractItemView { background: #14171b; color: #e6eaee;"
        " selection-background-color: #34b4e4; selection-color: #0b0d10;"
        " border: 1px solid #3a414a; }");
}

// Replaces the application's whole sheet instead of adding to it, so rules set earlier through
// setStyleSheet are lost.
void ControlStyle::Install(QApplication& app) {
    app.setStyleSheet(Sheet());
}

}  // namespace orv

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's one style sheet: the look of the numeric edits and of the
// band strips' type lists (the combo boxes named "EqBandType"), dark fields
// with a thin border that lights on hover and focus, drawn the same in every
// window. It is installed once on the application, never on a widget: a style
// sheet of its own makes each widget parse it and keep a style of its own,
// which made building a page several times slower and larger. Everything else
// keeps the application's style (Fusion with the program's palette).

#include <QString>

class QApplication;

namespace orv {

class ControlStyle {
public:
    static QString Sheet();
    // Sets the sheet on the application.
    static void Install(QApplication& app);
};

}  // namespace orv

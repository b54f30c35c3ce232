// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's look beyond the owner-drawn controls: the Fusion style with a
// dark palette that matches the artwork's panel, so that drop-down lists,
// scroll bars, message boxes and the progress window sit well beside them,
// and the application's style sheet of the edits (ControlStyle).

class QApplication;

namespace orv {

class AppStyle {
public:
    static void Apply(QApplication& app);
};

}  // namespace orv

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What screen readers and UI-automation tools see of the owner-drawn
// controls: a bitmap slider is a slider with its position as value and its
// range, a value label is static text whose value is the text it shows, a
// level meter is an indicator whose value is the number of lit level
// segments. Names come from the pages (each control's caption in the current
// language, set as its accessible name).

namespace orv {

namespace ControlAccessibility {

// Makes the interfaces known to Qt's accessibility; the controls call it
// when they are made, and only the first call does anything.
void Install();

}  // namespace ControlAccessibility

}  // namespace orv

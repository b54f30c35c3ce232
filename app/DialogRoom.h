// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every dialog fits the screen it opens on, a 1280 x 720 screen and a dense
// one at twice the scale (640 x 360 in the toolkit's pixels) included: its
// room is the screen's available area less a window frame, it never grows
// past it, and a dialog whose content wants more is made smaller and scrolls
// (its table, its long message) instead of running past its buttons.

#include <QSize>

class QWidget;

namespace orv {

// The room for a dialog of `parent` (or of the primary screen): the
// available area of its screen less the frame a desktop puts around a window.
QSize DialogRoom(const QWidget* parent);

// Limits `dialog` to `room` and gives it the size it asks for (its size hint,
// at least `wanted`) within it. The layout's height for that width counts, so
// wrapped texts keep their lines.
void FitDialog(QWidget& dialog, QSize room, QSize wanted = {});

}  // namespace orv

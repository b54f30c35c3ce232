// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The colours of the program's artwork, written once: the control pictures
// that orv-make-artwork draws into resources/artwork/ and the pictures drawn
// at run time (the system page's meter panel) take them from here, so a
// scale drawn live matches the sliders' scales beside it.

#include <QColor>

namespace orv::palette {

// The dark panel the controls sit on: its edge, its face, the top of a tray
// and the well of a meter or slot.
inline const QColor kEdge(0x0b, 0x0d, 0x10);
inline const QColor kFace(0x15, 0x18, 0x1c);
inline const QColor kTrayTop(0x1c, 0x20, 0x25);
inline const QColor kWell(0x0e, 0x10, 0x13);
// Scale marks, minor and major.
inline const QColor kTick(0x48, 0x50, 0x5a);
inline const QColor kTickMajor(0x6a, 0x74, 0x80);
// Ink: scale numbers, captions, small labels.
inline const QColor kScaleInk(0x9a, 0xa4, 0xae);
inline const QColor kCaptionInk(0xd6, 0xdc, 0xe2);
inline const QColor kLabelInk(0x8c, 0x96, 0xa0);
// The accent of lit parts, and the amber of warnings.
inline const QColor kAccent(0x34, 0xb4, 0xe4);
inline const QColor kAccentLight(0x6f, 0xd6, 0xf6);
inline const QColor kAccentDeep(0x16, 0x78, 0xa8);
inline const QColor kAmber(0xff, 0xae, 0x2a);

}  // namespace orv::palette

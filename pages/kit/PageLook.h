// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The look every page gives itself: the dialog font the layouts are measured
// in and the dark panel the artwork is drawn for, with captions that read on
// it (also greyed). The rest of the palette (lists, edits) is the program's.

#include <QColor>

class QWidget;

namespace orv {

class PageLook {
public:
    static QColor CaptionColour();
    static QColor DisabledColour();
    // Font, panel background and caption colours of a page.
    static void Apply(QWidget& page);
};

}  // namespace orv

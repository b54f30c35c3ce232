// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A control that a EqFilter keeps in step while the filter is dragged on the EQ
// graph: the band strip's gain slider follows a dragged band's raw gain, a
// crossover's control its frequency index. The view layer implements it.

namespace orv {

class DragNotify {
public:
    virtual ~DragNotify() = default;
    // A band: the new raw gain (0..180). A crossover: the new frequency index.
    virtual void FilterDragged(int value) = 0;
};

}  // namespace orv

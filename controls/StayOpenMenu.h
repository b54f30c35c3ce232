// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A pop-up menu whose checkable items are ticked and unticked without the
// menu closing, so several of them can be chosen in one visit (with the
// mouse, or Return / Enter / Space on the highlighted item). Any other item
// closes it as a menu does.

#include <QMenu>

namespace orv {

class StayOpenMenu : public QMenu {
    Q_OBJECT

public:
    using QMenu::QMenu;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace orv

// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/StayOpenMenu.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace orv {

void StayOpenMenu::mouseReleaseEvent(QMouseEvent* event) {
    QAction* action = actionAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && action && action->isCheckable() &&
        action->isEnabled()) {
        action->trigger();
        event->accept();
        return;
    }
    QMenu::mouseReleaseEvent(event);
}

void StayOpenMenu::keyPressEvent(QKeyEvent* event) {
    QAction* action = activeAction();
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && action &&
        action->isCheckable() && action->isEnabled()) {
        action->trigger();
        event->accept();
        return;
    }
    QMenu::keyPressEvent(event);
}

}  // namespace orv

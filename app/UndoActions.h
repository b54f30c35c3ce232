// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Undo and redo in the main window: Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y, and the
// two entries of the context menu, whose texts name the step ("Undo
// music-a.eq.3.gain") or say why there is nothing to take back. A step is
// written back under linkLock, so the change detection sees it whole, and
// the shown page is refreshed afterwards.

#include <QString>
#include <functional>
#include <mutex>

#include "history/EditHistory.h"

class QMenu;
class QWidget;

namespace orv {

class UndoActions {
public:
    struct Owner {
        std::function<bool()> uiChinese;
        // The image changed: refresh the shown page.
        std::function<void()> refresh;
        // Before a step is taken back or made again: a tuning still being
        // switched in is written whole first, as it is the step to take back
        // and nothing of it may land afterwards.
        std::function<void()> finishSwitch;
    };

    // Installs the keys on `window`.
    UndoActions(EditHistory& history, std::recursive_mutex& linkLock, QWidget& window, Owner owner);

    // The last gesture taken back or made again; false when there was none.
    bool Undo();
    bool Redo();
    // The context menu's texts. Asking ends the gesture going on (the menu's
    // own press has done so already).
    QString UndoText();
    QString RedoText();
    // The two entries, enabled when there is something to do.
    void AddMenuItems(QMenu& menu);

private:
    QString Text(const char* chinese, const char* english) const;

    EditHistory& history_;
    std::recursive_mutex& linkLock_;
    QWidget& window_;
    Owner owner_;
};

}  // namespace orv

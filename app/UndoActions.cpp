// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/UndoActions.h"

#include <QKeySequence>
#include <QMenu>
#include <QShortcut>
#include <QWidget>

namespace orv {

// Binds the steps of an EditHistory to keys and menu entries. Undo and Redo take the same path: a
// switch under way is finished, the history steps under linkLock, and the page is refreshed only
// if a step was made. The menu texts first close the running gesture with Mark, then ask the
// history what to name. uiChinese and refresh must be set, while finishSwitch may be left out. The
// key handlers use this object with the window as their context, so it has to last as long as the
// window delivers keys.
UndoActions::UndoActions(EditHistory& history, std::recursive_mutex& linkLock, QWidget& window,
                         Owner owner)
    : history_(history), linkLock_(linkLock), window_(window), owner_(std::move(owner)) {
    QObject::connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), &window_),
                     &QShortcut::activated, &window_, [this] { Undo(); });
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        QObject::connect(new QShortcut(keys, &window_), &QShortcut::activated, &window_,
                         [this] { Redo(); });
}

QString UndoActions::Text(const char* chinese, const char* english) const {
    return QString::fromUtf8(owner_.uiChinese() ? chinese : english);
}

bool UndoActions::Undo() {
    if (owner_.finishSwitch) owner_.finishSwitch();
    bool done = false;
    {
        // The change detection sees the step whole, never half written back.
        std::lock_guard lock(linkLock_);
        done = history_.Undo();
    }
    // Runs after the lock's scope has ended, so linkLock is not held by this call while the page
    // is refreshed.
    if (done) owner_.refresh();
    return done;
}

bool UndoActions::Redo() {
    if (owner_.finishSwitch) owner_.finishSwitch();
    bool done = false;
    {
        std::lock_guard lock(linkLock_);
        done = history_.Redo();
    }
    if (done) owner_.refresh();
    return done;
}

QString UndoActions::UndoText() {
    history_.Mark();  // the gesture going on is the step to name
    if (history_.CanUndo())
        return Text("撤销 ", "Undo ") + QString::fromStdString(history_.UndoName(owner_.uiChinese()));
    switch (history_.EmptyBecause()) {
        case HistoryBarrier::ReadBack:
            return Text("撤销（读回处理器数据后无可撤销）",
                        "Undo (nothing since the processor's values were read back)");
        case HistoryBarrier::Recall:
            return Text("撤销（调用模式后无可撤销）", "Undo (nothing since the mode was recalled)");
        case HistoryBarrier::Store:
            return Text("撤销（存储模式后无可撤销）", "Undo (nothing since the mode was stored)");
        case HistoryBarrier::None:
            break;
    }
    return Text("撤销（无可撤销）", "Undo (nothing to undo)");
}

QString UndoActions::RedoText() {
    history_.Mark();
    if (history_.CanRedo())
        return Text("重做 ", "Redo ") + QString::fromStdString(history_.RedoName(owner_.uiChinese()));
    return Text("重做（无可重做）", "Redo (nothing to redo)");
}

void UndoActions::AddMenuItems(QMenu& menu) {
    // UndoText runs before CanUndo is asked, so its Mark has already closed the gesture and the
    // text and the enabled state describe the same history.
    menu.addAction(UndoText() + QStringLiteral("\tCtrl+Z"), &window_, [this] { Undo(); })
        ->setEnabled(history_.CanUndo());
    menu.addAction(RedoText() + QStringLiteral("\tCtrl+Y"), &window_, [this] { Redo(); })
        ->setEnabled(history_.CanRedo());
}

}  // namespace orv

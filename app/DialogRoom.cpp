// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DialogRoom.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace orv {
namespace {

// A title bar and the frame's edges, as desktops draw them.
constexpr QSize kFrame{16, 48};

}  // namespace

// Works out how large a dialog may be and sizes it within that. DialogRoom supplies the limit and
// FitDialog applies it. An available area of 640 x 360 leaves 624 x 312, and the result never
// drops below 200 x 120.
QSize DialogRoom(const QWidget* parent) {
    QScreen* screen =
        parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize(1280, 720);
    return (available - kFrame).expandedTo(QSize(200, 120));
}

void FitDialog(QWidget& dialog, QSize room, QSize wanted) {
    dialog.setMaximumSize(room);
    // A minimum larger than the room would keep the dialog from shrinking into it.
    dialog.setMinimumSize(dialog.minimumSize().boundedTo(room));
    // The width is settled first, because the height of wrapped text depends on it.
    const int width = std::min(std::max(dialog.sizeHint().width(), wanted.width()), room.width());
    int height = std::max(dialog.sizeHint().height(), wanted.height());
    if (QLayout* layout = dialog.layout(); layout && layout->hasHeightForWidth())
        height = std::max(height, layout->totalHeightForWidth(width));
    dialog.resize(width, std::min(height, room.height()));
}

}  // namespace orv

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The surface the main window's controls sit on, the window's background
// picture 167: a top bar that holds the master-volume bar, the mode selector,
// the status display and the two buttons, each group on a recessed well, over
// the panel colour of the pages. The picture is drawn for the window's size
// in pixels (which follows the dialog font) rather than loaded; a loaded
// bitmap 167 takes its place when the artwork has one. The bar is drawn once
// for the canvas's width and kept as a picture (Artwork::Drawn). The canvas
// has the window's dialog size and moves as a whole when a small screen
// scrolls.

#include <QRect>
#include <QString>
#include <QWidget>
#include <vector>

namespace orv {

class BackgroundCanvas : public QWidget {
public:
    static constexpr int kBitmapId = 167;

    // `barHeight`: height of the top bar in pixels; `wells`: the rectangles
    // (pixels) of the recessed groups on it; `display`: the status display.
    BackgroundCanvas(int barHeight, std::vector<QRect> wells, QRect display,
                     QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawBar(QPainter& painter) const;

    int barHeight_;
    std::vector<QRect> wells_;
    QRect display_;
    QString barKey_;
};

}  // namespace orv

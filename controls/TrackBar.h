// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A horizontal trackbar with a tick at every position, drawn for the dark
// panel: a channel, the ticks below it and a thumb. Pressing anywhere moves
// the thumb to the nearest position (the ranges are short, a few steps), a
// drag follows the pointer, the arrow keys, Page Up / Page Down, Home / End
// and the wheel step as in any slider. Every change of the value, by the user
// or the program, is reported with valueChanged; a program that moves it
// silently blocks the signals.

#include <QSlider>

class QPainter;

namespace orv {

class TrackBar : public QSlider {
    Q_OBJECT

public:
    static constexpr int kThumbWidth = 12;

    explicit TrackBar(QWidget* parent = nullptr);

    // The x of a value's thumb centre, and the value nearest to an x.
    int CentreOf(int value) const;
    int ValueAt(int x) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int ChannelY() const;
    int ThumbHeight() const;
    // The channel and the tick marks, everything but the thumb.
    void DrawChannel(QPainter& painter) const;
    bool hover_ = false;
};

}  // namespace orv

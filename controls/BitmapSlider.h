// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The slider of every page: a channel bitmap with a thumb bitmap that moves in
// whole steps between a minimum and a maximum. It tells its parent about every
// change with two posted notifications (queued signals): sliderTrack while the
// thumb is dragged or the channel is pressed, sliderSet when a drag ends and
// after a key or a wheel step. Horizontal unless made vertical; a vertical
// slider's position grows downwards.
//
// Keys: Up / Down step toward the top / bottom of a vertical slider and the
// right / left end of a horizontal one, which Right / Left step too; Page Up
// / Page Down take the page step the same ways; Home / End go to the
// minimum / maximum. Each key posts sliderSet, as the end of a drag does.

#include <QBasicTimer>
#include <QColor>
#include <QPointer>
#include <QWidget>

namespace orv {

class NumEdit;

class BitmapSlider : public QWidget {
    Q_OBJECT

public:
    explicit BitmapSlider(QWidget* parent = nullptr, int id = 0);

    // The ring around the thumb of a focused slider (the accent of the artwork).
    static constexpr QRgb kFocusMark = 0x34B4E4;

    void SetId(int id) { id_ = id; }
    int Id() const { return id_; }

    // Channel bitmaps by resource number (active may be 0: then the whole
    // channel uses the normal bitmap). The control takes the channel's size.
    // Returns false when a bitmap cannot be loaded; that bitmap is then absent.
    // `transparent` draws pixels of `maskColour` as see-through.
    bool SetChannelBitmaps(int normal, int active, bool transparent = false,
                           QColor maskColour = QColor());
    // Thumb bitmaps (active may be 0); shown while dragging or focused.
    bool SetThumbBitmaps(int normal, int active, bool transparent = false,
                         QColor maskColour = QColor());
    void SetMargins(int left, int top, int right, int bottom);

    // Sets both bounds and moves the position to the minimum.
    void SetRange(int min, int max, bool redraw = true);
    void SetMin(int min, bool redraw = true);
    void SetMax(int max, bool redraw = true);
    int GetMin() const { return min_; }
    int GetMax() const { return max_; }

    // Position clamped to the range; no notification.
    void SetPos(int pos);
    int GetPos() const { return pos_; }
    // Moves to `pos` as a key does (an assistive tool setting the value):
    // clamped, and sliderSet posted. A disabled slider does not move.
    void StepTo(int pos);
    // For sliders whose top (or left) end is the maximum: pos = max + min - v.
    void SetPosReversed(int pos);
    int GetPosReversed() const { return max_ + min_ - pos_; }
    // Logarithmic frequency position on the range 0..240 (20 Hz .. 20 kHz).
    void SetFrequency(double hz);

    void SetPageSize(int size) { pageSize_ = size; }
    int GetPageSize() const { return pageSize_; }
    void SetVertical(bool vertical);
    bool IsVertical() const { return vertical_; }
    // The numeric edit that belongs with this slider on its page; the slider
    // only keeps it for the page.
    void SetBuddy(NumEdit* edit) { buddy_ = edit; }
    NumEdit* GetBuddy() const { return buddy_; }
    // The label or edit whose text shows this slider's value (the buddy when
    // there is one); what assistive tools read as the slider's value.
    void SetValueDisplay(QWidget* display) { valueDisplay_ = display; }
    QWidget* ValueDisplay() const;

    // Disabling ends a drag; the release that follows is ignored.
    void Enable(bool enable);
    bool IsSliderEnabled() const { return isEnabled(); }

    // Shows the thumb focused (or not) without taking the keyboard focus: a
    // paired numeric edit does this while it has the focus.
    void ShowFocused(bool focused);
    bool IsFocused() const { return focused_; }
    bool IsDragging() const { return dragging_; }

    // Geometry along the slider's axis, in logical pixels.
    int PixelOfPosition(int pos) const;
    int PositionOfPixel(int pixel) const;
    int ThumbCentre() const { return PixelOfPosition(pos_); }

    QSize sizeHint() const override;

signals:
    // WM_SLIDER_TRACK: the position changed during a drag or a channel press.
    void sliderTrack(int id, int pos);
    // WM_SLIDER_SET: a drag ended, a key or a wheel step set the position.
    void sliderSet(int id, int pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Picture {
        int id = 0;
        bool transparent = false;
        QColor mask;
    };

    static constexpr int kDragTimerMs = 50;
    static constexpr int kWheelNotch = 120;

    QPixmap Pixmap(const Picture& picture) const;
    int Along(QPointF point) const;
    int Length() const;
    void DrawFocusMark(QPainter& painter, const QRect& thumb) const;
    int ThumbLength() const;
    int LowMargin() const;
    int HighMargin() const;
    int LowEnd() const;
    int HighEnd() const;
    int ClampToTravel(int pixel) const;
    void PostTrack();
    void PostSet();
    void EndDrag();

    int id_ = 0;
    int min_ = 0;
    int max_ = 100;
    int pos_ = 0;
    int pageSize_ = 20;
    bool vertical_ = false;
    bool focused_ = false;
    bool dragging_ = false;
    bool moved_ = false;
    int grabOffset_ = 0;
    short wheelSum_ = 0;
    int marginLeft_ = 0, marginTop_ = 0, marginRight_ = 0, marginBottom_ = 0;
    Picture channel_, channelActive_, thumb_, thumbActive_;
    QSize channelSize_, thumbSize_;
    NumEdit* buddy_ = nullptr;
    QPointer<QWidget> valueDisplay_;
    QBasicTimer dragTimer_;
};

}  // namespace orv

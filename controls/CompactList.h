// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The closed drop-down lists of the pages: the window style's list with a
// narrow arrow, so that the longest item of a list (a slope such as
// "12dB Butuerworth") shows whole in the width the page gives the list.
//
// The list paints itself through a style that lays out the arrow and the
// text anew, but keeps the application's style as its own: a style set on a
// list makes it build its drop-down at once (and, under an application style
// sheet, a style of its own for each list), where the toolkit otherwise
// builds the drop-down when it is first opened.

#include <QComboBox>
#include <QRect>

namespace orv {

class CompactList : public QComboBox {
    Q_OBJECT

public:
    // The arrow's width in pixels.
    static constexpr int kArrowWidth = 13;

    // The drop-down shows up to `visibleItems` items.
    explicit CompactList(QWidget* parent = nullptr, int visibleItems = 13);

    // Where the current item is written, beside the narrow arrow.
    QRect TextField() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace orv

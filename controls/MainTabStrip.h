// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's tab strip: flat tabs filled with a colour gradient, an
// optional image per tab and captions shortened with an ellipsis. How the
// tabs look is chosen by style bits shared by every strip of the program.

#include "controls/TabStrip.h"

namespace orv {

class MainTabStrip : public TabStrip {
    Q_OBJECT

public:
    enum StyleBit {
        kFlat = 1,
        kColoured = 2,
        kHighlightSelected = 4,
        kGradient = 8,
        kBackTabs = 16,
    };
    static constexpr int kAllStyles = 31;
    // The system button face the light strip is drawn against.
    static constexpr QRgb kButtonFace = 0xF0F0F0;
    static constexpr QRgb kWindowText = 0x000000;
    // The face a highlighted selected tab is lightened from.
    static constexpr QRgb kSelectedBase = 0xE6E6E6;

    explicit MainTabStrip(QWidget* parent = nullptr, int id = 0);

    // Process-wide: the bits become `bits` when enabled, else none.
    static void SetStyleBits(bool enable, int bits);
    static int StyleBits();

    // Tab face colours: where the fill starts (top) and ends (bottom), and the
    // caption colour.
    QColor TabColour(bool selected) const override;
    QColor TabEndColour(bool selected) const;
    QColor TabTextColour(bool selected) const;

protected:
    void DrawMainBorder(QPainter& painter, const QRect& frame) override;
    void DrawItem(QPainter& painter, int index, const QRect& rect, bool selected) override;
    void DrawItemBorder(QPainter& painter, int index, const QRect& rect, bool selected) override;

private:
    static int styleBits_;
};

}  // namespace orv

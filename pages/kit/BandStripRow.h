// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The row of band strips at the top of a channel page: a fixed number of
// BandStrip strips side by side, scrolled over the bands of the shown curve. It
// keeps the first band shown and the strip whose number is red (the band
// last edited in a strip), and turns the graph's band picks into scrolling.

#include <QColor>
#include <QPoint>
#include <optional>
#include <vector>

#include "dsp/CurveKind.h"

class QWidget;

namespace orv {

class EqGraph;
class CurveModels;
class BandStrip;
class FrameClock;

class BandStripRow {
public:
    static constexpr QRgb kHighlight = 0xFF0000;

    // Creates `strips` strips as children of `page`, strip i at pixel
    // origin + (i x step, 0), each bound to the graph and to band i of `kind`,
    // their sliders following a drag once per frame of `frames`.
    BandStripRow(QWidget& page, EqGraph& graph, CurveModels& models, FrameClock& frames,
                 CurveKind kind, int strips, QPoint origin, int step);

    int Count() const { return static_cast<int>(strips_.size()); }
    BandStrip* Strip(int i) const { return strips_.at(static_cast<std::size_t>(i)); }
    int FirstBand() const { return first_; }
    int LastBand() const { return first_ + Count() - 1; }
    // The strip whose number is red, -1 for none.
    int HighlightedStrip() const { return highlighted_; }

    // Every strip to the curve of `kind`, re-read from its band.
    void SetKind(CurveKind kind);
    // Strip i shows band first + i; the red number goes back to normal.
    void ScrollTo(int first);
    // The shown bands again (after their records were replaced).
    void Repoint();
    void RefreshAll();
    // The number of the strip showing `band` turns red, the previous red one
    // back to normal; nothing when the band is not shown.
    void HighlightBand(int band);
    void ClearHighlight();
    // The first band that shows `band` with the fewest scrolled steps from
    // the start: 0 while it is among the first strips, else band - count + 1.
    int FirstBandShowing(int band) const;
    bool Shows(int band) const { return band >= first_ && band <= LastBand(); }

    // Tab in the strips goes along a row, to the next band's same field; past
    // the last band to the first band's next field, past the last field out
    // of the strips (Shift+Tab the other way round).
    static constexpr int kFields = 5;  // type, gain slider, gain, frequency, Q
    static QWidget* Field(const BandStrip& strip, int field);
    struct TabTarget {
        int band = 0;
        int field = 0;  // -1 or kFields: out of the strips
        bool Leaves() const { return field < 0 || field >= kFields; }
    };
    // Where Tab (next) or Shift+Tab goes from `focused` over `bands` bands;
    // nothing when `focused` is none of the strips' fields.
    std::optional<TabTarget> TabFrom(const QWidget* focused, bool next, int bands) const;

private:
    void SetStripHighlight(int strip, bool on);

    std::vector<BandStrip*> strips_;
    int first_ = 0;
    int highlighted_ = -1;
};

}  // namespace orv

// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/kit/BandStripRow.h"

#include <QComboBox>
#include <QWidget>

#include "controls/BitmapSlider.h"
#include "controls/NumEdit.h"
#include "eqview/BandStrip.h"
#include "eqview/EqGraph.h"
#include "pages/kit/PageLook.h"

namespace orv {

// Shows a window of strips over a longer run of bands: strip i shows band first_ + i. Scrolling
// moves first_ and points the strips at their new bands, while the highlight is kept as a strip
// index, not a band. Callers therefore scroll first and highlight afterwards, because ScrollTo
// clears the highlight and HighlightBand ignores a band outside the window.
BandStripRow::BandStripRow(QWidget& page, EqGraph& graph, CurveModels& models, FrameClock& frames,
                           CurveKind kind, int strips, QPoint origin, int step) {
    for (int i = 0; i < strips; ++i) {
        // The page owns the strip as its Qt parent; strips_ only points to it.
        auto* strip = new BandStrip(models, &page);
        strip->SetGraph(&graph);
        strip->SetFrameClock(&frames);
        strip->move(origin + QPoint(i * step, 0));
        strip->show();
        strip->SetKind(kind, false);
        strip->SetBand(i);
        strip->SetNumberColor(PageLook::CaptionColour());
        strips_.push_back(strip);
    }
}

void BandStripRow::SetKind(CurveKind kind) {
    for (BandStrip* strip : strips_) strip->SetKind(kind, true);
}

// `first` is taken as given, so the caller keeps it within the curve's bands.
void BandStripRow::ScrollTo(int first) {
    first_ = first;
    ClearHighlight();
    Repoint();
}

void BandStripRow::Repoint() {
    for (int i = 0; i < Count(); ++i) Strip(i)->SetBand(first_ + i);
}

void BandStripRow::RefreshAll() {
    for (BandStrip* strip : strips_) strip->Refresh();
}

void BandStripRow::SetStripHighlight(int strip, bool on) {
    // Accepts -1, the "none" value of highlighted_, so callers need not test for it.
    if (strip < 0 || strip >= Count()) return;
    Strip(strip)->SetNumberColor(on ? QColor::fromRgb(kHighlight) : PageLook::CaptionColour());
}

// With first_ at 3, band 5 lights strip 2.
void BandStripRow::HighlightBand(int band) {
    if (!Shows(band)) return;
    const int strip = band - first_;
    if (strip == highlighted_) return;
    SetStripHighlight(highlighted_, false);
    SetStripHighlight(strip, true);
    highlighted_ = strip;
}

void BandStripRow::ClearHighlight() {
    SetStripHighlight(highlighted_, false);
    highlighted_ = -1;
}

// With 10 strips, band 4 gives 0, and band 12 gives 3, which shows bands 3 to 12.
int BandStripRow::FirstBandShowing(int band) const {
    return band < Count() ? 0 : band - Count() + 1;
}

QWidget* BandStripRow::Field(const BandStrip& strip, int field) {
    switch (field) {
        case 0:
            return strip.TypeList();
        case 1:
            return strip.GainSlider();
        case 2:
            return strip.GainEdit();
        case 3:
            return strip.FreqEdit();
        default:
            return strip.QEdit();
    }
}

std::optional<BandStripRow::TabTarget> BandStripRow::TabFrom(const QWidget* focused, bool next,
                                                             int bands) const {
    for (int i = 0; i < Count(); ++i) {
        int field = -1;
        for (int f = 0; f < kFields; ++f)
            if (Field(*Strip(i), f) == focused) field = f;
        if (field < 0) continue;
        // With 31 bands, Tab from the gain slider (field 1) of band 30 reaches 31 and wraps to
        // band 0, field 2. Shift+Tab from the type list of band 0 gives band 30, field -1, which
        // leaves the strips. The target band may lie outside the window.
        int band = FirstBand() + i + (next ? 1 : -1);
        if (band >= bands) {
            band = 0;
            ++field;
        } else if (band < 0) {
            band = bands - 1;
            --field;
        }
        return TabTarget{band, field};
    }
    return std::nullopt;
}

}  // namespace orv

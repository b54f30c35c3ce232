// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/kit/BandStripRow.h"

#include <QWidget>

#include "eqview/BandStrip.h"
#include "eqview/EqGraph.h"
#include "pages/kit/PageLook.h"

namespace orv {

BandStripRow::BandStripRow(QWidget& page, EqGraph& graph, CurveModels& models, CurveKind kind,
                           int strips, QPoint origin, int step) {
    for (int i = 0; i < strips; ++i) {
        auto* strip = new BandStrip(models, &page);
        strip->SetGraph(&graph);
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
    if (strip < 0 || strip >= Count()) return;
    Strip(strip)->SetNumberColor(on ? QColor::fromRgb(kHighlight) : PageLook::CaptionColour());
}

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

int BandStripRow::FirstBandShowing(int band) const {
    return band < Count() ? 0 : band - Count() + 1;
}

}  // namespace orv

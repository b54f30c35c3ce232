// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dynamic-EQ page: the three compressor-driven EQ bands of a music
// channel (left = music A, right = music B). Each band is a column: its type,
// frequency, gain (edit and vertical slider) and Q, edited through the band's
// filter of the channel's dynamic-EQ curve, and its compressor (threshold,
// attack, release, ratio), whose bytes the sliders write directly. The graph
// shows the channel's dynamic-EQ curve; its band points drag.
//
// Sync is the music channels' link flag, the same one the music page's sync
// button sets. While it is set the page shows and edits music A only and the
// channel buttons are disabled; turning it off makes music B a copy of music
// A (image and sent copy, B's curves rebuilt) and shows music A.

#include <span>

#include "dsp/ByteArea.h"
#include "dsp/CurveKind.h"
#include "pages/kit/BandBinder.h"
#include "pages/kit/BoundPage.h"

namespace orv {

class CurveModel;
class GraphReports;
class EqGraph;

class DynamicEqPage : public BoundPage {
public:
    static constexpr int kBands = 3;
    // The two channels' dynamic-EQ curves (also their EQ sections).
    static constexpr CurveKind kCurveA = CurveKind::DynamicEqA;
    static constexpr CurveKind kCurveB = CurveKind::DynamicEqB;

    static constexpr int kSyncButton = 1064;
    static constexpr int kLeftButton = 1065;
    static constexpr int kRightButton = 1066;
    static constexpr int kResetButton = 1067;
    static constexpr int kBypassButton = 1068;  // kept hidden; it has no action
    static constexpr int kGraph = 1308;

    // The ids of band n's controls are these plus n.
    static constexpr int kBandNumber = 2020;
    static constexpr int kFreqEdit = 2030;
    static constexpr int kTypeList = 2040;
    static constexpr int kGainEdit = 2050;
    static constexpr int kQEdit = 2060;
    static constexpr int kGainSlider = 2070;
    static constexpr int kThresholdCaption = 2080;
    static constexpr int kThresholdLabel = 2090;
    static constexpr int kThresholdSlider = 2100;
    static constexpr int kAttackCaption = 2110;
    static constexpr int kAttackLabel = 2120;
    static constexpr int kAttackSlider = 2130;
    static constexpr int kReleaseCaption = 2140;
    static constexpr int kReleaseLabel = 2150;
    static constexpr int kReleaseSlider = 2160;
    static constexpr int kRatioCaption = 2170;
    static constexpr int kRatioLabel = 2180;
    static constexpr int kRatioSlider = 2190;
    static constexpr int kTypeCaption = 2200;
    static constexpr int kFreqCaption = 2210;
    static constexpr int kGainCaption = 2220;
    static constexpr int kQCaption = 2230;

    explicit DynamicEqPage(PageOwner& owner, QWidget* parent = nullptr);

    void Refresh() override;

    // The channel shown, as its curve kind (kCurveA or kCurveB).
    CurveKind Channel() const { return deqCurve_; }
    bool ShowsB() const { return deqCurve_ == kCurveB; }
    bool Linked() const;
    // The block the compressor controls read and write, and the curve whose
    // filters the band controls edit: music A's while linked.
    ByteArea SelectedBlock() const;
    CurveModel* SelectedModel() const;
    EqGraph& Graph() const { return *graph_; }

    static std::span<const ControlRow> ControlTable();
    static std::span<const FieldRow> FieldTable();
    static std::span<const BandRow> BandTable();

protected:
    // The binding table's one area: the selected block.
    ByteArea AreaOf(int area) const override;
    // The band controls, which no binding owns, and the buttons.
    void OnSlider(int id, int pos) override;
    void OnEdit(int id) override;
    void OnList(int id, int index) override;
    void OnButton(int id) override;

private:
    void SelectChannel(CurveKind kind);
    void ToggleSync();
    void ResetEq();
    void ShowLinkButtons(bool linked);
    void GraphPoint(CurveKind kind, int element);

    CurveKind deqCurve_ = kCurveA;
    EqGraph* graph_ = nullptr;
    GraphReports* reports_ = nullptr;  // the graph's reports, shown once per frame in a drag
    BandBinder bands_;
};

}  // namespace orv

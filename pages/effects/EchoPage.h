// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The echo page: one page object edits echo A or echo B, whichever the
// effects tab shows: wet and dry levels with their on/off buttons, the
// high-pass and low-pass filters, pre-delay, right pre-delay, delay, right
// delay, repeat, the seven EQ bands and EQ pass. It draws into the effects
// tab's graph.

#include "pages/effects/EffectChildPage.h"

namespace orv {

class EchoPage : public EffectChildPage {
public:
    static constexpr int kWetButton = 1064;
    static constexpr int kDryButton = 1065;
    static constexpr int kResetButton = 3550;
    static constexpr int kBypassButton = 3551;

    // Control ids. Row captions of the band strips: type, gain, frequency, Q.
    static constexpr int kTypeRowCaption = 1398;
    static constexpr int kGainRowCaption = 1399;
    static constexpr int kFreqRowCaption = 1400;
    static constexpr int kQRowCaption = 1401;
    // Wet and dry levels.
    static constexpr int kWetCaption = 3500;
    static constexpr int kWetLabel = 3501;
    static constexpr int kWetSlider = 3600;
    static constexpr int kDryCaption = 3503;
    static constexpr int kDryLabel = 3504;
    static constexpr int kDrySlider = 3601;
    // High-pass and low-pass.
    static constexpr int kHighPassCaption = 3507;
    static constexpr int kHighPassList = 1025;
    static constexpr int kHighPassEdit = 3508;
    static constexpr int kHighPassSlider = 3602;
    static constexpr int kLowPassCaption = 3510;
    static constexpr int kLowPassList = 3506;
    static constexpr int kLowPassEdit = 3511;
    static constexpr int kLowPassSlider = 3603;
    // The times and the repeat.
    static constexpr int kPreDelayCaption = 3513;
    static constexpr int kPreDelayLabel = 3514;
    static constexpr int kPreDelaySlider = 3604;
    static constexpr int kRightPreDelayCaption = 3516;
    static constexpr int kRightPreDelayLabel = 3517;
    static constexpr int kRightPreDelaySlider = 3605;
    static constexpr int kDelayCaption = 3522;
    static constexpr int kDelayLabel = 3523;
    static constexpr int kDelaySlider = 3607;
    static constexpr int kRightDelayCaption = 3525;
    static constexpr int kRightDelayLabel = 3526;
    static constexpr int kRightDelaySlider = 3608;
    static constexpr int kRepeatCaption = 3519;
    static constexpr int kRepeatLabel = 3520;
    static constexpr int kRepeatSlider = 3606;

    EchoPage(PageOwner& owner, EqGraph& graph, QWidget* parent = nullptr);

    // The echo edited: CurveKind::EchoA or EchoB. The red strip number goes
    // back to normal and the strips show that echo's bands; the caller
    // refreshes.
    void SetEcho(CurveKind kind) { ShowKind(kind); }

    static std::span<const ControlRow> ControlTable();
    static std::span<const FieldRow> FieldTable();
    static std::span<const CrossoverRow> CrossoverTable();
};

}  // namespace orv

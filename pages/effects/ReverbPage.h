// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reverb page: wet and dry levels with their on/off buttons, the
// high-pass and low-pass filters, pre-delay, reverb time, the seven EQ bands
// and EQ pass of the reverb. It draws into the effects tab's graph.

#include "pages/effects/EffectChildPage.h"

namespace orv {

class ReverbPage : public EffectChildPage {
public:
    static constexpr int kWetButton = 3531;
    static constexpr int kDryButton = 3534;
    static constexpr int kResetButton = 1066;
    static constexpr int kBypassButton = 1067;

    // Control ids. Row captions of the band strips: type, gain, frequency, Q.
    static constexpr int kTypeRowCaption = 1402;
    static constexpr int kGainRowCaption = 1403;
    static constexpr int kFreqRowCaption = 1404;
    static constexpr int kQRowCaption = 1405;
    // Wet and dry levels.
    static constexpr int kWetCaption = 3528;
    static constexpr int kWetLabel = 3529;
    static constexpr int kWetSlider = 3622;
    static constexpr int kDryCaption = 1232;
    static constexpr int kDryLabel = 3533;
    static constexpr int kDrySlider = 3623;
    // High-pass and low-pass.
    static constexpr int kHighPassCaption = 3536;
    static constexpr int kHighPassList = 3537;
    static constexpr int kHighPassEdit = 3538;
    static constexpr int kHighPassSlider = 3620;
    static constexpr int kLowPassCaption = 3540;
    static constexpr int kLowPassList = 3541;
    static constexpr int kLowPassEdit = 3542;
    static constexpr int kLowPassSlider = 3621;
    // Pre-delay and reverb time.
    static constexpr int kPreDelayCaption = 3544;
    static constexpr int kPreDelayLabel = 3545;
    static constexpr int kPreDelaySlider = 3624;
    static constexpr int kReverbTimeCaption = 3547;
    static constexpr int kReverbTimeLabel = 3548;
    static constexpr int kReverbTimeSlider = 3625;

    ReverbPage(PageOwner& owner, EqGraph& graph, QWidget* parent = nullptr);

    static std::span<const ControlRow> ControlTable();
    static std::span<const FieldRow> FieldTable();
    static std::span<const CrossoverRow> CrossoverTable();
};

}  // namespace orv

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mic page: the two microphone channels (Mic 1 = mic A, Mic 2 = mic B).
// Every control follows the channel shown: the EQ (20 bands, high-pass and
// low-pass), the mic level, feedback suppression, noise gate, limiter,
// exciters and EQ Bypass. Sync makes Mic 2 follow Mic 1.

#include "pages/channel/ChannelEqPage.h"

namespace orv {

class MicPage : public ChannelEqPage {
public:
    static constexpr int kTrackbar = 3000;
    static constexpr int kGraph = 1295;
    static constexpr int kBands = 20;

    // Control ids. Row captions of the band strips: type, gain, frequency, Q.
    static constexpr int kTypeRowCaption = 1394;
    static constexpr int kGainRowCaption = 1395;
    static constexpr int kFreqRowCaption = 1396;
    static constexpr int kQRowCaption = 1397;
    // Curve high-pass and low-pass.
    static constexpr int kHighPassCaption = 3041;
    static constexpr int kHighPassList = 3025;
    static constexpr int kHighPassEdit = 3031;
    static constexpr int kHighPassSlider = 3001;
    static constexpr int kLowPassCaption = 3043;
    static constexpr int kLowPassList = 3024;
    static constexpr int kLowPassEdit = 3030;
    static constexpr int kLowPassSlider = 3002;
    // Level and feedback suppression.
    static constexpr int kLevelCaption = 3044;
    static constexpr int kLevelSlider = 3003;
    static constexpr int kLevelLabel = 3045;
    static constexpr int kFeedbackCaption = 3046;
    static constexpr int kFeedbackList = 1053;
    // Noise gate.
    static constexpr int kGateCaption = 3047;
    static constexpr int kGateThresholdCaption = 3048;
    static constexpr int kGateThresholdSlider = 3004;
    static constexpr int kGateThresholdLabel = 3049;
    static constexpr int kGateAttackCaption = 3050;
    static constexpr int kGateAttackSlider = 3005;
    static constexpr int kGateAttackLabel = 3051;
    static constexpr int kGateReleaseCaption = 3052;
    static constexpr int kGateReleaseSlider = 3006;
    static constexpr int kGateReleaseLabel = 3053;
    // Limiter.
    static constexpr int kLimiterCaption = 3054;
    static constexpr int kLimiterThresholdCaption = 3055;
    static constexpr int kLimiterThresholdSlider = 3007;
    static constexpr int kLimiterThresholdLabel = 3056;
    static constexpr int kLimiterAttackCaption = 3057;
    static constexpr int kLimiterAttackSlider = 3008;
    static constexpr int kLimiterAttackLabel = 3058;
    static constexpr int kLimiterReleaseCaption = 3059;
    static constexpr int kLimiterReleaseSlider = 3009;
    static constexpr int kLimiterReleaseLabel = 3060;
    static constexpr int kLimiterRatioCaption = 3061;
    static constexpr int kLimiterRatioSlider = 3010;
    static constexpr int kLimiterRatioLabel = 3062;
    // Bass exciter.
    static constexpr int kBassCaption = 3063;
    static constexpr int kBassFreqCaption = 3064;
    static constexpr int kBassFreqSlider = 3012;
    static constexpr int kBassFreqEdit = 1022;
    static constexpr int kBassHarmonicsCaption = 3066;  // reads "Low Exciter" in easy mode
    static constexpr int kBassHarmonicsList = 3023;
    static constexpr int kBassTimbreCaption = 3067;
    static constexpr int kBassTimbreList = 3020;
    // Treble exciter.
    static constexpr int kTrebleCaption = 3068;
    static constexpr int kTrebleFreqCaption = 3069;
    static constexpr int kTrebleFreqSlider = 3011;
    static constexpr int kTrebleFreqEdit = 1023;
    static constexpr int kTrebleHarmonicsCaption = 3071;  // reads "High Exciter" in easy mode
    static constexpr int kTrebleHarmonicsList = 3022;
    static constexpr int kTrebleTimbreCaption = 3072;
    static constexpr int kTrebleTimbreList = 3021;

    explicit MicPage(PageOwner& owner, QWidget* parent = nullptr);

    // MicA for Mic 1, MicB for Mic 2.
    CurveKind MicChannel() const { return Channel(); }

    static std::span<const ControlRow> ControlTable();
    static std::span<const FieldRow> FieldTable();
    static std::span<const CrossoverRow> CrossoverTable();
};

}  // namespace orv

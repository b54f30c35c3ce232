// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The music page: the two music channels (left = music A, right = music B).
// The channel buttons choose which channel the EQ (15 bands, high-pass and
// low-pass), the main-music high-pass filter, the exciters and EQ Bypass
// show; the noise gate and the limiter always belong to the left channel;
// the key control is in the system block. Sync makes the right channel
// follow the left one.

#include "pages/channel/ChannelEqPage.h"

namespace orv {

class MusicPage : public ChannelEqPage {
public:
    static constexpr int kTrackbar = 1029;
    static constexpr int kGraph = 1292;
    static constexpr int kBands = 15;

    // Control ids. Row captions of the band strips: type, gain, frequency, Q.
    static constexpr int kTypeRowCaption = 1390;
    static constexpr int kGainRowCaption = 1391;
    static constexpr int kFreqRowCaption = 1392;
    static constexpr int kQRowCaption = 1393;
    // Key control (system block).
    static constexpr int kKeyCaption = 1385;
    static constexpr int kKeySlider = 1387;
    static constexpr int kKeyLabel = 1386;
    // Main-music high-pass, curve high-pass and low-pass.
    static constexpr int kMainHighPassCaption = 1070;
    static constexpr int kMainHighPassList = 1055;
    static constexpr int kMainHighPassSlider = 1069;
    static constexpr int kMainHighPassEdit = 1022;
    static constexpr int kHighPassCaption = 1074;
    static constexpr int kHighPassList = 1053;
    static constexpr int kHighPassSlider = 1076;
    static constexpr int kHighPassEdit = 1023;
    static constexpr int kLowPassCaption = 1077;
    static constexpr int kLowPassList = 1054;
    static constexpr int kLowPassSlider = 1079;
    static constexpr int kLowPassEdit = 1024;
    // Noise gate (music A).
    static constexpr int kGateCaption = 1044;
    static constexpr int kGateThresholdCaption = 1045;
    static constexpr int kGateThresholdSlider = 1047;
    static constexpr int kGateThresholdLabel = 1046;
    static constexpr int kGateAttackCaption = 1048;
    static constexpr int kGateAttackSlider = 1050;
    static constexpr int kGateAttackLabel = 1049;
    static constexpr int kGateReleaseCaption = 1051;
    static constexpr int kGateReleaseSlider = 1080;
    static constexpr int kGateReleaseLabel = 1052;
    // Limiter (music A).
    static constexpr int kLimiterCaption = 1032;
    static constexpr int kLimiterThresholdCaption = 1033;
    static constexpr int kLimiterThresholdSlider = 1038;
    static constexpr int kLimiterThresholdLabel = 1037;
    static constexpr int kLimiterAttackCaption = 1034;
    static constexpr int kLimiterAttackSlider = 1081;
    static constexpr int kLimiterAttackLabel = 1039;
    static constexpr int kLimiterReleaseCaption = 1035;
    static constexpr int kLimiterReleaseSlider = 1041;
    static constexpr int kLimiterReleaseLabel = 1040;
    static constexpr int kLimiterRatioCaption = 1036;
    static constexpr int kLimiterRatioSlider = 1042;
    static constexpr int kLimiterRatioLabel = 1043;
    // Bass exciter.
    static constexpr int kBassCaption = 1082;
    static constexpr int kBassFreqCaption = 1056;
    static constexpr int kBassFreqSlider = 1084;
    static constexpr int kBassFreqEdit = 1293;
    static constexpr int kBassHarmonicsCaption = 1058;  // reads "Low Exciter" in easy mode
    static constexpr int kBassHarmonicsList = 1025;
    static constexpr int kBassTimbreCaption = 1059;
    static constexpr int kBassTimbreList = 1030;
    // Treble exciter.
    static constexpr int kTrebleCaption = 1083;
    static constexpr int kTrebleFreqCaption = 1062;
    static constexpr int kTrebleFreqSlider = 1085;
    static constexpr int kTrebleFreqEdit = 1294;
    static constexpr int kTrebleHarmonicsCaption = 1061;  // reads "High Exciter" in easy mode
    static constexpr int kTrebleHarmonicsList = 1026;
    static constexpr int kTrebleTimbreCaption = 1060;
    static constexpr int kTrebleTimbreList = 1031;

    explicit MusicPage(PageOwner& owner, QWidget* parent = nullptr);

    // MusicA for the left channel, MusicB for the right.
    CurveKind MusicChannel() const { return Channel(); }

    static std::span<const ControlRow> ControlTable();
    static std::span<const FieldRow> FieldTable();
    static std::span<const CrossoverRow> CrossoverTable();
};

}  // namespace orv

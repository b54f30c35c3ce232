#pragma once
// The music page: the two music channels (left = music A, right = music B).
// The channel buttons choose which channel the EQ (15 bands, high-pass and
// low-pass), the main-music high-pass filter, the exciters and EQ Bypass
// show; the noise gate and the limiter always belong to the left channel;
// the key control is in the system block. Sync makes the right channel
// follow the left one.

#include "pages/ChannelEqPage.h"

namespace orv {

class MusicPage : public ChannelEqPage {
public:
    static constexpr int kTrackbar = 1029;
    static constexpr int kGraph = 1292;
    static constexpr int kBands = 15;

    explicit MusicPage(PageHost& host, QWidget* parent = nullptr);

    // MusicA for the left channel, MusicB for the right.
    CurveKind MusicChannel() const { return Channel(); }

    static std::span<const ControlRow> ControlTable();
    static std::span<const FieldBinding> FieldTable();
    static std::span<const CrossoverBinding> CrossoverTable();
};

}  // namespace orv

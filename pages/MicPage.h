#pragma once
// The mic page: the two microphone channels (Mic 1 = mic A, Mic 2 = mic B).
// Every control follows the channel shown: the EQ (20 bands, high-pass and
// low-pass), the mic level, feedback suppression, noise gate, limiter,
// exciters and EQ Bypass. Sync makes Mic 2 follow Mic 1.

#include "pages/ChannelEqPage.h"

namespace orv {

class MicPage : public ChannelEqPage {
public:
    static constexpr int kTrackbar = 3000;
    static constexpr int kGraph = 1295;
    static constexpr int kBands = 20;

    explicit MicPage(PageHost& host, QWidget* parent = nullptr);

    // MicA for Mic 1, MicB for Mic 2.
    CurveKind MicChannel() const { return Channel(); }

    static std::span<const ControlRow> ControlTable();
    static std::span<const FieldBinding> FieldTable();
    static std::span<const CrossoverBinding> CrossoverTable();
    // "OFF", "FB.EX1" .. "FB.EX4".
    static QStringList FeedbackItems(bool chinese);
};

}  // namespace orv

#pragma once
// The echo page: one page object edits echo A or echo B, whichever the
// effects tab shows: wet and dry levels with their on/off buttons, the
// high-pass and low-pass filters, pre-delay, right pre-delay, delay, right
// delay, repeat, the seven EQ bands and EQ pass. It draws into the effects
// tab's graph.

#include "pages/EffectEqPage.h"

namespace orv {

class EchoPage : public EffectEqPage {
public:
    static constexpr int kWetButton = 1064;
    static constexpr int kDryButton = 1065;
    static constexpr int kResetButton = 3550;
    static constexpr int kBypassButton = 3551;

    EchoPage(PageHost& host, EqGraph& graph, QWidget* parent = nullptr);

    // The echo edited: CurveKind::EchoA or EchoB. The red strip number goes
    // back to normal and the strips show that echo's bands; the caller
    // refreshes.
    void SetEcho(CurveKind kind) { ShowKind(kind); }

    static std::span<const ControlRow> ControlTable();
    static std::span<const FieldBinding> FieldTable();
    static std::span<const CrossoverBinding> CrossoverTable();
};

}  // namespace orv

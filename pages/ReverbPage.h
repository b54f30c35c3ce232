#pragma once
// The reverb page: wet and dry levels with their on/off buttons, the
// high-pass and low-pass filters, pre-delay, reverb time, the seven EQ bands
// and EQ pass of the reverb. It draws into the effects tab's graph.

#include "pages/EffectEqPage.h"

namespace orv {

class ReverbPage : public EffectEqPage {
public:
    static constexpr int kWetButton = 3531;
    static constexpr int kDryButton = 3534;
    static constexpr int kResetButton = 1066;
    static constexpr int kBypassButton = 1067;

    ReverbPage(PageHost& host, EqGraph& graph, QWidget* parent = nullptr);

    static std::span<const ControlRow> ControlTable();
    static std::span<const FieldBinding> FieldTable();
    static std::span<const CrossoverBinding> CrossoverTable();
};

}  // namespace orv

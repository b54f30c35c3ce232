// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The effects tab: three buttons choose what is shown (echo A, echo B, the
// reverb), the EQ graph under them shows that effect's seven-band curve, and
// the echo page or the reverb page, child pages of this one, edits it beside
// the buttons. Both children draw into this page's graph; the graph's
// reports go to the child of the curve they name.
//
// effectView, the effect shown as its curve kind, starts on echo A and keeps
// its value while other tabs are shown.

#include "dsp/CurveKind.h"
#include "pages/kit/ParentPage.h"

namespace orv {

class EchoPage;
class GraphReports;
class EqGraph;
class ReverbPage;

class EffectsPage : public ParentPage {
public:
    static constexpr int kEchoAButton = 1064;
    static constexpr int kEchoBButton = 1065;
    static constexpr int kReverbButton = 1066;
    static constexpr int kGraph = 1297;

    explicit EffectsPage(PageOwner& owner, QWidget* parent = nullptr);
    ~EffectsPage() override;

    // Shows the page of effectView and refreshes it.
    void Refresh() override;

    // The effect shown: CurveKind::EchoA, EchoB or Reverb.
    CurveKind EffectView() const { return effectView_; }
    EchoPage& Echo() const { return *echo_; }
    ReverbPage& Reverb() const { return *reverb_; }
    EqGraph& Graph() const { return *graph_; }

    static std::span<const ControlRow> ControlTable();

protected:
    void ButtonClicked(int id) override;

private:
    void ShowView(CurveKind view);
    void GraphPoint(CurveKind kind, int element);

    CurveKind effectView_ = CurveKind::EchoA;
    EqGraph* graph_ = nullptr;
    GraphReports* reports_ = nullptr;  // the graph's reports, shown once per frame in a drag
    EchoPage* echo_ = nullptr;
    ReverbPage* reverb_ = nullptr;
};

}  // namespace orv

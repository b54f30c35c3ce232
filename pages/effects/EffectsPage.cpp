// SPDX-License-Identifier: GPL-3.0-or-later
#include "pages/effects/EffectsPage.h"

#include "controls/BitmapButton.h"
#include "eqview/EqGraph.h"
#include "eqview/EqInterchangeMenu.h"
#include "pages/kit/GraphReports.h"
#include "pages/effects/EchoPage.h"
#include "pages/effects/ReverbPage.h"

namespace orv {

namespace {

using namespace row;

// The effect buttons choose one of three: the flat face while not chosen, the
// lit one while chosen.
constexpr Pictures kChoicePictures{158, 157, 0};
constexpr ControlRow Choice(int id, DialogRect rect, UiText text) {
    ControlRow c = Button(id, rect, text);
    c.pictures = kChoicePictures;
    return c;
}

constexpr ControlRow kControls[] = {
    Choice(EffectsPage::kEchoAButton, {4, 48}, {"回声A", "EchoA"}),
    Choice(EffectsPage::kEchoBButton, {4, 64}, {"回声B", "EchoB"}),
    Choice(EffectsPage::kReverbButton, {4, 80}, {"混响", "Reverb"}),
    Graph(EffectsPage::kGraph, {6, 176, 706, 164}),
};

constexpr QSize kDialogSize{715, 359};
// The child pages' place, in pixels.
constexpr QPoint kChildOrigin{100, 0};

}  // namespace

std::span<const ControlRow> EffectsPage::ControlTable() {
    return kControls;
}

EffectsPage::EffectsPage(PageOwner& owner, QWidget* parent)
    : ParentPage(owner, kDialogSize, parent) {
    Build(kControls);
    for (int id : {kEchoAButton, kEchoBButton, kReverbButton}) Controls().Button(id)->SetChoice(true);
    graph_ = Controls().Graph(kGraph);
    graph_->SetOwner(this);
    graph_->Setup();
    graph_->LayoutCurves(GraphGroup::Effects);
    graph_->SelectCurve(effectView_);
    reports_ = new GraphReports(
        *graph_, owner.Frames(), [this](CurveKind kind, int element) { GraphPoint(kind, element); },
        this);

    echo_ = &AddChild<EchoPage>(kChildOrigin, *graph_);
    reverb_ = &AddChild<ReverbPage>(kChildOrigin, *graph_);
    // The graph's context menu imports and exports parametric EQ text for
    // the effect shown; imported bands are written into the image, so the
    // page reloads afterwards.
    auto* eqMenu = new EqInterchangeMenu(*graph_, [this] { return Owner().UiChinese(); });
    connect(eqMenu, &EqInterchangeMenu::bandsImported, this, [this](CurveKind) { Refresh(); });
    Refresh();
}

EffectsPage::~EffectsPage() = default;

void EffectsPage::Refresh() {
    reports_->CatchUp();
    const bool reverb = effectView_ == CurveKind::Reverb;
    Controls().Button(kEchoAButton)->SetChecked(effectView_ == CurveKind::EchoA);
    Controls().Button(kEchoBButton)->SetChecked(effectView_ == CurveKind::EchoB);
    Controls().Button(kReverbButton)->SetChecked(reverb);
    if (reverb) {
        ShowChild(*reverb_);
    } else {
        ShowChild(*echo_);
    }
    graph_->Redraw(-1, false);
}

void EffectsPage::ButtonClicked(int id) {
    switch (id) {
        case kEchoAButton:
            ShowView(CurveKind::EchoA);
            break;
        case kEchoBButton:
            ShowView(CurveKind::EchoB);
            break;
        case kReverbButton:
            ShowView(CurveKind::Reverb);
            break;
        default:
            break;
    }
}

void EffectsPage::ShowView(CurveKind view) {
    // The effect already shown stays as it is, highlight and all.
    if (view == effectView_) return;
    effectView_ = view;
    if (view != CurveKind::Reverb) echo_->SetEcho(view);
    graph_->SelectCurve(view);
    Refresh();
}

void EffectsPage::GraphPoint(CurveKind kind, int element) {
    // A report posted before a switch names a curve no longer shown; the
    // music, mic and output curves never are shown here.
    if (kind != effectView_) return;
    if (kind == CurveKind::Reverb) {
        reverb_->SelectElement(element);
    } else {
        echo_->SelectElement(element);
    }
}

}  // namespace orv

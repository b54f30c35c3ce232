// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The output page: one page object for the five output tabs of the main
// window, main (channels 0 and 1), centre (2), subwoofer (3), rear (4, 5)
// and surround (6, 7). The tab shown (CurrentTab 4..8) chooses the group.
// Pair groups show SYNC, the two channel buttons, the right mute and the
// second delay row; centre and subwoofer hide them.
//
// What the controls edit: the mix levels and their on/off buttons, the ten
// EQ bands, EQ Pass and the crossovers belong to the channel edited (the
// left or right one of a pair); the limiter, the first mute and the first
// delay to the left (or single) channel; the second mute and delay to the
// right channel. Every record is that of the output set of EffectiveScene,
// chosen anew at each access, so the page follows a scene change, a
// read-back or a file load without keeping a record of its own.
//
// Scenes: the four scene buttons write outputScene directly (the remembered
// scene stays as it is) under linkLock, because the scene decides which set
// the link compares. In scene Auto every editing control (the graph too) is
// disabled and the remembered scene's set is shown; the main window's
// ApplyMode after its Refresh lets SYNC and the limiter follow the mode
// again, and leaving Auto never ungreys what easy mode greys.
//
// SYNC (pair groups, under linkLock) toggles the group's link flag: on, the
// left channel is edited and the channel buttons are disabled; off, the
// right channel takes the left one in all three sets (ApplyOutputLink, which
// keeps the right channel's own mute and delay). A channel button clears
// the link.
//
// The channel chosen in each pair group is kept while other tabs and scenes
// are shown.

#include <QMenu>
#include <QSize>
#include <array>
#include <cstddef>
#include <memory>
#include <span>

#include "dsp/ByteArea.h"
#include "dsp/CurveKind.h"
#include "eqview/ChainOverlay.h"
#include "image/CurveModelHook.h"
#include "pages/kit/BandStripRow.h"
#include "pages/kit/BoundPage.h"
#include "pages/kit/GroupRow.h"

namespace orv {

class GraphReports;
class EqGraph;
class CurveModel;
class ChainOverlay;
class StayOpenMenu;

class OutputPage : public BoundPage {
public:
    enum class Group { Main = 0, Centre, Subwoofer, Rear, Surround };
    static constexpr int kGroupCount = 5;
    static constexpr int kFirstTab = 4;  // main; then centre, subwoofer, rear, surround

    // Control ids.
    static constexpr int kSyncButton = 3700;
    static constexpr int kLeftButton = 3701;
    static constexpr int kRightButton = 3702;
    static constexpr int kResetButton = 3703;
    static constexpr int kBypassButton = 3704;
    static constexpr int kLeftMute = 3705;
    static constexpr int kRightMute = 3706;
    static constexpr int kSceneButton = 3707;    // 3707..3710: Auto, Sing, Disco, Decode
    static constexpr int kMixSlider = 3720;      // 3720..3724: music, mic, echo A, echo B, reverb
    static constexpr int kLimiterSlider = 3725;  // 3725..3728: threshold, attack, release, ratio
    static constexpr int kLeftDelaySlider = 3729;
    static constexpr int kRightDelaySlider = 3730;
    static constexpr int kHighPassSlider = 3731;
    static constexpr int kLowPassSlider = 3732;
    static constexpr int kMixButton = 3750;  // 3750..3754
    static constexpr int kMixCaptions[5] = {1252, 1255, 1258, 1261, 1264};
    static constexpr int kMixLabels[5] = {1253, 1256, 1259, 1262, 1265};
    static constexpr int kLimiterCaptions[4] = {1268, 1271, 1274, 1277};
    static constexpr int kLimiterLabels[4] = {1269, 1272, 1275, 1278};
    static constexpr int kLimiterCaption = 1267;
    static constexpr int kLeftDelayCaption = 1280;
    static constexpr int kLeftDelayLabel = 1281;
    static constexpr int kLeftDistance = 1415;
    static constexpr int kRightDelayCaption = 1283;
    static constexpr int kRightDelayLabel = 1284;
    static constexpr int kRightDistance = 1416;
    static constexpr int kHighPassCaption = 1286;
    static constexpr int kHighPassList = 1025;
    static constexpr int kHighPassEdit = 1287;
    static constexpr int kLowPassCaption = 1410;
    static constexpr int kLowPassList = 1026;
    static constexpr int kLowPassEdit = 1290;
    static constexpr int kGraph = 1298;
    // What the graph shows beside the curve: the view (magnitude, phase,
    // group delay), the chain and the input it starts from, the outputs summed.
    static constexpr int kViewList = 1031;
    static constexpr int kChainButton = 3760;
    static constexpr int kSumButton = 3761;
    // Row captions of the band strips: type, gain, frequency, Q.
    static constexpr int kTypeRowCaption = 1406;
    static constexpr int kGainRowCaption = 1407;
    static constexpr int kFreqRowCaption = 1408;
    static constexpr int kQRowCaption = 1409;
    static constexpr int kStrips = 10;
    // EqGraph::LayoutCurves: every output group lays out all output models.
    static constexpr GraphGroup kGraphGroup = GraphGroup::OutputMain;

    // Field areas of the binding table.
    enum Area { kEdited = 0, kLeft = 1, kRight = 2 };

    static constexpr QSize kDialogSize{715, 359};

    explicit OutputPage(PageOwner& owner, QWidget* parent = nullptr);
    ~OutputPage() override;

    // Shows the group: its controls, its texts, its curve in the strips and
    // the graph. Refresh does this for the tab shown (4..8) when it changed.
    void SelectGroup(Group group);
    void Refresh() override;
    void ApplyLanguage() override;
    // What the graph shows beside the curve, as the view list and the chain
    // and sum buttons choose it.
    void ShowResponse(ResponseView view, bool chain, ChainInput from, std::uint8_t sumOutputs);

    // ---- State, for the main window and tests ------------------------------
    Group ShownGroup() const { return group_; }
    bool PairGroup() const;
    // The curve of the channel edited (an output kind).
    CurveKind GroupKind() const;
    int EditedChannel() const { return OutputChannelOf(GroupKind()); }
    int LeftChannel() const;
    // -1 for centre and subwoofer.
    int RightChannel() const;
    bool Linked() const;
    // The record of output channel ch in the set of EffectiveScene.
    ByteArea ChannelRecord(int channel) const;
    CurveModel* ShownModel() const;
    EqGraph& Graph() const { return *graph_; }
    BandStripRow& Strips() const { return *strips_; }
    ChainOverlay& ChainView() const { return *chainView_; }
    // The choice of the chain, and the sum's choice of outputs; null before
    // their button was first clicked.
    QMenu* ChainMenu() const { return chainMenu_; }
    StayOpenMenu* SumMenu() const { return sumMenu_; }

    static Group GroupOfTab(int tab);
    static std::span<const ControlRow> ControlTable();
    static std::span<const FieldRow> FieldTable();
    static std::span<const CrossoverRow> CrossoverTable();
    static std::span<const GroupRow> GroupTable();

protected:
    // The three areas resolve in the output set of EffectiveScene at that moment.
    ByteArea AreaOf(int area) const override;
    CurveModel* CrossoverModel() const override { return ShownModel(); }
    void FieldWritten(int id) override;
    void OnButton(int id) override;
    // Tab goes through the band strips after the page's last stop.
    bool TabFrom(QWidget* focused, bool next) override;
    bool FocusLastStripField() override;

private:
    CurveKind& PairKind();
    void ApplyGroupControls();
    void EnableForScene();
    void ShowChannelButtons();
    void ShowSceneButtons();
    void SelectChannel(bool right);
    void ToggleSync();
    void ChooseScene(int scene);
    void ResetEq();
    void GraphPoint(CurveKind kind, int element);
    void OnList(int id, int index) override;
    void ChooseChain();
    void ChooseSumOutputs();
    void ShowChainControls();

    Group group_ = Group::Main;
    // The channel chosen in each pair group.
    CurveKind mainKind_ = CurveKind::Output0;
    CurveKind rearKind_ = CurveKind::Output4;
    CurveKind surroundKind_ = CurveKind::Output6;
    EqGraph* graph_ = nullptr;
    GraphReports* reports_ = nullptr;  // the graph's reports, shown once per frame in a drag
    std::unique_ptr<BandStripRow> strips_;
    std::unique_ptr<ChainOverlay> chainView_;
    QMenu* chainMenu_ = nullptr;  // children of the page
    StayOpenMenu* sumMenu_ = nullptr;
};

}  // namespace orv

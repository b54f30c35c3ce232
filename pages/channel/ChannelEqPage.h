// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A page for a pair of channels with a band EQ: the music page and the mic
// page. Two buttons choose the channel shown (A or B), a sync button makes B
// follow A, ten band strips scroll over the shown curve's bands under a
// trackbar, the EQ graph shows the curve, and EQ Reset and EQ Bypass act on
// the shown channel. The rest of the page is its two tables: the controls
// (ControlRow) and what they write (FieldRow, CrossoverRow).
//
// Field areas of the binding table: kShownBlock is the block of the channel
// shown, kBlockA channel A's block whichever is shown, kSystem the system
// block.
//
// Sync: the link flag is toggled under linkLock. Turned on, the page goes to
// channel A and the channel buttons are disabled; turned off, the link copy
// (image and sent copy, B's curves rebound) makes B equal to A, and the
// buttons come back with A pressed. While the flag is set the page never
// shows or edits B.

#include <QSize>
#include <cstddef>
#include <memory>
#include <span>

#include "dsp/ByteArea.h"
#include "dsp/CurveKind.h"
#include "pages/kit/BandStripRow.h"
#include "pages/kit/BoundPage.h"

namespace orv {

class GraphReports;
class EqGraph;
class CurveModel;
class ParameterImage;

class ChannelEqPage : public BoundPage {
public:
    // The buttons both pages share.
    static constexpr int kSyncButton = 1064;
    static constexpr int kChannelAButton = 1065;
    static constexpr int kChannelBButton = 1066;
    static constexpr int kResetButton = 1067;
    static constexpr int kBypassButton = 1068;

    enum Area { kShownBlock = 0, kBlockA = 1, kSystem = 2 };

    // What differs between the channel pairs.
    struct Channels {
        CurveKind kindA =
            CurveKind::MusicA;   // curve (and EQ section) of channel A; B is the pair's second
        std::size_t blockA = 0;  // offsets of the two blocks in CurrentMode
        std::size_t blockB = 0;
        std::size_t blockSize = 0;
        std::size_t linkFlag = 0;  // in CurrentMode
        GraphGroup graphGroup = GraphGroup::Music;
        void (ParameterImage::*applyLink)() = nullptr;
        int trackbarId = 0;
        int graphId = 0;
    };
    struct Tables {
        std::span<const ControlRow> controls;
        std::span<const FieldRow> fields;
        std::span<const CrossoverRow> crossovers;
    };

    static constexpr QSize kDialogSize{715, 359};
    static constexpr int kStrips = 10;

    ChannelEqPage(PageOwner& owner, const Channels& channels, const Tables& tables,
                  QWidget* parent = nullptr);
    ~ChannelEqPage() override;

    void Refresh() override;

    // The channel shown, as its curve kind (kindA or its pair's second).
    CurveKind Channel() const { return channel_; }
    // Whether channel B is shown.
    bool ShowsB() const { return channel_ != channels_.kindA; }
    bool Linked() const;
    ByteArea ShownBlock() const;
    CurveModel* ShownModel() const;
    EqGraph& Graph() const { return *graph_; }
    BandStripRow& Strips() const { return *strips_; }

protected:
    // kShownBlock resolves to the block of the channel shown at that moment.
    ByteArea AreaOf(int area) const override;
    CurveModel* CrossoverModel() const override { return ShownModel(); }
    void FieldWritten(int id) override;
    void OnButton(int id) override;
    void Scrolled(int id, int pos) override;
    // Tab in a band strip goes to the next band's same field (scrolling the
    // strips as needed), past the last band to the first band's next field,
    // past the last field to the page's stops; Shift+Tab goes back the same
    // way. Tab from the page's last stop enters the strips at band 1's type.
    bool TabFrom(QWidget* focused, bool next) override;
    bool FocusLastStripField() override;

private:
    // A strip's fields in Tab order: type, gain, frequency, Q.
    void FocusStripField(int band, int field, bool next);
    void SelectChannel(CurveKind kind);
    void ToggleSync();
    void ResetEq();
    void ShowChannelButtons(bool linked);
    void BandChanged(int band);
    void GraphPoint(CurveKind kind, int element);

    Channels channels_;
    CurveKind channel_;
    EqGraph* graph_ = nullptr;
    GraphReports* reports_ = nullptr;  // the graph's reports, shown once per frame in a drag
    std::unique_ptr<BandStripRow> strips_;
};

}  // namespace orv

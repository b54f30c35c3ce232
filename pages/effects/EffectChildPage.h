// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A child page of the effects tab with a seven-band EQ: the echo page and the
// reverb page. It draws into the graph of its parent page (EffectsPage), which
// routes the graph's reports here (SelectElement). Seven band strips edit the
// bands of the curve shown and EQ Reset acts on it. Everything else is the
// page's two tables: the controls (ControlRow) and what they write
// (FieldRow, CrossoverRow), the on/off buttons and EQ pass included
// (bind::Toggle); every field lies in the block of the effect shown.
//
// One page object may serve several blocks of the same layout (the echo page
// edits echo A or echo B): ShowKind picks the block and curve by the curve
// kind, and every write and Refresh then goes to that block.

#include <QSize>
#include <cstddef>
#include <memory>
#include <span>

#include "dsp/ByteArea.h"
#include "dsp/CurveKind.h"
#include "pages/kit/BandStripRow.h"
#include "pages/kit/BoundPage.h"

namespace orv {

class EqGraph;
class CurveModel;

class EffectChildPage : public BoundPage {
public:
    // The only area of the binding table: the block of the effect shown.
    enum Area { kShownBlock = 0 };

    // A block the page can show, by the curve kind (and EQ section) of its bands.
    struct Block {
        CurveKind kind = CurveKind::EchoA;
        std::size_t offset = 0;  // in CurrentMode
    };
    // What differs between the effects.
    struct Effect {
        std::span<const Block> blocks;
        std::size_t blockSize = 0;
        int resetButton = 0;
        int bypassButton = 0;  // bound to the block's EQ bypass byte
    };
    struct Tables {
        std::span<const ControlRow> controls;
        std::span<const FieldRow> fields;
        std::span<const CrossoverRow> crossovers;
    };

    // The on/off switch beside a level slider: a button without a caption
    // whose face shows the state (161 off, 160 on).
    static constexpr ControlRow OnOffSwitch(int id, DialogRect rect) {
        ControlRow c = row::Button(id, rect, {});
        c.pictures = Pictures{161, 160, 0};
        return c;
    }

    // The page's size in dialog units; the parent page places it at (100, 0) pixels.
    static constexpr QSize kDialogSize{630, 170};
    static constexpr int kStrips = 7;

    EffectChildPage(PageOwner& owner, EqGraph& graph, const Effect& effect, const Tables& tables,
                    QWidget* parent = nullptr);
    ~EffectChildPage() override;

    void Refresh() override;

    // The curve kind shown (the first block's until ShowKind).
    CurveKind Kind() const { return kind_; }
    // Whether the page shows the second of its blocks (echo B).
    bool ShowsB() const { return kind_ != effect_.blocks.front().kind; }
    // Shows the block of `kind` (one of the page's blocks; others are
    // ignored): the red strip number goes back to normal and every strip is
    // bound to that curve. The caller refreshes.
    void ShowKind(CurveKind kind);
    // The graph picked element `element` of the curve shown: a band's strip
    // reloads and its number turns red; the high-pass or low-pass controls
    // reload from their filter.
    void SelectElement(int element);

    ByteArea ShownBlock() const;
    CurveModel* ShownModel() const;
    EqGraph& Graph() const { return graph_; }
    BandStripRow& Strips() const { return *strips_; }

protected:
    ByteArea AreaOf(int area) const override;
    CurveModel* CrossoverModel() const override { return ShownModel(); }
    void FieldWritten(int id) override;
    void OnButton(int id) override;
    // Tab in the strips goes to the next band's same field; the strips come
    // after the page's last stop.
    bool TabFrom(QWidget* focused, bool next) override;
    bool FocusLastStripField() override;

private:
    const Block* BlockOf(CurveKind kind) const;
    void ResetEq();

    Effect effect_;
    CurveKind kind_;
    EqGraph& graph_;
    std::unique_ptr<BandStripRow> strips_;
};

}  // namespace orv

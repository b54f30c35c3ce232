#pragma once
// A child page of the effects tab with a seven-band EQ: the echo page and the
// reverb page. It draws into the graph of its host (EffectsPage), which
// routes the graph's reports here (SelectElement). Seven band strips edit the
// bands of the curve shown, EQ Reset and EQ pass act on it, and two on/off
// buttons switch the wet and dry sends. The rest of the page is its two
// tables: the controls (ControlRow) and what they write (FieldBinding,
// CrossoverBinding); every field lies in the block of the effect shown.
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
#include "pages/BandStripRow.h"
#include "pages/FieldBinder.h"
#include "pages/TablePage.h"

namespace orv {

class EqGraph;
class CurveModel;

class EffectEqPage : public TablePage {
public:
    // The only area of the binding table: the block of the effect shown.
    enum Area { kShownBlock = 0 };

    // A block the page can show, by the curve kind (and EQ section) of its bands.
    struct Block {
        CurveKind kind = CurveKind::EchoA;
        std::size_t offset = 0;  // in CurrentMode
    };
    // An on/off button bound to a byte of the block (0 released, 1 pressed).
    struct OnOffButton {
        int button = 0;
        std::size_t offset = 0;
    };
    // What differs between the effects.
    struct Effect {
        std::span<const Block> blocks;
        std::size_t blockSize = 0;
        std::size_t eqBypass = 0;  // in a block
        std::span<const OnOffButton> onOffButtons;
        int resetButton = 0;
        int bypassButton = 0;
    };
    struct Tables {
        std::span<const ControlRow> controls;
        std::span<const FieldBinding> fields;
        std::span<const CrossoverBinding> crossovers;
    };

    // The on/off switch beside a level slider: a button without a caption
    // whose face shows the state (161 off, 160 on).
    static constexpr ControlRow OnOffSwitch(int id, DialogRect rect) {
        ControlRow c = row::Button(id, rect, {});
        c.pictures = Pictures{161, 160, 0};
        return c;
    }

    // The page's size in dialog units; the host places it at (100, 0) pixels.
    static constexpr QSize kDialogSize{630, 170};
    static constexpr int kStrips = 7;

    EffectEqPage(PageHost& host, EqGraph& graph, const Effect& effect, const Tables& tables,
                 QWidget* parent = nullptr);
    ~EffectEqPage() override;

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
    void SliderMoved(int id, int pos) override;
    void EditCommitted(int id) override;
    void ListChosen(int id, int index) override;
    void ButtonClicked(int id) override;

private:
    const Block* BlockOf(CurveKind kind) const;
    void ResetEq();
    void ToggleBypass();
    void ToggleOnOff(const OnOffButton& button);

    Effect effect_;
    CurveKind kind_;
    EqGraph& graph_;
    std::unique_ptr<BandStripRow> strips_;
    FieldBinder binder_;
};

}  // namespace orv

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The band strip: a narrow column (26 x 139 dialog units) that edits one EQ
// band of a curve model: its number, type ("BY", "P", "LS", "HS"), gain (edit
// and vertical slider, +12 dB at the top), frequency and Q. Pages that show
// many bands put several strips side by side and point each at one band. The
// strip writes through the band's EqFilter, so the parameter image and the
// band's curve change together; then it tells its page (eqBandChanged) and has
// the graph redraw with the band highlighted.
//
// While the band is dragged on the graph its filter keeps the strip's slider
// in step (the strip is the filter's drag-notify control); the page refreshes
// the edits when the graph reports the drag. With a frame clock the slider
// follows once per frame, at the band's gain of that moment, rather than on
// every move; showing the band (Refresh, RefreshAndFocus) catches it up at
// once.
//
// Keys: Tab and Shift+Tab are the page's (it moves along the strips, to the
// next band's same field); Enter and Escape move the focus to the strip
// itself, so a focused edit commits what was typed.

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "controls/FrameClock.h"
#include "dsp/CurveKind.h"
#include "dsp/DragNotify.h"
#include "dsp/ValueFormats.h"

class QComboBox;

namespace orv {

class BitmapSlider;
class EqGraph;
class EqFilter;
class CurveModels;
class Caption;
class NumEdit;

class BandStrip : public QWidget, public DragNotify, private FrameClock::Client {
    Q_OBJECT

public:
    // Control ids of the strip.
    static constexpr int kNumberId = 1027;
    static constexpr int kTypeId = 1025;
    static constexpr int kGainEditId = 1022;
    static constexpr int kGainSliderId = 1291;
    static constexpr int kFreqEditId = 1023;
    static constexpr int kQEditId = 1024;
    // The strip's size in dialog units.
    static constexpr int kWidthUnits = 26;
    static constexpr int kHeightUnits = 139;
    static constexpr int kGainMax = format::kBandGain.max;  // raw gain 0..180 is -24..+12 dB

    // The models are the program's 34 curve models; the strip finds its band
    // there by kind and index; they must outlive the strip. The strip starts
    // unbound (no kind, no band).
    explicit BandStrip(CurveModels& models, QWidget* parent = nullptr);
    // A filter still pointing at this strip forgets it.
    ~BandStrip() override;

    // The graph redrawn after every edit; may be null.
    void SetGraph(EqGraph* graph);
    // The clock of the window's frames (it must outlive the strip); null:
    // the slider follows a drag on every move.
    void SetFrameClock(FrameClock* clock);
    // Chooses the model by kind (an output kind: the output set in use). With
    // rebind, the strip takes its band index's filter of that model (when the
    // model has one) and shows it.
    void SetKind(CurveKind kind, bool rebind = true);
    // Chooses the band: the number reads index + 1, the filter keeps this
    // strip's slider in step while dragged, the controls show the band. An
    // index the model has no band for keeps the filter that was bound.
    void SetBand(int index);
    // Loads type, gain (edit and slider), frequency and Q from the band.
    void Refresh();
    // Gain (slider and edit), the keyboard focus to the gain edit (unless the
    // graph has it: then it stays there for the graph's keys), then frequency
    // and Q: for a band the graph just picked or moved.
    void RefreshAndFocus();
    // Enables or disables every control of the strip and the strip itself.
    void Enable(bool on);
    // Names the fields for screen readers in the language, after the page's
    // row captions and the band ("Gain(dB) band 3", "增益(dB) 第3段").
    void ApplyLanguage(bool chinese);
    // The band number's colour (pages show the highlighted strip in red).
    void SetNumberColor(QColor colour);

    EqFilter* Filter() const { return filter_; }
    int BandIndex() const { return bandIndex_; }
    // The kind last chosen; none before the first SetKind.
    std::optional<CurveKind> Kind() const { return kind_; }
    EqGraph* Graph() const { return graph_; }

    Caption* NumberText() const { return number_; }
    QComboBox* TypeList() const { return type_; }
    NumEdit* GainEdit() const { return gainEdit_; }
    BitmapSlider* GainSlider() const { return slider_; }
    NumEdit* FreqEdit() const { return freqEdit_; }
    NumEdit* QEdit() const { return qEdit_; }

    // DragNotify: the bound band was dragged to a new raw gain.
    void FilterDragged(int value) override;

signals:
    // WM_EQBAND_CHANGED: the strip changed its band. Sent at once after a type
    // choice or an edit's commit, posted after a slider move.
    void eqBandChanged(int band);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnFrame() override;
    void Bind(EqFilter* filter);
    void NameFields();
    void ShowGain(int raw);
    void RedrawGraph();
    void OnTypeChosen(int index);
    void OnNumEditCommit(int id);
    void OnSliderMoved(int pos);

    CurveModels& models_;
    bool chinese_ = false;
    EqFilter* filter_ = nullptr;
    int bandIndex_ = 0;
    std::optional<CurveKind> kind_;
    QPointer<EqGraph> graph_;
    FrameClock* frames_ = nullptr;

    Caption* number_ = nullptr;
    QComboBox* type_ = nullptr;
    NumEdit* gainEdit_ = nullptr;
    BitmapSlider* slider_ = nullptr;
    NumEdit* freqEdit_ = nullptr;
    NumEdit* qEdit_ = nullptr;
};

}  // namespace orv

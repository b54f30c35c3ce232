// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an output graph shows beside the EQ curve: the phase or the group
// delay of the curve, what the output really plays (its chain: its bands as
// the EQ bypass leaves them, crossovers, delay and mute, and, when an input
// is named, that input's EQ at the output's mix level ahead of it), and the
// outputs summed at the seat (the magnitude of their complex sum beside the
// sum they would give in phase). An output summed that has a measurement
// loaded (SessionMeasurements, the first of its output kind) counts as its
// measurement times its chain: the predicted response at the seat. It is
// computed from the image at every drawing of the graph, so it follows every
// drag step of a band, a crossover or a delay. The dynamic EQ follows the signal's level and is
// left out; the legend says so.
//
// Magnitudes use the graph's dB axis. Phase (-180 .. +180 degrees) and group
// delay (ms, the range following the curve in steps a quarter of the plot
// high, on the graph's grid lines) have their scale written inside the plot
// at its right edge, in the curve's colour. While the overlay shows
// something, the graph's own curve is drawn dimmed behind it.
//
// Used by the window thread only.

#include <QColor>
#include <QPointF>
#include <QStaticText>
#include <array>
#include <complex>
#include <cstdint>
#include <functional>
#include <vector>

#include "dsp/ChainCalculator.h"
#include "dsp/ChainResponse.h"
#include "dsp/ChainSum.h"
#include "dsp/CurveKind.h"
#include "dsp/SignalChain.h"
#include "eqview/GraphOverlay.h"
#include "image/OutputChain.h"

namespace orv {

class ParameterImage;

enum class ResponseView { Magnitude = 0, Phase = 1, GroupDelay = 2 };

class ChainOverlay : public GraphOverlay {
public:
    static constexpr QRgb kChainColour = 0x36D0FF;    // what the output plays
    static constexpr QRgb kPhaseColour = 0xFFC83C;    // phase and group delay
    static constexpr QRgb kSumColour = 0xFFE45A;      // the complex sum
    static constexpr QRgb kInPhaseColour = 0x8C8CFF;  // the in-phase sum
    static constexpr int kOutputs = 8;

    // `channel` names the output the graph shows (0..7), `chinese` the
    // language of the legend; both are asked at every drawing.
    ChainOverlay(const ParameterImage& image, std::function<int()> channel,
                 std::function<bool()> chinese);

    void SetView(ResponseView view) { view_ = view; }
    // The chain instead of the curve; `from` the input it starts from
    // (ChainInput::None: the output alone).
    void SetChain(bool on, ChainInput from);
    // The outputs summed, a bit per output channel; the sum shows with two
    // or more of them.
    void SetSumOutputs(std::uint8_t outputs) { sumOutputs_ = outputs; }
    // The measurements of a curve changed (SessionMeasurements::changed): an
    // output's measured response is read from them again.
    void MeasurementsChanged(CurveKind kind);

    ResponseView View() const { return view_; }
    bool ChainOn() const { return chainOn_; }
    ChainInput From() const { return from_; }
    std::uint8_t SumOutputs() const { return sumOutputs_; }
    bool SumShown() const;
    // Whether the graph shows anything beyond its curve.
    bool Active() const;

    // The legend as last drawn (for tests and the accessible description).
    const QString& Legend() const { return legend_; }
    // The response last drawn: the chain or curve, or the sum.
    const ChainResponse& Shown() const { return shown_; }
    const SumResponse& Sum() const { return sum_; }
    // The output names the legend uses ("Main L", "SUB" ...).
    static QString OutputName(int channel, bool chinese);
    static QString InputName(ChainInput input, bool chinese);

    void DrawOver(QPainter& painter, const Rect& plot) override;
    bool DimsCurve() const override { return Active(); }
    bool Draws() const override { return Active(); }

private:
    void ComputeShown(int channel);
    void ComputeSum();
    QString MakeLegend(int channel, bool chinese) const;
    // Draws y(k) through the grid points as one or more lines (a break at a
    // NaN, or with `wrap` where neighbours lie more than half the plot
    // apart): a 2-pixel band when `thick` (the magnitudes, as the curve is
    // drawn), else a 1-pixel line (the in-phase sum, the phase, whose wraps
    // at a long delay cross the plot every few points, and the group
    // delay), which costs a drag step a fraction of the band.
    void DrawLine(QPainter& painter, const Rect& plot, const std::function<double(std::size_t)>& y,
                  const QColor& colour, bool thick, bool wrap);
    void DrawScale(QPainter& painter, const Rect& plot, const std::vector<QString>& labels,
                   const QColor& colour);
    void DrawLegend(QPainter& painter, const Rect& plot);

    const ParameterImage& image_;
    std::function<int()> channel_;
    std::function<bool()> chinese_;
    ResponseView view_ = ResponseView::Magnitude;
    bool chainOn_ = false;
    ChainInput from_ = ChainInput::None;
    std::uint8_t sumOutputs_ = 0;
    // Of the outputs summed last: those with a measurement, and those whose
    // measurement has no phase.
    std::uint8_t measuredOutputs_ = 0;
    std::uint8_t withoutPhase_ = 0;
    // Each output's first measurement as complex values, while kept.
    std::array<std::vector<std::complex<double>>, kOutputs> measured_;
    std::array<bool, kOutputs> measuredKept_{};

    ChainCalculator calculator_;
    SignalChain chain_;
    ChainResponse shown_;
    std::vector<ChainResponse> summed_;
    SumResponse sum_;
    QString legend_;
    QStaticText legendText_;
    std::vector<QPointF> line_;
    std::vector<QPointF> outline_;
};

}  // namespace orv

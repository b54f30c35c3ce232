// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One EQ band or crossover filter as the EQ graph shows it. A EqFilter is bound to
// its record in the parameter image (a 5-byte EqBand or a 4-byte Crossover,
// reached through a ByteArea view, never owned), turns the record into physical
// values, computes the magnitude response at the 420 grid frequencies of
// kGridFreq for a 192 kHz processor, and keeps what the graph draws for it: the
// filled response polygon, a 16 x 16 drag handle, a short name and a caption.
// It also carries the drag operations that turn pointer positions back into
// record values.
//
// While bound, the record is the truth: every setter writes the record and the
// cached value together, and binding again re-reads everything from the record
// (how a filter catches up after a file load, read-back or channel copy).
// Recompute runs after every change, so the handle and caption rectangles
// always match the record; the caption text is built by GetLabel. The response
// arrays and the curve polygon (some 13 KB a filter, and most filters are never
// drawn: a tuning holds hundreds, the graph draws one channel's) are computed
// when first asked for after a Recompute, from the values Recompute took from
// the record, so they hold exactly what an eager computation at Recompute would
// have given, and are allocated on that first ask.
//
// Coordinates: the plotting rectangle is W x H pixels and starts 35 pixels right
// of and 10 below the control's origin; every point and rectangle here is in
// control coordinates. x(f) = (log10 f - 1) W / (log10 30000 - 1) puts 10 Hz at
// 0 and 30 kHz at W; y(dB) = H / 36 (12 - dB) puts +12 dB at 0 and -24 dB at H.
//
// A EqFilter is used by the window thread only (its getters fill the arrays on
// demand, so even they must not run on two threads at once); the record bytes
// it reads and writes are shared with the link worker through the ByteArea's
// atomic access.

#include <array>
#include <complex>
#include <cstddef>
#include <memory>
#include <string>

#include "dsp/ByteArea.h"
#include "dsp/DragNotify.h"
#include "dsp/EqBandType.h"
#include "dsp/Geometry.h"
#include "dsp/GridFrequencies.h"

namespace orv {

class EqFilter {
public:
    static constexpr int kPlotLeft = 35;  // plotting rectangle's offset in the control
    static constexpr int kPlotTop = 10;
    static constexpr int kHandleSize = 16;
    static constexpr std::size_t kCurvePoints = kGridPoints + 2;
    static constexpr double kSampleRate = 192000.0;

    // Unbound: freqHz 20, gainDb 0, qValue 0.3, type EQ_PEAK, slope 0, flags
    // clear, number -1, crossover drag bounds 0..361.
    EqFilter();
    EqFilter(const EqFilter&) = delete;
    EqFilter& operator=(const EqFilter&) = delete;

    // ---- Binding -------------------------------------------------------------
    // Binds to an EqBand view (at least 5 bytes) and reads it: freqHz from freq,
    // Q via SetQIndex (a stray q byte is clamped to 0..100 and written back),
    // gain via SetGainRaw, type from the record (a type byte outside 0..3 is
    // treated as EQ_BYPASS; the byte itself is kept); then Recompute. An invalid
    // or short view leaves the filter unbound (flat).
    void AttachBand(ByteArea band);
    // Binds to a Crossover view (at least 4 bytes): freqHz from freq, slope from
    // the record, Recompute. Call SetType(EQ_HIGHPASS or EQ_LOWPASS) first.
    void AttachCrossover(ByteArea crossover);
    ByteArea BandRecord() const { return band_; }            // invalid when not a band
    ByteArea CrossoverRecord() const { return crossover_; }  // invalid when not a crossover
    bool IsBand() const { return band_.valid(); }
    bool IsCrossover() const { return crossover_.valid(); }

    // ---- Setters (each ends with Recompute unless said otherwise) ---------------
    // EQ_HIGHPASS names the filter "H", EQ_LOWPASS "L". With a band bound, a kind
    // 0..3 is written to the record's type and the band recomputes (other kinds
    // are ignored for a band); a crossover filter does not recompute here.
    void SetType(int type);
    // Band frequency index: freqHz = kFreqTable[i], record freq = i (i clamped to 0..361).
    void SetFreqIndex(int i);
    // Crossover frequency index, likewise.
    void SetCrossoverFreqIndex(int i);
    // Raw gain: record gain = raw (0..255), gainDb = raw * 0.2 - 24.
    void SetGainRaw(int raw);
    // Q index clamped to 0..100: qValue = kQTable[i]; a band's record q = i.
    void SetQIndex(int i);
    // Crossover slope (CrossoverSlope): record slope = s. A slope outside 0..12
    // (only a corrupt record has one) draws flat.
    void SetSlope(int s);
    // number = n, name = "%d" of n; no recompute.
    void SetNumber(int n);
    // The control kept in step while dragging; may be null.
    void SetNotifyControl(DragNotify* control) { notifyControl_ = control; }
    // Dragging keeps the gain within -12..+12 dB instead of -24..+12 (dynamic EQ).
    void SetGainLimit12(bool on) { gainLimit12_ = on; }
    // The plotting rectangle: only its width and height count (it always starts
    // at (35, 10) in the control). Fills the x coordinates of curve; Recompute.
    void SetRect(const Rect& plot);

    // Takes the response's values from the record and places handleRect and
    // labelRect; responseDb (and response for bands) and the y coordinates of
    // curve follow from those values when next asked for.
    void Recompute();

    // ---- Getters ---------------------------------------------------------------
    int GetType() const { return type_; }
    int GetFreqIndex() const;  // record freq of the band or crossover, 0 when unbound
    int GetGainRaw() const;    // record gain, 0 when not a band
    int GetQIndex() const;     // record q, 0 when not a band
    int GetSlope() const { return slope_; }
    // The crossover's record side: true for high-pass (side 0).
    bool IsHighPassSide() const;
    int GetNumber() const { return number_; }
    const std::string& GetName() const { return name_; }
    // Builds and returns the caption, e.g. "PEQ  1000Hz 0.71Q 3.0dB" for a peak
    // band or "95Hz " for a crossover. Refreshes qValue from the record first
    // (bands 1..3: kQTable[q]; crossovers: 0.4; kind 0 keeps its value).
    const std::string& GetLabel();

    double GetFreqHz() const { return freqHz_; }
    double GetGainDb() const { return gainDb_; }
    double GetQValue() const { return qValue_; }
    bool GainLimit12() const { return gainLimit12_; }
    int MinFreqIndex() const { return minFreqIndex_; }
    int MaxFreqIndex() const { return maxFreqIndex_; }
    int GraphWidth() const { return graphWidth_; }
    int GraphHeight() const { return graphHeight_; }
    DragNotify* NotifyControl() const { return notifyControl_; }

    // Complex response N/D at each grid point, for band kinds 1..3; 1 otherwise.
    // The reference stays valid for the filter's life; its values are those of
    // the last Recompute once the getter has been called again after it.
    const std::array<std::complex<double>, kGridPoints>& Response() const;
    // Magnitude in dB at each grid point; all 0 for a flat filter. Valid like Response().
    const std::array<double, kGridPoints>& ResponseDb() const;
    // The filter's own response as a closed polygon: curve[0] = (35, y(0) + 10),
    // curve[k + 1] = (min(x(kGridFreq[k]) + 35, W + 35), y(responseDb[k]) + 10)
    // truncated, curve[421] = (W + 35, y(0) + 10). Valid like Response().
    const std::array<Point, kCurvePoints>& Curve() const;
    // The drag handle, 16 x 16.
    const Rect& HandleRect() const { return handleRect_; }
    // Where the caption goes: the view centres GetLabel() at its top.
    const Rect& LabelRect() const { return labelRect_; }

    // ---- Pointer state, kept for the graph view --------------------------------
    bool IsHot() const { return hot_; }
    void SetHot(bool on) { hot_ = on; }
    bool IsDragging() const { return dragging_; }
    void SetDragging(bool on) { dragging_ = on; }
    bool IsQDragging() const { return qDragging_; }
    void SetQDragging(bool on) { qDragging_ = on; }
    Point DragOffset() const { return dragOffset_; }

    // ---- Drag operations (p in control coordinates; true when the filter changed) --
    // Remembers the pointer's offset from the handle centre at the grab.
    void BeginDrag(Point p);
    // Remembers the band's Q index at the start of a right-button drag.
    void SaveQForDrag();
    // Bands (kinds 0..3): moves the handle centre to p - offset. The frequency
    // comes from the x (pinned to 19.7..20600 Hz, stored as the nearest table
    // step), the gain from the y (pinned to -24 or, with gainLimit12, -12 ..
    // +12 dB; the record gets the nearest 0.2 dB step while gainDb keeps the
    // unquantised value). Tells the notify control the new raw gain. A pointer
    // exactly at centre + offset changes nothing and returns true. Crossovers,
    // and a filter without a plotting rectangle, return false.
    bool DragBand(Point p);
    // Bands: Q index = Q at drag start + (p.x - handle centre x) / 10, clamped;
    // one Q step per 10 pixels, right raises Q. Crossovers return false.
    bool DragQ(Point p);
    // Crossovers: frequency from p - offset, within kFreqTable[MinFreqIndex()] ..
    // kFreqTable[MaxFreqIndex()] (19.7 .. 20600 Hz). A high-pass pulled to the
    // left edge of the plot gets index 0 and is drawn flat (its slope is kept)
    // until the next Recompute; a low-pass there just takes the lowest step. Tells the notify
    // control the new frequency index. Bands, and a filter without a plotting rectangle, return
    // false.
    bool DragCrossover(Point p);

private:
    // What the response is computed from, taken from the record by Recompute.
    enum class Shape { Flat, Band, Crossover };
    struct ResponseInputs {
        Shape shape = Shape::Flat;
        int type = EQ_PEAK;
        int freqIndex = 0;
        int gainRaw = 0;
        int qIndex = 0;
        int slope = 0;
        bool highPass = true;
    };
    // The arrays, allocated on first ask, each with whether it matches inputs_.
    template <typename Array>
    struct Lazy {
        std::unique_ptr<Array> values;
        bool current = false;
        Array& Storage() {
            if (!values) values = std::make_unique<Array>();
            return *values;
        }
    };

    void StoreGainRaw(int raw);
    void StoreQIndex(int i);
    void Invalidate();
    void ComputeBandDb(std::array<double, kGridPoints>& dB) const;
    void ComputeBandComplex(std::array<std::complex<double>, kGridPoints>& response) const;
    void ComputeCrossoverDb(std::array<double, kGridPoints>& dB) const;
    void UpdateCurveX(std::array<Point, kCurvePoints>& curve) const;
    void PlaceHandle();
    void PlaceLabel();
    int PlotX(double hz) const;     // trunc(x(hz)), not clamped
    double PlotY(double dB) const;  // y(dB)
    static int Truncate(double v);  // toward zero, safe for any value

    ResponseInputs inputs_;
    mutable Lazy<std::array<std::complex<double>, kGridPoints>> response_;
    mutable Lazy<std::array<double, kGridPoints>> responseDb_;
    mutable Lazy<std::array<Point, kCurvePoints>> curve_;
    // Whether curve_'s x coordinates and ends are those of the last SetRect (all
    // 0 before the first).
    mutable bool curveXCurrent_ = true;
    Rect handleRect_;
    Point dragOffset_;
    bool hot_ = false;
    bool dragging_ = false;
    bool qDragging_ = false;
    DragNotify* notifyControl_ = nullptr;
    ByteArea band_;
    ByteArea crossover_;
    bool gainLimit12_ = false;
    int type_ = EQ_PEAK;
    double freqHz_ = 20.0;
    double gainDb_ = 0.0;
    double qValue_ = 0.3;
    int qAtDragStart_ = 0;
    int slope_ = 0;
    int graphWidth_ = 0;
    int graphHeight_ = 0;
    const int minFreqIndex_ = 0;
    const int maxFreqIndex_ = 361;
    int number_ = -1;
    std::string name_;
    Rect labelRect_;
    std::string label_;
};

}  // namespace orv

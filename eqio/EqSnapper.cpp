// SPDX-License-Identifier: GPL-3.0-or-later
#include "eqio/EqSnapper.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "dsp/CrossoverSlope.h"
#include "dsp/DisplayKinds.h"
#include "dsp/EqBandType.h"
#include "dsp/EqFilter.h"
#include "dsp/RecordLayout.h"
#include "dsp/ValueConversion.h"
#include "dsp/ValueTables.h"
#include "eqio/EqNumberText.h"
#include "eqio/ParametricResponse.h"

namespace orv {
namespace {

namespace eqb = layout::eqband;
namespace xo = layout::crossover;

// Fits the filters read from an EQ text onto the steps and slopes that one channel can hold. Snap
// sorts them into bands and pass sections, rounds and clamps their values, picks a slope for each
// crossover side, optionally refines the bands against the requested curve, and measures the
// remaining deviation. PlayedCurve computes that deviation's played side with real EqFilter
// objects over scratch records. Misfits are gathered as errors instead of stopping at the first,
// so the report covers the whole text; a plan is handed over only when there are none.
std::string LineRef(const EqTextParse& parse, const ParametricFilter& f) {
    const int number =
        f.reportLine >= 0 ? parse.report.lines[static_cast<std::size_t>(f.reportLine)].number : 0;
    return "line " + std::to_string(number) + " (" + DescribeFilter(f) + ")";
}

std::string GainRangeText(const EqChannelShape& shape) {
    return FixedText(EqChannelShape::GainDb(shape.gainRawMin), 1) + " .. +" +
           FixedText(EqChannelShape::GainDb(shape.gainRawMax), 1) + " dB";
}

// std::clamp hands a NaN back unchanged; here it becomes the low end, so no
// step is ever computed from one.
double Clamped(double value, double low, double high) {
    return std::isnan(value) ? low : std::clamp(value, low, high);
}

// The frequency step of a filter, with a note when the frequency lies beyond
// the table.
int SnapFrequency(double hz, EqImportReport& report, std::size_t line) {
    const double clamped = Clamped(hz, kMinFreq, kMaxFreq);
    // NaN compares unequal to everything, so an unusable frequency is reported as clamped as well,
    // to the low end.
    if (clamped != hz)
        report.Note(line, LineOutcome::Clamped,
                    "frequency " + FrequencyText(hz) + " Hz clamped to " + FrequencyText(clamped) +
                        " Hz, the processor's range");
    return FreqToIndex(clamped);
}

int SnapQ(double q, EqImportReport& report, std::size_t line) {
    const double clamped = Clamped(q, kMinQ, kMaxQ);
    if (clamped != q)
        report.Note(line, LineOutcome::Clamped,
                    "Q " + TrimmedText(q, 3) + " clamped to " + TrimmedText(clamped, 3) +
                        ", the processor's range");
    return QToIndex(clamped);
}

int SnapGain(double dB, const EqChannelShape& shape, EqImportReport& report, std::size_t line) {
    // dB x 5 rather than dB / 0.2: a gain written with one decimal then lands
    // exactly on the half step and rounds away from zero, as its sign says.
    const double steps = std::round(dB * (1.0 / EqChannelShape::kGainStepDb));
    // Steps count from 0 dB at raw 120: 0.5 dB x 5 = 2.5 rounds to 3, raw 123, which is 0.6 dB;
    // -0.5 dB gives raw 117, or -0.6 dB.
    const double raw = EqChannelShape::kGainZeroRaw + steps;
    // The clamp is done on doubles, before the cast, because a huge gain in the text could exceed
    // what an int can hold and the conversion would then be undefined.
    const double clamped =
        Clamped(raw, static_cast<double>(shape.gainRawMin), static_cast<double>(shape.gainRawMax));
    if (clamped != raw)
        report.Note(line, LineOutcome::Clamped,
                    "gain " + FixedText(dB, 1) + " dB clamped to " +
                        FixedText(EqChannelShape::GainDb(static_cast<int>(clamped)), 1) +
                        " dB, the channel's range is " + GainRangeText(shape));
    return static_cast<int>(clamped);
}

// Two curves this close are the same filter (texts round their Qs).
constexpr double kSameCurveDb = 0.01;

// The processor's slope nearest to a set of pass sections at one frequency:
// the one whose curve differs least from theirs at the display frequencies
// (both at the snapped frequency, so that only the shape counts). `exact`
// when the difference is below kSameCurveDb.
int NearestSlope(const std::vector<const ParametricFilter*>& sections, double hz, bool& exact) {
    std::vector<ParametricFilter> want;
    for (const ParametricFilter* f : sections) {
        want.push_back(*f);
        want.back().freqHz = hz;
    }
    const std::array<double, kGridPoints> wanted = ParametricCurveDb(want);
    int best = SLOPE_6DB;
    double bestDb = 1e300;
    for (int s = SLOPE_6DB; s < static_cast<int>(kCrossoverSlopeCount); ++s) {
        const CrossoverSections& c = kSectionQ[static_cast<std::size_t>(s)];
        std::vector<ParametricFilter> candidate;
        // The first wanted section supplies the kind and the common frequency; order and Q are
        // replaced per candidate section. The set must therefore not be empty, which Snap ensures
        // by skipping a side without sections.
        ParametricFilter section = want.front();
        for (std::size_t i = 0; i < c.count; ++i) {
            section.order = 2;
            section.q = c.q[i];
            candidate.push_back(section);
        }
        if (c.firstOrder) {
            section.order = 1;
            candidate.push_back(section);
        }
        const std::array<double, kGridPoints> curve = ParametricCurveDb(candidate);
        // A candidate is judged by its single largest deviation over the whole display grid, so a
        // good fit in one region cannot hide a bad one elsewhere.
        double worst = 0.0;
        for (std::size_t k = 0; k < kGridPoints; ++k)
            worst = std::max(worst, std::fabs(curve[k] - wanted[k]));
        // The comparison is strict, so of two equally close slopes the one earlier in the
        // enumeration is kept.
        if (worst < bestDb) {
            bestDb = worst;
            best = s;
        }
    }
    exact = bestDb < kSameCurveDb;
    return best;
}

// Scratch records with the processor's filters over them, for the played curve.
class PlayedCurve {
public:
    // Expects values already on valid steps, as they are narrowed without a check. The frequency
    // index takes two bytes because it can exceed 255, while gain, Q and type take one each. The
    // returned reference stays valid when more filters are added, since the vector holds pointers
    // to separately allocated filters.
    EqFilter& Band(const EqBandValues& b) {
        auto& r = Record();
        ByteArea area(r.data(), eqb::kSize);
        area.SetU16(eqb::kFreq, static_cast<std::uint16_t>(b.freqIndex));
        area.Set(eqb::kGain, static_cast<std::uint8_t>(b.gainRaw));
        area.Set(eqb::kQ, static_cast<std::uint8_t>(b.qIndex));
        area.Set(eqb::kType, static_cast<std::uint8_t>(b.type));
        EqFilter& f = *filters_.emplace_back(std::make_unique<EqFilter>());
        f.AttachBand(area);
        return f;
    }
    void Crossover(bool highPass, const EqCrossoverValues& x) {
        auto& r = Record();
        ByteArea area(r.data(), xo::kSize);
        area.Set(xo::kSide, highPass ? 0 : 1);
        area.SetU16(xo::kFreq, static_cast<std::uint16_t>(x.freqIndex));
        area.Set(xo::kSlope, static_cast<std::uint8_t>(x.slope));
        EqFilter& f = *filters_.emplace_back(std::make_unique<EqFilter>());
        // The crossover record has a side byte, 0 for high-pass and 1 for low-pass, but no band
        // type is written to it, so the filter object is told its type directly.
        f.SetType(highPass ? EQ_HIGHPASS : EQ_LOWPASS);
        f.AttachCrossover(area);
    }
    // Filters in series multiply their magnitudes, which in dB is an addition. With no filters the
    // sum is a flat 0 dB.
    std::array<double, kGridPoints> Sum() const {
        std::array<double, kGridPoints> sum{};
        for (const auto& f : filters_)
            for (std::size_t k = 0; k < kGridPoints; ++k) sum[k] += f->ResponseDb()[k];
        return sum;
    }

private:
    // Five bytes hold either record.
    std::array<std::uint8_t, eqb::kSize>& Record() {
        return *records_.emplace_back(std::make_unique<std::array<std::uint8_t, eqb::kSize>>());
    }

    // Each record has its own allocation, so the address given to its ByteArea survives growth of
    // this vector. Declared before filters_, the records are also destroyed after the filters
    // attached to them.
    std::vector<std::unique_ptr<std::array<std::uint8_t, eqb::kSize>>> records_;
    std::vector<std::unique_ptr<EqFilter>> filters_;
};

}  // namespace

// Used in error messages: a peak reads as "PK 1000 Hz 3.0 dB Q 0.71". Pass filters show no gain,
// and a first-order one shows no Q either, as in "LP1 80 Hz".
std::string DescribeFilter(const ParametricFilter& f) {
    std::string text;
    switch (f.kind) {
        case ParametricKind::Peak:
            text = "PK";
            break;
        case ParametricKind::LowShelf:
            text = "LS";
            break;
        case ParametricKind::HighShelf:
            text = "HS";
            break;
        case ParametricKind::LowPass:
            text = f.order == 1 ? "LP1" : "LP";
            break;
        case ParametricKind::HighPass:
            text = f.order == 1 ? "HP1" : "HP";
            break;
    }
    text += " " + FrequencyText(f.freqHz) + " Hz";
    if (!IsPassKind(f.kind)) text += " " + FixedText(f.gainDb, 1) + " dB";
    if (!IsPassKind(f.kind) || f.order == 2) text += " Q " + TrimmedText(f.q, 3);
    return text;
}

namespace {

// Whether display frequency k counts in the comparison with a text at rateHz.
bool Compared(std::size_t k, double rateHz) {
    // Half the text's rate can lower the upper limit: at 32000 Hz only points below 16000 Hz
    // count, while at 44100 Hz the 20000 Hz limit decides.
    return kGridFreq[k] >= 20.0 && kGridFreq[k] <= 20000.0 && kGridFreq[k] < rateHz / 2.0;
}

// A band on the processor's steps as a parametric filter at the processor's rate.
ParametricFilter OnSteps(const EqBandValues& b) {
    // Both indices must lie within their tables, as they are used unchecked. A type other than
    // peak or low shelf is taken as a high shelf.
    ParametricFilter f;
    f.kind = b.type == EQ_PEAK       ? ParametricKind::Peak
             : b.type == EQ_LOWSHELF ? ParametricKind::LowShelf
                                     : ParametricKind::HighShelf;
    f.freqHz = kFreqTable[static_cast<std::size_t>(b.freqIndex)];
    f.q = kQTable[static_cast<std::size_t>(b.qIndex)];
    f.gainDb = EqChannelShape::GainDb(b.gainRaw);
    return f;
}

std::array<double, kGridPoints> CurveOf(const EqBandValues& b) {
    const ParametricFilter f = OnSteps(b);
    std::array<double, kGridPoints> out{};
    for (std::size_t k = 0; k < kGridPoints; ++k) out[k] = ParametricResponseDb(f, k);
    return out;
}

// Moves the bands over the steps around them while the played curve (bands
// plus `fixed`) comes closer to `wanted` over the compared points: every
// combination of up to two frequency, Q and gain steps either way, band by
// band, until a whole pass moves nothing.
void MatchResponse(std::vector<EqBandValues>& bands, const std::array<double, kGridPoints>& fixed,
                   const std::array<double, kGridPoints>& wanted, double rateHz,
                   const EqChannelShape& shape) {
    // Only these points enter the error, but the curves and their sum are kept over the full grid.
    std::vector<std::size_t> points;
    for (std::size_t k = 0; k < kGridPoints; ++k)
        if (Compared(k, rateHz)) points.push_back(k);
    std::vector<std::array<double, kGridPoints>> curves;
    // sum is kept equal to the fixed curve plus the curves of all bands at their current steps. A
    // candidate then costs one new band curve instead of a recalculation of the whole channel.
    std::array<double, kGridPoints> sum = fixed;
    for (const EqBandValues& b : bands) {
        curves.push_back(CurveOf(b));
        for (std::size_t k = 0; k < kGridPoints; ++k) sum[k] += curves.back()[k];
    }
    // Squared error over the compared points, with the band under test passed apart from the rest
    // so that it can be exchanged cheaply.
    const auto sse = [&](const std::array<double, kGridPoints>& without,
                         const std::array<double, kGridPoints>& band) {
        double s = 0.0;
        for (std::size_t k : points) {
            const double e = wanted[k] - without[k] - band[k];
            s += e * e;
        }
        return s;
    };
    // Five offsets on three axes make 125 combinations, 124 without the starting one, per band and
    // pass. A band can still travel further than two steps, because the next pass starts from
    // where it landed; kMaxPasses bounds the search if it keeps moving.
    constexpr int kSpan = 2;
    constexpr int kMaxPasses = 20;
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        bool moved = false;
        for (std::size_t i = 0; i < bands.size(); ++i) {
            std::array<double, kGridPoints> without = sum;
            for (std::size_t k = 0; k < kGridPoints; ++k) without[k] -= curves[i][k];
            double best = sse(without, curves[i]);
            EqBandValues bestBand = bands[i];
            std::array<double, kGridPoints> bestCurve = curves[i];
            // Candidates are offset from this copy and not from the best band so far, so the
            // window stays put while it is scanned.
            const EqBandValues start = bands[i];
            for (int df = -kSpan; df <= kSpan; ++df)
                for (int dq = -kSpan; dq <= kSpan; ++dq)
                    for (int dg = -kSpan; dg <= kSpan; ++dg) {
                        EqBandValues b = start;
                        b.freqIndex += df;
                        b.qIndex += dq;
                        b.gainRaw += dg;
                        // Steps beyond the tables or the channel's gain range are passed over, so
                        // refinement cannot undo the clamping done earlier: with gainRawMin 60, a
                        // band at raw 61 may go down one step but not two.
                        if ((df == 0 && dq == 0 && dg == 0) || b.freqIndex < 0 ||
                            b.freqIndex >= static_cast<int>(kFreqTable.size()) || b.qIndex < 0 ||
                            b.qIndex >= static_cast<int>(kQTable.size()) ||
                            b.gainRaw < shape.gainRawMin || b.gainRaw > shape.gainRawMax)
                            continue;
                        const std::array<double, kGridPoints> c = CurveOf(b);
                        const double s = sse(without, c);
                        // The small margin keeps rounding noise between practically equal curves
                        // from counting as a move, which could otherwise prolong the passes.
                        if (s < best - 1e-12) {
                            best = s;
                            bestBand = b;
                            bestCurve = c;
                        }
                    }
            if (bestBand.freqIndex != start.freqIndex || bestBand.qIndex != start.qIndex ||
                bestBand.gainRaw != start.gainRaw) {
                bands[i] = bestBand;
                curves[i] = bestCurve;
                // The total is updated at once, so the following bands in the same pass are fitted
                // against the moved band.
                for (std::size_t k = 0; k < kGridPoints; ++k) sum[k] = without[k] + bestCurve[k];
                moved = true;
            }
        }
        if (!moved) break;
    }
}

}  // namespace

// The report comes back in either case; besides it, the result carries an error text or, when
// everything fitted, the plan. The input parse is left unchanged, as notes go into a copy of its
// report.
EqSnapResult EqSnapper::Snap(const EqTextParse& parse, const EqChannelShape& shape,
                             const EqSnapOptions& options) {
    EqSnapResult result;
    result.report = parse.report;
    EqImportReport& report = result.report;
    std::vector<std::string> errors;

    std::vector<const ParametricFilter*> bands;
    // These pointers refer into parse.filters and are valid only as long as parse is. Order within
    // each list follows the text.
    std::array<std::vector<const ParametricFilter*>, 2> passes;  // high-pass, low-pass
    for (const ParametricFilter& f : parse.filters) {
        if (f.kind == ParametricKind::HighPass)
            passes[0].push_back(&f);
        else if (f.kind == ParametricKind::LowPass)
            passes[1].push_back(&f);
        else
            bands.push_back(&f);
    }
    const auto line = [](const ParametricFilter* f) {
        return static_cast<std::size_t>(f->reportLine);
    };
    // Used is the lowest outcome, so this leaves the line's outcome as it was and only adds the
    // note and the warning.
    const auto misfit = [&](const ParametricFilter* f, const std::string& why) {
        report.Note(line(f), LineOutcome::Used, "does not fit: " + why, true);
    };

    if (parse.filters.empty()) errors.push_back("the text has no filter the processor can use");
    // The surplus is taken from the end of the text: with 10 bands available and 12 asked for, the
    // 11th and 12th are named.
    if (static_cast<int>(bands.size()) > shape.bandCount) {
        std::string names;
        for (std::size_t i = static_cast<std::size_t>(shape.bandCount); i < bands.size(); ++i) {
            names += (names.empty() ? "" : ", ") + LineRef(parse, *bands[i]);
            misfit(bands[i], "the channel has " + std::to_string(shape.bandCount) + " bands");
        }
        errors.push_back("the channel has " + std::to_string(shape.bandCount) +
                         " bands and the text asks for " + std::to_string(bands.size()) +
                         "; these do not fit: " + names);
    }

    EqImportPlan plan;
    plan.bandCount = shape.bandCount;
    PlayedCurve played;      // the bands as the processor plays them
    PlayedCurve crossovers;  // and its crossovers
    std::vector<std::size_t> bandLines;
    // Bands within the channel's count are snapped even after an error, so their clamps still show
    // up in the report. bandLines grows in step with plan.bands and links each band to its line.
    for (std::size_t i = 0; i < bands.size() && static_cast<int>(i) < shape.bandCount; ++i) {
        const ParametricFilter& f = *bands[i];
        EqBandValues b;
        b.freqIndex = SnapFrequency(f.freqHz, report, line(&f));
        b.qIndex = SnapQ(f.q, report, line(&f));
        b.gainRaw = SnapGain(f.gainDb, shape, report, line(&f));
        b.type = f.kind == ParametricKind::Peak       ? EQ_PEAK
                 : f.kind == ParametricKind::LowShelf ? EQ_LOWSHELF
                                                      : EQ_HIGHSHELF;
        plan.bands.push_back(b);
        bandLines.push_back(line(&f));
    }

    for (int side = 0; side < 2; ++side) {
        const std::vector<const ParametricFilter*>& sections =
            passes[static_cast<std::size_t>(side)];
        if (sections.empty()) continue;
        const char* sideName = side == 0 ? "high-pass" : "low-pass";
        if (!shape.hasCrossovers) {
            std::string names;
            for (const ParametricFilter* f : sections) {
                names += (names.empty() ? "" : ", ") + LineRef(parse, *f);
                misfit(f, "the channel has no high- or low-pass filter");
            }
            errors.push_back(std::string("the channel has no ") + sideName +
                             " filter; these do not fit: " + names);
            continue;
        }
        std::vector<int> steps;
        for (const ParametricFilter* f : sections)
            steps.push_back(SnapFrequency(f->freqHz, report, line(f)));
        // Sections are compared by step, not by Hz, so slightly different frequencies that snap to
        // the same step still form one crossover. Different steps are an error, since a side has a
        // single frequency.
        if (std::any_of(steps.begin(), steps.end(), [&](int s) { return s != steps.front(); })) {
            std::string names;
            for (const ParametricFilter* f : sections) {
                names += (names.empty() ? "" : ", ") + LineRef(parse, *f);
                misfit(f, std::string("the channel has one ") + sideName + " frequency");
            }
            errors.push_back(std::string("the channel has one ") + sideName +
                             " filter, and these lie at different frequencies: " + names);
            continue;
        }
        bool exact = false;
        const double hz = kFreqTable[static_cast<std::size_t>(steps.front())];
        // The slope is matched at the snapped frequency, so a shift caused by the frequency table
        // does not influence the choice.
        EqCrossoverValues x{steps.front(), NearestSlope(sections, hz, exact)};
        const std::string slopeText(kCrossoverSlopeText[static_cast<std::size_t>(x.slope)]);
        std::string asked;
        for (const ParametricFilter* f : sections)
            asked += (asked.empty() ? "" : " + ") +
                     (f->order == 1 ? std::string("first order") : "Q " + TrimmedText(f->q, 4));
        // Several lines can merge into one crossover, so each of them gets the same result and,
        // for an inexact slope, the same warning.
        for (const ParametricFilter* f : sections) {
            report.Note(line(f), LineOutcome::Converted,
                        std::string("onto the channel's ") + sideName + " crossover" +
                            (sections.size() > 1 ? " with " + std::to_string(sections.size() - 1) +
                                                       " more section(s)"
                                                 : ""));
            if (!exact)
                report.Note(
                    line(f), LineOutcome::Converted,
                    "nearest supported slope: " + slopeText + " (the text asks for " + asked + ")",
                    true);
            report.lines[line(f)].result =
                std::string(sideName) + ": " +
                FrequencyText(kFreqTable[static_cast<std::size_t>(x.freqIndex)]) + " Hz " +
                slopeText;
        }
        // Added here because MatchResponse below takes the crossovers as its fixed part and fits
        // the bands around them.
        crossovers.Crossover(side == 0, x);
        (side == 0 ? plan.highPass : plan.lowPass) = x;
    }

    // Without a positive rate for the text, its filters are evaluated at the processor's own rate.
    const double rate = options.textRateHz > 0.0 ? options.textRateHz : kProcessorRateHz;
    // The target uses the filters as the text states them, before any snapping or clamping, so
    // those losses count in the final deviation and the refinement can make up for some of them.
    const std::array<double, kGridPoints> asked = ParametricCurveDb(parse.filters, rate);
    if (errors.empty() && options.matchResponse)
        MatchResponse(plan.bands, crossovers.Sum(), asked, rate, shape);
    // This must follow MatchResponse, so that the labels show the final steps. Band also adds the
    // filter to played, so the loop has to run exactly once before played.Sum() is taken.
    for (std::size_t i = 0; i < plan.bands.size(); ++i)
        report.lines[bandLines[i]].result =
            "band " + std::to_string(i + 1) + ": " + played.Band(plan.bands[i]).GetLabel();

    // By now the report holds all notes, and returning here leaves the plan out of the result.
    if (!errors.empty()) {
        for (const std::string& e : errors) result.error += (result.error.empty() ? "" : "; ") + e;
        result.error += "; nothing was changed";
        return result;
    }

    std::array<double, kGridPoints> got = played.Sum();
    const std::array<double, kGridPoints> passFilters = crossovers.Sum();
    for (std::size_t k = 0; k < kGridPoints; ++k) got[k] += passFilters[k];
    for (std::size_t k = 0; k < kGridPoints; ++k) {
        // Points outside the compared range do not count towards the worst case. If asked is -3.0
        // dB and got is -2.6 dB, the difference is 0.4 dB; of equal maxima the first grid point is
        // kept.
        if (!Compared(k, rate)) continue;
        const double d = std::fabs(asked[k] - got[k]);
        if (d > plan.worstCaseDb) {
            plan.worstCaseDb = d;
            plan.worstCaseHz = kGridFreq[k];
        }
    }
    result.plan = std::move(plan);
    return result;
}

}  // namespace orv

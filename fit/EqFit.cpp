// SPDX-License-Identifier: GPL-3.0-or-later
#include "fit/EqFit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "dsp/CurveModel.h"
#include "dsp/EqBandType.h"
#include "dsp/ValueConversion.h"
#include "dsp/ValueTables.h"
#include "fit/CancellingPair.h"

namespace orv {
namespace {

// Chooses band settings that bring measurement plus equalizer close to a target by least squares.
// FitEq checks the request, runs a Fitter and writes the placed bands into the chosen slots; the
// other bands count, with the crossovers, as a fixed part. The Fitter adds one band at a time
// against the error the earlier ones leave, from a coarse candidate table or by trying every step,
// then adjusts the placed bands in local passes until nothing improves or the pass limit is
// reached. sum_ holds the combined response of the placed bands and has to follow every change to
// them.
constexpr int kZeroRaw = 120;
constexpr int kCoarseStep = 3;      // candidate table: every third frequency and Q step
constexpr int kRefineSpan = 2;      // steps either side a placement is refined over
constexpr std::size_t kRefined = 8; // best coarse candidates refined per placement
constexpr int kMaxPasses = 8;
// Margin for errors, norms and boost limits, so that rounding alone neither counts as an
// improvement nor breaks a limit.
constexpr double kTiny = 1e-9;

// A band shape sampled once, so PlaceCoarse can score it at any gain without computing its
// response again. norm2 is the sum of the squared shape values.
struct Candidate {
    int type;
    int freqIndex;
    int qIndex;
    std::vector<float> shape;  // response per dB of gain at the fit's points
    double norm2;
};

struct Trial {
    FitBand band;
    GridCurve resp{};
    double sse = std::numeric_limits<double>::infinity();
};

// resp has to be the response of band as it stands, because LocalPass subtracts it from sum_ to
// see what the other bands do.
struct Placed {
    std::size_t slot;
    FitBand band;
    GridCurve resp;
};

class Fitter {
public:
    // Only a reference to the request is kept, so it has to outlive the Fitter.
    Fitter(const FitChannel& channel, const FitRequest& request) : request_(request) {
        qMaxIndex_ = MaxQIndex(request.qMax);
        gainMin_ = channel.gainRawMin;
        gainMax_ = channel.gainRawMax;
        for (int t : channel.types)
            if (t >= EQ_PEAK && t <= EQ_HIGHSHELF) types_.push_back(t);
        fLo_ = FreqToIndex(std::clamp(request.range.loHz, kMinFreq, kMaxFreq));
        fHi_ = FreqToIndex(std::clamp(request.range.hiHz, kMinFreq, kMaxFreq));

        fixed_ = channel.crossoverDb;
        for (std::size_t i = 0; i < channel.bands.size(); ++i) {
            if (Chosen(i)) continue;
            const GridCurve r = BandResponseDb(channel.bands[i]);
            for (std::size_t k = 0; k < kGridPoints; ++k) fixed_[k] += r[k];
        }
        // Where the fixed part alone exceeds the allowed boost, the limit rises to it: with 6 dB
        // allowed and 8 dB fixed the placed bands may add nothing, yet placing none stays
        // permitted. With -3 dB fixed they may add 9 dB.
        for (std::size_t k = 0; k < kGridPoints; ++k) limit_[k] = std::max(request.maxBoostDb, fixed_[k]);
        for (std::size_t k = 0; k < kGridPoints && k < request.measuredDb.size() &&
                                k < request.targetDb.size();
             ++k) {
            const double m = request.measuredDb[k], t = request.targetDb[k];
            if (!request.range.Contains(kGridFreq[k]) || std::isnan(m) || std::isnan(t)) continue;
            pts_.push_back(k);
            // What the placed bands should give here: target 0, measured -5 and fixed 1 leave 4
            // dB.
            want_.push_back(t - m - fixed_[k]);
        }
        sum_.fill(0.0);
    }

    bool Chosen(std::size_t band) const {
        // An empty list in the request chooses all bands.
        return request_.bands.empty() ||
               std::find(request_.bands.begin(), request_.bands.end(), static_cast<int>(band)) !=
                   request_.bands.end();
    }
    std::size_t Points() const { return pts_.size(); }

    // Places bands into `slots` one by one; false when cancelled.
    bool Run(const std::vector<std::size_t>& slots) {
        if (!request_.exhaustive) BuildCandidates();
        // Progress counts a step per slot and per possible pass: 5 slots make 13 steps. Stopping
        // early is covered by the final report of 1.
        const double steps = static_cast<double>(slots.size()) + kMaxPasses;
        double done = 0.0;
        for (std::size_t slot : slots) {
            // Cancelling is looked at between steps only, so a placement or pass under way is
            // finished first.
            if (Cancelled()) return false;
            const std::optional<Trial> best = request_.exhaustive ? PlaceExhaustive() : PlaceCoarse(sum_);
            Report(++done / steps);
            // Stops for good when no band helps: the next slot would face the same error and find
            // the same answer. The slots left over stay unused.
            if (!best || best->sse >= CurrentSse() - kTiny) break;
            placed_.push_back({slot, best->band, best->resp});
            for (std::size_t k = 0; k < kGridPoints; ++k) sum_[k] += best->resp[k];
        }
        for (int pass = 0; pass < kMaxPasses; ++pass) {
            if (Cancelled()) return false;
            const bool improved = LocalPass();
            Report(++done / steps);
            if (!improved) break;
        }
        Report(1.0);
        return true;
    }

    const std::vector<Placed>& PlacedBands() const { return placed_; }

private:
    bool Cancelled() const {
        return request_.cancel && request_.cancel->load(std::memory_order_relaxed);
    }
    void Report(double share) const {
        if (request_.progress) request_.progress(std::min(1.0, share));
    }

    double CurrentSse() const {
        double s = 0.0;
        for (std::size_t j = 0; j < pts_.size(); ++j) {
            const double e = want_[j] - sum_[pts_[j]];
            s += e * e;
        }
        return s;
    }

    // Sum of squares with `without` (the other placed bands) and `resp`.
    double Sse(const GridCurve& without, const GridCurve& resp) const {
        double s = 0.0;
        for (std::size_t j = 0; j < pts_.size(); ++j) {
            const double e = want_[j] - without[pts_[j]] - resp[pts_[j]];
            s += e * e;
        }
        return s;
    }

    // Tests the whole display grid and not just the fitted points, so a band cannot break the
    // limit outside the requested range.
    bool BoostOk(const GridCurve& without, const GridCurve& resp) const {
        for (std::size_t k = 0; k < kGridPoints; ++k)
            if (fixed_[k] + without[k] + resp[k] > limit_[k] + kTiny) return false;
        return true;
    }

    // exclude names the band being moved, whose old response must not count against its
    // replacement. When it is empty, all placed bands are compared.
    bool CancelOk(const GridCurve& resp, std::optional<std::size_t> exclude) const {
        for (std::size_t i = 0; i < placed_.size(); ++i)
            if (i != exclude && CancellingPair(resp, placed_[i].resp)) return false;
        return true;
    }

    // The best gain step for a band of this type, frequency and Q against the
    // residual left by `without`: the least-squares gain from the band's shape,
    // then step by step to the exact best within the constraints. Empty when
    // no gain helps or none is allowed.
    std::optional<Trial> BestGain(int type, int fi, int qi, const GridCurve& without,
                                  std::optional<std::size_t> exclude) const {
        Trial t;
        // Probes the shape at 6 dB (30 steps of 0.2 dB); dividing by 6 below gives the response
        // per dB. The real response is not quite proportional to gain, so this yields only a
        // starting point.
        t.band = {fi, qi, kZeroRaw + 30, type};
        BandResponseDb(t.band, t.resp);
        double dot = 0.0, n2 = 0.0;
        for (std::size_t j = 0; j < pts_.size(); ++j) {
            const double s = t.resp[pts_[j]] / 6.0;
            dot += (want_[j] - without[pts_[j]]) * s;
            n2 += s * s;
        }
        // The band has practically no effect at the fitted points, and the division below would be
        // meaningless.
        if (n2 < kTiny) return std::nullopt;
        const double g = dot / n2;
        // Five raw steps make 1 dB: g = -3.14 gives -15.7, rounded to -16, so raw 104 or -3.2 dB.
        int raw = kZeroRaw + static_cast<int>(std::lround(g * 5.0));
        // A gain that rounds to 0 dB still gets one step in its own direction, so a small
        // correction is tried.
        if (raw == kZeroRaw) raw += g > 0 ? 1 : -1;
        raw = std::clamp(raw, gainMin_, gainMax_);
        // The clamp can land on 0 dB when the channel's gain range ends there.
        if (raw == kZeroRaw) return std::nullopt;
        const int sign = raw > kZeroRaw ? 1 : -1;

        // Returns false when the boost limit forbids gain r; out.sse is then not updated and must
        // not be used.
        const auto eval = [&](int r, Trial& out) {
            out.band = {fi, qi, r, type};
            BandResponseDb(out.band, out.resp);
            if (!BoostOk(without, out.resp)) return false;
            out.sse = Sse(without, out.resp);
            return true;
        };
        Trial best;
        // A boost the limit does not allow comes down until it fits.
        while (!eval(raw, best)) {
            // Moves towards 0 dB from either side, since a cut can also lift some frequencies.
            raw -= sign;
            if (raw == kZeroRaw) return std::nullopt;
        }
        // Walks up from the start while the error falls, and down only if the first step up did
        // not help. The walk ends before 0 dB, so a boost never turns into a cut here.
        for (int dir : {1, -1}) {
            Trial next;
            bool moved = false;
            for (int r = raw + dir; r != kZeroRaw && r >= gainMin_ && r <= gainMax_; r += dir) {
                if (!eval(r, next) || next.sse >= best.sse) break;
                best = next;
                moved = true;
            }
            if (moved) break;
        }
        // Checked once, on the final gain: a band that would cancel another is refused, not
        // retried at a smaller gain.
        if (!CancelOk(best.resp, exclude)) return std::nullopt;
        return best;
    }

    void BuildCandidates() {
        const auto steps = [](int lo, int hi) {
            std::vector<int> v;
            for (int i = lo; i <= hi; i += kCoarseStep) v.push_back(i);
            // The upper end is added when the stride misses it: 0 to 10 gives 0, 3, 6, 9, 10.
            if (v.empty() || v.back() != hi) v.push_back(hi);
            return v;
        };
        const std::vector<int> freqs = steps(fLo_, fHi_);
        const std::vector<int> qs = steps(0, qMaxIndex_);
        GridCurve r;
        for (int type : types_)
            for (int fi : freqs)
                for (int qi : qs) {
                    BandResponseDb({fi, qi, kZeroRaw + 30, type}, r);
                    Candidate c{type, fi, qi, std::vector<float>(pts_.size()), 0.0};
                    for (std::size_t j = 0; j < pts_.size(); ++j) {
                        const double s = r[pts_[j]] / 6.0;
                        c.shape[j] = static_cast<float>(s);
                        c.norm2 += s * s;
                    }
                    // Shapes with no effect in the range are left out, which also keeps
                    // PlaceCoarse from dividing by a norm near zero.
                    if (c.norm2 > kTiny) candidates_.push_back(std::move(c));
                }
    }

    // The best band to add to `without` (the placed bands but `exclude`).
    std::optional<Trial> PlaceCoarse(const GridCurve& without,
                                     std::optional<std::size_t> exclude = std::nullopt) const {
        std::vector<double> e(pts_.size());
        std::vector<double> room(pts_.size());  // boost left at each point
        for (std::size_t j = 0; j < pts_.size(); ++j) {
            e[j] = want_[j] - without[pts_[j]];
            // With a limit of 6, 1 dB fixed and 3 dB from the other bands, 2 dB are left.
            room[j] = std::max(0.0, limit_[pts_[j]] - fixed_[pts_[j]] - without[pts_[j]]);
        }
        // The raw gain range in dB: 0 to 180 becomes -24 to 12.
        const double gLo = (gainMin_ - kZeroRaw) * 0.2, gHi = (gainMax_ - kZeroRaw) * 0.2;
        std::vector<std::pair<double, std::size_t>> scored;
        scored.reserve(candidates_.size());
        for (std::size_t c = 0; c < candidates_.size(); ++c) {
            const Candidate& cand = candidates_[c];
            double dot = 0.0;
            for (std::size_t j = 0; j < e.size(); ++j) dot += e[j] * cand.shape[j];
            double g = std::clamp(dot / cand.norm2, gLo, gHi);
            // A boost only as far as the limit leaves room; a cut with a
            // high Q's overshoot boosts too.
            for (std::size_t j = 0; j < e.size(); ++j) {
                // Positive when this gain raises the level at the point. A shape value of 0.5 with
                // 2 dB of room holds the gain to 4 dB. Points the shape hardly touches are
                // skipped, or a distant one without room would force the gain to 0.
                const double lifts = g * cand.shape[j];
                if (lifts > 0.0 && std::fabs(cand.shape[j]) > 1e-3f)
                    g = std::copysign(std::min(std::fabs(g), room[j] / std::fabs(cand.shape[j])), g);
            }
            // The drop in squared error at gain g: with dot 10 and norm2 2 the free optimum g = 5
            // scores 50, and a gain held to 3 scores 42. Ranking by this avoids computing exact
            // responses for the whole table.
            scored.emplace_back(2.0 * g * dot - g * g * cand.norm2, c);
        }
        std::sort(scored.begin(), scored.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        // The best few that can be placed (a candidate may fail the exact
        // boost limit or cancel a band already placed).
        std::optional<Trial> best;
        std::size_t refined = 0;
        // Ends after 8 candidates that could be placed or 32 tried, whichever comes first.
        for (std::size_t i = 0; i < scored.size() && refined < kRefined && i < 4 * kRefined; ++i) {
            // The list is sorted, so nothing after this one promises an improvement either.
            if (scored[i].first <= 0.0) break;
            const Candidate& c = candidates_[scored[i].second];
            std::optional<Trial> local;
            Refine(c.type, c.freqIndex, c.qIndex, without, exclude, local);
            if (!local) continue;
            ++refined;
            if (!best || local->sse < best->sse) best = local;
        }
        return best;
    }

    // Runs the exact gain search for every type, frequency and Q in range instead of the coarse
    // table, and ignores cancelling until it is done.
    std::optional<Trial> PlaceExhaustive() const {
        std::optional<Trial> best;
        for (int type : types_)
            for (int fi = fLo_; fi <= fHi_; ++fi)
                for (int qi = 0; qi <= qMaxIndex_; ++qi) {
                    const std::optional<Trial> t = BestGain(type, fi, qi, sum_, std::nullopt);
                    if (t && (!best || t->sse < best->sse)) best = t;
                }
        return best;
    }

    // The best of the steps around (fi, qi) into `best`.
    void Refine(int type, int fi, int qi, const GridCurve& without,
                std::optional<std::size_t> exclude, std::optional<Trial>& best) const {
        // At most 5 by 5 settings, cut off at the ends of the ranges. Two steps either side reach
        // across the gaps between coarse candidates three steps apart.
        for (int f = std::max(fLo_, fi - kRefineSpan); f <= std::min(fHi_, fi + kRefineSpan); ++f)
            for (int q = std::max(0, qi - kRefineSpan); q <= std::min(qMaxIndex_, qi + kRefineSpan);
                 ++q) {
                const std::optional<Trial> t = BestGain(type, f, q, without, exclude);
                if (t && (!best || t->sse < best->sse)) best = t;
            }
    }

    // Moves every placed band to the best steps around it (any type), or
    // drops it when the others do as well without it. True when anything moved.
    bool LocalPass() {
        bool improved = false;
        // i advances only at the end of the body: after an erase the next band has moved into this
        // index.
        for (std::size_t i = 0; i < placed_.size();) {
            Placed& p = placed_[i];
            GridCurve without = sum_;
            for (std::size_t k = 0; k < kGridPoints; ++k) without[k] -= p.resp[k];
            // The present error, computed the same way as the trials so that the comparisons below
            // are like for like.
            const double now = Sse(without, p.resp);
            std::optional<Trial> best;
            // Around its steps in its own type; the other types where it is.
            Refine(p.band.type, p.band.freqIndex, p.band.qIndex, without, i, best);
            for (int type : types_) {
                if (type == p.band.type) continue;
                const std::optional<Trial> t =
                    BestGain(type, p.band.freqIndex, p.band.qIndex, without, i);
                if (t && (!best || t->sse < best->sse)) best = t;
            }
            const GridCurve none{};
            const double alone = Sse(without, none);
            // Dropping a band needs the boost check too: a cut may be what keeps another band's
            // boost within the limit.
            if (alone <= now + kTiny && (!best || alone <= best->sse) && BoostOk(without, none)) {
                placed_.erase(placed_.begin() + static_cast<long>(i));
                sum_ = without;
                improved = true;
                continue;
            }
            // Demanding more than a rounding difference keeps the passes from trading equal
            // settings back and forth.
            if (best && best->sse < now - kTiny) {
                p.band = best->band;
                p.resp = best->resp;
                // Updated at once, so the bands later in this pass are fitted against the new
                // setting.
                for (std::size_t k = 0; k < kGridPoints; ++k) sum_[k] = without[k] + p.resp[k];
                improved = true;
            }
            ++i;
        }
        return improved;
    }

    const FitRequest& request_;
    int qMaxIndex_ = 0;
    int gainMin_ = 0;
    int gainMax_ = 180;
    int fLo_ = 0;
    int fHi_ = 361;
    std::vector<int> types_;
    GridCurve fixed_{};
    GridCurve limit_{};
    GridCurve sum_{};
    // Grid indexes of the fitted points. want_ and the candidate shapes run parallel to this list,
    // while whole responses are indexed by grid point.
    std::vector<std::size_t> pts_;
    std::vector<double> want_;
    std::vector<Candidate> candidates_;
    std::vector<Placed> placed_;
};

}  // namespace

FitChannel FitChannel::Of(const CurveModel& model) {
    FitChannel c;
    c.types = {EQ_PEAK, EQ_LOWSHELF, EQ_HIGHSHELF};
    for (int i = 0; i < model.BandCount(); ++i) {
        const EqFilter* f = model.GetAt(i);
        c.bands.push_back({f->GetFreqIndex(), f->GetQIndex(), f->GetGainRaw(), f->GetType()});
        // A single band with this limit narrows the cut for the whole channel: raw 60 is -12 dB.
        if (f->GainLimit12()) c.gainRawMin = 60;
    }
    for (const EqFilter* f : {model.GetHighPass(), model.GetLowPass()}) {
        if (!f) continue;
        const std::array<double, kGridPoints>& r = f->ResponseDb();
        for (std::size_t k = 0; k < kGridPoints; ++k) c.crossoverDb[k] += r[k];
    }
    return c;
}

// The last table index whose Q does not exceed q, or 0 when none qualifies. The small margin lets
// a q equal to a table value match despite rounding.
int MaxQIndex(double q) {
    int best = 0;
    for (std::size_t i = 0; i < kQTable.size(); ++i)
        if (kQTable[i] <= q + 1e-9) best = static_cast<int>(i);
    return best;
}

// Decibel responses add because the filters work in series, where their gains multiply.
GridCurve EqCurveDb(const std::vector<FitBand>& bands, const GridCurve& crossoverDb) {
    GridCurve sum = crossoverDb;
    GridCurve r;
    for (const FitBand& b : bands) {
        BandResponseDb(b, r);
        for (std::size_t k = 0; k < kGridPoints; ++k) sum[k] += r[k];
    }
    return sum;
}

Residual ResidualOver(const std::vector<double>& measuredDb, const std::vector<double>& targetDb,
                      const GridCurve& eqDb, FrequencyRange range) {
    Residual r;
    double sum = 0.0;
    for (std::size_t k = 0; k < kGridPoints && k < measuredDb.size() && k < targetDb.size(); ++k) {
        if (!range.Contains(kGridFreq[k]) || std::isnan(measuredDb[k]) || std::isnan(targetDb[k]))
            continue;
        // Positive where the result is too quiet: target 0, measured -5 and 4 dB of equalizer
        // leave 1 dB.
        const double e = targetDb[k] - (measuredDb[k] + eqDb[k]);
        sum += e * e;
        ++r.points;
        // Strictly greater, so among equal deviations the lowest grid index is reported.
        if (std::fabs(e) > r.worstDb) {
            r.worstDb = std::fabs(e);
            r.worstHz = kGridFreq[k];
        }
    }
    if (r.points > 0) r.rmsDb = std::sqrt(sum / r.points);
    return r;
}

FitResult FitEq(const FitChannel& channel, const FitRequest& request) {
    FitResult result;
    // Starting from the input means that an error or a cancelled run returns the bands unchanged,
    // with after equal to before.
    result.bands = channel.bands;
    result.before = ResidualOver(request.measuredDb, request.targetDb,
                                 EqCurveDb(channel.bands, channel.crossoverDb), request.range);
    result.after = result.before;
    for (int b : request.bands)
        if (b < 0 || b >= static_cast<int>(channel.bands.size())) {
            result.error = "band " + std::to_string(b + 1) + " is not one of the channel's " +
                           std::to_string(channel.bands.size()) + " bands";
            return result;
        }
    Fitter fitter(channel, request);
    if (fitter.Points() == 0) {
        result.error = "the range holds no point with both a measurement and a target";
        return result;
    }
    std::vector<std::size_t> slots;
    // Walking the channel's bands instead of the request's list drops duplicates and gives the
    // slots in rising order.
    for (std::size_t i = 0; i < channel.bands.size(); ++i)
        if (fitter.Chosen(i)) slots.push_back(i);
    if (slots.empty()) {
        result.error = "no band to fit";
        return result;
    }
    if (!fitter.Run(slots)) {
        result.cancelled = true;
        return result;
    }
    // Chosen slots are first bypassed at 0 dB, so those the fit did not need have no effect.
    for (std::size_t slot : slots) {
        FitBand& b = result.bands[slot];
        b.gainRaw = kZeroRaw;
        b.type = EQ_BYPASS;
    }
    // Bands in rising frequency order over the chosen slots, so the strip
    // reads from low to high.
    std::vector<Placed> placed = fitter.PlacedBands();
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return a.band.freqIndex < b.band.freqIndex; });
    // No more bands are placed than there are slots. With slots 1, 4 and 6 and bands at frequency
    // indexes 200 and 50, slot 1 gets 50, slot 4 gets 200 and slot 6 stays bypassed.
    for (std::size_t i = 0; i < placed.size(); ++i) result.bands[slots[i]] = placed[i].band;
    result.after = ResidualOver(request.measuredDb, request.targetDb,
                                EqCurveDb(result.bands, channel.crossoverDb), request.range);
    return result;
}

}  // namespace orv

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 34 EQ curve models of the processor, bound to the records of CurrentMode:
// music A/B (15 bands), mic A/B (20), echo A/B, reverb and its shadow copy (7
// each), the eight output channels of each of the three output sets (10 each)
// and the dynamic EQ of music A/B (3). Pages, the graph and the band strips
// pick a model by its CurveKind; the output kinds stand for the output
// channels of the set of EffectiveScene at the moment of the look-up.
//
// The object registers itself as the image's CurveModelHook, so the image's
// loads, link copies and section resets rebind the affected models. The models
// belong to the window thread, which draws and drags them; the link worker
// also replaces whole blocks (a mode read back from the processor) and calls
// SyncAfterLoad. A rebuild requested on the window thread happens at once; one
// requested on any other thread is only noted and happens on the window thread
// at the next look-up (Model, OutputModel, Group) or ApplyPending, so a filter
// is never rebound while the window thread uses it. The main window calls
// ApplyPending when it handles Notice::RefreshAll, before refreshing the pages.

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "dsp/CurveKind.h"
#include "dsp/CurveModel.h"
#include "dsp/Geometry.h"
#include "image/CurveModelHook.h"

namespace orv {

class ParameterImage;

class CurveModels : public CurveModelHook {
public:
    static constexpr int kModelCount = 34;

    // Builds every model over the image's CurrentMode (call after LoadDefaults)
    // and registers as the image's hook. The constructing thread is the window
    // thread from then on.
    explicit CurveModels(ParameterImage& image);
    CurveModels(const CurveModels&) = delete;
    CurveModels& operator=(const CurveModels&) = delete;
    // Unregisters from the image if still registered.
    ~CurveModels() override;

    // The model of a kind; for an output kind the model of its channel in the
    // set of EffectiveScene. Null for a number outside the kinds, or an output
    // kind while the scene is outside 1..3. Window thread only.
    CurveModel* Model(CurveKind kind);
    // The model of output channel 0..7 in output set 0..2 (scene set + 1); null
    // outside those ranges. Window thread only.
    CurveModel* OutputModel(int set, int channel);
    // The models the graph lays out together (GraphGroup); every output group
    // has all 24 output models. Empty for a number outside the groups. Window
    // thread only.
    std::vector<CurveModel*> Group(GraphGroup group);
    // Hands the plotting rectangle to every model of a group (CurveModel::SetRect).
    void SetGroupRect(GraphGroup group, const Rect& plot);
    // Whether the EQ bypass byte of the channel that kind stands for is set;
    // always false for the dynamic EQ and unknown kinds.
    bool EqBypassed(CurveKind kind) const;

    // Carries out the rebuilds other threads asked for. Window thread only.
    void ApplyPending();

    // CurveModelHook: called by the image.
    void RebuildAll() override;
    void RebuildSection(CurveKind section) override;
    void RebuildMicB() override;
    void RebuildMusicB() override;
    void RebuildOutputRight(OutputPair pair) override;
    void RebuildRange(std::size_t offset, std::size_t length) override;

private:
    // Slots: 0..7 the kinds music A .. reverb shadow, 8..31 output set s
    // channel c at 8 + 8 s + c, 32 and 33 dynamic EQ A and B.
    static constexpr int kOutputSlot = 8;
    static constexpr int kDynamicSlot = 32;
    static int OutputSlot(int set, int channel) { return kOutputSlot + 8 * set + channel; }
    int SlotOfKind(CurveKind kind) const;

    void Request(std::uint64_t slots);
    void Rebind(std::uint64_t slots);

    ParameterImage& image_;
    std::thread::id owner_;
    std::vector<std::unique_ptr<CurveModel>> models_;
    std::atomic<std::uint64_t> pending_{0};
};

}  // namespace orv

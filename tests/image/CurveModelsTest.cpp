// SPDX-License-Identifier: GPL-3.0-or-later
// The 34 curve models over a real parameter image: which records each kind is
// bound to, the output kinds following the scene in use, and the rebinding the
// image's loads, link copies and resets trigger (at once on the window thread,
// at the next look-up when the link worker asked).

#include <gtest/gtest.h>

#include <thread>

#include "dsp/EqBandType.h"
#include "dsp/ValueConversion.h"
#include "image/CurveModels.h"
#include "image/ImageLayout.h"
#include "image/ParameterImage.h"
#include "support/CurveKindPrinting.h"

namespace orv {
namespace {

using namespace layout;

// Each test builds a CurveModels over an image of defaults, changes bytes through the image or
// through a filter, and checks that the two agree. Filters hold decoded values, so bytes written
// straight into the image stay unseen until a rebind, and the tests use that to tell whether one
// happened. SyncAfterLoad, the link copies and ResetEqSection start a rebind, and Model() first
// carries out one that another thread left waiting. Scene numbers count from 1, output sets from
// 0.
constexpr int kW = 400;
constexpr int kH = 288;

class CurveModelsTest : public ::testing::Test {
protected:
    CurveModelsTest() { image.LoadDefaults(); }
    ByteArea Cur() const { return image.CurrentMode(); }
    // freq index of EqBand i of an eq run starting at offset.
    void SetBandFreq(std::size_t eq, int band, int index) {
        // Band 9 lies at eq + 9 * eqband::kSize, with its index at kFreq inside that record. Only
        // the bytes change and no model is told, so a caller that expects new values must trigger
        // a rebind.
        Cur().SetU16(eq + static_cast<std::size_t>(band) * eqband::kSize + eqband::kFreq,
                     static_cast<std::uint16_t>(index));
    }

    ParameterImage image;
};

TEST_F(CurveModelsTest, EveryKindHasItsChannelShape) {
    CurveModels models(image);
    struct Case {
        CurveKind kind;
        int bands;
        bool crossovers;
        double firstHz, lastHz;
    };
    // The bands column leaves out the crossovers. Where present they add two filters, so MusicA
    // has GetSize() 15 + 2 = 17 and DynamicEqA just 3.
    const Case cases[] = {
        {CurveKind::MusicA, 15, true, 20.5, 12000},
        {CurveKind::MusicB, 15, true, 20.5, 12000},
        {CurveKind::MicA, 20, true, 20.5, 20200},
        {CurveKind::MicB, 20, true, 20.5, 20200},
        {CurveKind::EchoA, 7, true, 20.5, 6350},
        {CurveKind::EchoB, 7, true, 20.5, 6350},
        {CurveKind::Reverb, 7, true, 20.5, 6350},
        {CurveKind::ReverbShadow, 7, true, 20.5, 6350},
        {CurveKind::Output0, 10, true, 20.5, 3700},
        {CurveKind::Output7, 10, true, 20.5, 3700},
        {CurveKind::DynamicEqA, 3, false, 28.9, 4240},
        {CurveKind::DynamicEqB, 3, false, 28.9, 4240},
    };
    for (const Case& c : cases) {
        CurveModel* m = models.Model(c.kind);
        ASSERT_NE(m, nullptr) << c.kind;
        EXPECT_EQ(m->BandCount(), c.bands) << c.kind;
        EXPECT_EQ(m->GetSize(), c.bands + (c.crossovers ? 2 : 0)) << c.kind;
        EXPECT_DOUBLE_EQ(m->GetAt(0)->GetFreqHz(), c.firstHz) << c.kind;
        EXPECT_DOUBLE_EQ(m->GetAt(c.bands - 1)->GetFreqHz(), c.lastHz) << c.kind;
        if (c.crossovers) {
            EXPECT_EQ(m->GetAt(c.bands)->GetName(), "H");
            EXPECT_EQ(m->GetAt(c.bands + 1)->GetName(), "L");
            EXPECT_EQ(m->GetLowPass()->GetFreqIndex(), 361);
        } else {
            EXPECT_EQ(m->GetHighPass(), nullptr);
            EXPECT_TRUE(m->GetAt(0)->GainLimit12());
        }
    }
    // Numbers outside the kinds (a kind read from a file or a wrong cast).
    EXPECT_EQ(models.Model(static_cast<CurveKind>(-1)), nullptr);
    EXPECT_EQ(models.Model(static_cast<CurveKind>(kCurveKindCount)), nullptr);
    // Sets run from 0 to 2 and channels from 0 to 7, so 3 and 8 are the first numbers past each
    // end.
    EXPECT_EQ(models.OutputModel(3, 0), nullptr);
    EXPECT_EQ(models.OutputModel(0, 8), nullptr);
}

TEST_F(CurveModelsTest, FreshModelsCombineToZeroDb) {
    CurveModels models(image);
    // The 10 is the top of the group rectangle set below. The cast to float gives the type of the
    // points, which are compared exactly.
    const float zero = static_cast<float>(GainToY(0.0, kH) + 10);
    for (int g = 0; g <= GroupIndex(GraphGroup::OutputMain); ++g) {
        const auto group = static_cast<GraphGroup>(g);
        models.SetGroupRect(group, {35, 10, 35 + kW, 10 + kH});
        for (CurveModel* m : models.Group(group)) {
            m->Combine();
            for (const PointF& p : m->CurvePoints()) ASSERT_EQ(p.y, zero) << "group " << group;
        }
    }
    EXPECT_EQ(models.Group(GraphGroup::Effects).size(), 4u);
    EXPECT_EQ(models.Group(GraphGroup::OutputSurround).size(), 24u);
    EXPECT_TRUE(models.Group(static_cast<GraphGroup>(kGraphGroupCount)).empty());
}

TEST_F(CurveModelsTest, FiltersWriteTheirOwnRecords) {
    CurveModels models(image);
    models.Model(CurveKind::MusicB)->GetHighPass()->SetCrossoverFreqIndex(100);
    EXPECT_EQ(Cur().GetU16(mode::kMusicB + music::kHighPass + crossover::kFreq), 100);
    EXPECT_EQ(Cur().GetU16(mode::kMusicA + music::kHighPass + crossover::kFreq), 0);
    models.Model(CurveKind::MicB)->GetAt(19)->SetGainRaw(150);
    EXPECT_EQ(Cur().Get(mode::kMicB + mic::kEq + 19 * eqband::kSize + eqband::kGain), 150);
    models.Model(CurveKind::ReverbShadow)->GetLowPass()->SetSlope(5);
    EXPECT_EQ(Cur().Get(mode::kReverbShadow + reverb::kLowPass + crossover::kSlope), 5);
    models.Model(CurveKind::DynamicEqB)->GetAt(1)->SetType(EQ_PEAK);
    // The dynamic EQ bands sit inside the music block, spaced by dyneq::kSize rather than
    // eqband::kSize, while the type field within a band is still found at the eqband offset.
    EXPECT_EQ(Cur().Get(mode::kMusicB + music::kDynEq + dyneq::kSize + eqband::kType), EQ_PEAK);
    image.SetOutputScene(2);
    models.Model(CurveKind::Output5)->GetAt(9)->SetQIndex(40);
    EXPECT_EQ(Cur().Get(mode::OutputChannel(1, 5) + output::kEq + 9 * eqband::kSize + eqband::kQ),
              40);
}

TEST_F(CurveModelsTest, OutputKindsFollowTheSceneInUse) {
    CurveModels models(image);
    // Pointers are compared: Model() hands out the very object OutputModel() holds for that set,
    // not a copy. The default scene maps to set 0.
    EXPECT_EQ(models.Model(CurveKind::Output0), models.OutputModel(0, 0));
    image.SetOutputScene(2);
    EXPECT_EQ(models.Model(CurveKind::Output0), models.OutputModel(1, 0));
    EXPECT_EQ(models.Model(CurveKind::Output7), models.OutputModel(1, 7));
    image.SetOutputScene(0);  // "auto": the remembered scene
    EXPECT_EQ(models.Model(CurveKind::Output1), models.OutputModel(1, 1));
    image.SetOutputScene(3);
    EXPECT_EQ(models.Model(CurveKind::Output1), models.OutputModel(2, 1));
}

TEST_F(CurveModelsTest, SyncAfterLoadRebindsEveryModel) {
    CurveModels models(image);
    // Both pointers are taken before the bytes change and read after the load, so they check that
    // filters are rebound in place and stay valid for whoever holds them.
    EqFilter* musicBHighPass = models.Model(CurveKind::MusicB)->GetHighPass();
    EqFilter* lastOutputBand = models.OutputModel(2, 7)->GetAt(9);
    // A load replaces the records; the right music channel gets its own crossover.
    Cur().SetU16(mode::kMusicB + music::kHighPass + crossover::kFreq, 120);
    Cur().Set(mode::kMusicB + music::kHighPass + crossover::kSlope, 9);
    SetBandFreq(mode::OutputChannel(2, 7) + output::kEq, 9, 300);
    EXPECT_EQ(musicBHighPass->GetSlope(), 0);
    // Called on the thread that built the models, so the rebind is done before this returns. Index
    // 120 then reads as 198 Hz and index 300 as 6350 Hz.
    image.SyncAfterLoad(false);
    EXPECT_EQ(models.Model(CurveKind::MusicB)->GetHighPass(),
              musicBHighPass);  // same filters, rebound
    EXPECT_EQ(musicBHighPass->GetSlope(), 9);
    EXPECT_DOUBLE_EQ(musicBHighPass->GetFreqHz(), 198.0);
    EXPECT_EQ(models.Model(CurveKind::MusicA)->GetHighPass()->GetSlope(), 0);  // left keeps its own
    EXPECT_DOUBLE_EQ(lastOutputBand->GetFreqHz(), 6350.0);                     // sets not shown too
}

TEST_F(CurveModelsTest, LinkCopiesRebindTheFollowers) {
    CurveModels models(image);
    CurveModel* musicB = models.Model(CurveKind::MusicB);
    CurveModel* dynB = models.Model(CurveKind::DynamicEqB);
    CurveModel* micB = models.Model(CurveKind::MicB);
    SetBandFreq(mode::kMusicA + music::kEq, 0, 204);
    Cur().SetU16(mode::kMusicA + music::kDynEq + 2 * dyneq::kSize + eqband::kFreq, 250);
    SetBandFreq(mode::kMicA + mic::kEq, 4, 100);
    // Copies left to right, dynamic EQ bands included, and rebinds those followers: index 204
    // becomes 1000 Hz and 250 becomes 2420 Hz. The mic change made above waits for its own link
    // call.
    image.ApplyMusicLink();
    EXPECT_DOUBLE_EQ(musicB->GetAt(0)->GetFreqHz(), 1000.0);
    EXPECT_DOUBLE_EQ(dynB->GetAt(2)->GetFreqHz(), 2420.0);
    EXPECT_DOUBLE_EQ(micB->GetAt(4)->GetFreqHz(), 125.0);  // not yet
    image.ApplyMicLink();
    EXPECT_DOUBLE_EQ(micB->GetAt(4)->GetFreqHz(), 135.0);

    for (std::size_t set = 0; set < 3; ++set)
        SetBandFreq(mode::OutputChannel(set, 4) + output::kEq, 0, 50);
    // One call copies channel 4 to channel 5 in all three sets, whichever scene is in use; index
    // 50 reads as 51.6 Hz.
    image.ApplyOutputLink(OutputPair::Rear);
    for (int set = 0; set < 3; ++set)
        EXPECT_DOUBLE_EQ(models.OutputModel(set, 5)->GetAt(0)->GetFreqHz(), 51.6) << set;
}

TEST_F(CurveModelsTest, SectionResetRebindsThatModel) {
    CurveModels models(image);
    // A reset band is EQ_PEAK while LoadDefaults leaves EQ_BYPASS, so the type tells a reset
    // section from an untouched one.
    image.ResetEqSection(CurveKind::MusicA);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(models.Model(CurveKind::MusicA)->GetAt(i)->GetType(), EQ_PEAK);
    EXPECT_EQ(models.Model(CurveKind::MusicB)->GetAt(0)->GetType(), EQ_BYPASS);
    image.SetOutputScene(2);
    // The kind is resolved by the scene in use: scene 2 sends the reset to set 1 and leaves set 0
    // alone.
    image.ResetEqSection(CurveKind::Output1);
    EXPECT_EQ(models.OutputModel(1, 1)->GetAt(0)->GetType(), EQ_PEAK);
    EXPECT_EQ(models.OutputModel(0, 1)->GetAt(0)->GetType(), EQ_BYPASS);
    image.ResetEqSection(CurveKind::DynamicEqA);
    EXPECT_EQ(models.Model(CurveKind::DynamicEqA)->GetAt(2)->GetType(), EQ_PEAK);
}

TEST_F(CurveModelsTest, ARebuildFromTheWorkerWaitsForTheWindowThread) {
    CurveModels models(image);
    EqFilter* band = models.Model(CurveKind::MicA)->GetAt(0);
    std::thread worker([&] {
        SetBandFreq(mode::kMicA + mic::kEq, 0, 204);
        image.SyncAfterLoad(false);  // as a mode read back from the processor
        models.ApplyPending();       // refused off the window thread
    });
    worker.join();
    // Read through the held pointer, because calling Model() first would carry out the waiting
    // rebind and hide whether the worker had already done it.
    EXPECT_DOUBLE_EQ(band->GetFreqHz(), 20.5);                 // untouched while the worker ran
    EXPECT_EQ(models.Model(CurveKind::MicA)->GetAt(0), band);  // the look-up carries it out
    EXPECT_DOUBLE_EQ(band->GetFreqHz(), 1000.0);
}

TEST_F(CurveModelsTest, BypassByteOfTheShownChannel) {
    CurveModels models(image);
    EXPECT_FALSE(models.EqBypassed(CurveKind::MusicA));
    Cur().Set(mode::kMusicA + music::kEqBypass, 1);
    EXPECT_TRUE(models.EqBypassed(CurveKind::MusicA));
    EXPECT_FALSE(models.EqBypassed(CurveKind::DynamicEqA));
    // Set index 2 belongs to scene 3, so this byte does not count until that scene is chosen.
    // Unlike filter values, a bypass byte is seen without a rebind.
    Cur().Set(mode::OutputChannel(2, 3) + output::kEqBypass, 1);
    EXPECT_FALSE(models.EqBypassed(CurveKind::Output3));
    image.SetOutputScene(3);
    EXPECT_TRUE(models.EqBypassed(CurveKind::Output3));
}

TEST_F(CurveModelsTest, LeavesTheImageWhenDestroyed) {
    {
        // The inner scope ends the models' life while the image lives on. The constructor
        // registers them as the image's hook and the destructor must clear it, or the
        // SyncAfterLoad below would call a destroyed object.
        CurveModels models(image);
        EXPECT_EQ(image.GetCurveModelHook(), &models);
    }
    EXPECT_EQ(image.GetCurveModelHook(), nullptr);
    image.SyncAfterLoad(false);  // nothing left to call
}

}  // namespace
}  // namespace orv

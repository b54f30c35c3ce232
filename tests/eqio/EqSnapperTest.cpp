// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dsp/CrossoverSlope.h"
#include "dsp/EqBandType.h"
#include "dsp/ValueConversion.h"
#include "eqio/EqSnapper.h"
#include "image/CurveModels.h"
#include "image/ParameterImage.h"
#include "support/CurveKindPrinting.h"

namespace orv {
namespace {

// Checks how parsed equalizer text becomes a plan of processor steps for one channel, and how that
// plan is then written. EqTextParser::Parse supplies the filters and EqChannelShape the channel's
// limits; EqSnapper::Snap joins the two into a result that holds a report and either a plan or an
// error text. Channels supplies the shapes from real curve models that sit on a parameter image
// loaded with defaults. Tests of the result alone go through the Snap helper, while the last test
// applies one plan to two separate Channels and compares their bytes. The plan is optional, so
// tests assert that it is there before they read through it.
class Channels {
public:
    // The lambda runs while models_ is being initialised, so the defaults are in the image before
    // CurveModels receives it. std::ref hands over a reference to image_ itself, so edits made
    // through a model can be seen in Image().
    Channels()
        : models_([this] {
              image_.LoadDefaults();
              return std::ref(image_);
          }()) {}
    EqChannelShape Shape(CurveKind kind) { return EqChannelShape::Of(*models_.Model(kind)); }
    CurveModel& Model(CurveKind kind) { return *models_.Model(kind); }
    ParameterImage& Image() { return image_; }

private:
    // Must stay declared before models_: members are initialised in declaration order, and the
    // initialiser of models_ already loads and refers to this image.
    ParameterImage image_;
    CurveModels models_;
};

// Copies the current mode as a whole, so that two images can be compared byte for byte. The buffer
// gets its full size first because Read is handed an existing buffer to fill.
std::vector<std::uint8_t> Bytes(Channels& c) {
    std::vector<std::uint8_t> out(c.Image().CurrentMode().size());
    c.Image().CurrentMode().Read(0, out);
    return out;
}

// Each call builds its own Channels, so no test sees settings left by another. That object is
// destroyed on return, so the result has to be usable without the image or the models.
EqSnapResult Snap(const std::string& text, CurveKind kind = CurveKind::MusicA) {
    Channels channels;
    return EqSnapper::Snap(EqTextParser::Parse(text), channels.Shape(kind));
}

// Raw gain counts 0.2 dB steps with 120 as 0 dB. A minimum of 0 is therefore -24 dB, and the
// dynamic EQ's minimum of 60 is (60 - 120) x 0.2 = -12 dB.
TEST(EqSnapperTest, ShapesOfTheChannels) {
    Channels c;
    const EqChannelShape music = c.Shape(CurveKind::MusicA);
    EXPECT_EQ(music.bandCount, 15);
    EXPECT_EQ(music.gainRawMin, 0);
    EXPECT_TRUE(music.hasCrossovers);
    EXPECT_EQ(c.Shape(CurveKind::MicA).bandCount, 20);
    EXPECT_EQ(c.Shape(CurveKind::Reverb).bandCount, 7);
    EXPECT_EQ(c.Shape(CurveKind::Output4).bandCount, 10);
    const EqChannelShape deq = c.Shape(CurveKind::DynamicEqA);
    EXPECT_EQ(deq.bandCount, 3);
    EXPECT_EQ(deq.gainRawMin, 60);
    EXPECT_FALSE(deq.hasCrossovers);
}

// Values that already lie on the processor's steps cost nothing: the curve
// asked for and the curve played agree to within 1e-6 dB at every display
// frequency, for every band type and for crossovers that are exactly one of
// the processor's slopes.
TEST(EqSnapperTest, ValuesOnTheStepsHaveNoWorstCaseDifference) {
    const std::string text =
        "Filter 1: ON PK Fc 19.7 Hz Gain -24.0 dB Q 128\n"
        "Filter 2: ON PK Fc 1000 Hz Gain 3.0 dB Q 0.71\n"
        "Filter 3: ON PK Fc 20600 Hz Gain 12.0 dB Q 0.4\n"
        "Filter 4: ON PK Fc 91.9 Hz Gain -7.4 dB Q 4.8\n"
        "Filter 5: ON LSC Fc 35.1 Hz Gain 6.2 dB Q 0.71\n"
        "Filter 6: ON HSC Fc 12000 Hz Gain -9.8 dB Q 1.26\n"
        "Filter 7: ON LSC Fc 250 Hz Gain -3.0 dB Q 2.0\n"
        "Filter 8: ON HSC Fc 4000 Hz Gain 4.4 dB Q 0.5\n"
        "Filter 9: ON HPQ Fc 80.3 Hz Q 0.71\n"
        "Filter 10: ON HPQ Fc 80.3 Hz Q 0.71\n"
        "Filter 11: ON HP1 Fc 20.1 Hz\n"
        "Filter 12: ON LPQ Fc 16000 Hz Q 0.7071\n";
    // The high-pass above is order 5, which the processor does not have; drop
    // its first-order section for the exact case.
    std::string exact = text;
    // The erased length includes the newline, so no blank line stays behind and the filters before
    // it keep their places in the report. Two second-order high-pass sections remain, which is
    // order 4.
    exact.erase(exact.find("Filter 11"), std::string("Filter 11: ON HP1 Fc 20.1 Hz\n").size());
    const EqSnapResult r = Snap(exact);
    ASSERT_TRUE(r.plan) << r.error;
    EXPECT_LT(r.plan->worstCaseDb, 1e-6);
    // Only the eight peaks and shelves take up bands; the pass filters go to the crossovers.
    ASSERT_EQ(r.plan->bands.size(), 8u);
    EXPECT_EQ(r.plan->bands[1].freqIndex, 204);
    // 3.0 dB is 15 steps of 0.2 dB above the zero point of 120, hence 135.
    EXPECT_EQ(r.plan->bands[1].gainRaw, 135);
    EXPECT_EQ(r.plan->bands[1].qIndex, 10);
    EXPECT_EQ(r.plan->bands[1].type, EQ_PEAK);
    EXPECT_EQ(r.plan->bands[4].type, EQ_LOWSHELF);
    EXPECT_EQ(r.plan->bands[5].type, EQ_HIGHSHELF);
    ASSERT_TRUE(r.plan->highPass);
    // Two sections of Q 0.71 at the same frequency combine into one fourth-order slope, so two
    // lines of text fill a single high-pass.
    EXPECT_EQ(r.plan->highPass->slope, SLOPE_24DB_LINKWITZ_RILEY);
    EXPECT_EQ(r.plan->highPass->freqIndex, 73);
    ASSERT_TRUE(r.plan->lowPass);
    EXPECT_EQ(r.plan->lowPass->slope, SLOPE_12DB_BUTTERWORTH);
    for (const EqReportLine& l : r.report.lines) {
        EXPECT_FALSE(l.warning) << l.text;
        EXPECT_FALSE(l.result.empty()) << l.text;
    }
    // Report lines are indexed from 0 and this text has no blank lines, so index 1 is Filter 2 and
    // index 8 is Filter 9, the first of the two high-pass sections.
    EXPECT_EQ(r.report.lines[1].result, "band 2: PEQ  1000Hz 0.71Q 3.0dB");
    EXPECT_EQ(r.report.lines[8].result, "high-pass: 80.3 Hz 24dBLink-Riley");

    // Off the steps the difference is real, and the report says where it is largest.
    const EqSnapResult off = Snap("Filter 1: ON PK Fc 1010 Hz Gain 3.1 dB Q 0.73\n");
    ASSERT_TRUE(off.plan);
    // All three values of this filter lie between steps, so some difference has to remain. The
    // upper bound keeps it to the size of a rounding error, well short of a wrongly chosen step.
    EXPECT_GT(off.plan->worstCaseDb, 0.05);
    EXPECT_LT(off.plan->worstCaseDb, 0.5);
    EXPECT_GT(off.plan->worstCaseHz, 20.0);
}

TEST(EqSnapperTest, SnapsAndClampsToTheChannelsRanges) {
    const std::string text =
        "Filter 1: ON PK Fc 99.5 Hz Gain 3.1 dB Q 0.7\n"  // 99.0 Hz, 3.2 dB (halves away from 0)
        "Filter 2: ON PK Fc 1000 Hz Gain -4.3 dB Q 1\n"   // -4.4 dB
        "Filter 3: ON PK Fc 25000 Hz Gain 15 dB Q 200\n"  // every value clamped
        "Filter 4: ON PK Fc 10 Hz Gain -30 dB Q 0.1\n";
    const EqSnapResult r = Snap(text);
    ASSERT_TRUE(r.plan) << r.error;
    const auto& b = r.plan->bands;
    EXPECT_EQ(b[0].freqIndex, 84);
    // 3.1 dB is 15.5 steps and rounds to 16, giving 120 + 16 = 136. On the negative side, -4.3 dB
    // is -21.5 steps and rounds to -22, giving 98.
    EXPECT_EQ(b[0].gainRaw, 136);
    EXPECT_EQ(b[0].qIndex, 10);
    EXPECT_EQ(b[1].gainRaw, 98);
    // Filter 3 lies above the range in all three values and Filter 4 below it, so these two bands
    // show both ends of the index ranges: 361, 180 and 100 at the top, 0 at the bottom.
    EXPECT_EQ(b[2].freqIndex, 361);
    EXPECT_EQ(b[2].gainRaw, 180);
    EXPECT_EQ(b[2].qIndex, 100);
    EXPECT_EQ(b[3].freqIndex, 0);
    EXPECT_EQ(b[3].gainRaw, 0);
    EXPECT_EQ(b[3].qIndex, 0);
    EXPECT_EQ(r.report.lines[0].outcome, LineOutcome::Used);
    EXPECT_EQ(r.report.lines[2].outcome, LineOutcome::Clamped);
    // One note for each clamped value: frequency, gain and Q.
    EXPECT_EQ(r.report.lines[2].notes.size(), 3u);
    EXPECT_EQ(r.report.lines[3].outcome, LineOutcome::Clamped);
    // Filter 3 asks for 15 dB and gets 12, and Filter 4 asks for -30 dB and gets -24.
    EXPECT_GT(r.plan->worstCaseDb, 3.0);  // the clamped gains are a real difference
    // The plan carries the channel's band count, not the number of bands the text uses, which is
    // four here.
    EXPECT_EQ(r.plan->bandCount, 15);

    // The dynamic EQ holds -12 .. +12 dB.
    const EqSnapResult deq =
        Snap("Filter 1: ON PK Fc 1000 Hz Gain -15 dB Q 1\n", CurveKind::DynamicEqA);
    ASSERT_TRUE(deq.plan);
    // -15 dB stops at raw 60, which is -12 dB. A music channel would still hold this gain, as its
    // range reaches down to -24 dB.
    EXPECT_EQ(deq.plan->bands[0].gainRaw, 60);
    EXPECT_NE(deq.report.lines[0].notes[0].find("-12.0 .. +12.0 dB"), std::string::npos);
}

TEST(EqSnapperTest, PassFiltersTakeTheNearestSlopeWithAWarning) {
    // One row is a set of pass-filter lines joined by '|', the slope they should become, and
    // whether the first report line should carry a warning.
    struct Case {
        std::string lines;
        int slope;
        bool warning;
    };
    // Sections at one frequency are judged together by order and Q. Two first-order sections
    // multiply to a second-order one with Q 0.5, so they match Linkwitz-Riley exactly and need no
    // warning. Four second-order sections make order 8, or 48 dB per octave, and end at a 36 dB
    // slope with a warning.
    const Case cases[] = {
        {"ON HP Fc 80 Hz", SLOPE_12DB_BUTTERWORTH, false},
        {"ON HPQ Fc 80 Hz Q 0.5", SLOPE_12DB_LINKWITZ_RILEY, false},
        {"ON HPQ Fc 80 Hz Q 0.5773", SLOPE_12DB_BESSEL, false},
        {"ON HPQ Fc 80 Hz Q 2.0", SLOPE_12DB_BUTTERWORTH, true},
        {"ON HP1 Fc 80 Hz", SLOPE_6DB, false},
        {"ON HP1 Fc 80 Hz|ON HPQ Fc 80 Hz Q 1.0", SLOPE_18DB_BUTTERWORTH, false},
        {"ON HPQ Fc 80 Hz Q 0.5412|ON HPQ Fc 80 Hz Q 1.3065", SLOPE_24DB_BUTTERWORTH, false},
        {"ON HP Fc 80 Hz|ON HP Fc 80 Hz", SLOPE_24DB_LINKWITZ_RILEY,
         true},  // the device's sections are Q 0.71
        {"ON HPQ Fc 80 Hz Q 0.71|ON HPQ Fc 80 Hz Q 0.71", SLOPE_24DB_LINKWITZ_RILEY, false},
        {"ON HP Fc 80 Hz|ON HP Fc 80 Hz|ON HP Fc 80 Hz|ON HP Fc 80 Hz", SLOPE_36DB_BESSEL, true},
        {"ON HP1 Fc 80 Hz|ON HP1 Fc 80 Hz", SLOPE_12DB_LINKWITZ_RILEY, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        std::string text;
        std::size_t start = 0;
        // Turns each part before a '|' into a line of its own. The last part has no bar after it
        // and is added below the loop, which also covers rows without a bar.
        for (std::size_t bar; (bar = c.lines.find('|', start)) != std::string::npos;
             start = bar + 1)
            text += "Filter: " + c.lines.substr(start, bar - start) + "\n";
        text += "Filter: " + c.lines.substr(start) + "\n";
        const EqSnapResult r = Snap(text);
        ASSERT_TRUE(r.plan) << r.error;
        ASSERT_TRUE(r.plan->highPass);
        EXPECT_FALSE(r.plan->lowPass);
        EXPECT_EQ(r.plan->highPass->slope, c.slope)
            << kCrossoverSlopeText[static_cast<std::size_t>(r.plan->highPass->slope)];
        EXPECT_EQ(r.plan->highPass->freqIndex, FreqToIndex(80.0));
        EXPECT_EQ(r.report.lines[0].warning, c.warning);
        // A pass filter counts as converted even when its slope fits exactly; only the warning
        // flag tells an exact match from a nearest one.
        EXPECT_EQ(r.report.lines[0].outcome, LineOutcome::Converted);
        EXPECT_TRUE(r.plan->bands.empty());
    }
}

TEST(EqSnapperTest, WhatDoesNotFitIsAnErrorNamingItAndGivesNoPlan) {
    std::string sixteen;
    for (int i = 1; i <= 16; ++i)
        sixteen += "Filter " + std::to_string(i) + ": ON PK Fc " + std::to_string(100 * i) +
                   " Hz Gain 1.0 dB Q 1\n";
    struct Case {
        std::string text;
        CurveKind kind;
        // Pieces of text that the error must contain. An empty list means that the filters fit and
        // a plan is expected.
        std::vector<std::string> named;
    };
    const Case cases[] = {
        {"Preamp: -3 dB\n" + sixteen,
         CurveKind::MusicA,
         {"15 bands", "asks for 16", "line 17 (PK 1600 Hz 1.0 dB Q 1)"}},
        {sixteen, CurveKind::MicA, {}},  // the mic channel has 20 bands
        {"Filter: ON PK Fc 100 Hz Gain 1 dB Q 1\nFilter: ON PK Fc 200 Hz Gain 1 dB Q 1\n"
         "Filter: ON PK Fc 300 Hz Gain 1 dB Q 1\nFilter: ON PK Fc 400 Hz Gain 1 dB Q 1\n",
         CurveKind::DynamicEqA,
         {"3 bands", "line 4 (PK 400 Hz"}},
        {"Filter: ON HP Fc 80 Hz\n",
         CurveKind::DynamicEqA,
         {"no high-pass", "line 1 (HP 80 Hz Q 0.707)"}},
        {"Filter: ON LP Fc 8000 Hz\nFilter: ON LP Fc 9000 Hz\n",
         CurveKind::MusicA,
         {"one low-pass", "line 1 (LP 8000 Hz", "line 2 (LP 9000 Hz"}},
        {"# nothing here\nFilter 1: OFF PK Fc 100 Hz Gain 1 dB Q 1\n",
         CurveKind::MusicA,
         {"no filter"}},
        {"", CurveKind::MusicA, {"no filter"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const EqSnapResult r = Snap(c.text, c.kind);
        if (c.named.empty()) {
            EXPECT_TRUE(r.plan) << r.error;
            continue;
        }
        EXPECT_FALSE(r.plan);
        for (const std::string& n : c.named)
            EXPECT_NE(r.error.find(n), std::string::npos) << r.error;
        EXPECT_NE(r.error.find("nothing was changed"), std::string::npos);
    }
}

// The plan written through the model's filters and the plan written by the
// parameter names change the same bytes, and nothing else: remaining bands
// are bypassed with their values kept, crossovers the text did not name stay.
TEST(EqSnapperTest, PlanWritesTheSameBytesThroughTheModelAndByName) {
    const std::string text =
        "Filter 1: ON PK Fc 1000 Hz Gain 3.0 dB Q 0.71\n"
        "Filter 2: ON LSC Fc 100 Hz Gain -2.0 dB Q 1.0\n"
        "Filter 3: ON LP Fc 8000 Hz\n";
    for (CurveKind kind : {CurveKind::MusicA, CurveKind::MicB, CurveKind::Reverb,
                           CurveKind::Output1, CurveKind::Output5, CurveKind::DynamicEqB}) {
        SCOPED_TRACE(kind);
        Channels viaModel;
        Channels byName;
        // Both images get the same scene and the same starting values, so a difference found later
        // can only come from the two ways of writing.
        for (Channels* c : {&viaModel, &byName}) {
            c->Image().SetOutputScene(2);
            // Something to keep: every band peaked at +1 dB, a high-pass set.
            CurveModel& m = c->Model(kind);
            for (int i = 0; i < m.BandCount(); ++i) {
                m.GetAt(i)->SetGainRaw(125);
                m.GetAt(i)->SetType(EQ_PEAK);
            }
            if (m.GetHighPass()) m.GetHighPass()->SetSlope(SLOPE_24DB_BUTTERWORTH);
        }
        // The dynamic EQ has no crossovers, so the low-pass line would make Snap return an error
        // in place of a plan. It is cut off for that channel.
        const std::string fit =
            kind == CurveKind::DynamicEqB ? text.substr(0, text.find("Filter 3")) : text;
        const EqSnapResult r = EqSnapper::Snap(EqTextParser::Parse(fit), viaModel.Shape(kind));
        ASSERT_TRUE(r.plan) << r.error;
        r.plan->ApplyTo(viaModel.Model(kind));
        // Writing by name goes past the curve model, so the mode, the scene and the channel have
        // to be passed in. The effective scene is read from the image after SetOutputScene(2).
        ASSERT_TRUE(r.plan->WriteTo(byName.Image().CurrentMode(), byName.Image().EffectiveScene(),
                                    *FindEqChannelByKind(kind)));
        EXPECT_EQ(Bytes(viaModel), Bytes(byName));
        const CurveModel& m = viaModel.Model(kind);
        EXPECT_EQ(m.GetAt(0)->GetFreqIndex(), 204);
        EXPECT_EQ(m.GetAt(1)->GetType(), EQ_LOWSHELF);
        // Index 2 is the first band that the text leaves unused. It changes from peak to bypass
        // but keeps the raw gain of 125 set above.
        EXPECT_EQ(m.GetAt(2)->GetType(), EQ_BYPASS);
        EXPECT_EQ(m.GetAt(2)->GetGainRaw(), 125);
        // Channels without crossovers give null here, and this one check guards the low-pass
        // access as well.
        if (m.GetHighPass()) {
            EXPECT_EQ(m.GetHighPass()->GetSlope(), SLOPE_24DB_BUTTERWORTH);
            EXPECT_EQ(m.GetLowPass()->GetSlope(), SLOPE_12DB_BUTTERWORTH);
        }
    }
}

}  // namespace
}  // namespace orv

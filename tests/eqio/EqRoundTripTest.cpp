// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

#include "dsp/CrossoverSlope.h"
#include "dsp/EqBandType.h"
#include "dsp/ValueConversion.h"
#include "eqio/EqChannelFilters.h"
#include "eqio/EqSnapper.h"
#include "eqio/EqTextWriter.h"
#include "image/CurveModels.h"
#include "image/ParameterImage.h"

namespace orv {
namespace {

// Checks that equaliser settings survive being written as text and read back, and what text the
// writer gives. A Channel owns a default image with its curve models and hands out one CurveModel,
// which SetBand fills with raw steps. The first test sends that model through EqChannelFilters,
// EqTextWriter, EqTextParser and EqSnapper, applies the resulting plan to a second Channel and
// compares the two through Bands. The second test compares the writer's output with literal text
// and imports nothing.
class Channel {
public:
    explicit Channel(CurveKind kind)
        : models_([this] {
              image_.LoadDefaults();
              // std::ref keeps this a reference to the member; returning image_ plainly would make
              // the lambda return a copy, and the models would not be built on this channel's
              // image.
              return std::ref(image_);
          }()),
          model_(*models_.Model(kind)) {}
    CurveModel& Model() { return model_; }

private:
    // Members are initialised in this order, which the constructor relies on: the image before the
    // models built on it, and those before the reference to one of them.
    ParameterImage image_;
    CurveModels models_;
    CurveModel& model_;
};

// The values are raw steps, not units. As the texts below show, frequency 204 is 1000 Hz, Q step
// 10 is 0.71, and gains 135 and 150 are +3 and +6 dB, which is 0.2 dB a step with 0 dB at 120.
void SetBand(CurveModel& m, int i, int type, int freq, int gain, int q) {
    EqFilter* f = m.GetAt(i);
    f->SetFreqIndex(freq);
    f->SetGainRaw(gain);
    f->SetQIndex(q);
    f->SetType(type);
}

struct Band {
    int type, freq, gain, q;
    bool operator==(const Band&) const = default;
};

std::vector<Band> Bands(const CurveModel& m) {
    std::vector<Band> out;
    for (int i = 0; i < m.BandCount(); ++i) {
        const EqFilter* f = m.GetAt(i);
        // A bypassed band is reduced to zeros, so leftover frequency, gain or Q values in an
        // unused band cannot make two channels differ.
        if (f->GetType() == EQ_BYPASS)
            out.push_back({0, 0, 0, 0});
        else
            out.push_back({f->GetType(), f->GetFreqIndex(), f->GetGainRaw(), f->GetQIndex()});
    }
    return out;
}

// A channel exported in each format and imported into a fresh channel gets
// the same bands and crossovers back, and the import's worst-case difference
// is nil, since everything exported lies on the processor's steps. AutoEq has
// no pass filters, so there the crossovers stay as they were.
TEST(EqRoundTripTest, ExportThenImportGivesTheSameBands) {
    for (EqTextFormat format : {EqTextFormat::Apo, EqTextFormat::AutoEq, EqTextFormat::Rew}) {
        SCOPED_TRACE(std::string(EqTextFormatName(format)));
        Channel source(CurveKind::MusicA);
        CurveModel& m = source.Model();
        // Steps with a decimal (19.7, 91.9 Hz), both ends of every range.
        SetBand(m, 0, EQ_PEAK, 0, 0, 100);
        SetBand(m, 1, EQ_LOWSHELF, 80, 151, 10);
        SetBand(m, 2, EQ_HIGHSHELF, 333, 97, 3);
        SetBand(m, 3, EQ_PEAK, 204, 135, 0);
        SetBand(m, 4, EQ_PEAK, 361, 180, 57);
        SetBand(m, 5, EQ_PEAK, 121, 119, 21);
        m.GetHighPass()->SetCrossoverFreqIndex(73);
        m.GetHighPass()->SetSlope(SLOPE_24DB_LINKWITZ_RILEY);
        m.GetLowPass()->SetCrossoverFreqIndex(300);
        // A slope of 18 dB per octave takes a second-order and a first-order section; the latter
        // causes the single warning expected below for Apo and Rew.
        m.GetLowPass()->SetSlope(SLOPE_18DB_BUTTERWORTH);

        EqTextOptions options;
        options.title = "music-a";
        // In the Rew text these become "ON None" lines, which the import must not turn into bands.
        options.unusedSlots = 9;
        const EqTextOutput text = EqTextWriter::Write(EqChannelFilters(m), format, options);
        // Never three decimals in a frequency.
        EXPECT_FALSE(std::regex_search(text.text, std::regex(R"(Fc +[0-9]+\.[0-9]{3}\b)")))
            << text.text;

        // The target starts from the defaults, so whatever matches the source afterwards has come
        // through the text.
        Channel target(CurveKind::MusicA);
        const EqSnapResult r =
            EqSnapper::Snap(EqTextParser::Parse(text.text), EqChannelShape::Of(target.Model()));
        ASSERT_TRUE(r.plan) << r.error << "\n" << text.text;
        // The small tolerance allows for floating-point rounding; a value off by a whole step
        // would exceed it.
        EXPECT_LT(r.plan->worstCaseDb, 1e-6) << text.text;
        r.plan->ApplyTo(target.Model());
        // Bands are compared by position, so the import must also keep their order.
        EXPECT_EQ(Bands(target.Model()), Bands(m)) << text.text;
        for (const EqReportLine& l : r.report.lines)
            EXPECT_FALSE(l.outcome == LineOutcome::Clamped || l.warning) << l.text;

        const EqFilter* hp = target.Model().GetHighPass();
        const EqFilter* lp = target.Model().GetLowPass();
        if (format == EqTextFormat::AutoEq) {
            EXPECT_EQ(hp->GetSlope(), SLOPE_BYPASS);
            EXPECT_EQ(lp->GetSlope(), SLOPE_BYPASS);
            // The one warning here stands for the crossovers that the format leaves out.
            EXPECT_EQ(text.warnings.size(), 1u);
            EXPECT_EQ(text.text.find("HP"), std::string::npos);
        } else {
            EXPECT_EQ(hp->GetFreqIndex(), 73);
            EXPECT_EQ(hp->GetSlope(), SLOPE_24DB_LINKWITZ_RILEY);
            EXPECT_EQ(lp->GetFreqIndex(), 300);
            EXPECT_EQ(lp->GetSlope(), SLOPE_18DB_BUTTERWORTH);
            EXPECT_EQ(text.warnings.size(), 1u);  // the first-order section
        }
    }
}

TEST(EqRoundTripTest, WrittenLinesPerFormat) {
    Channel c(CurveKind::EchoA);
    CurveModel& m = c.Model();
    SetBand(m, 0, EQ_PEAK, 204, 135, 10);
    SetBand(m, 2, EQ_LOWSHELF, 20, 150, 16);  // 28.9 Hz, +6 dB; band 2 stays bypassed
    m.GetHighPass()->SetCrossoverFreqIndex(73);
    m.GetHighPass()->SetSlope(SLOPE_12DB_BESSEL);
    const std::vector<ParametricFilter> filters = EqChannelFilters(m);
    // Bands 0 and 2 and one section for the 12 dB high-pass; the bypassed band between them gives
    // no filter, so the written numbers run on without a gap.
    ASSERT_EQ(filters.size(), 3u);

    const EqTextOutput apo = EqTextWriter::Write(filters, EqTextFormat::Apo, {"echo-a", 0});
    // The preamp follows the peak of the combined curve, not the largest gain: the high-pass at
    // 80.3 Hz outweighs the +6 dB shelf at 28.9 Hz, which leaves the 3 dB peak at 1000 Hz.
    EXPECT_EQ(apo.text,
              "# echo-a\n"
              "Preamp: -3.0 dB\n"
              "Filter 1: ON PK Fc 1000 Hz Gain 3.0 dB Q 0.71\n"
              "Filter 2: ON LSC Fc 28.9 Hz Gain 6.0 dB Q 1.00\n"
              "Filter 3: ON HPQ Fc 80.3 Hz Q 0.5773\n");
    const EqTextOutput autoeq = EqTextWriter::Write(filters, EqTextFormat::AutoEq, {"echo-a", 0});
    // Only the label is checked, since without the high-pass the shelf's boost remains and the
    // figure differs from the Apo one.
    EXPECT_EQ(autoeq.text.rfind("Preamp: ", 0), 0u);
    EXPECT_NE(autoeq.text.find("Filter 2: ON LSC Fc 28.9 Hz Gain 6.0 dB Q 1.00\n"),
              std::string::npos);
    EXPECT_EQ(autoeq.text.find("HPQ"), std::string::npos);
    const EqTextOutput rew = EqTextWriter::Write(filters, EqTextFormat::Rew, {"echo-a", 5});
    // Five unused slots follow the three filters, numbered 4 to 8.
    EXPECT_EQ(rew.text,
              "Filter Settings file\n\nOrv EQ export\nNotes: echo-a\n\nEqualiser: Generic\necho-a\n"
              "Filter  1: ON  PK       Fc    1000 Hz  Gain   3.00 dB  Q  0.710\n"
              "Filter  2: ON  LSQ      Fc    28.9 Hz  Gain   6.00 dB  Q  1.000\n"
              "Filter  3: ON  HPQ      Fc    80.3 Hz  Q 0.5773\n"
              "Filter  4: ON  None\nFilter  5: ON  None\nFilter  6: ON  None\n"
              "Filter  7: ON  None\nFilter  8: ON  None\n");
    // The 12 dB slope is a single second-order section with its own Q, so nothing has to be
    // approximated or left out.
    EXPECT_TRUE(rew.warnings.empty());
    // A flat channel needs no preamp.
    EXPECT_EQ(EqTextWriter::Write({}, EqTextFormat::AutoEq).text, "Preamp: 0.0 dB\n");
}

}  // namespace
}  // namespace orv

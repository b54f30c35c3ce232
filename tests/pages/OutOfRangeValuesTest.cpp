// SPDX-License-Identifier: GPL-3.0-or-later
// A byte outside its control's range (from a processor, a file or another
// tool) shows as the end of the range it lies beyond, in the value label or
// numeric edit as in the slider beside it; the byte itself stays as it came
// until the user moves the control, and nothing is sent for it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "controls/BitmapSlider.h"
#include "controls/ControlEvents.h"
#include "controls/NumEdit.h"
#include "controls/ValueLabel.h"
#include "image/ImageLayout.h"
#include "pages/PageCatalogue.h"
#include "pages/PageTestOwner.h"

namespace orv {
namespace {

namespace L = layout;
using test::PageTestOwner;

struct Case {
    const char* name;
    test::MakePage make;
    bool systemBlock;
    std::size_t offset;
    int raw;
    int slider;
    int sliderPos;
    int shownBy;  // value label or numeric edit
    const char* shown;
};

// The pages of the catalogue.
const test::MakePage Mic = test::Page("mic").make;
const test::MakePage Music = test::Page("music").make;
const test::MakePage Output = test::Page("outputMain").make;
const test::MakePage System = test::Page("system").make;

const Case kCases[] = {
    {"mic level 70 of 0..40", Mic, false, L::mode::kMicA + L::mic::kLevel, 70,
     MicPage::kLevelSlider, 40, MicPage::kLevelLabel, "10.0dB"},
    {"gate threshold 90 of 0..60", Music, false,
     L::mode::kMusicA + L::music::kGate + L::gate::kThreshold, 90, MusicPage::kGateThresholdSlider,
     60, MusicPage::kGateThresholdLabel, "-18dBV"},
    {"limiter ratio 200 of 0..40", Mic, false,
     L::mode::kMicA + L::mic::kLimiter + L::limiter::kRatio, 200, MicPage::kLimiterRatioSlider, 40,
     MicPage::kLimiterRatioLabel, nullptr},
    {"bass exciter 400 of 0..361", Music, false,
     L::mode::kMusicA + L::music::kBassExciter + L::exciter::kFreq, 400, MusicPage::kBassFreqSlider,
     361, MusicPage::kBassFreqEdit, "20600Hz"},
    {"mic high-pass 400 of 0..361", Mic, false,
     L::mode::kMicA + L::mic::kHighPass + L::crossover::kFreq, 400, MicPage::kHighPassSlider, 361,
     MicPage::kHighPassEdit, "20600Hz"},
    {"effect maximum 90 of 0..70", System, true, L::sys::kEffectMax, 90,
     SystemPage::kEffectMaxSlider, 70, SystemPage::kEffectMaxLabel, "70"},
    {"main left music level 250 of 0..200", Output, false,
     L::mode::OutputChannel(0, 0) + L::output::kMix + L::mixsend::kLevel, 250,
     OutputPage::kMixSlider, 200, OutputPage::kMixLabels[0], "200%"},
    {"main left delay 2000 of 0..1500", Output, false,
     L::mode::OutputChannel(0, 0) + L::output::kDelay, 2000, OutputPage::kLeftDelaySlider, 1500,
     OutputPage::kLeftDistance, "51.000m"},
};

TEST(OutOfRangeValuesTest, ShowTheEndOfTheRangeAndKeepTheByte) {
    for (const Case& c : kCases) {
        PageTestOwner host;
        std::unique_ptr<ControlTablePage> page = c.make(host);
        const ByteArea area =
            c.systemBlock ? host.Image().SystemBlock() : host.Image().CurrentMode();
        const bool word = c.shownBy == MusicPage::kBassFreqEdit ||
                          c.shownBy == MicPage::kHighPassEdit ||
                          c.shownBy == OutputPage::kLeftDistance;
        if (word) {
            area.SetU16(c.offset, static_cast<std::uint16_t>(c.raw));
        } else {
            area.Set(c.offset, static_cast<std::uint8_t>(c.raw));
        }
        host.Models().RebuildAll();
        page->Refresh();
        test::RunPosted();

        EXPECT_EQ(page->Controls().Slider(c.slider)->GetPos(), c.sliderPos) << c.name;
        // The label or edit shows what the slider's end shows.
        QString text;
        if (ValueLabel* label = page->Controls().Label(c.shownBy)) {
            text = label->Text();
        } else if (NumEdit* edit = page->Controls().Edit(c.shownBy)) {
            text = edit->text();
            EXPECT_EQ(edit->Value(), c.sliderPos) << c.name;
        }
        if (c.shown) {
            EXPECT_EQ(text.toStdString(), c.shown) << c.name;
        }
        if (ValueLabel* label = page->Controls().Label(c.shownBy)) {
            EXPECT_EQ(label->GetValue(), c.sliderPos) << c.name;
        }
        EXPECT_EQ(word ? area.GetU16(c.offset) : area.Get(c.offset), c.raw)
            << c.name << ": the byte stays until the user moves the control";
    }
}

}  // namespace
}  // namespace orv

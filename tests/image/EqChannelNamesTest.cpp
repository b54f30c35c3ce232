// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "dsp/CurveModel.h"
#include "image/CurveModels.h"
#include "image/EqChannelNames.h"
#include "image/ParameterImage.h"
#include "image/ParameterNames.h"

namespace orv {
namespace {

void Write(ParameterImage& image, const std::string& name, int raw) {
    const ParameterRow* e = FindParameter(name);
    ASSERT_NE(e, nullptr) << name;
    WriteParameter(*e, image.CurrentMode(), image.EffectiveScene(), raw);
}

// Each name's parameter prefixes reach exactly the records the curve model of
// its kind is bound to: a distinct frequency written through every band and
// crossover name shows up in the model's filter of the same position. Scene 3
// makes the output names resolve to the third output set.
TEST(EqChannelNamesTest, PrefixesNameTheRecordsOfTheKindsModel) {
    ParameterImage image;
    image.LoadDefaults();
    CurveModels models(image);
    image.SetOutputScene(3);
    for (const EqChannelName& c : kEqChannelNames) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(FindEqChannel(c.name), &c);
        EXPECT_EQ(FindEqChannelByKind(c.kind), &c);
        CurveModel* model = models.Model(c.kind);
        ASSERT_NE(model, nullptr);
        for (int i = 0; i < model->BandCount(); ++i)
            Write(image, std::string(c.bands) + "." + std::to_string(i + 1) + ".freq", 100 + i);
        ASSERT_EQ(FindParameter(std::string(c.bands) + "." +
                                std::to_string(model->BandCount() + 1) + ".freq"),
                  nullptr);
        EXPECT_EQ(c.crossovers.empty(), model->GetHighPass() == nullptr);
        if (!c.crossovers.empty()) {
            Write(image, std::string(c.crossovers) + ".hpf.freq", 50);
            Write(image, std::string(c.crossovers) + ".lpf.freq", 300);
        }
        model->Rebind();
        for (int i = 0; i < model->BandCount(); ++i)
            EXPECT_EQ(model->GetAt(i)->GetFreqIndex(), 100 + i) << "band " << i + 1;
        if (!c.crossovers.empty()) {
            EXPECT_EQ(model->GetHighPass()->GetFreqIndex(), 50);
            EXPECT_EQ(model->GetLowPass()->GetFreqIndex(), 300);
        }
    }
    EXPECT_EQ(FindEqChannel("out-8"), nullptr);
    EXPECT_EQ(FindEqChannel("Music-A"), nullptr);
    EXPECT_EQ(FindEqChannelByKind(CurveKind::ReverbShadow), nullptr);
    EXPECT_EQ(EqChannelList().rfind("music-a, music-b, mic-a,", 0), 0u);
}

}  // namespace
}  // namespace orv

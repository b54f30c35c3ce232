// SPDX-License-Identifier: GPL-3.0-or-later
// Disabled buttons on the channel pages keep a dark face of the panel: the
// flat face when not checked, the checked face when checked, with the caption
// greyed. Without a disabled face a button draws the light button colour.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>
#include <memory>

#include "controls/BitmapButton.h"
#include "image/ImageLayout.h"
#include "pages/PageTestOwner.h"
#include "pages/channel/ChannelEqPage.h"
#include "pages/channel/MicPage.h"
#include "pages/channel/MusicPage.h"
#include "pages/kit/PageBuilder.h"

namespace orv {
namespace {

using namespace test;
namespace L = layout;

// The lightness of the button's body as drawn, beside the caption.
int BodyLightness(BitmapButton& button) {
    const QImage face = button.grab().toImage();
    return face.pixelColor(4, face.height() / 2).lightness();
}

struct PageCase {
    const char* name;
    std::function<std::unique_ptr<ChannelEqPage>(PageOwner&)> make;
    std::size_t linkFlag;
};

const PageCase kPages[] = {
    {"music", [](PageOwner& h) { return std::make_unique<MusicPage>(h); }, L::mode::kMusicLink},
    {"mic", [](PageOwner& h) { return std::make_unique<MicPage>(h); }, L::mode::kMicLink},
};

TEST(PageButtonFace, DisabledButtonsKeepADarkFaceOnTheChannelPages) {
    constexpr int kFlat = PageBuilder::kButtonPictures.third;
    constexpr int kChecked = PageBuilder::kButtonPictures.second;
    for (const PageCase& c : kPages) {
        SCOPED_TRACE(c.name);
        PageTestOwner host;
        std::unique_ptr<ChannelEqPage> page = c.make(host);
        page->show();
        BitmapButton& sync = *page->Controls().Button(ChannelEqPage::kSyncButton);
        BitmapButton& channelA = *page->Controls().Button(ChannelEqPage::kChannelAButton);
        BitmapButton& channelB = *page->Controls().Button(ChannelEqPage::kChannelBButton);
        const int enabledLightness = BodyLightness(channelB);

        // Easy mode greys the sync button out: flat face, dark as the others.
        host.fullMode = 0;
        page->ApplyMode();
        ASSERT_FALSE(sync.isEnabled());
        EXPECT_EQ(sync.CurrentBitmap(), kFlat);
        EXPECT_LE(BodyLightness(sync), enabledLightness + 40);

        // Linked channels: the channel buttons are disabled and not checked,
        // the disabled sync button shows it is on.
        host.Image().CurrentMode().Set(c.linkFlag, 1);
        page->Refresh();
        ASSERT_FALSE(channelA.isEnabled());
        ASSERT_FALSE(channelB.isEnabled());
        EXPECT_EQ(channelA.CurrentBitmap(), kFlat);
        EXPECT_EQ(channelB.CurrentBitmap(), kFlat);
        EXPECT_LE(BodyLightness(channelB), enabledLightness + 40);
        ASSERT_TRUE(sync.GetChecked());
        EXPECT_EQ(sync.CurrentBitmap(), kChecked);
    }
}

}  // namespace
}  // namespace orv

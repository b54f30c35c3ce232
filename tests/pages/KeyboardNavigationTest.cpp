// SPDX-License-Identifier: GPL-3.0-or-later
// Tab and Shift+Tab on the pages, as one table: the page, the control that
// has the focus, what the user types there, the key, and where the focus
// goes; a value typed before the key is committed by it. In the band strips
// Tab goes to the next band's same field, scrolling the strips, and on past
// the last band; disabled and hidden controls are skipped. Enter commits and
// leaves the focus on the page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <functional>
#include <memory>

#include "controls/BitmapButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ControlEvents.h"
#include "controls/NumEdit.h"
#include "dsp/ValueConversion.h"
#include "eqview/BandStrip.h"
#include "eqview/EqGraph.h"
#include "eqview/GraphEvents.h"
#include "image/ImageLayout.h"
#include "pages/PageCatalogue.h"
#include "pages/PageTestOwner.h"
#include "pages/SystemPage.h"
#include "pages/channel/ChannelEqPage.h"
#include "pages/channel/MicPage.h"
#include "pages/channel/MusicPage.h"
#include "pages/effects/EchoPage.h"
#include "pages/effects/EffectsPage.h"
#include "pages/effects/ReverbPage.h"
#include "pages/kit/BandStripRow.h"

namespace orv {
namespace {

namespace L = layout;
using test::PageTestOwner;

// A control by table id (of the effects tab itself: HostId), or a band strip's field by strip and field
// (0 type, 1 gain slider, 2 gain, 3 frequency, 4 Q), or the page itself.
struct Place {
    int id = 0;
    int strip = -1;
    int field = 0;
    bool page = false;
    bool host = false;  // a control of the effects tab around its child page
};
Place Id(int id) {
    return Place{id};
}
Place Strip(int strip, int field) {
    return Place{0, strip, field};
}
Place HostId(int id) {
    return Place{id, -1, 0, false, true};
}
Place ThePage() {
    return Place{0, -1, 0, true};
}

// The page whose controls a place names: the effects page's shown child.
ControlTablePage& Owner(ControlTablePage& page) {
    if (auto* effects = dynamic_cast<EffectsPage*>(&page)) {
        if (effects->Echo().isVisible()) return effects->Echo();
        return effects->Reverb();
    }
    return page;
}

QWidget* Find(ControlTablePage& page, const Place& place) {
    if (place.page) return &page;
    ControlTablePage& owner = Owner(page);
    if (place.host) return page.Controls().Control(place.id);
    if (place.strip < 0) return owner.Controls().Control(place.id);
    auto* channels = dynamic_cast<ChannelEqPage*>(&owner);
    const BandStripRow& strips =
        channels ? channels->Strips() : dynamic_cast<EffectChildPage&>(owner).Strips();
    return BandStripRow::Field(*strips.Strip(place.strip), place.field);
}

struct Case {
    const char* name;
    test::MakePage make;
    int fullMode;
    int firstBand;  // strips scrolled here first
    Place from;
    const char* typed;  // typed into `from` first, or null
    int key;
    Qt::KeyboardModifiers modifiers;
    Place to;
    int firstBandAfter;  // -1: not a channel page
    // The field the typed value lands in (CurrentMode offset) and its raw
    // value, when there is one to check.
    std::size_t field = 0;
    int raw = -1;
};

// The pages of the catalogue.
const test::MakePage Music = test::Page("music").make;
const test::MakePage Mic = test::Page("mic").make;
const test::MakePage Echo = test::Page("effects_echo").make;
const test::MakePage Reverb = test::Page("effects_reverb").make;
const test::MakePage System = test::Page("system").make;

constexpr auto kNone = Qt::NoModifier;
constexpr auto kShift = Qt::ShiftModifier;
constexpr std::size_t kMusicBand = L::mode::kMusicA + L::music::kEq;

const Case kCases[] = {
    {"music: main high-pass edit to the curve's high-pass list", Music, 1, 0,
     Id(MusicPage::kMainHighPassEdit), "500", Qt::Key_Tab, kNone, Id(MusicPage::kHighPassList), 0,
     L::mode::kMusicA + L::music::kMainHighPass + L::crossover::kFreq, FreqToIndex(500)},
    {"music: back from the list to the edit", Music, 1, 0, Id(MusicPage::kHighPassList), nullptr,
     Qt::Key_Backtab, kShift, Id(MusicPage::kMainHighPassEdit), 0},
    {"music: easy mode skips the greyed main high-pass", Music, 0, 0, Id(MusicPage::kKeySlider),
     nullptr, Qt::Key_Tab, kNone, Id(MusicPage::kHighPassList), 0},
    {"music: a strip's gain to the next band's gain", Music, 1, 0, Strip(2, 2), "3", Qt::Key_Tab,
     kNone, Strip(3, 2), 0, kMusicBand + 2 * L::eqband::kSize + L::eqband::kGain, 135},
    {"music: past the last strip the strips scroll", Music, 1, 0, Strip(9, 3), nullptr, Qt::Key_Tab,
     kNone, Strip(9, 3), 1},
    {"music: past band 15 to band 1's next field", Music, 1, 5, Strip(9, 0), nullptr, Qt::Key_Tab,
     kNone, Strip(0, 1), 0},
    {"music: past band 15's Q to the page's first stop", Music, 1, 5, Strip(9, 4), nullptr,
     Qt::Key_Tab, kNone, Id(MusicPage::kTrackbar), 5},
    {"music: from the page's last stop into band 1", Music, 1, 3, Id(MusicPage::kBypassButton),
     nullptr, Qt::Key_Tab, kNone, Strip(0, 0), 0},
    {"mic: Shift+Tab from band 1 to band 20's previous field", Mic, 1, 0, Strip(0, 1), nullptr,
     Qt::Key_Backtab, kShift, Strip(9, 0), 10},
    {"mic: Shift+Tab from band 5's Q to band 4's Q", Mic, 1, 0, Strip(4, 4), nullptr,
     Qt::Key_Backtab, kShift, Strip(3, 4), 0},
    {"echo: a strip's gain to the next band's gain", Echo, 1, 0, Strip(2, 2), "3", Qt::Key_Tab,
     kNone, Strip(3, 2), -1, L::mode::kEchoA + 2 * L::eqband::kSize + L::eqband::kGain, 135},
    {"echo: past band 7's gain to band 1's frequency", Echo, 1, 0, Strip(6, 2), nullptr,
     Qt::Key_Tab, kNone, Strip(0, 3), -1},
    {"echo: past band 7's Q to the page's first stop", Echo, 1, 0, Strip(6, 4), nullptr,
     Qt::Key_Tab, kNone, HostId(EffectsPage::kEchoAButton), -1},
    {"echo: Shift+Tab from the first stop into band 7's Q", Echo, 1, 0,
     HostId(EffectsPage::kEchoAButton), nullptr, Qt::Key_Backtab, kShift, Strip(6, 4), -1},
    {"echo: Tab leaves the effect buttons", Echo, 1, 0, HostId(EffectsPage::kEchoAButton), nullptr,
     Qt::Key_Tab, kNone, HostId(EffectsPage::kEchoBButton), -1},
    {"echo: from the host's graph into the echo page", Echo, 1, 0, HostId(EffectsPage::kGraph),
     nullptr, Qt::Key_Tab, kNone, Id(EchoPage::kWetSlider), -1},
    {"reverb: Shift+Tab from band 4's Q to band 3's Q", Reverb, 1, 0, Strip(3, 4), nullptr,
     Qt::Key_Backtab, kShift, Strip(2, 4), -1},
    {"system: music maximum to the phantom list", System, 1, 0, Id(SystemPage::kMusicMaxSlider),
     nullptr, Qt::Key_Tab, kNone, Id(SystemPage::kPhantomList), -1},
    {"system: easy mode skips phantom and remote", System, 0, 0, Id(SystemPage::kMusicMaxSlider),
     nullptr, Qt::Key_Tab, kNone, Id(SystemPage::kInputList), -1},
    {"system: back from the phantom list", System, 1, 0, Id(SystemPage::kPhantomList), nullptr,
     Qt::Key_Backtab, kShift, Id(SystemPage::kMusicMaxSlider), -1},
    {"music: Enter commits and leaves the focus on the page", Music, 1, 0,
     Id(MusicPage::kMainHighPassEdit), "800", Qt::Key_Return, kNone, ThePage(), 0,
     L::mode::kMusicA + L::music::kMainHighPass + L::crossover::kFreq, FreqToIndex(800)},
};

TEST(KeyboardNavigationTest, TabShiftTabAndEnterOnThePages) {
    for (const Case& c : kCases) {
        PageTestOwner host;
        host.fullMode = c.fullMode;
        std::unique_ptr<ControlTablePage> page = c.make(host);
        page->ApplyMode();
        ASSERT_TRUE(test::ShowActive(page.get())) << c.name;
        if (auto* channels = dynamic_cast<ChannelEqPage*>(page.get()))
            channels->Strips().ScrollTo(c.firstBand);
        QWidget* from = Find(*page, c.from);
        from->setFocus(Qt::MouseFocusReason);
        test::RunPosted();
        ASSERT_EQ(QApplication::focusWidget(), from) << c.name;
        if (c.typed) test::Type(from, QString::fromUtf8(c.typed));
        test::Key(QApplication::focusWidget(), c.key, QString(), c.modifiers);
        test::RunPosted();

        if (c.firstBandAfter >= 0) {
            EXPECT_EQ(static_cast<ChannelEqPage&>(*page).Strips().FirstBand(), c.firstBandAfter)
                << c.name;
        }
        EXPECT_EQ(QApplication::focusWidget(), Find(*page, c.to)) << c.name;
        if (c.raw >= 0) {
            const ByteArea mode = host.Image().CurrentMode();
            const int stored =
                c.field == L::mode::kMusicA + L::music::kMainHighPass + L::crossover::kFreq
                    ? mode.GetU16(c.field)
                    : mode.Get(c.field);
            EXPECT_EQ(stored, c.raw) << c.name << ": the value typed is committed";
        }
    }
}

}  // namespace
}  // namespace orv

// SPDX-License-Identifier: GPL-3.0-or-later
// What the music page and the mic page share, run on both: the channel
// buttons, sync (under linkLock, with the link copy when it goes off), EQ
// Reset of the shown channel only, the strips' scrolling by the trackbar and
// by a band picked in the graph, the red number of the strip last edited, a
// crossover dragged in the graph, and Enter committing a typed value.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "controls/Caption.h"
#include "controls/TrackBar.h"
#include "dsp/CurveModel.h"
#include "dsp/EqFilter.h"
#include "dsp/ValueConversion.h"
#include "eqview/BandStrip.h"
#include "eqview/EqGraph.h"
#include "eqview/EqInterchangeMenu.h"
#include "eqview/GraphEvents.h"
#include "image/ImageLayout.h"
#include "pages/PageActions.h"
#include "pages/PageTestOwner.h"
#include "pages/channel/MicPage.h"
#include "pages/channel/MusicPage.h"
#include "support/BlockedThread.h"
#include "support/CurveKindPrinting.h"

namespace orv {
namespace {

using namespace test;
namespace L = layout;

// One row holds everything that differs between the two pages, so each test body is written once
// and reads its offsets, band count and control ids from here. Only the first curve kind is
// stored; the second comes from SecondOfPair(kindA).
struct PageKind {
    const char* name;
    std::function<std::unique_ptr<ChannelEqPage>(PageOwner&)> make;
    CurveKind kindA;
    // blockA and blockB are offsets in the current mode, while eq is an offset inside a block.
    // Band n of channel B therefore starts at blockB + eq + n * L::eqband::kSize in the mode.
    std::size_t blockA, blockB, blockSize, eq;
    int bands;
    int trackbar;
    // Offset in the mode, outside the per-channel addressing: one flag serves both channels, 1
    // while they are linked and 0 otherwise.
    std::size_t linkFlag;
    int hpfEdit;  // the curve high-pass frequency edit and slider
    int hpfSlider;
};

// The test parameter is an index into this array, so a new row is run only once its index is added
// to the Values list at the end.
const PageKind kKinds[] = {
    {"music", [](PageOwner& h) { return std::make_unique<MusicPage>(h); }, CurveKind::MusicA,
     L::mode::kMusicA, L::mode::kMusicB, L::music::kSize, L::music::kEq, 15, MusicPage::kTrackbar,
     L::mode::kMusicLink, MusicPage::kHighPassEdit, MusicPage::kHighPassSlider},
    {"mic", [](PageOwner& h) { return std::make_unique<MicPage>(h); }, CurveKind::MicA,
     L::mode::kMicA, L::mode::kMicB, L::mic::kSize, L::mic::kEq, 20, MicPage::kTrackbar,
     L::mode::kMicLink, MicPage::kHighPassEdit, MicPage::kHighPassSlider},
};

// Each test gets its own host and page, so edits to the image do not carry over. The tests act on
// the page as a user would, then compare three places that must agree: the bytes in the image, the
// filter models and the controls.
class ChannelEqPageTest : public ::testing::TestWithParam<int> {
protected:
    ChannelEqPageTest() : kind(kKinds[GetParam()]) {
        page = kind.make(host);
        page->show();
        RunPosted();
    }
    BitmapButton* Button(int id) const { return page->Controls().Button(id); }
    // The area is a view, not a copy: a Set through it changes the image at once but tells neither
    // the models nor the page. Tests that write this way call RebuildAll or Refresh before they
    // rely on what is shown.
    ByteArea Block(bool b) const {
        return host.Image().CurrentMode().Sub(b ? kind.blockB : kind.blockA, kind.blockSize);
    }
    // Takes a copy of the bytes, so a test can keep the state from before a click and compare it
    // afterwards.
    std::vector<std::uint8_t> Bytes(const ByteArea& area) const {
        std::vector<std::uint8_t> bytes(area.size());
        area.Read(0, bytes);
        return bytes;
    }
    // Makes the two channels differ everywhere.
    void MarkChannels() {
        // Only channel A is written; B keeps its bytes. The values wrap at 256: byte 0 gets 1,
        // byte 36 gets 253 and byte 37 gets 4 (260 - 256).
        for (std::size_t i = 0; i < kind.blockSize; ++i) {
            Block(false).Set(i, static_cast<std::uint8_t>(i * 7 + 1));
        }
        // The models come first, since the page's strips and graph show the models' filters; a
        // refresh before the rebuild would show the old values.
        host.Models().RebuildAll();
        page->Refresh();
    }
    // Takes a position on the screen, 0 to 9, not a band: after scrolling to first band 5, strip 9
    // is band index 14.
    bool Red(int strip) const {
        return page->Strips().Strip(strip)->NumberText()->TextColor() == QColor(255, 0, 0);
    }

    const PageKind& kind;
    // Mutable because the const helper Block hands out a writable area of the host's image.
    mutable PageTestOwner host;
    // Declared after host so that it is destroyed before it: the page is built on a reference to
    // its owner.
    std::unique_ptr<ChannelEqPage> page;
};

TEST_P(ChannelEqPageTest, ChannelButtonsChooseTheBlockStripsAndCurve) {
    EXPECT_EQ(page->Channel(), kind.kindA);
    EXPECT_TRUE(Button(ChannelEqPage::kChannelAButton)->GetChecked());
    Click(Button(ChannelEqPage::kChannelBButton));
    EXPECT_EQ(page->Channel(), SecondOfPair(kind.kindA));
    EXPECT_TRUE(Button(ChannelEqPage::kChannelBButton)->GetChecked());
    EXPECT_FALSE(Button(ChannelEqPage::kChannelAButton)->GetChecked());
    EXPECT_EQ(page->Graph().Kind(), SecondOfPair(kind.kindA));
    for (int i = 0; i < page->Strips().Count(); ++i) {
        EXPECT_EQ(page->Strips().Strip(i)->Kind(), SecondOfPair(kind.kindA));
        // Compares pointers: the strip must edit the very filter the model holds, not an equal
        // one. Strip i matches band i only because nothing has scrolled yet.
        EXPECT_EQ(page->Strips().Strip(i)->Filter(),
                  host.Models().Model(SecondOfPair(kind.kindA))->GetAt(i));
    }
}

// Starts from channel B, so that the return to A is a real change and not just the opening state.
TEST_P(ChannelEqPageTest, SyncOnShowsChannelAAndForbidsB) {
    Click(Button(ChannelEqPage::kChannelBButton));
    Click(Button(ChannelEqPage::kSyncButton));
    EXPECT_EQ(host.Image().CurrentMode().Get(kind.linkFlag), 1);
    EXPECT_EQ(page->Channel(), kind.kindA);
    EXPECT_TRUE(Button(ChannelEqPage::kSyncButton)->GetChecked());
    for (int id : {ChannelEqPage::kChannelAButton, ChannelEqPage::kChannelBButton}) {
        EXPECT_FALSE(Button(id)->isEnabled());
        // While linked neither channel button is lit, although A is the channel shown; the sync
        // button alone carries the state.
        EXPECT_FALSE(Button(id)->GetChecked());
    }
    Click(Button(ChannelEqPage::kChannelBButton));
    EXPECT_EQ(page->Channel(), kind.kindA);
    EXPECT_EQ(page->Graph().Kind(), kind.kindA);
}

TEST_P(ChannelEqPageTest, ALinkThatArrivesWithTheImageShowsChannelA) {
    Click(Button(ChannelEqPage::kChannelBButton));
    host.Image().CurrentMode().Set(kind.linkFlag, 1);
    page->Refresh();
    EXPECT_EQ(page->Channel(), kind.kindA);
    EXPECT_EQ(page->Strips().Strip(0)->Kind(), kind.kindA);
    EXPECT_FALSE(Button(ChannelEqPage::kChannelBButton)->isEnabled());
}

// Sync has to be on before the channels are marked: the copy is made when it goes off, so B must
// still differ from A at the second click. The ASSERT_NE makes sure that the copy has something to
// do.
TEST_P(ChannelEqPageTest, SyncOffCopiesAOntoBInTheImageAndTheSentCopy) {
    Click(Button(ChannelEqPage::kSyncButton));
    MarkChannels();
    const std::vector<std::uint8_t> a = Bytes(Block(false));
    ASSERT_NE(Bytes(Block(true)), a);

    Click(Button(ChannelEqPage::kSyncButton));

    EXPECT_EQ(host.Image().CurrentMode().Get(kind.linkFlag), 0);
    EXPECT_EQ(Bytes(Block(true)), a);
    EXPECT_EQ(Bytes(host.Image().SentMode().Sub(kind.blockB, kind.blockSize)), a)
        << "the processor copies the channel itself; the copy is not to be sent";
    // B's curve reads the copied records.
    EqFilter* bandB = host.Models().Model(SecondOfPair(kind.kindA))->GetAt(0);
    EXPECT_EQ(bandB->GetGainRaw(), Block(false).Get(kind.eq + L::eqband::kGain));
    EXPECT_TRUE(Button(ChannelEqPage::kChannelAButton)->isEnabled());
    EXPECT_TRUE(Button(ChannelEqPage::kChannelAButton)->GetChecked());
    EXPECT_FALSE(Button(ChannelEqPage::kChannelBButton)->GetChecked());
    EXPECT_FALSE(Button(ChannelEqPage::kSyncButton)->GetChecked());
}

// The worker takes the lock, the window thread clicks, and the worker reads the flag before
// letting go. If the click did not take linkLock, the flag would already be 1 at that read and the
// test would fail.
TEST_P(ChannelEqPageTest, SyncWaitsForTheLinkLock) {
    const pid_t window = gettid();
    std::atomic<bool> held{false};
    // Starts at a value the flag never has here, so a read that did not happen cannot pass for 0.
    int flagWhileHeld = -1;
    bool windowWaited = false;
    std::thread worker([&] {
        std::lock_guard lock(host.Link().linkLock);
        held = true;
        // Held until the window thread waits: for the lock if the click takes
        // it, else for this thread's end, the click having been made without it.
        windowWaited = test::WaitUntilBlocked(window);
        flagWhileHeld = host.Image().CurrentMode().Get(kind.linkFlag);
    });
    while (!held) std::this_thread::yield();
    Click(Button(ChannelEqPage::kSyncButton));
    // The two plain variables the worker writes may be read only after the join, which orders its
    // writes before the checks below.
    worker.join();
    EXPECT_TRUE(windowWaited);
    EXPECT_EQ(flagWhileHeld, 0) << "the flag changed while the worker held linkLock";
    EXPECT_EQ(host.Image().CurrentMode().Get(kind.linkFlag), 1);
}

// Every band of both channels is first moved off its defaults, so a reset that misses a band, or
// reaches into A, shows up in the bytes.
TEST_P(ChannelEqPageTest, EqResetChangesOnlyTheShownChannelsBands) {
    for (bool b : {false, true}) {
        for (int band = 0; band < kind.bands; ++band) {
            const std::size_t at = kind.eq + band * L::eqband::kSize;
            Block(b).Set(at + L::eqband::kGain, 150);
            Block(b).Set(at + L::eqband::kQ, 40);
            Block(b).Set(at + L::eqband::kType, 3);
            Block(b).SetU16(at + L::eqband::kFreq, 7);
        }
    }
    host.Models().RebuildAll();
    Click(Button(ChannelEqPage::kChannelBButton));
    const std::vector<std::uint8_t> a = Bytes(Block(false));
    // The expected bytes come from a separate image reset directly, without page or host. The
    // fixed numbers further down check the result independently of that reference.
    ParameterImage reference;
    reference.LoadDefaults();
    reference.ResetEqSection(SecondOfPair(kind.kindA));
    const ByteArea expected =
        reference.CurrentMode().Sub(kind.blockB + kind.eq, kind.bands * L::eqband::kSize);

    Click(Button(ChannelEqPage::kResetButton));

    EXPECT_EQ(Bytes(Block(false)), a) << "the other channel is untouched";
    EXPECT_EQ(Bytes(Block(true).Sub(kind.eq, kind.bands * L::eqband::kSize)), Bytes(expected));
    // Raw gain 120 is 0 dB with five steps to a dB, as the tests below show: 3 dB is stored as 135
    // and 6 dB as 150.
    EXPECT_EQ(Block(true).Get(kind.eq + L::eqband::kGain), 120);
    EXPECT_EQ(Block(true).Get(kind.eq + L::eqband::kQ), 10);
    EXPECT_EQ(Block(true).Get(kind.eq + L::eqband::kType), 1);
    EXPECT_EQ(page->Strips().Strip(0)->GainEdit()->Value(), 120);
    EXPECT_EQ(page->Strips().Strip(0)->TypeList()->currentIndex(), 1);
}

TEST_P(ChannelEqPageTest, TrackbarScrollsTheStrips) {
    TrackBar* bar = page->Controls().Trackbar(kind.trackbar);
    // Ten strips are on the screen, so the last possible first band is 15 - 10 = 5 for music and
    // 20 - 10 = 10 for mic.
    EXPECT_EQ(bar->maximum(), kind.bands - 10);
    Key(bar, Qt::Key_End);
    EXPECT_EQ(page->Strips().FirstBand(), kind.bands - 10);
    for (int i = 0; i < page->Strips().Count(); ++i) {
        EXPECT_EQ(page->Strips().Strip(i)->BandIndex(), kind.bands - 10 + i);
    }
    // The number shown counts from one: on the music page strip 9 then holds band index 14 and
    // reads 15.
    EXPECT_EQ(page->Strips().Strip(9)->NumberText()->Text().toStdString(),
              std::to_string(kind.bands));
}

// Each round starts from Home, with bands 0 to 9 shown, so the picked band is out of view. The
// strips scroll just far enough to bring it to the last place: element 12 gives first band 3, 14
// gives 5 and 19 gives 10.
TEST_P(ChannelEqPageTest, ABandPickedInTheGraphScrollsItsStripIntoViewAndTurnsItRed) {
    CurveModel* model = host.Models().Model(kind.kindA);
    const int last = kind.bands - 1;
    // The last band (13 on the music page sits at element 12 as well).
    for (int element : {12, last}) {
        Key(page->Controls().Trackbar(kind.trackbar), Qt::Key_Home);
        const Rect handle = model->GetAt(element)->HandleRect();
        const QPointF centre((handle.left + handle.right) / 2.0,
                             (handle.top + handle.bottom) / 2.0);
        Move(&page->Graph(), centre);
        Press(&page->Graph(), centre);
        // A drag of six pixels upwards edits the gain, so the strip is compared with an edited
        // value and not only with the one it loaded.
        Move(&page->Graph(), centre + QPointF(0, -6));
        Release(&page->Graph(), centre + QPointF(0, -6));
        RunPosted();

        const int first = element - 9;
        EXPECT_EQ(page->Controls().Trackbar(kind.trackbar)->value(), first) << element;
        EXPECT_EQ(page->Strips().FirstBand(), first);
        EXPECT_EQ(page->Strips().HighlightedStrip(), 9);
        EXPECT_TRUE(Red(9));
        EXPECT_EQ(page->Strips().Strip(9)->GainEdit()->Value(),
                  Block(false).Get(kind.eq + element * L::eqband::kSize + L::eqband::kGain))
            << "the strip shows the dragged gain";
    }
    // A band already shown does not scroll.
    const Rect handle = model->GetAt(last - 2)->HandleRect();
    // On the music page last - 2 is element 12, which the loop has dragged, so its handle is read
    // anew. With last - 9 as the first band, it sits in strip 7.
    const QPointF centre((handle.left + handle.right) / 2.0, (handle.top + handle.bottom) / 2.0);
    Move(&page->Graph(), centre);
    Press(&page->Graph(), centre);
    Release(&page->Graph(), centre);
    RunPosted();
    EXPECT_EQ(page->Strips().FirstBand(), last - 9);
    EXPECT_TRUE(Red(7));
    EXPECT_FALSE(Red(9));
}

// Pressing a band leaves the keyboard focus on the graph, so its keys move
// the band (Right: frequency, Up: gain, Page Up: Q), and the band's strip
// follows every key.
TEST_P(ChannelEqPageTest, APressedBandKeepsTheFocusOnTheGraphForItsKeys) {
    // Keyboard focus needs an active window; just showing the page would not be enough for the
    // focus checks.
    ASSERT_TRUE(ShowActive(page.get()));
    constexpr int element = 3;
    EqFilter* band = host.Models().Model(kind.kindA)->GetAt(element);
    const Rect handle = band->HandleRect();
    const QPointF centre((handle.left + handle.right) / 2.0, (handle.top + handle.bottom) / 2.0);
    Move(&page->Graph(), centre);
    Press(&page->Graph(), centre);
    Release(&page->Graph(), centre);
    RunPosted();
    EXPECT_EQ(QApplication::focusWidget(), &page->Graph());

    // Read after the press and release, so the differences below come from the keys alone.
    const int freq = band->GetFreqIndex(), gain = band->GetGainRaw(), q = band->GetQIndex();
    for (int key : {Qt::Key_Right, Qt::Key_Up, Qt::Key_PageUp}) {
        // Sent to whatever has the focus, not straight to the graph: if the page took the focus
        // away after one key, the next would miss the band.
        Key(QApplication::focusWidget(), key);
        RunPosted();
    }
    EXPECT_EQ(band->GetFreqIndex(), freq + 1);
    EXPECT_EQ(band->GetGainRaw(), gain + 1);
    EXPECT_EQ(band->GetQIndex(), q + 1);
    EXPECT_EQ(QApplication::focusWidget(), &page->Graph());
    // Element 3 is among the first ten bands, so nothing scrolls and strip and band index are the
    // same.
    BandStrip* strip = page->Strips().Strip(element);
    EXPECT_EQ(strip->GainEdit()->Value(), gain + 1);
    EXPECT_EQ(strip->FreqEdit()->Value(), freq + 1);
    EXPECT_EQ(strip->QEdit()->Value(), q + 1);
    EXPECT_TRUE(Red(element));
}

TEST_P(ChannelEqPageTest, TheStripLastEditedShowsARedNumber) {
    TypeInto(page->Strips().Strip(2)->GainEdit(), QStringLiteral("3"));
    EXPECT_TRUE(Red(2));
    // The typed text is in dB and the byte is raw: 120 + 3 * 5 = 135.
    EXPECT_EQ(Block(false).Get(kind.eq + 2 * L::eqband::kSize + L::eqband::kGain), 135);
    TypeInto(page->Strips().Strip(5)->QEdit(), QStringLiteral("2"));
    EXPECT_TRUE(Red(5));
    EXPECT_FALSE(Red(2));
    // Scrolling puts the number back.
    Key(page->Controls().Trackbar(kind.trackbar), Qt::Key_Right);
    EXPECT_FALSE(Red(5));
    // -1 stands for no strip: the mark is dropped on scrolling, as strip 5 now holds another band.
    EXPECT_EQ(page->Strips().HighlightedStrip(), -1);
}

TEST_P(ChannelEqPageTest, ACrossoverDraggedInTheGraphReloadsItsControls) {
    CurveModel* model = host.Models().Model(kind.kindA);
    EqFilter* highPass = model->GetHighPass();
    // Between two bands, where only the crossover's handle is.
    highPass->SetCrossoverFreqIndex(FreqToIndex(600));
    page->Refresh();
    const Rect handle = highPass->HandleRect();
    const QPointF centre((handle.left + handle.right) / 2.0, (handle.top + handle.bottom) / 2.0);
    Move(&page->Graph(), centre);
    Press(&page->Graph(), centre);
    Move(&page->Graph(), centre + QPointF(80, 0));
    Release(&page->Graph(), centre + QPointF(80, 0));
    RunPosted();
    const int freq = highPass->GetFreqIndex();
    // Makes sure the drag moved the crossover; otherwise the controls could agree merely by still
    // holding the value from the Refresh.
    ASSERT_GT(freq, FreqToIndex(600));
    // Edit and slider both hold the frequency index, not hertz, so they compare directly with the
    // filter.
    EXPECT_EQ(page->Controls().Edit(kind.hpfEdit)->Value(), freq);
    EXPECT_EQ(page->Controls().Slider(kind.hpfSlider)->GetPos(), freq);
}

TEST_P(ChannelEqPageTest, EnterCommitsATypedValue) {
    QApplication::setActiveWindow(page.get());
    NumEdit* edit = page->Controls().Edit(kind.hpfEdit);
    edit->setFocus();
    RunPosted();
    ASSERT_TRUE(edit->hasFocus());
    edit->selectAll();
    Type(edit, QStringLiteral("500"));
    Key(edit, Qt::Key_Return);
    RunPosted();
    EXPECT_FALSE(edit->hasFocus());
    // Enter hands the focus to the page itself, not to the next control.
    EXPECT_TRUE(page->hasFocus());
    EXPECT_EQ(host.Models().Model(kind.kindA)->GetHighPass()->GetFreqIndex(), edit->Value());
    // Frequencies are kept as indexes into steps, so the typed 500 lands on a step near it; hence
    // the tolerance of 15 Hz.
    EXPECT_NEAR(host.Models().Model(kind.kindA)->GetHighPass()->GetFreqHz(), 500, 15);
}

TEST_P(ChannelEqPageTest, AnEqTextImportedFromTheGraphMenuShowsInTheStrips) {
    auto* menu = page->findChild<EqInterchangeMenu*>();
    ASSERT_NE(menu, nullptr) << "the graph offers Import EQ / Export EQ";
    // Answers yes in place of the user, so that the import runs unattended.
    menu->confirm = [](const QString&, const QString&) { return true; };
    ASSERT_TRUE(menu->Import("Filter 1: ON PK Fc 1000 Hz Gain 6.0 dB Q 1.41\n"));
    RunPosted();
    const std::size_t at = kind.eq;  // band 1 of the shown channel
    // Filter 1 of the text is band index 0, and its 6.0 dB become 120 + 6 * 5 = 150. PK is stored
    // as type 1, which is also its index in the strip's type list.
    EXPECT_EQ(Block(false).Get(at + L::eqband::kGain), 150);
    EXPECT_EQ(Block(false).Get(at + L::eqband::kType), 1);
    EXPECT_EQ(page->Strips().Strip(0)->GainEdit()->Value(), 150);
    EXPECT_EQ(page->Strips().Strip(0)->TypeList()->currentIndex(), 1);
}

// Runs every test once for each row, with the row's name as suffix; googletest needs these names
// to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Pages, ChannelEqPageTest, ::testing::Values(0, 1),
                         [](const auto& info) { return std::string(kKinds[info.param].name); });

}  // namespace
}  // namespace orv

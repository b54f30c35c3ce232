// SPDX-License-Identifier: GPL-3.0-or-later
// The page kit's pieces on small pages of their own: a host page passing the
// main window's calls on to its child pages, a bound page whose areas are
// resolved when they are used (the record shown chosen by the page), an
// on/off button bound to a byte, a control table that gives an id twice, and
// the SYNC toggle of a channel pair.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "controls/BitmapButton.h"
#include "controls/BitmapSlider.h"
#include "controls/ValueLabel.h"
#include "image/ImageLayout.h"
#include "pages/PageActions.h"
#include "pages/PageTestOwner.h"
#include "pages/kit/BoundPage.h"
#include "pages/kit/ParentPage.h"
#include "pages/kit/SyncToggle.h"

namespace orv {
namespace {

using namespace row;
using test::Click;
using test::DragSlider;

constexpr QSize kChildSize{200, 100};
constexpr int kCaption = 100;
constexpr int kEasyOffButton = 101;

// Caption pairs run Chinese first, then English. The EasyOff button is the one the mode test
// expects disabled at fullMode 0 and enabled at 1.
constexpr ControlRow kChildControls[] = {
    Left(kCaption, {4, 4}, {"回声", "Echo"}),
    EasyOff(Button(kEasyOffButton, {4, 20}, {"设置", "Set"})),
};

// A child page that logs what reaches it.
class LoggingChild : public ControlTablePage {
public:
    // The log is borrowed and must outlive the page. Both children write to the same one, so its
    // entries also show in which order they were reached.
    LoggingChild(PageOwner& host, std::string name, std::vector<std::string>* log, QWidget* parent)
        : ControlTablePage(host, kChildSize, parent), name_(std::move(name)), log_(log) {
        Build(kChildControls);
    }
    void Refresh() override { log_->push_back(name_ + " refresh"); }
    // The base class runs first, so the captions have already changed when the entry is logged.
    // Without that call the children's captions would stay in the old language.
    void ApplyLanguage() override {
        ControlTablePage::ApplyLanguage();
        log_->push_back(name_ + " language");
    }
    void ApplyMode() override {
        ControlTablePage::ApplyMode();
        log_->push_back(name_ + " mode");
    }

private:
    std::string name_;
    std::vector<std::string>* log_;
};

constexpr int kParentButton = 200;
constexpr ControlRow kParentControls[] = {
    EasyOff(Button(kParentButton, {4, 48}, {"回声A", "EchoA"})),
};

// Both children sit at {100, 0}, one on top of the other, so showing one has to hide the other.
// ShowChild is made public for the tests to call directly.
class TwoChildParent : public ParentPage {
public:
    TwoChildParent(PageOwner& host, std::vector<std::string>* log)
        : ParentPage(host, {400, 200}),
          first(AddChild<LoggingChild>({100, 0}, "first", log)),
          second(AddChild<LoggingChild>({100, 0}, "second", log)) {
        Build(kParentControls);
    }
    using ParentPage::ShowChild;

    // These are references to widgets parented to the page, which deletes them as its Qt children.
    // Their declaration order is also their creation order, whatever the initialiser list says,
    // and the language and mode test expects "first" before "second".
    LoggingChild& first;
    LoggingChild& second;
};

TEST(ParentPageTest, ChildrenStartHiddenAndOnlyTheShownOneIsRefreshed) {
    test::PageTestOwner host;
    std::vector<std::string> log;
    TwoChildParent page(host, &log);
    EXPECT_EQ(page.Children().size(), 2u);
    EXPECT_EQ(page.ShownChild(), nullptr);
    EXPECT_TRUE(page.first.isHidden());
    EXPECT_TRUE(page.second.isHidden());
    EXPECT_EQ(page.first.pos(), QPoint(100, 0));
    EXPECT_EQ(page.first.parentWidget(), &page);
    page.Refresh();
    EXPECT_TRUE(log.empty()) << "no child shown yet";

    page.ShowChild(page.second);
    EXPECT_FALSE(page.second.isHidden());
    EXPECT_TRUE(page.first.isHidden());
    page.Refresh();
    page.ShowChild(page.first);
    EXPECT_TRUE(page.second.isHidden());
    EXPECT_EQ(page.ShownChild(), &page.first);
    // The three entries come from ShowChild(second), the explicit Refresh, and ShowChild(first).
    // Showing a child therefore refreshes it once, and the hidden one logs nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"second refresh", "second refresh", "first refresh"}));
}

TEST(ParentPageTest, LanguageAndModeReachTheParentsTableThenEveryChildInOrder) {
    test::PageTestOwner host;
    std::vector<std::string> log;
    TwoChildParent page(host, &log);
    page.ShowChild(page.first);
    // Showing a child has already logged a refresh; dropping it leaves just language and mode
    // entries for the final comparison.
    log.clear();
    // The host starts in English, so going to Chinese first makes both passes a real change of
    // text.
    for (const bool chinese : {true, false}) {
        host.chinese = chinese;
        page.ApplyLanguage();
        const QString caption = chinese ? QString::fromUtf8("回声") : QStringLiteral("Echo");
        EXPECT_EQ(page.first.Controls().Text(kCaption)->text(), caption);
        EXPECT_EQ(page.second.Controls().Text(kCaption)->text(), caption) << "hidden child too";
        EXPECT_EQ(page.Controls().Button(kParentButton)->text(),
                  chinese ? QString::fromUtf8("回声A") : QStringLiteral("EchoA"));
    }
    // The host starts at fullMode 1, so 0 comes first to make the buttons really go off before
    // they come back on.
    for (const int mode : {0, 1}) {
        host.fullMode = mode;
        page.ApplyMode();
        EXPECT_EQ(page.Controls().Button(kParentButton)->isEnabled(), mode == 1);
        EXPECT_EQ(page.first.Controls().Button(kEasyOffButton)->isEnabled(), mode == 1);
        EXPECT_EQ(page.second.Controls().Button(kEasyOffButton)->isEnabled(), mode == 1);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"first language", "second language", "first language",
                                             "second language", "first mode", "second mode",
                                             "first mode", "second mode"}));
}

// A bound page over two records of the system block, choosing one with a
// button the binder does not own: bytes 1..2 or 3..4, a level and an on/off
// byte in each.
constexpr int kLevelSlider = 300;
constexpr int kLevelLabel = 301;
constexpr int kOnButton = 302;
constexpr int kOtherRecordButton = 303;
// Offsets in the system block: record A has its level at byte 1 and its on/off byte at 2, record B
// at 3 and 4.
constexpr std::size_t kRecordA = 1, kRecordB = 3;
constexpr std::size_t kLevel = 0, kOn = 1;

constexpr ControlRow kBoundControls[] = {
    Slider(kLevelSlider, {4, 4}, {0, 40}),
    Label(kLevelLabel, {120, 4}, {0, 40}),
    Button(kOnButton, {4, 20}, {nullptr, "On"}),
    Button(kOtherRecordButton, {60, 20}, {nullptr, "Other"}),
};
// The field offsets count from the start of the area AreaOf returns, not from the system block.
// With record B chosen, kOn is byte 3 + 1 = 4. The button that switches records has no row here,
// so its click is handled in OnButton.
constexpr FieldRow kBoundFields[] = {
    bind::Byte(kLevelSlider, kLevelLabel, 0, kLevel),
    bind::Toggle(kOnButton, 0, kOn),
};

class TwoRecordPage : public BoundPage {
public:
    // The record member gets its initial value after the base constructor has finished, so the
    // first Refresh, which needs it through AreaOf, belongs in this body. It follows Build because
    // the controls must exist before they can show values.
    explicit TwoRecordPage(PageOwner& host) : BoundPage(host, {200, 60}, {kBoundFields}) {
        Build(kBoundControls);
        Refresh();
    }
    void Refresh() override { Binder().Refresh(); }

    std::size_t record = kRecordA;
    std::vector<int> written;

protected:
    // The area is worked out from the current record on every call, so changing that one member
    // redirects later reads and writes without rebinding. The argument is ignored, as both fields
    // lie in the same two bytes.
    ByteArea AreaOf(int) const override { return Owner().Image().SystemBlock().Sub(record, 2); }
    void FieldWritten(int id) override { written.push_back(id); }
    void OnButton(int id) override {
        if (id != kOtherRecordButton) return;
        record = record == kRecordA ? kRecordB : kRecordA;
        // Changing the record alone leaves the controls showing the previous record's bytes; the
        // refresh loads the new ones.
        Refresh();
    }
};

TEST(BoundPageTest, TheRecordIsTheOneTheAreaResolvesToAtEachReadAndWrite) {
    test::PageTestOwner host;
    // This is a view of the image's bytes, not a copy: values set through it reach the page, and
    // what the page writes is read back through it. The levels are set before the page is built
    // because its constructor refreshes.
    const ByteArea system = host.Image().SystemBlock();
    system.Set(kRecordA + kLevel, 10);
    system.Set(kRecordB + kLevel, 30);
    TwoRecordPage page(host);
    page.show();
    BitmapSlider* slider = page.Controls().Slider(kLevelSlider);
    EXPECT_EQ(slider->GetPos(), 10);

    Click(page.Controls().Button(kOtherRecordButton));
    EXPECT_EQ(slider->GetPos(), 30);
    EXPECT_EQ(page.Controls().Label(kLevelLabel)->GetValue(), 30);
    DragSlider(slider, 25);
    EXPECT_EQ(system.Get(kRecordB + kLevel), 25);
    EXPECT_EQ(system.Get(kRecordA + kLevel), 10);
    // Just the last report is compared, which leaves open how many writes one drag makes.
    EXPECT_EQ(page.written.back(), kLevelSlider);
}

TEST(BoundPageTest, AToggleInvertsItsByteAndShowsItPressedWhileSet) {
    test::PageTestOwner host;
    const ByteArea system = host.Image().SystemBlock();
    system.Set(kRecordA + kOn, 0);
    system.Set(kRecordB + kOn, 7);  // any value but 0 is on
    TwoRecordPage page(host);
    page.show();
    BitmapButton* on = page.Controls().Button(kOnButton);
    EXPECT_FALSE(on->GetChecked());
    Click(on);
    EXPECT_EQ(system.Get(kRecordA + kOn), 1);
    EXPECT_TRUE(on->GetChecked());
    // Comparing the whole list shows that one click reports one write, not merely that the button
    // was reported.
    EXPECT_EQ(page.written, std::vector<int>{kOnButton});

    Click(page.Controls().Button(kOtherRecordButton));
    EXPECT_TRUE(on->GetChecked()) << "record B holds 7";
    Click(on);
    // The toggle is logical, not bitwise: 7 counts as on and becomes 0, just as 0 became 1 for
    // record A.
    EXPECT_EQ(system.Get(kRecordB + kOn), 0);
    EXPECT_FALSE(on->GetChecked());
    EXPECT_EQ(system.Get(kRecordA + kOn), 1) << "the other record keeps its byte";
}

// A control table that gives one id twice, the second time to a slider
// between two others.
constexpr int kTwiceId = 400;
constexpr int kSliderBefore = 401;
constexpr int kLabelAfter = 402;
constexpr ControlRow kTwiceControls[] = {
    Button(kTwiceId, {4, 4}, {"第一", "First"}),
    Slider(kSliderBefore, {4, 20}, {0, 10}),
    Slider(kTwiceId, {4, 36}, {0, 10}),
    Label(kLabelAfter, {120, 36}, {0, 10}),
};

class TwiceIdPage : public ControlTablePage {
public:
    explicit TwiceIdPage(PageOwner& host) : ControlTablePage(host, {200, 60}) { Build(kTwiceControls); }
    void Refresh() override {}
    using ControlTablePage::TabStops;
};

TEST(PageBuilderTest, ASecondRowOfAnIdIsRefusedAndReportedAndTheFirstControlKeepsIt) {
    // A message handler is a plain function pointer, so the lambda cannot capture; it reaches the
    // list because the list is static. It therefore outlives the test body and is cleared in case
    // the test runs again in the same process.
    static std::vector<std::pair<QtMsgType, QString>> logged;
    logged.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            logged.emplace_back(type, text);
        });
    test::PageTestOwner host;
    TwiceIdPage page(host);
    // The handler is process-wide, so it is put back before the assertions: an ASSERT that returns
    // early cannot leave it installed.
    qInstallMessageHandler(previous);

    std::vector<QString> critical;
    for (const auto& [type, text] : logged) {
        if (type == QtCriticalMsg) critical.push_back(text);
    }
    // This has to be an ASSERT, since the next line reads critical[0]. Messages of other types are
    // ignored.
    ASSERT_EQ(critical.size(), 1u);
    EXPECT_TRUE(critical[0].contains("400")) << critical[0].toStdString();

    ASSERT_NE(page.Controls().Button(kTwiceId), nullptr);
    EXPECT_EQ(page.Controls().Slider(kTwiceId), nullptr);
    // Widgets carry their id as object name, so a single match shows that the refused slider was
    // not left behind as a stray child of the page.
    EXPECT_EQ(page.findChildren<QWidget*>(QString::number(kTwiceId)).size(), 1);
    EXPECT_NE(page.Controls().Label(kLabelAfter), nullptr) << "the rows after it are built";
    // The refused slider is no tab stop; the button that kept the id is one,
    // in its row's place.
    EXPECT_EQ(page.TabStops(), (std::vector<QWidget*>{page.Controls().Button(kTwiceId),
                                                      page.Controls().Slider(kSliderBefore)}));
    host.chinese = true;
    page.ApplyLanguage();
    EXPECT_EQ(page.Controls().Button(kTwiceId)->text(), QString::fromUtf8("第一"));
}

// Linking copies nothing (the processor applies the link); ending the link
// runs the copy with linkLock held, after the flag is down, so the worker
// never sees the flag without it.
TEST(LinkToggleTest, TheFlagFlipsAndTheCopyRunsUnderLinkLockWhenTheLinkEnds) {
    test::PageTestOwner host;
    const ByteArea mode = host.Image().CurrentMode();
    constexpr std::size_t kFlag = layout::mode::kMusicLink;
    mode.Set(kFlag, 0);
    int copies = 0;
    // It starts false, so the later check also fails if the copy never ran.
    bool lockedOut = false;
    const auto copy = [&](ParameterImage& image) {
        ++copies;
        EXPECT_EQ(&image, &host.Image());
        EXPECT_EQ(mode.Get(kFlag), 0) << "the flag is down before the copy";
        // The attempt needs a thread of its own, because a thread that already holds a mutex
        // cannot properly test it. It only tries the lock: waiting for it would deadlock, as the
        // copy holds the lock while it joins this thread.
        std::thread worker([&] {
            const std::unique_lock lock(host.Link().linkLock, std::try_to_lock);
            lockedOut = !lock.owns_lock();
        });
        worker.join();
    };

    // The return value is the new state of the link: true once it is made, false once it is ended.
    EXPECT_TRUE(ToggleSync(host, kFlag, copy));
    EXPECT_EQ(mode.Get(kFlag), 1);
    EXPECT_EQ(copies, 0);
    EXPECT_FALSE(ToggleSync(host, kFlag, copy));
    EXPECT_EQ(mode.Get(kFlag), 0);
    EXPECT_EQ(copies, 1);
    EXPECT_TRUE(lockedOut) << "the copy ran while linkLock was held";
    // A stored flag of any value but 0 is a link, which the button ends.
    mode.Set(kFlag, 7);
    EXPECT_FALSE(ToggleSync(host, kFlag, copy));
    EXPECT_EQ(mode.Get(kFlag), 0);
    EXPECT_EQ(copies, 2);
}

}  // namespace
}  // namespace orv

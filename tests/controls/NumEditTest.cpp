// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <memory>
#include <utility>
#include <vector>

#include "ControlEvents.h"
#include "controls/BitmapSlider.h"
#include "controls/DialogUnits.h"
#include "controls/NumEdit.h"

namespace orv {
namespace {

using test::Focus;
using test::Key;
using test::RunPosted;
using test::Type;
using test::Wheel;

// Drives a number edit through key, wheel, mouse, focus and clipboard events, and checks the raw
// integer it holds, the text it shows and the signals it sends. The kind decides how raw and text
// turn into each other, by a formula for gain and by a table for frequency and Q. Typed text
// becomes a value when the edit loses focus or when GetValue() is called, and the two treat text
// outside the range differently. The fixture builds the edit and gathers its commit and arrow
// signals, with the id they carry, in vectors.
constexpr int kId = 1022;

class NumEditTest : public ::testing::Test {
protected:
    // The band strip's gain edit: raw 0..180 shown as raw x 0.2 - 24.
    void MakeGain(int min = 60, int max = 180, int value = 120) {
        Make();
        // The range has to stand before SetValue(), which ignores a value outside it. The defaults
        // 60..180 show as -12.0..12.0, and 120 shows as 0.0.
        edit->SetRange(min, max);
        edit->SetStep(0.2);
        edit->SetOffset(24.0);
        edit->SetKind(kEditGain);
        edit->SetValue(value);
    }
    void MakeFrequency(int value = 204) {
        Make();
        edit->SetRange(0, 361);
        edit->SetKind(kEditFreq, "Hz");
        edit->SetValue(value);
    }
    void Make() {
        // A second call destroys the earlier edit and its connections with it, but commits and
        // arrows keep their entries. A test that builds several edits and counts signals has to
        // clear the vectors itself.
        edit = std::make_unique<NumEdit>(nullptr, kId);
        edit->resize(60, 20);
        edit->show();
        QObject::connect(edit.get(), &NumEdit::numEditCommit,
                         [this](int id) { commits.push_back(id); });
        QObject::connect(edit.get(), &NumEdit::numEditArrow,
                         [this](int id, int key) { arrows.emplace_back(id, key); });
    }
    // The user replaces the text and leaves the edit.
    void TypeAndLeave(const QString& typed) {
        // The text goes in by key events and not by setText(), so it passes the character filter
        // and counts as modified. Text set by the program does not count as modified, and leaving
        // would then report nothing.
        edit->selectAll();
        Key(edit.get(), Qt::Key_Backspace);
        Type(edit.get(), typed);
        Focus(edit.get(), false);
    }
    void Paste(const QString& text) {
        // Pasting gets round the filter on typed characters: "OFF" goes in this way, while typed
        // letters are dropped.
        QGuiApplication::clipboard()->setText(text);
        edit->selectAll();
        Key(edit.get(), Qt::Key_V, QString(), Qt::ControlModifier);
    }

    std::unique_ptr<NumEdit> edit;
    std::vector<int> commits;
    std::vector<std::pair<int, int>> arrows;
};

// Raw is (typed + 24) / 0.2 with the fraction cut off: 3.1 gives 135.5, so 135, which shows as
// 3.0. Then it is clamped: 20 gives 220 and becomes 180. Typing "0" leaves the raw value at 120
// but is still reported, since the text was modified.
TEST_F(NumEditTest, GainCommitsTruncateToAStepAndClampToTheRange) {
    const struct {
        const char* typed;
        int raw;
        const char* shown;
    } cases[] = {
        {"3.1", 135, "3.0"},   {"20", 180, "12.0"}, {"-20", 60, "-12.0"},
        {"-3.9", 100, "-4.0"}, {"0", 120, "0.0"},
    };
    for (const auto& c : cases) {
        commits.clear();
        MakeGain();
        TypeAndLeave(c.typed);
        EXPECT_EQ(edit->Value(), c.raw) << c.typed;
        EXPECT_EQ(edit->text(), QString(c.shown)) << c.typed;
        EXPECT_EQ(commits, std::vector<int>{kId}) << c.typed;
        EXPECT_EQ(edit->GetValue(), c.raw) << c.typed;
    }
}

TEST_F(NumEditTest, PastedOffIsTheBottomOfAGainEdit) {
    MakeGain();
    Paste("OFF");
    ASSERT_EQ(edit->text(), QString("OFF"));
    Focus(edit.get(), false);
    // OFF is taken as the minimum of the range, 60, and the text is then rewritten as the number
    // for it.
    EXPECT_EQ(edit->Value(), 60);
    EXPECT_EQ(edit->text(), QString("-12.0"));
    EXPECT_EQ(commits.size(), 1u);
}

TEST_F(NumEditTest, FrequencyClampsToTheTableAndAppendsTheUnit) {
    const struct {
        const char* typed;
        int raw;
        const char* shown;
    } cases[] = {{"25000", 361, "20600Hz"},
                 {"5", 0, "19.7Hz"},
                 {"1000", 204, "1000Hz"},
                 {"99.5", 84, "99.0Hz"}};
    // Typed numbers carry no unit; the edit adds it when it rewrites the text. 99.5 is not a table
    // entry and lands on entry 84, shown as 99.0Hz.
    for (const auto& c : cases) {
        MakeFrequency(100);
        TypeAndLeave(c.typed);
        EXPECT_EQ(edit->Value(), c.raw) << c.typed;
        EXPECT_EQ(edit->text(), QString(c.shown)) << c.typed;
    }
    // Unchanged text is read again but not reported.
    commits.clear();
    MakeFrequency(204);
    Focus(edit.get(), true);
    Focus(edit.get(), false);
    EXPECT_EQ(edit->Value(), 204);
    EXPECT_TRUE(commits.empty());
}

TEST_F(NumEditTest, TypingLetsOnlyNumberCharactersIn) {
    MakeGain();
    edit->clear();
    // The filter looks at single characters, not at the number as a whole, so "1-.2" gets in
    // although it is no number.
    Type(edit.get(), "a1b-.x2");
    EXPECT_EQ(edit->text(), QString("1-.2"));
    Key(edit.get(), Qt::Key_Space, " ");
    Key(edit.get(), 0, QString::fromUtf8("中"));
    EXPECT_EQ(edit->text(), QString("1-.2"));
    // Enter puts the caret at the start and goes on to the page.
    EXPECT_FALSE(Key(edit.get(), Qt::Key_Return, "\r"));
    EXPECT_EQ(edit->cursorPosition(), 0);
    // An input method's composed text does not get in either.
    QInputMethodEvent composed;
    composed.setCommitString(QString::fromUtf8("十二"));
    // sendEvent() hands the event straight to the edit whatever its input method attribute says,
    // so the edit has to refuse the text itself as well as keep the attribute off.
    QCoreApplication::sendEvent(edit.get(), &composed);
    EXPECT_EQ(edit->text(), QString("1-.2"));
    EXPECT_FALSE(edit->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(NumEditTest, ArrowKeysStepUntilTheEndsWithoutReportingPastThem) {
    MakeGain(60, 180, 179);
    EXPECT_TRUE(Key(edit.get(), Qt::Key_Up));
    EXPECT_EQ(edit->Value(), 180);
    EXPECT_EQ(edit->text(), QString("12.0"));
    EXPECT_EQ(commits.size(), 1u);
    Key(edit.get(), Qt::Key_Up);  // at the maximum: nothing is sent
    EXPECT_EQ(edit->Value(), 180);
    EXPECT_EQ(commits.size(), 1u);

    MakeGain(60, 180, 61);
    // Drops the commit left from the first half. Of the two presses below, 61 to 60 is reported
    // and the one at the minimum is not.
    commits.clear();
    Key(edit.get(), Qt::Key_Down);
    Key(edit.get(), Qt::Key_Down);
    EXPECT_EQ(edit->Value(), 60);
    EXPECT_EQ(commits.size(), 1u);
}

TEST_F(NumEditTest, LeftAndRightArePostedToTheParent) {
    MakeGain();
    Key(edit.get(), Qt::Key_Left);
    Key(edit.get(), Qt::Key_Right);
    // The signal must not come from inside the key event; it waits in the event queue until
    // RunPosted(), and the order of the keys is kept.
    EXPECT_TRUE(arrows.empty());
    RunPosted();
    const std::vector<std::pair<int, int>> expected = {{kId, Qt::Key_Left}, {kId, Qt::Key_Right}};
    EXPECT_EQ(arrows, expected);
    EXPECT_TRUE(commits.empty());
}

TEST_F(NumEditTest, WheelStepsPerNotchAndCommitsAfterEveryMessage) {
    MakeGain(60, 180, 180);
    Wheel(edit.get(), 120);  // up at the maximum: unchanged, still reported
    EXPECT_EQ(edit->Value(), 180);
    EXPECT_EQ(commits.size(), 1u);
    // 120 wheel units make one notch and one raw step. Two halves add up, so the edit must keep
    // the remainder between messages: 180 becomes 179, shown as 179 x 0.2 - 24 = 11.8. The first
    // half changes nothing but is reported too, which makes 3 commits with the one above.
    Wheel(edit.get(), -60);
    Wheel(edit.get(), -60);
    EXPECT_EQ(edit->Value(), 179);
    EXPECT_EQ(edit->text(), QString("11.8"));
    EXPECT_EQ(commits.size(), 3u);
}

TEST_F(NumEditTest, EveryLeftPressIsReported) {
    MakeGain();
    test::Press(edit.get(), QPointF(10, 10));
    test::Release(edit.get(), QPointF(10, 10));
    test::Press(edit.get(), QPointF(12, 10));
    // Two presses give two commits with no change of value; the release between them adds none.
    EXPECT_EQ(commits, (std::vector<int>{kId, kId}));
}

TEST_F(NumEditTest, FocusSelectsTheTextAndShowsThePairedSliderFocused) {
    MakeGain();
    BitmapSlider slider;
    edit->SetSlider(&slider);
    Focus(edit.get(), true, Qt::TabFocusReason);
    EXPECT_TRUE(slider.IsFocused());
    EXPECT_EQ(edit->selectedText(), edit->text());
    Focus(edit.get(), false);
    EXPECT_FALSE(slider.IsFocused());
}

TEST_F(NumEditTest, GetValueTakesPendingTextOnlyInsideTheRange) {
    MakeGain();
    edit->selectAll();
    Key(edit.get(), Qt::Key_Backspace);
    Type(edit.get(), "99");
    EXPECT_TRUE(edit->IsModified());
    // Reading does not clamp as leaving does: 99 would be raw 615, so the text is dropped and 120
    // stays. The 6 typed below gives (6 + 24) / 0.2 = 150, which is inside the range and is taken.
    EXPECT_EQ(edit->GetValue(), 120);  // outside -12..12: the value stays
    EXPECT_FALSE(edit->IsModified());
    edit->selectAll();
    Key(edit.get(), Qt::Key_Backspace);
    Type(edit.get(), "6");
    EXPECT_EQ(edit->GetValue(), 150);
    EXPECT_TRUE(commits.empty());  // reading is not committing

    // Text set by the program is not pending.
    edit->SetValue(100);
    EXPECT_FALSE(edit->IsModified());
    EXPECT_EQ(edit->GetValue(), 100);
    edit->SetValue(500);  // outside the range: ignored
    EXPECT_EQ(edit->GetValue(), 100);
}

TEST_F(NumEditTest, QCommitsTheNearestTableStep) {
    Make();
    edit->SetRange(0, 100);
    edit->SetKind(kEditQ);
    edit->SetValue(10);
    EXPECT_EQ(edit->text(), QString("0.710"));
    TypeAndLeave("0.7");
    EXPECT_EQ(edit->Value(), 10);
    TypeAndLeave("500");
    EXPECT_EQ(edit->Value(), 100);
    EXPECT_EQ(edit->text(), QString("128.000"));
    // Both entries were modified, so both are reported, though 0.7 leads back to step 10 where the
    // value already was.
    EXPECT_EQ(commits.size(), 2u);
}

// A narrow edit (the band strip's 25 dialog units) shows its text from the
// start, shortened to fewer decimals where the whole number would not fit:
// a Q of 102 reads "102.0", never "02.000"; the value is the table's own.
TEST_F(NumEditTest, ANarrowEditShowsItsTextFromTheStartAndWhole) {
    Make();
    edit->setFont(DialogUnits::Font());
    // The size is given in dialog units and turned into pixels, and the font is the dialog font,
    // since the number of decimals that fit depends on both.
    edit->resize(DialogUnits::ToPixels(QSize(25, 12)));
    edit->SetRange(0, 100);
    edit->SetKind(kEditQ);
    struct Case {
        int raw;
        const char* shown;
    };
    for (const Case& c : {Case{96, "102.0"}, Case{100, "128.0"}, Case{10, "0.710"}}) {
        edit->SetValue(c.raw);
        EXPECT_EQ(edit->text().toStdString(), c.shown) << c.raw;
        EXPECT_EQ(edit->cursorPosition(), 0) << c.raw;
        EXPECT_EQ(edit->Value(), c.raw);
    }
    // Focused: the whole text selected, seen from its start.
    edit->SetValue(96);
    Focus(edit.get(), true);
    EXPECT_EQ(edit->selectedText(), edit->text());
    // A selection made forwards would leave the caret at the end and scroll a long text to its
    // tail, so the selection has to end at the start.
    EXPECT_EQ(edit->cursorPosition(), 0);
    // Leaving without a change keeps the value; typing the shown text does too.
    Focus(edit.get(), false);
    EXPECT_EQ(edit->Value(), 96);
    // The shortened text must read back as the same table step, or retyping what is shown would
    // move the value.
    TypeAndLeave("102.0");
    EXPECT_EQ(edit->Value(), 96);
    // A text that cannot be shortened shows from its start.
    MakeFrequency(360);
    // The edit is made narrow while it holds 360, so that setting 361 is a real change that lays
    // out the text at the new width.
    edit->resize(30, 20);
    edit->SetValue(361);
    EXPECT_EQ(edit->text().toStdString(), "20600Hz");
    EXPECT_EQ(edit->cursorPosition(), 0);
}

}  // namespace
}  // namespace orv

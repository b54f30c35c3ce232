// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "image/CurveModels.h"
#include "history/EditHistory.h"
#include "image/ParameterImage.h"
#include "image/ParameterNames.h"

namespace orv {
namespace {

using namespace layout;

// A copy of the bytes, not a view, so a state taken before a gesture stays fixed while the image
// changes. The defaulted comparison covers every byte of both blocks.
struct Areas {
    std::vector<std::uint8_t> mode, system;
    bool operator==(const Areas&) const = default;
};

// Reads the current mode and the system block. The sent copy is not part of it, so the tests that
// care about sending compare that copy themselves.
Areas Take(const ParameterImage& image) {
    Areas a{std::vector<std::uint8_t>(mode::kSize), std::vector<std::uint8_t>(sys::kSize)};
    image.CurrentMode().Read(0, a.mode);
    image.SystemBlock().Read(0, a.system);
    return a;
}

// Writes by parameter name into whichever block the table row belongs to. An unknown name fails
// the test but returns from this helper only, so the calling test runs on without the write.
void Set(ParameterImage& image, std::string_view name, int raw) {
    const ParameterRow* e = FindParameter(name);
    ASSERT_NE(e, nullptr) << name;
    const ByteArea area =
        e->area == ImageBlock::Mode ? image.CurrentMode() : image.SystemBlock();
    WriteParameter(*e, area, image.EffectiveScene(), raw);
}

// A gesture as the pages make it: the writes of one drag, click or choice,
// between two marks. The gesture text is what the marks pass (a button's text).
struct Gesture {
    // Shown by PrintTo when a case fails.
    const char* what;
    // May be empty; the test checks before calling it.
    std::function<void(ParameterImage&)> setup;  // the state before, sent
    // Passed to the mark that opens the gesture. When it is empty, the step's name comes from what
    // changed.
    const char* gesture;
    std::function<void(ParameterImage&)> act;
    // Expected from both UndoName and RedoName. It need not be the gesture text: the scene button
    // passes "Disco" and the step is called "Output scene".
    const char* stepName;
};

const std::vector<Gesture>& Gestures() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<Gesture> rows = {
        {"graph drag of a band, 50 intermediate writes",
         {},
         "",
         [](ParameterImage& im) {
             // Ends at frequency 149 and gain 109. Two parameters of one band change, so the name
             // stops at the band, where the single gain of the next row is named down to "Gain".
             for (int i = 0; i < 50; ++i) {
                 Set(im, "music-a.eq.3.freq", 100 + i);
                 Set(im, "music-a.eq.3.gain", 60 + i);
             }
         },
         "Music Left EQ Band 3"},
        {"typed gain in a strip",
         {},
         "",
         [](ParameterImage& im) { Set(im, "mic-a.eq.5.gain", 150); },
         "Mic 1 EQ Band 5 Gain"},
        {"slope list",
         {},
         "",
         [](ParameterImage& im) { Set(im, "music-a.hpf.slope", 7); },
         "Music Left HPF Slope"},
        {"SYNC on with its link copy", [](ParameterImage& im) { Set(im, "music-b.eq.1.gain", 10); },
         "SYNC",
         [](ParameterImage& im) {
             // The setup put B's gain at 10, so the link copy has a difference to overwrite and
             // the step covers the flag and B's bytes together.
             Set(im, "link.music", 1);
             im.ApplyMusicLink();
         },
         "SYNC"},
        {"EQ Reset of a section",
         {},
         "EQ Reset",
         [](ParameterImage& im) { im.ResetEqSection(CurveKind::MusicA); },
         "EQ Reset Music Left"},
        {"master volume drag, 50 writes",
         {},
         "",
         [](ParameterImage& im) {
             // Only the first and the last state matter to the step: the volume ends at 59, and
             // one undo must pass over every value between.
             for (int i = 0; i < 50; ++i) Set(im, "master.music", 10 + i);
         },
         "Music Vol"},
        {"scene button",
         {},
         "Disco",
         [](ParameterImage& im) { Set(im, "scene", 2); },
         "Output scene"},
        {"file load: every byte of the mode",
         {},
         "Load",
         [](ParameterImage& im) {
             // The cast wraps at 256, so byte 36 gets 255 and byte 37 gets 262 - 256 = 6.
             for (std::size_t i = 0; i < mode::kSize; ++i)
                 im.CurrentMode().Set(i, static_cast<std::uint8_t>(i * 7 + 3));
             im.ApplyModeLinks();  // as the loader does
         },
         "Load"},
    };
    return rows;
}

// Found by googletest through the parameter's type; without it a failing case would be printed as
// raw bytes.
void PrintTo(const Gesture& g, std::ostream* os) {
    *os << g.what;
}

class EditHistoryGesture : public ::testing::TestWithParam<Gesture> {};

// Runs each row through mark, writes, mark, then undo and redo, comparing whole blocks rather than
// the bytes the row meant to touch. This also catches a stray write or a byte left behind.
TEST_P(EditHistoryGesture, IsOneStepThatUndoAndRedoRestoreExactly) {
    const Gesture& g = GetParam();
    ParameterImage image;
    image.LoadDefaults();
    CurveModels models(image);
    EditHistory history(image);
    // Runs after the history exists and is closed by the same mark as the limiter write below, so
    // both belong to the earlier step.
    if (g.setup) g.setup(image);
    image.SentMode().CopyFrom(image.CurrentMode());
    Set(image, "mic-a.limiter.threshold", 5);  // a step before: not part of this one
    history.Mark();
    const Areas before = Take(image);

    // Nothing has changed since the last mark, so this one adds no step; it only gives the text
    // for the step that the next mark closes.
    history.Mark(g.gesture);
    g.act(image);
    history.Mark();
    const Areas after = Take(image);
    // A gesture that changed nothing would make the comparisons below meaningless.
    ASSERT_NE(before, after);

    EXPECT_TRUE(history.CanUndo());
    EXPECT_EQ(history.UndoName(), g.stepName);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Take(image), before);
    EXPECT_TRUE(history.CanRedo());
    EXPECT_EQ(history.RedoName(), g.stepName);
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(Take(image), after);
    // The step before it is still there, then nothing.
    ASSERT_TRUE(history.Undo());
    // The second undo takes back the setup and the limiter write together, so a third finds
    // nothing.
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(image.CurrentMode().Get(mode::kMicA + mic::kLimiter), 0);
    EXPECT_FALSE(history.Undo());
}

// Test names may not hold spaces, so the row's index is used instead of its text. Inserting a row
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Gestures, EditHistoryGesture, ::testing::ValuesIn(Gestures()),
                         [](const auto& info) { return "row" + std::to_string(info.index); });

TEST(EditHistory, RedoOfALinkCopyLeavesTheLinkedSideUnsentAndUndoSendsIt) {
    ParameterImage image;
    image.LoadDefaults();
    EditHistory history(image);
    Set(image, "music-b.eq.1.gain", 10);
    image.SentMode().CopyFrom(image.CurrentMode());
    // Also closes the edit of B as a step of its own, so the undo below returns B to 10 and not to
    // the default 120.
    history.Mark("SYNC");
    Set(image, "link.music", 1);
    image.ApplyMusicLink();
    history.Mark();
    // Both are views of the image, so the checks after each undo and redo read the new bytes.
    const ByteArea cur = image.CurrentMode(), sent = image.SentMode();

    ASSERT_TRUE(history.Undo());
    // B is back as it was, and differs from what the processor holds (its own
    // link copy), so the change detection sends it.
    EXPECT_EQ(cur.Get(mode::kMusicB + music::kEq + eqband::kGain), 10);
    EXPECT_FALSE(cur.Equal(mode::kMusicB, sent, music::kSize));
    sent.CopyFrom(cur);  // the change detection sent it

    ASSERT_TRUE(history.Redo());
    // The link copy again in both: the processor makes it from the flag.
    EXPECT_TRUE(cur.Equal(mode::kMusicB, sent, music::kSize));
    EXPECT_EQ(cur.Get(mode::kMusicB + music::kEq + eqband::kGain), 120);
}

// Here the link stays on across the undo, unlike in the test above. B must go back in the current
// and the sent copy alike, so that no difference is left to send.
TEST(EditHistory, UndoOfALinkedEditKeepsTheLinkedSideEqualInBothCopies) {
    ParameterImage image;
    image.LoadDefaults();
    EditHistory history(image);
    Set(image, "link.mic", 1);
    image.ApplyMicLink();
    image.SentMode().CopyFrom(image.CurrentMode());
    // Closes switching the link on as its own step; the undo then takes back the gain edit only.
    history.Mark();
    Set(image, "mic-a.eq.2.gain", 90);
    image.ApplyMicLink();
    history.Mark();
    ASSERT_TRUE(history.Undo());
    const ByteArea cur = image.CurrentMode(), sent = image.SentMode();
    // One record size past the start of the EQ is band 2.
    EXPECT_EQ(cur.Get(mode::kMicB + mic::kEq + eqband::kSize + eqband::kGain), 120);
    EXPECT_TRUE(cur.Equal(mode::kMicB, sent, mic::kSize));
}

TEST(EditHistory, UndoRebuildsTheCurveModelsOverTheBytes) {
    ParameterImage image;
    image.LoadDefaults();
    CurveModels models(image);
    EditHistory history(image);
    // Both pointers are taken before the edits and used after undo and redo, so the history must
    // refresh the filters in place and not replace them.
    EqFilter* band = models.Model(CurveKind::MicB)->GetAt(4);
    EqFilter* out = models.OutputModel(2, 3)->GetAt(1);
    const int type = band->GetType();
    history.Mark();
    band->SetType(3);
    image.SetOutputScene(3);
    out->SetType(2);
    // The scene is back at 1 before the mark, so undo and redo must reach a band edited under
    // scene 3 while another scene is set.
    image.SetOutputScene(1);
    history.Mark();
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(band->GetType(), type);
    // Both bands start with the same default type, so the one saved value serves for both.
    EXPECT_EQ(out->GetType(), type);
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(band->GetType(), 3);
    EXPECT_EQ(out->GetType(), 2);
}

TEST(EditHistory, AHeldGestureIsOneStepAcrossMarks) {
    ParameterImage image;
    image.LoadDefaults();
    EditHistory history(image);
    history.Mark("Apply selected");
    Set(image, "link.music", 1);
    // From here to Release a mark neither closes the step nor renames it. The link write made
    // before the hold belongs to the same step.
    history.Hold();
    history.Mark();  // the user clicks while the switch goes on
    Set(image, "music-a.eq.2.gain", 99);
    history.Mark();
    Set(image, "out-3.eq.1.gain", 98);
    // No mark follows, so Release itself has to close the step.
    history.Release();
    EXPECT_EQ(history.Steps(), 1u);
    EXPECT_EQ(history.UndoName(), "Apply selected");
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(image.CurrentMode().Get(mode::kMusicLink), 0);
    EXPECT_EQ(image.CurrentMode().Get(mode::kMusicA + music::kEq + eqband::kSize + eqband::kGain),
              120);
}

TEST(EditHistory, ANewStepDropsWhatRedoWouldHaveDone) {
    ParameterImage image;
    image.LoadDefaults();
    EditHistory history(image);
    history.Mark();
    Set(image, "master.mic", 30);
    history.Mark();
    ASSERT_TRUE(history.Undo());
    Set(image, "master.mic", 40);
    history.Mark();
    EXPECT_FALSE(history.CanRedo());
    // Steps counts undone steps too, so 1 shows that the step to 30 is gone and only the one to 40
    // is left.
    EXPECT_EQ(history.Steps(), 1u);
}

TEST(EditHistory, ABarrierDropsEveryStepAndSaysWhy) {
    ParameterImage image;
    image.LoadDefaults();
    EditHistory history(image);
    Set(image, "master.mic", 30);
    history.Mark();
    Set(image, "master.mic", 40);
    history.Mark();
    // Leaves one step to undo and one to redo, so the barrier has both kinds to drop.
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(history.EmptyBecause(), HistoryBarrier::None);

    // The recall replaces the mode; the read-back that follows is part of it.
    Set(image, "music-a.eq.1.gain", 77);
    // The bytes as they stand become the new starting point, which is why the later mark finds no
    // change.
    history.Barrier(HistoryBarrier::Recall);
    Set(image, "music-a.eq.1.gain", 78);
    history.Barrier(HistoryBarrier::ReadBack);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    // The second barrier found the history already empty, so the first reason stays.
    EXPECT_EQ(history.EmptyBecause(), HistoryBarrier::Recall);
    history.Mark();  // what the processor holds is no step
    EXPECT_FALSE(history.CanUndo());

    // A step after it: undoable down to the barrier and no further.
    Set(image, "master.mic", 12);
    history.Mark();
    EXPECT_EQ(history.EmptyBecause(), HistoryBarrier::None);
    ASSERT_TRUE(history.Undo());
    EXPECT_FALSE(history.Undo());
    // The undo stops at the state of the last barrier, 78, and not at the 77 of the first.
    EXPECT_EQ(image.CurrentMode().Get(mode::kMusicA + music::kEq + eqband::kGain), 78);
}

TEST(EditHistory, PasswordsNeverEnterTheHistory) {
    ParameterImage image;
    image.LoadDefaults();
    EditHistory history(image);
    // The variable hides nothing from sys:: below, since a name before :: is looked up among
    // namespaces and types only.
    const ByteArea sys = image.SystemBlock();
    history.Mark();
    // One run from the panel password to the end of the system password, which relies on the
    // panel's lying first in the block.
    for (std::size_t i = sys::kPanelPassword; i < sys::kSystemPassword + sys::kSystemPasswordSize;
         ++i)
        sys.Set(i, static_cast<std::uint8_t>('0' + i % 10));
    history.Mark();
    EXPECT_FALSE(history.CanUndo());

    // Beside another change: the step holds none of the password bytes, and
    // undo leaves the new passwords alone.
    sys.Set(sys::kPanelPassword, 'x');
    Set(image, "master.effect", 33);
    history.Mark();
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(sys.Get(sys::kPanelPassword), 'x');
    // The loop wrote '0' plus the offset's last digit, so offset 24 holds '4'. The 24 is written
    // out by hand and must follow if the layout moves.
    EXPECT_EQ(sys.Get(sys::kSystemPassword + 5), '0' + 24 % 10);
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(sys.Get(sys::kEffectMaster), 33);
}

TEST(EditHistory, KeepsAtLeast500StepsOfWholeModesWithinAFewMegabytes) {
    ParameterImage image;
    image.LoadDefaults();
    EditHistory history(image);
    constexpr int kLoads = 900;  // more than 4 MB of whole modes
    // Each load raises every byte by one, wrapping at 256, so every step has to hold a whole mode.
    for (int s = 0; s < kLoads; ++s) {
        for (std::size_t i = 0; i < mode::kSize; ++i)
            image.CurrentMode().Set(i, static_cast<std::uint8_t>(s + i));
        history.Mark("Load");
    }
    EXPECT_GE(history.Steps(), 500u);
    // Fewer steps than loads shows that the oldest were dropped to stay within the byte limit.
    EXPECT_LT(history.Steps(), static_cast<std::size_t>(kLoads));
    EXPECT_LE(history.Bytes(), std::size_t{4} << 20);
    while (history.Undo()) {
    }
    // Back to the oldest step kept: the image of the step before it.
    const std::size_t kept = history.Steps();
    const int firstKept = kLoads - static_cast<int>(kept);
    // With 600 steps kept, the oldest is load 300. Undoing it leaves load 299, whose byte 100 is
    // 399 - 256 = 143.
    EXPECT_EQ(image.CurrentMode().Get(100), static_cast<std::uint8_t>(firstKept - 1 + 100));
}

TEST(EditHistory, SmallStepsAreBoundedByCount) {
    ParameterImage image;
    image.LoadDefaults();
    EditHistory history(image, {.maxSteps = 600, .maxBytes = 4u << 20});
    // Neighbouring values differ, also from 79 back to 0, so the marks keep adding steps. They are
    // tiny, so the count limit is reached long before the byte limit.
    for (int s = 0; s < 2000; ++s) {
        Set(image, "master.music", s % 80);
        history.Mark();
    }
    EXPECT_EQ(history.Steps(), 600u);
}

}  // namespace
}  // namespace orv

// SPDX-License-Identifier: GPL-3.0-or-later
// The window's A/B comparison and compare table against the virtual
// processor on a pseudo-terminal: a swap sends only the frames in which the
// two tunings differ and the status says which plays; the compare table's
// checked rows land exactly, through the same edits as the controls, and
// nothing is sent before "Apply selected".

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <set>

#include "MainWindowHarness.h"
#include "app/CompareDialog.h"
#include "app/ProgressWindow.h"
#include "image/ImageLayout.h"
#include "image/ParameterEdit.h"
#include "link/LinkSettled.h"
#include "link/frame/CommandCode.h"
#include "presets/ModeFile.h"
#include "support/ProcessorLine.h"

namespace orv {
namespace {

using test::MainWindowHarness;
using test::ProcessorLine;
using test::Pump;
using Frame = std::pair<int, int>;  // code, index

const ParameterRow& Entry(const std::string& name) {
    const ParameterRow* e = FindParameter(name);
    EXPECT_NE(e, nullptr) << name;
    return *e;
}

// Sets a parameter the way a control does.
void Edit(ParameterImage& image, const std::string& name, const std::string& value) {
    const ParameterParse parsed = ParseParameterValue(Entry(name), value);
    ASSERT_TRUE(parsed.raw) << parsed.error;
    EditParameter(image, Entry(name), *parsed.raw);
}

std::string Value(const ParameterImage& image, const std::string& name) {
    return FormatParameterValue(Entry(name), ParameterSource::Of(image).Read(Entry(name)));
}

class TuningCompareTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(line.Ok());
        setup.ports = {line.Path()};
        setup.connectAtStart = true;
        w = std::make_unique<MainWindowHarness>(setup);
        ASSERT_TRUE(Pump([&] {
            return (*w)->NoticesHandled(Notice::RefreshAll) > 0 &&
                   (*w)->Progress().Shown() == ProgressWindow::Display::None;
        }));
        Settle();
        Sent();
    }
    // Waits until the processor has everything the image holds.
    void Settle() {
        ASSERT_TRUE(Pump([&] {
            return !(*w)->Compare().Slots().Switch().Running() && LinkSettled((*w)->Link());
        }));
    }
    // The frames since the last call, polls left out.
    std::vector<Frame> Sent() {
        std::vector<Frame> out;
        const auto frames = line.Frames();
        for (std::size_t i = mark; i < frames.size(); ++i)
            if (frames[i].code != CmdPollA && frames[i].code != CmdPollB)
                out.emplace_back(frames[i].code, frames[i].index);
        mark = frames.size();
        return out;
    }
    ParameterImage& Image() { return w->image; }

    ProcessorLine line;
    MainWindowHarness::Setup setup;
    std::unique_ptr<MainWindowHarness> w;
    std::size_t mark = 0;
};

TEST_F(TuningCompareTest, SwappingAAndBSendsOnlyTheDifferingFrames) {
    MainWindow& window = **w;
    const QString mode = window.StatusText();
    window.Compare().KeepAsB();
    EXPECT_EQ(window.StatusText(), mode + " · A");

    // A: two changes, sent as the controls' edits are.
    Edit(Image(), "mic-a.eq.3.gain", "-6.0");
    Edit(Image(), "out-2.delay", "12.5");
    Settle();
    Sent();

    window.Compare().Swap();
    EXPECT_THAT(window.StatusText().toStdString(),
                ::testing::StartsWith(mode.toStdString() + " → B "));
    Settle();
    EXPECT_EQ(window.StatusText(), mode + " · B");
    EXPECT_THAT(Sent(), ::testing::UnorderedElementsAre(Frame{CmdEqBand, 42}, Frame{CmdTime, 12}));
    EXPECT_EQ(Value(Image(), "mic-a.eq.3.gain"), "0.0");

    // A tab change leaves both alone; back to A sends the same two frames.
    window.SelectTab(2);
    window.SelectTab(9);
    window.Compare().Swap();
    Settle();
    EXPECT_EQ(window.StatusText(), mode + " · A");
    EXPECT_THAT(Sent(), ::testing::UnorderedElementsAre(Frame{CmdEqBand, 42}, Frame{CmdTime, 12}));
    EXPECT_EQ(Value(Image(), "out-2.delay"), "12.5");

    // Copy A to B: the kept tuning takes A, nothing is sent; a swap then
    // sends nothing either.
    window.Compare().CopyAToB();
    window.Compare().Swap();
    Settle();
    EXPECT_THAT(Sent(), ::testing::IsEmpty());
    EXPECT_EQ(window.StatusText(), mode + " · B");

    // What the processor plays is what the window shows.
    w->window.reset();
    line.Stop();
    const ByteArea none;
    const ByteArea played(line.Processor().CurrentMode().data(), layout::mode::kSize);
    EXPECT_THAT(
        DifferencesBetween(ParameterSource::Of(Image()), ParameterSource::OfMode(played, none)),
        ::testing::IsEmpty());
}

// The user's report: F5, an edit, F6, F6, Ctrl+Z. The undo takes the second
// swap back: the processor plays B again and the status says so; F6 then
// brings A back with its edits. An undo while a swap is still going out
// takes the whole swap back.
TEST_F(TuningCompareTest, UndoOfASwapSwapsBackOnTheProcessor) {
    MainWindow& window = **w;
    const QString mode = window.StatusText();
    auto played = [&](const std::string& name) {
        const ByteArea none;
        const ByteArea bytes(line.Processor().CurrentMode().data(), layout::mode::kSize);
        return FormatParameterValue(Entry(name),
                                    ParameterSource::OfMode(bytes, none).Read(Entry(name)));
    };
    const std::string repeatB = Value(Image(), "echo-a.repeat");
    window.Compare().KeepAsB();
    window.History().Mark();
    Edit(Image(), "echo-a.repeat", "40");
    Edit(Image(), "echo-a.delay", "120");
    window.History().Mark();
    Settle();
    window.Compare().Swap();
    Settle();
    window.Compare().Swap();
    Settle();
    ASSERT_EQ(played("echo-a.repeat"), "40");

    ASSERT_TRUE(window.Undo());
    Settle();
    EXPECT_EQ(window.StatusText(), mode + " · B");
    EXPECT_EQ(played("echo-a.repeat"), repeatB);
    Sent();
    window.Compare().Swap();
    Settle();
    EXPECT_EQ(window.StatusText(), mode + " · A");
    EXPECT_EQ(played("echo-a.repeat"), "40");
    EXPECT_EQ(played("echo-a.delay"), "120");
    EXPECT_THAT(Sent(), ::testing::Not(::testing::IsEmpty()));

    // Undone while it goes out: nothing of the swap lands afterwards.
    window.Compare().Swap();
    ASSERT_TRUE(window.Undo());
    EXPECT_FALSE(window.Compare().Slots().Switch().Running());
    Settle();
    EXPECT_EQ(window.StatusText(), mode + " · A");
    EXPECT_EQ(played("echo-a.repeat"), "40");
    EXPECT_EQ(Value(Image(), "echo-a.repeat"), "40");
}

// The compare table shows values as the pages do, rows by the pages'
// captions, and the output channels of every scene under their scene; a
// difference in a scene not in use is applied into that scene's set and
// reaches the processor when the scene is chosen.
TEST_F(TuningCompareTest, TheTableShowsEveryScenesOutputsAsThePagesDo) {
    QTemporaryDir dir;
    ParameterImage file;
    file.CurrentMode().CopyFrom(Image().CurrentMode());
    file.SystemBlock().CopyFrom(Image().SystemBlock());
    namespace L = layout;
    const std::size_t echoDelay = L::mode::kEchoA + L::echo::kDelay;
    const std::size_t discoSub = L::mode::OutputChannel(1, 3) + L::output::kDelay;
    file.CurrentMode().SetU16(echoDelay, 140);
    file.CurrentMode().SetU16(discoSub, 125);
    const std::string path = dir.filePath("club.dia").toStdString();
    ASSERT_EQ(ModeFile::Save(file, path), PresetError::None);
    w->fileAnswer = [&](const PresetFileDialog::Request&) { return QString::fromStdString(path); };
    {
        std::lock_guard lock((*w)->Link().linkLock);
        Image().CurrentMode().SetU16(echoDelay, 110);  // between two of the slider's steps
    }
    Settle();

    struct Shown {
        bool chinese;
        std::vector<QStringList> rows;  // per row: its texts, indented by level
    };
    const Shown cases[] = {
        {true,
         {{QString::fromUtf8("回声A (1)")},
          {QString::fromUtf8("  延时"), "10 ms", "14 ms"},
          {QString::fromUtf8("输出场景 热舞（选用该场景时发送）")},
          {QString::fromUtf8("  超低音 (1)")},
          {QString::fromUtf8("    延时"), "0.4 ms", "12.5 ms"}}},
        {false,
         {{"Echo A (1)"},
          {"  Delay", "10 ms", "14 ms"},
          {"Output scene Disco (sent when chosen)"},
          {"  SUB (1)"},
          {"    Delay", "0.4 ms", "12.5 ms"}}},
    };
    for (const Shown& c : cases) {
        std::vector<QStringList> rows;
        QString tip;
        w->compareAnswer = [&](const std::vector<ParameterDifference>& differences,
                               const QString& name) {
            CompareDialog dialog(differences, name, c.chinese, 1);
            for (QTreeWidgetItemIterator it(&dialog.Table()); *it; ++it) {
                int depth = 0;
                for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent()) ++depth;
                QStringList row{QString(2 * depth, ' ') + (*it)->text(0)};
                if ((*it)->childCount() == 0) row << (*it)->text(1) << (*it)->text(2);
                rows.push_back(row);
                if ((*it)->childCount() == 0 && tip.isEmpty()) tip = (*it)->toolTip(1);
            }
            if (c.chinese) return TuningCompare::CompareAnswer();
            for (int i = 0; i < dialog.Table().topLevelItemCount(); ++i)
                dialog.Table().topLevelItem(i)->setCheckState(0, Qt::Checked);
            return TuningCompare::CompareAnswer(dialog.Checked());
        };
        const bool applied = (*w)->Compare().CompareWithFile();
        EXPECT_EQ(applied, !c.chinese);
        EXPECT_EQ(rows, c.rows);
        EXPECT_TRUE(tip.contains("110")) << tip.toStdString() << " " << rows.size();
    }
    Settle();
    EXPECT_THAT(Sent(), ::testing::ElementsAre(Frame{CmdTime, 2}))
        << "the echo delay now; Disco's outputs wait for their scene";
    EXPECT_EQ(Image().CurrentMode().GetU16(discoSub), 125);
    auto processorDisco = [&] {
        return line.Processor().CurrentMode()[discoSub] |
               line.Processor().CurrentMode()[discoSub + 1] << 8;
    };
    EXPECT_EQ(processorDisco(), 4);
    Edit(Image(), "scene", "Disco");
    Settle();
    EXPECT_EQ(processorDisco(), 125);
}

TEST_F(TuningCompareTest, TheCheckedRowsOfTheCompareTableLandExactly) {
    // A file that differs in mic A, mic B, an output delay and the input.
    QTemporaryDir dir;
    ParameterImage file;
    file.LoadDefaults();
    file.CurrentMode().CopyFrom(Image().CurrentMode());
    file.SystemBlock().CopyFrom(Image().SystemBlock());
    Edit(file, "mic-a.eq.3.gain", "-6.0");
    Edit(file, "mic-a.limiter.threshold", "-10");
    Edit(file, "mic-b.feedback", "FB.EX2");
    Edit(file, "out-2.delay", "12.5");
    Edit(file, "system.input", "COAX");
    const std::string path = dir.filePath("party.dia").toStdString();
    ASSERT_EQ(ModeFile::Save(file, path), PresetError::None);
    w->fileAnswer = [&](const PresetFileDialog::Request& r) {
        EXPECT_EQ(r.kind, PresetFileDialog::Kind::Open);
        return QString::fromStdString(path);
    };

    // Cancelled: nothing changes, nothing is sent.
    std::vector<std::string> offered;
    w->compareAnswer = [&](const std::vector<ParameterDifference>& differences,
                           const QString& name) {
        EXPECT_EQ(name, "party.dia");
        for (const ParameterDifference& d : differences) offered.push_back(d.entry->name);
        return TuningCompare::CompareAnswer();
    };
    EXPECT_FALSE((*w)->Compare().CompareWithFile());
    EXPECT_THAT(offered, ::testing::ElementsAre("mic-a.limiter.threshold", "mic-a.eq.3.gain",
                                                "mic-b.feedback", "system.input", "out-2.delay"));
    Settle();
    EXPECT_THAT(Sent(), ::testing::IsEmpty());
    EXPECT_EQ(Value(Image(), "mic-a.eq.3.gain"), "0.0");

    // The mic A section and one output row, checked in the real table.
    w->compareAnswer = [&](const std::vector<ParameterDifference>& differences,
                           const QString& name) {
        CompareDialog dialog(differences, name, false);
        EXPECT_FALSE(dialog.ApplyButton().isEnabled());
        dialog.SetSectionChecked(ParameterSection::MicA, true);
        dialog.SetChecked(Entry("out-2.delay"), true, 1);
        EXPECT_TRUE(dialog.ApplyButton().isEnabled());
        return TuningCompare::CompareAnswer(dialog.Checked());
    };
    EXPECT_TRUE((*w)->Compare().CompareWithFile());
    Settle();
    EXPECT_THAT(Sent(), ::testing::UnorderedElementsAre(Frame{CmdEqBand, 42}, Frame{CmdTime, 12},
                                                        Frame{CmdLimiter, 0}));
    const ByteArea fileMode = file.CurrentMode(), fileSystem = file.SystemBlock();
    std::vector<std::string> left;
    for (const ParameterDifference& d : DifferencesBetween(
             ParameterSource::Of(Image()), ParameterSource::OfMode(fileMode, fileSystem)))
        left.push_back(d.entry->name);
    EXPECT_THAT(left, ::testing::ElementsAre("mic-b.feedback", "system.input"));

    // The kept B against the current mode, offered with its own name.
    (*w)->Compare().KeepAsB();
    EXPECT_FALSE((*w)->Compare().CompareWithKept());
    EXPECT_THAT(w->boxes.back().toStdString(), ::testing::HasSubstr("do not differ"));
}

TEST(CompareDialogTest, SectionsCheckTheirRowsFromTheKeyboardInBothLanguages) {
    ParameterImage a, b;
    a.LoadDefaults();
    b.LoadDefaults();
    Edit(b, "mic-a.eq.3.gain", "-6.0");
    Edit(b, "mic-a.level", "5.0");
    Edit(b, "out-7.mute", "ON");
    const auto differences = DifferencesBetween(ParameterSource::Of(a), ParameterSource::Of(b));
    CompareDialog dialog(differences, "B", true);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("比较"));
    QTreeWidget& table = dialog.Table();
    ASSERT_EQ(table.topLevelItemCount(), 2);
    EXPECT_EQ(table.topLevelItem(0)->text(0), QString::fromUtf8("话筒1 (2)"));
    EXPECT_EQ(table.topLevelItem(0)->child(0)->text(1), "-10.0 dB");
    EXPECT_EQ(table.topLevelItem(0)->child(1)->text(2), "-6.0 dB");
    EXPECT_EQ(dialog.ApplyButton().text(), QString::fromUtf8("应用所选"));

    // Space on the section checks both its rows; Down to the second section
    // row and Space clears it again.
    table.setCurrentItem(table.topLevelItem(0));
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    QApplication::sendEvent(&table, &space);
    EXPECT_THAT(dialog.Checked(),
                ::testing::ElementsAre(ParameterChoice{&Entry("mic-a.level")},
                                       ParameterChoice{&Entry("mic-a.eq.3.gain")}));
    table.setCurrentItem(table.topLevelItem(0)->child(1));
    QApplication::sendEvent(&table, &space);
    EXPECT_THAT(dialog.Checked(), ::testing::ElementsAre(ParameterChoice{&Entry("mic-a.level")}));
    EXPECT_EQ(table.topLevelItem(0)->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(CompareDialog::SectionTitle(ParameterSection::Out7, false), "Surround R");
}

}  // namespace
}  // namespace orv

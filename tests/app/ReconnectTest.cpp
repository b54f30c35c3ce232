// SPDX-License-Identifier: GPL-3.0-or-later
// Reconnecting with changes the processor has not received, against the
// virtual processor on pseudo-terminals: the window connects to a processor,
// goes off-line (a disconnect, or a line that falls silent), the tool and the
// processor are changed apart, and the window connects to the processor
// again. With nothing unsent the read-back is taken without a question; with
// unsent changes the read-back is held and the answer decides: the tool's
// values sent (only the differing frames, links before channels) or the
// processor's taken. Either way the two end equal, byte for byte, nothing is
// pending and no undo reaches behind the choice.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "MainWindowHarness.h"
#include "app/DifferenceTable.h"
#include "app/ProgressWindow.h"
#include "app/ReconnectDialog.h"
#include "image/ImageLayout.h"
#include "image/ParameterEdit.h"
#include "link/LinkSettled.h"
#include "link/PendingChanges.h"
#include "link/frame/CommandCode.h"
#include "support/KeyboardInput.h"
#include "support/ModalAnswers.h"
#include "support/ProcessorLine.h"

namespace orv {
namespace {

using test::MainWindowHarness;
using test::ModalAnswers;
using test::ProcessorLine;
using test::Pump;
using Edits = std::vector<std::pair<std::string, std::string>>;

const ParameterRow& Entry(const std::string& name) {
    const ParameterRow* e = FindParameter(name);
    EXPECT_NE(e, nullptr) << name;
    return *e;
}

int Raw(const std::string& name, const std::string& value) {
    const ParameterParse parsed = ParseParameterValue(Entry(name), value);
    EXPECT_TRUE(parsed.raw) << name << "=" << value << ": " << parsed.error;
    return parsed.raw.value_or(0);
}

// The tool's edits, made the way its controls make them.
void EditTool(MainWindowHarness& w, const Edits& edits) {
    for (const auto& [name, value] : edits)
        EditParameter(w.image, Entry(name), Raw(name, value), &w->Link().linkLock);
}

// Changes made on the processor itself (its panel, another tool) while the
// tool was away.
void EditProcessor(VirtualProcessor& p, const Edits& edits) {
    const auto mode = p.CurrentMode();
    const auto system = p.SystemBlock();
    const int scene = static_cast<int>(p.OutputSet()) + 1;
    for (const auto& [name, value] : edits) {
        const ParameterRow& e = Entry(name);
        const ByteArea area = e.area == ImageBlock::System
                                  ? ByteArea(system.data(), system.size())
                                  : ByteArea(mode.data(), mode.size());
        WriteParameter(e, area, scene, Raw(name, value));
    }
}

// The virtual processor as another one left it (the same box, powered on
// again), with changes of its own.
void TakeOver(VirtualProcessor& p, const VirtualProcessor& from, const Edits& edits) {
    p.LoadAllModesImage(from.AllModesImage());
    std::copy(from.CurrentMode().begin(), from.CurrentMode().end(), p.CurrentMode().begin());
    EditProcessor(p, edits);
}

std::vector<std::uint8_t> Bytes(const ByteArea& area) {
    std::vector<std::uint8_t> out(area.size());
    area.Read(0, out);
    return out;
}

std::vector<std::uint8_t> Bytes(std::span<const std::uint8_t> span) {
    return {span.begin(), span.end()};
}

std::set<std::string> Names(const std::vector<ParameterDifference>& differences) {
    std::set<std::string> names;
    for (const ParameterDifference& d : differences) names.insert(d.entry->name);
    return names;
}

// The codes of the frames after the read-back's last request, polls left out.
std::vector<int> SentAfterReadBack(const std::vector<ReceivedFrame>& frames) {
    std::size_t from = 0;
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (frames[i].code == CmdReadMode) from = i + 1;
    std::vector<int> codes;
    for (std::size_t i = from; i < frames.size(); ++i)
        if (frames[i].code != CmdPollA && frames[i].code != CmdPollB)
            codes.push_back(frames[i].code);
    return codes;
}

bool ReadBackShown(MainWindowHarness& w, int times) {
    return w->NoticesHandled(Notice::RefreshAll) >= times &&
           w->Progress().Shown() == ProgressWindow::Display::None;
}

bool Settled(MainWindowHarness& w) {
    return !w->Compare().Slots().Switch().Running() && LinkSettled(w->Link()) &&
           PendingParameters(w.image).empty();
}

// A window that took a processor's values on its first link. The processor
// is kept for the next line to take over.
struct Session {
    explicit Session(bool realQuestion = false) {
        MainWindowHarness::Setup setup;
        setup.realReconnectQuestion = realQuestion;
        setup.ports = {first.Path()};
        setup.connectAtStart = true;
        w = std::make_unique<MainWindowHarness>(setup);
    }
    bool FirstReadBackShown() {
        return first.Ok() &&
               Pump([&] { return ReadBackShown(*w, 1) && LinkSettled((*w)->Link()); });
    }
    // The user disconnects.
    void GoOffLine() {
        (*w)->ConnectToggle();
        first.Stop();
    }
    // Connects to `line` (the only candidate from now on).
    void Reconnect(ProcessorLine& line) {
        (*w)->Flow().SetExtraPorts({line.Path()});
        (*w)->ConnectToggle();
    }
    MainWindowHarness& W() { return *w; }

    ProcessorLine first;
    std::unique_ptr<MainWindowHarness> w;
};

void ExpectEqualToProcessor(MainWindowHarness& w, ProcessorLine& line, const char* name) {
    line.Stop();
    EXPECT_EQ(Bytes(w.image.CurrentMode()), Bytes(line.Processor().CurrentMode())) << name;
    EXPECT_EQ(Bytes(w.image.SystemBlock()), Bytes(line.Processor().SystemBlock())) << name;
}

TEST(ReconnectTest, TheAnswerDecidesWhoseValuesCount) {
    struct Case {
        const char* name;
        Edits tool;                             // made off-line
        Edits processor;                        // made on the processor meanwhile
        std::optional<ReconnectChoice> answer;  // none: no question is asked
        std::set<std::string> unsent;           // the question's count of unsent changes
        std::set<std::string> differing;        // the question's list
        std::vector<int> sent;                  // frames after the read-back
        bool inOrder = false;                   // ... in this order
        // The processor's current mode renamed meanwhile (no frame carries a
        // name: the tool takes the processor's).
        const char* processorName = nullptr;
    };
    using enum ReconnectChoice;
    const Case cases[] = {
        {"no local change", {}, {{"master.mic", "20"}}, std::nullopt, {}, {}, {}},
        {"a local change the processor has already",
         {{"master.music", "40"}},
         {{"master.music", "40"}},
         std::nullopt,
         {},
         {},
         {}},
        {"local changes, send mine",
         {{"master.music", "40"}, {"music-a.eq.3.gain", "6.0"}},
         {{"master.mic", "20"}},
         SendMine,
         {"master.music", "music-a.eq.3.gain"},
         {"master.music", "master.mic", "music-a.eq.3.gain"},
         {CmdMasterVolume, CmdMasterVolume, CmdEqBand},
         false,
         "RENAMED"},
        {"local changes, use the processor's",
         {{"master.music", "40"}, {"music-a.eq.3.gain", "6.0"}},
         {{"master.mic", "20"}},
         UseProcessor,
         {"master.music", "music-a.eq.3.gain"},
         {"master.music", "master.mic", "music-a.eq.3.gain"},
         {}},
        {"both changed the same parameter, send mine",
         {{"master.music", "40"}},
         {{"master.music", "10"}},
         SendMine,
         {"master.music"},
         {"master.music"},
         {CmdMasterVolume}},
        {"both changed the same parameter, use the processor's",
         {{"master.music", "40"}},
         {{"master.music", "10"}},
         UseProcessor,
         {"master.music"},
         {"master.music"},
         {}},
        // The processor applies a channel frame to both sides of a linked
        // pair only once the link has arrived; the follower is no change of
        // its own, it arrives with its leader.
        {"a link switched on off-line, send mine",
         {{"link.music", "ON"}, {"music-a.eq.3.gain", "6.0"}},
         {},
         SendMine,
         {"link.music", "music-a.eq.3.gain"},
         {"link.music", "music-a.eq.3.gain", "music-b.eq.3.gain"},
         {CmdLink, CmdEqBand},
         true},
    };
    for (const Case& c : cases) {
        Session s;
        ASSERT_TRUE(s.FirstReadBackShown()) << c.name;
        MainWindowHarness& w = s.W();
        s.GoOffLine();
        EditTool(w, c.tool);
        w->History().Mark();
        EXPECT_EQ(w->History().CanUndo(), !c.tool.empty()) << c.name;
        ProcessorLine again(FaultPlan{}, [&](VirtualProcessor& p) {
            TakeOver(p, s.first.Processor(), c.processor);
            if (c.processorName) {
                const std::string name = std::string(c.processorName).append(20, ' ');
                std::copy_n(name.begin(), 20, p.CurrentMode().begin());
            }
        });
        ASSERT_TRUE(again.Ok()) << c.name;
        if (c.answer) w.reconnectAnswer = [&](const ReconnectQuestion&) { return c.answer; };
        s.Reconnect(again);
        // The tool's values go out without a read-back's refresh.
        const int refreshes = c.answer == SendMine ? 1 : 2;
        ASSERT_TRUE(Pump(
            [&] {
                return ReadBackShown(w, refreshes) &&
                       (!c.answer || !w.reconnectQuestions.empty()) && Settled(w);
            },
            20000))
            << c.name << ": " << w->Pending().Text().toStdString();

        ASSERT_EQ(w.reconnectQuestions.size(), c.answer ? 1u : 0u) << c.name;
        if (c.answer) {
            const ReconnectQuestion& q = w.reconnectQuestions[0];
            std::set<std::string> unsent;
            for (const PendingParameter& p : q.unsent) unsent.insert(p.entry->name);
            EXPECT_EQ(unsent, c.unsent) << c.name;
            EXPECT_EQ(Names(q.differences), c.differing) << c.name;
        }
        std::vector<int> sent = SentAfterReadBack(again.Frames());
        std::vector<int> expected = c.sent;
        if (!c.inOrder) {
            std::sort(sent.begin(), sent.end());
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(sent, expected) << c.name;
        EXPECT_EQ(w->Pending().Text(), "All sent") << c.name;
        if (c.processorName) {
            EXPECT_EQ(w->StatusText(), QString("1:") + c.processorName) << c.name;
        }
        EXPECT_FALSE(w->History().CanUndo()) << c.name << ": the choice is a barrier";
        ExpectEqualToProcessor(w, again, c.name);
    }
}

// An edit made off-line in an output scene that is not in use (Disco chosen,
// a delay changed, Sing chosen again) is a change waiting like any other: the
// reconnect asks about it, under its scene, instead of reading over it. Sent,
// it stays in the tool and goes out when its scene is chosen, after the
// scene's own frame; refused, the processor's value is taken.
TEST(ReconnectTest, AnEditOfASceneNotInUseIsAskedAboutAndNotLost) {
    using enum ReconnectChoice;
    const Edits edits = {{"scene", "Disco"}, {"out-2.delay", "10"}, {"scene", "Sing"}};
    const ParameterRow& delay = Entry("out-2.delay");
    for (const ReconnectChoice answer : {SendMine, UseProcessor}) {
        const char* name = answer == SendMine ? "send mine" : "use the processor's";
        Session s;
        ASSERT_TRUE(s.FirstReadBackShown()) << name;
        MainWindowHarness& w = s.W();
        s.GoOffLine();
        const int before = ReadParameter(delay, w.image.CurrentMode(), 2);
        EditTool(w, edits);
        const int edited = ReadParameter(delay, w.image.CurrentMode(), 2);
        ASSERT_NE(edited, before) << name;
        ASSERT_EQ(PendingParameters(w.image), (std::vector<PendingParameter>{{&delay, 2}}))
            << name;
        ASSERT_TRUE(Pump([&] {
            return w->Pending().Text() == "1 change waiting (scene Disco: sent when chosen)";
        })) << name << ": " << w->Pending().Text().toStdString();

        ProcessorLine again(FaultPlan{},
                            [&](VirtualProcessor& p) { TakeOver(p, s.first.Processor(), {}); });
        ASSERT_TRUE(again.Ok()) << name;
        w.reconnectAnswer = [&](const ReconnectQuestion&) { return answer; };
        s.Reconnect(again);
        const int refreshes = answer == SendMine ? 1 : 2;
        ASSERT_TRUE(Pump(
            [&] {
                return ReadBackShown(w, refreshes) && !w.reconnectQuestions.empty() &&
                       !w->Compare().Slots().Switch().Running() && LinkSettled(w->Link());
            },
            20000))
            << name << ": no question asked; " << w->Pending().Text().toStdString();
        const ReconnectQuestion& q = w.reconnectQuestions[0];
        EXPECT_EQ(q.unsent, (std::vector<PendingParameter>{{&delay, 2}})) << name;
        const QString message = ReconnectDialog::MessageText(q, false);
        EXPECT_TRUE(message.contains("not reached it: \nOutput scene Disco (sent when chosen): "
                                     "Center"))
            << name << ": " << message.toStdString();
        EXPECT_TRUE(message.contains("sent when that scene is chosen")) << message.toStdString();
        EXPECT_EQ(SentAfterReadBack(again.Frames()), std::vector<int>{})
            << name << ": the scene in use has nothing to send";

        if (answer == UseProcessor) {
            EXPECT_EQ(ReadParameter(delay, w.image.CurrentMode(), 2), before) << name;
            EXPECT_TRUE(PendingParameters(w.image).empty()) << name;
            ExpectEqualToProcessor(w, again, name);
            continue;
        }
        // Kept and still waiting, named with its scene.
        EXPECT_EQ(ReadParameter(delay, w.image.CurrentMode(), 2), edited) << name;
        EXPECT_EQ(PendingParameters(w.image), (std::vector<PendingParameter>{{&delay, 2}}));
        // Choosing Disco sends the scene, then the delay into Disco's set.
        EditTool(w, {{"scene", "Disco"}});
        ASSERT_TRUE(Pump([&] { return Settled(w); }, 20000)) << w->Pending().Text().toStdString();
        EXPECT_EQ(SentAfterReadBack(again.Frames()), (std::vector<int>{CmdOutputScene, CmdTime}));
        EXPECT_TRUE(Pump([&] { return w->Pending().Text() == "All sent"; }));
        ExpectEqualToProcessor(w, again, name);
    }
}

TEST(ReconnectTest, EditsOnTheirWayWhenTheLinkBrokeAreAskedAbout) {
    Session s;
    ASSERT_TRUE(s.FirstReadBackShown());
    MainWindowHarness& w = s.W();
    // The cable is pulled; the edit that follows never arrives.
    s.first.FallSilent();
    EditTool(w, {{"master.music", "40"}});
    ASSERT_TRUE(Pump([&] { return !w->LinkOpen(); }, 20000));
    ASSERT_EQ(w.boxes.size(), 1u);
    // The frame in flight when the line fell silent may be the edit or a poll.
    const std::string box = w.boxes[0].toStdString();
    EXPECT_EQ(box.rfind("The link to the processor on " + s.first.Path() + " broke while ", 0), 0u)
        << box;
    EXPECT_TRUE(box.ends_with(": no answer came.\n1 change had not reached the processor: "
                              "master.music"))
        << box;

    ProcessorLine again(FaultPlan{},
                        [&](VirtualProcessor& p) { TakeOver(p, s.first.Processor(), {}); });
    ASSERT_TRUE(again.Ok());
    w.reconnectAnswer = [](const ReconnectQuestion&) { return ReconnectChoice::SendMine; };
    s.Reconnect(again);
    ASSERT_TRUE(Pump([&] { return !w.reconnectQuestions.empty() && Settled(w); }, 20000))
        << w->Pending().Text().toStdString();
    const ReconnectQuestion& q = w.reconnectQuestions[0];
    ASSERT_EQ(q.differences.size(), 1u);
    EXPECT_EQ(q.differences[0].valueA, "40");
    EXPECT_EQ(q.differences[0].valueB, "60");
    EXPECT_EQ(SentAfterReadBack(again.Frames()), std::vector<int>{CmdMasterVolume});
    ExpectEqualToProcessor(w, again, "after the broken link");
}

TEST(ReconnectTest, AQuestionLeftUnansweredKeepsTheToolsValues) {
    struct Case {
        const char* name;
        bool linkBreaks;  // while the question is open; otherwise Escape
    };
    for (const Case& c : {Case{"Escape", false}, Case{"the link breaks meanwhile", true}}) {
        Session s;
        ASSERT_TRUE(s.FirstReadBackShown()) << c.name;
        MainWindowHarness& w = s.W();
        s.GoOffLine();
        EditTool(w, {{"master.music", "40"}});
        ProcessorLine again(FaultPlan{},
                            [&](VirtualProcessor& p) { TakeOver(p, s.first.Processor(), {}); });
        ASSERT_TRUE(again.Ok()) << c.name;
        w.reconnectAnswer = [&](const ReconnectQuestion&) -> std::optional<ReconnectChoice> {
            if (!c.linkBreaks) return std::nullopt;
            again.FallSilent();
            EXPECT_TRUE(Pump([&] { return !w->LinkOpen(); }, 20000)) << c.name;
            return ReconnectChoice::SendMine;  // too late: nothing is held any more
        };
        s.Reconnect(again);
        ASSERT_TRUE(Pump([&] { return !w.reconnectQuestions.empty() && !w->LinkOpen(); }, 20000))
            << c.name;
        // Nothing sent, nothing replaced, still waiting.
        EXPECT_EQ(SentAfterReadBack(again.Frames()), std::vector<int>{}) << c.name;
        EXPECT_EQ(ParameterSource::Of(w.image).Read(Entry("master.music")), 40) << c.name;
        EXPECT_EQ(w->Pending().Text(), "1 change waiting") << c.name;
        EXPECT_EQ(w.boxes.size(), c.linkBreaks ? 1u : 0u) << c.name;
        EXPECT_EQ(w->NoticesHandled(Notice::RefreshAll), 1) << c.name;
    }
}

// The question as the user meets it, answered with the keyboard.
ModalAnswers::Step Question(const char* what, std::function<bool(ReconnectDialog&)> ready,
                            std::function<void(ReconnectDialog&)> act) {
    return {what,
            [ready](QWidget* modal) {
                auto* dialog = qobject_cast<ReconnectDialog*>(modal);
                return dialog && test::HasKeyboard(dialog) && ready(*dialog);
            },
            [act](QWidget* modal) { act(*qobject_cast<ReconnectDialog*>(modal)); }};
}

// Tab until `button` has the focus, then Return.
void Press(QPushButton& button) {
    for (int i = 0; i < 8 && QApplication::focusWidget() != &button; ++i)
        test::PressKey(Qt::Key_Tab);
    test::PressKey(Qt::Key_Return);
}

TEST(ReconnectTest, TheQuestionShowsTheDifferencesThenTheSameTwoChoices) {
    struct Case {
        bool chinese;
        bool showDifferences;
        ReconnectChoice choice;
        int processorMusic;  // master.music on the processor afterwards
    };
    for (const Case& c : {Case{false, true, ReconnectChoice::SendMine, 40},
                          Case{true, false, ReconnectChoice::UseProcessor, 60}}) {
        SCOPED_TRACE(c.chinese ? "Chinese" : "English");
        Session s(true);
        ASSERT_TRUE(s.FirstReadBackShown());
        MainWindowHarness& w = s.W();
        if (c.chinese) w->ToggleLanguage();
        s.GoOffLine();
        EditTool(w, {{"master.music", "40"}});
        ProcessorLine again(FaultPlan{},
                            [&](VirtualProcessor& p) { TakeOver(p, s.first.Processor(), {}); });
        ASSERT_TRUE(again.Ok());

        QString message, buttons;
        std::vector<QStringList> rows;
        std::deque<ModalAnswers::Step> steps;
        steps.push_back(Question(
            "the question", [](ReconnectDialog& d) { return d.ShowDifferencesButton().hasFocus(); },
            [&](ReconnectDialog& d) {
                message = d.Message().text().replace(QChar(0x00A0), QLatin1Char(' '));  // captions keep their lines
                buttons = d.SendMineButton().text() + "|" + d.UseProcessorButton().text() + "|" +
                          d.ShowDifferencesButton().text();
                if (c.showDifferences)
                    test::PressKey(Qt::Key_Return);
                else
                    Press(d.UseProcessorButton());
            }));
        if (c.showDifferences)
            steps.push_back(Question(
                "the differences",
                [](ReconnectDialog& d) { return d.Table() && d.Table()->hasFocus(); },
                [&](ReconnectDialog& d) {
                    QTreeWidgetItem* section = d.Table()->topLevelItem(0);
                    rows.push_back({section->text(0)});
                    for (int i = 0; i < section->childCount(); ++i)
                        rows.push_back({section->child(i)->text(0), section->child(i)->text(1),
                                        section->child(i)->text(2)});
                    EXPECT_FALSE(d.ShowDifferencesButton().isVisible());
                    Press(d.SendMineButton());
                }));
        ModalAnswers answers(std::move(steps));
        s.Reconnect(again);
        ASSERT_TRUE(Pump([&] { return answers.AllAnswered() && Settled(w); }, 20000))
            << answers.Unanswered();

        EXPECT_TRUE(message.contains(c.chinese ? QString::fromUtf8("音乐音量") : QStringLiteral("Music Vol")))
            << message.toStdString();
        if (c.chinese) {
            EXPECT_EQ(buttons,
                      QString::fromUtf8("把我的更改发送到处理器|使用处理器的数值|显示差异"));
            EXPECT_TRUE(message.contains(QString::fromUtf8("本工具有 1 项更改未送达处理器：")) &&
                        message.contains(QString::fromUtf8("本工具与处理器有 1 个参数不同")))
                << message.toStdString();
        } else {
            EXPECT_EQ(buttons,
                      "Send my changes to the processor|Use the processor's values|Show "
                      "the differences");
            EXPECT_TRUE(message.contains("1 of this tool's changes has not reached it:") &&
                        message.contains("The tool and the processor differ in 1 parameter."))
                << message.toStdString();
        }
        if (c.showDifferences) {
            EXPECT_EQ(rows, (std::vector<QStringList>{{"System (1)"}, {"Music Vol", "40", "60"}}));
        }
        again.Stop();
        EXPECT_EQ(ReadParameter(Entry("master.music"),
                                ByteArea(again.Processor().SystemBlock().data(), 66), 1),
                  c.processorMusic);
        EXPECT_EQ(ParameterSource::Of(w.image).Read(Entry("master.music")), c.processorMusic);
    }
}

}  // namespace
}  // namespace orv

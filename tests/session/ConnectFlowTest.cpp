// SPDX-License-Identifier: GPL-3.0-or-later
// The connect flow against the virtual processor on real pseudo-terminals: the
// real serial transport and worker, the candidate order, the probe failures
// that move on to the next candidate, the closed state and its one message.
// The test thread plays the owner: it takes the workers' notices and hands
// them to the flow, as the main window does on its window thread.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "image/ImageLayout.h"
#include "link/frame/CommandCode.h"
#include "link/serial/TermiosBackend.h"
#include "session/ConnectFlow.h"
#include "sim/FakeHidDevice.h"
#include "support/ProcessorLine.h"
#include "support/PtyPair.h"
#include "support/RecordingNotices.h"

namespace orv {
namespace {

using std::chrono::milliseconds;
using test::CountCode;
using test::ProcessorLine;
using test::RecordingNotices;

constexpr milliseconds kPatience{8000};

class RecordingOwner : public ConnectFlowOwner {
public:
    bool UiChinese() const override { return chinese; }
    void ShowLookup() override { ++lookups; }
    void LinkClosed() override { ++closed; }

    bool chinese = false;
    int lookups = 0;
    int closed = 0;
};

// No ports from the system: only the extra ports the test names.
PortEnumerator NoSystemPorts() {
    return PortEnumerator([](std::vector<PortEnumerator::ListedPort>& ports, std::string&) {
        ports.clear();
        return true;
    });
}

std::string NameOf(const ByteArea& mode) {
    std::string name(layout::mode::kNameSize, ' ');
    for (std::size_t i = 0; i < name.size(); ++i) name[i] = static_cast<char>(mode.Get(i));
    return name;
}

void SetName(const ByteArea& mode, const char* name) {
    for (std::size_t i = 0; i < layout::mode::kNameSize; ++i)
        mode.Set(i, static_cast<std::uint8_t>(i < std::strlen(name) ? name[i] : ' '));
}

class ConnectFlowTest : public ::testing::Test {
protected:
    explicit ConnectFlowTest(std::vector<FakeHidDevice::Entry> bridges = {}) : usbDevice(bridges) {
        link.pacing = Pacing{}.Scaled(10);
    }

    // The owner's handling of the n-th notice `notice`, once it is posted.
    bool Deliver(Notice notice, int n = 1) {
        auto posted = notices.WaitFor(notice, kPatience, n);
        if (!posted) return false;
        return flow.HandleNotice(*posted);
    }

    ParameterImage image;
    RecordingNotices notices;
    Command link{image, notices};
    FakeHidDevice usbDevice;
    RecordingOwner host;
    ConnectFlow flow{link, usbDevice, host, NoSystemPorts()};
};

TEST_F(ConnectFlowTest, NoCandidateAtAllShowsTheMessageOncePerConnect) {
    for (bool chinese : {false, true}) {
        host.chinese = chinese;
        EXPECT_FALSE(flow.Connect());
        EXPECT_FALSE(flow.LinkOpen());
        EXPECT_FALSE(flow.DeviceSearch());
        EXPECT_EQ(host.lookups, 0);
    }
    // Both forms go to the owner, which shows the one of its language.
    const LinkMessage unable = MessageFor(LinkError::UnableToOpen);
    EXPECT_EQ(notices.Shown(), (std::vector<LinkMessage>{unable, unable}));
    EXPECT_EQ(unable.english, "Unable to Open Device!");
    EXPECT_EQ(unable.chinese, "不能打开设备!");
}

TEST_F(ConnectFlowTest, PortsThatDoNotOpenAreSkippedSilently) {
    ProcessorLine live;
    ASSERT_TRUE(live.Ok());
    flow.SetExtraPorts({"/nonexistent/ttyS9", "/dev/null", live.Path()});
    ASSERT_TRUE(flow.Connect());
    EXPECT_EQ(flow.SerialPortName(), live.Path());
    EXPECT_EQ(flow.Kind(), LinkKind::Serial);
    EXPECT_TRUE(flow.DeviceSearch());
    EXPECT_EQ(host.lookups, 1);
    ASSERT_TRUE(Deliver(Notice::ProcessorAnswered));
    EXPECT_TRUE(notices.Boxes().empty());
}

TEST_F(ConnectFlowTest, SilentPortThenLivePortGoesOnlineWithoutAMessage) {
    test::PtyPair silent;  // nobody answers on it
    ASSERT_TRUE(silent.Ok());
    ProcessorLine live(FaultPlan{}, [](VirtualProcessor& p) {
        std::memcpy(p.CurrentMode().data(), "From the processor  ", 20);
    });
    ASSERT_TRUE(live.Ok());
    flow.SetExtraPorts({silent.SlavePath(), live.Path()});

    SetName(image.CurrentMode(), "Edited before       ");
    ASSERT_TRUE(flow.Connect());
    EXPECT_EQ(flow.SerialPortName(), silent.SlavePath());
    EXPECT_EQ(NameOf(image.SentMode()), "Edited before       ")
        << "the first opening syncs the sent copies";
    // Only the first opening of a connect syncs: what changes while probing
    // stays unsent-looking after the next candidate opened.
    SetName(image.CurrentMode(), "Edited while probing");

    auto failed = notices.WaitFor(Notice::LinkFailed, kPatience);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->link, LinkKind::Serial);
    EXPECT_TRUE(failed->probe) << "the handshake was not answered";
    flow.HandleNotice(*failed);
    EXPECT_TRUE(flow.LinkOpen()) << "no off-line state between candidates";
    EXPECT_EQ(flow.SerialPortName(), live.Path());
    EXPECT_EQ(NameOf(image.SentMode()), "Edited before       ");
    EXPECT_EQ(host.lookups, 1);
    EXPECT_EQ(host.closed, 0);

    ASSERT_TRUE(Deliver(Notice::ProcessorAnswered));
    EXPECT_FALSE(flow.DeviceSearch());
    ASSERT_TRUE(notices.WaitFor(Notice::RefreshAll, kPatience));
    EXPECT_EQ(NameOf(image.CurrentMode()), "From the processor  ");
    EXPECT_TRUE(notices.Boxes().empty());
    flow.Disconnect();
    live.Stop();
    const auto frames = live.Frames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames[0].code, CmdHandshake);
    EXPECT_EQ(CountCode(frames, CmdReadName), 22);
    EXPECT_EQ(CountCode(frames, CmdReadSystem), 1);
    EXPECT_EQ(CountCode(frames, CmdReadMode), 1);
}

TEST_F(ConnectFlowTest, LastCandidateSilentClosesTheLinkWithOneMessage) {
    test::PtyPair first, second;
    ASSERT_TRUE(first.Ok() && second.Ok());
    flow.SetExtraPorts({first.SlavePath(), second.SlavePath()});
    ASSERT_TRUE(flow.Connect());
    ASSERT_TRUE(Deliver(Notice::LinkFailed, 1));
    EXPECT_TRUE(notices.Boxes().empty()) << "a candidate is left";
    EXPECT_EQ(flow.SerialPortName(), second.SlavePath());
    ASSERT_TRUE(Deliver(Notice::LinkFailed, 2));
    EXPECT_FALSE(flow.LinkOpen());
    EXPECT_EQ(flow.Kind(), LinkKind::None);
    EXPECT_FALSE(flow.DeviceSearch());
    EXPECT_FALSE(flow.Serial().IsOpen());
    EXPECT_EQ(host.closed, 1);
    ASSERT_EQ(notices.Boxes().size(), 1u);
    EXPECT_EQ(notices.Boxes()[0].first, "Unable to Open Device!");
}

// A port another program holds is refused with a message that names it; that
// message is the whole story, so no "Unable to Open Device!" follows it unless
// another candidate failed without a word of its own.
TEST_F(ConnectFlowTest, APortInUseIsSaidOnce) {
    struct Case {
        const char* name;
        bool silentCandidateAfter;
        std::size_t boxes;
    };
    for (const Case c : {Case{"the held port alone", false, 1},
                         Case{"then a port nobody answers on", true, 2}}) {
        SCOPED_TRACE(c.name);
        const std::size_t before = notices.Boxes().size();
        ProcessorLine held;
        test::PtyPair silent;
        ASSERT_TRUE(held.Ok() && silent.Ok());
        TermiosBackend holder;
        ASSERT_TRUE(holder.Open(held.Path()));
        std::vector<std::string> ports{held.Path()};
        if (c.silentCandidateAfter) ports.push_back(silent.SlavePath());
        flow.SetExtraPorts(ports);
        if (flow.Connect()) {
            ASSERT_TRUE(Deliver(Notice::LinkFailed));
        }
        EXPECT_FALSE(flow.LinkOpen());
        const auto boxes = notices.Boxes();
        ASSERT_EQ(boxes.size() - before, c.boxes);
        EXPECT_NE(boxes[before].first.find(held.Path() + ": the port is in use"),
                  std::string::npos)
            << boxes[before].first;
        if (c.boxes == 2) {
            EXPECT_EQ(boxes[before + 1].first, "Unable to Open Device!");
        }
    }
}

TEST_F(ConnectFlowTest, BrokenLinkClosesWithTheMessageAndKeepsTheValues) {
    FaultPlan plan;
    plan.fault = Fault::ClosedLine;
    plan.after = 30;  // handshake and the whole read-back, then a few polls
    ProcessorLine line(
        plan, [](VirtualProcessor& p) { p.SystemBlock()[layout::sys::kMusicMaster] = 0x33; });
    ASSERT_TRUE(line.Ok());
    flow.SetExtraPorts({line.Path()});
    ASSERT_TRUE(flow.Connect());
    ASSERT_TRUE(Deliver(Notice::ProcessorAnswered));
    ASSERT_TRUE(notices.WaitFor(Notice::RefreshAll, kPatience));
    auto failed = notices.WaitFor(Notice::LinkFailed, kPatience);
    ASSERT_TRUE(failed);
    EXPECT_FALSE(failed->probe);
    link.state.bulkBusy = true;  // as if a write was outstanding
    flow.HandleNotice(*failed);
    EXPECT_FALSE(flow.LinkOpen());
    EXPECT_FALSE(link.state.bulkBusy);
    EXPECT_EQ(host.closed, 1);
    ASSERT_EQ(notices.Boxes().size(), 1u);
    // The processor had answered: the message names the port and what went
    // unanswered (the level poll after the read-back), in both languages.
    EXPECT_EQ(notices.Shown()[0].english,
              "The link to the processor on " + line.Path() +
                  " broke while reading the levels: no answer came.");
    EXPECT_EQ(notices.Shown()[0].chinese,
              "与 " + line.Path() + " 上处理器的连接在读取电平时中断，没有收到回答。");
    EXPECT_EQ(image.SystemBlock().Get(layout::sys::kMusicMaster), 0x33);
}

TEST_F(ConnectFlowTest, DisconnectShowsNothingAndStaleNoticesAreIgnored) {
    ProcessorLine line;
    ASSERT_TRUE(line.Ok());
    flow.SetExtraPorts({line.Path()});
    flow.Toggle();
    ASSERT_TRUE(flow.LinkOpen());
    ASSERT_TRUE(notices.WaitFor(Notice::ProcessorAnswered, kPatience));
    flow.Toggle();
    EXPECT_FALSE(flow.LinkOpen());
    EXPECT_FALSE(flow.Serial().IsOpen());
    EXPECT_EQ(host.closed, 1);

    // The answer and a failure that were still on their way.
    ASSERT_TRUE(flow.HandleNotice({Notice::ProcessorAnswered}));
    {
        std::lock_guard lock(link.linkLock);
        EXPECT_TRUE(link.queue.IsEmpty()) << "no read-back queued on a closed link";
    }
    flow.LinkFailed(LinkKind::Serial, true);
    flow.LinkFailed(LinkKind::Serial, false);
    EXPECT_TRUE(notices.Boxes().empty());
    EXPECT_EQ(host.closed, 1);

    // The port opens again: the flow left nothing behind.
    flow.Toggle();
    EXPECT_TRUE(flow.LinkOpen());
    EXPECT_EQ(flow.Kind(), LinkKind::Serial);
    EXPECT_FALSE(flow.HandleNotice({Notice::RefreshAll}));
}

// One USB bridge with the virtual processor behind it (a fake HID device).
class ConnectFlowUsbTest : public ConnectFlowTest {
protected:
    ConnectFlowUsbTest() : ConnectFlowTest({FakeHidDevice::Entry{}}) {
        usbDevice.ConnectProcessor(processor);
    }
    VirtualProcessor processor;
};

TEST_F(ConnectFlowUsbTest, UsbBridgesComeAfterTheSerialPortsThatDidNotAnswer) {
    test::PtyPair silent;
    ASSERT_TRUE(silent.Ok());
    flow.SetExtraPorts({silent.SlavePath()});
    ASSERT_TRUE(flow.Connect());
    EXPECT_EQ(flow.Kind(), LinkKind::Serial);
    EXPECT_EQ(flow.UsbCandidatesLeft(), 1u);
    ASSERT_TRUE(Deliver(Notice::LinkFailed));
    EXPECT_EQ(flow.Kind(), LinkKind::Usb);
    EXPECT_EQ(flow.UsbPath(), FakeHidDevice::kDefaultPath);
    EXPECT_FALSE(flow.Serial().IsOpen());
    ASSERT_TRUE(Deliver(Notice::ProcessorAnswered));
    ASSERT_TRUE(notices.WaitFor(Notice::RefreshAll, kPatience));
    EXPECT_EQ(host.lookups, 1);
    EXPECT_TRUE(notices.Boxes().empty());
    flow.Disconnect();
    EXPECT_FALSE(flow.Usb().IsOpen());
}

TEST_F(ConnectFlowUsbTest, ABridgeThatDoesNotAnswerIsTheLastCandidate) {
    FaultPlan silent;
    silent.fault = Fault::NoReply;
    processor.SetFaults(silent);
    ASSERT_TRUE(flow.Connect());
    EXPECT_EQ(flow.Kind(), LinkKind::Usb);
    EXPECT_EQ(host.lookups, 1) << "the first opening of a connect, USB or serial";
    auto failed = notices.WaitFor(Notice::LinkFailed, kPatience);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->link, LinkKind::Usb);
    EXPECT_TRUE(failed->probe);
    flow.HandleNotice(*failed);
    EXPECT_FALSE(flow.LinkOpen());
    EXPECT_FALSE(flow.Usb().IsOpen());
    EXPECT_EQ(host.closed, 1);
    ASSERT_EQ(notices.Boxes().size(), 1u);
    EXPECT_EQ(notices.Boxes()[0].first, "Unable to Open Device!");
}

}  // namespace
}  // namespace orv

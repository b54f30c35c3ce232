// SPDX-License-Identifier: GPL-3.0-or-later
// The read-back held on a link that opens on unsent changes, with the real
// serial worker and the virtual processor on a pseudo-terminal: only an owner
// that asks (the window, never orv-cli) and only with changes the processor
// has not acknowledged gets the read-back kept aside; the answer then makes
// the tool and the processor equal one way or the other. The test thread
// plays the owner, as in the connect flow's own test.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "image/ImageLayout.h"
#include "image/ParameterEdit.h"
#include "link/LinkSettled.h"
#include "link/PendingChanges.h"
#include "link/frame/CommandCode.h"
#include "session/ConnectFlow.h"
#include "session/ReconnectChoice.h"
#include "session/TuningSwitch.h"
#include "sim/FakeHidDevice.h"
#include "support/ProcessorLine.h"
#include "support/RecordingNotices.h"

namespace orv {
namespace {

using std::chrono::milliseconds;
using test::ProcessorLine;
using test::RecordingNotices;

constexpr milliseconds kPatience{8000};
namespace sys = layout::sys;

class Owner : public ConnectFlowOwner {
public:
    bool AsksAboutUnsentChanges() const override { return asks; }
    bool asks = true;
};

PortEnumerator NoSystemPorts() {
    return PortEnumerator([](std::vector<PortEnumerator::ListedPort>& ports, std::string&) {
        ports.clear();
        return true;
    });
}

// Waits for a state the link thread brings about.
bool WaitUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(milliseconds(1));
    }
    return true;
}

TEST(ReconnectChoiceTest, OnlyAnOwnerThatAsksAndUnsentChangesHoldTheReadBack) {
    struct Case {
        const char* name;
        bool asks;                              // false: orv-cli
        bool edited;                            // master.music changed before connecting
        std::optional<ReconnectChoice> answer;  // none: nothing is held
        int music;  // master.music in the tool and the processor afterwards
    };
    constexpr int kTool = 40, kProcessor = 60;
    const Case cases[] = {
        {"orv-cli, with an edit", false, true, std::nullopt, kProcessor},
        {"the window, nothing edited", true, false, std::nullopt, kProcessor},
        {"the window, send mine", true, true, ReconnectChoice::SendMine, kTool},
        {"the window, use the processor's", true, true, ReconnectChoice::UseProcessor, kProcessor},
    };
    const ParameterRow& music = *FindParameter("master.music");
    for (const Case& c : cases) {
        ParameterImage image;
        image.LoadDefaults();
        RecordingNotices notices;
        Command link{image, notices};
        link.pacing = Pacing{}.Scaled(10);
        FakeHidDevice usbDevice(std::vector<FakeHidDevice::Entry>{});
        Owner owner;
        owner.asks = c.asks;
        ConnectFlow flow{link, usbDevice, owner, NoSystemPorts()};
        TuningSwitch switcher(link);
        // The processor has the tool's start-up values but its own music level.
        ProcessorLine line(FaultPlan{}, [&](VirtualProcessor& p) {
            image.CurrentMode().Read(0, p.CurrentMode());
            const auto system = p.SystemBlock();
            for (std::size_t i = 0; i < sys::kPanelPassword; ++i)
                system[i] = image.SystemBlock().Get(i);
            system[sys::kMusicMaster] = kProcessor;
        });
        ASSERT_TRUE(line.Ok()) << c.name;
        const auto read = [&] { return ParameterSource::Of(image).Read(music); };

        if (c.edited) EditParameter(image, music, kTool, &link.linkLock);
        flow.SetExtraPorts({line.Path()});
        ASSERT_TRUE(flow.Connect()) << c.name;
        auto answered = notices.WaitFor(Notice::ProcessorAnswered, kPatience);
        ASSERT_TRUE(answered) << c.name;
        flow.HandleNotice(*answered);

        if (c.answer) {
            ASSERT_TRUE(notices.WaitFor(Notice::ReadBackHeld, kPatience)) << c.name;
            EXPECT_EQ(notices.Count(Notice::RefreshAll), 0) << c.name;
            EXPECT_EQ(read(), kTool) << c.name << ": the tool keeps its values meanwhile";
            const std::optional<ReconnectQuestion> q = HeldQuestion(link);
            ASSERT_TRUE(q) << c.name;
            ASSERT_EQ(q->differences.size(), 1u) << c.name;
            EXPECT_EQ(q->differences[0].rawB, kProcessor) << c.name;
            ASSERT_TRUE(ResolveHeldReadBack(link, *c.answer, switcher)) << c.name;
            EXPECT_FALSE(HeldQuestion(link)) << c.name << ": answered once";
            if (*c.answer == ReconnectChoice::UseProcessor) {
                EXPECT_TRUE(notices.WaitFor(Notice::RefreshAll, kPatience)) << c.name;
            }
        } else {
            ASSERT_TRUE(notices.WaitFor(Notice::RefreshAll, kPatience)) << c.name;
        }
        ASSERT_TRUE(WaitUntil([&] {
            switcher.Advance();
            return !switcher.Running() && LinkSettled(link) && PendingParameters(image).empty();
        })) << c.name;
        EXPECT_EQ(notices.Count(Notice::ReadBackHeld), c.answer ? 1 : 0) << c.name;
        flow.Disconnect();
        line.Stop();
        EXPECT_EQ(read(), c.music) << c.name;
        EXPECT_EQ(line.Processor().SystemBlock()[sys::kMusicMaster], c.music) << c.name;
    }
}

}  // namespace
}  // namespace orv

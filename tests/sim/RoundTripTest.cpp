// SPDX-License-Identifier: GPL-3.0-or-later
// The tool's link core against the virtual processor, in memory and without
// threads: every exchange is one frame written (from the queue, else from
// NextChange) and its answer fed to ParseReply, as the serial worker does.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "image/ImageLayout.h"
#include "link/BulkTransfer.h"
#include "link/Command.h"
#include "link/NextChange.h"
#include "image/ParameterNames.h"
#include "link/ReplyParser.h"
#include "link/frame/CommandCode.h"
#include "sim/FaultPlan.h"
#include "sim/VirtualProcessor.h"
#include "support/InMemoryExchange.h"
#include "support/RecordingNotices.h"

namespace orv {
namespace {

namespace l = layout;
using Bytes = std::vector<std::uint8_t>;
using test::RecordingNotices;

Bytes Of(const ByteArea& area) {
    Bytes b(area.size());
    area.Read(0, b);
    return b;
}
Bytes Of(std::span<const std::uint8_t> s) {
    return Bytes(s.begin(), s.end());
}

class RoundTrip : public ::testing::Test {
protected:
    RoundTrip() : link(image, notices) {
        image.LoadDefaults();
        link.state.linkKind = LinkKind::Serial;
        link.state.linkOpen = true;
        image.SyncAfterLoad(true);
    }

    // One exchange; returns whether ParseReply accepted the answer. `code`
    // receives the code of the frame written.
    bool Exchange(std::uint8_t* code = nullptr) { return test::ExchangeInMemory(link, sim, code); }
    // Exchanges until the queue is empty and a level poll went out.
    int Settle() {
        for (int turn = 1; turn < 2000; ++turn) {
            std::uint8_t code = 0;
            const bool queued = !link.queue.IsEmpty();
            EXPECT_TRUE(Exchange(&code)) << "code " << int(code);
            if (!queued && (code == CmdPollA || code == CmdPollB)) return turn;
        }
        ADD_FAILURE() << "the link never settled";
        return 0;
    }
    void Connect() {
        BuildBulk(link, CmdHandshake, 0);
        ASSERT_TRUE(Exchange());
        ASSERT_EQ(notices.Count(Notice::ProcessorAnswered), 1);
        // What the main window does on that notice.
        QueueReadEverything(link, host);
        ASSERT_EQ(link.queue.Count(), 24u);
        Settle();
    }

    ParameterImage image;
    RecordingNotices notices;
    SendCommandOwner host;
    Command link;
    VirtualProcessor sim{[] {
        FactorySettings f;
        f.deviceStatus = 1;
        return f;
    }()};
};

TEST_F(RoundTrip, ReadBackMakesTheToolsImageTheProcessors) {
    Connect();
    EXPECT_EQ(link.state.deviceStatus.load(), 1);
    for (int k = 1; k <= 21; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Of(image.StoredMode(k).Sub(0, 20)), Of(sim.StoredMode(k).first(20)));
    }
    EXPECT_EQ(Of(image.SystemBlock()), Of(sim.SystemBlock()));
    EXPECT_EQ(Of(image.SentSystem()), Of(sim.SystemBlock()));
    EXPECT_EQ(Of(image.CurrentMode()), Of(sim.CurrentMode()));
    EXPECT_EQ(Of(image.SentMode()), Of(sim.CurrentMode()));
    EXPECT_EQ(notices.Count(Notice::SystemReceived), 1);
    EXPECT_EQ(notices.Count(Notice::RefreshAll), 1);
    // Nothing differs any more: the next frames are level polls, and their
    // values land in LevelReply.
    std::uint8_t code = 0;
    ASSERT_TRUE(Exchange(&code));
    const std::uint8_t second = code;
    ASSERT_TRUE(Exchange(&code));
    EXPECT_NE(code, second);
    EXPECT_TRUE(code == CmdPollA || code == CmdPollB);
    EXPECT_NE(Of(image.LevelReply()), Bytes(24, 200));
}

TEST_F(RoundTrip, EveryComparedItemEditedArrivesWhereTheToolHasIt) {
    Connect();
    // Change every item of the comparison order (crossover side bytes, the
    // scene and the link flags stay: they steer where the others land).
    const int set = image.EffectiveScene() - 1;
    for (const ChangeItem& item : ChangeOrder()) {
        if (item.code == CmdOutputScene || item.code == CmdLink) continue;
        const ByteArea area =
            item.block == ImageBlock::System ? image.SystemBlock()
            : item.inOutputSet
                ? image.CurrentMode().Sub(l::mode::OutputChannel(std::size_t(set), 0),
                                          l::output::kSetSize)
                : image.CurrentMode();
        for (std::size_t i = item.code == CmdCrossover ? 1 : 0; i < item.size; ++i) {
            const std::uint8_t old = area.Get(item.offset + i);
            std::uint8_t fresh = static_cast<std::uint8_t>(old + 0x11 + i);
            if (item.kind == ChangeItem::Kind::LowNibble)
                fresh = std::uint8_t((old & 0xF0) | ((old + 3) & 0x0F));
            if (item.kind == ChangeItem::Kind::HighNibble)
                fresh = std::uint8_t((old & 0x0F) | ((old + 0x30) & 0xF0));
            area.Set(item.offset + i, fresh);
        }
    }
    const int frames = Settle();
    EXPECT_GT(frames, 400);
    EXPECT_EQ(Of(sim.CurrentMode()), Of(image.CurrentMode()));
    EXPECT_EQ(Of(sim.SystemBlock()), Of(image.SystemBlock()));
}

// The virtual processor keeps a code-to-offset map of its own
// (sim/CommandTarget): it is the tool's independent counterpart. Over every
// row of the parameter table, a changed value goes out in the frame of the
// row's compared item and lands where the tool has it.
TEST_F(RoundTrip, EveryRowOfTheParameterTableArrivesWhereTheToolHasIt) {
    Connect();
    const std::span<const ChangeItem> order = ChangeOrder();
    const int scene = image.EffectiveScene();
    for (const ParameterRow& e : ParameterTable()) {
        // The scene and the link flags steer where the other frames land.
        if (e.name == "scene" || e.name.starts_with("link.")) continue;
        ASSERT_LT(e.change, order.size()) << e.name;
        const ByteArea area =
            e.area == ImageBlock::System ? image.SystemBlock() : image.CurrentMode();
        const int raw = ReadParameter(e, area, scene);
        const int fresh = raw + e.rawStep <= e.rawMax ? raw + e.rawStep : e.rawMin;
        ASSERT_NE(fresh, raw) << e.name;
        WriteParameter(e, area, scene, fresh);
        ASSERT_TRUE(link.queue.IsEmpty());
        NextChange(link);
        const ChangeItem& item = order[e.change];
        EXPECT_EQ(link.buildRecord.Code(), item.code) << e.name;
        if (item.kind == ChangeItem::Kind::Whole || item.kind == ChangeItem::Kind::LowNibble) {
            EXPECT_EQ(link.buildRecord.Index(), item.index) << e.name;
        }
        const FrameRecord& tx = link.buildRecord;
        link.serialRxRecord = FrameRecord{};
        ASSERT_TRUE(ParseReply(link, LinkKind::Serial, sim.Feed(std::span(tx.bytes).first(tx.FrameSize()))))
            << e.name;
        Settle();
        ASSERT_EQ(Of(sim.CurrentMode()), Of(image.CurrentMode())) << e.name;
        ASSERT_EQ(Of(sim.SystemBlock()), Of(image.SystemBlock())) << e.name;
    }
}

TEST_F(RoundTrip, ASceneChangeMovesLaterOutputEditsToThatSet) {
    Connect();
    image.SetOutputScene(2);
    Settle();
    const std::size_t mute = l::mode::OutputChannel(1, 3) + l::output::kMute;
    image.CurrentMode().Set(mute, 1);
    Settle();
    EXPECT_EQ(sim.CurrentMode()[mute], 1);
    EXPECT_EQ(Of(sim.CurrentMode()), Of(image.CurrentMode()));
}

TEST_F(RoundTrip, RecallAndStoreOfModes) {
    Connect();
    SendCommand(link, CmdRecallMode, 5, host);
    SendCommand(link, CmdReadSystem, 0, host);
    Settle();
    EXPECT_EQ(Of(image.CurrentMode()), Of(sim.StoredMode(5)));
    EXPECT_EQ(image.SystemBlock().Get(l::sys::kLastMode), 5);
    EXPECT_EQ(sim.SystemBlock()[l::sys::kLastMode], 5);
    EXPECT_FALSE(link.state.bulkBusy.load());

    // An edit reaches the processor; then the system page's store: unlock with
    // the current password, name, store.
    image.CurrentMode().Set(l::mode::kEchoA + l::echo::kRepeat, 66);
    Settle();
    const Bytes password = Of(image.SystemBlock().Sub(l::sys::kSystemPassword, 6));
    image.PasswordEntry().Write(l::password::kNewSystem, password);
    SendCommand(link, CmdSystemPassword, 0, host);
    const std::string name = "Stored by the tool  ";
    const Bytes nameBytes(name.begin(), name.end());
    image.CurrentMode().Write(0, nameBytes);
    image.StoredMode(8).Write(0, nameBytes);
    SendCommand(link, CmdStoreMode, 8, host);
    Settle();
    EXPECT_EQ(Of(sim.StoredMode(8).first(20)), nameBytes);
    EXPECT_EQ(Of(sim.StoredMode(8)), Of(image.CurrentMode()));
    EXPECT_EQ(sim.StoredMode(8)[l::mode::kEchoA + l::echo::kRepeat], 66);
    EXPECT_EQ(Of(sim.SystemBlock().subspan(l::sys::kSystemPassword, 6)), password);
}

TEST_F(RoundTrip, ReadingAllModesFillsTheImageAndNoticesOnce) {
    Connect();
    sim.StoredMode(13)[500] = 0x77;
    SendCommand(link, CmdReadMode, 1, host);
    Settle();
    for (int k = 1; k <= 21; ++k) EXPECT_EQ(Of(image.StoredMode(k)), Of(sim.StoredMode(k))) << k;
    EXPECT_EQ(notices.Count(Notice::AllModesReceived), 1);
    EXPECT_TRUE(notices.Messages().empty());
}

TEST_F(RoundTrip, APasswordChangeWithAWrongOldPasswordIsRefused) {
    Connect();
    // The tool believes another password than the processor has.
    image.SystemBlock().Write(l::sys::kPanelPassword, Bytes{'9', '9', '9', '9'});
    image.PasswordEntry().Write(l::password::kNewPanel, Bytes{'5', '5', '5', '5'});
    SendCommand(link, CmdPanelPassword, 0, host);
    EXPECT_FALSE(Exchange());
    EXPECT_TRUE(link.serialRxRecord.replyError);
    EXPECT_EQ(Of(sim.SystemBlock().subspan(l::sys::kPanelPassword, 4)),
              (Bytes{'1', '2', '3', '4'}));
}

TEST_F(RoundTrip, FaultsAsTheReplyParserSeesThem) {
    struct Case {
        Fault fault;
        bool accepted;
    };
    const Case cases[] = {
        {Fault::None, true},        {Fault::NoReply, false},     {Fault::WrongChecksum, false},
        {Fault::Refusal, false},    {Fault::SplitReply, true},   {Fault::DoubleReply, true},
        {Fault::NoiseFirst, true},  {Fault::DelayedReply, true}, {Fault::OverlongReply, false},
        {Fault::ClosedLine, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(FaultName(c.fault)));
        VirtualProcessor faulty;
        FaultPlan plan;
        plan.fault = c.fault;
        faulty.SetFaults(plan);
        notices.ClearPosted();
        link.serialRxRecord = FrameRecord{};
        BuildBulk(link, CmdHandshake, 0);
        link.queue.PopInto(link.buildRecord);
        faulty.Receive(std::span(link.buildRecord.bytes).first(link.buildRecord.FrameSize()));
        // Chunk by chunk, at the processor's pace, as a transport delivers them.
        bool accepted = false;
        for (int turn = 0; turn < 100 && !accepted; ++turn) {
            while (auto chunk = faulty.NextChunk())
                accepted = accepted || ParseReply(link, LinkKind::Serial, *chunk);
            const auto wait = faulty.UntilNextChunk();
            if (!wait) break;
            faulty.Advance(*wait);
        }
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(notices.Count(Notice::ProcessorAnswered), c.accepted ? 1 : 0);
        EXPECT_EQ(link.serialRxRecord.replyError,
                  c.fault == Fault::WrongChecksum || c.fault == Fault::Refusal);
    }
}

}  // namespace
}  // namespace orv

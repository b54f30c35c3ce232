// SPDX-License-Identifier: GPL-3.0-or-later
// What the processor has acknowledged: change frames built by the change
// detection, answered (or refused) through the reply parser of a serial link,
// and the names that stay pending.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/BulkTransfer.h"
#include "link/frame/CommandCode.h"
#include "link/frame/FrameBuilder.h"
#include "image/ImageLayout.h"
#include "image/ParameterEdit.h"
#include "link/NextChange.h"
#include "link/PendingChanges.h"
#include "link/ReplyParser.h"
#include "support/FrameBytes.h"

namespace orv {
namespace {

namespace sys = layout::sys;

// The names, each of a scene not in use followed by "@" and its scene.
std::vector<std::string> Names(const std::vector<PendingParameter>& pending) {
    std::vector<std::string> names;
    for (const PendingParameter& p : pending)
        names.push_back(p.scene ? p.entry->name + "@" + std::to_string(p.scene) : p.entry->name);
    return names;
}

// The system-block entry whose bits include `bit` of byte `offset`.
std::string SystemName(std::size_t offset, unsigned bit) {
    for (const ParameterRow& e : ParameterTable())
        if (e.area == ImageBlock::System && e.offset == offset &&
            (e.bitCount == 0 || (bit >= e.bitShift && bit < e.bitShift + e.bitCount)))
            return e.name;
    return {};
}

class PendingChangesTest : public ::testing::Test {
protected:
    void SetUp() override {
        image.LoadDefaults();
        image.SyncAfterLoad(true);  // nothing to send, as after a read-back
        link.state.linkKind = LinkKind::Serial;
        link.state.linkOpen = true;
    }
    // The change detection builds the next frame into the record that held
    // the last one, and the processor answers it (a status of 1..3 refuses).
    std::uint8_t SendAndAnswer(std::uint8_t status) {
        NextChange(link);
        const std::uint8_t code = link.buildRecord.Code();  // an accepted answer clears it
        Answer(status);
        return code;
    }
    void Answer(std::uint8_t status) {
        link.buildRecord.awaitingReply = true;
        link.serialRxRecord = FrameRecord{};  // as the write of a frame leaves it
        ParseReply(link, LinkKind::Serial,
                   FrameBytes(link.buildRecord.Code(), status));
    }
    std::vector<std::string> Pending() const { return Names(PendingParameters(image)); }

    ParameterImage image;
    NullNotices notices;
    Command link{image, notices};
};

TEST_F(PendingChangesTest, OnlyTheAcknowledgementConfirmsAFrame) {
    EXPECT_TRUE(Pending().empty()) << "the start-up values count as the processor's";
    image.SystemBlock().Set(sys::kMusicMaster, 40);
    image.SystemBlock().Set(sys::kMicMaster, 41);
    image.SystemBlock().Set(sys::kEffectMaster, 20);
    ASSERT_EQ(Pending().size(), 3u);

    // Built, not answered (the link broke): still waiting.
    NextChange(link);
    EXPECT_EQ(Pending().size(), 3u);

    // Refused: the sent copy moved on, the processor's value did not.
    EXPECT_EQ(SendAndAnswer(2), CmdMasterVolume);
    EXPECT_EQ(Pending().size(), 3u);

    // Accepted: the last of the three is confirmed; the two before stay
    // pending, and the polls that follow confirm nothing more, even when one
    // is built into the record that held the refused frame.
    EXPECT_EQ(SendAndAnswer(0), CmdMasterVolume);
    EXPECT_EQ(Pending().size(), 2u);
    EXPECT_EQ(SendAndAnswer(0), CmdPollA);
    EXPECT_EQ(Pending().size(), 2u);
}

TEST_F(PendingChangesTest, APollAfterARefusedFrameDoesNotConfirmIt) {
    image.SystemBlock().Set(sys::kEffectMaster, 20);
    EXPECT_EQ(SendAndAnswer(3), CmdMasterVolume);
    // The serial link builds the next frame into the record that still holds
    // the refused one: the poll's acknowledgement must not carry it along.
    EXPECT_EQ(SendAndAnswer(0), CmdPollA);
    EXPECT_EQ(Pending(), std::vector<std::string>{"master.effect"});
    image.SentSystem().Set(sys::kEffectMaster, 0);  // as a read-back would start again
    EXPECT_EQ(SendAndAnswer(0), CmdMasterVolume);
    EXPECT_TRUE(Pending().empty());
}

TEST_F(PendingChangesTest, ANibbleFrameConfirmsOnlyItsNibble) {
    // Byte 9 holds the sensitivity in its low nibble and the pitch in its high one;
    // they travel in separate frames.
    const std::string sensitivity = SystemName(sys::kPitchSensitivity, 0);
    const std::string pitch = SystemName(sys::kPitchSensitivity, 4);
    ASSERT_FALSE(sensitivity.empty());
    ASSERT_FALSE(pitch.empty());
    ASSERT_NE(sensitivity, pitch);
    const std::uint8_t was = image.SystemBlock().Get(sys::kPitchSensitivity);
    image.SystemBlock().Set(sys::kPitchSensitivity, static_cast<std::uint8_t>((was ^ 0x11)));
    EXPECT_EQ(Pending().size(), 2u);
    EXPECT_EQ(SendAndAnswer(0), CmdGain);
    EXPECT_EQ(Pending(), std::vector<std::string>{pitch});
    EXPECT_EQ(SendAndAnswer(0), CmdPitch);
    EXPECT_TRUE(Pending().empty());
}

TEST_F(PendingChangesTest, AReadBackIsWhatTheProcessorHas) {
    image.SystemBlock().Set(sys::kMusicMaster, 40);
    image.CurrentMode().Set(layout::mode::kMicLink, 1);
    ASSERT_EQ(Pending().size(), 2u);
    // The processor's system block and mode, as a read-back brings them.
    BuildFrame(link.buildRecord, CmdReadSystem, 0, {});
    std::vector<std::uint8_t> system(sys::kSize);
    image.SystemBlock().Read(0, system);
    ParseReply(link, LinkKind::Serial,
               FrameBytes(CmdReadSystem, system[0], {system.begin() + 1, system.end()}));
    EXPECT_EQ(Pending(), std::vector<std::string>{"link.mic"});
}

TEST_F(PendingChangesTest, AnAcceptedWholeBlockWriteConfirmsItsBlock) {
    // An all-modes file loaded on-line: the tool's system block, as the file
    // has it, goes out whole; so does a mode file's current mode.
    struct Case {
        const char* name;
        std::uint8_t code;
        int argument;
        std::uint8_t status;
        std::vector<std::string> pending;
    };
    for (const Case& c : {
             Case{"system block accepted", CmdWriteSystem, 1, 0, {"link.mic"}},
             Case{"system block refused", CmdWriteSystem, 1, 2, {"master.music", "link.mic"}},
             Case{"current mode accepted", CmdWriteMode, 0, 0, {"master.music"}},
         }) {
        SetUp();
        image.SystemBlock().Set(sys::kMusicMaster, 40);
        image.CurrentMode().Set(layout::mode::kMicLink, 1);
        // The write takes the system block from the all-modes image, where
        // the file put it, with passwords of the file's own.
        image.AllModes().CopyFrom(layout::kAllModesSystem, image.SystemBlock(), 0, sys::kSize);
        image.AllModes().Set(layout::kAllModesSystem + sys::kSystemPassword, '9');
        const std::uint8_t password = image.ConfirmedSystem().Get(sys::kSystemPassword);
        BuildBulk(link, c.code, c.argument);
        ASSERT_FALSE(link.queue.IsEmpty()) << c.name;
        link.queue.PopInto(link.buildRecord);
        Answer(c.status);
        EXPECT_EQ(Pending(), c.pending) << c.name;
        EXPECT_EQ(image.ConfirmedSystem().Get(sys::kSystemPassword), password)
            << c.name << ": the processor keeps its passwords";
    }
}

// A channel that follows a set link is the processor's copy of its leader,
// never sent: it has reached the processor when its leader has. Its own value
// from before the link (the follower was tuned, then SYNC) is no change
// waiting, and an edit of the leader is one change, not two.
TEST_F(PendingChangesTest, AFollowerOfASetLinkIsConfirmedWithItsLeader) {
    struct Case {
        const char* link;
        const char* follower;
        const char* leader;
    };
    const Case cases[] = {
        {"link.front", "out-1.eq.1.gain", "out-0.eq.3.gain"},
        {"link.rear", "out-5.eq.1.gain", "out-4.eq.3.gain"},
        {"link.surround", "out-7.eq.1.gain", "out-6.eq.3.gain"},
        {"link.music", "music-b.eq.1.gain", "music-a.eq.3.gain"},
        {"link.mic", "mic-b.eq.1.gain", "mic-a.eq.3.gain"},
    };
    const auto edit = [&](const char* name, int raw) {
        const ParameterRow* entry = FindParameter(name);
        ASSERT_NE(entry, nullptr) << name;
        EditParameter(image, *entry, raw);
    };
    const auto sendAll = [&] {
        for (int frames = 0; frames < 10 && SendAndAnswer(0) != CmdPollA; ++frames) {
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        SetUp();
        edit(c.follower, 150);  // +6 dB, acknowledged
        sendAll();
        ASSERT_TRUE(Pending().empty());
        edit(c.link, 1);  // SYNC: the processor copies the leader itself
        EXPECT_EQ(Pending(), std::vector<std::string>{c.link});
        sendAll();
        EXPECT_TRUE(Pending().empty());
        edit(c.leader, 105);  // -3 dB
        EXPECT_EQ(Pending(), std::vector<std::string>{c.leader}) << "one change, not two";
        sendAll();
        EXPECT_TRUE(Pending().empty());
    }
}

// An edit of a scene not in use waits, with its scene, until that scene is
// chosen: the change detection sends it only after the scene's own frame.
TEST_F(PendingChangesTest, AnEditOfASceneNotInUseWaitsUntilItsSceneIsChosen) {
    const ParameterRow& delay = *FindParameter("out-2.delay");
    const ParameterRow& scene = *FindParameter("scene");
    ASSERT_EQ(image.EffectiveScene(), 1);
    WriteParameter(delay, image.CurrentMode(), 3, 40);
    WriteParameter(delay, image.CurrentMode(), 2, 20);
    EditParameter(image, *FindParameter("out-0.delay"), 30);
    EXPECT_EQ(Pending(), (std::vector<std::string>{"out-0.delay", "out-2.delay@2",
                                                   "out-2.delay@3"}));
    EXPECT_EQ(SendAndAnswer(0), CmdTime);
    EXPECT_EQ(SendAndAnswer(0), CmdPollA) << "another scene's set is not sent";
    EXPECT_EQ(Pending(), (std::vector<std::string>{"out-2.delay@2", "out-2.delay@3"}));

    EditParameter(image, scene, 2);
    EXPECT_EQ(Pending(), (std::vector<std::string>{"scene", "out-2.delay", "out-2.delay@3"}));
    EXPECT_EQ(SendAndAnswer(0), CmdOutputScene);
    EXPECT_EQ(SendAndAnswer(0), CmdTime);
    EXPECT_EQ(Pending(), std::vector<std::string>{"out-2.delay@3"});
    EXPECT_EQ(PendingInScene(PendingParameters(image), 3), 1u);
    EXPECT_EQ(PendingNameList(PendingParameters(image), false), "out-2.delay (scene Decode)");
    EXPECT_EQ(PendingNameList(PendingParameters(image), true), "out-2.delay（解码场景）");
}

TEST(PendingNameListTest, TheFirstTenNamesAndHowManyMore) {
    std::vector<PendingParameter> pending;
    for (std::size_t i = 0; i < 22; ++i) pending.push_back({&ParameterTable()[i]});
    const std::string english = PendingNameList(pending, false);
    const std::string chinese = PendingNameList(pending, true);
    EXPECT_NE(english.find(ParameterTable()[9].name), std::string::npos);
    EXPECT_EQ(english.find(ParameterTable()[10].name), std::string::npos);
    EXPECT_TRUE(english.ends_with(" and 12 more")) << english;
    EXPECT_TRUE(chinese.ends_with("另有 12 项")) << chinese;
    pending.resize(3);
    EXPECT_EQ(PendingNameList(pending, false), ParameterTable()[0].name + ", " +
                                                   ParameterTable()[1].name + ", " +
                                                   ParameterTable()[2].name);
}

}  // namespace
}  // namespace orv

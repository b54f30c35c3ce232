// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/BulkTransfer.h"
#include "support/RecordingHook.h"
#include "support/RecordingNotices.h"

namespace orv {
namespace {

using namespace layout;
using Bytes = std::vector<std::uint8_t>;
using test::RecordingHook;
using test::RecordingNotices;

// Stands in for the owner that SendCommand, QueueReadEverything and QueueReadBack call back. It
// does no work and only counts, so a test can tell that a callback ran exactly once, or did not
// run for a refused command.
class RecordingOwner : public SendCommandOwner {
public:
    int refreshes = 0;
    int saves = 0;
    void RefreshModeDisplay() override { ++refreshes; }
    void OpenAllModesSave() override { ++saves; }
};

// Runs the bulk functions against a real image and a real queue with no device behind them.
// Nothing takes packets out except Drain, and no reply ever arrives, so whatever a reply would
// change has to be set by the test itself.
class BulkTest : public ::testing::Test {
protected:
    void SetUp() override {
        image.LoadDefaults();
        image.SetCurveModelHook(&hook);
        // SendCommand branches on linkOpen: open, it queues packets; closed, it works on the image
        // alone. The closed-link tests clear the flag again before their first command.
        link.state.linkKind = LinkKind::Usb;
        link.state.linkOpen = true;
    }
    // Empties the queue through PopInto, which copies the front record and removes it. Because the
    // queue ends up empty, each later step in a test sees only the packets it queued itself.
    std::vector<FrameRecord> Drain() {
        std::vector<FrameRecord> out;
        while (!link.queue.IsEmpty()) {
            FrameRecord r;
            link.queue.PopInto(r);
            out.push_back(r);
        }
        return out;
    }
    // Cuts out the data between the index byte and the checksum. The length L counts from the code
    // at byte 4 up to and including the checksum, so the checksum sits at byte L + 3 and the range
    // ends just before it. With L = 69 that is bytes 6 to 71, the 66 bytes of a system block.
    // Password frames have no index byte and pass from = 5.
    static Bytes Payload(const FrameRecord& r, std::size_t from = 6) {
        return Bytes(r.bytes.begin() + static_cast<std::ptrdiff_t>(from),
                     r.bytes.begin() + r.Length() + 3);
    }
    static Bytes Area(const ByteArea& a, std::size_t offset, std::size_t size) {
        Bytes b(size);
        a.Read(offset, b);
        return b;
    }

    ParameterImage image;
    RecordingNotices notices;
    RecordingOwner host;
    RecordingHook hook;
    // Built from image and notices, so it has to stay declared after them: members are initialised
    // in declaration order.
    Command link{image, notices};
};

// Each row gives a command and its argument, then the index of every packet expected, in order,
// and the attributes those packets share. The argument selects the variant: CmdReadMode with 0
// reads one block, while 1 queues 21 reads with long waits. The handshake, name and system reads
// ignore their argument and come out the same for any value given here.
TEST_F(BulkTest, PacketTable) {
    struct Row {
        std::uint8_t code;
        int argument;
        std::vector<int> indices;
        std::uint16_t length;
        bool isProbe, longWait, settle, clearsBusy, bulkBusy;
    };
    // Names run from 0, the current mode, to 21, which makes 22 packets. Stored modes have no 0
    // and make 21.
    std::vector<int> names, modes;
    for (int k = 0; k <= 21; ++k) names.push_back(k);
    for (int k = 1; k <= 21; ++k) modes.push_back(k);
    const std::vector<Row> rows = {
        {CmdHandshake, 9, {0}, 3, true, false, false, false, false},
        {CmdReadName, 5, names, 3, false, false, false, false, false},
        {CmdReadSystem, 3, {0}, 3, false, false, false, false, false},
        {CmdReadMode, 0, {0}, 3, false, false, false, false, false},
        {CmdReadMode, 1, modes, 3, false, true, false, false, false},
        {CmdWriteSystem, 1, {1}, 69, false, false, true, false, false},
        {CmdWriteMode, 0, {0}, 2715, false, false, true, true, true},
        {CmdWriteMode, 1, modes, 2715, false, true, false, false, false},
        {CmdRecallMode, 4, {4}, 3, false, false, true, true, true},
        {CmdRecallMode, 0, {0}, 3, false, false, false, false, false},
        {CmdStoreMode, 16, {16}, 23, false, false, false, true, true},
        {CmdStoreMode, 0, {0}, 23, false, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.code) + " " + std::to_string(row.argument));
        // Some rows set this flag and nothing in the loop would clear it, so without the reset a
        // row that expects false would see the value of an earlier row.
        link.state.bulkBusy = false;
        BuildBulk(link, row.code, row.argument);
        // Checked before the queue is drained: the flag is raised when the packets are queued, not
        // when they are sent.
        EXPECT_EQ(link.state.bulkBusy, row.bulkBusy);
        const auto packets = Drain();
        // Has to be an ASSERT, because the loop below indexes row.indices by packet number.
        ASSERT_EQ(packets.size(), row.indices.size());
        for (std::size_t i = 0; i < packets.size(); ++i) {
            const FrameRecord& r = packets[i];
            EXPECT_EQ(r.bytes[0], 0xFF);
            EXPECT_EQ(r.bytes[1], 0x55);
            EXPECT_EQ(r.Code(), row.code);
            EXPECT_EQ(r.Index(), row.indices[i]);
            EXPECT_EQ(r.Length(), row.length);
            EXPECT_EQ(r.isProbe, row.isProbe);
            EXPECT_EQ(r.longWait, row.longWait);
            EXPECT_EQ(r.settleAfterWrite, row.settle);
            EXPECT_EQ(r.clearsBusy, row.clearsBusy);
            // BuildBulk leaves its packets unnumbered. The steps are added by the functions on top
            // of it, such as SendCommand for a read of all modes.
            EXPECT_EQ(r.progressStep, 0);
            EXPECT_EQ(r.bytes[r.FrameSize()], 0);  // a fresh record behind the frame
        }
    }
}

// A code can have a frame and still no bulk packets: 12 is the level poll, which BuildFrame
// accepts but BuildBulk passes over without queueing anything.
TEST_F(BulkTest, CodesWithoutARowQueueNothing) {
    for (int code : {0, 1, 12, 126, 135, 136, 137, 142, 255}) {
        BuildBulk(link, static_cast<std::uint8_t>(code), 1);
        EXPECT_TRUE(link.queue.IsEmpty()) << code;
    }
    // No stored mode past 21 to take a name from.
    BuildBulk(link, CmdStoreMode, 22);
    BuildBulk(link, CmdStoreMode, -1);
    EXPECT_TRUE(link.queue.IsEmpty());
}

// Gives each source area its own content, so a packet filled from the wrong one fails the
// comparison. CmdWriteSystem with argument 1 takes its 66 bytes from the start of the all-modes
// area, not from the live system block.
TEST_F(BulkTest, PayloadsComeFromTheImage) {
    for (std::size_t i = 0; i < sys::kSize; ++i)
        image.AllModes().Set(i, static_cast<std::uint8_t>(i + 100));
    // Mode k gets the value k at offset k, so no two stored modes are alike and a swapped or
    // repeated packet shows up.
    for (int k = 1; k <= 21; ++k) image.StoredMode(k).Set(k, static_cast<std::uint8_t>(k));
    image.CurrentMode().Set(2000, 0x42);
    // Padded with spaces to exactly 20 characters, the size of the name item in a CmdStoreMode
    // frame.
    const std::string name = "Party mode 7        ";
    image.StoredMode(7).Write(mode::kName, Bytes(name.begin(), name.end()));

    BuildBulk(link, CmdWriteSystem, 1);
    EXPECT_EQ(Payload(Drain()[0]), Area(image.AllModes(), 0, 66));
    BuildBulk(link, CmdWriteMode, 0);
    EXPECT_EQ(Payload(Drain()[0]), Area(image.CurrentMode(), 0, mode::kSize));
    BuildBulk(link, CmdWriteMode, 1);
    const auto modes = Drain();
    for (int k = 1; k <= 21; ++k)
        EXPECT_EQ(Payload(modes[k - 1]), Area(image.StoredMode(k), 0, mode::kSize)) << k;
    BuildBulk(link, CmdStoreMode, 7);
    EXPECT_EQ(Payload(Drain()[0]), Bytes(name.begin(), name.end()));
}

// A password frame carries the current password followed by the new one, and building it already
// makes the new one current in the system block, without waiting for a reply. A second change
// would therefore send this new password as the old one.
TEST_F(BulkTest, PasswordChangesSendOldAndNewAndKeepTheNew) {
    const ByteArea entry = image.PasswordEntry();
    entry.Write(password::kNewSystem, Bytes{'6', '5', '4', '3', '2', '1'});
    entry.Write(password::kNewPanel, Bytes{'9', '8', '7', '6'});

    BuildBulk(link, CmdSystemPassword, 0);
    FrameRecord sysFrame = Drain().at(0);
    // L = 14 is the code, two passwords of 6 bytes and the checksum. The panel frame below has two
    // of 4 bytes, hence 10.
    EXPECT_EQ(sysFrame.Length(), 14);
    // The six '0' characters are the password that LoadDefaults put into the system block.
    EXPECT_EQ(Payload(sysFrame, 5),
              (Bytes{'0', '0', '0', '0', '0', '0', '6', '5', '4', '3', '2', '1'}));
    EXPECT_EQ(Area(image.SystemBlock(), sys::kSystemPassword, 6),
              (Bytes{'6', '5', '4', '3', '2', '1'}));

    BuildBulk(link, CmdPanelPassword, 0);
    FrameRecord panelFrame = Drain().at(0);
    EXPECT_EQ(panelFrame.Length(), 10);
    EXPECT_EQ(Payload(panelFrame, 5), (Bytes{'0', '0', '0', '0', '9', '8', '7', '6'}));
    EXPECT_EQ(Area(image.SystemBlock(), sys::kPanelPassword, 4), (Bytes{'9', '8', '7', '6'}));
    // Sent like any frame: the password bytes are not part of change detection.
    EXPECT_EQ(image.SentSystem().Get(sys::kPanelPassword), 0);
}

// Covers what SendCommand adds to BuildBulk on an open link: it records the last mode, tells the
// owner, announces the busy state and numbers a read of all modes.
TEST_F(BulkTest, SendCommandOnAnOpenLink) {
    EXPECT_TRUE(SendCommand(link, CmdRecallMode, 5, host));
    EXPECT_EQ(image.SystemBlock().Get(sys::kLastMode), 5);
    EXPECT_EQ(notices.Busy(), 1);  // a recall keeps the link busy
    Drain();

    // The recall raised the flag, and only the reply to a packet marked clearsBusy would lower it.
    // No reply comes in this test.
    link.state.bulkBusy = false;
    // Argument 0 still queues a packet and returns true, but names no stored mode, so the last
    // mode stays 5, the owner is not told and no busy notice is added.
    EXPECT_TRUE(SendCommand(link, CmdStoreMode, 0, host));
    EXPECT_EQ(image.SystemBlock().Get(sys::kLastMode), 5);
    EXPECT_EQ(host.refreshes, 0);
    EXPECT_EQ(notices.Busy(), 1);
    EXPECT_TRUE(SendCommand(link, CmdStoreMode, 9, host));
    EXPECT_EQ(image.SystemBlock().Get(sys::kLastMode), 9);
    EXPECT_EQ(host.refreshes, 1);
    Drain();

    link.state.bulkBusy = false;
    EXPECT_TRUE(SendCommand(link, CmdReadMode, 1, host));
    // One announcement holds the total, and the packets then count from 1 up to it. The recall and
    // the stores before it announced no total.
    EXPECT_EQ(notices.Armed(), std::vector<int>{21});
    const auto reads = Drain();
    for (std::size_t i = 0; i < reads.size(); ++i) EXPECT_EQ(reads[i].progressStep, i + 1);
    // CmdLink has a frame of its own but is not a bulk command, so it is refused even though the
    // link is open.
    EXPECT_FALSE(SendCommand(link, CmdLink, 0, host));
}

// The 24 steps are 22 names (0 to 21), then the system block, then the current mode. The names
// fill positions 0 to 21, which puts the other two at 22 and 23.
TEST_F(BulkTest, ReadEverythingIsNumberedTwentyFourSteps) {
    QueueReadEverything(link, host);
    EXPECT_EQ(notices.Armed(), std::vector<int>{24});
    const auto packets = Drain();
    ASSERT_EQ(packets.size(), 24u);
    EXPECT_EQ(packets[21].Code(), CmdReadName);
    EXPECT_EQ(packets[22].Code(), CmdReadSystem);
    EXPECT_EQ(packets[23].Code(), CmdReadMode);
    EXPECT_EQ(packets[23].progressStep, 24);
}

// A read-back of some blocks queues their reads in the window's order and
// numbers those alone; one of no block queues and announces nothing.
TEST_F(BulkTest, ReadBackOfSomeBlocksQueuesAndNumbersOnlyTheirReads) {
    struct Case {
        const char* what;
        ReadBackBlocks blocks;
        std::vector<std::uint8_t> codes;
    };
    const Case cases[] = {
        {"a tuning", ReadBackBlocks::Tuning(), {CmdReadSystem, CmdReadMode}},
        {"the system block", ReadBackBlocks::SystemOnly(), {CmdReadSystem}},
        {"the current mode", ReadBackBlocks::CurrentModeOnly(), {CmdReadMode}},
        {"the names and the mode", {true, false, true},
         [] {
             std::vector<std::uint8_t> codes(22, CmdReadName);
             codes.push_back(CmdReadMode);
             return codes;
         }()},
        {"nothing", ReadBackBlocks::Nothing(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Armed() keeps the totals of earlier cases, so each case compares with the count before
        // it instead of expecting a fixed size.
        const std::size_t armedBefore = notices.Armed().size();
        QueueReadBack(link, host, c.blocks);
        const auto packets = Drain();
        std::vector<std::uint8_t> codes;
        for (std::size_t i = 0; i < packets.size(); ++i) {
            codes.push_back(packets[i].Code());
            EXPECT_EQ(packets[i].progressStep, i + 1);
        }
        EXPECT_EQ(codes, c.codes);
        if (c.codes.empty()) {
            EXPECT_EQ(notices.Armed().size(), armedBefore);
        } else {
            ASSERT_EQ(notices.Armed().size(), armedBefore + 1);
            EXPECT_EQ(notices.Armed().back(), static_cast<int>(c.codes.size()));
        }
    }
}

// With no link a recall is a copy inside the image. It needs the all-modes area to be marked valid
// and a mode from 1 to 21; otherwise it returns false.
TEST_F(BulkTest, ClosedLinkRecallsFromTheImage) {
    link.state.linkOpen = false;
    image.StoredMode(3).Set(600, 0x33);
    EXPECT_FALSE(SendCommand(link, CmdRecallMode, 3, host));  // all modes not read yet
    EXPECT_NE(image.CurrentMode().Get(600), 0x33);

    image.AllModes().Set(kAllModesValid, 1);
    EXPECT_TRUE(SendCommand(link, CmdRecallMode, 3, host));
    EXPECT_EQ(Area(image.CurrentMode(), 0, mode::kSize), Area(image.StoredMode(3), 0, mode::kSize));
    // The sent copy is replaced together with the current mode, so the two agree after the recall.
    EXPECT_EQ(Area(image.SentMode(), 0, mode::kSize), Area(image.StoredMode(3), 0, mode::kSize));
    EXPECT_EQ(image.SystemBlock().Get(sys::kLastMode), 3);
    EXPECT_EQ(hook.Count("all"), 1);
    for (int k : {0, 22}) EXPECT_FALSE(SendCommand(link, CmdRecallMode, k, host)) << k;
    EXPECT_TRUE(link.queue.IsEmpty());
}

// With no link, reading all modes turns into an offer to save those already held, provided they
// are marked valid. The live system block is copied into the all-modes area on the way, which is
// how the 77 gets there.
TEST_F(BulkTest, ClosedLinkReadOfAllModesOffersTheSave) {
    link.state.linkOpen = false;
    image.SystemBlock().Set(3, 77);
    EXPECT_FALSE(SendCommand(link, CmdReadMode, 1, host));
    EXPECT_EQ(host.saves, 0);
    image.AllModes().Set(kAllModesValid, 1);
    EXPECT_TRUE(SendCommand(link, CmdReadMode, 1, host));
    EXPECT_EQ(host.saves, 1);
    EXPECT_EQ(image.AllModes().Get(3), 77);
    // The area is still valid here, so these refusals come from the command itself. CmdReadMode is
    // among them because argument 0 asks for the current mode only.
    for (std::uint8_t code :
         {CmdReadMode, CmdHandshake, CmdWriteMode, CmdStoreMode, CmdSystemPassword}) {
        EXPECT_FALSE(SendCommand(link, code, 0, host)) << int(code);
    }
    EXPECT_TRUE(link.queue.IsEmpty());
    EXPECT_EQ(host.saves, 1);
}

}  // namespace
}  // namespace orv

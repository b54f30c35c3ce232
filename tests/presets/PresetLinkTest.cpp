// SPDX-License-Identifier: GPL-3.0-or-later
// Loads while the link is open, through the real link code (bulk packets,
// progress numbering, change detection) to the virtual processor.

#include <gtest/gtest.h>

#include "PresetTestSupport.h"
#include "link/BulkTransfer.h"
#include "link/Command.h"
#include "link/NextChange.h"
#include "presets/AllModesFile.h"
#include "presets/ModeFile.h"
#include "session/CommandPresetLink.h"
#include "sim/VirtualProcessor.h"
#include "support/RecordingNotices.h"

namespace orv {
namespace {

using namespace orv::testing;
using orv::test::RecordingNotices;

// Stands in for the owner that opens the save step of an export, and counts the calls so that a
// test can tell whether that step was reached.
class CountingOwner : public SendCommandOwner {
public:
    void OpenAllModesSave() override { ++saves; }
    int saves = 0;
};

// An open link to a processor that has just been read back: the image and the
// processor agree and the sent copies equal the edited areas.
struct OpenLink {
    // Members are built in the order of their declaration, so image, notices and host exist before
    // link and presetLink, which are constructed from them. Changing the declaration order would
    // break this.
    OpenLink() : link(image, notices), presetLink(link, host) {
        image.LoadDefaults();
        image.SyncAfterLoad(true);
        // The state is set by hand and no port is opened; packets stay in the queue until
        // DrainQueueTo takes them.
        link.state.linkOpen = true;
        link.state.linkKind = LinkKind::Serial;
    }

    // Sends every queued packet to the processor, as the worker would.
    std::vector<FrameRecord> DrainQueueTo(VirtualProcessor& processor) {
        std::vector<FrameRecord> sent;
        while (!link.queue.IsEmpty()) {
            FrameRecord r;
            link.queue.PopInto(r);
            // Passes on the first FrameSize bytes, the part of the buffer that belongs to the
            // packet.
            processor.Feed(std::span(r.bytes).first(r.FrameSize()));
            sent.push_back(r);
        }
        return sent;
    }

    ParameterImage image;
    RecordingNotices notices;
    CountingOwner host;
    Command link;
    CommandPresetLink presetLink;
};

TEST(PresetLink, ModeLoadWritesTheWholeModeOnceAndChangeDetectionFindsNothing) {
    ParameterImage other;
    other.LoadDefaults();
    FillPattern(other.CurrentMode(), 3);
    ClearLinks(other.CurrentMode());
    const ModeFile::Bytes file = ModeFile::Capture(other);

    OpenLink open;
    VirtualProcessor processor;
    ASSERT_EQ(ModeFile::LoadBytes(open.image, file, open.presetLink), PresetError::None);
    ASSERT_EQ(open.link.queue.Count(), 1u);
    const auto sent = open.DrainQueueTo(processor);
    EXPECT_EQ(sent[0].Code(), CmdWriteMode);
    // Index 0 addresses the current mode; stored modes count from 1.
    EXPECT_EQ(sent[0].Index(), 0);

    // A poll is what NextChange builds when it finds no difference to send. Had the load left the
    // sent copies behind the edited areas, a write would appear here instead.
    ASSERT_TRUE(NextChange(open.link));
    EXPECT_EQ(open.link.buildRecord.Code(), CmdPollA);
    ASSERT_EQ(processor.Log().size(), 1u);
    EXPECT_EQ(processor.Log()[0].code, CmdWriteMode);
    // Compared with the image and not with the file, because the load has replaced the sum byte.
    const auto& received = processor.CurrentMode();
    EXPECT_EQ(std::vector<std::uint8_t>(received.begin(), received.end()),
              Bytes(open.image.CurrentMode()));
}

TEST(PresetLink, AllModesLoadQueuesTwentyOneModesAndTheSystemCountedByTheProgress) {
    ParameterImage other;
    other.LoadDefaults();
    FillPattern(other.AllModes(), 4);
    for (int k = 1; k <= 21; ++k) ClearLinks(other.StoredMode(k));
    other.AllModes().Set(layout::kAllModesSystem + layout::sys::kLastMode, 9);
    other.AllModes().Set(layout::kAllModesValid, 1);
    const auto file = AllModesFile::Capture(other);

    OpenLink open;
    VirtualProcessor processor;
    ASSERT_EQ(AllModesFile::LoadBytes(open.image, file, open.presetLink), PresetError::None);
    // Armed once, for 21 modes and one system packet.
    ASSERT_EQ(open.notices.Armed(), std::vector<int>{22});
    const auto sent = open.DrainQueueTo(processor);
    ASSERT_EQ(sent.size(), 22u);
    for (std::size_t i = 0; i < 21; ++i) {
        EXPECT_EQ(sent[i].Code(), CmdWriteMode);
        // Both the mode number and the progress step start at 1, so packet 0 carries mode 1 as
        // step 1 and packet 20 carries mode 21 as step 21. The system packet then completes step
        // 22.
        EXPECT_EQ(sent[i].Index(), i + 1);
        EXPECT_EQ(sent[i].progressStep, i + 1);
    }
    EXPECT_EQ(sent[21].Code(), CmdWriteSystem);
    EXPECT_EQ(sent[21].progressStep, 22);
    // The processor keeps its own passwords; everything else is the file's.
    auto expected = file;
    auto got = processor.AllModesImage();
    // Zeroes the same range on both sides, from the panel password through the six bytes of the
    // system password, so that it drops out of the comparison.
    for (std::size_t i = layout::sys::kPanelPassword; i < layout::sys::kSystemPassword + 6; ++i)
        expected[i] = got[i] = 0;
    EXPECT_EQ(got, expected);

    ASSERT_TRUE(NextChange(open.link));
    EXPECT_EQ(open.link.buildRecord.Code(), CmdPollA);
}

TEST(PresetLink, ExportOnLineReadsEveryStoredModeWithProgress) {
    OpenLink open;
    EXPECT_EQ(AllModesFile::StartExport(open.image, open.presetLink),
              AllModesFile::ExportStart::ReadingModes);
    // One read packet for each stored mode. The system block is not read, so the progress below is
    // armed for 21 and not 22.
    ASSERT_EQ(open.link.queue.Count(), 21u);
    EXPECT_EQ(open.link.queue.At(0).record.Code(), CmdReadMode);
    EXPECT_EQ(open.notices.Armed(), std::vector<int>{21});
    // Nothing has been received yet, so the save step must not have been opened.
    EXPECT_EQ(open.host.saves, 0);
}

}  // namespace
}  // namespace orv

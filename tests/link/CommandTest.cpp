// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "link/Command.h"

namespace orv {
namespace {

// RemoveFirst drops 128 without handing it out, so the second PopInto yields 129. The same r is
// reused: its isProbe must fall back to false, which shows that the whole record is overwritten.
TEST(SendDataQueue, PopsInOrderAndCopiesTheWholeRecord) {
    SendDataQueue queue;
    for (std::uint8_t code : {127, 128, 129}) {
        auto p = std::make_unique<SendData>();
        p->record.bytes[4] = code;
        p->record.isProbe = code == 127;
        queue.Append(std::move(p));
    }
    FrameRecord r;
    queue.PopInto(r);
    EXPECT_EQ(r.bytes[0], 0xFF);
    EXPECT_EQ(r.bytes[4], 127);
    EXPECT_TRUE(r.isProbe);
    queue.RemoveFirst();
    queue.PopInto(r);
    EXPECT_EQ(r.bytes[4], 129);
    EXPECT_FALSE(r.isProbe);
    EXPECT_TRUE(queue.IsEmpty());
}

// Records for sending start with the FF 55 header in place, while the receive record starts
// zeroed. No link kind is chosen yet.
TEST(Command, StartsWithFreshSendRecords) {
    ParameterImage image;
    NullNotices notices;
    Command link(image, notices);
    EXPECT_EQ(link.buildRecord.bytes[1], 0x55);
    EXPECT_EQ(link.usbSendRecord.bytes[0], 0xFF);
    EXPECT_EQ(link.usbRxRecord.bytes[0], 0);
    EXPECT_EQ(link.state.linkKind.load(), LinkKind::None);
}

}  // namespace
}  // namespace orv

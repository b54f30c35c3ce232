// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "link/serial/PortEnumerator.h"
#include "support/RecordingNotices.h"

namespace orv {
namespace {

using Listed = PortEnumerator::ListedPort;
using test::RecordingNotices;

PortEnumerator Listing(std::vector<Listed> ports) {
    return PortEnumerator([ports](std::vector<Listed>& out, std::string&) {
        out = ports;
        return true;
    });
}

TEST(PortEnumerator, RecordsFollowTheSystemListInOrder) {
    auto enumerator = Listing({
        {"/dev/ttyUSB0", "USB-Serial Controller", true},
        {"", "nameless", false},
        {"/dev/ttyS0", "ttyS0", false},
        {"/dev/ttyACM0", "", true},
        {"/dev/ttyUSB0", "listed twice", true},
    });
    std::vector<SerialPortRecord> list{{"stale", "stale", "stale", false}};
    ASSERT_TRUE(enumerator.EnumerateSerialPorts(list));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].devicePath, "/dev/ttyUSB0");
    EXPECT_EQ(list[0].portName, "/dev/ttyUSB0");
    EXPECT_EQ(list[0].friendlyName, "USB-Serial Controller");
    EXPECT_TRUE(list[0].isUsb);
    EXPECT_EQ(list[1].portName, "/dev/ttyS0");
    EXPECT_EQ(list[1].friendlyName, "ttyS0");
    EXPECT_FALSE(list[1].isUsb);
    EXPECT_EQ(list[2].friendlyName, "/dev/ttyACM0") << "no description: the port name";
    EXPECT_TRUE(list[2].isUsb);
}

TEST(PortEnumerator, ExtraPortsComeFirstAndAreNotRepeated) {
    auto enumerator = Listing({{"/dev/ttyS0", "ttyS0", false}, {"/dev/pts/7", "", false}});
    std::vector<SerialPortRecord> list;
    ASSERT_TRUE(enumerator.EnumerateSerialPorts(list, {"/dev/pts/7", "", "/dev/pts/9"}));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].portName, "/dev/pts/7");
    EXPECT_EQ(list[0].friendlyName, "/dev/pts/7");
    EXPECT_FALSE(list[0].isUsb);
    EXPECT_EQ(list[1].portName, "/dev/pts/9");
    EXPECT_EQ(list[2].portName, "/dev/ttyS0");
}

TEST(PortEnumerator, AFailedListingGivesNoSystemPortsAndAMessage) {
    PortEnumerator enumerator([](std::vector<Listed>& out, std::string& error) {
        out = {{"/dev/ttyS0", "ttyS0", false}};  // whatever it filled is not used
        error = "sp_list_ports failed. (err=5)";
        return false;
    });
    RecordingNotices notices;
    std::vector<SerialPortRecord> list;
    EXPECT_FALSE(enumerator.EnumerateSerialPorts(list, {"/dev/pts/3"}, &notices));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].portName, "/dev/pts/3");
    ASSERT_EQ(notices.Messages().size(), 1u);
    EXPECT_EQ(notices.Messages()[0], "sp_list_ports failed. (err=5)");
}

TEST(PortEnumerator, TheSystemListingRuns) {
    PortEnumerator enumerator;
    RecordingNotices notices;
    std::vector<SerialPortRecord> list;
    EXPECT_TRUE(enumerator.EnumerateSerialPorts(list, {}, &notices));
    EXPECT_TRUE(notices.Messages().empty());
    for (const SerialPortRecord& r : list) {
        EXPECT_FALSE(r.portName.empty());
        EXPECT_FALSE(r.friendlyName.empty());
        EXPECT_EQ(r.devicePath, r.portName);
    }
}

}  // namespace
}  // namespace orv

// SPDX-License-Identifier: GPL-3.0-or-later
// The bridge layer against the fake HID device: report layout both ways, the
// UART configuration, the receive thread's clamping of counts, handles, unplug.

#include <gtest/gtest.h>

#include <chrono>
#include <numeric>
#include <thread>

#include "link/usb/UsbBridge.h"
#include "sim/FakeHidDevice.h"

namespace orv {
namespace {

using namespace std::chrono_literals;

std::vector<std::uint8_t> Ramp(std::size_t n, std::uint8_t first = 1) {
    std::vector<std::uint8_t> v(n);
    std::iota(v.begin(), v.end(), first);
    return v;
}

// Collects what the receive thread buffered until `want` bytes are there or a
// second has passed.
std::vector<std::uint8_t> Collect(UsbBridge& bridge, int handle, std::size_t want) {
    std::vector<std::uint8_t> got;
    const auto deadline = std::chrono::steady_clock::now() + 1s;
    while (got.size() < want && std::chrono::steady_clock::now() < deadline) {
        std::array<std::uint8_t, 64> buffer{};
        std::size_t length = bridge.GetThreadDataLen(handle);
        if (length == 0) {
            std::this_thread::sleep_for(1ms);
            continue;
        }
        EXPECT_TRUE(bridge.ReadThreadData(handle, buffer, length));
        got.insert(got.end(), buffer.begin(), buffer.begin() + static_cast<long>(length));
    }
    return got;
}

// A bridge opened the way the USB port opens it, with an echoing peer.
struct OpenBridge {
    FakeHidDevice device;
    UsbBridge bridge{device};
    int handle = UsbBridge::kNoHandle;

    OpenBridge() {
        device.SetPeer([](std::span<const std::uint8_t> in) {
            return std::vector<std::uint8_t>(in.begin(), in.end());
        });
        handle = bridge.OpenDevicePath(FakeHidDevice::kDefaultPath);
        EXPECT_NE(handle, UsbBridge::kNoHandle);
        EXPECT_TRUE(bridge.SetRate(handle, 13, 4, 1, 4, 48));
        EXPECT_TRUE(bridge.InitThreadData(handle));
    }
    ~OpenBridge() { EXPECT_EQ(device.ContractViolations(), 0); }
};

TEST(UsbBridge, UartConfigurationReports) {
    struct Case {
        int baud, parity, stop, data, interval;
        std::vector<std::uint8_t> head;  // empty: refused
    };
    const Case cases[] = {
        {13, 4, 1, 4, 48, {0xFF, 0xC7, 0x83, 0xCC, 0x30}},  // the processor's line
        {6, 4, 1, 4, 16, {0xFF, 0xC7, 0x82, 0xB2, 0x10}},   // the bridge's default rate
        {13, 1, 2, 3, 32, {0xFF, 0xCA, 0x83, 0xCC, 0x20}},  // odd parity, two stop bits, 7 bits
        {13, 2, 1, 1, 0, {0xFF, 0xDC, 0x83, 0xCC, 0x00}},   // even parity, 5 bits
        {13, 3, 1, 4, 48, {0xFF, 0xFF, 0x83, 0xCC, 0x30}},  // space parity
        {12, 4, 1, 4, 48, {}},                              // 76800: wire value unknown
        {0, 4, 1, 4, 48, {}},
        {13, 5, 1, 4, 48, {}},
        {13, 4, 3, 4, 48, {}},
        {13, 4, 1, 5, 48, {}},
        {13, 4, 1, 4, 256, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.baud << "," << c.parity << "," << c.stop << ","
                                        << c.data << "," << c.interval);
        auto report = UsbBridge::UartConfiguration(c.baud, c.parity, c.stop, c.data, c.interval);
        if (c.head.empty()) {
            EXPECT_FALSE(report);
            continue;
        }
        ASSERT_TRUE(report);
        std::vector<std::uint8_t> expected = c.head;
        expected.resize(kHidReportSize, 0);
        EXPECT_EQ(std::vector<std::uint8_t>(report->begin(), report->end()), expected);
    }
    EXPECT_EQ(*UsbBridge::UartConfiguration(13, 4, 1, 4, 48),
              FakeHidDevice::ProcessorUartConfiguration());
}

TEST(UsbBridge, InputCountsAreClampedToWhatArrived) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> report;  // as read: its size is the read length
        int got;
        std::size_t data;
    };
    std::vector<std::uint8_t> full(kHidReportSize, 0xAB);
    auto with = [](std::vector<std::uint8_t> r, std::uint8_t count) {
        r[0] = count;
        return r;
    };
    const Case cases[] = {
        {"empty report", with(full, 0), 32, 0},
        {"five bytes", with(full, 5), 32, 5},
        {"full report", with(full, 31), 32, 31},
        {"count above 31", with(full, 32), 32, 31},
        {"count 255", with(full, 255), 32, 31},
        {"short read, count says more", with(full, 31), 4, 3},
        {"short read of the count alone", with(full, 9), 1, 0},
        {"nothing read", with(full, 9), 0, 0},
        {"error", with(full, 9), -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto data = UsbBridge::ReportData(c.report, c.got);
        EXPECT_EQ(data.size(), c.data);
        if (!data.empty()) {
            EXPECT_EQ(data.data(), c.report.data() + 1);
        }
    }
}

TEST(UsbBridge, PiecesTravelAsCountedReportsAndComeBackInOrder) {
    OpenBridge b;
    EXPECT_TRUE(b.device.UartReady());
    const auto frame = Ramp(31 * 3);
    for (std::size_t at = 0; at < frame.size(); at += 31)
        ASSERT_TRUE(b.bridge.WriteData(b.handle, std::span(frame).subspan(at, 31)));
    const auto seven = Ramp(7, 200);
    ASSERT_TRUE(b.bridge.WriteData(b.handle, seven));

    auto reports = b.device.WrittenReports();
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0][0], 31);
    EXPECT_EQ(reports[0][1], 1);
    EXPECT_EQ(reports[2][31], 93);
    EXPECT_EQ(reports[3][0], 7);
    EXPECT_EQ(reports[3][7], 206);
    EXPECT_EQ(reports[3][8], 0);
    EXPECT_EQ(b.device.LayoutErrors(), 0);
    EXPECT_EQ(b.device.GarbledBytes(), 0u);

    auto expected = frame;
    expected.insert(expected.end(), seven.begin(), seven.end());
    EXPECT_EQ(Collect(b.bridge, b.handle, expected.size()), expected);

    EXPECT_FALSE(b.bridge.WriteData(b.handle, Ramp(32)));  // more than one report holds
    EXPECT_EQ(b.device.WrittenReports().size(), 4u);
}

TEST(UsbBridge, TheByteStreamSurvivesEveryInputShape) {
    struct Case {
        const char* what;
        FakeHidDevice::InputShape shape;
    };
    const Case cases[] = {
        {"full reports", {}},
        {"small reports", {.bytesPerReport = 5}},
        {"one byte per report", {.bytesPerReport = 1}},
        {"empty reports in between", {.bytesPerReport = 31, .emptyReportsBefore = 3}},
        {"over-long counts", {.bytesPerReport = 31, .overlongCounts = true}},
        {"over-long counts on short reports", {.bytesPerReport = 7, .overlongCounts = true}},
        {"short reads", {.bytesPerReport = 12, .shortReads = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenBridge b;
        b.device.SetInputShape(c.shape);
        const auto stream = Ramp(100);
        b.device.QueueFromProcessor(stream);
        EXPECT_EQ(Collect(b.bridge, b.handle, stream.size()), stream);
        std::this_thread::sleep_for(30ms);  // nothing more may turn up
        EXPECT_EQ(b.bridge.GetThreadDataLen(b.handle), 0u);
    }
}

TEST(UsbBridge, DataBeforeTheUartIsConfiguredIsLost) {
    FakeHidDevice device;
    UsbBridge bridge(device);
    const int handle = bridge.OpenDevicePath(FakeHidDevice::kDefaultPath);
    ASSERT_TRUE(bridge.WriteData(handle, Ramp(31)));
    EXPECT_EQ(device.GarbledBytes(), 31u);
    // A configuration the processor cannot read leaves the line as useless.
    ASSERT_TRUE(bridge.SetRate(handle, 6, 4, 1, 4, 48));
    EXPECT_FALSE(device.UartReady());
    ASSERT_TRUE(bridge.SetRate(handle, 13, 4, 1, 4, 48));
    EXPECT_TRUE(device.UartReady());
    EXPECT_EQ(device.Configurations().size(), 2u);
}

TEST(UsbBridge, ReconfiguringPausesTheReceiveThread) {
    OpenBridge b;
    ASSERT_TRUE(b.bridge.SetRate(b.handle, 13, 4, 1, 4, 48));
    b.device.QueueFromProcessor(Ramp(10));
    EXPECT_EQ(Collect(b.bridge, b.handle, 10).size(), 10u);  // receiving again afterwards
}

TEST(UsbBridge, ReadsNeverDeliverMoreThanAskedOrHeld) {
    OpenBridge b;
    b.device.QueueFromProcessor(Ramp(40));
    const auto deadline = std::chrono::steady_clock::now() + 1s;
    while (b.bridge.GetThreadDataLen(b.handle) < 40 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    std::array<std::uint8_t, 16> small{};
    std::size_t length = 100;
    ASSERT_TRUE(b.bridge.ReadThreadData(b.handle, small, length));
    EXPECT_EQ(length, 16u);
    EXPECT_EQ(small[15], 16);
    length = 10;
    std::array<std::uint8_t, 64> large{};
    ASSERT_TRUE(b.bridge.ReadThreadData(b.handle, large, length));
    EXPECT_EQ(length, 10u);
    EXPECT_EQ(large[0], 17);
    length = 64;
    ASSERT_TRUE(b.bridge.ReadThreadData(b.handle, large, length));
    EXPECT_EQ(length, 14u);
    EXPECT_EQ(large[13], 40);
}

TEST(UsbBridge, HandlesNameOneOpening) {
    FakeHidDevice device;
    UsbBridge bridge(device);
    const int first = bridge.OpenDevicePath(FakeHidDevice::kDefaultPath);
    ASSERT_NE(first, UsbBridge::kNoHandle);
    EXPECT_EQ(bridge.OpenDevicePath(FakeHidDevice::kDefaultPath), UsbBridge::kNoHandle);
    EXPECT_TRUE(bridge.CloseDevice(first));
    EXPECT_FALSE(bridge.CloseDevice(first));
    const int second = bridge.OpenDevicePath(FakeHidDevice::kDefaultPath);
    ASSERT_NE(second, UsbBridge::kNoHandle);
    EXPECT_NE(second, first);
    EXPECT_FALSE(bridge.GetAttributes(first));
    EXPECT_FALSE(bridge.WriteData(first, Ramp(31)));
    EXPECT_FALSE(bridge.InitThreadData(first));
    auto identity = bridge.GetAttributes(second);
    ASSERT_TRUE(identity);
    EXPECT_EQ(identity->vendorId, 0x1A86);
    EXPECT_EQ(identity->productId, 0xE010);
    EXPECT_EQ(bridge.OpenDevicePath("/dev/hidraw9"), UsbBridge::kNoHandle);
}

TEST(UsbBridge, DevicePathsByNumberFromOneList) {
    FakeHidDevice device({{.path = "/dev/hidraw1"}, {.path = "/dev/hidraw4"}});
    UsbBridge bridge(device);
    auto first = bridge.GetDevicePath(0);
    EXPECT_TRUE(first.found);
    EXPECT_EQ(first.path, "/dev/hidraw1");
    EXPECT_EQ(bridge.GetDevicePath(1).path, "/dev/hidraw4");
    auto end = bridge.GetDevicePath(2);
    EXPECT_FALSE(end.found);
    EXPECT_TRUE(end.noMoreItems);
}

TEST(UsbBridge, AnUnplugEndsTheReceiveThreadAndEveryWrite) {
    OpenBridge b;
    b.device.Unplug();
    const auto deadline = std::chrono::steady_clock::now() + 1s;
    while (!b.bridge.DeviceLost(b.handle) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    EXPECT_TRUE(b.bridge.DeviceLost(b.handle));
    EXPECT_FALSE(b.bridge.WriteData(b.handle, Ramp(31)));
    EXPECT_EQ(b.bridge.GetThreadDataLen(b.handle), 0u);
    EXPECT_TRUE(b.bridge.CloseDevice(b.handle));
    EXPECT_EQ(b.bridge.OpenDevicePath(FakeHidDevice::kDefaultPath), UsbBridge::kNoHandle);
}

}  // namespace
}  // namespace orv

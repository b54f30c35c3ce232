// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the USB interface behind a hidraw node, and the node again after the
// kernel driver was rebound, on a directory tree laid out like sysfs.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "link/usb/HidrawControlTransfer.h"
#include "support/ScratchFolder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The tree in a scratch folder of the test's own, removed afterwards.
class FakeSysfs {
public:
    FakeSysfs() {
        if (Made()) fs::create_directories(root_ / "class" / "hidraw");
    }
    bool Made() const { return folder_.Made(); }

    // A USB device with one HID interface whose hidraw node is `node`.
    fs::path AddDevice(const std::string& usbName, int bus, int address, const std::string& node,
                       const std::string& hidName) {
        fs::path usb = root_ / "devices" / "pci0000:00" / "usb1" / usbName;
        fs::path interface = usb / (usbName + ":1.0");
        fs::create_directories(interface);
        Write(usb / "busnum", std::to_string(bus) + "\n");
        Write(usb / "devnum", std::to_string(address) + "\n");
        Write(interface / "bInterfaceNumber", "00\n");
        Bind(interface, node, hidName);
        return interface;
    }
    // The kernel's HID driver bound to `interface` again, under a new node.
    void Bind(const fs::path& interface, const std::string& node, const std::string& hidName) {
        fs::create_directories(interface / hidName);
        fs::create_directories(root_ / "class" / "hidraw" / node);
        fs::create_symlink(interface / hidName, root_ / "class" / "hidraw" / node / "device");
    }
    void Unbind(const std::string& node) { fs::remove_all(root_ / "class" / "hidraw" / node); }
    std::string Root() const { return root_.string(); }

private:
    static void Write(const fs::path& file, const std::string& text) {
        std::ofstream(file) << text;
    }
    testing::ScratchFolder folder_{"orv-sysfs-"};
    const fs::path root_ = folder_.Path();
};

TEST(HidrawControlTransfer, LocatesTheInterfaceAndFindsTheNodeAgainAfterRebinding) {
    FakeSysfs sysfs;
    ASSERT_TRUE(sysfs.Made());
    sysfs.AddDevice("1-1", 1, 3, "hidraw0", "0003:046D:C077.0001");  // a mouse
    fs::path bridge = sysfs.AddDevice("1-2", 1, 7, "hidraw3", "0003:1A86:E010.0005");
    HidrawControlTransfer control(sysfs.Root());

    auto where = control.Locate("/dev/hidraw3");
    ASSERT_TRUE(where);
    EXPECT_EQ(where->bus, 1);
    EXPECT_EQ(where->address, 7);
    EXPECT_EQ(where->interfaceNumber, 0);
    EXPECT_EQ(fs::path(where->interfaceDir), fs::canonical(bridge));
    EXPECT_EQ(control.FindHidraw(*where, 0ms), "/dev/hidraw3");

    sysfs.Unbind("hidraw3");
    EXPECT_FALSE(control.FindHidraw(*where, 50ms));
    sysfs.Bind(bridge, "hidraw4", "0003:1A86:E010.0006");
    EXPECT_EQ(control.FindHidraw(*where, 0ms), "/dev/hidraw4");
}

TEST(HidrawControlTransfer, RefusesWhatIsNoHidrawNodeOnUsb) {
    FakeSysfs sysfs;
    ASSERT_TRUE(sysfs.Made());
    sysfs.AddDevice("1-2", 1, 7, "hidraw3", "0003:1A86:E010.0005");
    HidrawControlTransfer control(sysfs.Root());
    EXPECT_FALSE(control.Locate("/dev/hidraw9"));
    EXPECT_FALSE(control.Locate("/dev/ttyS0"));
    EXPECT_FALSE(control.Locate(""));
    // No such device on this machine's buses: the transfer reports failure.
    HidrawControlTransfer::Location nowhere{"/nonexistent", 250, 127, 0};
    std::array<std::uint8_t, 32> report{0xFF, 0xC7, 0x83, 0xCC, 0x30};
    EXPECT_FALSE(control.SendOutputReport(nowhere, report, 100ms));
}

}  // namespace
}  // namespace orv

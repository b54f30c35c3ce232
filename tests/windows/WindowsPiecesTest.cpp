// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows pieces behind the core's interfaces, run under Wine: preset
// files replaced through the wide API (any name, the old file intact on a
// refusal), the Windows spellings of paths and ports, the serial worker's
// events waking a WaitForMultipleObjects, and the HID device's refusals.

#include <gtest/gtest.h>

#include <windows.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "link/serial/SerialWorkerEvents.h"
#include "link/serial/Win32SerialBackend.h"
#include "link/usb/Win32HidDevice.h"
#include "presets/AtomicFile.h"
#include "presets/PresetPath.h"
#include "presets/PresetReader.h"

namespace orv {
namespace {

namespace fs = std::filesystem;

class ScratchFolder {
public:
    ScratchFolder() {
        path_ = fs::temp_directory_path() /
                (L"orv-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                 std::to_wstring(GetTickCount64()) + L"-" + std::to_wstring(counter_++));
        fs::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(path_, ec))
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    static inline int counter_ = 0;
    fs::path path_;
};

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

bool Save(const fs::path& target, std::string_view text, int* error = nullptr) {
    AtomicFile file(target);
    const auto bytes = Bytes(text);
    const bool saved = file.Open() && file.Write(bytes) && file.Commit();
    if (error != nullptr) *error = file.Error();
    return saved;
}

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::size_t Entries(const fs::path& folder) {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(WindowsAtomicFile, ANewFileAndAReplacedOneHoldTheBytesAndNoTemporaryIsLeft) {
    ScratchFolder folder;
    for (const char8_t* name : {u8"plain.dia", u8"客厅 预设.dia"}) {
        const fs::path target = folder.Path() / fs::path(name);
        ASSERT_TRUE(Save(target, "first")) << fs::path(name).string();
        EXPECT_EQ(Contents(target), "first");
        ASSERT_TRUE(Save(target, "second, longer"));
        EXPECT_EQ(Contents(target), "second, longer");
    }
    EXPECT_EQ(Entries(folder.Path()), 2u);
}

TEST(WindowsAtomicFile, ARefusedSaveLeavesTheOldFileAsItWas) {
    ScratchFolder folder;
    const fs::path target = folder.Path() / "kept.dia";
    ASSERT_TRUE(Save(target, "old"));
    ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
    int error = 0;
    EXPECT_FALSE(Save(target, "new", &error));
    EXPECT_EQ(error, EACCES);
    EXPECT_EQ(Contents(target), "old");

    // A folder is not a file to replace; a file in a missing folder cannot be made.
    EXPECT_FALSE(Save(folder.Path(), "x", &error));
    EXPECT_FALSE(Save(folder.Path() / "missing" / "a.dia", "x", &error));
    EXPECT_EQ(error, ENOENT);
    EXPECT_EQ(Entries(folder.Path()), 1u);
}

TEST(WindowsPresetReader, ReadsByAWideNameAndRefusesAShortFile) {
    ScratchFolder folder;
    const fs::path target = folder.Path() / fs::path(u8"模式.dia");
    ASSERT_TRUE(Save(target, "abcdef"));
    std::vector<std::uint8_t> got(6);
    EXPECT_EQ(PresetReader::Read(target, got), PresetError::None);
    EXPECT_EQ(got, Bytes("abcdef"));
    std::vector<std::uint8_t> more(7);
    EXPECT_EQ(PresetReader::Read(target, more), PresetError::ShortFile);
    EXPECT_EQ(PresetReader::Read(folder.Path() / "none.dia", more), PresetError::ReadFailed);
}

TEST(WindowsPresetPath, DriveLettersBackslashesAndUtf8Names) {
    struct Case {
        const char* name;
        PresetKind kind;
        const char* save;  // ForSave with ".dia"
    };
    const Case cases[] = {
        {"C:\\Users\\me\\Presets\\room.dia", PresetKind::Mode, "C:\\Users\\me\\Presets\\room.dia"},
        {"D:\\all modes.dat", PresetKind::AllModes, "D:\\all modes.dat.dia"},
        {"Z:\\tmp\\客厅.dia", PresetKind::Mode, "Z:\\tmp\\客厅.dia"},
        {"C:\\x.dia\\room", PresetKind::Unknown, "C:\\x.dia\\room.dia"},
        {"\\\\server\\share\\room", PresetKind::Unknown, "\\\\server\\share\\room.dia"},
    };
    for (const Case& c : cases) {
        const fs::path path = PresetPath::FromUtf8(c.name);
        EXPECT_EQ(PresetPath::KindOf(path), c.kind) << c.name;
        const std::u8string saved = PresetPath::ForSave(path, PresetPath::kModeExtension).u8string();
        EXPECT_EQ(std::string(saved.begin(), saved.end()), c.save) << c.name;
    }
    // The file name is the part after the last backslash, in UTF-16.
    EXPECT_EQ(PresetPath::FromUtf8("Z:\\tmp\\客厅.dia").filename().wstring(), L"客厅.dia");
}

TEST(WindowsSerialBackend, PortNamesAndErrorNumbers) {
    const std::pair<const char*, const char*> names[] = {
        {"COM3", "\\\\.\\COM3"},
        {"com12", "\\\\.\\COM12"},
        {"\\\\.\\COM4", "\\\\.\\COM4"},
        {"COM", "COM"},
        {"COMX", "COMX"},
    };
    for (const auto& [name, device] : names)
        EXPECT_EQ(Win32SerialBackend::DevicePath(name), device) << name;

    EXPECT_EQ(Win32SerialBackend::ErrorNumberFor(ERROR_FILE_NOT_FOUND), ENOENT);
    EXPECT_EQ(Win32SerialBackend::ErrorNumberFor(ERROR_ACCESS_DENIED), EBUSY);
    EXPECT_EQ(Win32SerialBackend::ErrorNumberFor(ERROR_SHARING_VIOLATION), EBUSY);
    EXPECT_EQ(Win32SerialBackend::ErrorNumberFor(ERROR_SUCCESS), 0);

    Win32SerialBackend port;
    EXPECT_FALSE(port.Open("COM250"));
    EXPECT_EQ(port.LastError(), ENOENT);
    EXPECT_FALSE(port.IsOpen());
}

TEST(WindowsSerialWorkerEvents, ASetFromAnotherThreadEndsTheWaitInPriorityOrder) {
    using namespace std::chrono_literals;
    SerialWorkerEvents events;
    ASSERT_TRUE(events.Create());
    EXPECT_EQ(events.Wait(kNoWaitTarget, 0ms), SerialWorkerEvents::Wake::Timeout);

    std::thread setter([&] { events.Set(SerialWorkerEvents::Write); });
    EXPECT_EQ(events.Wait(kNoWaitTarget, std::chrono::hours(1)), SerialWorkerEvents::Wake::Write);
    setter.join();

    events.Set(SerialWorkerEvents::DataRequest);
    events.Set(SerialWorkerEvents::Shutdown);
    EXPECT_EQ(events.Wait(kNoWaitTarget, 0ms), SerialWorkerEvents::Wake::Shutdown);
    events.Reset(SerialWorkerEvents::Shutdown);
    EXPECT_EQ(events.Wait(kNoWaitTarget, 0ms), SerialWorkerEvents::Wake::Write);
    events.Reset(SerialWorkerEvents::Write);
    EXPECT_EQ(events.Wait(kNoWaitTarget, 0ms), SerialWorkerEvents::Wake::DataRequest);

    std::thread stopper([&] { events.Set(SerialWorkerEvents::Shutdown); });
    EXPECT_TRUE(events.SleepUnlessShutdown(std::chrono::hours(1)));
    stopper.join();
}

// No bridge is plugged in where the tests run: the system's HID list has
// none, and a device that is not there neither opens nor reads nor writes.
TEST(WindowsHidDevice, WithoutABridgeNothingIsListedOrOpened) {
    Win32HidDevice device;
    EXPECT_TRUE(device.Enumerate().empty());
    EXPECT_FALSE(device.Open("\\\\?\\hid#vid_1a86&pid_e010#0#{4d1e55b2-f16f-11cf-88cb-001111000030}"));
    EXPECT_FALSE(device.IsOpen());
    EXPECT_FALSE(device.Identity());
    HidReport report{};
    EXPECT_EQ(device.ReadReport(report, std::chrono::milliseconds(0)), -1);
    EXPECT_FALSE(device.WriteReport(report));
    EXPECT_FALSE(device.SendUartConfiguration(report));
}

}  // namespace
}  // namespace orv

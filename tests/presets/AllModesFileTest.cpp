// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "PresetTestSupport.h"
#include "link/frame/CommandCode.h"
#include "presets/AllModesFile.h"
#include "presets/ModeFile.h"

namespace orv {
namespace {

using namespace orv::testing;
using Request = RecordingLink::Request;
using ::testing::ElementsAre;
namespace mode = layout::mode;
namespace sys = layout::sys;

// An image whose stored modes, system copy and edited areas all differ, with
// no link set anywhere, allModesValid as given and the system copy naming mode.
void Prepare(ParameterImage& image, unsigned seed, std::uint8_t modeNumber, bool valid) {
    image.LoadDefaults();
    FillPattern(image.AllModes(), seed);
    // The pattern also lands on the link flags, so they are cleared after the fill. A flag left
    // non-zero would make a save or load copy one block over another, and the byte-for-byte
    // comparisons would fail.
    for (int k = 1; k <= 21; ++k) ClearLinks(image.StoredMode(k));
    // Written after the fill, which would otherwise replace both values with pattern bytes.
    image.AllModes().Set(layout::kAllModesSystem + sys::kLastMode, modeNumber);
    image.AllModes().Set(layout::kAllModesValid, valid ? 1 : 0);
    // Seeds other than the stored copy's, so a load that fails to refresh the system block or the
    // edited mode leaves bytes that do not match.
    FillPattern(image.SystemBlock(), seed + 1);
    FillPattern(image.CurrentMode(), seed + 2);
    image.SyncAfterLoad(true);
}

// The bytes depend only on the two arguments, so equal calls give equal files. The last byte is 1,
// because the image is prepared as valid.
std::vector<std::uint8_t> FileOf(unsigned seed, std::uint8_t modeNumber) {
    ParameterImage image;
    Prepare(image, seed, modeNumber, true);
    return AllModesFile::Capture(image);
}

TEST(AllModesFile, SavesTheImageAndLoadsItBackByteForByte) {
    ScratchFolder dir;
    ParameterImage source;
    Prepare(source, 1, 7, true);
    ASSERT_EQ(AllModesFile::Save(source, dir / "all"), PresetError::None);
    const auto file = ReadAll(dir / "all.dat");
    // 66 system bytes, 21 modes of 2712 bytes and the closing valid byte: 66 + 56952 + 1 = 57019.
    ASSERT_EQ(file.size(), 57019u);
    EXPECT_EQ(file, Bytes(source.AllModes()));
    EXPECT_EQ(file.back(), 1);

    ParameterImage target;
    // Seed, mode number and valid flag all differ from the source, so nothing checked below can
    // match by being left over.
    Prepare(target, 2, 3, false);
    OfflinePresetLink offline;
    ASSERT_EQ(AllModesFile::Load(target, dir / "all.dat", offline), PresetError::None);
    EXPECT_EQ(Bytes(target.AllModes()), file);
    const std::vector<std::uint8_t> system(file.begin(), file.begin() + 66);
    EXPECT_EQ(Bytes(target.SystemBlock()), system);
    EXPECT_EQ(Bytes(target.SentSystem()), system);
    // The number 7 comes from the file; the target named mode 3 before the load. The edited and
    // the sent mode must both follow, or their difference would look like an unsent change.
    EXPECT_EQ(Bytes(target.CurrentMode()), Bytes(target.StoredMode(7)));
    EXPECT_EQ(Bytes(target.SentMode()), Bytes(target.StoredMode(7)));
    EXPECT_TRUE(AllModesFile::IsValid(target));

    ASSERT_EQ(AllModesFile::Save(target, dir / "again.dat"), PresetError::None);
    EXPECT_EQ(ReadAll(dir / "again.dat"), file);
}

TEST(AllModesFile, LoadMarksTheImageValidWhateverTheFileSays) {
    auto file = FileOf(3, 2);
    // FileOf stores 1 here and the image below starts with 0, so the 1 expected at the end can
    // come from the load alone.
    file.back() = 0;
    ParameterImage image;
    Prepare(image, 4, 1, false);
    OfflinePresetLink offline;
    ASSERT_EQ(AllModesFile::LoadBytes(image, file, offline), PresetError::None);
    EXPECT_EQ(image.AllModes().Get(layout::kAllModesValid), 1);
}

TEST(AllModesFile, SaveAppliesEachStoredModesOwnLinks) {
    ScratchFolder dir;
    ParameterImage image;
    Prepare(image, 5, 1, true);
    image.StoredMode(4).Set(mode::kMicLink, 1);
    image.StoredMode(9).Set(mode::kLinkRear, 1);
    image.CurrentMode().Set(mode::kMusicLink, 1);  // the edited mode is not part of the file
    // Taken after the flags are set, so the flags themselves are no difference between before and
    // after.
    const auto before = Bytes(image.AllModes());
    ASSERT_EQ(AllModesFile::Save(image, dir / "links.dat"), PresetError::None);
    const auto file = ReadAll(dir / "links.dat");

    // Turns a stored mode's number and an offset inside that mode into an offset in the whole
    // file.
    auto at = [](std::size_t k, std::size_t offset) { return layout::StoredMode(k) + offset; };
    auto range = [](const std::vector<std::uint8_t>& b, std::size_t from, std::size_t n) {
        return std::vector<std::uint8_t>(b.begin() + static_cast<long>(from),
                                         b.begin() + static_cast<long>(from + n));
    };
    // The expected file is built by hand from the bytes before the save: mode 4 gets its kMicA
    // block copied over kMicB, and mode 9 gets channel 4 copied over channel 5 in three output
    // sets. Everything else must stay as it was.
    std::vector<std::uint8_t> expected = before;
    std::copy_n(before.begin() + static_cast<long>(at(4, mode::kMicA)), layout::mic::kSize,
                expected.begin() + static_cast<long>(at(4, mode::kMicB)));
    for (std::size_t s = 0; s < 3; ++s) {
        const std::size_t left = at(9, mode::OutputChannel(s, 4));
        const std::size_t right = at(9, mode::OutputChannel(s, 5));
        // Everything but the right channel's own mute (byte 0) and delay (74, 75).
        std::copy_n(before.begin() + static_cast<long>(left + 1), 73,
                    expected.begin() + static_cast<long>(right + 1));
    }
    EXPECT_EQ(file, expected);
    // Shows that the save really changed this block; had both blocks been equal from the start,
    // the comparison above would say nothing about mode 4.
    EXPECT_NE(range(file, at(4, mode::kMicB), 157), range(before, at(4, mode::kMicB), 157));
    // The links are applied in the image itself, not just in the bytes written.
    EXPECT_EQ(Bytes(image.AllModes()), file);
}

TEST(AllModesFile, ModeNumberOutsideTheStoredModesLoadsModeOne) {
    struct Case {
        std::uint8_t inFile;
        int loaded;
    };
    // 1 and 21 are the ends of the accepted range, while 0, 22 and 255 lie outside it and fall
    // back to 1. With 22 in the file, the three copies of the number must read 1 and stored mode 1
    // becomes the edited mode.
    const Case cases[] = {{0, 1}, {1, 1}, {13, 13}, {21, 21}, {22, 1}, {255, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.inFile));
        ParameterImage image;
        // Starts at mode 5, which no case expects, so a number left unchanged is noticed.
        Prepare(image, 6, 5, false);
        OfflinePresetLink offline;
        ASSERT_EQ(AllModesFile::LoadBytes(image, FileOf(7, c.inFile), offline), PresetError::None);
        EXPECT_EQ(image.SystemBlock().Get(sys::kLastMode), c.loaded);
        EXPECT_EQ(image.SentSystem().Get(sys::kLastMode), c.loaded);
        EXPECT_EQ(image.AllModes().Get(layout::kAllModesSystem + sys::kLastMode), c.loaded);
        EXPECT_EQ(Bytes(image.CurrentMode()), Bytes(image.StoredMode(c.loaded)));
    }
}

TEST(AllModesFile, RefusedFilesChangeNothing) {
    ScratchFolder dir;
    const auto good = FileOf(8, 2);
    WriteAll(dir / "empty.dat", {});
    // One byte short, 57018, is the largest size that is still refused.
    WriteAll(dir / "short.dat", {good.begin(), good.end() - 1});
    WriteAll(dir / "preset.dia", good);  // a complete image, but not named as one
    WriteAll(dir / "noext", good);
    struct Case {
        std::string name;
        PresetError error;
    };
    const Case cases[] = {
        {"empty.dat", PresetError::ShortFile},    {"short.dat", PresetError::ShortFile},
        {"missing.dat", PresetError::ReadFailed}, {"preset.dia", PresetError::NotAllModesFile},
        {"noext", PresetError::NotAllModesFile},
    };
    ParameterImage image;
    Prepare(image, 9, 4, false);
    const auto before = Snapshot(image);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The link is open so that a load which went too far would leave a request behind; on a
        // closed link that could go unnoticed.
        RecordingLink link(true);
        EXPECT_EQ(AllModesFile::Load(image, dir / c.name, link), c.error);
        EXPECT_EQ(Snapshot(image), before);
        EXPECT_TRUE(link.requests.empty());
    }
    EXPECT_TRUE(MessageFor(PresetError::NotAllModesFile).Empty());
}

TEST(AllModesFile, ALongerFileIsReadUpToTheFormatsLength) {
    auto file = FileOf(10, 3);
    const auto exact = file;
    // The file is now 58019 bytes long, and its true last byte is no longer the valid byte. None
    // of the added bytes may reach the image.
    file.insert(file.end(), 1000, 0xAB);
    ParameterImage image;
    Prepare(image, 11, 1, false);
    OfflinePresetLink offline;
    ScratchFolder dir;
    WriteAll(dir / "long.dat", file);
    ASSERT_EQ(AllModesFile::Load(image, dir / "long.dat", offline), PresetError::None);
    EXPECT_EQ(Bytes(image.AllModes()), exact);
}

TEST(AllModesFile, LoadWhileConnectedWritesEveryModeAndTheSystemUnderTheLock) {
    ParameterImage image;
    Prepare(image, 12, 1, false);
    RecordingLink link(true);
    ASSERT_EQ(AllModesFile::LoadBytes(image, FileOf(13, 6), link), PresetError::None);
    // One CmdWriteMode request with argument 1 stands for the 21 stored modes. The -1 entry is
    // ArmProgress, which has to follow both commands, and the true values mean that the lock was
    // held at each call.
    EXPECT_THAT(link.requests, ElementsAre(Request{CmdWriteMode, 1, true},
                                           Request{CmdWriteSystem, 1, true}, Request{-1, 0, true}));
}

TEST(AllModesFile, ExportReadsOnLineAndSavesOffLineOnlyWhenTheImageIsValid) {
    // Off-line right after start-up: nothing at all.
    {
        ParameterImage image;
        image.LoadDefaults();
        const auto before = Snapshot(image);
        RecordingLink link(false);
        EXPECT_EQ(AllModesFile::StartExport(image, link), AllModesFile::ExportStart::Nothing);
        EXPECT_EQ(Snapshot(image), before);
        EXPECT_TRUE(link.requests.empty());
    }
    // Off-line after an all-modes load: the system part is taken from SystemBlock, save at once.
    {
        ParameterImage image;
        image.LoadDefaults();
        OfflinePresetLink offline;
        ASSERT_EQ(AllModesFile::LoadBytes(image, FileOf(14, 2), offline), PresetError::None);
        // Makes the system block differ from the copy just loaded, so the comparison below holds
        // only if StartExport refreshes that copy.
        image.SystemBlock().Set(sys::kMusicMaster, 61);
        RecordingLink link(false);
        EXPECT_EQ(AllModesFile::StartExport(image, link), AllModesFile::ExportStart::SaveNow);
        EXPECT_EQ(Bytes(image.AllModes().Sub(0, 66)), Bytes(image.SystemBlock()));
        ScratchFolder dir;
        ASSERT_EQ(AllModesFile::Save(image, dir / "export"), PresetError::None);
        EXPECT_EQ(ReadAll(dir / "export.dat").back(), 1);
    }
    // On-line: the read of all stored modes is asked for; the save waits for mode 21.
    {
        ParameterImage image;
        image.LoadDefaults();
        RecordingLink link(true);
        EXPECT_EQ(AllModesFile::StartExport(image, link), AllModesFile::ExportStart::ReadingModes);
        // The false says that the lock is not held around this request, unlike the requests of a
        // load.
        EXPECT_THAT(link.requests, ElementsAre(Request{CmdReadMode, 1, false}));
        // Changed after the export began, so AllModesReceived has to copy the system part when it
        // runs; a copy made by StartExport would be out of date.
        FillPattern(image.SystemBlock(), 15);
        AllModesFile::AllModesReceived(image, link);
        EXPECT_TRUE(AllModesFile::IsValid(image));
        EXPECT_EQ(Bytes(image.AllModes().Sub(0, 66)), Bytes(image.SystemBlock()));
    }
}

}  // namespace
}  // namespace orv

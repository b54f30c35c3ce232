// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "PresetTestSupport.h"
#include "link/frame/CommandCode.h"
#include "presets/ModeFile.h"

namespace orv {
namespace {

using namespace orv::testing;
namespace mode = layout::mode;
namespace sys = layout::sys;

// An image after start-up with a system block and a current mode of its own.
void Prepare(ParameterImage& image, unsigned seed) {
    image.LoadDefaults();
    FillPattern(image.SystemBlock(), seed);
    FillPattern(image.CurrentMode(), seed + 1);
    // Has to follow the fill, which writes pattern bytes over the link flags too.
    ClearLinks(image.CurrentMode());
    image.SyncAfterLoad(true);
}

// Cuts off the leading system block. The bytes must be at least kModeOffset long, because the
// length is not checked here.
std::vector<std::uint8_t> ModePart(const std::vector<std::uint8_t>& file) {
    return {file.begin() + ModeFile::kModeOffset, file.end()};
}

TEST(ModeFile, SavesSystemBlockThenCurrentModeAndLoadsThemBack) {
    ScratchFolder dir;
    ParameterImage source;
    Prepare(source, 1);
    ASSERT_EQ(ModeFile::Save(source, dir / "preset"), PresetError::None);

    const auto file = ReadAll(dir / "preset.dia");
    // 66 system bytes followed by the 2712 bytes of one mode.
    ASSERT_EQ(file.size(), 2778u);
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.begin() + 66),
              Bytes(source.SystemBlock()));
    EXPECT_EQ(ModePart(file), Bytes(source.CurrentMode()));

    ParameterImage target;
    Prepare(target, 7);
    // The target was filled from another seed, so this differs from the system block in the file.
    // A load must leave it alone, although the file carries one.
    const auto systemBefore = Bytes(target.SystemBlock());
    OfflinePresetLink offline;
    ASSERT_EQ(ModeFile::Load(target, dir / "preset.dia", offline), PresetError::None);

    auto expected = ModePart(file);
    // The load replaces the sum byte, so the file's own value cannot be expected back. The sum is
    // taken while the old byte is still in place and therefore includes it.
    expected[mode::kSum] = ModeFile::ByteSum(ByteArea(expected.data(), expected.size()));
    EXPECT_EQ(Bytes(target.CurrentMode()), expected);
    EXPECT_EQ(Bytes(target.SentMode()), expected);
    EXPECT_EQ(Bytes(target.SystemBlock()), systemBefore);

    // Saved again, only the sum byte differs from the first file.
    ASSERT_EQ(ModeFile::Save(target, dir / "again.dia"), PresetError::None);
    const auto again = ReadAll(dir / "again.dia");
    // Save has to write the sum byte as it stands. Summing again would count the stored sum itself
    // and could give another value.
    EXPECT_EQ(ModePart(again), expected);
}

TEST(ModeFile, AppendsTheExtensionOnlyWhenTheFileNameLacksIt) {
    struct Case {
        std::string chosen;
        std::string written;
    };
    // The rule looks for the extension anywhere in the last part of the path, not just at its end.
    const Case cases[] = {
        {"preset", "preset.dia"},
        {"preset.dia", "preset.dia"},
        {"live.dia.backup", "live.dia.backup"},        // the name carries ".dia" already
        {"old.dia.d/preset", "old.dia.d/preset.dia"},  // a folder's name does not count
    };
    ScratchFolder dir;
    // The folder must exist beforehand, since a save into a missing folder is refused.
    std::filesystem::create_directory(dir / "old.dia.d");
    ParameterImage image;
    Prepare(image, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        ASSERT_EQ(ModeFile::Save(image, dir / c.chosen), PresetError::None);
        EXPECT_EQ(ReadAll(dir / c.written).size(), ModeFile::kSize);
        // Catches an extension added twice, for example preset.dia.dia, which the size check above
        // would not notice.
        EXPECT_FALSE(std::filesystem::exists(dir / (c.written + ".dia")));
    }
}

// Output channel ch of set s inside a mode file's bytes.
std::vector<std::uint8_t> Channel(const std::vector<std::uint8_t>& modeBytes, std::size_t s,
                                  std::size_t ch) {
    // Offsets count from the start of the mode, so callers pass the result of ModePart or the
    // bytes of a mode area. A whole file would be off by the system block in front.
    auto at = modeBytes.begin() + static_cast<long>(mode::OutputChannel(s, ch));
    return {at, at + layout::output::kSize};
}

TEST(ModeFile, SaveAppliesEveryLinkOfTheCurrentModeFirst) {
    ScratchFolder dir;
    ParameterImage image;
    Prepare(image, 5);
    ByteArea cur = image.CurrentMode();
    for (std::size_t at : {mode::kMicLink, mode::kMusicLink, mode::kLinkFront, mode::kLinkCentreSub,
                           mode::kLinkRear, mode::kLinkSurround})
        cur.Set(at, 1);
    // Taken with the flags already set and before the save, so the differences from the saved
    // bytes are the link copies alone.
    const auto before = Bytes(cur);
    ASSERT_EQ(ModeFile::Save(image, dir / "linked"), PresetError::None);
    const auto saved = ModePart(ReadAll(dir / "linked.dia"));

    auto slice = [](const std::vector<std::uint8_t>& b, std::size_t at, std::size_t n) {
        return std::vector<std::uint8_t>(b.begin() + static_cast<long>(at),
                                         b.begin() + static_cast<long>(at + n));
    };
    EXPECT_EQ(slice(saved, mode::kMicB, layout::mic::kSize),
              slice(before, mode::kMicA, layout::mic::kSize));
    EXPECT_EQ(slice(saved, mode::kMusicB, layout::music::kSize),
              slice(before, mode::kMusicA, layout::music::kSize));
    for (std::size_t s = 0; s < layout::output::kSets; ++s) {
        // The left channel of each pair is the source and the right one the target. The first pair
        // names the type that the other two take.
        for (auto [left, right] : {std::pair{0, 1}, {4, 5}, {6, 7}}) {
            auto expected = Channel(before, s, left);
            const auto own = Channel(before, s, right);
            // The right channel keeps its own mute byte and the two bytes of its delay; everything
            // else comes from the left channel.
            expected[layout::output::kMute] = own[layout::output::kMute];
            expected[layout::output::kDelay] = own[layout::output::kDelay];
            expected[layout::output::kDelay + 1] = own[layout::output::kDelay + 1];
            EXPECT_EQ(Channel(saved, s, right), expected) << "set " << s << " channel " << right;
        }
        // linkCentreSub has no copy rule: centre and subwoofer stay apart.
        EXPECT_EQ(Channel(saved, s, 3), Channel(before, s, 3));
    }
    // The image holds what was saved.
    EXPECT_EQ(Bytes(image.CurrentMode()), saved);
}

TEST(ModeFile, LoadKeepsVolumesAndPasswordsAppliesLinksAndStoresTheByteSum) {
    ScratchFolder dir;
    ParameterImage other;
    Prepare(other, 11);
    // Set after Prepare, which clears the link flags. Capture then takes the bytes without
    // applying the link, so the file still holds two differing music blocks and the load has to do
    // the copy.
    other.CurrentMode().Set(mode::kMusicLink, 1);
    // Saved without links applied, as a file from elsewhere might be.
    const ModeFile::Bytes raw = ModeFile::Capture(other);
    WriteAll(dir / "in.dia", {raw.begin(), raw.end()});

    ParameterImage image;
    Prepare(image, 21);
    ByteArea system = image.SystemBlock();
    system.Set(sys::kMusicMaster, 40);
    system.Set(sys::kMicMaster, 50 | sys::kMuteBit);
    // Edited block and sent copy agree from here on, until the next line makes them differ in one
    // byte.
    image.SentSystem().CopyFrom(system);
    system.Set(sys::kEffectMaster, 33);  // an edit not sent yet: dropped by the load
    // Taken after the edit, so the value 33 is expected in the edited block and in the sent copy
    // alike. The load makes the two agree and takes nothing from the file's system block.
    const auto systemBefore = Bytes(system);

    OfflinePresetLink offline;
    ASSERT_EQ(ModeFile::Load(image, dir / "in.dia", offline), PresetError::None);

    EXPECT_EQ(Bytes(image.SystemBlock()), systemBefore);
    EXPECT_EQ(Bytes(image.SentSystem()), systemBefore);

    std::vector<std::uint8_t> expected(raw.begin() + ModeFile::kModeOffset, raw.end());
    // The link copy comes before the sum, because the sum must cover the bytes as they are after
    // copying.
    std::copy_n(expected.begin() + mode::kMusicA, layout::music::kSize,
                expected.begin() + mode::kMusicB);
    unsigned sum = 0;
    for (std::uint8_t b : expected) sum += b;  // byte 2711 counts with its loaded value
    // The sum is kept modulo 256. If the other bytes add up to 300 and the loaded sum byte is 10,
    // the total is 310 and 54 is stored.
    expected[mode::kSum] = static_cast<std::uint8_t>(sum);
    EXPECT_EQ(Bytes(image.CurrentMode()), expected);
    EXPECT_EQ(Bytes(image.SentMode()), expected);
}

TEST(ModeFile, IncompleteOrUnreadableFilesChangeNothing) {
    ScratchFolder dir;
    struct Case {
        std::string name;
        PresetError error;
    };
    // 66 is a complete system block with no mode behind it, and 2777 is one byte short of a full
    // file.
    for (std::size_t size : {0u, 1u, 66u, 2777u}) {
        WriteAll(dir / ("short" + std::to_string(size) + ".dia"),
                 std::vector<std::uint8_t>(size, 0x5A));
    }
    std::filesystem::create_directory(dir / "folder.dia");
    // Opening a pipe for reading normally waits for a writer, and there is none here. The load
    // must refuse it without hanging.
    ASSERT_EQ(::mkfifo((dir / "pipe.dia").c_str(), 0600), 0);
    const Case cases[] = {
        {"short0.dia", PresetError::ShortFile},   {"short1.dia", PresetError::ShortFile},
        {"short66.dia", PresetError::ShortFile},  {"short2777.dia", PresetError::ShortFile},
        {"missing.dia", PresetError::ReadFailed}, {"folder.dia", PresetError::ReadFailed},
        {"pipe.dia", PresetError::ReadFailed},
    };
    ParameterImage image;
    Prepare(image, 31);
    const auto before = Snapshot(image);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Open, so that anything sent despite the refusal would be recorded.
        RecordingLink link(true);
        EXPECT_EQ(ModeFile::Load(image, dir / c.name, link), c.error);
        EXPECT_EQ(Snapshot(image), before);
        EXPECT_TRUE(link.requests.empty());
    }
}

TEST(ModeFile, ALongerFileIsReadUpToTheFormatsLength) {
    ScratchFolder dir;
    ParameterImage other;
    Prepare(other, 41);
    const ModeFile::Bytes raw = ModeFile::Capture(other);
    std::vector<std::uint8_t> longer(raw.begin(), raw.end());
    // 2778 + 500 gives 3278 bytes, and the added ones must be ignored.
    longer.resize(raw.size() + 500, 0xEE);
    WriteAll(dir / "long.dia", longer);

    ParameterImage image;
    Prepare(image, 42);
    OfflinePresetLink offline;
    ASSERT_EQ(ModeFile::Load(image, dir / "long.dia", offline), PresetError::None);
    auto loaded = Bytes(image.CurrentMode());
    // The last byte is left out because the load stores its own sum there. The links were cleared,
    // so no other byte may differ.
    EXPECT_TRUE(std::equal(loaded.begin(), loaded.end() - 1, raw.begin() + ModeFile::kModeOffset));
}

TEST(ModeFile, LoadWhileConnectedWritesTheWholeModeOnceUnderTheLock) {
    ParameterImage other;
    Prepare(other, 51);
    const ModeFile::Bytes raw = ModeFile::Capture(other);

    for (bool open : {true, false}) {
        SCOPED_TRACE(open ? "connected" : "off-line");
        ParameterImage image;
        Prepare(image, 52);
        RecordingLink link(open);
        ASSERT_EQ(ModeFile::LoadBytes(image, raw, link), PresetError::None);
        using Request = RecordingLink::Request;
        if (open) {
            // Argument 0 stands for the current mode, where the all-modes load passes 1.
            // ElementsAre also demands that nothing follows, so a single mode arms no progress.
            EXPECT_THAT(link.requests, ::testing::ElementsAre(Request{CmdWriteMode, 0, true}));
        } else {
            EXPECT_TRUE(link.requests.empty());
        }
        // The lock is released again.
        bool free = false;
        // Tried from another thread, because the mutex is recursive and a thread that still held
        // it could lock it again. The join comes before the result is read.
        std::thread([&] {
            free = link.LinkLock().try_lock();
            if (free) link.LinkLock().unlock();
        }).join();
        EXPECT_TRUE(free);
    }
}

TEST(PresetError, MessagesAsTheUserSeesThem) {
    struct Case {
        PresetError error;
        std::string_view chinese, english;
    };
    // The flag given to In selects the Chinese text when true. Of these cases just ShortFile has
    // different texts in the two languages, and the last two have none, which Empty must report.
    const Case cases[] = {
        {PresetError::WriteFailed, "MusicFile Write Error", "MusicFile Write Error"},
        {PresetError::ReadFailed, "File read Error", "File read Error"},
        {PresetError::ShortFile, "音乐文件读错误", "MusicFile read Error"},
        {PresetError::NotAllModesFile, "", ""},
        {PresetError::None, "", ""},
    };
    for (const Case& c : cases) {
        const PresetMessage m = MessageFor(c.error);
        EXPECT_EQ(m.In(true), c.chinese);
        EXPECT_EQ(m.In(false), c.english);
        EXPECT_EQ(m.Empty(), c.english.empty());
    }
}

}  // namespace
}  // namespace orv

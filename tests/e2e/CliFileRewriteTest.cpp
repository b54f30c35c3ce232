// SPDX-License-Identifier: GPL-3.0-or-later
// orv-cli commands that rewrite a mode file in place (set, import-eq): the
// file loses nothing it held, a file of the wrong kind is refused before
// anything is written.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CliProcess.h"
#include "ModeFileFolder.h"
#include "presets/AllModesFile.h"
#include "presets/ModeFile.h"

namespace orv {
namespace {

using orv::testing::ModeFileFolder;
using orv::testing::RunCli;
using orv::testing::Slurp;
using ::testing::HasSubstr;

constexpr const char* kPeak = "Filter 1: ON PK Fc 1000 Hz Gain 3 dB Q 1.0\n";

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The commands that rewrite FILE, each with what it is given.
std::vector<std::vector<std::string>> Rewrites(const std::string& file, const std::string& text) {
    return {
        {"set", file, "music-a.eq.3.gain=-3"},
        {"import-eq", file, "--channel", "music-a", text},
    };
}

TEST(CliFileRewrite, AModeFileLongerThanItsFormatKeepsEveryByteItHeld) {
    ModeFileFolder files;
    const std::string dia = files.SaveMode("long.dia");
    std::string extra(500, '\0');
    for (std::size_t i = 0; i < extra.size(); ++i) extra[i] = static_cast<char>(i * 7);
    const std::string before = Slurp(dia) + extra;
    const std::string text = files.Text("eq.txt", kPeak);
    for (const auto& args : Rewrites(dia, text)) {
        SCOPED_TRACE(args[0]);
        Write(dia, before);
        const auto r = RunCli(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::string after = Slurp(dia);
        ASSERT_EQ(after.size(), before.size());
        // (Compared as flags: a byte dump of a whole file helps nobody.)
        EXPECT_TRUE(after.substr(ModeFile::kSize) == extra) << "the bytes past the mode";
        EXPECT_TRUE(after.substr(0, ModeFile::kModeOffset) ==
                    before.substr(0, ModeFile::kModeOffset))
            << "the system block";
        EXPECT_FALSE(after == before) << "the edit was made";
    }
}

TEST(CliFileRewrite, AnAllModesFileUnderAModeFilesNameIsRefusedAndUnchanged) {
    ModeFileFolder files;
    ParameterImage image;
    image.LoadDefaults();
    const std::string all = files / "good.dat";
    ASSERT_EQ(AllModesFile::Save(image, all), PresetError::None);
    const std::string dia = files / "x.dia";
    const std::string text = files.Text("eq.txt", kPeak);
    const std::string before = Slurp(all);
    ASSERT_EQ(before.size(), AllModesFile::kSize);
    auto commands = Rewrites(dia, text);
    commands.push_back({"get", dia, "music-a.eq.3.gain"});
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0]);
        Write(dia, before);
        const auto r = RunCli(args);
        EXPECT_EQ(r.exitCode, 3);
        EXPECT_THAT(r.err, HasSubstr("an all-modes file"));
        EXPECT_TRUE(Slurp(dia) == before) << "the file changed";
    }
}

// A file that cannot be written is a failure like any other (exit 1), and the
// old file stays as it was. The shell limits the size of files orv-cli may
// write (and ignores the signal for it), so the write fails even for root.
TEST(CliFileRewrite, AFailedWriteExits1AndKeepsTheOldFile) {
    ModeFileFolder files;
    const std::string dia = files.SaveMode("keep.dia");
    const std::string before = Slurp(dia);
    const std::string text = files.Text("eq.txt", kPeak);
    for (const auto& args : Rewrites(dia, text)) {
        SCOPED_TRACE(args[0]);
        std::string line = "trap '' XFSZ; ulimit -f 1; exec \"$0\" \"$@\"";
        std::vector<std::string> shell{"-c", line, orv::testing::CliPath().string()};
        shell.insert(shell.end(), args.begin(), args.end());
        const auto r = orv::testing::RunProgram("/bin/sh", shell);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_THAT(r.err, HasSubstr("MusicFile Write Error"));
        EXPECT_TRUE(Slurp(dia) == before) << "the file changed";
    }
}

}  // namespace
}  // namespace orv

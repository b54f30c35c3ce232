// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "CliProcess.h"
#include "ModeFileFolder.h"
#include "dsp/TextFields.h"
#include "image/ParameterImage.h"
#include "image/ParameterNames.h"
#include "presets/AllModesFile.h"
#include "presets/ModeFile.h"

namespace orv {
namespace {

using orv::testing::ModeFileFolder;
using orv::testing::RunCli;
using orv::testing::SetParameter;
using ::testing::HasSubstr;
using ::testing::Not;

// A mode file with a few recognisable settings.
void WriteModeFile(const std::string& path) {
    ParameterImage image;
    image.LoadDefaults();
    TextToField("Party 派对",
                image.CurrentMode().Sub(layout::mode::kName, layout::mode::kNameSize));
    SetParameter(image, "music-a.eq.3.gain", "-6.0");
    SetParameter(image, "music-a.eq.3.type", "P");
    SetParameter(image, "mic-b.lpf.slope", "24dB Butuerworth");
    SetParameter(image, "master.music", "40");
    SetParameter(image, "scene", "Disco");
    SetParameter(image, "out-2.delay", "12.5");
    image.SystemBlock().Set(layout::sys::kLastMode, 4);
    ASSERT_EQ(ModeFile::Save(image, path), PresetError::None);
}

TEST(CliShow, ListsAModeFileForPeople) {
    ModeFileFolder dir;
    WriteModeFile(dir / "party.dia");
    const auto r = RunCli({"show", dir / "party.dia"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("Mode file"));
    EXPECT_THAT(r.out, HasSubstr("Mode number: 4"));
    EXPECT_THAT(r.out, HasSubstr("\"Party 派对\" (outputs of scene 2)"));
    EXPECT_THAT(r.out, HasSubstr("music-a.eq.3.gain"));
    EXPECT_THAT(r.out, HasSubstr("-6.0 dB"));
    EXPECT_THAT(r.out, HasSubstr("24dB Butuerworth"));
    EXPECT_THAT(r.out, HasSubstr("12.5 ms"));
    // The passwords stay in the file.
    EXPECT_THAT(r.out, Not(HasSubstr("password")));
    EXPECT_THAT(r.out, Not(HasSubstr("000000")));
}

TEST(CliShow, JsonOfAModeFileParsesBackWithTheSameContent) {
    ModeFileFolder dir;
    WriteModeFile(dir / "party.dia");
    const auto r = RunCli({"show", dir / "party.dia", "--json"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto doc = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << r.out.substr(0, 400);
    EXPECT_EQ(doc["kind"], "mode");
    EXPECT_EQ(doc["modeNumber"], 4);
    EXPECT_EQ(doc["system"]["master.music"]["value"], "40");
    auto& mode = doc["mode"];
    EXPECT_EQ(mode["name"], "Party 派对");
    EXPECT_EQ(mode["effectiveScene"], 2);
    auto& gain = mode["parameters"]["music-a.eq.3.gain"];
    EXPECT_EQ(gain["value"], "-6.0");
    EXPECT_EQ(gain["unit"], "dB");
    EXPECT_EQ(gain["raw"], 90);
    EXPECT_EQ(mode["parameters"]["out-2.delay"]["value"], "12.5");
    EXPECT_EQ(mode["parameters"]["music-a.gate.threshold"]["value"], "OFF");
    EXPECT_FALSE(mode["parameters"]["music-a.gate.threshold"].contains("unit"));
    // Every named parameter of a mode is there, and nothing of the passwords.
    std::size_t modeEntries = 0;
    for (const ParameterRow& e : ParameterTable())
        modeEntries += e.area == ImageBlock::Mode;
    EXPECT_EQ(mode["parameters"].size(), modeEntries);
    EXPECT_THAT(r.out, Not(HasSubstr("password")));
}

// Names a user can type or a damaged file can hold come back from the JSON
// byte for byte; bytes that are not UTF-8 come back as U+FFFD.
TEST(CliShow, JsonCarriesAwkwardModeNamesIntact) {
    struct Case {
        std::string stored;
        std::string read;
    };
    const Case cases[] = {
        {"Say \"hi\" \\ now", "Say \"hi\" \\ now"},
        {"tab\tbell\x07\x1F\x7F", "tab\tbell\x07\x1F\x7F"},
        {"卡拉OK 派對", "卡拉OK 派對"},
        {"bad \xFF\xC0 end", "bad \xEF\xBF\xBD\xEF\xBF\xBD end"},
    };
    ModeFileFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ParameterImage image;
        image.LoadDefaults();
        TextToField(c.stored,
                    image.CurrentMode().Sub(layout::mode::kName, layout::mode::kNameSize));
        ASSERT_EQ(ModeFile::Save(image, dir / "name.dia"), PresetError::None);
        const auto r = RunCli({"show", dir / "name.dia", "--json"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        auto doc = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << r.out.substr(0, 400);
        EXPECT_EQ(doc["mode"]["name"], c.read);
        // Control characters are escaped, never written raw.
        for (char ch : r.out) EXPECT_FALSE(ch != '\n' && static_cast<unsigned char>(ch) < 0x20);
    }
}

TEST(CliShow, AllModesFileListsEveryStoredModeByItsNumber) {
    ModeFileFolder dir;
    ParameterImage image;
    image.LoadDefaults();
    for (int k = 1; k <= 21; ++k)
        TextToField("Mode " + std::to_string(k),
                    image.StoredMode(k).Sub(0, layout::mode::kNameSize));
    // A damaged name: control characters must not reach the terminal.
    image.StoredMode(17).Set(0, 0x1B);
    image.StoredMode(17).Set(1, '[');
    image.AllModes().Set(layout::kAllModesValid, 1);
    ASSERT_EQ(AllModesFile::Save(image, dir / "all.dat"), PresetError::None);

    const auto text = RunCli({"show", dir / "all.dat"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_THAT(text.out, HasSubstr("All modes valid: yes"));
    EXPECT_THAT(text.out, HasSubstr("[mode 16] \"Mode 16\""));
    EXPECT_THAT(text.out, HasSubstr("[mode F5] \"Mode 21\""));
    EXPECT_THAT(text.out, HasSubstr("[mode F1] \"\xEF\xBF\xBD[de 17\""));
    EXPECT_THAT(text.out, Not(HasSubstr("\x1B")));

    const auto json = RunCli({"show", dir / "all.dat", "--json"});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    auto doc = nlohmann::json::parse(json.out, nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    ASSERT_EQ(doc["modes"].size(), 21u);
    EXPECT_EQ(doc["modes"][16]["label"], "F1");
    EXPECT_EQ(doc["modes"][16]["name"], "\x1B[de 17");
    EXPECT_EQ(doc["modes"][20]["number"], 21);
    EXPECT_EQ(doc["allModesValid"], true);
}

TEST(CliShow, FilesThatCannotBeShownExitWith3AndTheGuisMessage) {
    ModeFileFolder dir;
    WriteModeFile(dir / "good.dia");
    std::filesystem::copy_file(dir / "good.dia", dir / "good.txt");
    std::filesystem::resize_file(dir / "good.dia", 2000);
    std::filesystem::create_directory(dir / "folder.dat");
    struct Case {
        std::string file;
        std::string message;
    };
    const Case cases[] = {
        {dir / "good.dia", "MusicFile read Error"},  // now 2000 bytes: short
        {dir / "missing.dat", "File read Error"},
        {dir / "folder.dat", "File read Error"},
        {dir / "good.txt", "not a preset file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto r = RunCli({"show", c.file});
        EXPECT_EQ(r.exitCode, 3);
        EXPECT_THAT(r.err, HasSubstr(c.message));
        EXPECT_TRUE(r.out.empty());
    }
}

}  // namespace
}  // namespace orv

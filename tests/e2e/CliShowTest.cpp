#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "CliProcess.h"
#include "dsp/TextFields.h"
#include "link/ParameterImage.h"
#include "link/ParameterNames.h"
#include "presets/AllModesFile.h"
#include "presets/ModeFile.h"

namespace orv {
namespace {

using orv::testing::RunCli;
using ::testing::HasSubstr;
using ::testing::Not;

class Scratch {
public:
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "orv-cli-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~Scratch() { std::filesystem::remove_all(path_); }
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

void Set(ParameterImage& image, const std::string& name, const std::string& value) {
    const ParameterEntry* e = FindParameter(name);
    ASSERT_NE(e, nullptr) << name;
    const ParameterParse parsed = ParseParameterValue(*e, value);
    ASSERT_TRUE(parsed.raw) << parsed.error;
    const ByteArea area = e->area == ParameterArea::SystemBlock ? image.SystemBlock() : image.CurrentMode();
    WriteParameter(*e, area, image.EffectiveScene(), *parsed.raw);
}

// A mode file with a few recognisable settings.
void WriteModeFile(const std::string& path) {
    ParameterImage image;
    image.LoadDefaults();
    TextToField("Party 派对", image.CurrentMode().Sub(layout::mode::kName, layout::mode::kNameSize));
    Set(image, "music-a.eq.3.gain", "-6.0");
    Set(image, "music-a.eq.3.type", "P");
    Set(image, "mic-b.lpf.slope", "24dB Butuerworth");
    Set(image, "master.music", "40");
    Set(image, "scene", "Disco");
    Set(image, "out-2.delay", "12.5");
    image.SystemBlock().Set(layout::sys::kLastMode, 4);
    ASSERT_EQ(ModeFile::Save(image, path), PresetError::None);
}

TEST(CliShow, ListsAModeFileForPeople) {
    Scratch dir;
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

}  // namespace
}  // namespace orv

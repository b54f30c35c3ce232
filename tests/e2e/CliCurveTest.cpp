#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "CliProcess.h"
#include "ModeFileFolder.h"
#include "dsp/GridFrequencies.h"
#include "image/CurveModels.h"
#include "image/ParameterImage.h"
#include "image/ParameterNames.h"
#include "presets/AllModesFile.h"
#include "presets/ModeFile.h"

namespace orv {
namespace {

using orv::testing::ModeFileFolder;
using orv::testing::RunCli;
using ::testing::HasSubstr;

struct CsvCurve {
    std::string header;
    std::vector<std::string> hz;
    std::vector<double> db;
};

CsvCurve ParseCsv(const std::string& text) {
    CsvCurve c;
    std::istringstream in(text);
    std::getline(in, c.header);
    for (std::string line; std::getline(in, line);) {
        const auto comma = line.find(',');
        c.hz.push_back(line.substr(0, comma));
        c.db.push_back(std::strtod(line.c_str() + comma + 1, nullptr));
    }
    return c;
}

// The curve the GUI's graph would sum for a kind, from the file loaded as the GUI loads it.
std::vector<double> ModelCurve(const std::string& path, CurveKind kind) {
    ParameterImage image;
    image.LoadDefaults();
    CurveModels models(image);
    OfflinePresetLink offline;
    EXPECT_EQ(ModeFile::Load(image, path, offline), PresetError::None);
    std::vector<double> sum(kGridPoints, 0.0);
    CurveModel* model = models.Model(kind);
    for (int i = 0; i < model->GetSize(); ++i)
        for (std::size_t k = 0; k < kGridPoints; ++k) sum[k] += model->GetAt(i)->ResponseDb()[k];
    return sum;
}

TEST(CliCurve, PrintsTheCurveModelsSumAtEveryDisplayFrequency) {
    ModeFileFolder file{"orv-curve-"};
    file.Set("music-a.eq.5.type", "P");
    file.Set("music-a.eq.5.freq", "1000");
    file.Set("music-a.eq.5.gain", "6.0");
    file.Set("music-a.eq.12.type", "HS");
    file.Set("music-a.eq.12.gain", "-4.0");
    file.Set("music-a.hpf.slope", "24dBLink-Riley");
    file.Set("music-a.hpf.freq", "80.3");
    file.Set("scene", "Decode");
    file.Set("out-6.eq.2.type", "LS");
    file.Set("out-6.eq.2.gain", "3.0");
    file.Set("out-6.lpf.slope", "12dB Bessel");
    file.Set("out-6.lpf.freq", "5040");
    file.Set("music-a.deq.2.type", "P");
    file.Set("music-a.deq.2.gain", "-8.0");
    const std::string path = file.SaveMode("curve.dia");

    struct Case {
        std::string channel;
        CurveKind kind;
    };
    for (const Case& c : {Case{"music-a", CurveKind::MusicA}, Case{"out-6", CurveKind::Output6},
                          Case{"deq-a", CurveKind::DynamicEqA}, Case{"mic-b", CurveKind::MicB}}) {
        SCOPED_TRACE(c.channel);
        const auto r = RunCli({"curve", path, "--channel", c.channel});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const CsvCurve csv = ParseCsv(r.out);
        EXPECT_EQ(csv.header, "hz,db");
        ASSERT_EQ(csv.db.size(), kGridPoints);
        const std::vector<double> expected = ModelCurve(path, c.kind);
        for (std::size_t k = 0; k < kGridPoints; ++k) {
            EXPECT_EQ(std::strtod(csv.hz[k].c_str(), nullptr), kGridFreq[k]) << k;
            EXPECT_NEAR(csv.db[k], expected[k], 5e-7) << k;
        }
    }
    // The peak band sits on grid point 239 (1000 Hz) with all of its gain on top
    // of what the crossover and the shelf leave there.
    const CsvCurve music = ParseCsv(RunCli({"curve", path, "--channel", "music-a"}).out);
    EXPECT_EQ(music.hz[239], "1000");
    EXPECT_EQ(music.hz[0], "10");
    EXPECT_EQ(music.hz[419], "32000");
    EXPECT_GT(music.db[239], 5.0);
    EXPECT_LT(music.db[0], -40.0);  // far below the 80 Hz high-pass
}

TEST(CliCurve, RefusesWhatItCannotDraw) {
    ModeFileFolder file{"orv-curve-"};
    const std::string path = file.SaveMode("curve.dia");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    const std::string all = file / "all.dat";
    std::filesystem::copy_file(path, all);
    std::filesystem::resize_file(all, AllModesFile::kSize);
    const Case cases[] = {
        {{"curve", path}, 64, "curve needs --channel NAME"},
        {{"curve", path, "--channel", "out-8"}, 64, "unknown channel 'out-8' (one of music-a,"},
        {{"curve", "--channel", "mic-a"}, 64, "curve needs exactly one FILE"},
        {{"curve", all, "--channel", "mic-a"}, 3, "curve needs a mode file (.dia)"},
        {{"curve", file / "x.txt", "--channel", "mic-a"}, 3, "not a preset file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_THAT(r.err, HasSubstr(c.message));
        EXPECT_TRUE(r.out.empty());
    }
}

}  // namespace
}  // namespace orv

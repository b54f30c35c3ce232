// SPDX-License-Identifier: GPL-3.0-or-later
// The orv program's command line, run as a user runs it: --help and --version
// answer without a display (no window system reachable at all), and the
// options of the window system itself still pass through to it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CliProcess.h"

namespace orv {
namespace {

using orv::testing::BuildDir;
using orv::testing::ProcessResult;
using orv::testing::RunProgram;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// Runs the built orv binary with chosen arguments and checks its exit code, standard output and
// standard error. A test builds an Environment from this process's variables, hands its pointer
// list to RunProgram and examines the ProcessResult that comes back. The fixture looks for the
// binary before each test and skips when it is absent, so a build without the GUI does not fail
// here.
std::filesystem::path OrvPath() {
    return BuildDir() / "app" / "orv";
}

// This process's environment without the variables named in `removed`, with
// the NAME=value entries of `added`.
class Environment {
public:
    explicit Environment(const std::vector<std::string>& removed,
                         const std::vector<std::string>& added = {}) {
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            bool keep = true;
            // The '=' is part of the match and the match must start at position 0, so removing
            // DISPLAY drops "DISPLAY=:0" but leaves "WAYLAND_DISPLAY=..." alone.
            for (const std::string& name : removed) keep = keep && entry.rfind(name + "=", 0) != 0;
            if (keep) entries_.push_back(entry);
        }
        // Added entries are not checked against the kept ones, so a variable to be replaced must
        // also be named in removed, as QT_QPA_PLATFORM is for the offscreen run.
        entries_.insert(entries_.end(), added.begin(), added.end());
        // Pointers are taken only once entries_ has its final size; growing the vector later would
        // move the strings and leave them dangling.
        for (std::string& entry : entries_) pointers_.push_back(entry.data());
        // A null pointer ends the list, as in environ itself.
        pointers_.push_back(nullptr);
    }
    // The pointers lead into this object's own strings, so it must outlive the run that uses them.
    char* const* Get() const { return pointers_.data(); }

private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

const std::vector<std::string> kWindowSystem = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};

class OrvCommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(OrvPath())) GTEST_SKIP() << "orv is not built (no GUI)";
    }
};

TEST_F(OrvCommandLine, HelpAndVersionWorkWithoutADisplay) {
    const Environment headless(kWindowSystem);
    for (const char* option : {"--help", "-h", "--help-all"}) {
        SCOPED_TRACE(option);
        const ProcessResult r = RunProgram(OrvPath(), {option}, headless.Get());
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_THAT(r.out, HasSubstr("Usage:"));
        EXPECT_THAT(r.out, HasSubstr("--port <path>"));
        EXPECT_THAT(r.out, HasSubstr("--sim"));
        EXPECT_THAT(r.out, Not(HasSubstr("--screenshot"))) << "hidden options stay hidden";
        EXPECT_TRUE(r.err.empty()) << r.err;
    }
    for (const char* option : {"--version", "-v"}) {
        SCOPED_TRACE(option);
        const ProcessResult r = RunProgram(OrvPath(), {option}, headless.Get());
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // MatchesRegex must match the whole output: "Orv 1.2" or "Orv 1.2.3" with one newline
        // passes, while "Orv 1" or a second line fails.
        EXPECT_THAT(r.out, MatchesRegex("Orv [0-9]+\\.[0-9]+(\\.[0-9]+)*\n"));
        EXPECT_TRUE(r.err.empty()) << r.err;
    }
}

TEST_F(OrvCommandLine, WindowSystemOptionsPassAndWrongOptionsAreReported) {
    const Environment headless(kWindowSystem);
    // Qt's own -platform is taken out before orv reads the rest.
    const ProcessResult help =
        RunProgram(OrvPath(), {"-platform", "offscreen", "--help"}, headless.Get());
    ASSERT_EQ(help.exitCode, 0) << help.err;
    EXPECT_THAT(help.out, HasSubstr("--port <path>"));

    // Qt's offscreen platform needs no display, so a failure in the cases below comes from the
    // arguments.
    const Environment offscreen(kWindowSystem, {"QT_QPA_PLATFORM=offscreen"});
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // The errors are matched as substrings, so a text may stop mid-sentence. Tab 10 is the first
    // number past the accepted 0..9.
    const Case cases[] = {
        {{"--frobnicate"}, "Unknown option 'frobnicate'"},
        {{"stray"}, "unexpected argument: stray"},
        {{"--port"}, "Missing value after '--port'"},
        {{"--screenshot-after", "soon"}, "--screenshot-after needs a number of milliseconds"},
        {{"--tab", "10"}, "--tab needs a tab number 0..9"},
        {{"--output-graph", "chain=echo-a"}, "--output-graph takes magnitude, phase or"},
        {{"--output-graph", "sum=out-0+out-8"}, "--output-graph takes magnitude, phase or"},
        {{"--output-graph", "phase,wobble"}, "--output-graph takes magnitude, phase or"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        const ProcessResult r = RunProgram(OrvPath(), c.args, offscreen.Get());
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_THAT(r.err, HasSubstr(c.error));
        EXPECT_THAT(r.err, HasSubstr("Try 'orv --help'."));
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

}  // namespace
}  // namespace orv

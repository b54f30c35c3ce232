// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CliProcess.h"

namespace orv {
namespace {

using orv::testing::RunCli;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Runs orv-cli with command lines that are settled before a command does real work, and checks
// where the answer goes: help and version to standard output with exit code 0, usage mistakes to
// standard error with 64. Each call is a process of its own and no files are created, so names
// such as a.dia are mere arguments.
TEST(CliDispatch, VersionAndHelp) {
    const auto version = RunCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_THAT(version.out, StartsWith("orv-cli "));
    EXPECT_TRUE(version.err.empty());

    const auto help = RunCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.out, HasSubstr("Usage: orv-cli COMMAND"));
    EXPECT_THAT(help.out, HasSubstr("show FILE [--json]"));
}

// The missing file and the unknown option would each be an error alone; a help flag after them
// must still win, in its long and short form.
TEST(CliDispatch, CommandHelpWinsOverTheRestOfTheLine) {
    for (auto args : std::vector<std::vector<std::string>>{
             {"show", "--help"}, {"show", "missing.dia", "--help"}, {"show", "--bogus", "-h"}}) {
        const auto r = RunCli(args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_THAT(r.out, StartsWith("Usage: orv-cli show FILE"));
    }
}

TEST(CliDispatch, UsageErrorsExitWith64AndSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // An option after --trace is not taken as its FILE, so "--trace --port" counts as a missing
    // name, just like the empty "--trace=". The last row mixes both spellings to show that they
    // count as the same option.
    const Case cases[] = {
        {{}, "no command given"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--version", "extra"}, "'--version' takes no arguments"},
        {{"show"}, "usage: orv-cli show FILE"},
        {{"show", "a.dia", "b.dia"}, "usage: orv-cli show FILE"},
        {{"show", "a.dia", "--color"}, "unknown option '--color'"},
        {{"show", "a.dia", "--json=yes"}, "option '--json' takes no value"},
        {{"show", "a.dia", "--trace"}, "--trace needs a FILE"},
        {{"--trace", "--port", "p", "pull", "a.dia"}, "--trace needs a FILE"},
        {{"--trace=", "show", "a.dia"}, "--trace needs a FILE"},
        {{"--trace", "a.txt", "show", "a.dia", "--trace=b.txt"}, "--trace given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 64);
        EXPECT_THAT(r.err, HasSubstr(c.message));
        EXPECT_TRUE(r.out.empty());
    }
}

// The link's --strict-pacing belongs to no command: it is taken before the
// command or among its arguments, and a command that never connects ignores it.
TEST(CliDispatch, StrictPacingIsTakenBeforeOrAfterTheCommand) {
    for (auto args : std::vector<std::vector<std::string>>{
             {"--strict-pacing", "show", "orv-no-such-file.dia"},
             {"show", "orv-no-such-file.dia", "--strict-pacing"}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const auto r = RunCli(args);
        // The file does not exist, so the command fails, but not as a usage error. Its name in the
        // message shows that show got as far as the file and did not take the flag for a command
        // or a FILE.
        EXPECT_NE(r.exitCode, 64) << r.err;
        EXPECT_THAT(r.err, HasSubstr("orv-no-such-file.dia"));
    }
}

}  // namespace
}  // namespace orv

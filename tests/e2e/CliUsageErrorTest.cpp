// SPDX-License-Identifier: GPL-3.0-or-later
// Every usage mistake of every orv-cli command exits 64 before anything is
// read or connected, with a one-line reason and the command's usage on
// standard error and nothing on standard output.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "CliProcess.h"

namespace orv {
namespace {

using orv::testing::RunCli;
using ::testing::HasSubstr;

TEST(CliUsageErrors, EveryCommandExits64WithAReasonAndItsUsage) {
    struct Case {
        std::vector<std::string> args;
        std::string reason;
    };
    const Case cases[] = {
        {{"ports", "extra"}, "ports takes no arguments"},
        {{"ports", "--json"}, "unknown option '--json'"},
        {{"pull"}, "pull needs exactly one OUT"},
        {{"pull", "--port"}, "option '--port' needs a value"},
        {{"pull", "-p", "x.dat"}, "unknown option '-p'"},
        {{"push", "a.dat", "b.dat"}, "push needs exactly one IN"},
        {{"push", "--port=/dev/null", "--force", "a.dat"}, "unknown option '--force'"},
        {{"show"}, "show needs exactly one FILE"},
        {{"show", "a.dia", "--json", "--json"}, "option '--json' given twice"},
        {{"show", "a.dia", "--json=no"}, "option '--json' takes no value"},
        {{"curve", "a.dia"}, "curve needs --channel NAME"},
        {{"curve", "a.dia", "--channel", "music-a", "--channel", "mic-a"},
         "option '--channel' given twice"},
        {{"names", "a", "b"}, "names takes at most one PREFIX"},
        {{"get"}, "get needs at least one NAME"},
        {{"get", "a.dia", "--port", "/dev/null", "master.music"},
         "--port and a FILE do not go together"},
        {{"set"}, "set needs at least one NAME=VALUE"},
        {{"set", "a.dia", "--color=red", "master.music=3"}, "unknown option '--color'"},
        {{"volume", "music"}, "volume needs a CHANNEL and a LEVEL"},
        {{"volume", "bass", "3"}, "unknown channel 'bass'"},
        {{"mute", "music"}, "mute needs a CHANNEL and on or off"},
        {{"mute", "out-9", "on"}, "unknown channel 'out-9'"},
        {{"mute", "music", "maybe"}, "'maybe' is neither on nor off"},
        {{"recall"}, "recall needs one mode N"},
        {{"store", "3"}, "store needs a mode N and a NAME"},
        {{"import-eq", "a.dia", "--channel", "music-a"}, "import-eq needs a FILE and a TEXT file"},
        {{"import-eq", "a.dia", "eq.txt"}, "import-eq needs --channel NAME"},
        {{"export-eq", "a.dia"}, "export-eq needs --channel NAME"},
        {{"export-eq", "a.dia", "--channel", "music-a", "--format"},
         "option '--format' needs a value"},
        {{"diff", "a.dia"}, "diff needs exactly A and B"},
        {{"diff", "a.dia", "b.dia", "--section", "bass"}, "unknown section 'bass'"},
        {{"diff", "a.dia", "b.dia", "--port", "/dev/null"}, "--port goes with a side named device"},
        {{"apply", "a.dia"}, "apply needs --only PATTERN"},
        {{"apply", "--only", "master.*"}, "apply needs a SOURCE"},
        {{"apply", "a.dia", "--only", "master.*", "--into", "b.dia", "--into", "c.dia"},
         "option '--into' given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const auto r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, 64);
        EXPECT_THAT(r.err, HasSubstr("orv-cli: " + c.reason));
        EXPECT_THAT(r.err, HasSubstr("usage: orv-cli " + c.args.front()));
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

}  // namespace
}  // namespace orv

// orv-cli against a processor that misbehaves (orv-sim's faults on a
// pseudo-terminal): every command ends by itself, with exit code 1 when the
// processor never answered properly, and a reply that is merely slow is taken
// once instead of being asked for again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "CliProcess.h"
#include "SimProgram.h"
#include "link/CommandCode.h"

namespace orv {
namespace {

using namespace orv::testing;
using ::testing::HasSubstr;

// Only a guard: a command that hangs is killed and reported instead of
// holding the test run. Every case below ends long before it.
constexpr std::chrono::milliseconds kMustEndWithin{60000};

class CliHostileProcessor : public ::testing::Test {
protected:
    TestFolder folder{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    ScopedEnvironment fast{"ORV_PACING_SCALE", "10"};
};

TEST_F(CliHostileProcessor, AnswersThatNeverMakeAFrameEndTheCommandWithExit1) {
    struct Case {
        std::string name;
        std::vector<std::string> sim;
    };
    const Case cases[] = {
        // Longer than any frame buffer, from the eleventh frame (a name read) on.
        {"overlong answers", {"--fault", "overlong", "--fault-after", "10"}},
        // In 3-byte chunks 1 ms apart: the current mode takes about a second
        // to arrive whole, far past the (scaled) reply time-out.
        {"answers split into small chunks", {"--fault", "split"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimProgram sim(c.sim);
        ASSERT_FALSE(sim.Path().empty());
        const auto r =
            RunCliWithin(kMustEndWithin, {"set", "--port", sim.Path(), "music-a.eq.3.gain=-3"});
        EXPECT_FALSE(r.timedOut) << "orv-cli kept resending";
        EXPECT_EQ(r.exitCode, 1) << r.err;
    }
}

TEST_F(CliHostileProcessor, RepliesStillArrivingAreWaitedForAndNotAskedAgain) {
    // The real pacing, whose reply time-out these answers stay inside.
    ScopedEnvironment real{"ORV_PACING_SCALE", nullptr};
    struct Case {
        std::string name;
        std::vector<std::string> sim;
    };
    const Case cases[] = {
        // Every answer in 3-byte chunks: the current mode takes about a second.
        {"answers split into small chunks", {"--fault", "split"}},
        // The first name reply one byte every 40 ms, over a second in all.
        {"a name reply trickling in",
         {"--fault", "split", "--fault-code", std::to_string(CmdReadName), "--fault-times", "1",
          "--chunk-size", "1", "--chunk-gap-ms", "40"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = c.sim;
        args.insert(args.end(), {"--frames", (folder / "frames.log").string()});
        SimProgram sim(args);
        ASSERT_FALSE(sim.Path().empty());
        const auto r =
            RunCliWithin(kMustEndWithin, {"get", "--port", sim.Path(), "music-a.eq.3.gain"});
        EXPECT_FALSE(r.timedOut) << "orv-cli kept resending";
        EXPECT_EQ(r.exitCode, 0) << r.err;
        ASSERT_EQ(sim.Stop(), 0);
        // The read-back asks for every name, the system block and the
        // current mode exactly once.
        std::map<std::pair<int, int>, int> reads;
        for (const LoggedFrame& f : ReadFrameLog(folder / "frames.log"))
            if (f.code == CmdReadName || f.code == CmdReadSystem || f.code == CmdReadMode)
                ++reads[{f.code, f.index}];
        EXPECT_EQ(reads.size(), 24u);
        for (const auto& [read, times] : reads)
            EXPECT_EQ(times, 1) << "code " << read.first << " index " << read.second;
    }
}

}  // namespace
}  // namespace orv

// The package's post-install script, run as dpkg runs it, against a udevadm
// of the test's own (or none): it reloads udev's rules and applies them to the
// USB bridge only where udev answers, and never fails the installation where
// udev is missing or refuses (a chroot, a container, an image being built).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/CliProcess.h"
#include "support/ScratchFolder.h"

namespace orv {
namespace {

using orv::testing::ProcessResult;
using orv::testing::RunProgram;
using orv::testing::ScratchFolder;
using orv::testing::Slurp;

const std::filesystem::path kPostInstall =
    std::filesystem::path(ORV_SOURCE_DIR) / "packaging" / "postinst";

enum class Udevadm { Missing, Refuses, Answers };

// Writes a udevadm into `bin` that records each call's arguments, one line
// each, in `log`; its "control" exits with 1 when udev refuses.
void WriteUdevadm(const std::filesystem::path& bin, const std::filesystem::path& log,
                  Udevadm kind) {
    std::filesystem::create_directories(bin);
    const std::filesystem::path program = bin / "udevadm";
    std::ofstream(program) << "#!/bin/sh\n"
                           << "echo \"$*\" >> '" << log.string() << "'\n"
                           << "[ \"$1\" = control ] && exit " << (kind == Udevadm::Refuses ? 1 : 0)
                           << "\n"
                           << "exit 0\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
}

TEST(PostInstallScript, ReloadsUdevWhereItAnswersAndNeverFails) {
    const std::vector<std::string> reloadAndTrigger = {
        "control --reload-rules",
        "trigger --subsystem-match=hidraw",
        "trigger --subsystem-match=usb --attr-match=idVendor=1a86 --attr-match=idProduct=e010",
    };
    struct Case {
        const char* what;
        Udevadm udevadm;
        const char* action;  // dpkg's first argument
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"installed with udev running", Udevadm::Answers, "configure", reloadAndTrigger},
        {"no udevadm at all", Udevadm::Missing, "configure", {}},
        {"udev not running: no trigger", Udevadm::Refuses, "configure", {"control --reload-rules"}},
        {"an upgrade rolled back", Udevadm::Answers, "abort-upgrade", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScratchFolder scratch("orv-postinst-");
        ASSERT_TRUE(scratch.Made());
        const std::filesystem::path bin = scratch / "bin";
        const std::filesystem::path log = scratch / "udevadm.log";
        if (c.udevadm == Udevadm::Missing)
            std::filesystem::create_directories(bin);
        else
            WriteUdevadm(bin, log, c.udevadm);

        // Only the test's bin folder is on the path, so no udevadm of this
        // machine is ever reached.
        std::string path = "PATH=" + bin.string();
        char* const environment[] = {path.data(), nullptr};
        const ProcessResult r =
            RunProgram("/bin/sh", {kPostInstall.string(), c.action}, environment);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");

        std::vector<std::string> calls;
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) calls.push_back(line);
        EXPECT_EQ(calls, c.calls);
    }
}

}  // namespace
}  // namespace orv

// SPDX-License-Identifier: GPL-3.0-or-later
//
// The package's maintainer scripts, run as dpkg runs them, against a udevadm
// of the test's own (or none): after an install the post-install script
// reloads udev's rules and applies them to the USB bridge, after a removal the
// post-removal script reloads them so the bridge's rule is forgotten; both act
// only where udev answers and never fail the installation or removal where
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

const std::filesystem::path kPackaging = std::filesystem::path(ORV_SOURCE_DIR) / "packaging";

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

TEST(MaintainerScripts, ReloadUdevWhereItAnswersAndNeverFail) {
    const std::vector<std::string> reloadAndTrigger = {
        "control --reload-rules",
        "trigger --subsystem-match=hidraw",
        "trigger --subsystem-match=usb --attr-match=idVendor=1a86 --attr-match=idProduct=e010",
    };
    const std::vector<std::string> reload = {"control --reload-rules"};
    struct Case {
        const char* what;
        const char* script;
        Udevadm udevadm;
        const char* action;  // dpkg's first argument
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"installed with udev running", "postinst", Udevadm::Answers, "configure",
         reloadAndTrigger},
        {"installed, no udevadm at all", "postinst", Udevadm::Missing, "configure", {}},
        {"installed, udev not running: no trigger", "postinst", Udevadm::Refuses, "configure",
         reload},
        {"an upgrade rolled back", "postinst", Udevadm::Answers, "abort-upgrade", {}},
        {"removed with udev running", "postrm", Udevadm::Answers, "remove", reload},
        {"purged with udev running", "postrm", Udevadm::Answers, "purge", reload},
        {"an install rolled back", "postrm", Udevadm::Answers, "abort-install", reload},
        {"removed, no udevadm at all", "postrm", Udevadm::Missing, "remove", {}},
        {"removed, udev not running", "postrm", Udevadm::Refuses, "remove", reload},
        // The new version's post-install script reloads after an upgrade.
        {"the old version's files replaced", "postrm", Udevadm::Answers, "upgrade", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScratchFolder scratch("orv-maintainer-script-");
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
            RunProgram("/bin/sh", {(kPackaging / c.script).string(), c.action}, environment);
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

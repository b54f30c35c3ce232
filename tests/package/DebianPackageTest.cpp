// The Debian package as an installer gets it: cpack writes it into a folder of
// this test's own (never the build folder's package output, which other runs
// may be writing), dpkg-deb unpacks it into a scratch root, and that root
// holds exactly what an installed Orv needs, in the folders the system looks
// in, and its programs run from there.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "e2e/CliProcess.h"
#include "support/ScratchFolder.h"

namespace orv {
namespace {

namespace fs = std::filesystem;
using orv::testing::BuildDir;
using orv::testing::ProcessResult;
using orv::testing::RunProgram;
using orv::testing::ScratchFolder;
using orv::testing::Slurp;
using ::testing::HasSubstr;

const std::string kVersion = ORV_VERSION;
const std::string kAppId = "io.github.orv.Orv";
const std::vector<int> kIconSizes = {16, 24, 32, 48, 64, 128, 256};

// A bound that only turns a hang into a failure.
constexpr std::chrono::minutes kToolLimit{4};

// A program of the system's, looked for where Debian keeps them (tests run
// with whatever PATH the caller had).
fs::path SystemProgram(const std::string& program) {
    for (const char* dir : {"/usr/bin", "/bin", "/usr/sbin", "/sbin"})
        if (fs::exists(fs::path(dir) / program)) return fs::path(dir) / program;
    return {};
}

// Runs a system program; standard input is /dev/null.
ProcessResult RunTool(const std::string& program, const std::vector<std::string>& args) {
    return RunProgram(SystemProgram(program), args, environ, kToolLimit);
}

// The regular files under `root`, as paths relative to it.
std::set<std::string> FilesUnder(const fs::path& root) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
    return files;
}

bool Executable(const fs::path& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 && (info.st_mode & S_IXOTH);
}

// Width and height from a PNG's header chunk; {0, 0} when it is no PNG.
std::pair<std::uint32_t, std::uint32_t> PngSize(const fs::path& file) {
    const std::string bytes = Slurp(file);
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
    const auto word = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {word(16), word(20)};
}

// The value of `key=` in a desktop entry's text.
std::string DesktopKey(const std::string& entry, const std::string& key) {
    std::smatch m;
    const std::regex line("(^|\n)" + key + "=([^\n]*)");
    return std::regex_search(entry, m, line) ? m[2].str() : std::string();
}

// This process's environment without the library path, with the offscreen
// platform, so the installed programs find nothing of the build and no display.
class InstalledEnvironment {
public:
    InstalledEnvironment() {
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("LD_LIBRARY_PATH=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0)
                entries_.push_back(entry);
        }
        entries_.push_back("QT_QPA_PLATFORM=offscreen");
        for (std::string& entry : entries_) pointers_.push_back(entry.data());
        pointers_.push_back(nullptr);
    }
    char* const* Get() const { return pointers_.data(); }

private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

class DebianPackage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch_.Made());
        const ProcessResult built =
            RunProgram(ORV_CPACK_COMMAND,
                       {"--config", (BuildDir() / "CPackConfig.cmake").string(), "-B",
                        (scratch_ / "out").string()},
                       environ, kToolLimit);
        ASSERT_EQ(built.exitCode, 0) << built.out << built.err;

        const std::string architecture = RunTool("dpkg", {"--print-architecture"}).out;
        ASSERT_FALSE(architecture.empty());
        package_ =
            scratch_ / "out" /
            ("orv_" + kVersion + "_" + architecture.substr(0, architecture.find('\n')) + ".deb");
        ASSERT_TRUE(fs::exists(package_)) << "cpack said:\n" << built.out;

        const ProcessResult unpacked =
            RunTool("dpkg-deb", {"-x", package_.string(), root_.string()});
        ASSERT_EQ(unpacked.exitCode, 0) << unpacked.err;
        const ProcessResult control =
            RunTool("dpkg-deb", {"-e", package_.string(), (scratch_ / "control").string()});
        ASSERT_EQ(control.exitCode, 0) << control.err;
    }

    std::string Field(const std::string& name) const {
        const ProcessResult r = RunTool("dpkg-deb", {"-f", package_.string(), name});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out.substr(0, r.out.find('\n'));
    }

    void ExpectContents() const;
    void ExpectControl() const;
    void ExpectProgramsRun() const;

    ScratchFolder scratch_{"orv-package-"};
    const fs::path root_ = scratch_ / "root";
    fs::path package_;
};

// The package holds exactly what an installed Orv needs, in the folders the
// system looks in.
void DebianPackage::ExpectContents() const {
    std::set<std::string> expected = {
        "usr/bin/orv",
        "usr/bin/orv-cli",
        "usr/bin/orv-sim",
        "usr/share/applications/" + kAppId + ".desktop",
        "usr/share/metainfo/" + kAppId + ".metainfo.xml",
        "usr/lib/udev/rules.d/70-orv-usb-bridge.rules",
        "usr/share/man/man1/orv.1.gz",
        "usr/share/man/man1/orv-cli.1.gz",
        "usr/share/man/man1/orv-sim.1.gz",
    };
    for (int size : kIconSizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        expected.insert("usr/share/icons/hicolor/" + folder + "/apps/orv.png");
    }
    EXPECT_EQ(FilesUnder(root_), expected) << "nothing missing, nothing else";

    for (const char* program : {"orv", "orv-cli", "orv-sim"})
        EXPECT_TRUE(Executable(root_ / "usr/bin" / program)) << program;
    for (int size : kIconSizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const auto [width, height] =
            PngSize(root_ / "usr/share/icons/hicolor" / folder / "apps/orv.png");
        EXPECT_EQ(width, static_cast<std::uint32_t>(size)) << folder;
        EXPECT_EQ(height, static_cast<std::uint32_t>(size)) << folder;
    }

    // The desktop entry starts an installed program with an installed icon,
    // and the metainfo names that entry and this version.
    const std::string entry = Slurp(root_ / "usr/share/applications" / (kAppId + ".desktop"));
    EXPECT_TRUE(fs::exists(root_ / "usr/bin" / DesktopKey(entry, "Exec"))) << entry;
    EXPECT_TRUE(fs::exists(root_ / "usr/share/icons/hicolor/48x48/apps" /
                           (DesktopKey(entry, "Icon") + ".png")))
        << entry;
    const std::string metainfo = Slurp(root_ / "usr/share/metainfo" / (kAppId + ".metainfo.xml"));
    EXPECT_THAT(metainfo, HasSubstr("<id>" + kAppId + "</id>"));
    EXPECT_THAT(metainfo, HasSubstr("<launchable type=\"desktop-id\">" + kAppId + ".desktop<"));
    EXPECT_THAT(metainfo, HasSubstr("<release version=\"" + kVersion + "\""))
        << "the metainfo's releases name this version";

    // The rule matches the bridge alone and gives the seat's user access.
    const std::string rule = Slurp(root_ / "usr/lib/udev/rules.d/70-orv-usb-bridge.rules");
    for (const std::string& line :
         {std::string("KERNEL==\"hidraw*\""), std::string("SUBSYSTEM==\"usb\"")}) {
        SCOPED_TRACE(line);
        const std::size_t at = rule.find("\n" + line);
        ASSERT_NE(at, std::string::npos);
        const std::string text = rule.substr(at + 1, rule.find('\n', at + 1) - at - 1);
        EXPECT_THAT(text, HasSubstr("{idVendor}==\"1a86\""));
        EXPECT_THAT(text, HasSubstr("{idProduct}==\"e010\""));
        EXPECT_THAT(text, HasSubstr("MODE=\"0660\""));
        EXPECT_THAT(text, HasSubstr("TAG+=\"uaccess\""));
    }

    // Each man page was written from its program's help.
    const struct {
        const char* page;
        const char* title;
        const char* option;
    } pages[] = {
        {"orv.1.gz", ".TH ORV \"1\"", "\\-\\-port"},
        {"orv-cli.1.gz", ".TH ORV-CLI \"1\"", "export\\-eq"},
        {"orv-sim.1.gz", ".TH ORV-SIM \"1\"", "\\-\\-fault"},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        const ProcessResult text =
            RunTool("gzip", {"-dc", (root_ / "usr/share/man/man1" / p.page).string()});
        ASSERT_EQ(text.exitCode, 0) << text.err;
        EXPECT_THAT(text.out, HasSubstr(p.title));
        EXPECT_THAT(text.out, HasSubstr(kVersion));
        EXPECT_THAT(text.out, HasSubstr(p.option));
    }
}

// Its control part names the libraries the programs need and runs the
// post-install script that reloads udev.
void DebianPackage::ExpectControl() const {
    EXPECT_EQ(Field("Package"), "orv");
    EXPECT_EQ(Field("Version"), kVersion);
    const std::string depends = Field("Depends");
    for (const char* library :
         {"libqt6widgets6", "libhidapi-hidraw0", "libserialport0", "libusb-1.0-0", "libstdc++6"})
        EXPECT_THAT(depends, HasSubstr(library));

    const fs::path postinst = scratch_ / "control" / "postinst";
    EXPECT_TRUE(Executable(postinst));
    EXPECT_EQ(Slurp(postinst), Slurp(fs::path(ORV_SOURCE_DIR) / "packaging/postinst"));
}

// The programs run from the unpacked root, with nothing of the build.
void DebianPackage::ExpectProgramsRun() const {
    const InstalledEnvironment environment;
    const fs::path bin = root_ / "usr/bin";
    struct Case {
        const char* program;
        std::vector<std::string> args;
        std::string out;  // the whole output, or a part of it with `part`
        bool part;
    };
    const Case cases[] = {
        {"orv-cli", {"--version"}, "orv-cli " + kVersion + "\n", false},
        {"orv", {"--version"}, "Orv " + kVersion + "\n", false},
        {"orv", {"--help"}, "--port <path>", true},
        {"orv-sim", {"--help"}, "Usage: orv-sim", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.args.front());
        const ProcessResult r = RunProgram(bin / c.program, c.args, environment.Get(), kToolLimit);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        if (c.part)
            EXPECT_THAT(r.out, HasSubstr(c.out));
        else
            EXPECT_EQ(r.out, c.out);
    }
}

// One test, so the package is built once: under ctest every test is a
// process of its own.
TEST_F(DebianPackage, UnpackedIntoARootHoldsOrvAndRunsIt) {
    {
        SCOPED_TRACE("contents");
        ExpectContents();
    }
    {
        SCOPED_TRACE("control");
        ExpectControl();
    }
    {
        SCOPED_TRACE("programs");
        ExpectProgramsRun();
    }
}

}  // namespace
}  // namespace orv

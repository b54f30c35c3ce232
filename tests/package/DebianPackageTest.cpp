// SPDX-License-Identifier: GPL-3.0-or-later
//
// The Debian package as an installer gets it: cpack writes it into a folder of
// this test's own (never the build folder's package output, which other runs
// may be writing), dpkg-deb unpacks it into a scratch root, and that root
// holds exactly what an installed Orv needs, in the folders the system looks
// in, and its programs run from there. The programs' debug information is in
// the debug package beside it, and Debian's own checker finds nothing to say
// about either but what the README lists.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <regex>
#include <sstream>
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
using ::testing::Not;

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
        debugPackage_ = scratch_ / "out" /
                        ("orv-dbgsym_" + kVersion + "_" +
                         architecture.substr(0, architecture.find('\n')) + ".ddeb");
        ASSERT_TRUE(fs::exists(debugPackage_)) << "cpack said:\n" << built.out;

        const ProcessResult unpacked =
            RunTool("dpkg-deb", {"-x", package_.string(), root_.string()});
        ASSERT_EQ(unpacked.exitCode, 0) << unpacked.err;
        const ProcessResult control =
            RunTool("dpkg-deb", {"-e", package_.string(), (scratch_ / "control").string()});
        ASSERT_EQ(control.exitCode, 0) << control.err;
        const ProcessResult debug =
            RunTool("dpkg-deb", {"-x", debugPackage_.string(), debugRoot_.string()});
        ASSERT_EQ(debug.exitCode, 0) << debug.err;
    }

    std::string Field(const std::string& name) const {
        const ProcessResult r = RunTool("dpkg-deb", {"-f", package_.string(), name});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out.substr(0, r.out.find('\n'));
    }

    void ExpectContents() const;
    void ExpectLicenceAndHistory() const;
    void ExpectControl() const;
    void ExpectDebugInformationApart() const;
    void ExpectHardened() const;
    void ExpectCheckerSilent() const;
    void ExpectProgramsRun() const;

    ScratchFolder scratch_{"orv-package-"};
    const fs::path root_ = scratch_ / "root";
    const fs::path debugRoot_ = scratch_ / "debug-root";
    fs::path package_;
    fs::path debugPackage_;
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
        "usr/share/man/man1/orv-cli-agent.1.gz",
        "usr/share/man/man1/orv-sim.1.gz",
        "usr/lib/systemd/system/orv-agent@.service",
        "usr/share/doc/orv/copyright",
        "usr/share/doc/orv/changelog.gz",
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
    // Words a desktop's search finds Orv by, in English and in Chinese.
    EXPECT_THAT(DesktopKey(entry, "Keywords"), HasSubstr("equalizer;"));
    EXPECT_THAT(DesktopKey(entry, "Keywords\\[zh_CN\\]"), HasSubstr("均衡器;"));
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
        {"orv-cli-agent.1.gz", ".TH ORV-CLI-AGENT \"1\"", "\\-\\-password\\-file"},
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

    for (const char* script : {"postinst", "postrm"}) {
        SCOPED_TRACE(script);
        const fs::path installed = scratch_ / "control" / script;
        EXPECT_TRUE(Executable(installed));
        EXPECT_EQ(Slurp(installed), Slurp(fs::path(ORV_SOURCE_DIR) / "packaging" / script));
    }
}

// The copyright file is machine-readable and gives the licence with the path
// of its text on Debian; the changelog's latest entry is this version.
void DebianPackage::ExpectLicenceAndHistory() const {
    const fs::path doc = root_ / "usr/share/doc/orv";
    const std::string copyright = Slurp(doc / "copyright");
    EXPECT_EQ(copyright.rfind("Format: "
                              "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n",
                              0),
              0u)
        << copyright;
    EXPECT_THAT(copyright, HasSubstr("\nFiles: *\n"));
    EXPECT_THAT(copyright, HasSubstr("\nLicense: GPL-3+\n"));
    EXPECT_THAT(copyright, HasSubstr("/usr/share/common-licenses/GPL-3"));
    // The licence text in the source tree is that of Debian's copy.
    EXPECT_EQ(Slurp(fs::path(ORV_SOURCE_DIR) / "COPYING"),
              Slurp("/usr/share/common-licenses/GPL-3"));

    const ProcessResult changelog = RunTool("gzip", {"-dc", (doc / "changelog.gz").string()});
    ASSERT_EQ(changelog.exitCode, 0) << changelog.err;
    EXPECT_EQ(changelog.out.substr(0, changelog.out.find('\n')),
              "orv (" + kVersion + ") unstable; urgency=medium");
    EXPECT_EQ(changelog.out, Slurp(fs::path(ORV_SOURCE_DIR) / "packaging/changelog"));
}

// Each program is stripped (no debug sections, none of the compiler's notes)
// and names its debug file, which the debug package holds under the program's
// build id, where debuggers look.
void DebianPackage::ExpectDebugInformationApart() const {
    std::set<std::string> expected;
    for (const char* program : {"orv", "orv-cli", "orv-sim"}) {
        SCOPED_TRACE(program);
        const std::string path = (root_ / "usr/bin" / program).string();
        const ProcessResult sections = RunTool("readelf", {"-S", "-W", path});
        ASSERT_EQ(sections.exitCode, 0) << sections.err;
        EXPECT_THAT(sections.out, Not(HasSubstr(" .debug_"))) << "stripped";
        EXPECT_THAT(sections.out, Not(HasSubstr(" .symtab "))) << "stripped";
        EXPECT_THAT(sections.out, Not(HasSubstr(" .comment "))) << "the compiler's notes gone";
        EXPECT_THAT(sections.out, HasSubstr(" .gnu_debuglink "));

        const ProcessResult notes = RunTool("readelf", {"-n", path});
        std::smatch id;
        const std::regex buildId("Build ID: ([0-9a-f]{2})([0-9a-f]+)");
        ASSERT_TRUE(std::regex_search(notes.out, id, buildId)) << notes.out;
        const std::string debugFile =
            "usr/lib/debug/.build-id/" + id[1].str() + "/" + id[2].str() + ".debug";
        expected.insert(debugFile);

        const ProcessResult debugSections =
            RunTool("readelf", {"-S", "-W", (debugRoot_ / debugFile).string()});
        EXPECT_THAT(debugSections.out, HasSubstr(" .debug_info ")) << debugFile;
    }
    expected.insert("usr/share/doc/orv-dbgsym");  // the link to the main package's folder
    EXPECT_EQ(FilesUnder(debugRoot_), expected);
    EXPECT_EQ(fs::read_symlink(debugRoot_ / "usr/share/doc/orv-dbgsym"), "orv");
}

// Each program carries the marks of the hardening flags Debian builds with.
void DebianPackage::ExpectHardened() const {
    struct Mark {
        const char* flag;
        const char* readelfOption;
        const char* shows;
    };
    const Mark marks[] = {
        {"-pie (position-independent executable)", "-h", "DYN (Position-Independent Executable"},
        {"-z relro", "-l", "GNU_RELRO"},
        {"-z now", "-d", "BIND_NOW"},
        {"-fstack-protector-strong", "--dyn-syms", "__stack_chk_fail@"},
        // Checked variants of the string and print functions the program calls.
        {"-D_FORTIFY_SOURCE=2", "--dyn-syms", "printf_chk@"},
    };
    for (const char* program : {"orv", "orv-cli", "orv-sim"}) {
        const std::string path = (root_ / "usr/bin" / program).string();
        for (const Mark& m : marks) {
            SCOPED_TRACE(std::string(program) + ": " + m.flag);
            const ProcessResult r = RunTool("readelf", {"-W", m.readelfOption, path});
            ASSERT_EQ(r.exitCode, 0) << r.err;
            EXPECT_THAT(r.out, HasSubstr(m.shows));
        }
    }
}

// One hint of lintian's: its line as printed, e.g.
// "I: orv: desktop-entry-lacks-keywords-entry [usr/share/applications/...]".
struct LintianHint {
    std::string package;
    std::string tag;
    std::string context;  // the words after the tag
};

std::vector<LintianHint> LintianHints(const std::string& out) {
    std::vector<LintianHint> hints;
    const std::regex line("^[EWIPXCON]: ([^: ]+)(?: [^:]+)?: ([a-z0-9][a-z0-9.+-]*) ?(.*)$");
    std::istringstream in(out);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (std::regex_match(text, m, line))
            hints.push_back({m[1].str(), m[2].str(), m[3].str()});
        else
            hints.push_back({"?", text, ""});
    }
    return hints;
}

// Whether `word` occurs as a whole word, in any case, in one of the source
// tree's C++ files.
bool InSources(const std::string& word) {
    std::string wanted = word;
    std::transform(wanted.begin(), wanted.end(), wanted.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto isWordChar = [](unsigned char c) { return std::isalnum(c) || c == '_'; };
    const fs::path source = ORV_SOURCE_DIR;
    for (auto it = fs::recursive_directory_iterator(source); it != fs::end(it); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name.rfind("build", 0) == 0 || name.front() == '.')) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string ext = it->path().extension().string();
        if (!it->is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::string text = Slurp(it->path());
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (std::size_t at = text.find(wanted); at != std::string::npos;
             at = text.find(wanted, at + 1)) {
            const bool startsWord = at == 0 || !isWordChar(text[at - 1]);
            const std::size_t end = at + wanted.size();
            const bool endsWord = end == text.size() || !isWordChar(text[end]);
            if (startsWord && endsWord) return true;
        }
    }
    return false;
}

// lintian, with every level of hint it has (pedantic, informational and
// experimental ones included), says nothing of either package but what the
// README lists, for the reasons given there.
void DebianPackage::ExpectCheckerSilent() const {
    const fs::path lintian = SystemProgram("lintian");
    ASSERT_FALSE(lintian.empty()) << "lintian is missing: run scripts/install-deps";
    // Its own warning about being run as root goes to the error output, which
    // is not read.
    const ProcessResult r =
        RunProgram(lintian,
                   {"--pedantic", "--display-info", "--display-experimental", "--no-cfg",
                    package_.string(), debugPackage_.string()},
                   environ, kToolLimit);
    ASSERT_FALSE(r.timedOut);
    for (const LintianHint& hint : LintianHints(r.out)) {
        SCOPED_TRACE(hint.package + ": " + hint.tag + " " + hint.context);
        // lintian reads one package at a time, so it cannot see that the
        // debug package's documentation link points into the package it
        // depends on.
        if (hint.package == "orv-dbgsym" &&
            hint.tag == "cannot-check-whether-usr-share-doc-symlink-points-to-foreign-package")
            continue;
        // The compiler copies string constants in pieces that lie side by
        // side in the program, so its spelling check reads words that run
        // together (the end of one text and the start of the next): a word
        // that no source file holds is not ours. A misspelling in our texts is in the sources and fails.
        if (hint.package == "orv" && hint.tag == "spelling-error-in-binary") {
            const std::string word = hint.context.substr(0, hint.context.find(' '));
            EXPECT_FALSE(InSources(word)) << "a misspelt word in the sources";
            continue;
        }
        ADD_FAILURE() << "lintian says what the README does not list";
    }
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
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
        SCOPED_TRACE("licence and changelog");
        ExpectLicenceAndHistory();
    }
    {
        SCOPED_TRACE("control");
        ExpectControl();
    }
    {
        SCOPED_TRACE("debug information");
        ExpectDebugInformationApart();
    }
    {
        SCOPED_TRACE("hardening");
        ExpectHardened();
    }
    {
        SCOPED_TRACE("lintian");
        ExpectCheckerSilent();
    }
    {
        SCOPED_TRACE("programs");
        ExpectProgramsRun();
    }
}

}  // namespace
}  // namespace orv

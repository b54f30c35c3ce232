// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "PresetTestSupport.h"
#include "presets/AllModesFile.h"
#include "presets/AtomicFile.h"
#include "presets/ModeFile.h"

namespace orv {
namespace {

using namespace orv::testing;

// Directory iteration has no defined order, so the names are sorted to make lists comparable. The
// tests use this to notice temporary files left behind as well as missing ones.
std::vector<std::string> Listing(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `body` in a child process and returns what it returned. With
// `unprivileged`, the child first becomes the user "nobody" when the tests run
// as root, for whom file permissions would not apply.
int InChild(const std::function<int()>& body, bool unprivileged) {
    // The child leaves through _exit, so no destructor or exit handler of the parent's copy runs
    // there; otherwise its ScratchFolder could delete the folder the parent still checks. An exit
    // status holds 8 bits, so the body must return 0 to 255, and 100 and 101 are taken by this
    // helper.
    pid_t pid = ::fork();
    if (pid == 0) {
        // The group is changed first, because after setuid the process no longer has the right to
        // change it.
        if (unprivileged && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and is reported as 101.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

// Returns the error as an int so that it can also travel through a child's exit status; the
// callers take 0 as success.
int SaveModeFile(const std::filesystem::path& path) {
    ParameterImage image;
    image.LoadDefaults();
    FillPattern(image.CurrentMode(), 99);
    return static_cast<int>(ModeFile::Save(image, path));
}

// Right in size but one repeated byte, so an old file, a new one and a mixture of both are easy to
// tell apart.
const std::vector<std::uint8_t> kOldPreset(ModeFile::kSize, 0x42);

TEST(AtomicFile, ReplacesAFileWholeKeepingItsPermissions) {
    ScratchFolder dir;
    WriteAll(dir / "keep.dia", kOldPreset);
    // Under the common umask 022 a new file would get 0644, so finding 0640 afterwards means the
    // mode was carried over from the old file.
    std::filesystem::permissions(dir / "keep.dia", std::filesystem::perms(0640));
    ASSERT_EQ(SaveModeFile(dir / "keep.dia"), 0);
    EXPECT_NE(ReadAll(dir / "keep.dia"), kOldPreset);
    EXPECT_EQ(ReadAll(dir / "keep.dia").size(), ModeFile::kSize);
    EXPECT_EQ(std::filesystem::status(dir / "keep.dia").permissions(),
              std::filesystem::perms(0640));
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"keep.dia"});
}

// Root replacing another user's file must not take it over.
TEST(AtomicFile, AReplacedFileKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    ScratchFolder dir;
    WriteAll(dir / "theirs.dia", kOldPreset);
    ASSERT_EQ(::chown((dir / "theirs.dia").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod((dir / "theirs.dia").c_str(), 0640), 0);
    ASSERT_EQ(SaveModeFile(dir / "theirs.dia"), 0);
    struct stat after {};
    ASSERT_EQ(::stat((dir / "theirs.dia").c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_gid, 65534u);
    // The mask drops the file-type bits that st_mode also holds.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_NE(ReadAll(dir / "theirs.dia"), kOldPreset);
}

TEST(AtomicFile, AWriteThatFailsHalfWayLeavesTheOldFileIntact) {
    ScratchFolder dir;
    WriteAll(dir / "keep.dia", kOldPreset);
    // The file-size limit makes the write stop after 1000 bytes, as a full disk would.
    const int result = InChild(
        [&] {
            ::signal(SIGXFSZ, SIG_IGN);
            // The limit lies below the 2778 bytes of a mode file. SIGXFSZ is ignored because its
            // default action would end the child; ignored, it lets the write fail with an error
            // that Save can report. Both settings end with the child.
            rlimit limit{1000, 1000};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            return SaveModeFile(dir / "keep.dia");
        },
        false);
    EXPECT_EQ(result, static_cast<int>(PresetError::WriteFailed));
    EXPECT_EQ(ReadAll(dir / "keep.dia"), kOldPreset);
    // The partly written temporary file must be gone as well.
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"keep.dia"});
}

TEST(AtomicFile, ReadOnlyFoldersAndFilesAreNotReplaced) {
    ScratchFolder dir;
    // mkdtemp creates the folder with mode 0700. Without this the unprivileged child could not
    // enter it, and every save would fail for the wrong reason.
    std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
    std::filesystem::create_directory(dir / "readonly");
    WriteAll(dir / "readonly" / "keep.dia", kOldPreset);
    // Closed after keep.dia is written, since an ordinary user could not create it afterwards.
    std::filesystem::permissions(dir / "readonly", std::filesystem::perms(0555));
    std::filesystem::create_directory(dir / "open");
    // Anyone may create and rename files here, so a refusal can only come from the 0444 of the
    // file itself. A rename needs no write permission on the file it replaces, so that permission
    // has to be checked separately.
    std::filesystem::permissions(dir / "open", std::filesystem::perms(0777));
    WriteAll(dir / "open" / "locked.dia", kOldPreset);
    std::filesystem::permissions(dir / "open" / "locked.dia", std::filesystem::perms(0444));

    for (auto path : {dir / "readonly" / "keep.dia", dir / "readonly" / "new.dia",
                      dir / "open" / "locked.dia"}) {
        SCOPED_TRACE(path.string());
        EXPECT_EQ(InChild([&] { return SaveModeFile(path); }, true),
                  static_cast<int>(PresetError::WriteFailed));
    }
    EXPECT_EQ(ReadAll(dir / "readonly" / "keep.dia"), kOldPreset);
    EXPECT_EQ(ReadAll(dir / "open" / "locked.dia"), kOldPreset);
    // new.dia was not created, and no temporary file remains.
    EXPECT_EQ(Listing(dir / "readonly"), std::vector<std::string>{"keep.dia"});
    EXPECT_EQ(Listing(dir / "open"), std::vector<std::string>{"locked.dia"});
}

TEST(AtomicFile, TargetsThatCannotBeFilesAreRefused) {
    ScratchFolder dir;
    std::filesystem::create_directory(dir / "folder.dia");
    std::filesystem::create_directory(dir / "folder.dat");
    ParameterImage image;
    image.LoadDefaults();
    // The three cases are a missing parent folder, a name that becomes an existing folder once the
    // extension is added, and an empty file name.
    for (const char* name : {"no-such-folder/x", "folder", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ModeFile::Save(image, dir / name), PresetError::WriteFailed);
        EXPECT_EQ(AllModesFile::Save(image, dir / name), PresetError::WriteFailed);
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir / "folder.dia"));
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"folder.dat", "folder.dia"}));
}

TEST(AtomicFile, WritesThroughASymbolicLink) {
    ScratchFolder dir;
    std::filesystem::create_directory(dir / "real");
    WriteAll(dir / "real" / "p.dia", kOldPreset);
    std::filesystem::create_symlink(dir / "real" / "p.dia", dir / "link.dia");
    ASSERT_EQ(SaveModeFile(dir / "link.dia"), 0);
    // A rename onto the link's own path would put a regular file in its place and leave real/p.dia
    // unchanged, so the link has to be followed first.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.dia"));
    EXPECT_NE(ReadAll(dir / "real" / "p.dia"), kOldPreset);
    EXPECT_EQ(Listing(dir / "real"), std::vector<std::string>{"p.dia"});
}

TEST(AtomicFile, AnUncommittedFileLeavesNoTrace) {
    ScratchFolder dir;
    WriteAll(dir / "keep.dia", kOldPreset);
    {
        AtomicFile file(dir / "keep.dia");
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(file.Write(std::vector<std::uint8_t>(10, 1)));
        // The data goes to a second entry in the same folder, and keep.dia is untouched until the
        // commit. The closing brace then destroys the AtomicFile, which must remove that entry.
        EXPECT_EQ(Listing(dir.path()).size(), 2u);
    }
    EXPECT_EQ(ReadAll(dir / "keep.dia"), kOldPreset);
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"keep.dia"});
}

}  // namespace
}  // namespace orv

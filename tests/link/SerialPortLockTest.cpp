// SPDX-License-Identifier: GPL-3.0-or-later
// The serial lock file lies in a folder anyone may write: whatever sits at its
// name is read without blocking and counts as a lock only when it is a regular
// file naming a live process.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "link/serial/SerialPortLock.h"
#include "support/ScratchFolder.h"

namespace orv {
namespace {

using orv::testing::ScratchFolder;

std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

// A process id that named a process a moment ago and names none now.
pid_t GoneProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(SerialPortLockTest, OnlyARegularFileNamingALiveProcessHoldsThePort) {
    ScratchFolder scratch("orv-lock-");
    ASSERT_TRUE(scratch.Made());
    const auto folder = scratch / "lock";
    std::filesystem::create_directory(folder);
    const std::string device = (scratch / "ttyTEST").string();
    WriteText(device, "");

    struct Case {
        std::string name;
        // Puts something at the lock file's name; returns a descriptor to
        // close afterwards, or -1.
        std::function<int(const std::filesystem::path& lockFile)> place;
        bool acquired;
        pid_t holder;
    };
    const std::string live = "1\n";  // the first process is always there
    const Case cases[] = {
        {"nothing", [](const auto&) { return -1; }, true, 0},
        {"a regular file naming a live process",
         [&](const auto& f) {
             WriteText(f, live);
             return -1;
         },
         false, 1},
        {"a regular file naming a process that is gone",
         [](const auto& f) {
             WriteText(f, std::to_string(GoneProcess()) + "\n");
             return -1;
         },
         true, 0},
        {"a FIFO nobody writes",
         [](const auto& f) {
             ::mkfifo(f.c_str(), 0666);
             return -1;
         },
         true, 0},
        {"a FIFO holding a live process's number",
         [&](const auto& f) {
             ::mkfifo(f.c_str(), 0666);
             const int fd = ::open(f.c_str(), O_RDWR | O_NONBLOCK);
             (void)!::write(fd, live.data(), live.size());
             return fd;
         },
         true, 0},
        {"a symbolic link to a file naming a live process",
         [&](const auto& f) {
             WriteText(scratch / "elsewhere", live);
             std::filesystem::create_symlink(scratch / "elsewhere", f);
             return -1;
         },
         true, 0},
        {"a folder",
         [](const auto& f) {
             std::filesystem::create_directory(f);
             return -1;
         },
         true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SerialPortLock lock(folder);
        const auto lockFile = lock.LockFileFor(device);
        std::filesystem::remove_all(lockFile);
        const int held = c.place(lockFile);
        const int fd = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(lock.Acquire(fd, device), c.acquired);
        EXPECT_EQ(lock.Holder(), c.holder);
        if (c.acquired && std::filesystem::is_regular_file(lockFile)) {
            EXPECT_EQ(std::stol(Slurp(lockFile)), ::getpid());
        }
        lock.Release();
        ::close(fd);
        if (held >= 0) ::close(held);
        std::filesystem::remove_all(lockFile);
    }
}

}  // namespace
}  // namespace orv

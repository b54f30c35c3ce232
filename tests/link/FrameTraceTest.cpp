// SPDX-License-Identifier: GPL-3.0-or-later
// The frame trace: what of a frame may be written (never a password), the one
// line format the tool's trace and the virtual processor's log share, the
// trace file (appended, written by a thread of its own that never holds up
// the link, a file that cannot be opened) and a USB link traced end to end,
// line for line against what the processor logged.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "link/frame/CommandCode.h"
#include "link/trace/FrameTrace.h"
#include "link/trace/FrameTraceLine.h"
#include "image/ImageLayout.h"
#include "link/trace/TracedFrame.h"
#include "support/FrameBytes.h"
#include "support/PtyPair.h"
#include "tests/link/UsbLinkHarness.h"

namespace orv {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
namespace lay = layout;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A line without its time: what the two ends of a link must agree on.
std::string WithoutTime(const std::string& line) {
    const auto space = line.find(' ');
    return space == std::string::npos ? line : line.substr(space + 1);
}

class TraceFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("orv-trace-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST(FrameSecrets, OnlyFramesThatCarryPasswordsAreSecret) {
    struct Case {
        std::uint8_t code;
        std::uint16_t length;
        bool secret;
        const char* what;
    };
    const Case cases[] = {
        {CmdSystemPassword, 14, true, "old and new system password"},
        {CmdPanelPassword, 10, true, "old and new panel password"},
        {CmdWriteSystem, 69, true, "the system block, passwords included"},
        {CmdReadSystem, 68, true, "the processor's system block"},
        {CmdReadSystem, 3, false, "the read request"},
        {CmdReadName, 68, true, "a system block answered under another code"},
        {CmdReadSystem, 61, true, "a system block cut short"},
        {CmdSystemPassword, 3, false, "the acknowledgement of a password change"},
        {CmdWriteSystem, 3, false, "the acknowledgement of a system write"},
        {CmdReadMode, 2715, false, "a mode"},
        {CmdWriteMode, 2715, false, "a mode write"},
        {CmdStoreMode, 23, false, "a stored mode's name"},
        {CmdReadName, 23, false, "a mode name"},
        {CmdHandshake, 4, false, "the handshake answer"},
        {CmdEqBand, 8, false, "an EQ band"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FrameCarriesSecret(c.code, c.length), c.secret);
    }
}

TEST(FrameTraceLine, OneLineOfTheSharedFormat) {
    struct Case {
        Bytes frame;
        FrameDirection direction;
        long long ms;
        const char* line;
    };
    Bytes garbled = FrameBytes(CmdLevel, 5, {0x40});
    garbled.back() ^= 1;
    Bytes unknown = FrameBytes(200, 1);
    const Bytes password = {'1', '2', '3', '4', '5', '6', '6', '5', '4', '3', '2'};
    const Case cases[] = {
        {FrameBytes(CmdHandshake, 0), FrameDirection::Sent, 0,
         "0.000 tx CmdHandshake 0 3 ok ff5503007f0082"},
        {FrameBytes(CmdHandshake, 0, {1}), FrameDirection::Received, 12345,
         "12.345 rx CmdHandshake 0 4 ok ff5504007f000184"},
        {garbled, FrameDirection::Received, 3600007,
         "3600.007 rx CmdLevel 5 4 bad ff5504000205404a"},
        {unknown, FrameDirection::Received, 50, "0.050 rx 200 1 3 ok ff550300c801cc"},
        {FrameBytes(CmdSystemPassword, '6', password), FrameDirection::Sent, 999,
         "0.999 tx CmdSystemPassword - 14 ok -"},
        {FrameBytes(CmdSystemPassword, 0), FrameDirection::Received, 1000,
         "1.000 rx CmdSystemPassword 0 3 ok ff5503008c008f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(FrameTraceLine(TraceOf(c.frame, c.direction, std::chrono::milliseconds(c.ms))),
                  c.line);
    }
    // Every code the tool sends has its protocol name.
    EXPECT_EQ(CommandName(CmdEqBand), "CmdEqBand");
    EXPECT_EQ(CommandName(CmdOutputScene), "CmdOutputScene");
    EXPECT_EQ(CommandName(14), "");
}

TEST_F(TraceFile, AppendsOneLinePerFrameAfterWhatTheFileHeld) {
    const auto path = folder / "trace.txt";
    std::ofstream(path) << "earlier session\n";
    const auto origin = FrameTrace::Clock::now();
    {
        FrameTrace trace(origin);
        ASSERT_EQ(trace.Open(path.string()), 0);
        trace.Sent(FrameBytes(CmdReadName, 3));
        trace.Received(FrameBytes(CmdSystemPassword, '1', Bytes(11, '9')));
        trace.Flush();
        // Flushed: the lines are in the file while the trace is still open.
        const auto lines = Lines(ReadText(path));
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "earlier session");
        EXPECT_EQ(WithoutTime(lines[1]), "tx CmdReadName 3 3 ok ff550300800386");
        EXPECT_EQ(WithoutTime(lines[2]), "rx CmdSystemPassword - 14 ok -");
        trace.Sent(FrameBytes(CmdPollA, 1));
    }
    const auto lines = Lines(ReadText(path));
    ASSERT_EQ(lines.size(), 4u) << "the last frame is written when the trace ends";
    EXPECT_EQ(WithoutTime(lines[3]), "tx CmdPollA 1 3 ok ff5503000c0110");
    EXPECT_EQ(ReadText(path).find("393939"), std::string::npos);
    const double seconds = std::stod(lines[1]);
    EXPECT_GE(seconds, 0.0);
    EXPECT_LT(seconds, 3600.0);
}

TEST_F(TraceFile, AFileThatCannotBeOpenedGivesTheSystemsReason) {
    FrameTrace missingFolder(FrameTrace::Clock::now());
    EXPECT_EQ(missingFolder.Open((folder / "no-such-folder" / "trace.txt").string()), ENOENT);
    EXPECT_FALSE(missingFolder.IsOpen());
    missingFolder.Sent(FrameBytes(CmdHandshake, 0));  // a closed trace takes frames and drops them
    missingFolder.Flush();

    FrameTrace aFolder(FrameTrace::Clock::now());
    EXPECT_EQ(aFolder.Open(folder.string()), EISDIR);

    const auto readOnly = folder / "read-only.txt";
    std::ofstream(readOnly) << "kept\n";
    ::chmod(readOnly.c_str(), 0444);
    FrameTrace denied(FrameTrace::Clock::now());
    if (::geteuid() != 0) {  // root writes anyway
        EXPECT_EQ(denied.Open(readOnly.string()), EACCES);
    }
    EXPECT_EQ(ReadText(readOnly), "kept\n");
}

// A FIFO or a socket holds whoever writes it up as long as its reader does:
// Open refuses it, read or not, and takes a regular file or a device. A
// device that does not take the lines (a terminal nobody reads) costs the
// lines, reported as a write error, never a wait: the trace still ends.
TEST_F(TraceFile, OnlyAFileOrADeviceTakesATraceAndNoneHoldsTheProgramUp) {
    const auto unread = folder / "unread.fifo";
    ASSERT_EQ(::mkfifo(unread.c_str(), 0600), 0);
    const auto read = folder / "read.fifo";
    ASSERT_EQ(::mkfifo(read.c_str(), 0600), 0);
    const int reader = ::open(read.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const auto socketPath = folder / "socket";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    struct Case {
        std::string name;
        std::string path;
        int opened;
    };
    const Case cases[] = {
        {"a FIFO nobody reads", unread.string(), FrameTrace::kNotAFile},
        {"a FIFO that is read", read.string(), FrameTrace::kNotAFile},
        {"a socket", socketPath.string(), FrameTrace::kNotAFile},
        {"a new file", (folder / "new.txt").string(), 0},
        {"a device", "/dev/null", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameTrace trace(FrameTrace::Clock::now());
        EXPECT_EQ(trace.Open(c.path), c.opened);
        EXPECT_EQ(trace.IsOpen(), c.opened == 0);
        trace.Sent(FrameBytes(CmdHandshake, 0));
        trace.Flush();
        EXPECT_EQ(trace.WriteError(), 0);
    }
    ::close(listener);
    ::close(reader);

    // A terminal whose other end nobody reads fills up and takes no more.
    orv::test::PtyPair terminal;
    ASSERT_FALSE(terminal.SlavePath().empty());
    FrameTrace trace(FrameTrace::Clock::now());
    ASSERT_EQ(trace.Open(terminal.SlavePath()), 0);
    const Bytes mode = FrameBytes(CmdWriteMode, 0, Bytes(lay::mode::kSize, 0x11));
    for (int i = 0; i < 200; ++i) {  // about a megabyte of lines
        trace.Sent(mode);
        trace.Flush();
    }
    EXPECT_EQ(trace.WriteError(), EAGAIN);
}

// The link's worker only hands frames over: with the file's writer stuck (a
// pipe nobody reads, standing in for a disk that hangs), recording returns
// at once, frames beyond the queue's bound are left out and counted, and
// everything else reaches the file once it moves again.
TEST_F(TraceFile, AStuckFileNeverHoldsUpTheLinkAndSaysWhatItLeftOut) {
    const auto fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Fill the pipe first, so the trace's first write blocks.
    const int filler = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(filler, 0);
    const std::string newlines(4096, '\n');
    while (::write(filler, newlines.data(), newlines.size()) > 0) {
    }
    ::close(filler);

    constexpr std::size_t kBound = 64 * 1024;
    constexpr int kFrames = 200;  // a mode write each: far beyond twice the bound
    const Bytes mode = FrameBytes(CmdWriteMode, 0, Bytes(lay::mode::kSize, 0x11));
    std::string text;
    std::optional<FrameTrace> trace(std::in_place, FrameTrace::Clock::now(), kBound);
    // Opened as a disk is, blocking (Open would refuse a FIFO).
    const int stuck = ::open(fifo.c_str(), O_WRONLY);
    ASSERT_GE(stuck, 0);
    trace->Attach(stuck, fifo.string());
    for (int i = 0; i < kFrames; ++i) trace->Sent(mode);

    // Now the disk moves again: read until the trace closes its end.
    ::fcntl(reader, F_SETFL, ::fcntl(reader, F_GETFL) & ~O_NONBLOCK);
    std::thread drain([&] {
        char buffer[65536];
        for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
            text.append(buffer, std::size_t(n));
    });
    trace->Flush();
    EXPECT_EQ(trace->WriteError(), 0);
    trace.reset();  // closes the pipe: the drain reads to its end
    drain.join();
    ::close(reader);

    // The writer may have taken a first batch (and noted what the queue had
    // dropped by then) before it stuck: a note follows each batch that had
    // drops, and every frame is either written or counted in one.
    int written = 0;
    long leftOut = 0;
    for (const std::string& line : Lines(text)) {
        if (line.empty()) continue;
        if (line.rfind("# ", 0) == 0) {
            leftOut += std::stol(line.substr(2));
            EXPECT_NE(line.find("frames left out"), std::string::npos) << line;
            continue;
        }
        EXPECT_NE(line.find(" tx CmdWriteMode 0 2715 ok ff559b0a8400"), std::string::npos);
        ++written;
    }
    EXPECT_GT(leftOut, 0);
    EXPECT_GT(written, 0);
    EXPECT_EQ(written + leftOut, kFrames);
}

// A frame too large for the bound, dropped while nothing waits: the writer is
// woken for the drop as for a frame, so a flush (and the end of the program)
// does not wait for a next frame that may never come.
TEST_F(TraceFile, ADropOnAnIdleTraceIsNotedAtOnce) {
    const auto path = folder / "trace.txt";
    FrameTrace trace(FrameTrace::Clock::now(), 64);
    ASSERT_EQ(trace.Open(path.string()), 0);
    trace.Sent(FrameBytes(CmdWriteMode, 0, Bytes(lay::mode::kSize, 0x11)));
    trace.Flush();
    const auto lines = Lines(ReadText(path));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "# 1 frames left out: the trace file did not keep up");
}

// A USB link traced from the connect through the read-back to a poll answer
// that fails its check, which ends the link: every line of the tool's trace
// is a line of the processor's log the other way round (times aside), the bad
// answer shows as bad on both sides, and the processor's passwords, which the
// read-back carried, are nowhere in the trace.
TEST_F(TraceFile, AUsbLinkTracesWhatTheProcessorLogged) {
    UsbLinkHarness h;
    std::vector<std::string> processorLog;
    const std::string panel = "k4&W", system = "Q7#zX9";
    h.device.WithPeer([&] {
        auto sys = h.processor.SystemBlock();
        std::copy(panel.begin(), panel.end(), sys.begin() + lay::sys::kPanelPassword);
        std::copy(system.begin(), system.end(), sys.begin() + lay::sys::kSystemPassword);
        h.processor.SetTraceObserver([&](const TracedFrame& f) {
            TracedFrame seen = f;
            seen.direction = f.direction == FrameDirection::Sent ? FrameDirection::Received
                                                                 : FrameDirection::Sent;
            processorLog.push_back(WithoutTime(FrameTraceLine(seen)));
        });
    });

    const auto path = folder / "usb.txt";
    FrameTrace trace(FrameTrace::Clock::now());
    ASSERT_EQ(trace.Open(path.string()), 0);
    h.link.trace = &trace;
    ASSERT_TRUE(h.GoOnline());
    h.SetFaults({.fault = Fault::WrongChecksum, .times = 1});
    ASSERT_TRUE(h.WaitForFailure());
    trace.Flush();

    std::vector<std::string> tool;
    for (const std::string& line : Lines(ReadText(path))) tool.push_back(WithoutTime(line));
    std::vector<std::string> processor;
    h.device.WithPeer([&] { processor = processorLog; });
    ASSERT_GE(tool.size(), 2 * UsbLinkHarness::kConnectFrames + 2);
    EXPECT_EQ(tool, processor);

    EXPECT_EQ(tool.front(), "tx CmdHandshake 0 3 ok ff5503007f0082");
    EXPECT_EQ(std::count(tool.begin(), tool.end(), "rx CmdReadSystem - 68 ok -"), 1);
    EXPECT_NE(tool.back().find(" bad "), std::string::npos) << tool.back();
    EXPECT_EQ(tool.back().rfind("rx CmdPoll", 0), 0u) << tool.back();
    const std::string text = ReadText(path);
    for (const char* secret : {"6b342657", "5137237a5839"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
}

}  // namespace
}  // namespace orv

// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <numeric>

#include "link/serial/TermiosBackend.h"
#include "support/PtyPair.h"

namespace orv {
namespace {

using std::chrono::milliseconds;
using test::PtyPair;

std::vector<std::uint8_t> ReadFromPort(TermiosBackend& port, std::size_t count) {
    std::vector<std::uint8_t> got;
    while (got.size() < count &&
           port.WaitReadable(milliseconds(1000)) == TermiosBackend::WaitResult::Ready) {
        std::uint8_t buf[512];
        auto n = port.Read(buf);
        if (n <= 0) break;
        got.insert(got.end(), buf, buf + n);
    }
    return got;
}

class TermiosBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(pty.Ok());
        ASSERT_TRUE(port.Open(pty.SlavePath())) << port.LastErrorText();
        ASSERT_EQ(port.Configure(LineSettings{}), TermiosBackend::ConfigureResult::Done);
    }
    PtyPair pty;
    TermiosBackend port;
};

TEST_F(TermiosBackendTest, RawModePassesEveryByteUnchangedBothWays) {
    termios t{};
    ASSERT_EQ(tcgetattr(port.Fd(), &t), 0);
    EXPECT_EQ(cfgetospeed(&t), B115200);
    EXPECT_EQ(cfgetispeed(&t), B115200);
    EXPECT_EQ(t.c_lflag & (ECHO | ICANON | ISIG), 0u);

    // All 256 values, including CR, LF, ^C, ^S/^Q and 0xFF, which a cooked
    // line would echo, translate or swallow.
    std::vector<std::uint8_t> all(256);
    std::iota(all.begin(), all.end(), 0);
    ASSERT_TRUE(pty.Write(all));
    EXPECT_EQ(ReadFromPort(port, all.size()), all);
    EXPECT_TRUE(pty.Read(1, milliseconds(20)).empty()) << "nothing echoed back";

    ASSERT_TRUE(port.Write(all, milliseconds(1000)));
    EXPECT_EQ(pty.Read(all.size(), milliseconds(1000)), all);
}

TEST_F(TermiosBackendTest, LongFrameIsWrittenWhole) {
    std::vector<std::uint8_t> frame(2719);
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<std::uint8_t>(i * 7);
    ASSERT_TRUE(port.Write(frame, milliseconds(1000)));
    EXPECT_EQ(pty.Read(frame.size(), milliseconds(1000)), frame);
}

TEST_F(TermiosBackendTest, InputQueueWaitsAndPurge) {
    EXPECT_EQ(port.InputQueueSize(), 0);
    EXPECT_EQ(port.WaitReadable(milliseconds(10)), TermiosBackend::WaitResult::Timeout);
    std::uint8_t buf[8];
    EXPECT_EQ(port.Read(buf), 0) << "nothing queued reads as zero, not as an error";

    ASSERT_TRUE(pty.Write({1, 2, 3, 4, 5}));
    ASSERT_EQ(port.WaitReadable(milliseconds(1000)), TermiosBackend::WaitResult::Ready);
    EXPECT_EQ(port.InputQueueSize(), 5);
    EXPECT_TRUE(port.Purge());
    EXPECT_EQ(port.InputQueueSize(), 0);
    EXPECT_EQ(port.WaitReadable(milliseconds(10)), TermiosBackend::WaitResult::Timeout);
}

TEST_F(TermiosBackendTest, RtsIsAcceptedOnALineWithoutModemLines) {
    EXPECT_TRUE(port.SetRts(true));
    EXPECT_TRUE(port.SetRts(false));
}

TEST_F(TermiosBackendTest, HungUpLineFailsEveryCall) {
    pty.CloseMaster();
    EXPECT_EQ(port.WaitReadable(milliseconds(1000)), TermiosBackend::WaitResult::Hangup);
    std::uint8_t buf[8];
    EXPECT_EQ(port.Read(buf), -1);
    EXPECT_EQ(port.InputQueueSize(), -1);
    std::uint8_t frame[] = {0xFF, 0x55, 0x03, 0x00, 0x0C, 0x01, 0x10};
    EXPECT_FALSE(port.Write(frame, milliseconds(100)));
    EXPECT_NE(port.LastError(), 0);
    EXPECT_FALSE(port.LastErrorText().empty());
}

TEST_F(TermiosBackendTest, CloseIsIdempotentAndReopenWorks) {
    port.Close();
    EXPECT_FALSE(port.IsOpen());
    port.Close();
    ASSERT_TRUE(port.Open(pty.SlavePath()));
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.Path(), pty.SlavePath());
}

TEST(TermiosBackend, OpenRefusesWhatIsNotATty) {
    TermiosBackend port;
    EXPECT_FALSE(port.Open("/nonexistent/ttyX"));
    EXPECT_EQ(port.LastError(), ENOENT);

    char path[] = "/tmp/orv-not-a-tty-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(port.Open(path));
    EXPECT_EQ(port.LastError(), ENOTTY);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.Configure(LineSettings{}), TermiosBackend::ConfigureResult::ReadFailed);
    close(fd);
    unlink(path);
}

// Hardware bits of a pseudo-terminal cannot be read back (it forces 8 data bits
// without parity), so the mapping itself is checked.
TEST(TermiosBackend, LineSettingsMapToControlBits) {
    struct Case {
        LineSettings settings;
        tcflag_t size;
        tcflag_t parityBits;
        bool twoStops;
    };
    const Case cases[] = {
        {{115200, SerialParity::None, 8, SerialStopBits::One}, CS8, 0, false},
        {{9600, SerialParity::Even, 7, SerialStopBits::One}, CS7, PARENB, false},
        {{9600, SerialParity::Odd, 8, SerialStopBits::Two}, CS8, PARENB | PARODD, true},
        {{9600, SerialParity::Mark, 6, SerialStopBits::One}, CS6, PARENB | PARODD | CMSPAR, false},
        {{9600, SerialParity::Space, 5, SerialStopBits::OneAndHalf}, CS5, PARENB | CMSPAR, true},
    };
    termios dirty{};
    dirty.c_cflag = CS7 | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
    dirty.c_lflag = ECHO | ICANON;
    for (const Case& c : cases) {
        auto t = TermiosBackend::RawLineState(dirty, c.settings);
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(t->c_cflag & CSIZE, c.size);
        EXPECT_EQ(t->c_cflag & (PARENB | PARODD | CMSPAR), c.parityBits);
        EXPECT_EQ((t->c_cflag & CSTOPB) != 0, c.twoStops);
        EXPECT_EQ(t->c_cflag & CRTSCTS, 0u);
        EXPECT_NE(t->c_cflag & CLOCAL, 0u);
        EXPECT_EQ(t->c_lflag & (ECHO | ICANON), 0u);
        EXPECT_EQ(cfgetospeed(&*t), *TermiosBackend::SpeedFor(c.settings.baud));
    }
    EXPECT_FALSE(TermiosBackend::RawLineState(dirty, {12345, SerialParity::None, 8, {}}));
    EXPECT_FALSE(TermiosBackend::RawLineState(dirty, {9600, SerialParity::None, 9, {}}));
}

TEST(LineSettings, ParityLettersAndStopCodes) {
    const std::pair<char, SerialParity> letters[] = {
        {'E', SerialParity::Even}, {'e', SerialParity::Even},  {'M', SerialParity::Mark},
        {'o', SerialParity::Odd},  {'S', SerialParity::Space}, {'N', SerialParity::None},
        {'X', SerialParity::None}, {'\0', SerialParity::None},
    };
    for (auto [letter, parity] : letters) {
        EXPECT_EQ(LineSettings::ParityFromLetter(letter), parity) << letter;
    }
    EXPECT_EQ(LineSettings::StopBitsFromCode(0), SerialStopBits::One);
    EXPECT_EQ(LineSettings::StopBitsFromCode(1), SerialStopBits::OneAndHalf);
    EXPECT_EQ(LineSettings::StopBitsFromCode(2), SerialStopBits::Two);
    EXPECT_EQ(LineSettings::StopBitsFromCode(3), SerialStopBits::One);
}

}  // namespace
}  // namespace orv

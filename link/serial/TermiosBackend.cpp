// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/serial/TermiosBackend.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orv {

namespace {

// Drives one tty through non-blocking calls on a single descriptor, fd_. Open claims the device
// and takes the serial lock, Configure then rewrites the line settings, and the calls after that
// move bytes, until Close gives everything back. Failures leave an errno value in lastError_,
// which LastErrorText turns into words. Since the descriptor never blocks, waiting is done by poll
// against a deadline fixed at the start of the call; this helper gives the time left, rounded up
// so that 0.4 ms counts as 1 and a wait does not end early.
std::int64_t RemainingMs(std::chrono::steady_clock::time_point deadline) {
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? left.count() : 0;
}

}  // namespace

TermiosBackend::~TermiosBackend() {
    Close();
}

// Must run straight after the failed call, before anything else can change errno. It returns false
// so that callers can record and report the failure in one statement.
bool TermiosBackend::Fail() {
    lastError_ = errno;
    return false;
}

std::string TermiosBackend::LastErrorText() const {
    return std::strerror(lastError_);
}

bool TermiosBackend::Open(const std::string& path) {
    Close();
    // O_NONBLOCK keeps the open from waiting for a carrier and stays in force for the later reads
    // and writes. O_NOCTTY stops the port from becoming our controlling terminal.
    int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Fail();
    if (!::isatty(fd)) {
        lastError_ = ENOTTY;
        ::close(fd);
        return false;
    }
    // Exclusive use: a second open of the device (another program, or a second
    // instance of ours) fails with EBUSY while we hold it.
    if (::ioctl(fd, TIOCEXCL) != 0) {
        // Saved before close, which may overwrite errno.
        lastError_ = errno;
        ::close(fd);
        return false;
    }
    // Root passes the exclusive mode; the serial lock holds for everyone.
    if (!lock_.Acquire(fd, path)) {
        lastError_ = EBUSY;
        ::close(fd);
        return false;
    }
    // Stored only once every check has passed, so a failed Open leaves the object closed with the
    // reason in lastError_.
    fd_ = fd;
    path_ = path;
    lastError_ = 0;
    return true;
}

void TermiosBackend::Close() {
    if (fd_ < 0) return;
    ::ioctl(fd_, TIOCNXCL);
    // The lock file goes while the descriptor still holds the flock; closing the descriptor then
    // drops that too.
    lock_.Release();
    ::close(fd_);
    fd_ = -1;
    path_.clear();
}

// Matches exact rates only and never rounds: 115200 gives B115200, while 100000 gives nullopt. The
// higher rates exist only where the system headers define them.
std::optional<speed_t> TermiosBackend::SpeedFor(int baud) {
    switch (baud) {
        case 50:
            return B50;
        case 75:
            return B75;
        case 110:
            return B110;
        case 134:
            return B134;
        case 150:
            return B150;
        case 200:
            return B200;
        case 300:
            return B300;
        case 600:
            return B600;
        case 1200:
            return B1200;
        case 1800:
            return B1800;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        case 230400:
            return B230400;
#ifdef B460800
        case 460800:
            return B460800;
#endif
#ifdef B500000
        case 500000:
            return B500000;
#endif
#ifdef B576000
        case 576000:
            return B576000;
#endif
#ifdef B921600
        case 921600:
            return B921600;
#endif
#ifdef B1000000
        case 1000000:
            return B1000000;
#endif
#ifdef B1500000
        case 1500000:
            return B1500000;
#endif
#ifdef B2000000
        case 2000000:
            return B2000000;
#endif
        default:
            return std::nullopt;
    }
}

// Works on a copy of the current settings and touches no device, so flags not named here keep
// their values. It gives nullopt for a baud rate, data size or parity that cannot be expressed.
std::optional<termios> TermiosBackend::RawLineState(termios t, const LineSettings& settings) {
    auto speed = SpeedFor(settings.baud);
    if (!speed) return std::nullopt;
    tcflag_t size = 0;
    switch (settings.dataBits) {
        case 5:
            size = CS5;
            break;
        case 6:
            size = CS6;
            break;
        case 7:
            size = CS7;
            break;
        case 8:
            size = CS8;
            break;
        default:
            return std::nullopt;
    }
    // Raw mode: no echo, no line editing, no signals, no translation of bytes
    // in either direction, no software flow control.
    t.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF | IXANY | INPCK | IGNPAR);
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    t.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // Ignore the modem status lines (no hang-up on a dropped carrier), enable
    // the receiver, no hardware flow control.
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
#ifdef CMSPAR
    // Cleared like the other parity bits: left over from an earlier Mark setting, it would turn
    // Odd into Mark.
    t.c_cflag &= ~static_cast<tcflag_t>(CMSPAR);
#endif
    // With 8 data bits, no parity and one stop bit, the framing part ends as CS8 alone, since the
    // old size, parity and stop bits were cleared above.
    t.c_cflag |= size | CLOCAL | CREAD;
    switch (settings.parity) {
        case SerialParity::None:
            break;
        case SerialParity::Odd:
            t.c_cflag |= PARENB | PARODD;
            break;
        case SerialParity::Even:
            t.c_cflag |= PARENB;
            break;
#ifdef CMSPAR
        case SerialParity::Mark:
            // With CMSPAR the parity bit is constant: PARODD makes it 1 (mark), and without PARODD
            // it is 0 (space).
            t.c_cflag |= PARENB | PARODD | CMSPAR;
            break;
        case SerialParity::Space:
            t.c_cflag |= PARENB | CMSPAR;
            break;
#else
        case SerialParity::Mark:
        case SerialParity::Space:
            return std::nullopt;
#endif
    }
    // termios has no separate code for one and a half stop bits: a UART set to
    // two stop bits sends one and a half with five data bits.
    if (settings.stopBits != SerialStopBits::One) t.c_cflag |= CSTOPB;
    // Non-blocking reads return at once: EAGAIN when nothing is queued, 0 only
    // on a hung-up line.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    cfsetispeed(&t, *speed);
    cfsetospeed(&t, *speed);
    return t;
}

// ReadFailed means the current settings could not be fetched, WriteFailed that the new ones were
// not applied. Settings that termios cannot express count as WriteFailed with EINVAL, and the line
// is left as it was.
TermiosBackend::ConfigureResult TermiosBackend::Configure(const LineSettings& settings) {
    termios current{};
    if (fd_ < 0) {
        lastError_ = EBADF;
        return ConfigureResult::ReadFailed;
    }
    if (::tcgetattr(fd_, &current) != 0) {
        Fail();
        return ConfigureResult::ReadFailed;
    }
    auto wanted = RawLineState(current, settings);
    if (!wanted) {
        lastError_ = EINVAL;
        return ConfigureResult::WriteFailed;
    }
    // TCSANOW applies the settings at once, without waiting for queued output to drain.
    if (::tcsetattr(fd_, TCSANOW, &*wanted) != 0) {
        Fail();
        return ConfigureResult::WriteFailed;
    }
    return ConfigureResult::Done;
}

bool TermiosBackend::SetRts(bool on) {
    int bits = TIOCM_RTS;
    // These requests change only the bits in the mask, so DTR and the other lines keep their
    // state.
    if (::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits) == 0) return true;
    // Pseudo-terminals and some adapters have no modem control lines.
    if (errno == ENOTTY || errno == EINVAL) return true;
    return Fail();
}

bool TermiosBackend::Purge() {
    // Fail runs only when the flush failed, and its false becomes the result.
    return ::tcflush(fd_, TCIOFLUSH) == 0 || Fail();
}

int TermiosBackend::InputQueueSize() {
    int queued = 0;
    // Counts the bytes waiting without consuming them; 0 means an empty queue and -1 a failed
    // query.
    if (::ioctl(fd_, FIONREAD, &queued) != 0) {
        Fail();
        return -1;
    }
    return queued;
}

TermiosBackend::WaitResult TermiosBackend::WaitReadable(ms timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        pollfd p{fd_, POLLIN, 0};
        int n = ::poll(&p, 1, static_cast<int>(RemainingMs(deadline)));
        if (n < 0) {
            // A signal restarts the wait with only the time left, so repeated signals cannot
            // stretch it.
            if (errno == EINTR) continue;
            Fail();
            return WaitResult::Error;
        }
        if (n == 0) return WaitResult::Timeout;
        // Tested before reporting Ready, so a line that shows both POLLIN and POLLHUP counts as
        // hung up even if bytes are still queued.
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            // poll reports these conditions in revents and not through errno, so a matching code
            // is chosen here.
            lastError_ = (p.revents & POLLNVAL) ? EBADF : EIO;
            return WaitResult::Hangup;
        }
        return WaitResult::Ready;
    }
}

std::ptrdiff_t TermiosBackend::Read(std::span<std::uint8_t> into) {
    // A zero-length read could return 0, which the code below would take for a hang-up.
    if (into.empty()) return 0;
    for (;;) {
        ssize_t n = ::read(fd_, into.data(), into.size());
        if (n > 0) return n;
        if (n == 0) {
            // With VMIN 1 a tty read returns 0 only once the line is hung up.
            lastError_ = EIO;
            return -1;
        }
        if (errno == EINTR) continue;
        // An empty queue is not a failure: callers see 0 for nothing yet and -1 for an error or a
        // hang-up.
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        Fail();
        return -1;
    }
}

// Repeats until the driver has accepted every byte: if the first write takes 60 of 100, the next
// one starts at offset 60 with 40 left. True means queued for sending, not yet sent on the wire.
// After false, the first part of the bytes may already have gone out.
bool TermiosBackend::Write(std::span<const std::uint8_t> bytes, ms timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return Fail();
        // The line's output queue is full: wait for room.
        pollfd p{fd_, POLLOUT, 0};
        int left = static_cast<int>(RemainingMs(deadline));
        // With no time left, poll is skipped and r is 0, which ends in ETIMEDOUT below. A zero
        // time-out therefore still gets a write attempt first.
        int r = left > 0 ? ::poll(&p, 1, left) : 0;
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return Fail();
        if (r == 0) {
            lastError_ = ETIMEDOUT;
            return false;
        }
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
            lastError_ = (p.revents & POLLNVAL) ? EBADF : EIO;
            return false;
        }
    }
    return true;
}

}  // namespace orv

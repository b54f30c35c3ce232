// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ProcessorSession.h"

#ifdef _WIN32
#include <io.h>
// Drives one connection from a single thread: the link posts notices, and each wait takes them
// from notices_ and hands them to the connect flow, which moves on to another candidate or closes
// the link. Notices the flow does not want collect in seen_ for WaitForNotice. Open has to succeed
// before the other waits make sense, since it finds the processor and finishes the read-back.
// Every wait also ends on a signal, a closed link or a deadline computed from the pacing.
#define isatty _isatty
#define STDERR_FILENO 2
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "cli/ExitCode.h"
#include "cli/NoHidDevice.h"
#include "cli/PrintableText.h"
#include "image/ParameterTable.h"
#include "link/LinkSettled.h"
#include "link/usb/SystemHidDevice.h"

namespace orv::cli {
namespace {

// The longest sleep of one turn in the wait loops, so signals, a closed link and deadlines are
// looked at about every 10 ms even when no notice comes.
constexpr std::chrono::milliseconds kPumpWait{10};

// The pacing of the link: the real one, or divided by ORV_PACING_SCALE.
Pacing PacingFromEnvironment(std::string& error) {
    const char* text = std::getenv("ORV_PACING_SCALE");
    if (text == nullptr || *text == '\0') return Pacing();
    int scale = 0;
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, scale);
    // from_chars stops at the first character it cannot use, so the test of ptr refuses "5x",
    // which would otherwise pass as 5. The constructor only stores the error; Open reports it.
    if (ec != std::errc() || ptr != end || scale < 1 || scale > 1000) {
        error = std::string("ORV_PACING_SCALE must be a whole number 1..1000, not '") + text + "'";
        return Pacing();
    }
    return scale == 1 ? Pacing() : Pacing().Scaled(scale);
}

// What a read-back reads, as a message names it.
std::string ReadBackText(ReadBackBlocks blocks) {
    std::vector<std::string> parts;
    if (blocks.modeNames) parts.push_back("the names");
    if (blocks.system) parts.push_back("the system block");
    if (blocks.currentMode) parts.push_back("the current mode");
    std::string text;
    // Three parts give "the names, the system block and the current mode", two are joined by " and
    // " alone.
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return text;
}

// Only the named ports: the system's list is left out.
PortEnumerator NamedPortsOnly() {
    // An empty list with true means the listing worked and found nothing, so only the ports given
    // to SetExtraPorts remain.
    return PortEnumerator([](std::vector<PortEnumerator::ListedPort>& ports, std::string&) {
        ports.clear();
        return true;
    });
}

}  // namespace

ProcessorSession::ProcessorSession(CliStreams& io, std::vector<std::string> ports,
                                   ReadBackBlocks blocks)
    : blocks_(blocks),
      notices_(io.err, ::isatty(STDERR_FILENO) == 1),
      link_(image_, notices_),
      presets_(link_, *this) {
    image_.LoadDefaults();
    link_.pacing = PacingFromEnvironment(pacingError_);
    link_.pacing.strictPacing = io.strictPacing;
    link_.trace = io.trace;
    // Taken before ports is moved from below.
    const bool onlyNamed = !ports.empty();
    if (onlyNamed)
        usbDevice_ = std::make_unique<NoHidDevice>();
    else
        usbDevice_ = std::make_unique<SystemHidDevice>();
    flow_ = onlyNamed ? std::make_unique<ConnectFlow>(link_, *usbDevice_, *this, NamedPortsOnly())
                      : std::make_unique<ConnectFlow>(link_, *usbDevice_, *this);
    flow_->SetExtraPorts(std::move(ports));
}

ProcessorSession::~ProcessorSession() {
    // The flow refers to this object as its owner and to the link and the USB device, so it is
    // closed and destroyed while all of them still exist.
    Close();
    flow_.reset();
}

int ProcessorSession::Open() {
    // Tested before Connect, so a bad setting opens no port.
    if (!pacingError_.empty()) {
        notices_.Say(PrintableText(pacingError_));
        return kExitUsage;
    }
    notices_.SetActivity("Reading the processor");
    if (!flow_->Connect()) return kExitNoDevice;
    // A candidate that acknowledges the handshake without answering it keeps
    // the link alive without ever starting the read-back; it is given up
    // like a silent one, so a script never waits forever.
    const auto answerTime = 4 * link_.pacing.usbReplyTimeout;
    auto candidateOpened = std::chrono::steady_clock::now();
    std::optional<std::chrono::steady_clock::time_point> readBackDeadline;
    for (;;) {
        if (EndAsked()) return kExitFailure;
        if (!flow_->LinkOpen()) return ClosedCode();
        // The link can look settled while a failure notice still waits to be handled, so the
        // posted notices are drained before success is reported.
        if (answered_ && LinkSettled(link_)) {
            if (!DrainStillOpen()) return ClosedCode();
            break;
        }
        // Set once, on the first turn after the answer; setting it on each turn would push the
        // deadline ahead for ever.
        if (answered_ && !readBackDeadline) readBackDeadline = DeadlineFor(ChangeOrder().size());
        if (readBackDeadline && std::chrono::steady_clock::now() > *readBackDeadline) {
            GiveUp("the read-back of " + ReadBackText(blocks_));
            return kExitFailure;
        }
        if (!answered_ && std::chrono::steady_clock::now() - candidateOpened > answerTime) {
            // Reports the candidate as failed on the link's behalf. The next turn finds either
            // another candidate open, with a fresh clock, or a closed link, which ends Open with
            // kExitNoDevice.
            flow_->LinkFailed(flow_->Kind(), true);
            candidateOpened = std::chrono::steady_clock::now();
            continue;
        }
        const std::size_t failures = failures_;
        Pump(kPumpWait);
        // A failure handled in Pump may have brought the next candidate, which must get the full
        // answer time and not the rest of its predecessor's.
        if (failures_ != failures) candidateOpened = std::chrono::steady_clock::now();
    }
    notices_.Say("connected to " + PrintableText(Connection()));
    return kExitOk;
}

// Allows each exchange its long pauses once and three rounds of reply time-out plus four turns of
// the short pauses. With 2 frames queued and frames = 5 the result is now + 7 exchanges. The queue
// is shared, so the lock is held just for the count.
std::chrono::steady_clock::time_point ProcessorSession::DeadlineFor(std::size_t frames) {
    const Pacing& p = link_.pacing;
    const auto reply = std::max({p.usbReplyTimeout, p.serialReplyTimeout, p.serialReplyWait});
    const auto turns = 4 * (p.stepPause + p.replyWait + p.serialTurnPause + p.serialPoll);
    const auto exchange = p.longWait + p.settleAfterWrite + 3 * (reply + turns);
    std::size_t queued;
    {
        std::lock_guard lock(link_.linkLock);
        queued = link_.queue.Count();
    }
    return std::chrono::steady_clock::now() + exchange * static_cast<long long>(queued + frames);
}

void ProcessorSession::GiveUp(const std::string& what) {
    notices_.Say(what + " did not arrive in the time the link allows; giving up");
    Close();
}

// Success also needs the drain: a failure already posted but not yet handled would otherwise go
// unnoticed.
int ProcessorSession::WaitSettled() {
    // Besides the queue, at most every item of the change detection is sent.
    const auto deadline = DeadlineFor(ChangeOrder().size());
    for (;;) {
        if (EndAsked() || !flow_->LinkOpen()) return kExitFailure;
        if (LinkSettled(link_)) return DrainStillOpen() ? kExitOk : kExitFailure;
        if (std::chrono::steady_clock::now() > deadline) {
            GiveUp("the processor's acknowledgement of every frame");
            return kExitFailure;
        }
        Pump(kPumpWait);
    }
}

bool ProcessorSession::WaitForNotice(Notice notice) {
    const auto deadline = DeadlineFor(1);
    for (;;) {
        // Looked up before the link is tested, so a notice that came before the link closed still
        // counts. Only one entry is removed, so each posted notice satisfies one wait.
        const auto it = std::find(seen_.begin(), seen_.end(), notice);
        if (it != seen_.end()) {
            seen_.erase(it);
            return true;
        }
        if (EndAsked() || !flow_->LinkOpen()) return false;
        if (std::chrono::steady_clock::now() > deadline) {
            GiveUp(notice == Notice::AllModesReceived ? "the last stored mode"
                                                      : "the processor's answer");
            return false;
        }
        Pump(kPumpWait);
    }
}

bool ProcessorSession::EndAsked() {
    const int signal = EndSignals::Received();
    if (signal == 0) return false;
    if (!endSaid_) {
        // Set first, so later calls return true without closing or speaking again. Mute has to
        // follow Say, or this message would be lost along with the caller's.
        endSaid_ = true;
        Close();
        notices_.Say(std::string("stopped by ") + EndSignals::Name(signal) +
                     "; the port is closed and nothing more was sent or written");
        notices_.Mute();
    }
    return true;
}

void ProcessorSession::Close() {
    if (flow_ && flow_->LinkOpen()) flow_->Disconnect();
}

bool ProcessorSession::Idle(std::chrono::milliseconds wait) {
    if (EndAsked() || !flow_->LinkOpen()) return false;
    Pump(wait);
    const bool open = DrainStillOpen();
    // Without this seen_ would grow as long as the link is kept open, and an old notice could
    // satisfy a later WaitForNotice.
    seen_.clear();
    return open;
}

bool ProcessorSession::LinkOpen() const {
    return flow_->LinkOpen();
}

std::string ProcessorSession::Connection() const {
    return flow_->Kind() == LinkKind::Usb ? flow_->UsbPath() : flow_->SerialPortName();
}

void ProcessorSession::ShowLookup() {
    notices_.Say("looking for the processor");
}

void ProcessorSession::Pump(std::chrono::milliseconds wait) {
    if (const std::optional<PostedNotice> notice = notices_.Take(wait)) Handle(*notice);
}

bool ProcessorSession::DrainStillOpen() {
    // Tested on each turn because handling a notice can close the link; what is still posted then
    // stays untaken.
    while (flow_->LinkOpen()) {
        const std::optional<PostedNotice> notice = notices_.Take(std::chrono::milliseconds(0));
        if (!notice) return true;
        Handle(*notice);
    }
    return false;
}

void ProcessorSession::Handle(const PostedNotice& notice) {
    // An answer taken after the link closed does not count. Once set, answered_ stays set, so a
    // later break is reported as kExitFailure and not as a missing device.
    if (notice.notice == Notice::ProcessorAnswered && flow_->LinkOpen()) answered_ = true;
    if (notice.notice == Notice::LinkFailed) ++failures_;
    if (!flow_->HandleNotice(notice)) seen_.push_back(notice.notice);
}

int ProcessorSession::ClosedCode() const {
    return answered_ ? kExitFailure : kExitNoDevice;
}

}  // namespace orv::cli

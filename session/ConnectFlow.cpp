// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/ConnectFlow.h"

#include <algorithm>
#include <mutex>

#include "link/BulkTransfer.h"
#include "link/PendingChanges.h"
#include "link/frame/CommandCode.h"
#include "link/trace/FrameTrace.h"
#include "session/ReconnectChoice.h"

namespace orv {

// Works through two candidate lists, serial before USB, removing each entry before it is opened,
// so that a later failure resumes where the last attempt stopped. Connect fills the lists and
// OpenNextCandidate runs until a worker has started; from then on the notices passed to
// HandleNotice drive the search. A LinkFailed without an answer moves on to the next candidate,
// while ReadEverything ends the search and queues the read-back. The lists, failure counters and
// deviceSearch_ belong to the driving thread and have no lock; changes to the link state shared
// with the worker are made under linkLock.
ConnectFlow::ConnectFlow(Command& link, HidDevice& usbDevice, ConnectFlowOwner& owner,
                         PortEnumerator enumerator)
    : link_(link),
      owner_(owner),
      enumerator_(std::move(enumerator)),
      serial_(link),
      usb_(link, usbDevice) {}

ConnectFlow::~ConnectFlow() {
    serial_.Close();
    usb_.Close();
}

void ConnectFlow::Toggle() {
    if (link_.state.linkOpen) {
        Disconnect();
        return;
    }
    Connect();
}

void ConnectFlow::ListCandidates(std::vector<SerialPortRecord>& serial,
                                 std::vector<std::string>& usb) {
    serial.clear();
    enumerator_.EnumerateSerialPorts(serial, extraPorts_, link_.notices);
    std::erase_if(serial, [](const SerialPortRecord& p) { return p.portName.empty(); });
    usb = usb_.Candidates();
}

bool ConnectFlow::Connect() {
    ListCandidates(serialCandidates_, usbCandidates_);
    // With USB candidates alone the flag goes up later, in StartLink, once one of them has opened.
    if (!serialCandidates_.empty()) deviceSearch_ = true;
    // Reset here and nowhere else: the counts also cover candidates tried later from LinkFailed,
    // which belong to the same connect.
    toldFailures_ = silentFailures_ = 0;

    if (OpenNextCandidate(true, false)) return true;
    deviceSearch_ = false;
    if (!EveryFailureTold()) ShowUnableToOpen();
    return false;
}

// With no candidates both counts are 0 and this is false, so the general message still appears.
// One port in use (1 told, 0 silent) gives true; add one silent failure and it is false again.
bool ConnectFlow::EveryFailureTold() const {
    return toldFailures_ > 0 && silentFailures_ == 0;
}

bool ConnectFlow::OpenNextCandidate(bool first, bool usbOnly) {
    if (!usbOnly) {
        while (!serialCandidates_.empty()) {
            // Copied, not referenced, because the erase on the next line destroys the front
            // element.
            const SerialPortRecord port = serialCandidates_.front();
            serialCandidates_.erase(serialCandidates_.begin());
            serialPortName_ = port.portName;
            if (OpenCandidate(serial_, port.portName, first)) return true;
        }
    }
    while (!usbCandidates_.empty()) {
        const std::string path = usbCandidates_.front();
        usbCandidates_.erase(usbCandidates_.begin());
        usbPath_ = path;
        if (OpenCandidate(usb_, path, first)) return true;
    }
    return false;
}

bool ConnectFlow::OpenCandidate(Transport& transport, const std::string& name, bool first) {
    if (!transport.Open(name)) {
        ++(transport.OpenFailureTold() ? toldFailures_ : silentFailures_);
        return false;
    }
    // The trace says which port the frames that follow went through.
    if (link_.trace)
        link_.trace->Note((transport.Kind() == LinkKind::Usb ? "USB bridge " : "serial port ") +
                          name + " opened");
    if (StartLink(transport, first)) return true;
    ++silentFailures_;
    // StartLink has released linkLock by now, as closing requires.
    transport.Close();
    return false;
}

bool ConnectFlow::StartLink(Transport& transport, bool first) {
    {
        std::lock_guard lock(link_.linkLock);
        link_.state.linkKind = transport.Kind();
        link_.state.linkOpen = true;
        link_.queue.Clear();
        link_.arrived.Clear();
        link_.held.Clear();
    }
    deviceSearch_ = true;
    if (first) {
        owner_.ShowLookup();
        std::lock_guard lock(link_.linkLock);
        link_.image.SyncAfterLoad(true);
    }
    // Queued after the clear, which would drop it, and before the worker starts, so the handshake
    // is already waiting for it.
    BuildBulk(link_, CmdHandshake, 0);
    if (transport.StartWorker()) return true;
    // A worker that cannot start is a candidate that failed: the next one is tried.
    std::lock_guard lock(link_.linkLock);
    // Takes back what was set above, including the queued handshake, so the next candidate starts
    // from a closed link.
    link_.queue.Clear();
    link_.state.linkOpen = false;
    link_.state.linkKind = LinkKind::None;
    return false;
}

Transport* ConnectFlow::TransportOf(LinkKind kind) {
    if (kind == LinkKind::Serial) return &serial_;
    if (kind == LinkKind::Usb) return &usb_;
    return nullptr;
}

void ConnectFlow::CloseTransport(LinkKind kind) {
    if (Transport* transport = TransportOf(kind)) transport->Close();
}

void ConnectFlow::Disconnect() {
    // The kind is read before Closed resets it to None, for which TransportOf returns null and
    // nothing would be closed.
    CloseTransport(link_.state.linkKind.load());
    serialCandidates_.clear();
    usbCandidates_.clear();
    Closed(false);
}

void ConnectFlow::LinkFailed(LinkKind failed, bool noAnswer) {
    if (!link_.state.linkOpen || failed != link_.state.linkKind.load()) return;
    CloseTransport(failed);
    if (noAnswer) {
        ++silentFailures_;
        // Still probing: the remaining candidates (serial ones only after a
        // serial failure: the USB ones always come after them), without going
        // off-line in between.
        if (OpenNextCandidate(false, failed == LinkKind::Usb)) return;
        serialCandidates_.clear();
        usbCandidates_.clear();
        Closed(!EveryFailureTold());
        return;
    }
    // The processor had answered: what broke is named, with the port.
    const std::string port = failed == LinkKind::Usb ? usbPath_ : serialPortName_;
    serialCandidates_.clear();
    usbCandidates_.clear();
    // False, because the specific message below replaces the general one. Closed itself leaves
    // failedCode and failedIndex alone, so they can still be read for that message.
    Closed(false);
    link_.notices->ShowMessage(WithChangesNotSent(
        LinkBrokeMessage(port, link_.state.failedCode.load(), link_.state.failedIndex.load()),
        PendingParameters(link_.image)));
}

// The lock covers the state reset alone and is released before the owner and the message box are
// called.
void ConnectFlow::Closed(bool showMessage) {
    {
        std::lock_guard lock(link_.linkLock);
        link_.state.linkKind = LinkKind::None;
        link_.state.linkOpen = false;
        link_.state.bulkBusy = false;
        // A read-back held for a question nobody can answer now: the tool
        // keeps its own values, still pending.
        link_.held.Clear();
    }
    deviceSearch_ = false;
    owner_.LinkClosed();
    if (showMessage) ShowUnableToOpen();
}

void ConnectFlow::ShowUnableToOpen() {
    // Edits that never reached the processor are still in the tool; the user
    // is told which, so nothing is lost unnoticed.
    link_.notices->ShowMessage(
        WithChangesNotSent(MessageFor(LinkError::UnableToOpen), PendingParameters(link_.image)));
}

void ConnectFlow::ReadEverything() {
    if (!link_.state.linkOpen) return;
    deviceSearch_ = false;
    // Done before the blocks are queued, so the hold is decided before any of them can arrive.
    if (owner_.AsksAboutUnsentChanges()) HoldReadBackIfUnsent(link_);
    QueueReadBack(link_, owner_, owner_.BlocksToReadBack());
}

// True means the notice was of a kind handled here, even if it was stale and had no effect.
bool ConnectFlow::HandleNotice(const PostedNotice& notice) {
    if (notice.notice == Notice::LinkFailed) {
        LinkFailed(notice.link, notice.probe);
        return true;
    }
    if (notice.notice == Notice::ProcessorAnswered) {
        ReadEverything();
        return true;
    }
    return false;
}

}  // namespace orv

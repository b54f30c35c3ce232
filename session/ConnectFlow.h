// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The connect flow: finds the processor among the machine's serial ports and
// USB bridges and brings the link up, and takes it down again. It owns both
// transports (only one is open at a time) and is driven from one thread, the
// owner's (the GUI's window thread, the CLI's main thread): the connect
// button, and the owner's handling of the notices LinkFailed and
// ProcessorAnswered that the workers post.
//
// Connecting: the serial ports are listed (the extra ports first, see
// SetExtraPorts), then the USB bridges; the candidates are opened in that
// order until one opens. The first one that opens in a connect gets the lookup
// display and a SyncAfterLoad with system, so nothing is sent from the old
// image; every opened candidate gets the handshake queued and its worker
// started. A handshake without answer closes that candidate and the next one
// is opened, without going off-line in between; when none is left the link is
// closed and "Unable to Open Device!" is shown once. A link that breaks later
// is closed with the same message; a disconnect shows nothing.
//
// Never call into the flow while holding linkLock: closing a transport waits
// for its worker, which may itself be waiting for the lock.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "link/Command.h"
#include "link/serial/PortEnumerator.h"
#include "link/serial/SerialPort.h"
#include "link/serial/SerialPortRecord.h"
#include "link/usb/HidDevice.h"
#include "link/usb/UsbPort.h"
#include "session/ConnectFlowOwner.h"
#include "session/SerialTransport.h"
#include "session/Transport.h"
#include "session/UsbTransport.h"

namespace orv {

class ConnectFlow {
public:
    // `usbDevice` is the HID device the USB transport reaches the bridges
    // through; `enumerator` lists the system's serial ports.
    ConnectFlow(Command& link, HidDevice& usbDevice, ConnectFlowOwner& owner,
                PortEnumerator enumerator = PortEnumerator());
    ConnectFlow(const ConnectFlow&) = delete;
    ConnectFlow& operator=(const ConnectFlow&) = delete;
    // Closes whichever transport is open (workers end, devices close).
    ~ConnectFlow();

    // Serial ports the system does not list (pseudo-terminals, socket
    // bridges), tried first, in this order.
    void SetExtraPorts(std::vector<std::string> ports) { extraPorts_ = std::move(ports); }
    const std::vector<std::string>& ExtraPorts() const { return extraPorts_; }

    // The candidates a connect tries, in the order it tries them: the serial
    // ports (extra ports first, nameless ones dropped), then the USB bridges.
    // Nothing is opened except to check a bridge's identity; call it while
    // the link is closed.
    void ListCandidates(std::vector<SerialPortRecord>& serial, std::vector<std::string>& usb);

    // The connect button: disconnects when the link is open, else connects.
    void Toggle();
    // Lists the candidates and opens the first that opens. False (after the
    // message box) when none opened.
    bool Connect();
    // Closes the open transport and resets the link state; no message.
    void Disconnect();

    // Notice::LinkFailed from the worker of `kind`; `noAnswer`: the
    // handshake was not answered. A notice that names a transport other than
    // the open one is stale and is ignored.
    void LinkFailed(LinkKind kind, bool noAnswer);
    // Notice::ProcessorAnswered: the search is over; under linkLock the blocks
    // the owner reads back (the window: the names of all modes, the system
    // block and the current mode) are queued for reading and numbered for the
    // progress display. When the owner asks about unsent
    // changes and the tool holds some, the read-back is held for its answer
    // (ReconnectChoice). Nothing happens on a closed link (a notice that
    // arrived after a disconnect).
    void ReadEverything();
    // Hands LinkFailed and ProcessorAnswered to the calls above; true when
    // the notice was one of them.
    bool HandleNotice(const PostedNotice& notice);

    // A candidate is being looked for (the lookup display stays up while so).
    bool DeviceSearch() const { return deviceSearch_; }
    bool LinkOpen() const { return link_.state.linkOpen.load(); }
    LinkKind Kind() const { return link_.state.linkKind.load(); }
    // The candidate opened last.
    const std::string& SerialPortName() const { return serialPortName_; }
    const std::string& UsbPath() const { return usbPath_; }
    // Candidates not tried yet.
    std::size_t SerialCandidatesLeft() const { return serialCandidates_.size(); }
    std::size_t UsbCandidatesLeft() const { return usbCandidates_.size(); }

    SerialPort& Serial() { return serial_.Port(); }
    UsbPort& Usb() { return usb_.Port(); }

private:
    bool EveryFailureTold() const;
    // Opens the next candidate that opens: serial ones first unless
    // `usbOnly`. `first`: the first opening of a connect.
    bool OpenNextCandidate(bool first, bool usbOnly);
    // Opens candidate `name` of `transport` and starts its link.
    bool OpenCandidate(Transport& transport, const std::string& name, bool first);
    // The common steps after a transport opened; false when its worker did
    // not start.
    bool StartLink(Transport& transport, bool first);
    // The transport of `kind`; null for LinkKind::None.
    Transport* TransportOf(LinkKind kind);
    void CloseTransport(LinkKind kind);
    // Back to the closed state; the message box unless the user disconnected.
    void Closed(bool showMessage);
    void ShowUnableToOpen();

    Command& link_;
    ConnectFlowOwner& owner_;
    PortEnumerator enumerator_;
    SerialTransport serial_;
    UsbTransport usb_;
    std::vector<std::string> extraPorts_;
    std::vector<SerialPortRecord> serialCandidates_;
    std::vector<std::string> usbCandidates_;
    std::string serialPortName_;
    std::string usbPath_;
    bool deviceSearch_ = false;
    // Candidates of this connect that failed with a message of their own (a
    // port in use) and without one (no answer, no open): when every failure
    // was told, "Unable to Open Device!" would only say it a second time.
    int toldFailures_ = 0;
    int silentFailures_ = 0;
};

}  // namespace orv

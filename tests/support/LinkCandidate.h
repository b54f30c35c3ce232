// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Brings a link up on one candidate the way the connect flow starts it: the
// transport opened (a serial port with the processor's line settings), the
// link marked open for that transport with an empty queue and the sent copies
// equal to the image (nothing is sent from the old image), the handshake
// queued and the worker started. False when the transport does not open or
// its worker does not start.

#include <mutex>
#include <string>

#include "link/BulkTransfer.h"
#include "link/Command.h"
#include "link/frame/CommandCode.h"
#include "link/serial/SerialPort.h"
#include "link/usb/UsbPort.h"

namespace orv::test {

// The link's side of a candidate that opened, up to the queued handshake.
inline void MarkCandidateOpen(Command& link, LinkKind kind) {
    std::lock_guard lock(link.linkLock);
    link.state.linkKind = kind;
    link.state.linkOpen = true;
    link.queue.Clear();
    link.image.SyncAfterLoad(true);
    BuildBulk(link, CmdHandshake, 0);
}

inline bool StartSerialCandidate(SerialPort& port, Command& link, const std::string& path) {
    if (!port.Open(link.notices, path, SerialPort::kBaud, 'N', 8, 0, SerialPort::kEventRxChar,
                   SerialPort::kBufferSize))
        return false;
    MarkCandidateOpen(link, LinkKind::Serial);
    return port.StartWorker();
}

inline bool StartUsbCandidate(UsbPort& port, Command& link, const std::string& path) {
    if (!port.Open(path)) return false;
    MarkCandidateOpen(link, LinkKind::Usb);
    return port.StartWorker();
}

}  // namespace orv::test

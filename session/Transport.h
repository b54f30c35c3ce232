// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One kind of link to the processor as the connect flow drives it: open a
// candidate by name, start the worker that runs the exchange over it, close
// it again. The concrete kinds (SerialTransport, UsbTransport) are the only
// place above link/ that knows the serial and USB ports; the flow itself only
// sees this interface and the LinkKind each one stands for.
//
// Called from the owner's thread only, never while holding linkLock (closing
// waits for the worker, which may be waiting for the lock).

#include <string>

#include "link/LinkState.h"

namespace orv {

class Transport {
public:
    virtual ~Transport() = default;

    // The kind the link state records while this transport is open.
    virtual LinkKind Kind() const = 0;
    // Opens the candidate `name` (a port name, a bridge's device path). False
    // when it cannot be opened; the flow then tries the next one.
    virtual bool Open(const std::string& name) = 0;
    // The last Open failed with a message of its own to the user (a port
    // another program holds), which says all there is to say about it.
    virtual bool OpenFailureTold() const { return false; }
    // Starts the worker, which writes the frame at the front of the queue
    // first. False when it cannot start.
    virtual bool StartWorker() = 0;
    // Ends the worker and closes the device. Safe when closed.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
};

}  // namespace orv

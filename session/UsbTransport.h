// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The USB kind of Transport: a UsbPort over the bridge layer, which reaches
// the bridges through a HID device (hidapi in the product, a fake in tests).

#include <string>
#include <vector>

#include "link/Command.h"
#include "link/usb/HidDevice.h"
#include "link/usb/UsbPort.h"
#include "session/Transport.h"

namespace orv {

class UsbTransport final : public Transport {
public:
    UsbTransport(Command& link, HidDevice& device) : port_(link, device) {}

    LinkKind Kind() const override { return LinkKind::Usb; }
    bool Open(const std::string& path) override { return port_.Open(path); }
    bool StartWorker() override { return port_.StartWorker(); }
    void Close() override { port_.Close(); }
    bool IsOpen() const override { return port_.IsOpen(); }

    // The bridges present, in the order a connect tries them.
    std::vector<std::string> Candidates() { return port_.FindUsbCandidates(); }
    UsbPort& Port() { return port_; }

private:
    UsbPort port_;
};

}  // namespace orv

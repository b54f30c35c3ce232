// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The serial kind of Transport: a SerialPort opened at the processor's line
// settings (115200 8N1), reporting to the link's notices.

#include "link/Command.h"
#include "link/serial/SerialPort.h"
#include "session/Transport.h"

namespace orv {

class SerialTransport final : public Transport {
public:
    explicit SerialTransport(Command& link) : link_(link), port_(link) {}

    LinkKind Kind() const override { return LinkKind::Serial; }
    bool Open(const std::string& name) override;
    bool OpenFailureTold() const override { return port_.RefusedInUse(); }
    bool StartWorker() override { return port_.StartWorker(); }
    void Close() override { port_.Close(); }
    bool IsOpen() const override { return port_.IsOpen(); }

    SerialPort& Port() { return port_; }

private:
    Command& link_;
    SerialPort port_;
};

}  // namespace orv

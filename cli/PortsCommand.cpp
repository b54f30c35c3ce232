// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/PortsCommand.h"

#include <cstdio>
#include <ostream>

#include "cli/CliLinkNotices.h"
#include "cli/ExitCode.h"
#include "cli/PrintableText.h"
#include "link/Command.h"
#include "link/usb/SystemHidDevice.h"
#include "session/ConnectFlow.h"

namespace orv::cli {
namespace {

std::string BridgeName() {
    char text[48];
    std::snprintf(text, sizeof text, "USB-UART bridge %04x:%04x", kBridgeVendorId,
                  kBridgeProductId);
    return text;
}

int Run(const CliCommand& self, const ArgumentList& args, CliStreams& io) {
    if (!args.Positional().empty()) return UsageError(self, "ports takes no arguments", io);
    // The connect flow's own list: the same ports, filtered and ordered as a
    // connect tries them, without opening any serial port.
    ParameterImage image;
    CliLinkNotices notices(io.err, false);
    Command link(image, notices);
    SystemHidDevice usbDevice;
    ConnectFlowOwner owner;
    ConnectFlow flow(link, usbDevice, owner);
    std::vector<SerialPortRecord> serial;
    std::vector<std::string> usb;
    flow.ListCandidates(serial, usb);
    for (const SerialPortRecord& port : serial)
        io.out << "serial\t" << PrintableText(port.portName) << "\t"
               << PrintableText(port.friendlyName) << "\n";
    for (const std::string& path : usb)
        io.out << "usb\t" << PrintableText(path) << "\t" << BridgeName() << "\n";
    if (serial.empty() && usb.empty())
        io.err << "orv-cli: no serial port and no USB bridge found\n";
    return kExitOk;
}

}  // namespace

CliCommand PortsCommand() {
    CliCommand command;
    command.name = "ports";
    command.usage = "ports";
    command.summary = "List the ports and USB bridges a connect tries, in its order.";
    command.details =
        "One line per candidate, tab-separated: the kind (serial or usb), the\n"
        "port name or device path, and a friendly name. Serial ports come first,\n"
        "in the order the system lists them, then the USB bridges. A connect\n"
        "tries them in this order until one answers; --port PORT on the other\n"
        "commands makes the named serial ports the only candidates (for ports the\n"
        "system does not list, such as pseudo-terminals). PORT is a serial port as\n"
        "this list names it: a device path such as /dev/ttyUSB0, or COM3 on\n"
        "Windows.\n\n"
        "Exit codes: 0 success (also when nothing is found), 64 usage error.\n";
    command.run = Run;
    return command;
}

}  // namespace orv::cli

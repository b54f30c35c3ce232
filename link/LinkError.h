// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What went wrong on the link, and the message the user sees for it, in both
// languages: the GUI shows the form of the language in use in a box with an
// OK button, orv-cli prints the English form on standard error. Messages
// about a port name the port and, where the system gave one, its error.

#include <string>
#include <string_view>

namespace orv {

enum class LinkError {
    UnableToOpen,       // no candidate could be opened, or the link was lost
    LinkBroke,          // an answered link failed (detail: what was being done, see LinkBrokeMessage)
    UsbOpenFailed,      // the bridge's device path could not be opened
    UsbIdentityFailed,  // the bridge's vendor and product id could not be read
    UsbWrongIdentity,   // the device is not the bridge
    UsbThreadFailed,    // the receive thread could not start
    UsbNotConnected,    // a read was asked of a bridge that is not open
    PortInUse,          // another process holds the serial port (detail: its id, if known)
    PortSetupFailed,    // the serial line settings were not taken
    PortWriteFailed,    // a write to the serial port did not complete
    PortListFailed,     // the system's serial ports could not be listed
    TraceOpenFailed,    // the trace file (--trace) could not be opened
    TraceNotAFile,      // the trace path is a FIFO or a socket, not a file or a device
    TraceWriteFailed,   // a write to the trace file failed
};

struct LinkMessage {
    std::string chinese;
    std::string english;

    const std::string& In(bool uiChinese) const { return uiChinese ? chinese : english; }
    bool operator==(const LinkMessage&) const = default;
};

// The caption of every link message box.
inline constexpr const char* kLinkMessageCaption = "Orv";

// The message of an error; `port` names the port (for the trace errors, the
// trace file) and `systemError` (an errno value, 0 for none) the system's
// reason where the error has them; `detail` is what the port listing reported.
LinkMessage MessageFor(LinkError error, std::string_view port = {}, int systemError = 0,
                       std::string_view detail = {});

// The message for a link that broke after the processor had answered: it names
// the port (or the bridge's path) and what the frame in flight was doing
// (`code`, `index`: "while reading stored mode 7").
LinkMessage LinkBrokeMessage(std::string_view port, int code, int index);

// The message for a trace file that did not open: `openResult` is what the
// trace's Open returned, negative for a path that is no file or device (a FIFO,
// a socket), otherwise the system's error number.
LinkMessage TraceOpenMessage(std::string_view path, int openResult);

}  // namespace orv

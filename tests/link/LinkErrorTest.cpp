// SPDX-License-Identifier: GPL-3.0-or-later
// The link's messages: every error has both language forms, a port error
// names the port and the system's reason, and no message names a function.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "link/LinkError.h"

namespace orv {
namespace {

// Runs MessageFor over a list of error values and inspects the texts it returns. The first test
// passes each value one sample path and error number; the second takes the errors tied to a file
// and compares the text with and without a system error. The list is written out by hand, so a new
// LinkError value is covered only once it is added here.
constexpr LinkError kErrors[] = {
    LinkError::UnableToOpen,     LinkError::UsbOpenFailed,   LinkError::UsbIdentityFailed,
    LinkError::UsbWrongIdentity, LinkError::UsbThreadFailed, LinkError::UsbNotConnected,
    LinkError::PortInUse,        LinkError::PortSetupFailed, LinkError::PortWriteFailed,
    LinkError::PortListFailed,   LinkError::TraceOpenFailed,  LinkError::TraceNotAFile,
    LinkError::TraceWriteFailed,
};

TEST(LinkErrorTest, EveryErrorHasBothFormsAndNamesNoFunction) {
    for (const LinkError error : kErrors) {
        // Prints the enumerator's value, not its position in kErrors.
        SCOPED_TRACE(static_cast<int>(error));
        const LinkMessage m = MessageFor(error, "/dev/ttyUSB0", EIO);
        EXPECT_FALSE(m.chinese.empty());
        EXPECT_FALSE(m.english.empty());
        EXPECT_EQ(m.english.find("()"), std::string::npos) << m.english;
        EXPECT_EQ(m.chinese.find("()"), std::string::npos) << m.chinese;
        EXPECT_EQ(m.In(true), m.chinese);
        EXPECT_EQ(m.In(false), m.english);
    }
}

TEST(LinkErrorTest, PortAndTraceErrorsNameTheirFileAndTheSystemsReason) {
    for (const LinkError error : {LinkError::PortSetupFailed, LinkError::PortWriteFailed,
                                  LinkError::TraceOpenFailed, LinkError::TraceWriteFailed}) {
        const LinkMessage m = MessageFor(error, "/dev/ttyS3", EINVAL);
        for (const std::string& text : {m.chinese, m.english}) {
            EXPECT_NE(text.find("/dev/ttyS3"), std::string::npos) << text;
            // strerror is called here too, so the check follows the C library's own wording.
            EXPECT_NE(text.find(std::strerror(EINVAL)), std::string::npos) << text;
        }
        // The error number is left out here. The path holds no colon, so one in the text could
        // only come from the message itself.
        EXPECT_EQ(MessageFor(error, "/dev/ttyS3").english.find(':'), std::string::npos)
            << "no reason without a system error";
    }
    EXPECT_EQ(MessageFor(LinkError::PortListFailed).english, "Could not list the serial ports.");
    // A detail text given as fourth argument replaces the whole default sentence.
    EXPECT_EQ(MessageFor(LinkError::PortListFailed, {}, 0, "no permission").english,
              "no permission");
}

}  // namespace
}  // namespace orv

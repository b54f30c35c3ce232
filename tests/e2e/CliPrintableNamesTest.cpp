// SPDX-License-Identifier: GPL-3.0-or-later
// Names from outside (file paths, parameter and channel names, option words)
// reach the terminal only through the printable-text filter: control
// characters in them cannot move the cursor, retitle or clear the terminal.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliProcess.h"
#include "ModeFileFolder.h"

namespace orv {
namespace {

using orv::testing::ModeFileFolder;
using orv::testing::RunCli;
using ::testing::HasSubstr;

// The bytes are read as unsigned because a signed char would make UTF-8 bytes such as 0xEF
// negative, below 0x20, and report them as control characters. Newline is allowed since messages
// end with it; tab and carriage return are not.
bool HasControlCharacters(const std::string& text) {
    for (unsigned char c : text)
        if ((c < 0x20 && c != '\n') || c == 0x7F) return true;
    return false;
}

TEST(CliPrintableNames, EscapesInNamesArePrintedFiltered) {
    ModeFileFolder files;
    const std::string good = files.SaveMode("good.dia");
    const std::string text = files.Text("eq.txt", "Filter 1: ON PK Fc 1000 Hz Gain 3 dB Q 1.0\n");
    // One sequence that sets the window title and one that clears the screen, with three control
    // characters in all: ESC twice and BEL once. It has no slash, so it can also serve as a file
    // name.
    const std::string escape = "\x1b]0;x\a\x1b[2J";
    const std::string missing = files / (escape + ".dia");
    const std::vector<std::vector<std::string>> cases = {
        {"show", missing},
        {"get", missing, "music-a.eq.3.gain"},
        {"set", missing, "music-a.eq.3.gain=-3"},
        {"curve", missing, "--channel", "music-a"},
        {"export-eq", missing, "--channel", "music-a"},
        {"import-eq", missing, "--channel", "music-a", text},
        {"push", "--port", files / "none", missing},
        {"show", files / (escape + ".txt")},
        {"import-eq", good, "--channel", "music-a", files / (escape + ".txt")},
        {"import-eq", good, "--channel", escape, text},
        {"get", good, escape},
        {"set", good, escape + "=1"},
        {"set", good, "music-a.eq.3.gain=" + escape},
        {"set", good, escape},
        {"names", escape},
        {escape},
        {"show", "--" + escape, good},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        // The arguments reach the program without a shell in between, so the control bytes arrive
        // unchanged.
        const auto r = RunCli(args);
        EXPECT_NE(r.exitCode, 0);
        EXPECT_FALSE(HasControlCharacters(r.err)) << ::testing::PrintToString(r.err);
        EXPECT_FALSE(HasControlCharacters(r.out)) << ::testing::PrintToString(r.out);
        // These three bytes are U+FFFD, the replacement character, in UTF-8. Requiring it shows
        // that the message still quotes the name, where one that left the name out would pass the
        // two checks above.
        EXPECT_THAT(r.err, HasSubstr("\xEF\xBF\xBD"));  // where the escapes were
    }
}

}  // namespace
}  // namespace orv

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text in and out of orv-cli on Windows: the console shows UTF-8, and the
// arguments come from the system's UTF-16 command line as UTF-8, so a file or
// mode name in Chinese reaches the commands as it does on Linux.

#include <string>
#include <vector>

namespace orv::cli {

void UseUtf8Console();
// The arguments after the program's name.
std::vector<std::string> Utf8Arguments();

}  // namespace orv::cli

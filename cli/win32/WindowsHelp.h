// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The end of orv-cli's --help on Windows: ports and paths as they are spelled
// there, and what Ctrl+C does.

#include <string>

namespace orv::cli {

std::string WindowsHelp();

}  // namespace orv::cli

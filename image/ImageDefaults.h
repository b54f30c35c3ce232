// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Start-up settings of the parameter image that an installer or user may change.
// The passwords only stand in until the processor's own system block is read.

#include <string>

namespace orv {

struct ImageDefaults {
    std::string panelPassword = "0000";     // 4 characters, SystemBlock bytes 15..18
    std::string systemPassword = "000000";  // 6 characters, SystemBlock bytes 19..24
};

}  // namespace orv

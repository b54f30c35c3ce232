// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings a user or an installer may change, in one place (QSettings of
// the organisation and application "Orv"):
//   ui/languageRule      start-up language rule 0, 1 or 2 (default 0)
//   serial/extraPorts    serial ports the system does not list, tried first
//   image/panelPassword  4 characters the image starts with (default "0000")
//   image/systemPassword 6 characters the image starts with (default "000000")
//   link/strictPacing    true: every read waits out its full pause (default false)
// The passwords only stand in until the processor's own system block is read.

#include <string>
#include <vector>

#include "image/ImageDefaults.h"

namespace orv {

class AppSettings {
public:
    static int LanguageRule();
    static std::vector<std::string> ExtraPorts();
    static bool StrictPacing();
    // A stored password of the wrong length keeps the default.
    static ImageDefaults Defaults();
};

}  // namespace orv

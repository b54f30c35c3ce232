// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Change detection: compares the edited areas of the image (CurrentMode,
// SystemBlock) with their sent copies in the fixed order of ChangeOrder()
// (image/ParameterTable.h) and builds the frame of
// the first difference into the build record, updating the sent copy as it
// goes. With nothing changed it builds a level poll, so the link never idles.

#include <cstddef>
#include <cstdint>
#include <span>

#include "link/Command.h"
#include "image/ParameterTable.h"
#include "link/frame/CommandCode.h"

namespace orv {

// Builds exactly one frame into link.buildRecord and returns true. Called by
// the communication thread; takes linkLock.
bool NextChange(Command& link);

}  // namespace orv

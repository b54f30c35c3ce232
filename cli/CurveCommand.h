// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "curve FILE --channel NAME": the combined EQ curve of one channel of a mode
// file, as the GUI's graph sums it, at the 420 display frequencies, as CSV.

#include "cli/CliCommand.h"

namespace orv::cli {

CliCommand CurveCommand();

}  // namespace orv::cli

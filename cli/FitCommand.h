// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "fit MEASUREMENT --channel CH --into FILE.dia | --port PORT ...": fits the
// channel's EQ bands to the measurement's target on the processor's own steps
// (fit/EqFit.h), prints the bands it set and the residual before and after,
// and writes the bands into the mode file (rewritten as a whole, only those
// records changed) or sends them to the processor.

#include "cli/CliCommand.h"

namespace orv::cli {

CliCommand FitCommand();

}  // namespace orv::cli

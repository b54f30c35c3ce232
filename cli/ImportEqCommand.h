// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "import-eq FILE.dia --channel NAME TEXT": reads parametric-EQ text (Equalizer
// APO, AutoEq or REW), lands its filters on the channel's bands and crossovers
// of a mode file, prints what became of every line and what the processor's
// steps cost, and rewrites the file as a whole, changing only those records.

#include "cli/CliCommand.h"

namespace orv::cli {

CliCommand ImportEqCommand();

}  // namespace orv::cli

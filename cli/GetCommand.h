// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "get [--port PORT]... NAME..." and "get FILE NAME...": parameter values
// from the processor (after the read-back) or from a mode file.

#include "cli/CliCommand.h"

namespace orv::cli {

CliCommand GetCommand();

// True when the first positional argument names a preset file rather than a
// parameter (it ends in ".dia" or ".dat"); shared by get and set.
bool NamesPresetFile(const ArgumentList& args);

}  // namespace orv::cli

#pragma once
// "apply SOURCE --only PATTERN...": the named parameters of one tuning
// brought into a mode file (replaced atomically) or into the processor, edit
// by edit as the GUI's controls make them, the rest left as it was.

#include "cli/CliCommand.h"

namespace orv::cli {

CliCommand ApplyCommand();

}  // namespace orv::cli

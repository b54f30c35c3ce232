// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "apply SOURCE --only PATTERN...": the named parameters of one tuning
// brought into a mode file (replaced atomically) or into the processor, edit
// by edit as the GUI's controls make them, the rest left as it was.

#include <optional>
#include <vector>

#include "cli/CliCommand.h"
#include "image/ParameterDifference.h"

namespace orv::cli {

CliCommand ApplyCommand();

class ProcessorSession;
// Brings `entries` from `from` into the processor of an open session, the
// scene acknowledged before the outputs it selects, and waits until every
// change is acknowledged; nullopt when the link broke first.
std::optional<std::vector<AppliedParameter>> ApplyOnSession(
    ProcessorSession& session, const ParameterSource& from,
    const std::vector<const ParameterRow*>& entries);

}  // namespace orv::cli

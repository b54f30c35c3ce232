// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Parameters named on the command line ("music-a.eq.3.gain", and for set
// "music-a.eq.3.gain=-3.0"), checked against the one name table before
// anything is read or written, and written into an image as the GUI's
// controls write them (image/ParameterEdit). Every mistake is a usage error
// (kExitUsage): an unknown name with the nearest names, a value that is not
// accepted with what is, the B side of a set link with the flag to clear.

#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CliCommand.h"
#include "image/ParameterImage.h"
#include "image/ParameterNames.h"
#include "link/ReadBackBlocks.h"

namespace orv::cli {

struct Assignment {
    const ParameterRow* entry = nullptr;
    int raw = 0;
};

// The entry of a name; an unknown name prints the nearest names.
const ParameterRow* ParameterNamed(const std::string& name, CliStreams& io);
// The entries of names; null on the first unknown one (after printing it).
std::optional<std::vector<const ParameterRow*>> ParameterNames(
    const std::vector<std::string>& names, CliStreams& io);
// NAME=VALUE words, each value parsed and snapped by the name table; nullopt
// on the first mistake (after printing it).
std::optional<std::vector<Assignment>> ParseAssignments(const std::vector<std::string>& words,
                                                        CliStreams& io);
// One value for a name; nullopt (after printing why) when it is not accepted.
std::optional<int> ParseValueFor(const ParameterRow& entry, const std::string& text,
                                 CliStreams& io);

// False (after printing why) when an assignment edits a field that a link
// copies over while the link is on, taking the link flags as the image holds
// them and as the assignments before it set them.
bool CheckLinkedSides(const ParameterImage& image, const std::vector<Assignment>& assignments,
                      CliStreams& io);

// Writes every assignment in order (EditParameter, under `lock` when given).
void ApplyAssignments(ParameterImage& image, const std::vector<Assignment>& assignments,
                      std::recursive_mutex* lock);
// The entries the assignments name, in order.
std::vector<const ParameterRow*> EntriesOf(const std::vector<Assignment>& assignments);

// The blocks that hold the entries' values: the system block, the current
// mode, or both (what `get` reads back and nothing more).
ReadBackBlocks BlocksHolding(const std::vector<const ParameterRow*>& entries);

// "name=value" lines of the fields as the image holds them.
void PrintValues(const ParameterImage& image, const std::vector<const ParameterRow*>& entries,
                 std::ostream& out);

}  // namespace orv::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Parameter edits on the processor, shared by set, volume and mute: connect
// and read back, write the values into the image as the GUI's controls do,
// wait until the processor has acknowledged every frame the change detection
// sent for them, then print name=value for each as it now stands.

#include <string>
#include <vector>

#include "cli/CliCommand.h"
#include "cli/ParameterAssignment.h"

namespace orv::cli {

// Returns the exit code. The linked-side check runs on the image read back
// from the processor, before anything is written. Edits after a scene change
// wait until the processor has taken the new scene, so that they reach the
// output set of the scene they were named for.
int EditOnProcessor(const std::vector<Assignment>& assignments, std::vector<std::string> ports,
                    CliStreams& io);

class ProcessorSession;
// The same on a session that is open and read back already (the room agent).
int EditOnSession(ProcessorSession& session, const std::vector<Assignment>& assignments,
                  CliStreams& io);

}  // namespace orv::cli

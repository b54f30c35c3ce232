// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The values the room agent publishes, one retained message per named
// parameter: {"value": ..., "raw": N}. The value is what the GUI shows (a
// JSON number where the GUI shows a number, the text of a list otherwise,
// "raw:N" for a stored value no control produces). The agent keeps what it
// published last, so only the parameters that changed go out again.
//
// Only the named parameters are published: the passwords of the system
// block have no name, so they never reach the broker.

#include <optional>
#include <string>
#include <vector>

#include "cli/JsonOutput.h"
#include "image/ParameterImage.h"
#include "image/ParameterNames.h"

namespace orv::cli {

// {"value": ..., "raw": raw} for one entry.
Json StateOf(const ParameterRow& entry, int raw);

class ParameterStates {
public:
    struct Change {
        const ParameterRow* entry;
        int raw;
    };
    // The entries whose values differ from those handed out last (all of
    // them the first time, and after Forget), and remembers the new values.
    // The caller holds linkLock, so a read-back is never seen half-way.
    std::vector<Change> Changes(const ParameterImage& image);
    // The next Changes lists every entry (a broker that lost its retained
    // messages, a new connection).
    void Forget() { last_.clear(); }

private:
    std::vector<int> last_;
};

}  // namespace orv::cli

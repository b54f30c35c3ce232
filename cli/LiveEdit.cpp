// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/LiveEdit.h"

#include <algorithm>
#include <mutex>

#include "cli/ExitCode.h"
#include "cli/ProcessorSession.h"
#include "image/ParameterEdit.h"

namespace orv::cli {

int EditOnProcessor(const std::vector<Assignment>& assignments, std::vector<std::string> ports,
                    CliStreams& io) {
    // The edits and the link checks need the tuning; the mode names are
    // nobody's business here.
    ProcessorSession session(io, std::move(ports), ReadBackBlocks::Tuning());
    if (const int code = session.Open(); code != kExitOk) return code;
    return EditOnSession(session, assignments, io);
}

int EditOnSession(ProcessorSession& session, const std::vector<Assignment>& assignments,
                  CliStreams& io) {
    ParameterImage& image = session.Image();
    {
        std::lock_guard lock(session.Link().linkLock);
        if (!CheckLinkedSides(image, assignments, io)) return kExitUsage;
    }
    // The change detection sends the scene after everything else, and an
    // output frame goes to the set of the scene the processor is in: a scene
    // change is therefore acknowledged before the edits after it are made.
    const ParameterRow* scene = FindParameter("scene");
    auto next = assignments.begin();
    while (next != assignments.end()) {
        auto end = std::find_if(next, assignments.end(),
                                [scene](const Assignment& a) { return a.entry == scene; });
        if (end != assignments.end()) ++end;
        {
            // A batch lands at once: the worker never compares half of it.
            std::lock_guard lock(session.Link().linkLock);
            ApplyAssignments(image, std::vector<Assignment>(next, end), &session.Link().linkLock);
        }
        if (end != assignments.end() && session.WaitSettled() != kExitOk) {
            session.Notices().Say("the link broke before the processor acknowledged every change");
            return kExitFailure;
        }
        next = end;
    }
    for (const Assignment& a : assignments) {
        if (a.entry->limitedBy.empty()) continue;
        const int held = ReadParameter(*a.entry, AreaOf(image, *a.entry), image.EffectiveScene());
        if (held < a.raw)
            session.Notices().Say(a.entry->name + " is limited to " + a.entry->limitedBy + " (" +
                                  FormatParameterValue(*a.entry, held) + ")");
    }
    if (session.WaitSettled() != kExitOk) {
        session.Notices().Say("the link broke before the processor acknowledged every change");
        return kExitFailure;
    }
    PrintValues(image, EntriesOf(assignments), io.out);
    return kExitOk;
}

}  // namespace orv::cli

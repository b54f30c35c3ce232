#include "cli/LiveEdit.h"

#include <mutex>

#include "cli/ExitCode.h"
#include "cli/ProcessorSession.h"
#include "link/ParameterEdit.h"

namespace orv::cli {

int EditOnProcessor(const std::vector<Assignment>& assignments, std::vector<std::string> ports,
                    CliStreams& io) {
    ProcessorSession session(io, std::move(ports));
    if (const int code = session.Open(); code != kExitOk) return code;
    ParameterImage& image = session.Image();
    {
        // The whole edit lands at once: the worker never compares half of it.
        std::lock_guard lock(session.Link().linkLock);
        if (!CheckLinkedSides(image, assignments, io)) return kExitUsage;
        ApplyAssignments(image, assignments, &session.Link().linkLock);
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

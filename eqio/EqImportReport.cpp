// SPDX-License-Identifier: GPL-3.0-or-later
#include "eqio/EqImportReport.h"

#include <algorithm>

namespace orv {

// Collects what happened to each line of an imported text and prints it. Note merges outcomes,
// notes and warnings into a line while the import runs, Count tallies lines by their final
// outcome, and Format writes each line with its notes and result, followed by the four tallies.
// OutcomeName supplies the wording of the line headings.
const char* OutcomeName(LineOutcome outcome) {
    switch (outcome) {
        case LineOutcome::Used:
            return "used";
        case LineOutcome::Converted:
            return "converted";
        case LineOutcome::Clamped:
            return "clamped";
        case LineOutcome::Skipped:
            return "skipped";
    }
    return "";
}

void EqImportReport::Note(std::size_t line, LineOutcome outcome, std::string note, bool warning) {
    // An index past the end is ignored; a reportLine of -1 cast to size_t also ends here.
    if (line >= lines.size()) return;
    EqReportLine& l = lines[line];
    // The maximum relies on the declaration order of LineOutcome: Clamped followed by Converted
    // stays Clamped. Skipped is final, whatever comes later.
    if (l.outcome != LineOutcome::Skipped && outcome != LineOutcome::Skipped)
        l.outcome = std::max(l.outcome, outcome);
    else if (outcome == LineOutcome::Skipped)
        l.outcome = LineOutcome::Skipped;
    if (!note.empty()) l.notes.push_back(std::move(note));
    // The warning is sticky: a later note without one does not clear it.
    l.warning = l.warning || warning;
}

std::size_t EqImportReport::Count(LineOutcome outcome) const {
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [&](const EqReportLine& l) { return l.outcome == outcome; }));
}

std::string EqImportReport::Format() const {
    std::string out;
    for (const EqReportLine& l : lines) {
        out += "line " + std::to_string(l.number) + " " + OutcomeName(l.outcome) +
               (l.warning ? " (warning)" : "") + ": " + l.text + "\n";
        for (const std::string& n : l.notes) out += "    " + n + "\n";
        if (!l.result.empty()) out += "    -> " + l.result + "\n";
    }
    out += std::to_string(Count(LineOutcome::Used)) + " used, " +
           std::to_string(Count(LineOutcome::Converted)) + " converted, " +
           std::to_string(Count(LineOutcome::Clamped)) + " clamped, " +
           std::to_string(Count(LineOutcome::Skipped)) + " skipped\n";
    return out;
}

}  // namespace orv

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an EQ import did with every line of the text, for the user to read
// before the bands are written: taken as written, converted (a corner-frequency
// shelf, a slope or a bandwidth turned into the processor's terms), clamped (a
// value beyond what the channel can hold) or skipped, each with the notes that
// say why, and where its filter landed on the channel.

#include <string>
#include <vector>

namespace orv {

enum class LineOutcome { Used, Converted, Clamped, Skipped };

struct EqReportLine {
    int number = 0;    // 1-based line number in the text
    std::string text;  // the line, trimmed, made safe to show
    LineOutcome outcome = LineOutcome::Used;
    std::vector<std::string> notes;  // conversions, clamps, the reason for a skip
    bool warning = false;            // a note the user should look at
    std::string result;  // where the filter landed, e.g. "band 3: PEQ  1000Hz 0.71Q 3.0dB"
};

struct EqImportReport {
    std::vector<EqReportLine> lines;  // every line that is not blank, in order

    // Raises the line's outcome (Used < Converted < Clamped; Skipped stays) and adds a note.
    void Note(std::size_t line, LineOutcome outcome, std::string note, bool warning = false);
    std::size_t Count(LineOutcome outcome) const;
    // The report as text, one line per text line with its notes indented
    // below it, then a summary line.
    std::string Format() const;
};

// "used", "converted", "clamped", "skipped".
const char* OutcomeName(LineOutcome outcome);

}  // namespace orv

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a measurement from text. One reader takes every format in use:
//
// - room-measurement text exports: lines starting with `*` are comments, then
//   frequency, SPL and phase separated by blanks, tabs or commas;
// - FRD files: frequency, magnitude, phase (comments with `*` or `#`);
// - CSV with a header row whose columns are picked by name: `frequency` with
//   `raw`, or else `spl` or `db`; `phase` when present; every other named
//   column is kept (a `target` column serves as a target);
// - plain text with two or three columns.
//
// CRLF line ends, comment lines (`*`, `#`) and blank lines are fine. Anything
// else that is not a number, frequencies that do not rise (unsorted or
// repeated), frequencies outside 1 Hz .. 100 kHz, a row with too few columns
// or fewer than 10 points is an error that names the line; then there is no
// measurement at all.

#include <optional>
#include <string>
#include <string_view>

#include "measure/Measurement.h"

namespace orv {

struct MeasurementError {
    int line = 0;  // 1-based line of the text, 0 when the error is about the whole text
    std::string message;

    // "line 12: not a number: 'abc'" or the message alone when line is 0.
    std::string Text() const;
};

struct MeasurementRead {
    std::optional<Measurement> measurement;
    MeasurementError error;  // meaningful when measurement is empty
};

class MeasurementReader {
public:
    static constexpr std::size_t kMinPoints = 10;
    static constexpr double kMinHz = 1.0;
    static constexpr double kMaxHz = 100000.0;

    static MeasurementRead Parse(std::string_view text, std::string name = {});
    // Reads the file and parses it; a file that cannot be read is an error at
    // line 0 naming the file. The measurement's name is the file's name.
    static MeasurementRead ReadFile(const std::string& path);
};

}  // namespace orv

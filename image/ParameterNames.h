// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One name for every field of CurrentMode and SystemBlock that a control edits,
// so that scripts, the command line and JSON output share one vocabulary:
// lower-case, dot-separated, channel first ("music-a.eq.3.gain",
// "out-5.mix.echo-b.on", "system.gain.coax"). Band numbers count from 1, as the
// GUI shows them; out-0 .. out-7 are the output channels of the effective
// scene's output set.
//
// A value is written as the GUI shows it (a number, optionally with its unit,
// or a list text such as "Atk X8", "24dB Butuerworth", "HDMI1", "ON"), or as
// "raw:N" for the stored number itself. Parsing snaps a number to what the
// field can hold the way the GUI's controls do, and refuses anything out of
// range or not in the list with a message naming what is accepted.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dsp/ByteArea.h"
#include "dsp/DisplayKinds.h"
#include "image/ParameterTable.h"

namespace orv {

// The rows are those of the parameter table (image/ParameterTable.h).
// The entry of a name (exact, lower case), or null.
const ParameterRow* FindParameter(std::string_view name);
// Up to count names that the given (unknown) name was probably meant to be:
// names it is the start of first, then the closest by edit distance.
std::vector<std::string> NearestParameterNames(std::string_view name, std::size_t count = 5);

// Byte offset of the field in its area for the given effective scene (1..3).
std::size_t ParameterOffset(const ParameterRow& entry, int effectiveScene);
// The stored value of the field (its bit field only).
int ReadParameter(const ParameterRow& entry, const ByteArea& area, int effectiveScene);
// Stores raw into the field, keeping the other bits of a shared byte.
void WriteParameter(const ParameterRow& entry, const ByteArea& area, int effectiveScene, int raw);

// The value as text: as the GUI shows it without the unit, or "raw:N" when the
// stored value is not one the field's controls can produce.
std::string FormatParameterValue(const ParameterRow& entry, int raw);
// The value as the field's control on its page shows it, whatever is stored:
// a value beyond the range as that end, one between two steps of a slider as
// the step below it (a delay of 110 in 0.1 ms units on a 2 ms slider shows
// "10"), so the window's tables read as its pages. Without the unit.
std::string ShownParameterValue(const ParameterRow& entry, int raw);
// Whether the page shows the stored value exactly (false: ShownParameterValue
// is the nearest the control can show).
bool ShowsExactly(const ParameterRow& entry, int raw);

struct ParameterParse {
    std::optional<int> raw;  // the stored value; empty on error
    std::string error;       // why the text was refused, naming what is accepted
};
ParameterParse ParseParameterValue(const ParameterRow& entry, std::string_view text);

// What the field accepts, for listings and messages: "-24.0 .. 12.0 dB",
// "OFF, FB.EX1, FB.EX2, FB.EX3, FB.EX4".
std::string AcceptedValues(const ParameterRow& entry);

}  // namespace orv

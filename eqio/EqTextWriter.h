// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes filters as parametric-EQ text that the parser (and the programs whose
// formats it reads) takes back:
//   apo     "Preamp: -3.2 dB", then "Filter 1: ON PK Fc 1000 Hz Gain 3.0 dB Q 0.71";
//           shelves as LSC / HSC by Q, pass sections as HPQ / LPQ by Q and HP1 / LP1.
//   autoeq  the same without the comment line, bands only (PK, LSC, HSC): the
//           format has no pass filters, so they are left out with a warning.
//   rew     the "Filter Settings file" header block, then padded columns
//           ("Filter  1: ON  PK       Fc    1000 Hz  Gain   3.00 dB  Q  0.710"),
//           shelves as LSQ / HSQ, and "ON  None" for the channel's unused bands.
// Frequencies never get three decimals (some programs read "1.500" as 1500);
// the processor's steps need at most one, which AutoEq files get as well,
// though AutoEq itself writes whole hertz. The preamp is minus the highest
// boost of the summed curve of the filters written, rounded up to 0.1 dB (0
// when nothing boosts).

#include <span>
#include <string>
#include <vector>

#include "eqio/EqTextFormat.h"
#include "eqio/ParametricFilter.h"

namespace orv {

struct EqTextOptions {
    std::string title;    // the channel's name, for the comment and header lines
    int unusedSlots = 0;  // rew: "None" lines after the bands
};

struct EqTextOutput {
    std::string text;
    std::vector<std::string> warnings;
};

class EqTextWriter {
public:
    static EqTextOutput Write(std::span<const ParametricFilter> filters, EqTextFormat format,
                              const EqTextOptions& options = {});
};

}  // namespace orv

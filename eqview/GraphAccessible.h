// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What screen readers see of the EQ graph: a chart named by its page, whose
// value is a summary of the curve shown ("10 bands; selected band 3:
// 1000 Hz, +3.0 dB, Q 1.41"), announced whenever the graph redraws with a
// different summary (a band dragged, typed in a strip, a channel switched)
// and at every pick and key. Its number is the shown filter's (a band's gain
// in dB, a crossover's frequency in Hz), which an assistive tool may set or
// step with the increase / decrease actions, as the keys do.

namespace orv {

namespace GraphAccessible {

// Makes the graph's interface known to Qt's accessibility (once).
void Install();

}  // namespace GraphAccessible

}  // namespace orv

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What is wrong with a page's tables, checked without building the page: a
// control id used twice in the control table (the builder refuses the
// second row, and says so only when the page is built), a control bound
// twice (the second binding would never be used), and a bound control,
// partner or crossover control that the control table lacks or that cannot
// take the part (a partner must show a value: a value label, an edit or a
// slider). The controls of a band
// laid out on the page (BandRow) count as bound, each of its own kind.

#include <span>
#include <string>
#include <vector>

#include "pages/kit/ControlRow.h"
#include "pages/kit/FieldRow.h"

namespace orv {

// One line per problem, naming the id; empty when the tables are sound.
std::vector<std::string> TableProblems(std::span<const ControlRow> controls,
                                       std::span<const FieldRow> fields,
                                       std::span<const CrossoverRow> crossovers = {},
                                       std::span<const BandRow> bands = {});

}  // namespace orv

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The name of an edit step, in the words of the pages' captions in both
// languages (image/ParameterCaptions.h): a step that changed one parameter is
// named by it ("Echo A Right Delay"); one that changed several fields of one
// band or record by the record ("Music Left EQ Band 3" for a band dragged in
// the graph); one that changed many records is named by its gesture, with the
// channel when they all belong to one ("EQ Reset Music Left", "SYNC"), or
// without a gesture by what the parameter names share.

#include <string>
#include <string_view>
#include <vector>

#include "history/EditStep.h"

namespace orv {

// The names of the parameters whose bits differ between before and after in
// the ranges, in table order. Output channel fields are found in whichever
// output set they lie in.
std::vector<std::string> ChangedParameterNames(const std::vector<EditRange>& ranges);

// gesture: what the user did ("EQ Reset", a button's text), may be empty.
StepName EditStepName(const std::vector<EditRange>& ranges, const StepName& gesture);

}  // namespace orv

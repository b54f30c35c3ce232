#pragma once
// The name of an edit step, in the words of the parameter names
// (image/ParameterNames.h): a step that changed one parameter is named by it
// ("music-a.eq.3.gain"); one that changed several fields of one band or
// record by the record ("music-a.eq.3" for a band dragged in the graph); one
// that changed many records is named by its gesture, with the channel when they
// all belong to one ("EQ Reset music-a", "SYNC"), or without a gesture by what
// the names share.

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
std::string EditStepName(const std::vector<EditRange>& ranges, std::string_view gesture);

}  // namespace orv

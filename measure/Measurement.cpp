// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/Measurement.h"

namespace orv {

// Matches the exact name; the pointer refers into this object's own map.
const std::vector<double>* Measurement::Column(const std::string& name) const {
    const auto it = columns.find(name);
    return it == columns.end() ? nullptr : &it->second;
}

}  // namespace orv

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Curve kinds and graph groups in test messages and GoogleTest's failure
// output, by their numbers ("kind 3", "group 2").

#include <ostream>

#include "dsp/CurveKind.h"

namespace orv {

inline std::ostream& operator<<(std::ostream& out, CurveKind kind) {
    return out << "kind " << KindIndex(kind);
}
inline std::ostream& operator<<(std::ostream& out, GraphGroup group) {
    return out << "group " << GroupIndex(group);
}

}  // namespace orv

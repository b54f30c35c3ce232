// SPDX-License-Identifier: GPL-3.0-or-later
#include "image/EqChannelNames.h"

namespace orv {

// Linear searches over the constexpr kEqChannelNames table, plus a join of its names. The returned
// pointers refer to static entries, so they stay valid and must not be freed; a missing entry
// gives null.
const EqChannelName* FindEqChannel(std::string_view name) {
    for (const EqChannelName& c : kEqChannelNames)
        if (c.name == name) return &c;
    return nullptr;
}

const EqChannelName* FindEqChannelByKind(CurveKind kind) {
    for (const EqChannelName& c : kEqChannelNames)
        if (c.kind == kind) return &c;
    return nullptr;
}

std::string EqChannelList() {
    std::string out;
    for (const EqChannelName& c : kEqChannelNames) {
        if (!out.empty()) out += ", ";
        out += c.name;
    }
    return out;
}

}  // namespace orv

// SPDX-License-Identifier: GPL-3.0-or-later
#include "eqio/EqTextFormat.h"

namespace orv {

std::optional<EqTextFormat> EqTextFormatFromName(std::string_view name) {
    if (name == "apo") return EqTextFormat::Apo;
    if (name == "autoeq") return EqTextFormat::AutoEq;
    if (name == "rew") return EqTextFormat::Rew;
    return std::nullopt;
}

std::string_view EqTextFormatName(EqTextFormat format) {
    switch (format) {
        case EqTextFormat::Apo:
            return "apo";
        case EqTextFormat::AutoEq:
            return "autoeq";
        case EqTextFormat::Rew:
            return "rew";
    }
    return "";
}

}  // namespace orv

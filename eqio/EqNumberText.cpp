// SPDX-License-Identifier: GPL-3.0-or-later
#include "eqio/EqNumberText.h"

#include "dsp/DisplayKinds.h"

namespace orv {

std::string TrimmedText(double value, int maxDecimals) {
    std::string text = FixedText(value, maxDecimals);
    // Trailing zeros of an exponent ("1e+60") are no decimals.
    if (text.find('.') != std::string::npos && text.find('e') == std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

}  // namespace orv

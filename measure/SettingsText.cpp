// SPDX-License-Identifier: GPL-3.0-or-later
#include "measure/SettingsText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "measure/MeasurementReader.h"
#include "measure/OctaveSmoothing.h"

namespace orv {
namespace {

// Turns the words for a target, a range or a smoothing into a value, or into an error message with
// the value left empty. Number reads the figures of targets and ranges and takes a leading plus
// sign and a trailing k for thousands, while Split cuts a house curve into its parts. Each parser
// starts from an empty result and fills in either the value or the error, so a caller can test the
// value alone. Nothing is kept between calls, and only ParseTarget reaches for a file, when the
// text is none of its keywords.
std::optional<double> Number(std::string_view text) {
    // std::from_chars takes a minus sign but no plus sign, so the plus is dropped first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double scale = 1.0;
    if (!text.empty() && (text.back() == 'k' || text.back() == 'K')) {
        scale = 1000.0;
        text.remove_suffix(1);
    }
    double v = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be used up, so "12x" fails; std::from_chars also reads "inf" and "nan",
    // which the last test turns away.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        return std::nullopt;
    return v * scale;
}

// Empty pieces are kept: "house:" gives "house" and "", and the empty piece then fails in Number
// instead of passing as a default.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(sep, start);
        // At the last piece end is npos, and substr cuts the oversized length to what is left.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

ParsedSetting<Target> ParseTarget(std::string_view text) {
    ParsedSetting<Target> out;
    if (text == "flat") {
        out.value = Target::Flat();
    } else if (text == "column") {
        out.value = Target::FromColumn();
    } else if (text.starts_with("tilt:")) {
        const std::optional<double> tilt = Number(text.substr(5));
        if (!tilt || std::fabs(*tilt) > 6.0)
            out.error = "a tilt is tilt:DB_PER_OCT with a number of dB per octave within -6 .. 6";
        else
            out.value = Target::Tilt(*tilt);
    } else if (text == "house" || text.starts_with("house:")) {
        const std::vector<std::string_view> parts = Split(text, ':');
        // Defaults for bass, corner and tilt, overwritten from the left: "house:4:80" gives 4, 80
        // and -0.4.
        std::vector<double> values = {6.0, 100.0, -0.4};
        // Four parts are the keyword and three values; the loop stops once ok is false, so
        // values[i - 1] stays in bounds.
        bool ok = parts.size() <= 4;
        for (std::size_t i = 1; ok && i < parts.size(); ++i) {
            const std::optional<double> v = Number(parts[i]);
            ok = v.has_value();
            if (ok) values[i - 1] = *v;
        }
        ok = ok && std::fabs(values[0]) <= 24.0 && values[1] >= 10.0 && values[1] <= 1000.0 &&
             std::fabs(values[2]) <= 6.0;
        if (!ok)
            out.error =
                "a house curve is house[:BASS_DB[:CORNER_HZ[:TILT]]] (bass within -24 .. 24 dB, "
                "corner 10 .. 1000 Hz, tilt within -6 .. 6 dB per octave)";
        else
            out.value = Target::House(values[0], values[1], values[2]);
    } else {
        // Any other text is taken as a path, so a mistyped keyword comes back as a file error.
        MeasurementRead read = MeasurementReader::ReadFile(std::string(text));
        if (!read.measurement) {
            out.error = std::string(text) + ": " + read.error.Text();
            out.fileError = true;
        } else {
            out.value = Target::FromCurve(std::move(*read.measurement));
        }
    }
    return out;
}

ParsedSetting<FrequencyRange> ParseRange(std::string_view text) {
    ParsedSetting<FrequencyRange> out;
    // The search starts at the second character so that a leading minus sign is not taken for the
    // separator; such a negative low end then fails the range check.
    const std::size_t dash = text.find('-', 1);
    if (dash != std::string_view::npos) {
        const std::optional<double> lo = Number(text.substr(0, dash));
        const std::optional<double> hi = Number(text.substr(dash + 1));
        // With LO at least the minimum, HI at most the maximum and HI above LO, both ends lie
        // within the limits.
        if (lo && hi && *lo >= MeasurementReader::kMinHz && *hi <= MeasurementReader::kMaxHz &&
            *hi > *lo) {
            out.value = FrequencyRange{*lo, *hi};
            return out;
        }
    }
    out.error = "a range is LO-HI in Hz with LO below HI, within 1 Hz .. 100 kHz (e.g. 20-20000)";
    return out;
}

ParsedSetting<int> ParseSmoothing(std::string_view text) {
    ParsedSetting<int> out;
    if (text == "none" || text == "0") {
        out.value = 0;
        return out;
    }
    if (text.starts_with("1/")) {
        int n = 0;
        const std::string_view digits = text.substr(2);
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // The list of fractions also holds 0, so n > 0 is what keeps "1/0" out; "1/5" fails
        // because 5 is not listed.
        if (ec == std::errc() && end == digits.data() + digits.size() && n > 0 &&
            std::find(std::begin(kSmoothingFractions), std::end(kSmoothingFractions), n) !=
                std::end(kSmoothingFractions)) {
            out.value = n;
            return out;
        }
    }
    out.error = "smoothing is 1/48, 1/24, 1/12, 1/6, 1/3 or none";
    return out;
}

}  // namespace orv

// SPDX-License-Identifier: GPL-3.0-or-later
#include "eqio/EqTextWriter.h"

#include <algorithm>
#include <cmath>

#include "dsp/DisplayKinds.h"
#include "eqio/EqNumberText.h"
#include "eqio/ParametricResponse.h"

namespace orv {
namespace {

std::string TypeWord(const ParametricFilter& f, EqTextFormat format) {
    const bool rew = format == EqTextFormat::Rew;
    switch (f.kind) {
        case ParametricKind::Peak:
            return "PK";
        case ParametricKind::LowShelf:
            return rew ? "LSQ" : "LSC";
        case ParametricKind::HighShelf:
            return rew ? "HSQ" : "HSC";
        case ParametricKind::LowPass:
            return f.order == 1 ? "LP1" : "LPQ";
        case ParametricKind::HighPass:
            return f.order == 1 ? "HP1" : "HPQ";
    }
    return "";
}

std::string PadLeft(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}
std::string PadRight(const std::string& s, std::size_t width) {
    return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

// The band Qs of the processor have at most two decimals; the crossovers'
// section Qs four.
std::string QText(const ParametricFilter& f, int bandDecimals) {
    return IsPassKind(f.kind) ? TrimmedText(f.q, 4) : FixedText(f.q, bandDecimals);
}

std::string ApoLine(int number, const ParametricFilter& f, EqTextFormat format) {
    std::string line = "Filter " + std::to_string(number) + ": ON " + TypeWord(f, format) + " Fc " +
                       FrequencyText(f.freqHz) + " Hz";
    if (!IsPassKind(f.kind)) line += " Gain " + FixedText(f.gainDb, 1) + " dB";
    if (!IsPassKind(f.kind) || f.order == 2) line += " Q " + QText(f, 2);
    return line + "\n";
}

std::string RewLine(int number, const ParametricFilter* f) {
    std::string line = "Filter " + PadLeft(std::to_string(number), 2) + ": ON  ";
    if (!f) return line + "None\n";
    line += PadRight(TypeWord(*f, EqTextFormat::Rew), 8) + " Fc " +
            PadLeft(FrequencyText(f->freqHz), 7) + " Hz";
    if (!IsPassKind(f->kind)) line += "  Gain " + PadLeft(FixedText(f->gainDb, 2), 6) + " dB";
    if (!IsPassKind(f->kind) || f->order == 2) line += "  Q " + PadLeft(QText(*f, 3), 6);
    return line + "\n";
}

double Preamp(std::span<const ParametricFilter> filters) {
    const std::array<double, kGridPoints> curve = ParametricCurveDb(filters);
    const double peak = *std::max_element(curve.begin(), curve.end());
    // A hair of tolerance so that a flat curve's rounding noise is no boost.
    return peak > 1e-9 ? -std::ceil(peak * 10.0 - 1e-9) / 10.0 : 0.0;
}

}  // namespace

EqTextOutput EqTextWriter::Write(std::span<const ParametricFilter> filters, EqTextFormat format,
                                 const EqTextOptions& options) {
    EqTextOutput out;
    std::vector<ParametricFilter> written;
    int firstOrder = 0;
    int leftOut = 0;
    for (const ParametricFilter& f : filters) {
        if (format == EqTextFormat::AutoEq && IsPassKind(f.kind)) {
            ++leftOut;
            continue;
        }
        if (IsPassKind(f.kind) && f.order == 1) ++firstOrder;
        written.push_back(f);
    }
    if (leftOut > 0)
        out.warnings.push_back("the AutoEq format has no high- or low-pass filters: " +
                               std::to_string(leftOut) + " crossover section(s) left out");
    if (firstOrder > 0)
        out.warnings.push_back(
            "first-order crossover sections are written as HP1 / LP1, which not every program "
            "reads");

    int number = 0;
    switch (format) {
        case EqTextFormat::Apo:
            if (!options.title.empty()) out.text += "# " + options.title + "\n";
            [[fallthrough]];
        case EqTextFormat::AutoEq:
            out.text += "Preamp: " + FixedText(Preamp(written), 1) + " dB\n";
            for (const ParametricFilter& f : written) out.text += ApoLine(++number, f, format);
            break;
        case EqTextFormat::Rew:
            out.text += "Filter Settings file\n\nOrv EQ export\nNotes: " + options.title +
                        "\n\nEqualiser: Generic\n" + options.title + "\n";
            for (const ParametricFilter& f : written) out.text += RewLine(++number, &f);
            for (int i = 0; i < options.unusedSlots; ++i) out.text += RewLine(++number, nullptr);
            break;
    }
    return out;
}

}  // namespace orv

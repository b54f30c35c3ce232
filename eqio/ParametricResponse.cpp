// SPDX-License-Identifier: GPL-3.0-or-later
#include "eqio/ParametricResponse.h"

#include <cmath>
#include <numbers>

namespace orv {
namespace {

// phi = sin^2(w/2) of display frequency k, quantised to 0.1 Hz, at rateHz.
double PhiAt(std::size_t k, double rateHz) {
    while (k > 0 && kGridFreq[k] >= rateHz / 2.0) --k;
    const auto tenths = static_cast<long>(10.0 * kGridFreq[k]);
    const double s =
        std::sin(static_cast<double>(tenths) * std::numbers::pi / (10.0 * rateHz));
    return s * s;
}

double Db(double magnitudeSquared) {
    return 10.0 * std::log10(magnitudeSquared);
}

}  // namespace

double ParametricResponseDb(const ParametricFilter& f, std::size_t k, double rateHz) {
    const double phi = PhiAt(k, rateHz);
    const double psi = phi * (1.0 - phi);  // sin^2(w) / 4
    const double halfW0 = std::numbers::pi * f.freqHz / rateHz;
    const double sinHalf = std::sin(halfW0);
    const double sigma = sinHalf * sinHalf;
    const double sinW0 = std::sin(2.0 * halfW0);

    if (IsPassKind(f.kind) && f.order == 1) {
        // Bilinear transform of wc / (s + wc) with the corner pre-warped,
        // t = tan(w0 / 2): |H_lp|^2 = t^2 (1 - phi) / (t^2 (1 - phi) + phi).
        const double t = std::tan(halfW0);
        const double low = t * t * (1.0 - phi);
        return Db((f.kind == ParametricKind::LowPass ? low : phi) / (low + phi));
    }
    const double alpha = sinW0 / (2.0 * f.q);
    const double alpha2 = alpha * alpha;
    // For x0 + x1 z^-1 + x2 z^-2 on the unit circle,
    // |X|^2 = ((x0 + x2) cos w + x1)^2 + (x0 - x2)^2 sin^2 w, with cos w = 1 - 2 phi
    // and cos w0 = 1 - 2 sigma written out below for each cookbook section.
    switch (f.kind) {
        case ParametricKind::LowPass: {
            const double u = sigma - phi;
            const double n = sigma * (1.0 - phi);
            return Db(n * n / (u * u + alpha2 * psi));
        }
        case ParametricKind::HighPass: {
            const double u = sigma - phi;
            const double n = (1.0 - sigma) * phi;
            return Db(n * n / (u * u + alpha2 * psi));
        }
        case ParametricKind::Peak: {
            const double a = std::pow(10.0, f.gainDb / 40.0);
            const double u = sigma - phi;
            const double num = u * u + alpha2 * a * a * psi;
            const double den = u * u + alpha2 / (a * a) * psi;
            return Db(num / den);
        }
        case ParametricKind::LowShelf:
        case ParametricKind::HighShelf: {
            const double a = std::pow(10.0, f.gainDb / 40.0);
            // Real parts of numerator and denominator of the low shelf (the
            // high shelf swaps them); both imaginary parts are 2 sqrt(A) alpha sin w.
            const double p = a * sigma - phi - phi * sigma * (a - 1.0);
            const double r = sigma - a * phi + phi * sigma * (a - 1.0);
            const double im = a * alpha2 * psi;
            const bool low = f.kind == ParametricKind::LowShelf;
            const double num = (low ? p * p : r * r) + im;
            const double den = (low ? r * r : p * p) + im;
            return Db(a * a * num / den);
        }
    }
    return 0.0;
}

std::array<double, kGridPoints> ParametricCurveDb(std::span<const ParametricFilter> filters,
                                                  double rateHz) {
    std::array<double, kGridPoints> sum{};
    for (const ParametricFilter& f : filters)
        for (std::size_t k = 0; k < kGridPoints; ++k) sum[k] += ParametricResponseDb(f, k, rateHz);
    return sum;
}

}  // namespace orv

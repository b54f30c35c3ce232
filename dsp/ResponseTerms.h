// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The terms every filter response of the tool is written in: the trigonometry
// of the 420 grid points and the design values of a section. Every response
// is written in terms of phi = sin^2(w/2), 1 - phi = cos^2(w/2) and sc =
// sin(w/2) cos(w/2) = sin(w)/2 instead of cos(w): at 192 kHz the low bands sit
// at w of a few 1e-4, where 1 - cos(w) loses most of its digits. The
// evaluation frequency is the grid frequency quantised to 0.1 Hz, w = n pi /
// 960000 with n = trunc(10 f), as the processor's own display computes it.

#include <array>
#include <cstddef>

#include "dsp/GridFrequencies.h"

namespace orv::response {

inline constexpr double kSampleRate = 192000.0;

struct GridTrig {
    std::array<double, kGridPoints> hz;    // the evaluation frequency, n / 10
    std::array<double, kGridPoints> phi;   // sin^2(w/2)
    std::array<double, kGridPoints> cphi;  // 1 - phi = cos^2(w/2)
    std::array<double, kGridPoints> sc;    // sin(w/2) cos(w/2)
    std::array<double, kGridPoints> psi;   // sc^2 = phi (1 - phi)
    std::array<double, kGridPoints> s;     // sin(w/2)
    std::array<double, kGridPoints> c;     // cos(w/2)
};

// Computed once, shared by every filter.
const GridTrig& Grid();

// Design values of a section at frequency f: w0 = 2 pi f / fs,
// sigma = sin^2(w0/2) (so cos w0 = 1 - 2 sigma), sin w0.
struct Design {
    double sigma;
    double sinW0;
};
Design DesignAt(double hz);

// The cookbook peak and shelf biquads, with numerator and denominator turned
// by e^(jw) and divided by 4 (the ratio is unchanged):
//   peak:       N = u + j aA sc,            D = u + j (a/A) sc
//   low shelf:  N = A(Ap u + Am v) + j A sq sc,  D = (Ap u - Am v) + j sq sc
//   high shelf: N = A(Ap u - Am v) + j A sq sc,  D = (Ap u + Am v) + j sq sc
// with u = sigma - phi (= (cos w - cos w0) / 2), v = sigma + phi - 2 sigma phi
// (= (1 - cos w0 cos w) / 2), Ap = A + 1, Am = A - 1, a = alpha, sq = 2 sqrt(A) a.
// Both parts are sums of terms of one sign or true zeros, so they keep their
// precision down to the lowest band. In this form N = nu u + nv v + j nIm sc
// and D = du u + dv v + j dIm sc.
struct BandTerms {
    double sigma;
    double oneMinus2Sigma;
    double nu, nv, nIm;
    double du, dv, dIm;
};
// type is EQ_PEAK, EQ_LOWSHELF or EQ_HIGHSHELF; the indices lie in their tables.
BandTerms BandTermsOf(int type, int freqIndex, int gainRaw, int qIndex);

}  // namespace orv::response

// SPDX-License-Identifier: GPL-3.0-or-later
// ExactCoefficients: the Fourier coefficients of a polynomial in closed form (see the header
// for the conventions, the method and the bound).

#include "dtf/ExactCoefficients.h"

#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/Parallel.h"

namespace {

// ---- Double-Extended arithmetic: a value hi + lo with |lo| <= ulp(hi) / 2 ----------------

struct TExt2 {
    Extended hi = 0;
    Extended lo = 0;
};

// a + b exactly as a pair (Knuth's two-sum).
TExt2 TwoSum(Extended a, Extended b) {
    const Extended s = a + b;
    const Extended bb = s - a;
    const Extended err = (a - (s - bb)) + (b - bb);
    return {s, err};
}

TExt2 QuickTwoSum(Extended a, Extended b) {
    const Extended s = a + b;
    return {s, b - (s - a)};
}

// a * b exactly as a pair (the fused multiply-add gives the rounding error of the product).
TExt2 TwoProd(Extended a, Extended b) {
    const Extended p = a * b;
    return {p, std::fma(a, b, -p)};
}

TExt2 Add(TExt2 x, TExt2 y) {
    TExt2 s = TwoSum(x.hi, y.hi);
    s.lo += x.lo + y.lo;
    return QuickTwoSum(s.hi, s.lo);
}

TExt2 Mul(TExt2 x, TExt2 y) {
    TExt2 p = TwoProd(x.hi, y.hi);
    p.lo += x.hi * y.lo + x.lo * y.hi;
    return QuickTwoSum(p.hi, p.lo);
}

TExt2 Div(TExt2 x, TExt2 y) {
    const Extended q = x.hi / y.hi;
    // x - q y, exactly up to the last terms, divided by y again.
    const TExt2 qy = Mul({q, 0}, y);
    const TExt2 r = Add(x, {-qy.hi, -qy.lo});
    return QuickTwoSum(q, r.hi / y.hi);
}

bool Finite(TExt2 x) { return std::isfinite(x.hi) && std::isfinite(x.lo); }

[[noreturn]] void Fault(TDTFFault kind) { throw EDTFMathError(kind); }

// The coefficients r_j of R(u) = P(c + a u), by Horner's scheme over polynomials in u:
// R := R (c + a u) + C_k from the top coefficient down, every operation in pairs.
std::vector<Extended> CentredCoefficients(const TD1ArrA& coeffs, TExt2 c, TExt2 a) {
    const size_t size = coeffs.size();
    std::vector<TExt2> r(size);
    for (size_t k = size; k-- > 0;) {
        // r(u) * (c + a u): the new r_j = c r_j + a r_(j-1), from the top down; the terms
        // above size - 1 - k are still zero.
        const size_t top = size - 1 - k;
        for (size_t j = top; j > 0; --j) r[j] = Add(Mul(c, r[j]), Mul(a, r[j - 1]));
        r[0] = Add(Mul(c, r[0]), {coeffs[k], 0});
    }
    std::vector<Extended> out(size);
    for (size_t j = 0; j < size; ++j) {
        if (!Finite(r[j])) Fault(TDTFFault::Overflow);
        out[j] = r[j].hi + r[j].lo;
    }
    return out;
}

// e^(i m pi / 2) = i^m for a whole m: (cos, sin) exactly.
void QuarterTurn(uint64_t m, Extended& c, Extended& s) {
    static constexpr Extended kCos[4] = {1, 0, -1, 0};
    static constexpr Extended kSin[4] = {0, 1, 0, -1};
    c = kCos[m % 4];
    s = kSin[m % 4];
}

// The smallest J above the degree at which starting the downward recurrence from F_J = 0
// leaves an error below 1e-22 at the degree: the start's error |F_J| <= 1/(J+1) shrinks by
// kappa / (j + 1) at each step down.
constexpr Extended kDownwardStartError = 1e-22L;

// The even moments 2 Re F_j (= Int_-1^1 u^j cos(kappa u) du for even j) into evenMoment[j],
// and the odd ones 2 Im F_j (= Int_-1^1 u^j sin(kappa u) du for odd j) into oddMoment[j],
// j = 0 .. d, where F_j = Int_0^1 u^j e^(i kappa u) du and e^(i kappa) = ec + i es exactly.
void Moments(Extended kappa, Extended ec, Extended es, size_t d, std::vector<Extended>& X, std::vector<Extended>& Y) {
    X.assign(d + 1, 0);
    Y.assign(d + 1, 0);
    if (kappa == 0) {
        for (size_t j = 0; j <= d; ++j) X[j] = 1 / static_cast<Extended>(j + 1);
        return;
    }
    // Upwards while j <= kappa: F_j = -i (e^(i kappa) - j F_(j-1)) / kappa, F_0 from e^(i kappa) - 1.
    //   X_j = (es - j Y_(j-1)) / kappa,  Y_j = (j X_(j-1) - ec) / kappa.
    const Extended up = std::floor(kappa);
    const size_t lastUp = up >= static_cast<Extended>(d) ? d : static_cast<size_t>(up);
    X[0] = es / kappa;
    Y[0] = (1 - ec) / kappa;
    for (size_t j = 1; j <= lastUp; ++j) {
        const Extended jj = static_cast<Extended>(j);
        X[j] = (es - jj * Y[j - 1]) / kappa;
        Y[j] = (jj * X[j - 1] - ec) / kappa;
    }
    if (lastUp == d) return;
    // Downwards for j > kappa - 1: F_j = (e^(i kappa) - i kappa F_(j+1)) / (j + 1),
    //   X_j = (ec + kappa Y_(j+1)) / (j + 1),  Y_j = (es - kappa X_(j+1)) / (j + 1).
    size_t J = d;
    for (Extended shrink = 1; shrink > kDownwardStartError; ++J) shrink *= kappa / static_cast<Extended>(J + 1);
    Extended x = 0, y = 0;
    for (size_t j = J; j-- > lastUp + 1;) {
        const Extended j1 = static_cast<Extended>(j + 1);
        const Extended nx = (ec + kappa * y) / j1;
        const Extended ny = (es - kappa * x) / j1;
        x = nx;
        y = ny;
        if (j <= d) {
            X[j] = x;
            Y[j] = y;
        }
    }
}

// n * rho modulo 2, in [-1, 1], for rho = upper + lower + low: upper and lower are the two
// 32-bit halves of rho's leading long double, so that n * half is exact for every n below
// 2^31, and fmod is exact.
Extended HalfTurns(Extended upper, Extended lower, Extended low, int32_t n) {
    const Extended nn = static_cast<Extended>(n);
    Extended t = std::fmod(nn * upper, 2.0L) + std::fmod(nn * lower, 2.0L) + std::fmod(nn * low, 2.0L);
    t -= 2 * std::nearbyint(t / 2);
    return t;
}

}  // namespace

bool TExactFourier::Prepare(const TD1ArrA& coeffs, Extended Xb, Extended Xe, TDTFExtension extension) {
    if (!std::isfinite(Xb) || !std::isfinite(Xe)) Fault(TDTFFault::InvalidOp);
    if (!(Xb < Xe)) return false;
    for (Extended c : coeffs)
        if (!std::isfinite(c)) Fault(TDTFFault::InvalidOp);

    // The exact centre and half-length as pairs (halving is exact).
    const TExt2 sum = TwoSum(Xb, Xe);
    const TExt2 diff = TwoSum(Xe, -Xb);
    if (!Finite(sum) || !Finite(diff)) Fault(TDTFFault::Overflow);
    const TExt2 centre{sum.hi / 2, sum.lo / 2};
    const TExt2 half{diff.hi / 2, diff.lo / 2};
    std::vector<Extended> r = CentredCoefficients(coeffs, centre, half);
    const size_t d = r.empty() ? 0 : r.size() - 1;

    const Extended length = diff.hi + diff.lo;
    const Extended omega = (extension == TDTFExtension::Period ? kDTFTwoPi : kDTFPi) / length;
    Extended scale = 0;
    for (Extended v : r) scale += std::fabs(v);
    const Extended bound = static_cast<Extended>(d + 4) * std::ldexp(1.0L, -62) * scale;
    if (!std::isfinite(omega) || !std::isfinite(bound)) Fault(TDTFFault::Overflow);

    // The full period's phase n pi c / a takes c / a in three parts.
    const TExt2 ratio = Div(centre, half);
    if (!Finite(ratio)) Fault(TDTFFault::Overflow);
    const Extended split = 4294967297.0L;  // 2^32 + 1: Veltkamp's split of a 64-bit significand
    const Extended g = ratio.hi * split;
    if (!std::isfinite(g)) Fault(TDTFFault::Overflow);

    extension_ = extension;
    r_ = std::move(r);
    ratioUpper_ = g - (g - ratio.hi);
    ratioLower_ = ratio.hi - ratioUpper_;
    ratioLow_ = ratio.lo;
    omega_ = omega;
    scale_ = scale;
    bound_ = bound;
    return true;
}

TDTFHarmonic TExactFourier::Harmonic(int32_t n) const {
    TDTFHarmonic h;
    if (r_.empty() || n < 0) return h;
    const size_t d = r_.size() - 1;
    // The angle of harmonic n at c + a u is phi + kappa u: full period phi = n pi c / a,
    // kappa = n pi; half range phi = kappa = n pi / 2.
    Extended kappa, ec, es, sinPhi, cosPhi;
    if (extension_ == TDTFExtension::Period) {
        kappa = kDTFPi * static_cast<Extended>(n);
        QuarterTurn(2 * static_cast<uint64_t>(n), ec, es);
        SinCosExt(kDTFPi * HalfTurns(ratioUpper_, ratioLower_, ratioLow_, n), sinPhi, cosPhi);
    } else {
        kappa = kDTFPi / 2 * static_cast<Extended>(n);
        QuarterTurn(static_cast<uint64_t>(n), ec, es);
        cosPhi = ec;
        sinPhi = es;
    }
    thread_local std::vector<Extended> X, Y;
    Moments(kappa, ec, es, d, X, Y);
    // E = Int_-1^1 R(u) cos(kappa u) du (the even powers), O the same with sin (the odd
    // powers); 2/L Int P(x) ... dx = Int_-1^1 R(u) ... du since dx = a du and 2a / L = 1.
    Extended E = 0, O = 0;
    for (size_t j = r_.size(); j-- > 0;) {
        if (j % 2 == 0)
            E += r_[j] * (2 * X[j]);
        else
            O += r_[j] * (2 * Y[j]);
    }
    // sin(phi + kappa u) = sin phi cos(kappa u) + cos phi sin(kappa u), and so on.
    Extended An = sinPhi * E + cosPhi * O;
    Extended Bn = cosPhi * E - sinPhi * O;
    if (n == 0) {
        // The mean: half of 2/L Int P; the sine of angle 0 gives nothing.
        An = 0;
        Bn = extension_ == TDTFExtension::Odd ? 0 : Bn / 2;
    } else if (extension_ == TDTFExtension::Even) {
        An = 0;
    } else if (extension_ == TDTFExtension::Odd) {
        Bn = 0;
    }
    if (!std::isfinite(An) || !std::isfinite(Bn)) Fault(TDTFFault::Overflow);
    h.An = An;
    h.Bn = Bn;
    TDTF03::AmplitudePhase(h);
    return h;
}

bool ExactCoefficients(const TD1ArrA& coeffs, Extended Xb, Extended Xe, TDTFExtension extension, int32_t M,
                       TExactSeries& out, IProgress* progress, int stage) {
    if (M < 0) return false;
    TExactFourier exact;
    if (!exact.Prepare(coeffs, Xb, Xe, extension)) return false;
    TExactSeries result;
    result.Extension = extension;
    result.Omega = exact.Omega();
    result.Scale = exact.Scale();
    result.Bound = exact.Bound();
    // Each harmonic on its own, side by side: the same bits on any number of threads. One
    // costs a sine-cosine pair and about d steps of the recurrence.
    const double itemCost = 1 + static_cast<double>(exact.Degree()) / 4;
    const int64_t total = static_cast<int64_t>(M) + 1;
    // The observer is asked once before any work, then as the pool reports.
    if (progress && !progress->Continue(stage, 0, total)) return false;
    result.Harmonics.resize(static_cast<size_t>(total));
    const bool done = ParallelForBlocks(
        result.Harmonics.size(), 1024, itemCost,
        [&](size_t begin, size_t end) {
            for (size_t n = begin; n < end; ++n) result.Harmonics[n] = exact.Harmonic(static_cast<int32_t>(n));
        },
        progress, stage);
    if (!done) return false;
    out = std::move(result);
    return true;
}

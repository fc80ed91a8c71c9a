// SPDX-License-Identifier: GPL-3.0-or-later
// The real transforms at the lengths they take in four steps: which lengths do, the values
// against exact sums in both directions (beside FFTW's plan of the whole length), and bits
// that depend on the length alone, whatever the number of threads and however often the
// plans are made again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "dtf/RealTransform.h"
#include "platform/Parallel.h"

namespace {

struct TRealForwardReference {
    size_t L, n;
    Extended re, im;
};
struct TRealBackwardReference {
    size_t L, k;
    Extended s;
};
#include "dtf/tests/RealTransformReference.inc"

// H(a, m, c) = ((a m + c) mod 2^32) / 2^32 - 1/2, as the generator has it: exact.
Extended H(uint64_t a, uint64_t m, uint64_t c) {
    return static_cast<Extended>((a * m + c) & 0xffffffffu) / 4294967296.0L - 0.5L;
}

std::vector<Extended> Samples(size_t L) {
    std::vector<Extended> f(L);
    for (size_t k = 0; k < L; ++k) f[k] = H(k, 2654435761u, 12345);
    return f;
}

// X_0 .. X_(L/2 - 1) (the last the transform allows for an even length).
std::vector<TComplexExt> Coefficients(size_t L) {
    std::vector<TComplexExt> X(L / 2);
    for (size_t n = 0; n < X.size(); ++n) X[n] = TComplexExt(H(n, 2246822519u, 7), n ? H(n, 3266489917u, 11) : 0);
    return X;
}

// The length from which the transforms take the four steps, for one scope.
class TFourStepsFrom {
public:
    explicit TFourStepsFrom(size_t L) : before_(SetFourStepLength(L)) {}
    ~TFourStepsFrom() { SetFourStepLength(before_); }
    TFourStepsFrom(const TFourStepsFrom&) = delete;
    TFourStepsFrom& operator=(const TFourStepsFrom&) = delete;

private:
    size_t before_;
};

// Every length is taken whole by FFTW's plan.
constexpr size_t kNever = size_t{1} << 40;

bool SameBits(std::span<const Extended> a, std::span<const Extended> b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], 10) != 0) return false;
    return true;
}

std::span<const Extended> AsReals(const std::vector<TComplexExt>& z) {
    return {reinterpret_cast<const Extended*>(z.data()), 2 * z.size()};
}

constexpr Extended kEpsilon = 0x1p-64L;  // half an ulp of 1

// The bound of the test against exact sums: 2 log2(L) ulps of the Euclidean norm of the
// data (of f forward, of the whole Hermitian sequence backward), the usual growth of a
// transform's rounding.
Extended Bound(size_t L, Extended norm) { return 4 * std::log2(static_cast<Extended>(L)) * kEpsilon * norm; }

struct TErrors {
    Extended forward = 0, backward = 0;  // the largest, in units of Bound
};

// The transforms of the reference data of length L against the exact values, each error
// within the bound.
TErrors CheckAgainstExactSums(size_t L) {
    TErrors worst;
    std::vector<Extended> f = Samples(L);
    Extended norm2 = 0;
    for (Extended v : f) norm2 += v * v;
    const Extended forwardBound = Bound(L, std::sqrt(norm2));
    std::vector<TComplexExt> F;
    EXPECT_TRUE(RealForwardTransform(f, F));
    EXPECT_EQ(F.size(), L / 2 + 1);
    if (F.size() != L / 2 + 1) return worst;
    EXPECT_EQ(F[0].imag(), 0);
    EXPECT_EQ(F[L / 2].imag(), 0);
    int checked = 0;
    for (const TRealForwardReference& r : kRealForwardReference) {
        if (r.L != L) continue;
        const Extended error = std::abs(F[r.n] - TComplexExt(r.re, r.im));
        EXPECT_LE(error, forwardBound) << "F_" << r.n;
        worst.forward = std::max(worst.forward, error / forwardBound);
        ++checked;
    }
    EXPECT_GE(checked, 10);

    std::vector<TComplexExt> X = Coefficients(L);
    norm2 = X[0].real() * X[0].real();
    for (size_t n = 1; n < X.size(); ++n) norm2 += 2 * std::norm(X[n]);
    const Extended backwardBound = Bound(L, std::sqrt(norm2));
    std::vector<Extended> s(L);
    EXPECT_TRUE(RealBackwardTransform(X, s));
    checked = 0;
    for (const TRealBackwardReference& r : kRealBackwardReference) {
        if (r.L != L) continue;
        const Extended error = std::fabs(s[r.k] - r.s);
        EXPECT_LE(error, backwardBound) << "s_" << r.k;
        worst.backward = std::max(worst.backward, error / backwardBound);
        ++checked;
    }
    EXPECT_GE(checked, 8);
    return worst;
}

// Both transforms of the reference data of length L: F, then s.
std::vector<Extended> BothTransforms(size_t L) {
    std::vector<Extended> f = Samples(L);
    std::vector<TComplexExt> F;
    EXPECT_TRUE(RealForwardTransform(f, F, true));
    std::vector<TComplexExt> X = Coefficients(L);
    std::vector<Extended> s(L);
    EXPECT_TRUE(RealBackwardTransform(X, s));
    std::vector<Extended> both(AsReals(F).begin(), AsReals(F).end());
    both.insert(both.end(), s.begin(), s.end());
    return both;
}

}  // namespace

TEST(RealTransformFourSteps, WhichLengthsTakeThem) {
    // Even lengths from 2^19 on whose half has a divisor n1 <= sqrt(L / 2) with n1 >= 16
    // and L / 2 <= 64 n1^2; FFTW's plan of the whole length for the rest.
    const struct {
        size_t L;
        bool fourSteps;
    } rows[] = {
        {524288, true},            // 512 x 512
        {524286, false},           // below 2^19
        {524289, false},           // odd
        {2000000, true},           // 1000 x 1000
        {20000000, true},          // 3125 x 3200
        {10000000, true},          // 2000 x 2500
        {19999999, false},         // odd
        {2000006, false},          // 2 x 1000003, a prime
        {2 * 16 * 262147, false},  // 16 x 262147, a prime: too far apart
    };
    for (const auto& r : rows) {
        EXPECT_EQ(TransformsInFourSteps(r.L), r.fourSteps) << r.L;
    }
    {
        const TFourStepsFrom from(512);
        for (size_t L : {512, 4096, 20000, 30030, 32672}) EXPECT_TRUE(TransformsInFourSteps(L)) << L;
        EXPECT_FALSE(TransformsInFourSteps(510));   // below
        EXPECT_FALSE(TransformsInFourSteps(4098));  // 3 x 683: n1 = 3
    }
    EXPECT_FALSE(TransformsInFourSteps(4096));
}

TEST(RealTransformFourSteps, WithinTheBoundOfExactSumsBothDirections) {
    // Lengths of several shapes (16 x 16, 32 x 64, 100 x 100, 105 x 143, 16 x 1021 and the
    // default length 2^19, 512 x 512): every value by the four steps within 2 log2(L)
    // ulps of the data's norm of the exact sum, as FFTW's plan of the whole length is
    // (the largest errors seen: 0.43 of that bound by the four steps, 0.61 by FFTW's plan).
    for (size_t L : {512, 4096, 20000, 30030, 32672, 524288}) {
        SCOPED_TRACE("L " + std::to_string(L));
        TErrors steps, whole;
        {
            const TFourStepsFrom from(512);
            ASSERT_TRUE(TransformsInFourSteps(L));
            steps = CheckAgainstExactSums(L);
        }
        {
            const TFourStepsFrom from(kNever);
            ASSERT_FALSE(TransformsInFourSteps(L));
            whole = CheckAgainstExactSums(L);
        }
        if (std::getenv("DTF_TRANSFORM_ERRORS"))
            std::printf(
                "L %zu, largest error in units of the bound: four steps %.3Lg and %.3Lg, whole %.3Lg and %.3Lg\n", L,
                steps.forward, steps.backward, whole.forward, whole.backward);
    }
}

TEST(RealTransformFourSteps, BitsOfTheLengthAloneOnAnyCoresAndAnyPlan) {
    // The same bits on 1, 2 and 15 threads, with plans made again each time, and with the
    // backward plan made beside the forward transform or not.
    for (size_t L : {size_t{32672}, size_t{524288}}) {
        SCOPED_TRACE("L " + std::to_string(L));
        const TFourStepsFrom from(512);
        SetThreadCount(1);
        const std::vector<Extended> first = BothTransforms(L);
        for (int threads : {2, 15, 0}) {
            SetThreadCount(threads);
            SetFourStepLength(512);  // the kept plans dropped
            EXPECT_TRUE(SameBits(BothTransforms(L), first)) << threads << " threads";
        }
        EXPECT_TRUE(SameBits(BothTransforms(L), first)) << "kept plans";
        SetThreadCount(0);
    }
}

TEST(RealTransformFourSteps, CoefficientsByFunctionGiveTheBitsOfTheArray) {
    // The backward transform of coefficients given by a function (formed in the samples'
    // own array by the four steps) against the same coefficients as an array: the same bits,
    // by the four steps and by FFTW's plan of the whole length, with fewer coefficients than
    // the transform allows (the rest zero), on one thread and on several.
    struct TCase {
        size_t L, count;
        size_t from;  // the length from which the four steps are taken
    } const cases[] = {
        {512, 256, 512},      {4096, 1025, 512},  {32672, 16336, 512}, {30030, 7508, 512},
        {4096, 1025, kNever}, {4097, 2049, 512},  {4001, 1001, kNever}, {524288, 131073, 0},
    };
    for (const TCase& c : cases)
        for (int threads : {1, 4}) {
            SCOPED_TRACE("L " + std::to_string(c.L) + " count " + std::to_string(c.count) + " threads " +
                         std::to_string(threads));
            const TFourStepsFrom from(c.from);
            SetThreadCount(threads);
            std::vector<TComplexExt> X = Coefficients(c.L);
            X.resize(c.count);
            const std::vector<TComplexExt> given = X;
            std::vector<Extended> byArray(c.L), byFunction(c.L, 42);
            EXPECT_TRUE(RealBackwardTransform(X, byArray));
            std::vector<int> calls(c.count, 0);
            EXPECT_TRUE(RealBackwardTransform(
                [&](size_t n) {
                    ++calls[n];  // each n once
                    return given[n];
                },
                c.count, byFunction));
            EXPECT_TRUE(SameBits(byFunction, byArray));
            EXPECT_TRUE(std::all_of(calls.begin(), calls.end(), [](int k) { return k == 1; }));
            SetThreadCount(0);
        }
    std::vector<Extended> s(64);
    EXPECT_FALSE(RealBackwardTransform([](size_t) { return TComplexExt(1, 0); }, 33, s));  // more than L/2
}

TEST(RealTransformFourSteps, InPlaceForwardGivesTheBitsOfTheSpectrum) {
    // The forward transform in the samples' own array against the one into a spectrum of its
    // own: every F_n with the same bits at the place the order names, each place once, by
    // the four steps and by FFTW's plan of the whole length, on one thread and on several.
    struct TCase {
        size_t L, from;
        bool fourSteps;
    } const cases[] = {
        {512, 512, true},   {4096, 512, true},   {32672, 512, true}, {30030, 512, true},
        {4096, kNever, false}, {4097, 512, false}, {524288, 0, true},
    };
    for (const TCase& c : cases)
        for (int threads : {1, 4}) {
            SCOPED_TRACE("L " + std::to_string(c.L) + " threads " + std::to_string(threads));
            const TFourStepsFrom from(c.from);
            SetThreadCount(threads);
            std::vector<Extended> f = Samples(c.L);
            std::vector<TComplexExt> F;
            ASSERT_TRUE(RealForwardTransform(f, F));
            std::vector<Extended> work = Samples(c.L);
            work.resize(2 * (c.L / 2 + 1), 42);
            TSpectrumOrder order;
            ASSERT_TRUE(RealForwardTransformInPlace(work, c.L, order));
            EXPECT_EQ(order.n1 != 0, c.fourSteps);
            std::vector<int> used(F.size(), 0);
            for (size_t n = 0; n < F.size(); ++n) {
                const size_t at = order.At(n);
                ASSERT_LT(at, F.size());
                ++used[at];
                EXPECT_TRUE(SameBits(std::span<const Extended>(work).subspan(2 * at, 2), AsReals(F).subspan(2 * n, 2)))
                    << "F_" << n;
            }
            EXPECT_TRUE(std::all_of(used.begin(), used.end(), [](int k) { return k == 1; }));
            SetThreadCount(0);
        }
    std::vector<Extended> small(64);
    TSpectrumOrder order;
    EXPECT_FALSE(RealForwardTransformInPlace(small, 64, order));  // no room for F_32
}

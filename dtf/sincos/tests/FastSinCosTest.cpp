// SPDX-License-Identifier: GPL-3.0-or-later
// Accuracy of FastSinCos against correctly rounded values computed with mpmath
// (tests/SinCosReference.inc, made by dtf/tools/make_sincos_reference.py), and its behaviour on
// non-finite arguments and across threads.

#include "dtf/sincos/FastSinCos.h"
#include "dtf/sincos/tests/OrderKey.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <iterator>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct TRefCase {
    long double X, Sin, Cos;
};

const TRefCase kReference[] = {
#include "SinCosReference.inc"
};

long long UlpDistance(long double a, long double b) {
    const TKey d = OrderKey(a) - OrderKey(b);
    return static_cast<long long>(d < 0 ? -d : d);
}

std::string Hex(long double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%La", v);
    return buf;
}

TEST(FastSinCos, WithinOneUlpOfTheCorrectlyRoundedValues) {
    long long worstSin = 0, worstCos = 0;
    int offSin = 0, offCos = 0;
    for (const TRefCase& ref : kReference) {
        long double s = 0, c = 0;
        FastSinCos(ref.X, s, c);
        const long long ds = UlpDistance(s, ref.Sin);
        const long long dc = UlpDistance(c, ref.Cos);
        EXPECT_LE(ds, 1) << "sin " << Hex(ref.X) << ": " << Hex(s) << " instead of " << Hex(ref.Sin);
        EXPECT_LE(dc, 1) << "cos " << Hex(ref.X) << ": " << Hex(c) << " instead of " << Hex(ref.Cos);
        worstSin = std::max(worstSin, ds);
        worstCos = std::max(worstCos, dc);
        offSin += ds != 0;
        offCos += dc != 0;
        // The single-function forms give the same bits.
        EXPECT_EQ(OrderKey(FastSin(ref.X)), OrderKey(s)) << Hex(ref.X);
        EXPECT_EQ(OrderKey(FastCos(ref.X)), OrderKey(c)) << Hex(ref.X);
    }
    const int n = static_cast<int>(std::size(kReference));
    std::cout << n << " arguments: sin " << offSin << " not correctly rounded (max " << worstSin << " ulp), cos "
              << offCos << " (max " << worstCos << " ulp)\n";
    // About 1% of the results miss the correctly rounded value; a lost correction term
    // (say the rounding error of rh*rh) doubles that while staying within one ulp.
    EXPECT_LT(offSin, n / 50);
    EXPECT_LT(offCos, n / 50);
}

TEST(FastSinCos, SignsOfZeroAndOddEvenSymmetry) {
    long double s, c;
    FastSinCos(-0.0L, s, c);
    EXPECT_TRUE(s == 0 && std::signbit(s));
    EXPECT_EQ(c, 1.0L);
    FastSinCos(0.0L, s, c);
    EXPECT_TRUE(s == 0 && !std::signbit(s));
    EXPECT_EQ(c, 1.0L);
    for (const TRefCase& ref : kReference) {
        long double sp, cp, sn, cn;
        FastSinCos(ref.X, sp, cp);
        FastSinCos(-ref.X, sn, cn);
        ASSERT_EQ(OrderKey(sn), -OrderKey(sp)) << Hex(ref.X);
        ASSERT_EQ(OrderKey(cn), OrderKey(cp)) << Hex(ref.X);
    }
}

TEST(FastSinCos, NonFiniteArgumentsGiveNaN) {
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    for (long double x : {inf, -inf, nan, -nan}) {
        long double s = 0, c = 0;
        FastSinCos(x, s, c);
        EXPECT_TRUE(std::isnan(s)) << Hex(x);
        EXPECT_TRUE(std::isnan(c)) << Hex(x);
        EXPECT_TRUE(std::isnan(FastSin(x)));
    }
}

// The angles of a sweep, theta = (n*w)*(k*h + Xb), computed in threads and in any order,
// give the bits of a plain loop.
TEST(FastSinCos, SameBitsInEveryThreadAndOrder) {
    const long double xb = 1e6L, xe = 1e6L + 3;
    const int N = 2001;
    const long double h = (xe - xb) / (N - 1);
    const long double w = 6.28318530717958647703L / (xe - xb);
    std::vector<long double> theta;
    for (int n : {1, 17, 499, 500})
        for (int k = 0; k < N; ++k) theta.push_back((n * w) * (k * h + xb));
    const size_t count = theta.size();
    std::vector<long double> s0(count), c0(count);
    for (size_t i = 0; i < count; ++i) FastSinCos(theta[i], s0[i], c0[i]);

    const int threads = 4;
    std::vector<std::vector<long double>> s(threads, std::vector<long double>(count)),
        c(threads, std::vector<long double>(count));
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            // Each thread walks the angles in its own order.
            for (size_t j = 0; j < count; ++j) {
                const size_t i = (t % 2 == 0) ? (j + size_t(t) * 977) % count : count - 1 - j;
                FastSinCos(theta[i], s[t][i], c[t][i]);
            }
        });
    for (std::thread& th : pool) th.join();
    for (int t = 0; t < threads; ++t)
        for (size_t i = 0; i < count; ++i) {
            ASSERT_EQ(OrderKey(s[t][i]), OrderKey(s0[i])) << Hex(theta[i]);
            ASSERT_EQ(OrderKey(c[t][i]), OrderKey(c0[i])) << Hex(theta[i]);
        }
}

}  // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Random sweep of FastSinCos against MPFR: for each argument the correctly rounded
// sine and cosine (MPFR at 64 bits, to nearest) and the exact values (MPFR at 256
// bits). Prints, per group of arguments, how many results differ from the correctly
// rounded ones, the largest distance from them in ulps and the largest error against the
// exact value in (fractional) ulps of the long double format.
//
//   sincos_sweep [count per group, default 200000] [seed]

#include "dtf/sincos/FastSinCos.h"
#include "dtf/sincos/tests/OrderKey.h"

#include <mpfr.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Runs FastSinCos over eight groups of generated arguments and scores each sine and cosine against
// two MPFR values, one rounded to 64 bits and one kept at 256. Four shares split the groups among
// threads; each share has its own checker and writes only the statistics of its own groups, so no
// lock is needed. The totals are read after the threads are joined, and they decide the exit
// status.
struct TStats {
    long long Count = 0, OffSin = 0, OffCos = 0;
    long long WorstSinUlps = 0, WorstCosUlps = 0;
    double WorstSinErr = 0, WorstCosErr = 0;
    long double WorstSinArg = 0, WorstCosArg = 0;
};

// The MPFR variables are scratch space overwritten by each check, so a checker must not be shared
// between threads.
class TChecker {
public:
    TChecker() {
        // 64 bits match the significand of the long double, so x_ holds the argument exactly and
        // cr_ receives a result rounded just once. The null ends the variadic list.
        mpfr_inits2(64, x_, cr_, nullptr);
        mpfr_inits2(256, ex_, d_, nullptr);
    }
    ~TChecker() { mpfr_clears(x_, cr_, ex_, d_, nullptr); }

    void Check(long double arg, TStats& st) {
        long double s, c;
        FastSinCos(arg, s, c);
        // One reads the argument from x_, so this must come before both calls; the arg passed
        // along is only recorded beside the worst error.
        mpfr_set_ld(x_, arg, MPFR_RNDN);  // exact
        One(arg, s, true, st);
        One(arg, c, false, st);
        ++st.Count;
    }

private:
    void One(long double arg, long double got, bool isSin, TStats& st) {
        if (isSin) {
            mpfr_sin(cr_, x_, MPFR_RNDN);
            mpfr_sin(ex_, x_, MPFR_RNDN);
        } else {
            mpfr_cos(cr_, x_, MPFR_RNDN);
            mpfr_cos(ex_, x_, MPFR_RNDN);
        }
        const long double want = mpfr_get_ld(cr_, MPFR_RNDN);
        TKey d = OrderKey(got) - OrderKey(want);
        if (d < 0) d = -d;
        long long& off = isSin ? st.OffSin : st.OffCos;
        long long& worst = isSin ? st.WorstSinUlps : st.WorstCosUlps;
        off += d != 0;
        if (static_cast<long long>(d) > worst) worst = static_cast<long long>(d);
        // Zero has no exponent to scale by. It comes up for the sine of x = 0, which the sweep
        // angles give when n = 0; the distance from the rounded value has been counted by then.
        if (mpfr_zero_p(ex_)) return;
        // error against the exact value in ulps of the long double format there
        mpfr_set_ld(d_, got, MPFR_RNDN);
        mpfr_sub(d_, d_, ex_, MPFR_RNDN);
        const long e = mpfr_get_exp(ex_);  // ex = m * 2^e, 1/2 <= |m| < 1
        // An ulp at exponent e is 2^(e - 64), so this scaling turns the difference into ulps. For
        // an exact value near 0.75, e = 0 and a difference of 2^-65 becomes 0.5, the most a
        // correctly rounded result can show.
        mpfr_mul_2si(d_, d_, 64 - e, MPFR_RNDN);
        const double err = std::fabs(mpfr_get_d(d_, MPFR_RNDN));
        double& worstErr = isSin ? st.WorstSinErr : st.WorstCosErr;
        long double& worstArg = isSin ? st.WorstSinArg : st.WorstCosArg;
        if (err > worstErr) {
            worstErr = err;
            worstArg = arg;
        }
    }

    mpfr_t x_, cr_, ex_, d_;
};

// A long double with a random 64-bit significand and a binary exponent in [lo, hi].
long double RandomLd(std::mt19937_64& g, int lo, int hi) {
    const int e = std::uniform_int_distribution<int>(lo, hi)(g);
    // The forced top bit puts m in [2^63, 2^64), so the result lies in [2^e, 2^(e+1)) and is
    // always positive: lo = hi = -1 gives [1/2, 1).
    const std::uint64_t m = g() | (std::uint64_t(1) << 63);
    return std::ldexp(static_cast<long double>(m), e - 63);
}

struct TGroup {
    std::string Name;
    std::function<long double(std::mt19937_64&, long long)> Make;
};

}  // namespace

int main(int argc, char** argv) {
    const long long count = argc > 1 ? std::atoll(argv[1]) : 200000;
    const unsigned seed = argc > 2 ? unsigned(std::atoi(argv[2])) : 12345u;
    const long double pi2 = 1.57079632679489661923132169163975144L;

    std::vector<TGroup> groups = {
        {"|x| <= pi/4, uniform",
         [](std::mt19937_64& g, long long) {
             // The second term, at most 2^-53 in size, moves the argument off the multiples of
             // pi/4 by a double, so that the low bits of the long double vary too.
             return std::uniform_real_distribution<double>(-1, 1)(g) * 0.785398163397448309615L +
                    std::uniform_real_distribution<double>(-1, 1)(g) * 0x1p-53L;
         }},
        {"2^-33 ... 1, log-uniform", [](std::mt19937_64& g, long long) { return RandomLd(g, -33, -1); }},
        {"|x| < 100, uniform", [](std::mt19937_64& g, long long) { return RandomLd(g, -1, -1) * 200 - 100; }},
        {"2^-1 ... 2^64, log-uniform",
         [](std::mt19937_64& g, long long) { return RandomLd(g, -1, 63) * ((g() & 1) ? 1 : -1); }},
        {"2^64 ... 2^1023, log-uniform", [](std::mt19937_64& g, long long) { return RandomLd(g, 64, 1022); }},
        {"2^1023 ... max, log-uniform", [](std::mt19937_64& g, long long) { return RandomLd(g, 1023, 16383); }},
        {"next to k*pi/2, k < 2^40",
         [pi2](std::mt19937_64& g, long long) {
             // The shift leaves 40 random bits, hence k < 2^40.
             const long double k = static_cast<long double>(g() >> 24);
             const long double v = k * pi2;
             const int steps = int(g() % 9) - 4;
             long double x = v;
             // Moves x by up to four neighbouring long doubles either way; 1e4000 only gives the
             // direction. Near these multiples the sine (k even) or the cosine (k odd) is close to
             // zero, where an error in the argument's reduction shows most.
             for (int i = 0; i < std::abs(steps); ++i) x = std::nextafter(x, steps > 0 ? 1e4000L : -1e4000L);
             return x;
         }},
        {"sweep angles (n*w)*(k*h + Xb)",
         [](std::mt19937_64& g, long long) {
             static const long double xbs[] = {0, -1, 1e3L, 1e6L, 1e9L, 1e12L, 1e20L, -7.5L};
             const long double xb = xbs[g() % 8];
             const long double len = std::ldexp(1.0L + (g() % 1000) / 1000.0L, int(g() % 20) - 8);
             const int N = 6 + int(g() % 200000);
             const long double h = len / (N - 1);
             const long double w = 6.28318530717958647703L / len;
             // n stays within a quarter of N - 1: N = 6 allows 0 and 1.
             const int n = int(g() % (((N - 1) >> 2) + 1));
             const int k = int(g() % N);
             // The brackets fix which products are rounded first, and so the bits of the argument.
             return (static_cast<long double>(n) * w) * (static_cast<long double>(k) * h + xb);
         }},
    };

    // Sized before the threads start and not resized after, since they hold references into it.
    std::vector<TStats> stats(groups.size());
    std::vector<std::thread> pool;
    const size_t threads = 4;
    auto share = [&](size_t t) {
        TChecker checker;
        // Share 1 takes groups 1 and 5.
        for (size_t gi = t; gi < groups.size(); gi += threads) {
            // The seed depends on the group and not on the share, so changing the number of
            // threads leaves the arguments as they are.
            std::mt19937_64 g(seed * 1000003ULL + gi);
            for (long long i = 0; i < count; ++i) checker.Check(groups[gi].Make(g, i), stats[gi]);
        }
    };
    // A share whose thread the system refuses is done here, on this thread.
    std::vector<size_t> own;
    for (size_t t = 0; t < threads; ++t) {
        try {
            pool.emplace_back(share, t);
        } catch (const std::system_error&) {
            // Only noted here, so that the remaining threads start before this one gets busy.
            own.push_back(t);
        }
    }
    for (size_t t : own) share(t);
    for (std::thread& th : pool) th.join();

    long long total = 0, off = 0, worst = 0;
    double worstErr = 0;
    for (size_t gi = 0; gi < groups.size(); ++gi) {
        const TStats& s = stats[gi];
        std::printf(
            "%-34s %9lld args | sin: %6lld not CR, max %lld ulp from CR, max err %.4f ulp (x=%La)"
            " | cos: %6lld not CR, max %lld ulp from CR, max err %.4f ulp (x=%La)\n",
            groups[gi].Name.c_str(), s.Count, s.OffSin, s.WorstSinUlps, s.WorstSinErr, s.WorstSinArg, s.OffCos,
            s.WorstCosUlps, s.WorstCosErr, s.WorstCosArg);
        total += s.Count;
        off += s.OffSin + s.OffCos;
        worst = std::max({worst, s.WorstSinUlps, s.WorstCosUlps});
        worstErr = std::max({worstErr, s.WorstSinErr, s.WorstCosErr});
    }
    std::printf(
        "total %lld arguments, %lld of %lld results not correctly rounded, max %lld ulp from the "
        "correctly rounded value, max error %.4f ulp\n",
        total, off, 2 * total, worst, worstErr);
    // One ulp from the correctly rounded value still passes; the fractional error is printed but
    // does not affect the status.
    return worst <= 1 ? 0 : 1;
}

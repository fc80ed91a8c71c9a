// SPDX-License-Identifier: GPL-3.0-or-later
// perf/limit: the near-limit program, the yardstick of a whole dtf-batch --run at large N.
// It does the run's numerical work in 80-bit long double and nothing else: the window's
// default polynomial tabulated at N points on [-1, 1], the trapezoid harmonics An, Bn, Cn,
// Pn (n <= (N - 1) / 4) by one FFTW long double r2c transform of length N - 1, the series
// at the table points by one c2r transform and its largest error against the table, on
// every core the process may use (FFTW's threads for the transforms, plain threads for
// the rest), both plans made (FFTW_ESTIMATE) while the table is tabulated. No graphs, no
// log, no toolkit: it prints one line.
//
//   perf_limit N      (build-bench/bench/perf_limit 2000001)

#include <fftw3.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

int Cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

// body(begin, end) over [0, count) in one contiguous part a thread.
template <class Body>
void Parallel(size_t count, int threads, const Body& body) {
    std::vector<std::thread> pool;
    const size_t part = (count + static_cast<size_t>(threads) - 1) / static_cast<size_t>(threads);
    for (int t = 1; t < threads; ++t) {
        const size_t begin = std::min(count, part * static_cast<size_t>(t)), end = std::min(count, begin + part);
        if (begin < end) pool.emplace_back([&body, begin, end] { body(begin, end); });
    }
    body(0, std::min(count, part));
    for (std::thread& t : pool) t.join();
}

template <class T>
struct TFree {
    void operator()(T* p) const { fftwl_free(p); }
};
template <class T>
std::unique_ptr<T[], TFree<T>> Alloc(size_t n) {
    return std::unique_ptr<T[], TFree<T>>(static_cast<T*>(fftwl_malloc(n * sizeof(T))));
}

}  // namespace

int main(int argc, char** argv) {
    const long long nArg = argc > 1 ? std::atoll(argv[1]) : 2000001;
    if (nArg < 9 || nArg > 2147483647) {
        std::fprintf(stderr, "usage: perf_limit N (9 <= N < 2^31)\n");
        return 2;
    }
    const auto N = static_cast<size_t>(nArg);
    const size_t L = N - 1, M = L / 4, H = L / 2 + 1;
    const long double xb = -1, xe = 1, w = 2 * 3.141592653589793238462643383279502884L / (xe - xb);
    const int threads = Cores();

    auto y = Alloc<long double>(N);
    auto f = Alloc<long double>(L);
    auto F = Alloc<fftwl_complex>(H);
    auto s = Alloc<long double>(L);
    if (!y || !f || !F || !s || !fftwl_init_threads()) {
        std::fprintf(stderr, "perf_limit: not enough memory\n");
        return 1;
    }

    // The plans, made beside the tabulation.
    fftwl_plan forward = nullptr, backward = nullptr;
    std::thread planner([&] {
        fftwl_plan_with_nthreads(threads);
        forward = fftwl_plan_dft_r2c_1d(static_cast<int>(L), f.get(), F.get(), FFTW_ESTIMATE);
        backward = fftwl_plan_dft_c2r_1d(static_cast<int>(L), F.get(), s.get(), FFTW_ESTIMATE);
    });
    const long double c[] = {0.8L, 1.2L, -3, -0.8L, 1, -0.4L};
    const long double h = (xe - xb) / static_cast<long double>(L);
    Parallel(N, threads, [&](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k) {
            const long double x = static_cast<long double>(k) * h + xb;
            long double sum = 0, power = 1;
            for (long double ci : c) {
                sum += ci * power;
                power *= x;
            }
            y[k] = sum;
            if (k < L) f[k] = sum;
        }
    });
    f[0] = (y[0] + y[L]) / 2;  // sample N - 1 is sample 0 one period later
    planner.join();
    if (!forward || !backward) {
        std::fprintf(stderr, "perf_limit: no plan\n");
        return 1;
    }
    fftwl_execute(forward);

    // The harmonics: SCs + i SSn = e^(i n w Xb) conj(F_n); the series' coefficients in F.
    std::vector<long double> An(M + 1), Bn(M + 1), Cn(M + 1), Pn(M + 1);
    const long double twoPi = 2 * 3.141592653589793238462643383279502884L;
    Parallel(M + 1, threads, [&](size_t begin, size_t end) {
        for (size_t n = begin; n < end; ++n) {
            long double ps = 0, pc = 0;
            sincosl(static_cast<long double>(n) * w * xb, &ps, &pc);
            const long double fr = F[n][0], fi = -F[n][1];
            const long double sc = pc * fr - ps * fi, ss = pc * fi + ps * fr;
            const long double a = n ? 2 * ss / L : 0, b = n ? 2 * sc / L : sc / L;
            An[n] = a;
            Bn[n] = b;
            Cn[n] = std::hypot(a, b);
            long double p = std::atan2(b, a);
            Pn[n] = p < 0 ? p + twoPi : p;
            // (Bn - i An) e^(i n w Xb), halved for the c2r transform's doubling (not the mean)
            const long double k = n ? 0.5L : 1;
            F[n][0] = k * (b * pc + a * ps);
            F[n][1] = k * (b * ps - a * pc);
        }
    });
    Parallel(H - (M + 1), threads, [&](size_t begin, size_t end) {
        for (size_t n = M + 1 + begin; n < M + 1 + end; ++n) F[n][0] = F[n][1] = 0;
    });
    F[0][1] = 0;
    fftwl_execute(backward);

    // The largest amplitude and error.
    std::vector<long double> maxC(static_cast<size_t>(threads)), maxE(static_cast<size_t>(threads));
    Parallel(static_cast<size_t>(threads), threads, [&](size_t begin, size_t end) {
        for (size_t t = begin; t < end; ++t) {
            const size_t part = (N + static_cast<size_t>(threads) - 1) / static_cast<size_t>(threads);
            long double e = 0, m = 0;
            for (size_t k = t * part; k < std::min(N, (t + 1) * part); ++k) e = std::max(e, std::fabs(s[k % L] - y[k]));
            for (size_t n = t; n <= M; n += static_cast<size_t>(threads)) m = std::max(m, Cn[n]);
            maxE[t] = e;
            maxC[t] = m;
        }
    });
    std::printf("N %zu  max Cn %.6Lg  max |S - y| %.3Lg\n", N, *std::max_element(maxC.begin(), maxC.end()),
                *std::max_element(maxE.begin(), maxE.end()));
    fftwl_destroy_plan(forward);
    fftwl_destroy_plan(backward);
    fftwl_cleanup_threads();
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "dtf/RealTransform.h"

#include <fftw3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "dtf/sincos/FastSinCos.h"
#include "platform/Parallel.h"

namespace {

// FFTW's allocator ends the process when an allocation fails, so every call that may
// allocate (making a plan, a transform's own buffers) is made only once the room for it is
// known to be there, under a limit on the address space or on the data (ulimit -v, -d):
// a plan's twiddle factors and buffers take up to about this much a sample (lengths with a
// large prime factor the most), a transform's buffers up to this much, and FFTW's own tables
// the slack beyond.
constexpr double kPlanBytesPerSample = 160;
constexpr double kExecuteBytesPerSample = 48;
constexpr double kSlackBytes = 24.0 * 1024 * 1024;

// Whether bytes more fit under the process's limits on its address space and its data.
bool RoomFor(double bytes) {
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    unsigned long long size = 0, resident = 0, shared = 0, text = 0, lib = 0, data = 0;
    bool read = false;
    auto fits = [&](int resource, unsigned long long usedPages) {
        rlimit limit{};
        if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return true;
        if (!read) {
            std::ifstream statm("/proc/self/statm");
            statm >> size >> resident >> shared >> text >> lib >> data;
            if (!statm || pageSize <= 0) return false;
            read = true;
            usedPages = resource == RLIMIT_AS ? size : data;
        }
        const double used = static_cast<double>(usedPages) * static_cast<double>(pageSize);
        return static_cast<double>(limit.rlim_cur) - used >= bytes + kSlackBytes;
    };
    return fits(RLIMIT_AS, size) && fits(RLIMIT_DATA, data);
}

// The room FFTW's own allocations fall back on: taken before a plan is made or a transform
// runs, given up when an allocation of FFTW's fails (another thread took the room the check
// saw), so that FFTW gets its memory and the transform is then reported as failed.
constexpr size_t kReserveBytes = 32u * 1024 * 1024;
std::mutex gReserveLock;
void* gReserve = nullptr;               // under the lock
std::atomic<bool> gFFTWOutOfMemory{false};

void TakeReserve() {
    std::lock_guard<std::mutex> guard(gReserveLock);
    if (!gReserve) gReserve = std::malloc(kReserveBytes);
}

bool GiveUpReserve() {
    std::lock_guard<std::mutex> guard(gReserveLock);
    if (!gReserve) return false;
    std::free(gReserve);
    gReserve = nullptr;
    return true;
}

// Whether FFTW ran out of memory since the last call (and clears the mark).
bool FFTWRanOut() { return gFFTWOutOfMemory.exchange(false); }

static_assert(sizeof(TComplexExt) == sizeof(fftwl_complex), "std::complex<long double> is FFTW's complex");

// The last plan of each direction stays for the next transform of the same length: making
// one of FFTW's plans computes its twiddle factors (by sinl and cosl, for accuracy, on one
// core), which costs about as much as the transform. A plan is a function of the length
// alone (FFTW_ESTIMATE), so a kept plan gives the same bits as a new one.
enum TDirection { kForward, kBackward };
using TPlan = std::shared_ptr<fftwl_plan_s>;

bool FitsInt(size_t n) { return n <= static_cast<size_t>(std::numeric_limits<int>::max()); }

template <class T>
bool Resize(std::vector<T>& v, size_t n) {
    try {
        v.resize(n);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

// Memory for count values of T, allocated as a vector of them allocates it but neither
// filled nor touched (planning only needs the addresses): none of its pages is faulted in.
struct TOperatorDelete {
    void operator()(void* p) const { ::operator delete(p); }
};
using TUntouched = std::unique_ptr<void, TOperatorDelete>;
template <class T>
TUntouched Untouched(size_t count) {
    return TUntouched(::operator new(count * sizeof(T)));
}

// ---- Long transforms in four steps --------------------------------------------------------
//
// A real transform of even length L is a complex one of length M = L / 2 on the pairs
// z_j = f_2j + i f_(2j+1), unpacked with the factors w^n = e^(-+2 pi i n / L). The complex
// one, with M = n1 n2, j = n2 j1 + j2 and m = m1 + n1 m2, is
//   Z_m = sum over j2 of e^(-2 pi i j2 m2 / n2) w_M^(j2 m1) [sum over j1 of z_j e^(-2 pi i j1 m1 / n1)]:
// n2 transforms of length n1 (the columns of z, each written as a row of the result), the
// twiddle factors w_M^(j2 m1) = w^(2 j2 m1), and n1 transforms of length n2 (the columns of
// the result, in place). FFTW plans only the two short lengths (about the square root of M
// each: milliseconds); the twiddle factors are products of two short tables made by the
// program's kernel from the exact integer angle. Every row and column is transformed by one
// thread with the same plan and the same factors, so the bits depend on the length alone.
// The backward transform runs the same steps the other way round.

constexpr size_t kDefaultFourStepLength = size_t{1} << 19;
std::atomic<size_t> gFourStepLength{kDefaultFourStepLength};

// Rows or columns transformed together: columns are gathered this many neighbours at a time.
constexpr size_t kBlockRows = 16;

struct TFactors {
    size_t n1 = 0, n2 = 0;
};

// M = L / 2 = n1 n2 with n1 the largest divisor of M up to its square root; none (0, 0) for
// an odd or short length, or when M has no divisor near its square root (M twice a prime:
// FFTW's own plan then).
TFactors FourStepFactors(size_t L) {
    if (L % 2 != 0 || L < gFourStepLength.load() || L > static_cast<size_t>(std::numeric_limits<int>::max())) return {};
    const size_t M = L / 2;
    auto n1 = static_cast<size_t>(std::sqrt(static_cast<double>(M)));
    while (n1 * n1 > M) --n1;
    while ((n1 + 1) * (n1 + 1) <= M) ++n1;
    while (n1 > 1 && M % n1 != 0) --n1;
    const size_t n2 = M / n1;
    if (n1 < 16 || n2 > 64 * n1) return {};
    return {n1, n2};
}

// pi / 2 as a head of 33 significant bits and the rest: t * head is exact for t < 2^30.
constexpr Extended kHalfPiHead = 0x1.921fb544p0L;
constexpr Extended kHalfPiTail = 0x85a308d313198a2ep-97L;

// (cos, sin) of 2 pi e / L for e < L < 2^31, by the program's kernel: the quarter turns
// are taken off in integers, the rest brought to at most an eighth of a turn, and that
// angle is rounded once.
void UnitRoot(uint64_t e, uint64_t L, Extended& c, Extended& s) {
    const uint64_t q = 4 * e / L, r = 4 * e - q * L;  // 2 pi e / L = (q + r / L) pi / 2
    const bool complement = 2 * r > L;
    const uint64_t t = complement ? L - r : r;  // at most L / 2
    const auto x = static_cast<Extended>(t), l = static_cast<Extended>(L);
    const Extended phi = (x * kHalfPiHead) / l + (x * kHalfPiTail) / l;
    Extended sp = 0, cp = 0;
    FastSinCos(phi, sp, cp);
    if (complement) std::swap(sp, cp);
    switch (q & 3) {
    case 0: c = cp, s = sp; break;
    case 1: c = -sp, s = cp; break;
    case 2: c = -cp, s = -sp; break;
    default: c = sp, s = -cp; break;
    }
}

// The plans and factors of one direction of one length.
struct TFourStep {
    size_t L = 0, M = 0, n1 = 0, n2 = 0;
    TPlan rows, columns;  // FFTW's, of lengths n1 and n2, in place
    // w^e = e^(sign 2 pi i e / L) = coarse[e / K] (1 + fine[e % K]): coarse holds
    // (cos, sin) of the multiples of K, fine (cos - 1, sin) of the angles below K (exact
    // to the last bits of both, however small the angle).
    size_t K = 0;
    std::vector<Extended> coarse, fine;  // pairs
};

// x[m] *= w^(step m) for 0 < m < n (step m < L).
void Turn(const TFourStep& p, Extended* x, size_t n, size_t step) {
    if (step == 0) return;
    const size_t K = p.K, stepA = step / K, stepB = step % K;
    const Extended* coarse = p.coarse.data();
    const Extended* fine = p.fine.data();
    size_t a = 0, b = 0;
    for (size_t m = 1; m < n; ++m) {
        a += stepA;
        b += stepB;
        if (b >= K) {
            b -= K;
            ++a;
        }
        const Extended cr = coarse[2 * a], ci = coarse[2 * a + 1], dr = fine[2 * b], di = fine[2 * b + 1];
        const Extended wr = cr + (cr * dr - ci * di), wi = ci + (cr * di + ci * dr);
        const Extended xr = x[2 * m], xi = x[2 * m + 1];
        x[2 * m] = xr * wr - xi * wi;
        x[2 * m + 1] = xr * wi + xi * wr;
    }
}

// w^n for n < L.
inline void Factor(const TFourStep& p, size_t n, Extended& wr, Extended& wi) {
    const size_t a = n / p.K, b = n % p.K;
    const Extended cr = p.coarse[2 * a], ci = p.coarse[2 * a + 1], dr = p.fine[2 * b], di = p.fine[2 * b + 1];
    wr = cr + (cr * dr - ci * di);
    wi = ci + (cr * di + ci * dr);
}

// The tables of w for length L in direction d, made on every core. False without memory.
bool MakeFactors(TFourStep& p, TDirection d) {
    const size_t L = p.L;
    size_t K = static_cast<size_t>(std::sqrt(static_cast<double>(L)));
    while (K * K < L) ++K;
    p.K = K;
    const Extended sign = d == kForward ? -1 : 1;
    try {
        p.coarse.resize(2 * ((L - 1) / K + 1));
        p.fine.resize(2 * K);
        ParallelForBlocks(p.coarse.size() / 2 + K, 256, 2, [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i) {
                Extended c = 0, s = 0;
                if (i < p.coarse.size() / 2) {
                    UnitRoot(i * K, L, c, s);
                    p.coarse[2 * i] = c;
                    p.coarse[2 * i + 1] = sign * s;
                    continue;
                }
                // cos t - 1 = -2 sin^2 (t / 2), sin t = 2 sin (t / 2) cos (t / 2), t / 2 = pi b / L
                const size_t b = i - p.coarse.size() / 2;
                const auto x = static_cast<Extended>(b), l = static_cast<Extended>(L);
                const Extended half = (x * (2 * kHalfPiHead)) / l + (x * (2 * kHalfPiTail)) / l;
                FastSinCos(half, s, c);
                p.fine[2 * b] = -2 * (s * s);
                p.fine[2 * b + 1] = sign * (2 * (s * c));
            }
        });
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

fftwl_complex* AsFFTW(TComplexExt* z) { return reinterpret_cast<fftwl_complex*>(z); }

// The items of a row or a column of length n, in the units of ParallelFor.
double RowCost(size_t n) { return static_cast<double>(n) * std::log2(static_cast<double>(n)) / 8; }

// The columns c in [begin, end) of a, a[c + stride t] for t < length, transformed in place
// by plan (through a work block); each column then multiplied by w^(2 c t) when turn is set.
void TransformColumns(const TFourStep& p, const TPlan& plan, TComplexExt* a, size_t stride, size_t length, size_t begin,
                      size_t end, bool turn) {
    const size_t width = end - begin;
    std::vector<TComplexExt> work(width * length);
    for (size_t t = 0; t < length; ++t) {
        const TComplexExt* from = a + begin + stride * t;
        for (size_t b = 0; b < width; ++b) work[b * length + t] = from[b];
    }
    for (size_t b = 0; b < width; ++b) {
        TComplexExt* row = work.data() + b * length;
        fftwl_execute_dft(plan.get(), AsFFTW(row), AsFFTW(row));
        if (turn) Turn(p, reinterpret_cast<Extended*>(row), length, 2 * (begin + b));
    }
    for (size_t t = 0; t < length; ++t) {
        TComplexExt* to = a + begin + stride * t;
        for (size_t b = 0; b < width; ++b) to[b] = work[b * length + t];
    }
}

// F_n for n = 0 .. M of the real samples f (length L = 2M), into F (M + 1 values).
void FourStepForward(const TFourStep& p, const Extended* f, TComplexExt* F) {
    const size_t n1 = p.n1, n2 = p.n2, M = p.M;
    const auto* z = reinterpret_cast<const TComplexExt*>(f);
    // The columns of z, j2 fixed, each into row j2 of F, transformed and turned there.
    ParallelForBlocks(n2, kBlockRows, RowCost(n1), [&](size_t begin, size_t end) {
        for (size_t j1 = 0; j1 < n1; ++j1) {
            const TComplexExt* from = z + n2 * j1;
            for (size_t j2 = begin; j2 < end; ++j2) F[n1 * j2 + j1] = from[j2];
        }
        for (size_t j2 = begin; j2 < end; ++j2) {
            TComplexExt* row = F + n1 * j2;
            fftwl_execute_dft(p.rows.get(), AsFFTW(row), AsFFTW(row));
            Turn(p, reinterpret_cast<Extended*>(row), n1, 2 * j2);
        }
    });
    // The columns of F, m1 fixed: Z in its order.
    ParallelForBlocks(n1, kBlockRows, RowCost(n2),
                      [&](size_t begin, size_t end) { TransformColumns(p, p.columns, F, n1, n2, begin, end, false); });
    // The real transform from Z: with a = Z_n and b = conj Z_(M-n), the even samples'
    // transform is (a + b) / 2, the odd ones' (a - b) / 2i, and
    // F_n = even + w^n odd, F_(M-n) = conj (even - w^n odd).
    auto* v = reinterpret_cast<Extended*>(F);
    const Extended z0r = v[0], z0i = v[1];
    ParallelForBlocks(M / 2, 4096, 1, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            const size_t n = i + 1, m = M - n;
            Extended wr = 0, wi = 0;
            Factor(p, n, wr, wi);
            const Extended ar = v[2 * n], ai = v[2 * n + 1], br = v[2 * m], bi = -v[2 * m + 1];
            const Extended er = (ar + br) * 0.5L, ei = (ai + bi) * 0.5L;
            const Extended odr = (ai - bi) * 0.5L, odi = (br - ar) * 0.5L;
            const Extended tr = wr * odr - wi * odi, ti = wr * odi + wi * odr;
            v[2 * n] = er + tr;
            v[2 * n + 1] = ei + ti;
            if (m != n) {
                v[2 * m] = er - tr;
                v[2 * m + 1] = -(ei - ti);
            }
        }
    });
    v[0] = z0r + z0i;
    v[1] = 0;
    v[2 * M] = z0r - z0i;
    v[2 * M + 1] = 0;
}

// The same in f alone (room for M + 1 pairs): the columns of z, j2 fixed, through work blocks
// into the same places, transformed and turned; the rows n2 m1 ... n2 m1 + n2 - 1 then hold
// the columns of the result, transformed in place (Z_(m1 + n1 m2) at n2 m1 + m2); the pairs
// n, M - n of the real transform are formed where they lie, F_M in the last pair. The same
// values pass through the same plans and factors as in FourStepForward: the same bits.
void FourStepForwardInPlace(const TFourStep& p, Extended* f) {
    const size_t n1 = p.n1, n2 = p.n2, M = p.M;
    auto* z = reinterpret_cast<TComplexExt*>(f);
    ParallelForBlocks(n2, kBlockRows, RowCost(n1),
                      [&](size_t begin, size_t end) { TransformColumns(p, p.rows, z, n2, n1, begin, end, true); });
    ParallelForBlocks(n1, kBlockRows, RowCost(n2), [&](size_t begin, size_t end) {
        for (size_t m1 = begin; m1 < end; ++m1) {
            TComplexExt* row = z + n2 * m1;
            fftwl_execute_dft(p.columns.get(), AsFFTW(row), AsFFTW(row));
        }
    });
    const TSpectrumOrder order{n1, n2, M};
    Extended* const v = f;
    const Extended z0r = v[0], z0i = v[1];
    ParallelForBlocks(M / 2, 4096, 1, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            const size_t n = i + 1, m = M - n, pn = 2 * order.At(n), pm = 2 * order.At(m);
            Extended wr = 0, wi = 0;
            Factor(p, n, wr, wi);
            const Extended ar = v[pn], ai = v[pn + 1], br = v[pm], bi = -v[pm + 1];
            const Extended er = (ar + br) * 0.5L, ei = (ai + bi) * 0.5L;
            const Extended odr = (ai - bi) * 0.5L, odi = (br - ar) * 0.5L;
            const Extended tr = wr * odr - wi * odi, ti = wr * odi + wi * odr;
            v[pn] = er + tr;
            v[pn + 1] = ei + ti;
            if (m != n) {
                v[pm] = er - tr;
                v[pm + 1] = -(ei - ti);
            }
        }
    });
    v[0] = z0r + z0i;
    v[1] = 0;
    v[2 * M] = z0r - z0i;
    v[2 * M + 1] = 0;
}

// s_k = sum over n < L of X_n e^(2 pi i n k / L) for the Hermitian sequence that starts
// with X_0 .. X_M (M + 1 values, the imaginary parts of X_0 and X_M not read); X is work space.
void FourStepBackward(const TFourStep& p, TComplexExt* X, Extended* s) {
    const size_t n1 = p.n1, n2 = p.n2, M = p.M;
    // Z_n = E_n + i O_n with E_n = X_n + conj X_(M-n), O_n = (X_n - conj X_(M-n)) w^n: the
    // transforms of the even and the odd samples; Z_(M-n) = conj E_n + i conj O_n.
    auto* v = reinterpret_cast<Extended*>(X);
    const Extended x0 = v[0], xM = v[2 * M];
    ParallelForBlocks(M / 2, 4096, 1, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            const size_t n = i + 1, m = M - n;
            Extended wr = 0, wi = 0;
            Factor(p, n, wr, wi);
            const Extended ar = v[2 * n], ai = v[2 * n + 1], br = v[2 * m], bi = -v[2 * m + 1];
            const Extended er = ar + br, ei = ai + bi, dr = ar - br, di = ai - bi;
            const Extended orr = dr * wr - di * wi, oi = dr * wi + di * wr;
            v[2 * n] = er - oi;
            v[2 * n + 1] = ei + orr;
            if (m != n) {
                v[2 * m] = er + oi;
                v[2 * m + 1] = orr - ei;
            }
        }
    });
    v[0] = x0 + xM;
    v[1] = x0 - xM;
    // The columns of Z, m1 fixed, transformed in place and turned by w^(2 j2 m1).
    ParallelForBlocks(n1, kBlockRows, RowCost(n2),
                      [&](size_t begin, size_t end) { TransformColumns(p, p.columns, X, n1, n2, begin, end, true); });
    // The rows, j2 fixed, transformed in place and written to z_(n2 j1 + j2) = s_2j + i s_(2j+1).
    auto* z = reinterpret_cast<TComplexExt*>(s);
    ParallelForBlocks(n2, kBlockRows, RowCost(n1), [&](size_t begin, size_t end) {
        for (size_t j2 = begin; j2 < end; ++j2) {
            TComplexExt* row = X + n1 * j2;
            fftwl_execute_dft(p.rows.get(), AsFFTW(row), AsFFTW(row));
        }
        for (size_t j1 = 0; j1 < n1; ++j1) {
            TComplexExt* to = z + n2 * j1;
            for (size_t j2 = begin; j2 < end; ++j2) to[j2] = X[n1 * j2 + j1];
        }
    });
}

// The same in s alone, with X_n = X(n) for n < count (zero above, count <= M): Z_n is formed
// at n2 (n mod n1) + n / n1, where the rows of the columns' plan then lie one after the
// other (and are turned there), and the columns of the rows' plan, transformed through
// work blocks, leave the samples in their order. The same values pass through the same
// plans and factors as in FourStepBackward: the same bits.
void FourStepBackwardInPlace(const TFourStep& p, const TCoefficientOf& X, size_t count, Extended* s) {
    const size_t n1 = p.n1, n2 = p.n2, M = p.M;
    auto at = [&](size_t n) { return n < count ? X(n) : TComplexExt(0, 0); };
    const TSpectrumOrder order{n1, n2, M};  // where Z_n is formed, as the forward transform leaves F_n
    Extended* const v = s;
    ParallelForBlocks(M / 2, 4096, 1, [&](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) {
            const size_t n = i + 1, m = M - n;
            Extended wr = 0, wi = 0;
            Factor(p, n, wr, wi);
            const TComplexExt xn = at(n), xm = m == n ? xn : at(m);
            const Extended ar = xn.real(), ai = xn.imag(), br = xm.real(), bi = -xm.imag();
            const Extended er = ar + br, ei = ai + bi, dr = ar - br, di = ai - bi;
            const Extended orr = dr * wr - di * wi, oi = dr * wi + di * wr;
            const size_t pn = 2 * order.At(n);
            v[pn] = er - oi;
            v[pn + 1] = ei + orr;
            if (m != n) {
                const size_t pm = 2 * order.At(m);
                v[pm] = er + oi;
                v[pm + 1] = orr - ei;
            }
        }
    });
    const Extended x0 = at(0).real(), xM = 0;  // count <= M
    v[0] = x0 + xM;
    v[1] = x0 - xM;
    auto* z = reinterpret_cast<TComplexExt*>(s);
    // The rows n2 m1 ... n2 m1 + n2 - 1, transformed in place and turned by w^(2 j2 m1).
    ParallelForBlocks(n1, kBlockRows, RowCost(n2), [&](size_t begin, size_t end) {
        for (size_t m1 = begin; m1 < end; ++m1) {
            TComplexExt* row = z + n2 * m1;
            fftwl_execute_dft(p.columns.get(), AsFFTW(row), AsFFTW(row));
            Turn(p, reinterpret_cast<Extended*>(row), n2, 2 * m1);
        }
    });
    // The columns j2, into z_(n2 j1 + j2) = s_2j + i s_(2j+1).
    ParallelForBlocks(n2, kBlockRows, RowCost(n1),
                      [&](size_t begin, size_t end) { TransformColumns(p, p.rows, z, n2, n1, begin, end, false); });
}

// A plan of either kind: FFTW's for the whole length, or the four steps.
struct TLengthPlan {
    TPlan whole;
    std::shared_ptr<const TFourStep> steps;
    explicit operator bool() const { return whole || steps; }
};

struct TKeptPlan {
    TLengthPlan plan;
    size_t length = 0;
    int alignIn = 0, alignOut = 0;
};
struct TPlanner {
    // Recursive: a plan that cannot be wrapped (no memory) is destroyed where it was made.
    std::recursive_mutex lock;
    TKeptPlan kept[2];  // under the lock
};
// Never destroyed: plans may still be released by other threads while the program ends.
TPlanner& Planner() {
    static TPlanner* planner = new TPlanner;
    return *planner;
}

// A plan is destroyed under the planner's lock.
struct TPlanDeleter {
    void operator()(fftwl_plan_s* p) const {
        std::lock_guard<std::recursive_mutex> guard(Planner().lock);
        fftwl_destroy_plan(p);
    }
};

// Transforms from this length on are planned in parts for FFTW's threads, always this many
// parts whatever the machine has: the plan, and so the bits of the result, depend on the
// length alone. The parts run on the program's own threads (ParallelFor), as many at a time
// as it may use, so that the cores a transform takes are those of the rest of the run.
constexpr size_t kThreadedLength = 16384;
constexpr int kTransformParts = 8;

// FFTW's parallel loop: its parts side by side, each by one thread.
void RunParts(void* (*work)(char*), char* jobs, size_t size, int count, void*) {
    ParallelFor(static_cast<size_t>(count), 1e6, [&](size_t i) { work(jobs + i * size); });
}

// FFTW's threads once, with the parallel loop above (under the planner's lock).
bool ThreadsReady() {
    static const bool ready = [] {
        if (!fftwl_init_threads()) return false;
        fftwl_threads_set_callback(RunParts, nullptr);
        return true;
    }();
    return ready;
}

// One of FFTW's plans, wrapped; null when FFTW cannot make it or made it on the reserve
// (under the planner's lock).
TPlan Wrap(fftwl_plan p) {
    if (!p) return nullptr;
    if (gFFTWOutOfMemory.load()) {
        // Made on the reserve: no room for the transforms that would follow.
        fftwl_destroy_plan(p);
        return nullptr;
    }
    try {
        return TPlan(p, TPlanDeleter{});  // destroys p when it throws
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The four steps of direction d for length L (factors from FourStepFactors): the tables are
// made before the planner's lock is taken, FFTW's two short plans under it.
std::shared_ptr<const TFourStep> MakeFourStep(TDirection d, size_t L, TFactors factors) {
    std::shared_ptr<TFourStep> p;
    try {
        p = std::make_shared<TFourStep>();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    p->L = L;
    p->M = L / 2;
    p->n1 = factors.n1;
    p->n2 = factors.n2;
    if (!MakeFactors(*p, d)) return nullptr;
    std::lock_guard<std::recursive_mutex> guard(Planner().lock);
    if (!RoomFor(kPlanBytesPerSample * static_cast<double>(p->n1 + p->n2))) return nullptr;
    try {
        // Planning only needs the addresses, with the alignment of the rows transformed.
        const TUntouched buffer = Untouched<TComplexExt>(std::max(p->n1, p->n2));
        auto* z = static_cast<fftwl_complex*>(buffer.get());
        TakeReserve();
        fftwl_plan_with_nthreads(1);
        const int sign = d == kForward ? FFTW_FORWARD : FFTW_BACKWARD;
        p->rows = Wrap(fftwl_plan_dft_1d(static_cast<int>(p->n1), z, z, sign, FFTW_ESTIMATE));
        if (!p->rows) return nullptr;
        p->columns = Wrap(fftwl_plan_dft_1d(static_cast<int>(p->n2), z, z, sign, FFTW_ESTIMATE));
        if (!p->columns) return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return p;
}

// The plan of direction d for length L on these arrays: the kept one, or a new one that is
// then kept. Empty when FFTW cannot make it or there is no memory for it.
TLengthPlan PlanFor(TDirection d, size_t L, void* in, void* out) {
    const TFactors factors = FourStepFactors(L);
    TLengthPlan old;  // a replaced plan is released after the lock (declared before the guard)
    std::lock_guard<std::recursive_mutex> guard(Planner().lock);
    TKeptPlan& kept = Planner().kept[d];
    if (factors.n1 != 0) {
        // The four steps run on any arrays.
        if (kept.plan.steps && kept.length == L) return kept.plan;
        TLengthPlan made;
        made.steps = MakeFourStep(d, L, factors);
        if (!made.steps) return {};
        old = std::move(kept.plan);
        kept = {made, L, 0, 0};
        return made;
    }
    const int alignIn = d == kForward ? fftwl_alignment_of(static_cast<long double*>(in))
                                      : fftwl_alignment_of(reinterpret_cast<long double*>(in));
    const int alignOut = fftwl_alignment_of(static_cast<long double*>(out));
    if (kept.plan.whole && kept.length == L && kept.alignIn == alignIn && kept.alignOut == alignOut) return kept.plan;
    if (!RoomFor(kPlanBytesPerSample * static_cast<double>(L))) return {};
    TakeReserve();
    // FFTW_ESTIMATE: the plan depends on the length alone (and the fixed number of parts),
    // and planning does not touch the arrays.
    fftwl_plan_with_nthreads(L >= kThreadedLength && ThreadsReady() ? kTransformParts : 1);
    TLengthPlan made;
    made.whole = Wrap(d == kForward ? fftwl_plan_dft_r2c_1d(static_cast<int>(L), static_cast<long double*>(in),
                                                            static_cast<fftwl_complex*>(out), FFTW_ESTIMATE)
                                    : fftwl_plan_dft_c2r_1d(static_cast<int>(L), static_cast<fftwl_complex*>(in),
                                                            static_cast<long double*>(out), FFTW_ESTIMATE));
    if (!made.whole) return {};
    old = std::move(kept.plan);
    kept = {made, L, alignIn, alignOut};
    return made;
}

// The room a transform takes beside its arrays: FFTW's buffers, or the four steps' work
// blocks (one a thread at a time).
double ExecuteBytes(const TLengthPlan& plan, size_t L) {
    if (!plan.steps) return kExecuteBytesPerSample * static_cast<double>(L);
    return static_cast<double>(std::max(1, ThreadCount())) * static_cast<double>(kBlockRows * plan.steps->n2) *
           sizeof(TComplexExt);
}

// Makes and keeps the backward plan of length L (FFTW's plan of the whole length needs
// arrays of the right size, though planning does not touch them; the four steps none).
void PrepareBackward(size_t L) {
    if (FourStepFactors(L).n1 != 0) {
        PlanFor(kBackward, L, nullptr, nullptr);
        return;
    }
    try {
        const TUntouched X = Untouched<TComplexExt>(L / 2 + 1);
        const TUntouched s = Untouched<Extended>(L);
        PlanFor(kBackward, L, X.get(), s.get());
    } catch (const std::bad_alloc&) {
        // made when the series needs it, or the series is summed term by term
    }
}

}  // namespace

// FFTW's allocator, in place of the library's own (which is malloc): FFTW ends the process
// when it gets no memory, so a failed allocation first gives up the reserve and tries
// again, and marks the transform in progress as failed.
extern "C" void* fftwl_kernel_malloc(size_t n) {
    void* p = std::malloc(n);
    while (!p) {
        gFFTWOutOfMemory = true;
        if (!GiveUpReserve()) return nullptr;
        p = std::malloc(n);
    }
    return p;
}

void PrepareTransforms(size_t L) {
    if (L == 0 || !FitsInt(L)) return;
    if (FourStepFactors(L).n1 != 0) {
        PlanFor(kForward, L, nullptr, nullptr);
        PlanFor(kBackward, L, nullptr, nullptr);
        return;
    }
    try {
        const TUntouched f = Untouched<Extended>(L);
        const TUntouched F = Untouched<TComplexExt>(L / 2 + 1);
        PlanFor(kForward, L, f.get(), F.get());
    } catch (const std::bad_alloc&) {
        // made when the transform needs it
    }
    PrepareBackward(L);
}

namespace {

// The series' plan for length L made on a thread of its own, when asked for and the system
// starts one (otherwise it is made when the series needs it).
std::thread BackwardPlanAside(bool prepare, size_t L) {
    if (!prepare) return {};
    try {
        return std::thread(PrepareBackward, L);
    } catch (const std::system_error&) {
        return {};
    }
}

}  // namespace

bool RealForwardTransform(std::span<Extended> f, std::vector<TComplexExt>& F, bool prepareBackward) {
    const size_t L = f.size();
    if (L == 0 || !FitsInt(L)) return false;
    F.clear();
    // A long transform's pages are mapped in on every core, not one by one as F is sized.
    if (F.capacity() < L / 2 + 1) {
        std::vector<TComplexExt>().swap(F);
        try {
            F.reserve(L / 2 + 1);
        } catch (const std::bad_alloc&) {
            return false;
        } catch (const std::length_error&) {
            return false;
        }
        PrefaultPages(F.data(), (L / 2 + 1) * sizeof(TComplexExt));
    }
    if (!Resize(F, L / 2 + 1)) return false;
    gFFTWOutOfMemory = false;  // a mark left by a failed plan of an earlier run
    const TLengthPlan plan = PlanFor(kForward, L, f.data(), F.data());
    if (!plan) return false;
    // The series' plan is made while this transform runs.
    std::thread backward = BackwardPlanAside(prepareBackward, L);
    bool done = RoomFor(ExecuteBytes(plan, L));
    if (done) {
        TakeReserve();
        if (plan.steps) {
            try {
                FourStepForward(*plan.steps, f.data(), F.data());
            } catch (const std::bad_alloc&) {
                done = false;
            }
        } else {
            fftwl_execute_dft_r2c(plan.whole.get(), f.data(), reinterpret_cast<fftwl_complex*>(F.data()));
        }
    }
    if (backward.joinable()) backward.join();
    return !FFTWRanOut() && done;
}

bool RealForwardTransformInPlace(std::span<Extended> work, size_t L, TSpectrumOrder& order, bool prepareBackward) {
    if (L == 0 || !FitsInt(L) || work.size() < 2 * (L / 2 + 1)) return false;
    const TFactors factors = FourStepFactors(L);
    order = {};
    if (factors.n1 == 0) {
        std::vector<TComplexExt> F;
        if (!RealForwardTransform(work.first(L), F, prepareBackward)) return false;
        ParallelForBlocks(F.size(), 4096, 0.05, [&](size_t begin, size_t end) {
            for (size_t n = begin; n < end; ++n) {
                work[2 * n] = F[n].real();
                work[2 * n + 1] = F[n].imag();
            }
        });
        return true;
    }
    gFFTWOutOfMemory = false;  // a mark left by a failed plan of an earlier run
    const TLengthPlan plan = PlanFor(kForward, L, nullptr, nullptr);
    if (!plan.steps) return false;
    // The series' plan is made while this transform runs.
    std::thread backward = BackwardPlanAside(prepareBackward, L);
    bool done = RoomFor(ExecuteBytes(plan, L));
    if (done) {
        TakeReserve();
        try {
            FourStepForwardInPlace(*plan.steps, work.data());
        } catch (const std::bad_alloc&) {
            done = false;
        }
    }
    if (backward.joinable()) backward.join();
    if (!FFTWRanOut() && done) {
        order = {factors.n1, factors.n2, L / 2};
        return true;
    }
    return false;
}

bool RealBackwardTransform(std::vector<TComplexExt>& X, std::span<Extended> s) {
    const size_t L = s.size();
    if (L == 0 || !FitsInt(L) || X.size() > (L + 1) / 2) return false;
    if (!Resize(X, L / 2 + 1)) return false;  // the coefficients it adds are zeros
    if (!X.empty()) X[0] = TComplexExt(X[0].real(), 0);
    const TLengthPlan plan = PlanFor(kBackward, L, X.data(), s.data());
    if (!plan || !RoomFor(ExecuteBytes(plan, L))) return false;
    TakeReserve();
    if (plan.steps) {
        try {
            FourStepBackward(*plan.steps, X.data(), s.data());
        } catch (const std::bad_alloc&) {
            FFTWRanOut();
            return false;
        }
    } else {
        fftwl_execute_dft_c2r(plan.whole.get(), reinterpret_cast<fftwl_complex*>(X.data()), s.data());
    }
    return !FFTWRanOut();
}

bool RealBackwardTransform(const TCoefficientOf& X, size_t count, std::span<Extended> s) {
    const size_t L = s.size();
    if (L == 0 || !FitsInt(L) || count > (L + 1) / 2) return false;
    if (FourStepFactors(L).n1 == 0) {
        // FFTW's plan of the whole length: the array of the coefficients, its pages mapped in
        // on every core, with the room the transform lengthens it to.
        std::vector<TComplexExt> coefficients;
        try {
            coefficients.reserve(L / 2 + 1);
            PrefaultPages(coefficients.data(), coefficients.capacity() * sizeof(TComplexExt));
            coefficients.resize(count);
        } catch (const std::bad_alloc&) {
            return false;
        } catch (const std::length_error&) {
            return false;
        }
        ParallelForBlocks(count, 4096, 2, [&](size_t begin, size_t end) {
            for (size_t n = begin; n < end; ++n) coefficients[n] = X(n);
        });
        return RealBackwardTransform(coefficients, s);
    }
    const TLengthPlan plan = PlanFor(kBackward, L, nullptr, s.data());
    if (!plan.steps || !RoomFor(ExecuteBytes(plan, L))) return false;
    TakeReserve();
    try {
        FourStepBackwardInPlace(*plan.steps, X, count, s.data());
    } catch (const std::bad_alloc&) {
        FFTWRanOut();
        return false;
    }
    return !FFTWRanOut();
}

size_t SetFourStepLength(size_t L) {
    TKeptPlan old[2];  // released after the lock
    std::lock_guard<std::recursive_mutex> guard(Planner().lock);
    const size_t before = gFourStepLength.exchange(L == 0 ? kDefaultFourStepLength : L);
    for (int d = 0; d < 2; ++d) std::swap(old[d], Planner().kept[d]);
    return before;
}

bool TransformsInFourSteps(size_t L) { return FourStepFactors(L).n1 != 0; }

// SPDX-License-Identifier: GPL-3.0-or-later
#include "dtf/RealTransform.h"

#include <fftw3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>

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
// a plan computes its twiddle factors (by sinl and cosl, for accuracy), which costs about
// as much as the transform. A plan is a function of the length alone (FFTW_ESTIMATE), so a
// kept plan gives the same bits as a new one.
enum TDirection { kForward, kBackward };
using TPlan = std::shared_ptr<fftwl_plan_s>;
struct TKeptPlan {
    TPlan plan;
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

// The plan of direction d for length L on these arrays: the kept one, or a new one that is
// then kept. Null when FFTW cannot make it or there is no memory for it.
TPlan PlanFor(TDirection d, size_t L, void* in, void* out) {
    TPlan old;  // a replaced plan is released after the lock (declared before the guard)
    std::lock_guard<std::recursive_mutex> guard(Planner().lock);
    TKeptPlan& kept = Planner().kept[d];
    const int alignIn = d == kForward ? fftwl_alignment_of(static_cast<long double*>(in))
                                      : fftwl_alignment_of(reinterpret_cast<long double*>(in));
    const int alignOut = fftwl_alignment_of(static_cast<long double*>(out));
    if (kept.plan && kept.length == L && kept.alignIn == alignIn && kept.alignOut == alignOut) return kept.plan;
    if (!RoomFor(kPlanBytesPerSample * static_cast<double>(L))) return nullptr;
    TakeReserve();
    // FFTW_ESTIMATE: the plan depends on the length alone (and the fixed number of parts),
    // and planning does not touch the arrays.
    fftwl_plan_with_nthreads(L >= kThreadedLength && ThreadsReady() ? kTransformParts : 1);
    fftwl_plan p = d == kForward ? fftwl_plan_dft_r2c_1d(static_cast<int>(L), static_cast<long double*>(in),
                                                         static_cast<fftwl_complex*>(out), FFTW_ESTIMATE)
                                 : fftwl_plan_dft_c2r_1d(static_cast<int>(L), static_cast<fftwl_complex*>(in),
                                                         static_cast<long double*>(out), FFTW_ESTIMATE);
    if (!p) return nullptr;
    if (gFFTWOutOfMemory.load()) {
        // Made on the reserve: no room for the transforms that would follow.
        fftwl_destroy_plan(p);
        return nullptr;
    }
    TPlan made;
    try {
        made = TPlan(p, TPlanDeleter{});  // destroys p when it throws
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    old = std::move(kept.plan);
    kept = {made, L, alignIn, alignOut};
    return made;
}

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

// Makes and keeps the backward plan of length L (arrays of the right size are needed for
// it, though planning does not touch them).
void PrepareBackward(size_t L) {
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
    try {
        const TUntouched f = Untouched<Extended>(L);
        const TUntouched F = Untouched<TComplexExt>(L / 2 + 1);
        PlanFor(kForward, L, f.get(), F.get());
    } catch (const std::bad_alloc&) {
        // made when the transform needs it
    }
    PrepareBackward(L);
}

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
    const TPlan plan = PlanFor(kForward, L, f.data(), F.data());
    if (!plan) return false;
    // The series' plan is made while this transform runs.
    std::thread backward;
    if (prepareBackward) {
        try {
            backward = std::thread(PrepareBackward, L);
        } catch (const std::system_error&) {
            // made when the series needs it
        }
    }
    if (!RoomFor(kExecuteBytesPerSample * static_cast<double>(L))) {
        if (backward.joinable()) backward.join();
        return false;
    }
    TakeReserve();
    fftwl_execute_dft_r2c(plan.get(), f.data(), reinterpret_cast<fftwl_complex*>(F.data()));
    if (backward.joinable()) backward.join();
    return !FFTWRanOut();
}

bool RealBackwardTransform(std::vector<TComplexExt>& X, std::span<Extended> s) {
    const size_t L = s.size();
    if (L == 0 || !FitsInt(L) || X.size() > (L + 1) / 2) return false;
    if (!Resize(X, L / 2 + 1)) return false;  // the coefficients it adds are zeros
    if (!X.empty()) X[0] = TComplexExt(X[0].real(), 0);
    const TPlan plan = PlanFor(kBackward, L, X.data(), s.data());
    if (!plan || !RoomFor(kExecuteBytesPerSample * static_cast<double>(L))) return false;
    TakeReserve();
    fftwl_execute_dft_c2r(plan.get(), reinterpret_cast<fftwl_complex*>(X.data()), s.data());
    return !FFTWRanOut();
}

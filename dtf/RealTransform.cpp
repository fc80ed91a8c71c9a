#include "dtf/RealTransform.h"

#include <fftw3.h>

#include <limits>
#include <mutex>
#include <new>
#include <stdexcept>

namespace {

static_assert(sizeof(TComplexExt) == sizeof(fftwl_complex), "std::complex<long double> is FFTW's complex");

std::mutex& PlannerLock() {
    static std::mutex lock;
    return lock;
}

// A plan that is destroyed under the planner's lock.
class TPlan {
public:
    explicit TPlan(fftwl_plan p) : plan_(p) {}
    ~TPlan() {
        if (!plan_) return;
        std::lock_guard<std::mutex> guard(PlannerLock());
        fftwl_destroy_plan(plan_);
    }
    TPlan(const TPlan&) = delete;
    TPlan& operator=(const TPlan&) = delete;
    explicit operator bool() const { return plan_ != nullptr; }
    void Execute() const { fftwl_execute(plan_); }
private:
    fftwl_plan plan_;
};

fftwl_complex* AsFFTW(TComplexExt* p) { return reinterpret_cast<fftwl_complex*>(p); }

bool FitsInt(size_t n) { return n <= static_cast<size_t>(std::numeric_limits<int>::max()); }

}  // namespace

bool RealForwardTransform(std::span<Extended> f, std::vector<TComplexExt>& F) {
    const size_t L = f.size();
    if (L == 0 || !FitsInt(L)) return false;
    try {
        F.assign(L / 2 + 1, TComplexExt{});
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    fftwl_plan p = nullptr;
    {
        std::lock_guard<std::mutex> guard(PlannerLock());
        // FFTW_ESTIMATE: the plan depends on the length alone, and planning does not touch
        // the arrays; an out-of-place real forward transform keeps its input.
        p = fftwl_plan_dft_r2c_1d(static_cast<int>(L), f.data(), AsFFTW(F.data()), FFTW_ESTIMATE);
    }
    TPlan plan(p);
    if (!plan) return false;
    plan.Execute();
    return true;
}

bool RealBackwardTransform(std::vector<TComplexExt>& X, std::span<Extended> s) {
    const size_t L = s.size();
    if (L == 0 || !FitsInt(L) || X.size() > (L + 1) / 2) return false;
    const size_t count = X.size();
    try {
        X.resize(L / 2 + 1, TComplexExt{});
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    for (size_t n = count; n < X.size(); ++n) X[n] = TComplexExt{};
    if (!X.empty()) X[0] = TComplexExt(X[0].real(), 0);
    fftwl_plan p = nullptr;
    {
        std::lock_guard<std::mutex> guard(PlannerLock());
        p = fftwl_plan_dft_c2r_1d(static_cast<int>(L), AsFFTW(X.data()), s.data(), FFTW_ESTIMATE);
    }
    TPlan plan(p);
    if (!plan) return false;
    plan.Execute();
    return true;
}

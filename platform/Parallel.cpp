#include "platform/Parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::atomic<int> gThreadCount{0};

// Below this much work per thread (kernel evaluations, about a millisecond) a thread costs
// more than it saves.
constexpr double kMinWorkPerThread = 2000.0;
constexpr auto kProgressPeriod = std::chrono::milliseconds(40);

}  // namespace

void SetThreadCount(int count) { gThreadCount = std::max(0, count); }

int ThreadCount() {
    const int set = gThreadCount.load();
    if (set > 0) return set;
    const unsigned hw = std::thread::hardware_concurrency();
    return hw == 0 ? 1 : static_cast<int>(hw);
}

bool ParallelFor(size_t count, double itemCost, const std::function<void(size_t)>& body,
                    IProgress* progress, int stage) {
    if (count == 0) return true;
    const double total = static_cast<double>(count) * std::max(itemCost, 1.0);
    size_t threads = static_cast<size_t>(std::max(1, ThreadCount()));
    threads = std::min(threads, count);
    threads = std::min(threads, static_cast<size_t>(std::max(1.0, total / kMinWorkPerThread)));
    const auto total64 = static_cast<int64_t>(count);

    if (threads <= 1) {
        // One thread: the caller works and reports between items.
        auto last = std::chrono::steady_clock::now();
        for (size_t i = 0; i < count; ++i) {
            body(i);
            if (progress) {
                const auto now = std::chrono::steady_clock::now();
                if (i == 0 || now - last >= kProgressPeriod || i + 1 == count) {
                    last = now;
                    if (!progress->Continue(stage, static_cast<int64_t>(i + 1), total64)) return i + 1 == count;
                }
            }
        }
        return true;
    }

    std::atomic<size_t> next{0};
    std::atomic<size_t> done{0};
    std::atomic<bool> cancel{false};
    std::mutex mutex;
    std::condition_variable finished;
    size_t running = 0;

    auto work = [&] {
        for (;;) {
            if (cancel.load(std::memory_order_relaxed)) break;
            const size_t i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= count) break;
            body(i);
            done.fetch_add(1, std::memory_order_relaxed);
        }
    };

    std::vector<std::thread> pool;
    if (progress) {
        // The caller only watches: every worker computes.
        running = threads;
        pool.reserve(threads);
        for (size_t t = 0; t < threads; ++t)
            pool.emplace_back([&] {
                work();
                std::lock_guard<std::mutex> lock(mutex);
                if (--running == 0) finished.notify_all();
            });
        bool cancelled = false;
        {
            std::unique_lock<std::mutex> lock(mutex);
            while (running > 0) {
                finished.wait_for(lock, kProgressPeriod);
                if (running == 0 || cancelled) continue;
                lock.unlock();
                if (!progress->Continue(stage, static_cast<int64_t>(done.load()), total64)) {
                    cancel = true;
                    cancelled = true;
                }
                lock.lock();
            }
        }
        for (auto& t : pool) t.join();
        if (!cancelled) cancelled = !progress->Continue(stage, total64, total64) && done.load() < count;
        return !cancelled && done.load() == count;
    }

    pool.reserve(threads - 1);
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    return true;
}

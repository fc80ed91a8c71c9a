// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Parallel.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <fstream>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace {

std::atomic<int> gThreadCount{0};

// Below this much work per thread (kernel evaluations, about a millisecond) a thread costs
// more than it saves.
constexpr double kMinWorkPerThread = 2000.0;
constexpr auto kProgressPeriod = std::chrono::milliseconds(40);

std::atomic<TThreadStartHook> gStartHook{nullptr};

// What a thread takes of the address space besides its work: its stack, and the arena the
// allocator reserves for it at its first allocation.
constexpr double kArenaBytes = 64.0 * 1024 * 1024;
constexpr double kDefaultStackBytes = 8.0 * 1024 * 1024;

// How many threads fit into the room that a limit on the address space (ulimit -v) leaves:
// they may take half of it, the other half stays for the work. Without a limit, wanted.
size_t ThreadsTheAddressSpaceHolds(size_t wanted) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return wanted;
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    unsigned long long pages = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages;
    if (!statm || pageSize <= 0) return wanted;
    const double used = static_cast<double>(pages) * static_cast<double>(pageSize);
    const double room = static_cast<double>(limit.rlim_cur) - used;
    rlimit stack{};
    double stackBytes = kDefaultStackBytes;
    if (::getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur != RLIM_INFINITY && stack.rlim_cur > 0)
        stackBytes = static_cast<double>(stack.rlim_cur);
    if (!(room > 0)) return 0;
    const double fits = room / 2 / (stackBytes + kArenaBytes);
    return fits < static_cast<double>(wanted) ? static_cast<size_t>(fits) : wanted;
}

// Starts up to wanted threads, each running fn; returns how many started. The first
// refusal (the limit on threads or processes, no memory for a stack) ends the starting:
// the threads that did start do the work.
template <class F>
size_t StartThreads(std::vector<std::thread>& pool, size_t wanted, const F& fn) {
    try {
        pool.reserve(wanted);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    for (size_t t = 0; t < wanted; ++t) {
        try {
            if (const TThreadStartHook hook = gStartHook.load()) hook(t);
            pool.emplace_back(fn);
        } catch (const std::system_error&) {
            break;
        } catch (const std::bad_alloc&) {
            break;
        }
    }
    return pool.size();
}

// All items on the calling thread, which reports between items.
bool SerialFor(size_t count, const std::function<void(size_t)>& body, IProgress* progress, int stage) {
    const auto total64 = static_cast<int64_t>(count);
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

}  // namespace

void SetThreadStartHook(TThreadStartHook hook) { gStartHook = hook; }

void SetThreadCount(int count) { gThreadCount = std::max(0, count); }

int ThreadCount() {
    const int set = gThreadCount.load();
    if (set > 0) return set;
    const unsigned hw = std::thread::hardware_concurrency();
    return hw == 0 ? 1 : static_cast<int>(hw);
}

bool ParallelFor(size_t count, double itemCost, const std::function<void(size_t)>& body, IProgress* progress,
                 int stage) {
    if (count == 0) return true;
    const double total = static_cast<double>(count) * std::max(itemCost, 1.0);
    size_t threads = static_cast<size_t>(std::max(1, ThreadCount()));
    threads = std::min(threads, count);
    threads = std::min(threads, static_cast<size_t>(std::max(1.0, total / kMinWorkPerThread)));
    const auto total64 = static_cast<int64_t>(count);
    // The caller is one of the threads, except when it only watches the progress.
    if (threads > 1) threads = (progress ? 0 : 1) + ThreadsTheAddressSpaceHolds(threads - (progress ? 0 : 1));

    // One thread: the caller works and reports between items.
    if (threads <= 1) return SerialFor(count, body, progress, stage);

    std::atomic<size_t> next{0};
    std::atomic<size_t> done{0};
    std::atomic<bool> cancel{false};
    std::mutex mutex;
    std::condition_variable finished;
    size_t running = 0;
    std::exception_ptr failure;  // the first exception of an item (running out of memory)

    auto work = [&] {
        for (;;) {
            if (cancel.load(std::memory_order_relaxed)) break;
            const size_t i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= count) break;
            try {
                body(i);
            } catch (...) {
                // Carried to the calling thread; the other items are not started.
                std::lock_guard<std::mutex> lock(mutex);
                if (!failure) failure = std::current_exception();
                cancel = true;
                break;
            }
            done.fetch_add(1, std::memory_order_relaxed);
        }
    };

    std::vector<std::thread> pool;
    if (progress) {
        // The caller only watches: every worker computes.
        running = threads;  // counted down by each worker as it ends
        const size_t started = StartThreads(pool, threads, [&] {
            work();
            std::lock_guard<std::mutex> lock(mutex);
            if (--running == 0) finished.notify_all();
        });
        if (started == 0) return SerialFor(count, body, progress, stage);
        {
            std::lock_guard<std::mutex> lock(mutex);
            running -= threads - started;  // the workers that never started
        }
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
        if (failure) std::rethrow_exception(failure);
        if (!cancelled) cancelled = !progress->Continue(stage, total64, total64) && done.load() < count;
        return !cancelled && done.load() == count;
    }

    StartThreads(pool, threads - 1, work);  // the caller is a worker too
    work();
    for (auto& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
    return true;
}

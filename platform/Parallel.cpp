// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Parallel.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <fstream>
#include <mutex>
#include <new>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

namespace {

std::atomic<int> gThreadCount{0};

// Below this much work per thread (kernel evaluations, about a millisecond) a thread costs
// more than it saves.
constexpr double kMinWorkPerThread = 2000.0;
// Chunks per thread of a loop: enough to even out items of unequal cost, few enough that
// handing them out costs nothing.
constexpr size_t kChunksPerThread = 8;
constexpr auto kProgressPeriod = std::chrono::milliseconds(40);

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

// One loop handed to the pool: its items in chunks, claimed through one counter.
struct TJob {
    size_t count = 0;
    size_t chunk = 1;
    const std::function<void(size_t)>* body = nullptr;
    size_t maxWorkers = 0;  // pool threads that may take part
    std::atomic<size_t> next{0};
    std::atomic<size_t> done{0};
    std::atomic<bool> cancel{false};
    // Under the pool's lock:
    size_t joined = 0;  // pool threads that took part
    size_t active = 0;  // pool threads at work on it now
    std::exception_ptr failure;  // the first exception of an item (running out of memory)
    std::condition_variable finished;

    bool Exhausted() const { return cancel.load(std::memory_order_relaxed) || next.load(std::memory_order_relaxed) >= count; }

    // Claims and runs chunks until none is left, the loop is cancelled or an item throws.
    void Work(std::mutex& lock) {
        for (;;) {
            if (cancel.load(std::memory_order_relaxed)) return;
            const size_t begin = next.fetch_add(chunk, std::memory_order_relaxed);
            if (begin >= count) return;
            const size_t end = std::min(count, begin + chunk);
            try {
                for (size_t i = begin; i < end; ++i) {
                    if (cancel.load(std::memory_order_relaxed)) return;
                    (*body)(i);
                }
            } catch (...) {
                // Carried to the calling thread; the other chunks are not started.
                std::lock_guard<std::mutex> guard(lock);
                if (!failure) failure = std::current_exception();
                cancel = true;
                return;
            }
            done.fetch_add(end - begin, std::memory_order_relaxed);
        }
    }
};

// The threads of every loop, started as loops first need them and kept until the process
// ends (or a new start hook retires them). Loops from several threads may run at once:
// each caller works on its own loop (or watches it), the pool's threads serve the loops in
// the order they came.
class TPool {
public:
    std::mutex lock;

    // Makes sure up to wanted threads run (fewer when the system refuses); returns how many.
    size_t Grow(size_t wanted) {
        std::lock_guard<std::mutex> guard(lock);
        if (workers_.size() >= wanted || refused_) return workers_.size();
        const size_t room = ThreadsTheAddressSpaceHolds(wanted - workers_.size());
        const size_t target = workers_.size() + room;
        if (target < wanted) refused_ = true;
        try {
            workers_.reserve(target);
        } catch (const std::bad_alloc&) {
            refused_ = true;
            return workers_.size();
        }
        while (workers_.size() < target) {
            try {
                if (const TThreadStartHook hook = hook_.load()) hook(workers_.size());
                workers_.emplace_back([this, generation = generation_] { Serve(generation); });
            } catch (const std::system_error&) {
                refused_ = true;
                break;
            } catch (const std::bad_alloc&) {
                refused_ = true;
                break;
            }
        }
        return workers_.size();
    }

    // Offers a loop to the pool's threads (under the lock).
    void Submit(TJob& job) {
        queue_.push_back(&job);
        wake_.notify_all();
    }
    // Takes a loop back from the queue (under the lock): no thread joins it any more.
    void Withdraw(TJob& job) {
        const auto at = std::find(queue_.begin(), queue_.end(), &job);
        if (at != queue_.end()) queue_.erase(at);
    }

    // Ends every thread of the pool (when no loop runs) and sets the hook for new ones.
    void Retire(TThreadStartHook hook) {
        std::vector<std::thread> old;
        {
            std::lock_guard<std::mutex> guard(lock);
            ++generation_;
            old.swap(workers_);
            refused_ = false;
            hook_ = hook;
            wake_.notify_all();
        }
        for (auto& t : old) t.join();
    }

    void ForgetRefusal() {
        std::lock_guard<std::mutex> guard(lock);
        refused_ = false;
    }

private:
    void Serve(unsigned generation) {
        std::unique_lock<std::mutex> guard(lock);
        for (;;) {
            // A loop's chunks are claimed outside the lock: the loop chosen here may be
            // exhausted by now, which only makes this thread's share empty.
            TJob* job = nullptr;
            wake_.wait(guard, [&] {
                if (generation != generation_) return true;
                for (TJob* j : queue_)
                    if (j->joined < j->maxWorkers && !j->Exhausted()) {
                        job = j;
                        return true;
                    }
                return false;
            });
            if (generation != generation_) return;
            ++job->joined;
            ++job->active;
            if (job->joined >= job->maxWorkers) Withdraw(*job);
            guard.unlock();
            job->Work(lock);
            guard.lock();
            if (--job->active == 0) job->finished.notify_all();
        }
    }

    std::vector<std::thread> workers_;
    std::deque<TJob*> queue_;
    std::condition_variable wake_;
    std::atomic<TThreadStartHook> hook_{nullptr};
    unsigned generation_ = 0;
    bool refused_ = false;  // the system refused a thread: no more are asked for
};

// Never destroyed: its threads wait for work until the process ends.
TPool& Pool() {
    static TPool* pool = new TPool;
    return *pool;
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
                if (!progress->Continue(stage, static_cast<int64_t>(i + 1), total64)) return false;
            }
        }
    }
    return true;
}

int ReadAffinityCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    return CPU_COUNT(&set);
}

std::string ReadFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return in || !line.empty() ? line : std::string();
}

}  // namespace

int ReadQuotaCores(const std::string& root) {
    int cores = 0;
    auto take = [&cores](int q) {
        if (q > 0 && (cores == 0 || q < cores)) cores = q;
    };
    std::ifstream groups(root + "/proc/self/cgroup");
    std::string line;
    while (std::getline(groups, line)) {
        const size_t a = line.find(':'), b = line.find(':', a + 1);
        if (a == std::string::npos || b == std::string::npos) continue;
        const std::string controllers = line.substr(a + 1, b - a - 1);
        std::string path = line.substr(b + 1);
        if (controllers.empty()) {
            // v2: the group and each one above it.
            for (;;) {
                take(QuotaCoreCount(ReadFirstLine(root + "/sys/fs/cgroup" + path + "/cpu.max")));
                if (path.empty() || path == "/") break;
                path = path.substr(0, path.rfind('/'));
            }
        } else if (("," + controllers + ",").find(",cpu,") != std::string::npos) {
            for (const std::string& mount : {root + "/sys/fs/cgroup/cpu", root + "/sys/fs/cgroup/" + controllers})
                for (const std::string& at : {mount + path, mount}) {
                    const std::string quota = ReadFirstLine(at + "/cpu.cfs_quota_us");
                    if (!quota.empty()) take(QuotaCoreCount(quota + " " + ReadFirstLine(at + "/cpu.cfs_period_us")));
                }
        }
    }
    take(QuotaCoreCount(ReadFirstLine(root + "/sys/fs/cgroup/cpu.max")));
    return cores;
}

int QuotaCoreCount(const std::string& cpuMax) {
    std::istringstream in(cpuMax);
    std::string quotaText;
    long long period = 0;
    if (!(in >> quotaText >> period) || period <= 0) return 0;
    if (quotaText == "max") return 0;
    long long quota = 0;
    try {
        size_t used = 0;
        quota = std::stoll(quotaText, &used);
        if (used != quotaText.size()) return 0;
    } catch (const std::exception&) {
        return 0;
    }
    if (quota <= 0) return 0;  // v1 writes -1 for none
    return static_cast<int>(std::min<long long>((quota + period - 1) / period, 1 << 20));
}

int AllowedCoreCount() {
    static const int cores = [] {
        int n = ReadAffinityCores();
        if (n <= 0) n = static_cast<int>(std::thread::hardware_concurrency());
        const int quota = ReadQuotaCores();
        if (quota > 0 && (n <= 0 || quota < n)) n = quota;
        return std::max(1, n);
    }();
    return cores;
}

void SetThreadStartHook(TThreadStartHook hook) { Pool().Retire(hook); }

void SetThreadCount(int count) {
    gThreadCount = std::max(0, count);
    Pool().ForgetRefusal();
}

int ThreadCount() {
    const int set = gThreadCount.load();
    return set > 0 ? set : AllowedCoreCount();
}

bool ParallelFor(size_t count, double itemCost, const std::function<void(size_t)>& body, IProgress* progress,
                 int stage) {
    if (count == 0) return true;
    const double total = static_cast<double>(count) * std::max(itemCost, 1.0);
    size_t threads = static_cast<size_t>(std::max(1, ThreadCount()));
    threads = std::min(threads, count);
    threads = std::min(threads, static_cast<size_t>(std::max(1.0, total / kMinWorkPerThread)));
    // One thread: the caller works and reports between items.
    if (threads <= 1) return SerialFor(count, body, progress, stage);

    // The caller is one of the threads, except when it only watches the progress.
    const size_t helpers = threads - (progress ? 0 : 1);
    TPool& pool = Pool();
    const size_t available = std::min(helpers, pool.Grow(helpers));
    if (available == 0) return SerialFor(count, body, progress, stage);

    TJob job;
    job.count = count;
    job.body = &body;
    job.maxWorkers = available;
    job.chunk = std::max<size_t>(1, count / ((available + (progress ? 0 : 1)) * kChunksPerThread));
    {
        std::lock_guard<std::mutex> guard(pool.lock);
        pool.Submit(job);
    }
    const auto total64 = static_cast<int64_t>(count);
    bool cancelled = false;
    if (progress) {
        std::unique_lock<std::mutex> guard(pool.lock);
        for (;;) {
            const bool end = job.Exhausted() && job.active == 0;
            if (end) break;
            job.finished.wait_for(guard, kProgressPeriod);
            if ((job.Exhausted() && job.active == 0) || cancelled) continue;
            guard.unlock();
            if (!progress->Continue(stage, static_cast<int64_t>(job.done.load()), total64)) {
                job.cancel = true;
                cancelled = true;
            }
            guard.lock();
        }
        pool.Withdraw(job);
    } else {
        job.Work(pool.lock);
        std::unique_lock<std::mutex> guard(pool.lock);
        pool.Withdraw(job);
        job.finished.wait(guard, [&] { return job.active == 0; });
    }
    if (job.failure) std::rethrow_exception(job.failure);
    if (!progress) return true;
    // A cancel at the last report counts too: the results are not handed over yet.
    if (!cancelled) cancelled = !progress->Continue(stage, total64, total64);
    return !cancelled && job.done.load() == count;
}

bool ParallelForBlocks(size_t count, size_t blockSize, double itemCost,
                       const std::function<void(size_t begin, size_t end)>& body, IProgress* progress, int stage) {
    if (count == 0) return true;
    blockSize = std::max<size_t>(1, blockSize);
    const size_t blocks = (count + blockSize - 1) / blockSize;
    return ParallelFor(
        blocks, itemCost * static_cast<double>(blockSize),
        [&](size_t b) { body(b * blockSize, std::min(count, (b + 1) * blockSize)); }, progress, stage);
}

void PrefaultPages(const void* data, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    constexpr size_t kMinBytes = size_t{1} << 20;  // below this one thread maps the pages in soon enough
    constexpr size_t kChunkBytes = size_t{1} << 21;
    constexpr double kChunkCost = 2048;            // a page fault and the zeroing of a page: a few kernel evaluations
    static std::atomic<bool> unsupported{false};  // a kernel older than the request (EINVAL)
    if (!data || bytes < kMinBytes || unsupported.load(std::memory_order_relaxed) || ThreadCount() < 2) return;
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    if (page == 0 || (page & (page - 1)) != 0) return;
    const auto start = reinterpret_cast<uintptr_t>(data);
    const uintptr_t begin = (start + page - 1) & ~(page - 1);
    const uintptr_t end = (start + bytes) & ~(page - 1);
    if (end <= begin) return;
    const size_t chunks = (end - begin + kChunkBytes - 1) / kChunkBytes;
    try {
        ParallelFor(chunks, kChunkCost, [&](size_t c) {
            if (unsupported.load(std::memory_order_relaxed)) return;
            const uintptr_t from = begin + c * kChunkBytes;
            const uintptr_t to = std::min<uintptr_t>(end, from + kChunkBytes);
            // No room (ENOMEM) or a page that cannot be had: the first write meets it as it would have.
            if (madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) != 0 && errno == EINVAL)
                unsupported.store(true, std::memory_order_relaxed);
        });
    } catch (const std::bad_alloc&) {
        // no room to hand the chunks out: the pages are mapped in as they are written
    }
#else
    (void)data;
    (void)bytes;
#endif
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The thread pool of ParallelFor: every item once, from several callers at a time and from
// inside a loop, exceptions and cancels carried to the caller, threads started once for
// the life of the process; the core count from a control group's CPU quota; and the pages
// of a span mapped in on request.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/Parallel.h"

namespace {

TEST(ParallelTest, QuotaCoreCountRoundsTheQuotaUp) {
    const struct {
        const char* text;
        int cores;
    } rows[] = {
        {"max 100000", 0},      {"150000 100000", 2}, {"100000 100000", 1}, {"50000 100000", 1},
        {"1500000 100000", 15}, {"200000 50000", 4},  {"-1 100000", 0},     {"100000 0", 0},
        {"100000", 0},          {"", 0},              {"x 100000", 0},      {"12x 100000", 0},
    };
    for (const auto& r : rows) EXPECT_EQ(QuotaCoreCount(r.text), r.cores) << '"' << r.text << '"';
}

TEST(ParallelTest, AllowedCoresAreWithinTheAffinityMask) {
    cpu_set_t set;
    CPU_ZERO(&set);
    ASSERT_EQ(::sched_getaffinity(0, sizeof set, &set), 0);
    EXPECT_GE(AllowedCoreCount(), 1);
    EXPECT_LE(AllowedCoreCount(), CPU_COUNT(&set));
    EXPECT_EQ(ThreadCount(), AllowedCoreCount());
    SetThreadCount(3);
    EXPECT_EQ(ThreadCount(), 3);
    SetThreadCount(0);
}

// Never cancels; counts its reports.
class TCounting : public IProgress {
public:
    bool Continue(int, int64_t done, int64_t total) override {
        ++calls;
        last = done;
        EXPECT_LE(done, total);
        return true;
    }
    std::atomic<int> calls{0};
    int64_t last = -1;
};

// Every item runs exactly once, whatever the count, the cost and the threads, watched or not.
TEST(ParallelTest, EveryItemRunsOnce) {
    for (int threads : {1, 2, 7, 0})
        for (size_t count : {size_t{1}, size_t{2}, size_t{9}, size_t{1000}, size_t{100003}})
            for (bool watched : {false, true}) {
                SCOPED_TRACE(testing::Message() << threads << " threads, " << count << " items, watched " << watched);
                SetThreadCount(threads);
                std::vector<std::atomic<int>> runs(count);
                TCounting progress;
                EXPECT_TRUE(ParallelFor(
                    count, 5000.0, [&](size_t i) { runs[i].fetch_add(1); }, watched ? &progress : nullptr));
                size_t once = 0;
                for (auto& r : runs) once += r.load() == 1;
                EXPECT_EQ(once, count);
                if (watched) {
                    EXPECT_EQ(progress.last, static_cast<int64_t>(count));
                }
            }
    SetThreadCount(0);
}

// Loops from several threads at once, and a loop inside a loop's item.
TEST(ParallelTest, LoopsFromSeveralThreadsAndInsideALoop) {
    SetThreadCount(4);
    std::vector<std::thread> callers;
    std::atomic<long long> sum{0};
    for (int c = 0; c < 4; ++c)
        callers.emplace_back([&] {
            for (int round = 0; round < 20; ++round)
                ParallelFor(
                    50, 5000.0,
                    [&](size_t i) {
                        ParallelFor(
                            10, 5000.0, [&](size_t j) { sum.fetch_add(static_cast<long long>(i * 10 + j)); });
                    });
        });
    for (auto& t : callers) t.join();
    EXPECT_EQ(sum.load(), 4LL * 20 * (499LL * 500 / 2));
    SetThreadCount(0);
}

// An item's exception reaches the caller once every item in progress has ended; the
// items not yet started do not run.
TEST(ParallelTest, AnExceptionReachesTheCaller) {
    SetThreadCount(4);
    for (bool watched : {false, true}) {
        std::atomic<int> ran{0};
        TCounting progress;
        EXPECT_THROW(ParallelFor(
                         100000, 5000.0,
                         [&](size_t i) {
                             ran.fetch_add(1);
                             if (i == 10) throw std::runtime_error("item 10");
                         },
                         watched ? &progress : nullptr),
                     std::runtime_error);
        EXPECT_LT(ran.load(), 100000);
    }
    SetThreadCount(0);
}

// Cancels at its second report.
class TCancelling : public IProgress {
public:
    bool Continue(int, int64_t, int64_t) override { return ++calls < 2; }
    int calls = 0;
};

TEST(ParallelTest, ACancelStopsTheLoop) {
    for (int threads : {1, 4}) {
        SetThreadCount(threads);
        std::atomic<int> ran{0};
        TCancelling cancel;
        EXPECT_FALSE(ParallelFor(
            2000, 5000.0,
            [&](size_t) {
                ran.fetch_add(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            },
            &cancel));
        EXPECT_LT(ran.load(), 2000);
    }
    SetThreadCount(0);
}

std::atomic<int> gStarts{0};
void CountStart(size_t) { gStarts.fetch_add(1); }

// The pool's threads are started once: a hundred loops start no more threads than one.
TEST(ParallelTest, ThreadsAreStartedOnce) {
    SetThreadCount(6);
    SetThreadStartHook(CountStart);
    gStarts = 0;
    std::atomic<int> items{0};
    for (int loop = 0; loop < 100; ++loop) {
        TCounting progress;
        ParallelFor(
            64, 5000.0, [&](size_t) { items.fetch_add(1); }, loop % 2 ? &progress : nullptr);
    }
    EXPECT_EQ(items.load(), 6400);
    EXPECT_GE(gStarts.load(), 1);
    EXPECT_LE(gStarts.load(), 6);
    SetThreadStartHook(nullptr);
    SetThreadCount(0);
}

}  // namespace

TEST(ParallelTest, PrefaultPagesMapsThePagesInAndKeepsWhatTheyHold) {
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    constexpr size_t kPages = 1024;  // 4 MiB of 4 KiB pages: well above the shortest span
    void* mapped = mmap(nullptr, kPages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto* bytes = static_cast<unsigned char*>(mapped);
    // A few pages already written, the rest never touched; the span starts and ends inside a page.
    for (size_t p : {size_t{0}, size_t{1}, size_t{500}, kPages - 1}) std::memset(bytes + p * page, 0x5A, page);
    std::vector<unsigned char> resident(kPages);
    auto residentPages = [&] {
        EXPECT_EQ(mincore(mapped, kPages * page, resident.data()), 0);
        size_t count = 0;
        for (unsigned char r : resident) count += r & 1;
        return count;
    };
    ASSERT_EQ(residentPages(), 4u);
#ifdef MADV_POPULATE_WRITE
    if (madvise(bytes + 2 * page, page, MADV_POPULATE_WRITE) != 0 && errno == EINVAL) {
        munmap(mapped, kPages * page);
        GTEST_SKIP() << "the kernel maps no pages in on request (MADV_POPULATE_WRITE)";
    }
#else
    munmap(mapped, kPages * page);
    GTEST_SKIP() << "the system headers know no MADV_POPULATE_WRITE";
#endif
    SetThreadCount(4);
    PrefaultPages(bytes + 100, kPages * page - 200);
    SetThreadCount(0);
    // Every whole page of the span; the two partial pages at its ends were written above.
    EXPECT_EQ(residentPages(), kPages);
    for (size_t i = 0; i < kPages * page; ++i) {
        const size_t p = i / page;
        const unsigned char want = (p == 0 || p == 1 || p == 500 || p == kPages - 1) ? 0x5A : 0;
        if (bytes[i] != want) {
            ADD_FAILURE() << "byte " << i << " is " << int{bytes[i]};
            break;
        }
    }
    munmap(mapped, kPages * page);
}

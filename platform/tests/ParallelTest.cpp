// SPDX-License-Identifier: GPL-3.0-or-later
// The thread pool of ParallelFor: every item once, from several callers at a time and from
// inside a loop, exceptions and cancels carried to the caller, threads started once for
// the life of the process, no more of them than half the room a limit on the address space
// leaves; the core count from a control group's CPU quota; and the pages of a span mapped in
// on request.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/Parallel.h"
#include "testing/TempDir.h"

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

// The quota of the smallest control group on the way up wins, whichever group sets it, and
// a group without a quota ("max") or a text not understood sets none. The trees are made in
// a temporary folder in the places of /proc and /sys.
TEST(ParallelTest, TheSmallestQuotaOfTheNestedControlGroupsWins) {
    const struct {
        const char* name;
        const char* cgroup;  // /proc/self/cgroup
        std::vector<std::pair<std::string, std::string>> files;  // under /sys/fs/cgroup
        int cores;
    } cases[] = {
        {"v2, the middle group smallest", "0::/outer/inner/leaf\n",
         {{"outer/inner/leaf/cpu.max", "max 100000"},
          {"outer/inner/cpu.max", "250000 100000"},
          {"outer/cpu.max", "600000 100000"},
          {"cpu.max", "max 100000"}},
         3},
        {"v2, the group itself smallest", "0::/outer/inner/leaf\n",
         {{"outer/inner/leaf/cpu.max", "100000 100000"},
          {"outer/inner/cpu.max", "250000 100000"},
          {"outer/cpu.max", "600000 100000"}},
         1},
        {"v2, the outermost smallest", "0::/outer/inner/leaf\n",
         {{"outer/inner/leaf/cpu.max", "800000 100000"},
          {"outer/inner/cpu.max", "max 100000"},
          {"outer/cpu.max", "150000 100000"}},
         2},
        {"v2, the root's file smallest", "0::/outer\n", {{"outer/cpu.max", "900000 100000"}, {"cpu.max", "400000 100000"}}, 4},
        {"v2, no quota anywhere", "0::/outer/leaf\n", {{"outer/leaf/cpu.max", "max 100000"}, {"outer/cpu.max", "max 100000"}}, 0},
        {"v2, a text not understood", "0::/outer/leaf\n", {{"outer/leaf/cpu.max", "x 100000"}, {"outer/cpu.max", "700000 100000"}}, 7},
        {"v1, the group below the mount's", "4:cpu,cpuacct:/user/job\n3:memory:/user/job\n",
         {{"cpu,cpuacct/user/job/cpu.cfs_quota_us", "200000"},
          {"cpu,cpuacct/user/job/cpu.cfs_period_us", "100000"},
          {"cpu,cpuacct/cpu.cfs_quota_us", "500000"},
          {"cpu,cpuacct/cpu.cfs_period_us", "100000"}},
         2},
        {"v1, the mount's below the group's", "4:cpu:/job\n",
         {{"cpu/job/cpu.cfs_quota_us", "900000"},
          {"cpu/job/cpu.cfs_period_us", "100000"},
          {"cpu/cpu.cfs_quota_us", "300000"},
          {"cpu/cpu.cfs_period_us", "100000"}},
         3},
        {"v1, no quota (-1)", "4:cpu:/job\n", {{"cpu/job/cpu.cfs_quota_us", "-1"}, {"cpu/job/cpu.cfs_period_us", "100000"}}, 0},
        {"v1 memory only", "3:memory:/job\n", {{"memory/job/cpu.cfs_quota_us", "100000"}, {"memory/job/cpu.cfs_period_us", "100000"}}, 0},
        {"no groups file", nullptr, {{"cpu.max", "200000 100000"}}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TTempDir root;
        const std::filesystem::path sys = root.Path() / "sys/fs/cgroup";
        std::filesystem::create_directories(sys);
        if (c.cgroup) {
            std::filesystem::create_directories(root.Path() / "proc/self");
            WriteAllBytes(root.File("proc/self/cgroup"), c.cgroup);
        }
        for (const auto& [file, text] : c.files) {
            std::filesystem::create_directories((sys / file).parent_path());
            WriteAllBytes((sys / file).string(), text + "\n");
        }
        EXPECT_EQ(ReadQuotaCores(root.Path().string()), c.cores);
    }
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

// Cancels at the report that says every item has run, the last one.
class TCancellingAtTheEnd : public IProgress {
public:
    bool Continue(int, int64_t done, int64_t total) override {
        ++calls;
        return done < total;
    }
    int calls = 0;
};

// A cancel at the last report is a cancel like any other: the loop's results are not
// handed over yet. Whatever the speed of the threads, that report always comes.
TEST(ParallelTest, ACancelAtTheLastReportCounts) {
    for (int threads : {1, 4})
        for (size_t count : {size_t{1}, size_t{3}, size_t{4000}}) {
            SCOPED_TRACE(testing::Message() << threads << " threads, " << count << " items");
            SetThreadCount(threads);
            std::atomic<size_t> ran{0};
            TCancellingAtTheEnd cancel;
            EXPECT_FALSE(ParallelFor(count, 5000.0, [&](size_t) { ran.fetch_add(1); }, &cancel));
            EXPECT_EQ(ran.load(), count);
            EXPECT_GE(cancel.calls, 1);
            TCancellingAtTheEnd blocks;
            EXPECT_FALSE(ParallelForBlocks(count, 2, 5000.0, [](size_t, size_t) {}, &blocks));
        }
    SetThreadCount(0);
}

std::atomic<int> gStarts{0};
void CountStart(size_t) { gStarts.fetch_add(1); }

// Bytes of the address space the process uses now (the first field of /proc/self/statm).
double AddressSpaceInUse() {
    unsigned long long pages = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages;
    return static_cast<double>(pages) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

// Under a limit on the address space (ulimit -v), the pool's threads may take half the room
// that is left, each its stack and the 64 MiB arena the allocator reserves for it; the other
// half stays for the work. With room for five threads, two are started for a loop that
// wants seven.
TEST(ParallelTest, ThreadsTakeHalfTheRoomThatALimitOnTheAddressSpaceLeaves) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer maps memory of its own for every thread";
#endif
    rlimit stack{};
    double stackBytes = 8.0 * 1024 * 1024;
    if (::getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur != RLIM_INFINITY && stack.rlim_cur > 0)
        stackBytes = static_cast<double>(stack.rlim_cur);
    const double perThread = stackBytes + 64.0 * 1024 * 1024;
    SetThreadCount(8);
    SetThreadStartHook(CountStart);  // ends the pool's threads: the loop below starts its own
    gStarts = 0;
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &old), 0);
    rlimit small = old;
    small.rlim_cur = static_cast<rlim_t>(AddressSpaceInUse() + 5 * perThread);
    if ((old.rlim_max != RLIM_INFINITY && small.rlim_cur > old.rlim_max) ||
        (old.rlim_cur != RLIM_INFINITY && small.rlim_cur > old.rlim_cur)) {
        SetThreadStartHook(nullptr);
        SetThreadCount(0);
        GTEST_SKIP() << "the address space is limited to less already";
    }
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &small), 0);
    std::atomic<int> items{0};
    const bool done = ParallelFor(64, 1e6, [&](size_t) { items.fetch_add(1); });
    EXPECT_EQ(::setrlimit(RLIMIT_AS, &old), 0);
    EXPECT_TRUE(done);
    EXPECT_EQ(items.load(), 64);
    EXPECT_EQ(gStarts.load(), 2);
    SetThreadStartHook(nullptr);
    SetThreadCount(0);
}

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

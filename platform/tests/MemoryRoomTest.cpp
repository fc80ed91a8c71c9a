// SPDX-License-Identifier: GPL-3.0-or-later
// The memory room left for large work: the machine's memory, or less under a limit on the
// address space (ulimit -v) or on the data (ulimit -d), each measured against what the
// process uses of it.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#include "platform/MemoryRoom.h"

namespace {

constexpr long double kMiB = 1024.0L * 1024;

// The first and the sixth field of /proc/self/statm, in bytes: the whole address space, and
// the data and stack.
struct TInUse {
    long double AddressSpace = 0, Data = 0;
};
TInUse InUse() {
    unsigned long long fields[6] = {};
    std::ifstream statm("/proc/self/statm");
    for (auto& f : fields) statm >> f;
    const auto page = static_cast<long double>(::sysconf(_SC_PAGESIZE));
    return {static_cast<long double>(fields[0]) * page, static_cast<long double>(fields[5]) * page};
}

// A limit lowered for the life of the object (its soft value only), then set back.
class TLowered {
public:
    TLowered(int resource, long double bytes) : resource_(resource) {
        ok_ = ::getrlimit(resource, &old_) == 0;
        rlimit lower = old_;
        lower.rlim_cur = static_cast<rlim_t>(bytes);
        ok_ = ok_ && (old_.rlim_cur == RLIM_INFINITY || lower.rlim_cur <= old_.rlim_cur) &&
              ::setrlimit(resource, &lower) == 0;
    }
    ~TLowered() {
        if (ok_) {
            EXPECT_EQ(::setrlimit(resource_, &old_), 0);
        }
    }
    bool Ok() const { return ok_; }

private:
    int resource_;
    rlimit old_{};
    bool ok_ = false;
};

// Each limit is measured against its own use: the data limit against the data in use,
// the address-space limit against the whole address space, which also holds the code, the
// libraries and space only reserved. With 2 GiB reserved and never written, a limit 256 MiB
// above the use it counts leaves about 256 MiB, whichever limit it is.
TEST(MemoryRoom, EachLimitLeavesItsRoomBeyondWhatItCounts) {
    rlimit as{};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &as), 0);
    if (as.rlim_cur != RLIM_INFINITY) GTEST_SKIP() << "the address space is limited already";
    const long double machine =
        static_cast<long double>(::sysconf(_SC_PHYS_PAGES)) * static_cast<long double>(::sysconf(_SC_PAGESIZE));
    if (machine < 1024 * kMiB) GTEST_SKIP() << "less than 1 GiB of memory";
    EXPECT_EQ(memoryroom::MemoryRoomBytes(), machine);  // no limit: the machine's memory

    constexpr size_t kReserved = size_t{2} << 30;
    void* reserved = ::mmap(nullptr, kReserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(reserved, MAP_FAILED);
    ASSERT_GE(InUse().AddressSpace - InUse().Data, kReserved);
    const struct {
        const char* name;
        int resource;
        bool data;
    } limits[] = {{"ulimit -d", RLIMIT_DATA, true}, {"ulimit -v", RLIMIT_AS, false}};
    for (const auto& l : limits) {
        SCOPED_TRACE(l.name);
        const TInUse use = InUse();
        long double room = -1;
        {
            TLowered lowered(l.resource, (l.data ? use.Data : use.AddressSpace) + 256 * kMiB);
            if (!lowered.Ok()) {
                ADD_FAILURE() << "the limit could not be lowered";
                continue;
            }
            room = memoryroom::MemoryRoomBytes();
        }
        EXPECT_GT(room, 192 * kMiB);
        EXPECT_LE(room, 256 * kMiB);
        EXPECT_TRUE(memoryroom::RoomToStart());
    }
    ::munmap(reserved, kReserved);
}

}  // namespace

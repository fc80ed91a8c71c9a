// SPDX-License-Identifier: GPL-3.0-or-later
#include "testing/RefusedAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace {

std::atomic<std::size_t> gUnit{0};  // 0: nothing is refused
std::atomic<std::size_t> gLow{0};
std::atomic<std::size_t> gHigh{0};
std::atomic<bool> gOtherThreadsOnly{false};
std::atomic<std::thread::id> gOwner{};
std::atomic<int> gRefusals{0};

// With unit 16, low 100 and high 200, a request of 1600 bytes is count 100 and is refused. 1608
// bytes is not a multiple of 16 and passes.
bool Refused(std::size_t bytes) {
    // This acquire pairs with the release store in the constructor: a thread that sees the new
    // unit also sees the limits and the owner written before it, so those need no ordering of
    // their own.
    const std::size_t unit = gUnit.load(std::memory_order_acquire);
    if (unit == 0 || bytes % unit != 0) return false;
    const std::size_t count = bytes / unit;
    if (count < gLow.load(std::memory_order_relaxed) || count > gHigh.load(std::memory_order_relaxed)) return false;
    return !gOtherThreadsOnly.load(std::memory_order_relaxed) || std::this_thread::get_id() != gOwner.load();
}

}  // namespace

// Out of line, so that the compiler never pairs a free() it sees with a new it sees.
[[gnu::noinline]] void* operator new(std::size_t bytes) {
    if (Refused(bytes)) {
        gRefusals.fetch_add(1, std::memory_order_relaxed);
        throw std::bad_alloc();
    }
    // malloc(0) may return null, but operator new must return a non-null pointer even for size 0,
    // so one byte is asked for.
    if (void* p = std::malloc(bytes == 0 ? 1 : bytes)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
// The array forms too: a sanitizer's runtime brings its own, which would not refuse.
[[gnu::noinline]] void* operator new[](std::size_t bytes) { return ::operator new(bytes); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { ::operator delete(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { ::operator delete(p); }

TRefusedAllocations::TRefusedAllocations(std::size_t unit, std::size_t low, std::size_t high, bool otherThreadsOnly) {
    gRefusals = 0;
    gLow = low;
    gHigh = high;
    gOtherThreadsOnly = otherThreadsOnly;
    gOwner = std::this_thread::get_id();
    // Stored last, because a nonzero unit is what switches refusal on.
    gUnit.store(unit, std::memory_order_release);
}

// The settings are global and nothing earlier is restored, so only one object should be alive at a
// time. The refusal count stays readable until the next object resets it.
TRefusedAllocations::~TRefusedAllocations() { gUnit.store(0, std::memory_order_release); }

int TRefusedAllocations::Refusals() { return gRefusals.load(); }

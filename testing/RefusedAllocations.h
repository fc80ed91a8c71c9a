// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Allocations that fail on purpose, as on a machine whose memory is used up. A test binary
// that lists RefusedAllocations.cpp among its sources gets a global operator new that
// refuses (std::bad_alloc) the sizes named by a TRefusedAllocations while it is alive; every
// other allocation goes to malloc. Never put that source in a shared library.

#include <cstddef>

class TRefusedAllocations {
public:
    // Allocations of unit * count bytes for count in [low, high] fail; with otherThreadsOnly,
    // only on threads other than the one that made this object.
    TRefusedAllocations(std::size_t unit, std::size_t low, std::size_t high, bool otherThreadsOnly = false);
    ~TRefusedAllocations();
    TRefusedAllocations(const TRefusedAllocations&) = delete;
    TRefusedAllocations& operator=(const TRefusedAllocations&) = delete;

    // The allocations refused since this object was made.
    static int Refusals();
};

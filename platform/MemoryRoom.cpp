// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MemoryRoom.h"

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

namespace memoryroom {

// Takes physical memory as the start and lowers it to the tightest room a finite soft limit
// leaves, counting use in pages from /proc/self/statm.
long double MemoryRoomBytes() {
    long double room = -1;
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    if (pageSize <= 0) return room;
    if (pages > 0) room = static_cast<long double>(pages) * static_cast<long double>(pageSize);
    // Pages in use: the whole address space, then (sixth field) data and stack.
    unsigned long long size = 0, resident = 0, shared = 0, text = 0, lib = 0, data = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> size >> resident >> shared >> text >> lib >> data;
    if (!statm) return room;
    for (const auto& [resource, usedPages] : {std::pair{RLIMIT_AS, size}, std::pair{RLIMIT_DATA, data}}) {
        rlimit limit{};
        if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) continue;
        const long double used = static_cast<long double>(usedPages) * static_cast<long double>(pageSize);
        // A limit can lie below present use: 100 MiB allowed with 120 MiB used gives 0, since a
        // negative result would read as unknown.
        const long double left =
            static_cast<long double>(limit.rlim_cur) > used ? static_cast<long double>(limit.rlim_cur) - used : 0.0L;
        // While room is still -1, the first limit must replace it; left is never below -1, so the
        // comparison alone would keep unknown.
        if (room < 0 || left < room) room = left;
    }
    return room;
}

}  // namespace memoryroom

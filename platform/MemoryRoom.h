// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The memory a large piece of work may still take, for the checks made before handing it to
// code that cannot fail cleanly when memory runs out (the toolkit's widgets).

namespace memoryroom {

// The machine's memory, or less where the process's own limits on its address space or its
// data (ulimit -v, ulimit -d) leave less room beyond what it already uses. Negative when
// unknown.
long double MemoryRoomBytes();

}  // namespace memoryroom

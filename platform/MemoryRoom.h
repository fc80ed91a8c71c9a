// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The memory a large piece of work may still take, for the checks made before handing it to
// code that cannot fail cleanly when memory runs out (the toolkit's widgets).

namespace memoryroom {

// The machine's memory, or less where the process's own limits on its address space or its
// data (ulimit -v, ulimit -d) leave less room beyond what it already uses. Negative when
// unknown.
long double MemoryRoomBytes();

// The room the toolkit's start takes beyond the loaded libraries (its platform, fonts and
// the window's pictures) with a margin: started with less, the toolkit and the font library
// fail on their own allocations in ways that end the process with a signal, so a program
// checks it first and ends with its message instead.
constexpr long double kStartRoomBytes = 16.0L * 1024 * 1024;
inline bool RoomToStart() {
    const long double room = MemoryRoomBytes();
    return room < 0 || room >= kStartRoomBytes;
}

}  // namespace memoryroom

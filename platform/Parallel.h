// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work spread across the cores the process may use. Each item is computed by exactly one
// thread, in the same order of operations as on one thread, so results are bit-identical
// whatever the number of threads.

#include <cstddef>
#include <functional>
#include <string>

#include "platform/Progress.h"

// The number of threads a computation may use: 0 (the default) means one per core the
// process may use (AllowedCoreCount).
void SetThreadCount(int count);
int ThreadCount();

// The cores this process may use: those of its affinity mask, no more than its control
// group's CPU quota allows (rounded up), at least 1. Read once.
int AllowedCoreCount();
// The cores a quota allows, from the text of a control group's cpu.max ("max 100000",
// "150000 100000") or of cgroup v1's "quota period" pair; 0 for no quota or a text not
// understood.
int QuotaCoreCount(const std::string& cpuMax);
// The smallest quota, in cores, of the process's control group and of those above it
// (cgroup v2), or of the v1 CPU controller's group; 0 without one. The files are read from
// /proc and /sys under root: "" for the system's own.
int ReadQuotaCores(const std::string& root = "");

// Runs body(i) for every i in [0, count), each by one thread. itemCost is the work of one
// item in kernel evaluations: threads take part only when each gets enough work to pay for
// itself. The items are handed out in chunks to the threads of one pool, started once and
// kept for the life of the process. With a progress observer, the calling thread only
// reports, at least every few tens of milliseconds, and once more when every item has run.
// Returns false when the observer cancelled at any of its reports, the last one included
// (some items then may not have run).
// An exception thrown by body (running out of memory) stops the items not yet started and
// is thrown again on the calling thread once every item in progress has ended. A thread the
// system refuses to start costs nothing but speed: the items run on the threads that did
// start, at worst on the calling thread alone, with the same results. Under a limit on the
// address space, threads start only while their stacks leave room for the work.
bool ParallelFor(size_t count, double itemCost, const std::function<void(size_t)>& body, IProgress* progress = nullptr,
                 int stage = kStageHarmonics);

// Called just before each worker thread of the pool is started, with the number of workers
// started so far; a hook that throws std::system_error stands for the system refusing the
// thread (as when the process may have no more). nullptr (the default) starts every
// thread. Setting it ends the pool's threads (when no loop runs), so that the next loops
// start theirs under the new hook.
using TThreadStartHook = void (*)(size_t started);
void SetThreadStartHook(TThreadStartHook hook);

// Runs body(begin, end) over [0, count) in blocks of about blockSize items, the blocks side
// by side (ParallelFor over the blocks, each of blockSize * itemCost). For the simple O(N)
// loops: copies, weights, conversions. Returns false when the observer cancelled.
bool ParallelForBlocks(size_t count, size_t blockSize, double itemCost,
                       const std::function<void(size_t begin, size_t end)>& body, IProgress* progress = nullptr,
                       int stage = kStageHarmonics);

// Maps in the memory pages of [data, data + bytes) side by side on the pool's threads, as a
// first write would, leaving what they hold as it is: the first touch of a large array (the
// system's page faults and its zeroing of the pages) then runs on every core instead of on
// the one thread that fills the array. Short spans, one thread, or a system that cannot do
// it: nothing (the pages are then mapped in by the first write, as usual).
void PrefaultPages(const void* data, size_t bytes);

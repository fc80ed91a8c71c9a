#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The yardstick for reading a data file: numpy's loadtxt on the file bench_source writes
(10^7 lines of two columns), timed in the process, the best of three:

  python3 bench/numpy_loadtxt.py /tmp/dtf-bench-data-10000000.txt
"""
import sys
import time

import numpy as np

path = sys.argv[1]
best = None
for _ in range(3):
    start = time.perf_counter()
    data = np.loadtxt(path)
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(f"numpy.loadtxt: {data.shape[0]} lines in {best * 1000:.0f} ms")

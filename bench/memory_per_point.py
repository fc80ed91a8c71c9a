#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The peak memory of a dtf-batch run a table point: the largest resident set of the whole
process (ru_maxrss) at N points, less that of a run of 8 points (the toolkit, the window,
the libraries), divided by N.

    python3 bench/memory_per_point.py PATH/TO/dtf-batch [N ...] [-- ARGS]

N defaults to 10000001; ARGS (after --) go to every run, e.g. -- --fft off --report sums.
"""
import os
import subprocess
import sys


def peak_kib(batch, n, extra):
    with open(os.devnull, "wb") as null:
        p = subprocess.Popen([batch, "-n", str(n)] + extra + ["--run"], stdout=null, stderr=null,
                             stdin=subprocess.DEVNULL, env=dict(os.environ, LC_ALL="C"))
        _, status, usage = os.wait4(p.pid, 0)
    if status != 0:
        sys.exit(f"dtf-batch -n {n} ended with status {status}")
    return usage.ru_maxrss


def main():
    args = sys.argv[1:]
    if not args:
        sys.exit(__doc__)
    extra = []
    if "--" in args:
        extra = args[args.index("--") + 1:]
        args = args[:args.index("--")]
    batch, sizes = args[0], [int(a) for a in args[1:]] or [10000001]
    base = peak_kib(batch, 8, extra)
    print(f"base (N = 8): {base / 1024:.1f} MiB")
    for n in sizes:
        peak = peak_kib(batch, n, extra)
        print(f"N = {n}: peak {peak / 1024:.1f} MiB, {(peak - base) * 1024 / n:.1f} bytes a point")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes source/examples/noisy-sine.txt: a measured-data example for the data file, 201
points X Y of sin(3X) on [-1, 1] with uniform noise of +-0.02 (a fixed seed, so the file is
the same on every run).

    python3 source/tools/make_example_data.py > source/examples/noisy-sine.txt
"""
import math
import random


def main():
    rng = random.Random(20240601)
    n = 201
    print("# A noisy sine: Y = sin(3X) + noise of +-0.02, 201 points X Y on [-1, 1]")
    for i in range(n):
        x = -1 + 2 * i / (n - 1)
        y = math.sin(3 * x) + 0.04 * (rng.random() - 0.5)
        print("%.2f %.6f" % (x, y))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Prints the table of app/batch/tests/OutputDigests.inc: every output of dtf-batch
(printed log, saved log, both spectrum exports, both CSV files, the JPEG and PNG
pictures, the error stream and the exit status) over a matrix of runs, each as the 64-bit
SHA-256 digest of its bytes. The run's folder in the files (the exports name their file)
is replaced by @DIR@ before the digest is taken.

    python3 app/batch/tests/tools/make_output_digests.py PATH/TO/dtf-batch \
        > app/batch/tests/OutputDigests.inc
"""
import hashlib
import os
import subprocess
import sys
import tempfile

DATE = "30.12.2026 12:00:00"

# Outputs: (name, the actions that write it, the file it is in).
ALL_OUTPUTS = [
    ("log", ["--save-log", "log.txt"], "log.txt"),
    ("lumenar", ["--export-lumenar", "lumenar.txt"], "lumenar.txt"),
    ("vexilor", ["--export-vexilor", "vexilor.txt"], "vexilor.txt"),
    ("csv", ["--export-csv", "table"], "table.csv"),
    ("csv-harmonics", [], "table-harmonics.csv"),
    ("jpg-p", ["--save-graph", "p", "p.jpg"], "p.jpg"),
    ("jpg-i", ["--save-graph", "i", "i.jpg"], "i.jpg"),
    ("jpg-d", ["--save-graph", "d", "d.jpg"], "d.jpg"),
    ("png-p", ["--save-graph-png", "p", "p"], "p.png"),
    ("png-i", ["--save-graph-png", "i", "i"], "i.png"),
    ("png-d", ["--save-graph-png", "d", "d"], "d.png"),
]
# The largest runs keep the files small enough to read: the printed log stands for the
# saved one (the same lines), the Vexilor export for the Lumenar one.
LARGE_OUTPUTS = ["vexilor", "csv", "csv-harmonics", "png-p", "png-i", "png-d"]

METHODS = ["trapezoid", "simpson"]
REPORTS = ["sums", "errors"]
STYLES = ["cn-pn", "an-bn"]


def cases():
    """(name, settings, outputs, large) of every run."""
    out = []
    all_names = [o[0] for o in ALL_OUTPUTS]
    # Small N: every method, report style, coefficient style, and sweep and transform.
    for n in ["6", "7", "8", "9", "16", "101", "128"]:
        for m in METHODS:
            for r in REPORTS:
                for s in STYLES:
                    for fft in ["off", "on"]:
                        name = f"n{n}_{m}_{r}_{s.replace('-', '')}_fft{fft}"
                        settings = ["-n", n, "--method", m, "--report", r, "--coeff-style", s, "--fft", fft]
                        out.append((name, settings, all_names, False))
    # Other polynomials, intervals, phase units and separators.
    out.append(("parabola_n33_degrees", ["--coeffs", "0;0;1", "-n", "33", "--degrees", "on"], all_names, False))
    out.append(("exp_n64_comma", ["--decimal-separator", ",", "--maclaurin", "6", "-n", "64", "--xb", "0",
                                  "--xe", "1"], all_names, False))
    out.append(("sin_n250_shifted", ["--maclaurin", "0", "-n", "250", "--xb", "2", "--xe", "9,5",
                                     "--decimal-separator", ",", "--method", "simpson"], all_names, False))
    out.append(("cubic_n1000_png2", ["--coeffs", "1;-2;0;3", "-n", "1000", "--graph-scale", "2",
                                     "--report", "sums"], all_names, False))
    # Around the automatic choice, both ways.
    for n in ["4096", "4097"]:
        for m in METHODS:
            for fft in ["off", "auto"]:
                out.append((f"n{n}_{m}_fft{fft}", ["-n", n, "--method", m, "--fft", fft], all_names, False))
    out.append(("n20001_simpson_sums_anbn", ["-n", "20001", "--method", "simpson", "--report", "sums",
                                             "--coeff-style", "an-bn"], all_names, False))
    out.append(("n20000_trapezoid_degrees", ["-n", "20000", "--degrees", "on"], all_names, False))
    # Large N, by the transform.
    out.append(("n200001_trapezoid", ["-n", "200001"], all_names, True))
    out.append(("n200002_simpson_sums_anbn", ["-n", "200002", "--method", "simpson", "--report", "sums",
                                              "--coeff-style", "an-bn"], all_names, True))
    out.append(("n2000001_simpson", ["-n", "2000001", "--method", "simpson"], LARGE_OUTPUTS, True))
    return out


def actions_for(outputs):
    acts = []
    for name, a, _ in ALL_OUTPUTS:
        if name in outputs:
            acts += a
    return acts


def run(batch, settings, outputs):
    with tempfile.TemporaryDirectory(prefix="dtf-digests-") as d:
        d = os.path.realpath(d)
        args = [batch, "--date-text", DATE] + settings + ["--run", "--print-log"] + actions_for(outputs)
        env = dict(os.environ, LC_ALL="C")
        env.pop("LANGUAGE", None)
        with open(os.path.join(d, "stdout"), "wb") as so, open(os.path.join(d, "stderr"), "wb") as se:
            status = subprocess.run(args, cwd=d, stdout=so, stderr=se, env=env, stdin=subprocess.DEVNULL).returncode
        files = [("stdout", "stdout"), ("stderr", "stderr")] + [(n, f) for n, _, f in ALL_OUTPUTS if n in outputs]
        digests = []
        for name, f in files:
            with open(os.path.join(d, f), "rb") as fh:
                data = fh.read().replace(d.encode(), b"@DIR@")
            digests.append((name, digest(data)))
        return status, digests


def digest(data):
    return hashlib.sha256(data).hexdigest()


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_output_digests.py PATH/TO/dtf-batch")
    batch = os.path.realpath(sys.argv[1])
    print("// SPDX-License-Identifier: GPL-3.0-or-later")
    print("// The outputs of dtf-batch over a matrix of runs, as SHA-256 digests (the run's")
    print("// folder replaced by @DIR@). Made by app/batch/tests/tools/make_output_digests.py.")
    for name, settings, outputs, large in cases():
        status, digests = run(batch, settings, outputs)
        args = ", ".join('"' + a + '"' for a in settings)
        print('{"%s", %s, {%s}, %d, {' % (name, "true" if large else "false", args, status))
        for n, h in digests:
            print('    {"%s", "%s"},' % (n, h))
        print("}},")

if __name__ == "__main__":
    main()

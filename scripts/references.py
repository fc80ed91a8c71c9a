#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The reference tables: every generator SUBSYSTEM/tools/make_*.py prints one committed file on
standard output, and this list names them all.

    scripts/references.py           run every generator and compare its output with the
                                    committed file byte for byte (exit 1 on a difference,
                                    77 when mpmath is missing)
    scripts/references.py --write   write the committed files again

Runs on Debian's python3 with python3-mpmath; JOBS generators at a time (4 by default).
"""
import difflib
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# (generator, the file it prints), both from the top of the source tree.
TABLES = [
    ("dtf/tools/make_sincos_tables.py", "dtf/sincos/SinCosTables.inc"),
    ("dtf/tools/make_sincos_reference.py", "dtf/sincos/tests/SinCosReference.inc"),
    ("dtf/tools/make_engine_reference.py", "dtf/tests/EngineReference.inc"),
    ("dtf/tools/make_transform_reference.py", "dtf/tests/TransformReference.inc"),
    ("dtf/tools/make_real_transform_reference.py", "dtf/tests/RealTransformReference.inc"),
    ("dtf/tools/make_partial_sums_reference.py", "dtf/tests/PartialSumsReference.inc"),
    ("dtf/tools/make_convergence_reference.py", "dtf/tests/ConvergenceReference.inc"),
    ("dtf/tools/make_exact_coefficients_reference.py", "dtf/tests/ExactCoefficientsReference.inc"),
    ("poly/tools/make_maclaurin_reference.py", "poly/tests/MaclaurinReference.inc"),
    ("numtext/tools/make_format_reference.py", "numtext/tests/FormatReference.inc"),
    ("calc/tools/make_minicalc_reference.py", "calc/tests/MiniCalcReference.inc"),
    ("source/tools/make_formula_reference.py", "source/tests/FormulaReference.inc"),
    ("app/tools/make_run_reference.py", "app/tests/RunReference.inc"),
    ("source/tools/make_example_data.py", "source/examples/noisy-sine.txt"),
    ("run/tools/make_source_reference.py", "run/tests/SourceReference.inc"),
]


def generate(generator):
    result = subprocess.run([sys.executable, os.path.join(ROOT, generator)], cwd=ROOT,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return result.returncode, result.stdout, result.stderr.decode("utf-8", "replace")


def main():
    write = sys.argv[1:] == ["--write"]
    if sys.argv[1:] and not write:
        sys.stderr.write("usage: scripts/references.py [--write]\n")
        return 2
    try:
        import mpmath  # noqa: F401
    except ImportError:
        print("mpmath is missing (Debian: python3-mpmath): the reference tables are not checked")
        return 77
    jobs = max(1, int(os.environ.get("JOBS", "4")))
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        outputs = list(pool.map(lambda t: generate(t[0]), TABLES))
    failed = 0
    for (generator, table), (status, data, errors) in zip(TABLES, outputs):
        path = os.path.join(ROOT, table)
        if status != 0:
            print(f"FAILED {generator} (exit status {status}):\n{errors}")
            failed += 1
        elif write:
            with open(path, "wb") as f:
                f.write(data)
            print(f"wrote {table}")
        else:
            with open(path, "rb") as f:
                committed = f.read()
            if committed == data:
                print(f"same  {table}")
            else:
                print(f"DIFFERS {table} from the output of {generator}:")
                diff = difflib.unified_diff(committed.decode("utf-8", "replace").splitlines(),
                                            data.decode("utf-8", "replace").splitlines(),
                                            table, generator, lineterm="", n=1)
                print("\n".join(list(diff)[:40]))
                failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks the layers of the source: every #include "folder/..." of a production source must
follow an edge of the table below (the README's picture), the plain C++ folders include
no Qt header, and no units of the run or the front ends (a header with its source) include
each other in a circle. Tests, tools, benchmarks and fuzz targets are not checked.

    scripts/check_layers.py                 check the tree; exit 1 with a line per breach
    scripts/check_layers.py --plant F:INC   the same with the line #include "INC" added to F
                                            (INC in <> as written), to show that a breach is caught
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# Who may include whom: a folder's own files always; the folders listed here besides.
ALLOWED = {
    "platform": [],
    "numtext": ["platform"],
    "calc": ["numtext", "platform"],
    "poly": ["numtext", "platform"],
    "dtf": ["numtext", "platform"],
    "graph": ["numtext", "platform"],
    "source": ["calc", "numtext", "platform"],
    "run": ["source", "dtf", "poly", "numtext", "platform"],
    "app": ["run", "source", "graph", "poly", "dtf", "calc", "numtext", "platform"],
    "app/batch": ["app", "run", "source", "graph", "poly", "dtf", "calc", "numtext", "platform"],
    "packaging": ["app"],
}
# Files of a front end that the other must not include: the window's form and its class.
FORBIDDEN = {
    "app/batch": [re.compile(r"^ui_"), re.compile(r"^app/MainWindow\.h$"), re.compile(r"^app/ProgressWindow\.h$")],
    "app": [re.compile(r"^app/batch/")],
}
# The folders without the toolkit, and the files in them that are the Qt side of their folder.
PLAIN = ["platform", "numtext", "calc", "poly", "dtf", "source", "run"]
QT_SIDE = [
    re.compile(r"^platform/qt/"),
    re.compile(r"^numtext/(EditRead|SystemLocale)\.(h|cpp)$"),
    re.compile(r"^poly/CoeffTools\.(h|cpp)$"),
    re.compile(r"^calc/MiniCalcPanel\.(h|cpp)$"),
]
SKIPPED_PARTS = {"tests", "tools", "examples"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^(Q[A-Za-z0-9]*|Qt[A-Za-z]+/.*)$")


def folder_of(rel):
    parts = rel.split("/")
    if len(parts) > 2 and "/".join(parts[:2]) in ALLOWED:
        return "/".join(parts[:2])
    return parts[0]


def sources():
    for path in sorted(ROOT.rglob("*")):
        if path.suffix not in (".h", ".cpp", ".inc") or not path.is_file():
            continue
        rel = path.relative_to(ROOT).as_posix()
        parts = rel.split("/")
        if parts[0] not in {f.split("/")[0] for f in ALLOWED} or SKIPPED_PARTS & set(parts):
            continue
        if parts[0].startswith("build"):
            continue
        yield rel, path


def check(planted):
    breaches = []
    for rel, path in sources():
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        lines += planted.get(rel, [])
        folder = folder_of(rel)
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, name = m.groups()
            if folder in FORBIDDEN and any(p.search(name) for p in FORBIDDEN[folder]):
                breaches.append(f"{rel}:{number}: {folder} must not include {name}")
                continue
            if kind == "<":
                qt_side = any(p.search(rel) for p in QT_SIDE)
                if QT_HEADER.match(name) and folder in PLAIN and not qt_side:
                    breaches.append(f"{rel}:{number}: a Qt header in the plain folder {folder}: {name}")
                continue
            target = folder_of(name) if "/" in name else folder
            if target == folder or target in ALLOWED.get(folder, []):
                # The plain side of a folder includes nothing of its Qt side.
                if folder in PLAIN and not any(p.search(rel) for p in QT_SIDE) and any(p.search(name) for p in QT_SIDE):
                    breaches.append(f"{rel}:{number}: the plain {folder} includes the Qt side {name}")
                continue
            if target not in ALLOWED and target != folder:
                continue  # a generated or system header named with a slash
            breaches.append(f"{rel}:{number}: {folder} may not include {name} (from {target})")
    return breaches


def unit_cycles(planted):
    """Include circles between units (a header and its source) of the run and the front ends."""
    edges = {}
    for rel, path in sources():
        if not rel.startswith(("run/", "app/")):
            continue
        unit = rel.rsplit(".", 1)[0]
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines() + planted.get(rel, [])
        for line in lines:
            m = INCLUDE.match(line)
            if m and m.group(1) == '"' and m.group(2).startswith(("run/", "app/")):
                target = m.group(2).rsplit(".", 1)[0]
                if target != unit:
                    edges.setdefault(unit, set()).add(target)
    cycles, state = [], {}

    def visit(u, trail):
        state[u] = 1
        for v in sorted(edges.get(u, ())):
            if state.get(v) == 1:
                cycles.append(trail[trail.index(v):] + [v] if v in trail else [u, v])
            elif not state.get(v):
                visit(v, trail + [v])
        state[u] = 2

    for u in sorted(edges):
        if not state.get(u):
            visit(u, [u])
    return [" -> ".join(c) for c in cycles]


def main(argv):
    planted = {}
    args = argv[1:]
    while args:
        if args[0] == "--plant" and len(args) > 1:
            where, _, inc = args[1].partition(":")
            line = f"#include {inc}" if inc.startswith("<") else f'#include "{inc}"'
            planted.setdefault(where, []).append(line)
            args = args[2:]
        else:
            print(__doc__, file=sys.stderr)
            return 2
    breaches = check(planted)
    breaches += [f"units that include each other in a circle: {c}" for c in unit_cycles(planted)]
    for b in breaches:
        print(b)
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that every text of the program has its English translation: each string literal
with a Cyrillic letter in the texts' files (*Texts.cpp outside the tests), the window's form
(app/MainWindow.ui) and the formula examples (app/SourceWindow.cpp) must stand, as written,
in the table platform/EnglishTexts.inc with an English text that has no Cyrillic letter.

    scripts/check_translations.py            check; exit 1 naming every text without one
    scripts/check_translations.py --list     print the program's texts, one C literal a line
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
CYRILLIC = re.compile("[\u0400-\u04FF]")
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
# One definition: its adjacent literals, which are one text.
STATEMENT = re.compile(r'=\s*((?:"(?:[^"\\]|\\.)*"\s*)+)[;,}]')


def program_texts():
    texts = []
    sources = [p for p in ROOT.glob("*/**/*Texts.cpp")
               if "tests" not in p.parts and not any(part.startswith("build") for part in p.relative_to(ROOT).parts)]
    sources.append(ROOT / "app" / "SourceWindow.cpp")
    for path in sorted(sources):
        text = path.read_text(encoding="utf-8")
        for statement in STATEMENT.findall(text):
            joined = "".join(LITERAL.findall(statement))
            if CYRILLIC.search(joined):
                texts.append(joined)
        # The literals that stand alone (in arrays, tables), without the definitions above.
        for literal in LITERAL.findall(STATEMENT.sub("", text)):
            if CYRILLIC.search(literal):
                texts.append(literal)
    ui = (ROOT / "app" / "MainWindow.ui").read_text(encoding="utf-8")
    for literal in re.findall(r"<string>([^<]*)</string>", ui):
        if CYRILLIC.search(literal):
            texts.append(literal.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">").replace('"', '\\"'))
    seen, unique = set(), []
    for t in texts:
        if t not in seen:
            seen.add(t)
            unique.append(t)
    return unique


def table():
    pairs = {}
    path = ROOT / "platform" / "EnglishTexts.inc"
    for line in path.read_text(encoding="utf-8").splitlines():
        m = re.match(r'\s*\{\s*"((?:[^"\\]|\\.)*)"\s*,\s*"((?:[^"\\]|\\.)*)"\s*\},', line)
        if m:
            pairs[m.group(1)] = m.group(2)
    return pairs


def main(argv):
    texts = program_texts()
    if argv[1:] == ["--list"]:
        for t in texts:
            print(t)
        return 0
    pairs = table()
    missing = [t for t in texts if t not in pairs or not pairs[t] or CYRILLIC.search(pairs[t])]
    for t in missing:
        print("no English text: \"%s\"" % t)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

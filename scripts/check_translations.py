#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks that every text of the program has its English translation in the Qt Linguist file
i18n/dtf_en.ts: each string literal with a Cyrillic letter in the texts' files (*Texts.cpp
outside the tests) and the formula examples (app/SourceWindow.cpp) must stand, as written, as
a source text of the context "Texts", and each text of the window's form (app/MainWindow.ui)
as one of the context "TForm1" (the form's class, which uic's retranslateUi asks for); each
with a finished translation (not unfinished, vanished or obsolete) that has no Cyrillic
letter.

    scripts/check_translations.py            check; exit 1 naming every text without one
    scripts/check_translations.py --list     print the program's texts, one C literal a line
    scripts/check_translations.py --plant SOURCE=ENGLISH
                                             the same with SOURCE's translation read as ENGLISH
                                             (empty: none), to show that a gap is caught
    scripts/check_translations.py --update [FILE]
                                             add each text that the .ts (or FILE) lacks to it,
                                             its translation unfinished, for Qt Linguist
    scripts/check_translations.py --self-test
                                             --update on a copy without a text: it comes back
                                             unfinished and the check names it; on the whole
                                             file it changes nothing

Qt's lupdate cannot refresh the file: the libraries' texts are constants, not tr() calls,
and it would mark them vanished. --update is the way to bring a new text into the file.
"""
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

ROOT = pathlib.Path(__file__).resolve().parent.parent
CYRILLIC = re.compile("[\u0400-\u04FF]")
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
# One definition: its adjacent literals, which are one text.
STATEMENT = re.compile(r'=\s*((?:"(?:[^"\\]|\\.)*"\s*)+)[;,}]')


FORM_CONTEXT = "TForm1"
TEXTS_CONTEXT = "Texts"
ESCAPES = {"n": "\n", "r": "\r", "t": "\t"}


def unescaped(literal):
    """The text of the inside of a C string literal."""
    return re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(1)), literal)


def program_texts():
    """The program's texts as (context, C literal)."""
    texts = []
    sources = [p for p in ROOT.glob("*/**/*Texts.cpp")
               if "tests" not in p.parts and not any(part.startswith("build") for part in p.relative_to(ROOT).parts)]
    sources.append(ROOT / "app" / "SourceWindow.cpp")
    for path in sorted(sources):
        text = path.read_text(encoding="utf-8")
        for statement in STATEMENT.findall(text):
            joined = "".join(LITERAL.findall(statement))
            if CYRILLIC.search(joined):
                texts.append((TEXTS_CONTEXT, joined))
        # The literals that stand alone (in arrays, tables), without the definitions above.
        for literal in LITERAL.findall(STATEMENT.sub("", text)):
            if CYRILLIC.search(literal):
                texts.append((TEXTS_CONTEXT, literal))
    ui = (ROOT / "app" / "MainWindow.ui").read_text(encoding="utf-8")
    for literal in re.findall(r"<string>([^<]*)</string>", ui):
        if CYRILLIC.search(literal):
            texts.append((FORM_CONTEXT, literal.replace("&amp;", "&").replace("&lt;", "<").replace("&gt;", ">")
                          .replace('"', '\\"')))
    seen, unique = set(), []
    for t in texts:
        if t not in seen:
            seen.add(t)
            unique.append(t)
    return unique


def element_text(element):
    """The text of a source or translation; Qt's tools write a control character other than
    the line feed and the tab (the CR of CR LF) as <byte value="xd"/>."""
    if element is None:
        return ""
    text = element.text or ""
    for child in element:
        if child.tag == "byte":
            value = child.get("value", "")
            text += chr(int(value[1:], 16) if value.startswith("x") else int(value))
        text += child.tail or ""
    return text


def translations(path, planted):
    """{(context, source text): English} of the finished translations of a .ts file, with the
    planted English in place of a source's own."""
    finished = {}
    for context in ElementTree.parse(path).getroot().iter("context"):
        name = context.findtext("name", "")
        for message in context.iter("message"):
            translation = message.find("translation")
            if translation is None or translation.get("type") in ("unfinished", "vanished", "obsolete"):
                continue
            source = element_text(message.find("source"))
            finished[(name, source)] = planted.get(source, element_text(translation))
    return finished


def xml_text(text):
    """A text as Qt's tools write it in a .ts file."""
    text = (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;").replace("'", "&apos;"))
    return "".join(c if c in "\n\t" or ord(c) >= 0x20 else '<byte value="x%x"/>' % ord(c) for c in text)


def update(path, texts):
    """Adds the texts that path has no message for, each at the end of its context."""
    present = set(translations(path, {}))
    with_any = set()
    for context in ElementTree.parse(path).getroot().iter("context"):
        for message in context.iter("message"):
            with_any.add((context.findtext("name", ""), element_text(message.find("source"))))
    ts = path.read_text(encoding="utf-8")
    added = 0
    for context, t in texts:
        source = unescaped(t)
        if (context, source) in present or (context, source) in with_any:
            continue
        message = ("    <message>\n        <source>%s</source>\n"
                   "        <translation type=\"unfinished\"></translation>\n    </message>\n" % xml_text(source))
        head = "<context>\n    <name>%s</name>\n" % context
        at = ts.find(head)
        if at < 0:
            ts = ts.replace("</TS>", head + "</context>\n</TS>")
            at = ts.find(head)
        end = ts.find("</context>", at)
        ts = ts[:end] + message + ts[end:]
        with_any.add((context, source))
        added += 1
    if added:
        path.write_text(ts, encoding="utf-8")
    print("%s: %d text(s) added, their translations unfinished" % (path, added))


def run_check(ts):
    """The check of another .ts file in a process of its own: its status and what it printed."""
    env = dict(os.environ, PYTHONIOENCODING="utf-8")
    check = subprocess.run([sys.executable, __file__, "--ts", str(ts)], capture_output=True, encoding="utf-8", env=env)
    return check.returncode, check.stdout


def self_test():
    ts = ROOT / "i18n" / "dtf_en.ts"
    whole = ts.read_text(encoding="utf-8")
    # Texts with quotation marks and with a CR, the hardest to write back as they were.
    taken = [
        ("Одна точка в строке: Y или X Y (через пробел, табуляцию или &quot;;&quot;), X с равным шагом; "
         "# - комментарий."),
        'Журнал операций изменен вручную и не сохранен.<byte value="xd"/>\nСохранить его перед выходом?',
    ]
    without = whole
    for source in taken:
        start = without.find("    <message>\n        <source>%s</source>" % source)
        if start < 0:
            print("self-test: the text to take out is not in %s: %s" % (ts.name, source))
            return 1
        end = without.find("</message>\n", start) + len("</message>\n")
        without = without[:start] + without[end:]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        copy = pathlib.Path(folder) / ts.name
        copy.write_text(without, encoding="utf-8")
        update(copy, program_texts())
        updated = copy.read_text(encoding="utf-8")
        for source in taken:
            if ("<source>%s</source>\n        <translation type=\"unfinished\"></translation>" % source) not in updated:
                failures.append("the text taken out did not come back unfinished: " + source)
        shutil.copy(ts, copy)
        update(copy, program_texts())
        if copy.read_text(encoding="utf-8") != whole:
            failures.append("--update changed the whole file")
        status, printed = run_check(copy)
        if status != 0:
            failures.append("the whole file fails the check: " + printed)
        copy.write_text(updated, encoding="utf-8")
        status, printed = run_check(copy)
        if status != 1 or "Одна точка в строке" not in printed or "Журнал операций изменен" not in printed:
            failures.append("the check did not name the unfinished texts: " + printed)
    for f in failures:
        print("self-test: " + f)
    if not failures:
        print("self-test: passed")
    return 1 if failures else 0


def main(argv):
    texts = program_texts()
    if argv[1:] == ["--list"]:
        for _, t in texts:
            print(t)
        return 0
    if argv[1:] == ["--self-test"]:
        return self_test()
    if argv[1:2] == ["--update"] and len(argv) <= 3:
        update(pathlib.Path(argv[2]) if len(argv) == 3 else ROOT / "i18n" / "dtf_en.ts", texts)
        return 0
    planted = {}
    ts = ROOT / "i18n" / "dtf_en.ts"
    if argv[1:2] == ["--plant"] and len(argv) == 3 and "=" in argv[2]:
        source, english = argv[2].split("=", 1)
        planted[source] = english
    elif argv[1:2] == ["--ts"] and len(argv) == 3:
        ts = pathlib.Path(argv[2])  # for the self-test
    elif argv[1:]:
        print(__doc__, file=sys.stderr)
        return 2
    english = translations(ts, planted)
    missing = []
    for context, t in texts:
        e = english.get((context, unescaped(t)), "")
        if not e or CYRILLIC.search(e):
            missing.append((context, t))
    for context, t in missing:
        print("no English text in %s, context %s: \"%s\"" % (ts.name, context, t))
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

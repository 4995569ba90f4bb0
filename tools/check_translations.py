#!/usr/bin/env python3
"""Checks the window's translation files.

  check_translations.py finished LRELEASE LUPDATE SOURCES FILE.ts...
        every message is translated and none is obsolete, lrelease agrees, and lupdate finds no
        text in the window's sources (SOURCES/gui) that the file lacks
  check_translations.py placeholders FILE.ts...       every translation keeps exactly the
                                                      placeholders (%1, {name}) of its source

Stops at the first fault, naming the file and the message.
"""
import collections
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

# %1..%99 (Qt's arguments) and {name} / {name:format} (the catalogue's); "{{" is a brace.
PLACEHOLDER = re.compile(r"%\d{1,2}|\{\{|\{[A-Za-z_][A-Za-z0-9_]*(?::[^{}]*)?\}")


def messages(path):
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            yield name, message


def fail(path, context, source, problem):
    shown = source if len(source) <= 80 else source[:77] + "..."
    print(f"{Path(path).name}: {context}: {shown!r}: {problem}", file=sys.stderr)
    sys.exit(1)


def check_current(lupdate, sources, path):
    """lupdate, run on a copy, finds every marked text of the sources in the file already."""
    with tempfile.TemporaryDirectory() as folder:
        copy = Path(folder) / Path(path).name
        shutil.copyfile(path, copy)
        report = subprocess.run(
            [lupdate, "-I", sources, "-locations", "none", str(Path(sources) / "gui"), "-ts",
             str(copy)], capture_output=True, text=True, check=True).stdout
        # A new text is named before one it may have replaced.
        for kinds, problem in ((("unfinished",), "new in the sources"),
                               (("obsolete", "vanished"), "no longer in the sources")):
            for context, message in messages(copy):
                translation = message.find("translation")
                if translation is not None and translation.get("type") in kinds:
                    fail(path, context, message.findtext("source") or "",
                         problem + "; run the update_translations target and translate it")
    if not re.search(r"\(0 new and \d+ already existing\)", report):
        print(f"{Path(path).name}: lupdate reports: {report.strip()}", file=sys.stderr)
        sys.exit(1)


def check_finished(lrelease, lupdate, sources, files):
    for path in files:
        for context, message in messages(path):
            source = message.findtext("source") or ""
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else "missing"
            if kind in ("obsolete", "vanished"):
                fail(path, context, source, "obsolete message")
            if kind == "unfinished" or translation is None or not (translation.text or "").strip():
                fail(path, context, source, "unfinished message")
        with tempfile.TemporaryDirectory() as folder:
            report = subprocess.run(
                [lrelease, path, "-qm", str(Path(folder) / "check.qm")],
                capture_output=True, text=True, check=True).stdout
        counts = re.search(r"\((\d+) finished and (\d+) unfinished\)", report)
        if not counts or counts.group(2) != "0" or "Ignored" in report:
            print(f"{Path(path).name}: lrelease reports: {report.strip()}", file=sys.stderr)
            sys.exit(1)
        check_current(lupdate, sources, path)


def check_placeholders(files):
    for path in files:
        for context, message in messages(path):
            source = message.findtext("source") or ""
            translation = message.findtext("translation") or ""
            wanted = collections.Counter(PLACEHOLDER.findall(source))
            found = collections.Counter(PLACEHOLDER.findall(translation))
            if wanted != found:
                fail(path, context, source,
                     f"placeholders {sorted(found.elements())} instead of "
                     f"{sorted(wanted.elements())}")


def main(argv):
    if len(argv) >= 5 and argv[1] == "finished":
        check_finished(argv[2], argv[3], argv[4], argv[5:])
    elif len(argv) >= 2 and argv[1] == "placeholders":
        check_placeholders(argv[2:])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

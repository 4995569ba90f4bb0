#!/usr/bin/env python3
"""Checks the window's translation files.

  check_translations.py finished LRELEASE FILE.ts...  every message is translated and none is
                                                      obsolete; lrelease agrees
  check_translations.py placeholders FILE.ts...       every translation keeps exactly the
                                                      placeholders (%1, {name}) of its source

Stops at the first fault, naming the file and the message.
"""
import collections
import re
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


def check_finished(lrelease, files):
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
    if len(argv) >= 3 and argv[1] == "finished":
        check_finished(argv[2], argv[3:])
    elif len(argv) >= 2 and argv[1] == "placeholders":
        check_placeholders(argv[2:])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Fails when README.md names a repository path that does not exist.

Paths are taken from the README's code spans and links: anything that starts with a top folder of
the repository. Names with a pattern in them (`gui/pages/<name>_tab.cpp`, `theme/*.svg`) are
skipped, and so are the few that name what the build or the program makes rather than a file of
the repository.
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOP_FOLDERS = sorted(name for name in os.listdir(ROOT)
                     if os.path.isdir(os.path.join(ROOT, name)) and not name.startswith("build")
                     and name != ".git")
TOP_FILES = {"run.sh", "test.sh", "README.md", "CMakeLists.txt", ".clang-format"}
# Made by the build next to the executable, or kept in the per-user folder.
NOT_IN_THE_REPOSITORY = {"assets/orvane_logo.png", "keys/key_store.json"}


def named_paths(text):
    folders = "|".join(re.escape(name) for name in TOP_FOLDERS)
    path = re.compile(r"(?<![\w/.-])((?:%s)/[\w./*<>{}-]*)" % folders)
    for match in re.finditer(r"`([^`\n]+)`|\]\(([^)\s]+)\)", text):
        span = match.group(1) or match.group(2)
        if span in TOP_FILES:
            yield span
        for found in path.findall(span):
            yield found.rstrip(".,:;)")


def main():
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as readme:
        text = readme.read()
    missing = sorted({p for p in named_paths(text)
                      if not any(c in p for c in "<>*{}") and p not in NOT_IN_THE_REPOSITORY
                      and not os.path.exists(os.path.join(ROOT, p))})
    for p in missing:
        print("README.md names " + p + ", which does not exist", file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())

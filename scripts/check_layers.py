#!/usr/bin/env python3
"""Fails when a folder includes a folder above it.

The folders are layered, lowest first; each may include only those below it and itself, and
engine/ may include all. Tests mirror the layout: tests/<folder>/ may include what <folder>/ may,
and the tests of the folders below it.

usage: check_layers.py [source root]   (default: the repository this script is in)
"""
import pathlib
import re
import sys

LAYERS = ["platform", "core", "components", "render", "world", "presentation", "actors", "behavior", "game",
          "engine"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/')


def rank(folder):
    return LAYERS.index(folder) if folder in LAYERS else None


def check(root):
    faults = []
    for top in ["", "tests/"]:
        for folder in LAYERS:
            base = root / (top + folder)
            if not base.is_dir():
                continue
            for path in sorted(base.rglob("*")):
                if path.suffix not in (".h", ".cpp"):
                    continue
                for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    included = match.group(1)
                    if included == "tests":
                        # A test header: tests/<folder>/...
                        test_match = re.match(r'^\s*#\s*include\s+"tests/([a-z_]+)/', line)
                        included = test_match.group(1) if test_match else None
                    if included is None or rank(included) is None:
                        continue
                    if rank(included) > rank(folder):
                        faults.append(f"{path.relative_to(root)}:{number}: {folder}/ includes {included}/, "
                                      f"which is above it")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    faults = check(root.resolve())
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) run up the layers ({' '.join(LAYERS)}, lowest first)")
        return 1
    print("every include runs down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())

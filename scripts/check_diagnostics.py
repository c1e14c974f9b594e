#!/usr/bin/env python3
"""Fails when code writes to standard output or error other than through the diagnostics sink.

Problems and progress are told through core/diagnostics.h. Only the sink itself, the programs'
entries (engine/main.cpp, engine/content_check_main.cpp, which print their usage and report)
write to the streams themselves.

usage: check_diagnostics.py [source root]   (default: the repository this script is in)
"""
import pathlib
import re
import sys

FOLDERS = ["platform", "core", "components", "render", "world", "presentation", "actors", "behavior", "game", "engine"]
ALLOWED = {"core/diagnostics.cpp", "engine/main.cpp", "engine/content_check_main.cpp"}
WRITE = re.compile(r"std::(cout|cerr|clog)\b|\b(std::)?(printf|fprintf|puts|fputs|perror)\s*\(")


def check(root):
    faults = []
    for folder in FOLDERS:
        base = root / folder
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            relative = path.relative_to(root).as_posix()
            if relative in ALLOWED:
                continue
            for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
                code = line.split("//", 1)[0]
                if WRITE.search(code):
                    faults.append(f"{relative}:{number}: writes to a standard stream; tell it through core/diagnostics.h")
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    faults = check(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

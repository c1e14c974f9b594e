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
# Both forms: the angle form searches the include folders (the source root among them) and the
# quoted form the including file's folder first, so "./game/..." and "../game/..." reach up too.
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def rank(folder):
    return LAYERS.index(folder) if folder in LAYERS else None


def layer_of(parts):
    """The layer a path below the root belongs to (tests/<folder>/ is <folder>'s), or None."""
    if len(parts) > 1 and parts[0] == "tests":
        parts = parts[1:]
    return parts[0] if parts and rank(parts[0]) is not None else None


def normalised(path):
    """The path's parts with "." and "x/.." taken out; None when it leaves the folder it starts in."""
    parts = []
    for part in path.split("/"):
        if part in ("", "."):
            continue
        if part == "..":
            if not parts:
                return None
            parts.pop()
        else:
            parts.append(part)
    return parts


def included_layers(root, path, name):
    """The layers the include may reach: beside the including file, and from the root."""
    beside = normalised(path.parent.relative_to(root).as_posix() + "/" + name)
    layers = {layer_of(parts) for parts in (beside, normalised(name)) if parts is not None}
    return layers - {None}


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
                    for included in sorted(included_layers(root, path, match.group(1)), key=rank):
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

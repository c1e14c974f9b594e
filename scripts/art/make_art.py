#!/usr/bin/env python3
"""Makes the game's drawn content: sheet and image SVGs under Holbrax/Art/, sprite-sheet XML under
Holbrax/Resources/SpriteSheets/ and animation descriptions under Holbrax/Resources/Animations/.

    make_art.py            write every file (run after changing a drawing, commit the result)
    make_art.py --check    exit 1 when a written file differs from what the drawings make
    make_art.py --list     print every file made

The build renders the SVGs to PNG (cmake/Content.cmake); this script only runs by hand and in the
content test, with the Python standard library alone.
"""

import os
import sys

# Run from the source tree: leave no bytecode caches beside the drawings.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cursors  # noqa: E402
import effects  # noqa: E402
import figures  # noqa: E402
import gui  # noqa: E402
import images  # noqa: E402
import items  # noqa: E402
from sheets import Output  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

BUILDERS = [figures.build, items.build, effects.build, cursors.build, gui.build, images.build]


def make():
    out = Output()
    for build in BUILDERS:
        build(out)
    return out


def main(argv):
    out = make()
    if "--list" in argv:
        for relative in sorted(out.files):
            print(relative)
        return 0
    stale = []
    for relative, content in sorted(out.files.items()):
        target = os.path.join(ROOT, relative)
        current = None
        if os.path.exists(target):
            with open(target, encoding="utf-8") as handle:
                current = handle.read()
        if current == content:
            continue
        if "--check" in argv:
            stale.append(relative)
            continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8", newline="\n") as handle:
            handle.write(content)
        print("wrote", relative)
    if stale:
        print("Out of date with scripts/art (run scripts/art/make_art.py):")
        for relative in stale:
            print("  " + relative)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""Computes each level's time limit and grade thresholds from its replay's play time, by the rule
of Holbrax/Levels/README.md ("Time limits and grades"), and compares them with the level sources.

    build/level_solutions_tests | scripts/levels/grade_thresholds.py           print, exit 1 on a difference
    build/level_solutions_tests | scripts/levels/grade_thresholds.py --write   also write them to the sources

It reads the replays' lines "<Level> won after <r> s of play, ..." from standard input; n is the
characters the level's [objects] list. After --write, run make_level_files.py to write the level
files. Python standard library only.
"""

import math
import os
import re
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_levels  # noqa: E402

SURVIVOR_BONUS = 1000
TIME_BONUS = 10
CHARACTERS = ("Firey", "Sparky", "Windy")
WON = re.compile(r"^(\w+) won after ([0-9.]+) s of play")


def thresholds(r, n, base_score):
    time_limit = int(math.ceil(max(2 * r, r + 60) / 10.0 - 1e-9)) * 10
    rank_a = base_score + SURVIVOR_BONUS * n + TIME_BONUS * (time_limit - 1.25 * r)
    rank_b = base_score + SURVIVOR_BONUS * (n - 1) + TIME_BONUS * (time_limit - 1.75 * r)
    return time_limit, int(math.floor(rank_a / 50.0)) * 50, int(math.floor(rank_b / 50.0)) * 50


def source_path(level):
    return os.path.join(make_levels.ROOT, "Holbrax", "Levels", level + ".txt")


def write(level, figures):
    path = source_path(level)
    with open(path) as f:
        text = f.read()
    for key, value in zip(("time_limit", "rank_a", "rank_b"), figures):
        text = re.sub(r"(?m)^(%s\s*=\s*)\d+" % key, r"\g<1>%d" % value, text, count=1)
    with open(path, "w") as f:
        f.write(text)


def main(argv):
    writing = "--write" in argv
    differ = False
    print("| level | r (s) | n | time_limit | rank_a | rank_b |")
    print("|---|---|---|---|---|---|")
    for line in sys.stdin:
        match = WON.match(line.strip())
        if not match:
            continue
        level, r = match.group(1), float(match.group(2))
        source = make_levels.load(level)
        n = sum(1 for kind, _, _, _ in source.objects.values() if kind in CHARACTERS)
        figures = thresholds(r, n, int(source.settings["base_score"]))
        shipped = tuple(int(source.settings[key].split()[0]) for key in ("time_limit", "rank_a", "rank_b"))
        mark = ""
        if figures != shipped:
            differ = True
            mark = " (was %d %d %d)" % shipped
            if writing:
                write(level, figures)
        print("| %s | %.1f | %d | %d | %d | %d |%s" % ((level, r, n) + figures + (mark,)))
    return 1 if differ and not writing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

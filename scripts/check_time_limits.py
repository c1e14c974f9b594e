#!/usr/bin/env python3
"""Fails when a test of a build folder has no time limit (a TIMEOUT property above zero).

Every test is looked at as ctest itself lists them: those declared by hand, those of the
quorvane_add_* functions and those GoogleTest's discovery adds, in whichever mode the build was
configured. A test without a limit that hangs holds the whole run until ctest's own default ends it,
and then nothing names the test case it hung in.

With --seen, given the output of runs of that build folder's ctest (a log of ./scripts/test, say),
it lists instead each test whose limit is under four times the longest run of it in those logs, or
under a minute: a tool to run by hand on runs of a busy machine, not a check of the build (the
times are the machine's, and it passes whatever it lists).

usage: check_time_limits.py BUILD-FOLDER [--seen CTEST-OUTPUT...]
"""
import json
import math
import re
import subprocess
import sys

# ctest's line for a finished test: " 12/149 Test  #30: game_tests ......   Passed   45.43 sec".
FINISHED = re.compile(r"Test +#\d+: (.+?) \.+ *(?:\*\*\*)?[^\d]*?([\d.]+) sec$")


def declared_at(graph, node):
    """Where the test was declared: the first CMakeLists line of its declaration, or None."""
    if node is None:
        return None
    places = []
    while node is not None:
        entry = graph["nodes"][node]
        if "line" in entry:
            places.append(f"{graph['files'][entry['file']]}:{entry['line']}")
        node = entry.get("parent")
    # The outermost call is the one its CMakeLists file makes.
    return places[-1] if places else None


def limit_of(test):
    limits = [p["value"] for p in test.get("properties", []) if p["name"] == "TIMEOUT"]
    return limits[0] if limits else 0


def longest_runs(logs):
    """The longest time (seconds) each test took in the ctest outputs, by test name."""
    longest = {}
    for log in logs:
        with open(log, encoding="utf-8", errors="replace") as lines:
            for line in lines:
                finished = FINISHED.search(line.rstrip())
                if finished:
                    name, seconds = finished.group(1), float(finished.group(2))
                    longest[name] = max(seconds, longest.get(name, 0.0))
    return longest


def list_short_limits(tests, logs):
    longest = longest_runs(logs)
    short = 0
    for test in tests.get("tests", []):
        if test["name"] not in longest:
            continue
        seen, limit = longest[test["name"]], limit_of(test)
        wanted = max(math.ceil(4 * seen), 60)
        if limit < wanted:
            short += 1
            print(f"{test['name']}: limit {limit:g} s, under {wanted} s (four times the longest run seen, {seen:g} s, "
                  f"and a minute at least)")
    print(f"{short} of the {len(longest)} tests seen have a limit under four times their longest run seen")
    return 0


def main(argv):
    if len(argv) < 1 or (len(argv) > 1 and argv[1] != "--seen"):
        print(__doc__.strip().splitlines()[-1])
        return 2
    listing = subprocess.run(["ctest", "--show-only=json-v1", "--test-dir", argv[0]], capture_output=True, text=True)
    if listing.returncode != 0:
        print(f"ctest could not list the tests of {argv[0]}:\n{listing.stderr}")
        return 1
    tests = json.loads(listing.stdout)
    if len(argv) > 1:
        return list_short_limits(tests, argv[2:])
    untimed = []
    for test in tests.get("tests", []):
        if limit_of(test) > 0:
            continue
        where = declared_at(tests.get("backtraceGraph", {}), test.get("backtrace"))
        untimed.append(f"{test['name']}: no time limit (TIMEOUT seconds)" + (f", declared at {where}" if where else ""))
    for line in untimed:
        print(line)
    if not tests.get("tests"):
        print(f"{argv[0]} lists no tests")
        return 1
    if untimed:
        return 1
    print(f"every one of the {len(tests['tests'])} tests has a time limit")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

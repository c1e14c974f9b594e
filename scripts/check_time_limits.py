#!/usr/bin/env python3
"""Fails when a test of a build folder has no time limit (a TIMEOUT property above zero).

Every test is looked at as ctest itself lists them: those declared by hand, those of the
quorvane_add_* functions and those GoogleTest's discovery adds, in whichever mode the build was
configured. A test without a limit that hangs holds the whole run until ctest's own default ends it,
and then nothing names the test case it hung in.

usage: check_time_limits.py BUILD-FOLDER
"""
import json
import subprocess
import sys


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


def main(argv):
    if len(argv) != 1:
        print(__doc__.strip().splitlines()[-1])
        return 2
    listing = subprocess.run(["ctest", "--show-only=json-v1", "--test-dir", argv[0]], capture_output=True, text=True)
    if listing.returncode != 0:
        print(f"ctest could not list the tests of {argv[0]}:\n{listing.stderr}")
        return 1
    tests = json.loads(listing.stdout)
    untimed = []
    for test in tests.get("tests", []):
        limits = [p["value"] for p in test.get("properties", []) if p["name"] == "TIMEOUT"]
        if limits and limits[0] > 0:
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

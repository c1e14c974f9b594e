#!/usr/bin/env python3
"""Fails unless a source check refuses a folder of planted files at exactly the expected places.

The check must exit non-zero and print a line starting "<file>:<line>:" for each expected place
and for no other, so a planted file it misses and a legitimate one it refuses both fail.

usage: expect_faults.py <check script> <folder> <file:line>...
"""
import re
import subprocess
import sys

PLACE = re.compile(r"^(\S+:\d+):")


def main():
    script, folder, expected = sys.argv[1], sys.argv[2], set(sys.argv[3:])
    run = subprocess.run([sys.executable, script, folder], capture_output=True, text=True)
    sys.stdout.write(run.stdout + run.stderr)
    found = {match.group(1) for match in map(PLACE.match, run.stdout.splitlines()) if match}
    faults = [f"missed: {place}" for place in sorted(expected - found)]
    faults += [f"refused a place not planted: {place}" for place in sorted(found - expected)]
    if run.returncode == 0:
        faults.append("the check exited 0")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

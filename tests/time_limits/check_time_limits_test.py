#!/usr/bin/env python3
"""scripts/check_time_limits.py on scratch CTest projects: it names every test without a time limit,
those declared in the test file and those a generated file adds (as GoogleTest's discovery does),
and passes a project whose tests all have one. Given ctest's output of runs, it lists the tests whose
limit is under four times their longest run there (or a minute), and passes all the same.

    check_time_limits_test.py PATH-TO-check_time_limits.py
"""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = None

# Tests as a CTest project holds them: declared in the test file, and added by a file it includes.
TEST_FILE = """
add_test(timed true)
set_tests_properties(timed PROPERTIES TIMEOUT 60 LABELS unit)
add_test(untimed true)
set_tests_properties(untimed PROPERTIES LABELS unit)
add_test(unlimited true)
set_tests_properties(unlimited PROPERTIES TIMEOUT 0)
include({discovered})
"""
DISCOVERED = """
add_test([=[Suite.Timed]=] true)
set_tests_properties([=[Suite.Timed]=] PROPERTIES TIMEOUT 90)
add_test([=[Suite.Untimed]=] true)
set_tests_properties([=[Suite.Untimed]=] PROPERTIES LABELS window)
"""


# Limits against runs: ctest's lines for two runs of the tests below, as ./scripts/test prints them.
TIMED_FILE = """
add_test(quick true)
add_test(slowest true)
add_test(unrun true)
add_test([=[Cases/Param.Case/0  # GetParam() = Tutorial_01]=] true)
set_tests_properties(quick slowest unrun PROPERTIES TIMEOUT 60)
set_tests_properties([=[Cases/Param.Case/0  # GetParam() = Tutorial_01]=] PROPERTIES TIMEOUT 120)
include({discovered})
"""
TIMED_DISCOVERED = """
add_test([=[Suite.Fine]=] true)
set_tests_properties([=[Suite.Fine]=] PROPERTIES TIMEOUT 100)
"""
FIRST_RUN = """\
1/4 Test #2: slowest ..................................................   Passed   12.50 sec
2/4 Test #4: Cases/Param.Case/0  # GetParam() = Tutorial_01 ..........***Failed   31.02 sec
3/4 Test #5: Suite.Fine ...............................................   Passed   24.99 sec
4/4 Test #1: quick ....................................................   Passed    2.01 sec
"""
SECOND_RUN = """\
12:00:01       Start  2: slowest
12:00:17 1/4 Test #2: slowest ..................................................***Timeout  15.25 sec
12:00:20 2/4 Test #1: quick ....................................................   Passed    3.00 sec
"""


def check(test_file, discovered, *arguments, logs=()):
    with tempfile.TemporaryDirectory() as folder:
        included = os.path.join(folder, "discovered.cmake")
        with open(included, "w", encoding="utf-8") as file:
            file.write(discovered)
        with open(os.path.join(folder, "CTestTestfile.cmake"), "w", encoding="utf-8") as file:
            file.write(test_file.format(discovered=included))
        paths = []
        for i, log in enumerate(logs):
            paths.append(os.path.join(folder, f"run{i}.log"))
            with open(paths[-1], "w", encoding="utf-8") as file:
                file.write(log)
        run = subprocess.run([sys.executable, CHECK, folder, *arguments, *paths], capture_output=True, text=True)
        return run.returncode, run.stdout + run.stderr


class CheckTimeLimits(unittest.TestCase):
    def test_names_every_test_without_a_time_limit(self):
        status, log = check(TEST_FILE, DISCOVERED)
        self.assertEqual(status, 1, log)
        named = sorted(line.split(":")[0] for line in log.splitlines() if "no time limit" in line)
        self.assertEqual(named, ["Suite.Untimed", "unlimited", "untimed"], log)

    def test_passes_when_every_test_has_one(self):
        status, log = check(TEST_FILE.replace("LABELS unit)", "TIMEOUT 5)").replace("TIMEOUT 0", "TIMEOUT 1"),
                            DISCOVERED.replace("LABELS window", "TIMEOUT 7"))
        self.assertEqual(status, 0, log)
        self.assertIn("every one of the 5 tests has a time limit", log)

    def test_lists_the_limits_under_four_times_the_longest_run_seen(self):
        status, log = check(TIMED_FILE, TIMED_DISCOVERED, "--seen", logs=(FIRST_RUN, SECOND_RUN))
        self.assertEqual(status, 0, log)
        listed = sorted(line.split(": limit")[0] for line in log.splitlines() if ": limit" in line)
        # slowest: 61 s wanted against 60 (its longer run, the second); the case: 125 against 120.
        self.assertEqual(listed, ["Cases/Param.Case/0  # GetParam() = Tutorial_01", "slowest"], log)
        self.assertIn("slowest: limit 60 s, under 61 s", log)
        self.assertIn("2 of the 4 tests seen have a limit under four times their longest run seen", log)


if __name__ == "__main__":
    CHECK = sys.argv.pop(1)
    unittest.main()

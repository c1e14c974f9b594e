#!/usr/bin/env python3
"""scripts/check_time_limits.py on scratch CTest projects: it names every test without a time limit,
those declared in the test file and those a generated file adds (as GoogleTest's discovery does),
and passes a project whose tests all have one.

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


def check(test_file, discovered):
    with tempfile.TemporaryDirectory() as folder:
        included = os.path.join(folder, "discovered.cmake")
        with open(included, "w", encoding="utf-8") as file:
            file.write(discovered)
        with open(os.path.join(folder, "CTestTestfile.cmake"), "w", encoding="utf-8") as file:
            file.write(test_file.format(discovered=included))
        run = subprocess.run([sys.executable, CHECK, folder], capture_output=True, text=True)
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


if __name__ == "__main__":
    CHECK = sys.argv.pop(1)
    unittest.main()

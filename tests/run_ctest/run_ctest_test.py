#!/usr/bin/env python3
"""scripts/run_ctest.py on a scratch CTest project of test programs, each of whose first run prints
a chosen text and fails: a failure fails the run, and only LeakSanitizer's tracer crash, in the
sanitizer run, gets one more try that the log names.

    run_ctest_test.py PATH-TO-run_ctest.py
"""

import os
import subprocess
import sys
import tempfile
import unittest

RUNNER = None

# The scratch program: counts its runs in a file; the first run (or, with "always", every run)
# prints the text and fails, a later run passes.
PROGRAM = """
import sys
counter, text, when = sys.argv[1], sys.argv[2], sys.argv[3]
runs = int(open(counter).read()) + 1 if __import__("os").path.exists(counter) else 1
open(counter, "w").write(str(runs))
if runs == 1 or when == "always":
    print(text)
    sys.exit(1)
print("passed")
"""

TRACER_CRASH = ("Tracer caught signal 11: addr=0x7f0000000000 pc=0x55d0 sp=0x7f00\n"
                "==4242==LeakSanitizer has encountered a fatal error.")
TEST_CASE_FAILED = "[  FAILED  ] Scratch.Case (3 ms)"


def run_scratch_project(sanitizer_run, programs):
    """The runner on a fresh project of one test program per (text, when): its status, its log and
    how often each program ran."""
    with tempfile.TemporaryDirectory() as folder:
        program = os.path.join(folder, "program.py")
        with open(program, "w", encoding="utf-8") as file:
            file.write(PROGRAM)
        counters = [os.path.join(folder, f"runs{i}.txt") for i in range(len(programs))]
        # A CTest project as ctest reads it: a file of tests in the test folder.
        with open(os.path.join(folder, "CTestTestfile.cmake"), "w", encoding="utf-8") as file:
            for i, ((text, when), counter) in enumerate(zip(programs, counters)):
                quoted = text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")
                name = "scratch.program" if len(programs) == 1 else f"scratch.program{i}"
                file.write(f'add_test({name} "{sys.executable}" "{program}" "{counter}" "{quoted}" "{when}")\n')
        arguments = ["--rerun-tracer-crashes"] if sanitizer_run else []
        arguments += ["--test-dir", folder, "--output-on-failure", "-j2"]
        result = subprocess.run([sys.executable, RUNNER, *arguments], stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True)
        runs = []
        for counter in counters:
            with open(counter, encoding="utf-8") as file:
                runs.append(int(file.read()))
        return result.returncode, result.stdout, runs


class RunCtest(unittest.TestCase):
    def test_only_the_tracer_crash_in_the_sanitizer_run_is_tried_again(self):
        cases = [
            # what, sanitizer run, first run's text, fails when, status, runs
            ("a test failing on its first run fails the Release run", False, "wrong answer", "first", 1, 1),
            ("and the sanitizer run", True, "wrong answer", "first", 1, 1),
            ("the tracer crash in the Release run", False, TRACER_CRASH, "first", 1, 1),
            ("the tracer crash in the sanitizer run, tried again", True, TRACER_CRASH, "first", 0, 2),
            ("a tracer crash after a failed test case", True, TEST_CASE_FAILED + "\n" + TRACER_CRASH, "first", 1, 1),
            ("a tracer crash on both tries", True, TRACER_CRASH, "always", 1, 2),
        ]
        for what, sanitizer_run, text, when, status, runs in cases:
            with self.subTest(what):
                seen_status, log, seen_runs = run_scratch_project(sanitizer_run, [(text, when)])
                self.assertEqual(seen_status, status, log)
                self.assertEqual(seen_runs, [runs], log)
                # The first run's output is in the log, whatever follows.
                self.assertIn(text.splitlines()[0], log)
                rerun_line = ("Rerunning scratch.program: its output holds LeakSanitizer's tracer crash "
                              "(\"Tracer caught signal\")")
                if runs == 2:
                    self.assertIn(rerun_line, log)
                else:
                    self.assertNotIn("Rerunning", log)

    def test_a_tracer_crash_beside_another_programs_failure_is_not_tried_again(self):
        # One program gives a wrong answer, another's leak checker crashes: the wrong answer fails
        # the run, whatever a second try of the other would show.
        status, log, runs = run_scratch_project(True, [("wrong answer", "first"), (TRACER_CRASH, "first")])
        self.assertEqual(status, 1, log)
        self.assertEqual(runs, [1, 1], log)
        self.assertIn("wrong answer", log)
        self.assertNotIn("Rerunning", log)


if __name__ == "__main__":
    RUNNER = sys.argv.pop(1)
    unittest.main()

#!/usr/bin/env python3
"""scripts/run_ctest.py on a scratch CTest project of test programs, each of whose first run prints
a chosen text and fails: a failure fails the run, and only LeakSanitizer's tracer crash, in the
sanitizer run, gets one more try that the log names. The same for a test of the game program whose
game (a stand-in here) ends so, through the helper that starts the game (tests/engine/game_process.h).
A program that hangs is stopped at its time limit and fails, named with the test case it hung in.

    run_ctest_test.py PATH-TO-run_ctest.py PATH-TO-game_process_probe [TEST-CLASS...]

RunCtest and Hangs need no X server; QuitWithKeys holds keys on a window of an X server the probe
starts for itself.
"""

import os
import subprocess
import sys
import tempfile
import unittest

RUNNER = None
PROBE = None

# The scratch program: counts its runs in a file; the first run (or, with "always", every run)
# prints the text and fails, a later run (or, with "never", every run) passes.
PROGRAM = """
import sys
counter, text, when = sys.argv[1], sys.argv[2], sys.argv[3]
runs = int(open(counter).read()) + 1 if __import__("os").path.exists(counter) else 1
open(counter, "w").write(str(runs))
if (runs == 1 and when != "never") or when == "always":
    print(text)
    sys.exit(1)
print("passed")
"""

# A test program that hangs, as GoogleTest prints it: the test cases' lines given, then no end.
HANGING_PROGRAM = """
import sys, time
print(sys.argv[1], flush=True)
while True:
    time.sleep(60)
"""
# A hanging program is stopped a second after its last line (CTest's TIMEOUT_AFTER_MATCH), however
# long a busy machine takes to let it print its lines: a limit counted from its start could stop the
# probe before its thousands of cases are out. Its time limit only ends one that never prints it.
HANG_AFTER_LAST_LINE = 1
HANG_PATIENCE = 60

# The stand-in for the game: counts its runs in a file; the first run (or, with "always", every
# run) prints the text on its error output, as LeakSanitizer does, and fails; a later run ends cleanly.
GAME = """#!{python}
import sys
counter, text, when = {counter!r}, {text!r}, {when!r}
runs = int(open(counter).read()) + 1 if __import__("os").path.exists(counter) else 1
open(counter, "w").write(str(runs))
if runs == 1 or when == "always":
    sys.stderr.write(text + "\\n")
    sys.exit(1)
"""

TRACER_CRASH = ("Tracer caught signal 11: addr=0x7f0000000000 pc=0x55d0 sp=0x7f00\n"
                "==4242==LeakSanitizer has encountered a fatal error.")
TEST_CASE_FAILED = "[  FAILED  ] Scratch.Case (3 ms)"
LEAKS = ("==4242==ERROR: LeakSanitizer: detected memory leaks\n\n"
         "Direct leak of 24 byte(s) in 1 object(s) allocated from:\n"
         "SUMMARY: AddressSanitizer: 24 byte(s) leaked in 1 allocation(s).")


def cmake_text(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n") + '"'


def run_ctest(sanitizer_run, folder, tests):
    """The runner on a CTest project in the folder of the tests given as (name, command,
    environment, None or a pattern of the line after which it hangs): its status and its log."""
    # A CTest project as ctest reads it: a file of tests in the test folder.
    with open(os.path.join(folder, "CTestTestfile.cmake"), "w", encoding="utf-8") as file:
        for name, command, environment, hangs_after in tests:
            file.write(f"add_test({name} {' '.join(cmake_text(word) for word in command)})\n")
            if environment:
                file.write(f"set_tests_properties({name} PROPERTIES ENVIRONMENT "
                           f"{cmake_text(';'.join(environment))})\n")
            if hangs_after:
                file.write(f"set_tests_properties({name} PROPERTIES TIMEOUT {HANG_PATIENCE} TIMEOUT_AFTER_MATCH "
                           f"{cmake_text(f'{HANG_AFTER_LAST_LINE};{hangs_after}')})\n")
    arguments = ["--rerun-tracer-crashes"] if sanitizer_run else []
    arguments += ["--test-dir", folder, "--output-on-failure", "-j2"]
    result = subprocess.run([sys.executable, RUNNER, *arguments], stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)
    return result.returncode, result.stdout


def read_runs(counter):
    with open(counter, encoding="utf-8") as file:
        return int(file.read())


def run_scratch_project(sanitizer_run, programs):
    """The runner on a fresh project of one test program per (text, when): its status, its log and
    how often each program ran."""
    with tempfile.TemporaryDirectory() as folder:
        program = os.path.join(folder, "program.py")
        with open(program, "w", encoding="utf-8") as file:
            file.write(PROGRAM)
        counters = [os.path.join(folder, f"runs{i}.txt") for i in range(len(programs))]
        tests = []
        for i, ((text, when), counter) in enumerate(zip(programs, counters)):
            name = "scratch.program" if len(programs) == 1 else f"scratch.program{i}"
            tests.append((name, [sys.executable, program, counter, text, when], [], None))
        status, log = run_ctest(sanitizer_run, folder, tests)
        return status, log, [read_runs(counter) for counter in counters]


def run_game_test(probe_test, text, when, test_failed_first=False):
    """The sanitizer run's runner on a fresh project of one test of the game program (the probe's
    test of that name), whose game is a stand-in printing the text when it fails: the status, the
    log and how often the game ran."""
    with tempfile.TemporaryDirectory() as folder:
        counter = os.path.join(folder, "runs.txt")
        game = os.path.join(folder, "game.py")
        with open(game, "w", encoding="utf-8") as file:
            file.write(GAME.format(python=sys.executable, counter=counter, text=text, when=when))
        os.chmod(game, 0o755)
        environment = [f"STAND_IN_GAME={game}"] + (["STAND_IN_TEST_FAILED=1"] if test_failed_first else [])
        command = [PROBE, f"--gtest_filter=StandInGame.{probe_test}"]
        status, log = run_ctest(True, folder, [("scratch.game", command, environment, None)])
        return status, log, read_runs(counter)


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

    def test_a_game_that_ended_on_the_tracer_crash_is_tried_again(self):
        check_game_ends(self, "EndsCleanly")


class Hangs(unittest.TestCase):
    def test_a_hung_program_fails_naming_the_test_case_it_hung_in_and_the_others_still_run(self):
        # GoogleTest prints a test case's "[ RUN      ]" line before its body runs, and its result
        # after it: the case that hung is the last one begun with no result. Each hung program is
        # given with a pattern of its last line.
        hangs = [
            ("hangs_in_a_case", "[==========] Running 3 tests\n[ RUN      ] Scratch.Passes\n"
             "[       OK ] Scratch.Passes (0 ms)\n[ RUN      ] Scratch.Fails\nwrong answer\n"
             "[  FAILED  ] Scratch.Fails (1 ms)\n[ RUN      ] Scratch.Hangs", "Scratch.Hangs",
             "Timed out: scratch.hangs_in_a_case, in the test case Scratch.Hangs"),
            # After its last case, in a parameterised case's result line.
            ("hangs_after_its_cases", "[==========] Running 1 test\n[ RUN      ] Levels/Scratch.Fails/1\n"
             "[  FAILED  ] Levels/Scratch.Fails/1, where GetParam() = 1 (1 ms)", "where GetParam",
             "Timed out: scratch.hangs_after_its_cases, in no test case"),
        ]
        # A GoogleTest program that printed far more than ctest keeps of a failed test's output
        # before it hung; in order, whatever the run's shuffling.
        probe = ("hangs_after_thousands_of_cases", [PROBE, "--gtest_filter=Many/*", "--gtest_shuffle=0"],
                 "Case/6000",
                 "Timed out: scratch.hangs_after_thousands_of_cases, in the test case Many/PassingThenHung.Case/6000")
        for sanitizer_run in (False, True):
            with self.subTest("the sanitizer run" if sanitizer_run else "the Release run"), \
                 tempfile.TemporaryDirectory() as folder:
                hanging = os.path.join(folder, "hanging.py")
                program = os.path.join(folder, "program.py")
                with open(hanging, "w", encoding="utf-8") as file:
                    file.write(HANGING_PROGRAM)
                with open(program, "w", encoding="utf-8") as file:
                    file.write(PROGRAM)
                tests = [(f"scratch.{name}", [sys.executable, hanging, lines], [], last_line)
                         for name, lines, last_line, _ in hangs]
                tests.append((f"scratch.{probe[0]}", probe[1], [], probe[2]))
                # The others: one fails, one passes; both run while or after the hung ones do.
                counters = [os.path.join(folder, "fails.txt"), os.path.join(folder, "passes.txt")]
                tests.append(("scratch.fails", [sys.executable, program, counters[0], "wrong answer", "always"], [], None))
                tests.append(("scratch.passes", [sys.executable, program, counters[1], "right", "never"], [], None))
                status, log = run_ctest(sanitizer_run, folder, tests)
                self.assertEqual(status, 1, log)
                self.assertEqual([read_runs(counter) for counter in counters], [1, 1], log)
                for name, _, _, named in [*hangs, probe]:
                    self.assertRegex(log, rf"scratch\.{name} \.*\*\*\*Timeout", log)
                    self.assertIn(named, log)
                self.assertEqual(log.count("Timed out: "), len(hangs) + 1, log)
                self.assertIn("scratch.fails (Failed)", log)
                self.assertNotIn("scratch.passes (", log)
                self.assertNotIn("Rerunning", log)


class QuitWithKeys(unittest.TestCase):
    def test_a_game_quit_with_keys_that_ended_on_the_tracer_crash_is_tried_again(self):
        check_game_ends(self, "QuitsCleanlyWithEscapeAndDelete")


def check_game_ends(test, probe_test):
    """The game's ends, through the probe's test of that name: only the tracer crash alone is tried
    again."""
    cases = [
        # what, the game's text when it fails, fails when, the test failed first, status, runs
        ("the tracer crash, tried again", TRACER_CRASH, "first", False, 0, 2),
        ("a tracer crash on both tries", TRACER_CRASH, "always", False, 1, 2),
        ("a game that failed", "Quorvane stopped: wrong answer", "first", False, 1, 1),
        ("a game that leaked", LEAKS, "first", False, 1, 1),
        ("a leak and a tracer crash", LEAKS + "\n" + TRACER_CRASH, "first", False, 1, 1),
        ("a tracer crash after the test had failed", TRACER_CRASH, "first", True, 1, 1),
    ]
    for what, text, when, test_failed_first, status, runs in cases:
        with test.subTest(what):
            seen_status, log, seen_runs = run_game_test(probe_test, text, when, test_failed_first)
            test.assertEqual(seen_status, status, log)
            test.assertEqual(seen_runs, runs, log)
            # The game's errors are in the log, whatever follows.
            test.assertIn(text.splitlines()[0], log)
            if runs == 2:
                test.assertIn("Rerunning scratch.game: its output holds LeakSanitizer's tracer crash", log)
            else:
                test.assertIn(f"[  FAILED  ] StandInGame.{probe_test}", log)
                test.assertNotIn("Rerunning", log)


if __name__ == "__main__":
    RUNNER = sys.argv.pop(1)
    PROBE = sys.argv.pop(1)
    unittest.main()

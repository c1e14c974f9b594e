#!/usr/bin/env python3
"""Runs ctest once with the arguments given and exits with its verdict: a failed test fails the run.

    run_ctest.py [--rerun-tracer-crashes] CTEST-ARGUMENTS...

With --rerun-tracer-crashes (the sanitizer run), a test program whose only fault is that
LeakSanitizer's tracer crashed while it stopped the threads at exit ("Tracer caught signal") is
run once more, and the log says which program and why. A test whose game ended only so stops its
program with the crash in the output (tests/engine/game_process.h), and is run once more too.
Every other failure stands: a test that fails now and then is a fault to find, not to retry.

A test that outlives its time limit (the tests' TIMEOUT property) is stopped and fails; the log
then names the GoogleTest case it hung in.
"""

import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

TRACER_CRASH = "Tracer caught signal"
# A test case of the program failed: its own verdict, whatever the leak checker did after it.
TEST_CASE_FAILED = "[  FAILED  ]"
# ctest's closing list of failed tests: "  3 - name (Timeout)" for one stopped at its time limit.
TIMED_OUT = re.compile(r"^\s*\d+ - (.+) \(Timeout\)$")
# GoogleTest prints (and flushes) a case's first line before the case runs, its result after it.
CASE_BEGUN = re.compile(r"\[ RUN      \] ([^\s,]+)")
CASE_ENDED = re.compile(r"\[ +(?:OK|FAILED|SKIPPED) +\] ([^\s,]+)")


def test_dir(arguments):
    for i, argument in enumerate(arguments):
        if argument == "--test-dir" and i + 1 < len(arguments):
            return arguments[i + 1]
    return "."


def run(arguments, results):
    """Runs ctest, its output going on to the log as it comes: its status, the names of the tests
    that failed (ctest's own list, which counts a test that could not start), the names of those
    stopped at their time limit and every test's output."""
    failures = os.path.join(test_dir(arguments), "Testing", "Temporary", "LastTestsFailed.log")
    # ctest leaves the list of an earlier run in place when every test passes.
    if os.path.exists(failures):
        os.remove(failures)
    timed_out = []
    # Of a failed test's output ctest keeps 300 KB, by default the first; the case a program hung in
    # is begun at the end of its output, so the head is cut instead.
    command = ["ctest", "--test-output-truncation", "head", *arguments, "--output-junit", results]
    with subprocess.Popen(command, stdout=subprocess.PIPE) as ctest:
        for line in ctest.stdout:
            sys.stdout.buffer.write(line)
            sys.stdout.buffer.flush()
            stopped = TIMED_OUT.match(line.decode("utf-8", "replace").rstrip("\r\n"))
            if stopped:
                timed_out.append(stopped.group(1))
    status = ctest.returncode
    outputs = {}
    if os.path.exists(results):
        for case in ElementTree.parse(results).getroot().iter("testcase"):
            outputs[case.get("name")] = case.findtext("system-out") or ""
    failed = []
    if os.path.exists(failures):
        with open(failures, encoding="utf-8") as lines:
            failed = [line.rstrip("\n").split(":", 1)[1] for line in lines if ":" in line]
    return status, failed, timed_out, outputs


def unfinished_case(output):
    """The GoogleTest case the output shows begun and never ended, or None."""
    case = None
    for line in output.splitlines():
        begun = CASE_BEGUN.search(line)
        if begun:
            case = begun.group(1)
        ended = CASE_ENDED.search(line)
        if ended and ended.group(1) == case:
            case = None
    return case


def name_hangs(timed_out, outputs):
    for name in timed_out:
        case = unfinished_case(outputs.get(name, ""))
        where = f"in the test case {case}" if case else "in no test case"
        print(f"Timed out: {name}, {where}", flush=True)


def only_the_tracer_crashed(output):
    return TRACER_CRASH in output and TEST_CASE_FAILED not in output


def exact_name(name):
    """A ctest -R expression that matches the one test name."""
    special = set(".^$*+?()[]{}|\\")
    return "^" + "".join("\\" + c if c in special else c for c in name) + "$"


def main(argv):
    rerun_tracer_crashes = bool(argv) and argv[0] == "--rerun-tracer-crashes"
    arguments = argv[1:] if rerun_tracer_crashes else argv
    with tempfile.TemporaryDirectory() as folder:
        status, failed, timed_out, outputs = run(arguments, os.path.join(folder, "first.xml"))
        if status == 0:
            return 0
        name_hangs(timed_out, outputs)
        crashed = [name for name in failed if only_the_tracer_crashed(outputs.get(name, ""))]
        if not rerun_tracer_crashes or not crashed or crashed != failed:
            return 1
        for name in crashed:
            print(f"Rerunning {name}: its output holds LeakSanitizer's tracer crash "
                  f"(\"{TRACER_CRASH}\") and no failed test case", flush=True)
        pattern = "|".join(exact_name(name) for name in crashed)
        status, _, timed_out, outputs = run([*arguments, "-R", pattern], os.path.join(folder, "again.xml"))
        name_hangs(timed_out, outputs)
        return 0 if status == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

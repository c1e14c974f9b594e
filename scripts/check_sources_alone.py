#!/usr/bin/env python3
"""Fails when a source of a build folder compiled in batches (QUORVANE_UNITY) would not compile on
its own, as a build configured with QUORVANE_UNITY=OFF compiles it.

A batch includes its sources one after another, so a source can lean on what those before it
include or declare, and the batch build never shows it. Each source but a batch's first (which the
batch compiles with nothing before it) is checked with its batch's command, front end only
(-fsyntax-only), warnings as errors; through the build's compiler launcher (ccache), so a source
checked before with the same text and headers is not checked again.

usage: check_sources_alone.py BUILD-FOLDER
"""
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

BATCHED = re.compile(r'^#include "(.+)"$', re.MULTILINE)
LAUNCHER = re.compile(r"^CMAKE_CXX_COMPILER_LAUNCHER:[A-Z]+=(.+)$", re.MULTILINE)


def launcher(build):
    """The compiler launcher the build folder was configured with, as arguments (compile_commands.json
    leaves it out)."""
    try:
        with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as file:
            found = LAUNCHER.search(file.read())
    except OSError:
        return []
    return shlex.split(found.group(1)) if found else []


def alone(command, batch, source):
    """The batch's compile command made a check of the one source, as arguments."""
    checked = []
    output = False
    for argument in shlex.split(command):
        if output:
            output = False
        elif argument == "-o":
            output = True
        else:
            checked.append(source if argument == batch else argument)
    return checked + ["-fsyntax-only", "-Werror"]


def checks(build):
    """(source, arguments, folder) for every source that its batch compiles after another; None when
    the build compiles no source in a batch."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as file:
        entries = json.load(file)
    prefix = launcher(build)
    found = []
    batches = 0
    for entry in entries:
        batch = entry["file"]
        if "/Unity/unity_" not in batch:
            continue
        batches += 1
        with open(batch, encoding="utf-8") as file:
            sources = BATCHED.findall(file.read())
        for source in sources[1:]:
            found.append((source, prefix + alone(entry["command"], batch, source), entry["directory"]))
    return found if batches else None


def run(check):
    source, arguments, folder = check
    done = subprocess.run(arguments, cwd=folder, capture_output=True, text=True)
    return source, done.returncode, done.stdout + done.stderr


def main(argv):
    if len(argv) != 1:
        print(__doc__.strip().splitlines()[-1])
        return 2
    found = checks(argv[0])
    if found is None:
        print(f"{argv[0]} compiles no source in a batch: each compiles on its own in the build itself")
        return 0
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(len(os.sched_getaffinity(0))) as pool:
        for source, status, output in pool.map(run, found):
            if status != 0:
                failed += 1
                print(f"{source} does not compile on its own:\n{output}", flush=True)
    if failed:
        print(f"{failed} of the {len(found)} sources compiled after another in a batch do not compile on their own")
        return 1
    print(f"each of the {len(found)} sources compiled after another in a batch compiles on its own")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

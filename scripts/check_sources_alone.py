#!/usr/bin/env python3
"""Fails when a source of a build folder compiled in batches (QUORVANE_UNITY) would not compile on
its own, as a build configured with QUORVANE_UNITY=OFF compiles it.

A batch includes its sources one after another, so a source can lean on what those before it
include or declare, and the batch build never shows it. Each source but a batch's first (which the
batch compiles with nothing before it) is checked with its batch's command, front end only
(-fsyntax-only), warnings as errors; through the build's compiler launcher (ccache), so a source
checked before with the same text and headers is not checked again.

The sources a recent change could have broken come first: those whose text, or a project header
they include however deeply, was changed last (uncommitted changes before all). With --since REV,
it checks only the sources that a change since the commit REV could have broken (as above, the
work tree's changes included). Stopped with SIGTERM, it checks nothing more and reports what it
checked; its status is then that of those.

usage: check_sources_alone.py BUILD-FOLDER [--since REV]
"""
import concurrent.futures
import json
import os
import re
import shlex
import signal
import subprocess
import sys
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BATCHED = re.compile(r'^#include "(.+)"$', re.MULTILINE)
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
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


def git(root, *arguments):
    return subprocess.run(["git", "-C", root, *arguments], capture_output=True, text=True)


def changed(root, since=None):
    """When each file of the work tree last changed, by path: its last commit (seconds), or now when
    it differs from it; with `since`, only the files changed after that commit. Empty outside a git
    work tree. (`since` empty: the work tree's changes alone.)"""
    times = {}
    now = time.time()
    for line in git(root, "status", "--porcelain").stdout.splitlines():
        times[os.path.join(root, line[3:].split(" -> ")[-1])] = now
    when = 0
    log = ["log", "--format=@%ct", "--name-only"] + ([f"{since}..HEAD"] if since else [])
    for line in (git(root, *log).stdout if since != "" else "").splitlines():
        if line.startswith("@"):
            when = int(line[1:])
        elif line:
            times.setdefault(os.path.join(root, line), when)
    return times


def last_change(path, times, memo):
    """The latest change of the file and the project files it includes, however deeply."""
    if path in memo:
        return memo[path]
    memo[path] = times.get(path, 0)
    try:
        with open(path, encoding="utf-8", errors="replace") as file:
            included = INCLUDE.findall(file.read())
    except OSError:
        return memo[path]
    latest = memo[path]
    for name in included:
        for candidate in (os.path.join(ROOT, name), os.path.join(os.path.dirname(path), name)):
            if os.path.isfile(candidate):
                latest = max(latest, last_change(os.path.normpath(candidate), times, memo))
                break
    memo[path] = latest
    return latest


class Checker:
    """Runs the checks side by side until all are done or it is stopped."""

    def __init__(self):
        self.stopped = threading.Event()
        self.lock = threading.Lock()
        self.running = set()

    def run(self, check):
        """(source, status, output), or None for a check not done."""
        source, arguments, folder = check
        with self.lock:
            if self.stopped.is_set():
                return None
            process = subprocess.Popen(arguments, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                       text=True, start_new_session=True)
            self.running.add(process)
        output, _ = process.communicate()
        with self.lock:
            self.running.discard(process)
            if self.stopped.is_set() and process.returncode < 0:
                return None
        return source, process.returncode, output

    def stop(self, *_):
        with self.lock:
            self.stopped.set()
            for process in self.running:
                os.killpg(process.pid, signal.SIGKILL)


def main(argv):
    since = None
    if len(argv) == 3 and argv[1] == "--since":
        since = argv[2]
        if git(ROOT, "rev-parse", "--verify", "--quiet", f"{since}^{{commit}}").returncode != 0:
            # A clone of one commit, say: what it changed is not known.
            print(f"{since} names no commit here: only the work tree's changes are checked")
            since = ""
    elif len(argv) != 1:
        print(__doc__.strip().splitlines()[-1])
        return 2
    found = checks(argv[0])
    if found is None:
        print(f"{argv[0]} compiles no source in a batch: each compiles on its own in the build itself")
        return 0
    times, memo = changed(ROOT, since), {}
    found.sort(key=lambda check: -last_change(os.path.normpath(check[0]), times, memo))
    if since is not None:
        found = [check for check in found if last_change(os.path.normpath(check[0]), times, memo) > 0]
    checker = Checker()
    signal.signal(signal.SIGTERM, checker.stop)
    failed = done = 0
    with concurrent.futures.ThreadPoolExecutor(len(os.sched_getaffinity(0))) as pool:
        for result in pool.map(checker.run, found):
            if result is None:
                continue
            done += 1
            source, status, output = result
            if status != 0:
                failed += 1
                print(f"{source} does not compile on its own:\n{output}", flush=True)
    unchecked = f"; {len(found) - done} not checked before it was stopped" if done < len(found) else ""
    if failed:
        print(f"{failed} of the {done} sources checked do not compile on their own{unchecked}")
        return 1
    print(f"each of the {done} sources checked of the {len(found)} compiled after another in a batch "
          f"compiles on its own{unchecked}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

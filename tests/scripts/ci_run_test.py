#!/usr/bin/env python3
"""Runs .ci/run against stand-ins of the scripts it calls and checks its steps: the suites under
the address and undefined-behaviour sanitizers, then those under the thread sanitizer, the fuzz
targets, the ordinary suite; each step announced with the time it starts at, and the whole run's
time at its end.

  ci_run_test.py CI-RUN
"""
import os
import re
import shutil
import stat
import subprocess
import sys
import tempfile

# Each stand-in records its name and arguments, a line a call.
STAND_IN = '#!/bin/sh\necho "${0##*/} $*" >> "$(dirname "$0")/../calls.txt"\n'


def kind(call):
    """A call's step: the sanitizer of a suite ("--sanitize", "--tsan"), else the script's name."""
    if call[0] == "test" and len(call) > 1 and call[1] in ("--sanitize", "--tsan"):
        return call[1]
    return call[0]


def main():
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, ".ci"))
        os.makedirs(os.path.join(root, "scripts"))
        shutil.copy(sys.argv[1], os.path.join(root, ".ci", "run"))
        for name in ("test", "fuzz"):
            path = os.path.join(root, "scripts", name)
            with open(path, "w") as f:
                f.write(STAND_IN)
            os.chmod(path, stat.S_IRWXU)
        env = dict(os.environ)
        env.pop("TESSEL_FUZZ_SECONDS", None)
        done = subprocess.run([os.path.join(root, ".ci", "run")], capture_output=True, text=True, env=env,
                              timeout=60)
        with open(os.path.join(root, "calls.txt")) as f:
            calls = [line.split()[:2] for line in f]
    problems = []
    if done.returncode != 0:
        problems.append(f"ended with {done.returncode}: {done.stderr}")
    kinds = [kind(call) for call in calls]
    if kinds != ["--sanitize", "--tsan", "fuzz", "test"]:
        problems.append(f"calls {calls}, not the sanitizer suites, the thread-sanitizer suites, the fuzz "
                        "targets and the ordinary suite in that order")
    steps = re.findall(r"^== (.*) \(at \d+ s\)$", done.stdout, re.M)
    if len(steps) != 5 or not any("thread sanitizer" in step for step in steps):
        problems.append("not four steps, one of them the thread sanitizer's, and the end, each with "
                        "its time:\n" + done.stdout)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

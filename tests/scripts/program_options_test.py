#!/usr/bin/env python3
"""Runs one program or script as a person trying it would: with --help, with an option it does not
know (--bogus) and, when it takes an option with a value, with that option alone at the end.

  program_options_test.py NAME PROGRAM [OPTION-WITHOUT-ITS-VALUE]
  program_options_test.py --every FOLDER... -- NAME...

--every checks that the NAMEs cover every program of the FOLDERs (test programs, "...Tests",
aside), so that a new one is not left untried.

--help must print a usage naming NAME on standard output and end with 0; the others must print the
usage on standard error and end with 2. None may write a file: each runs in an empty working folder
with an empty home folder, which must stay empty.
"""
import os
import subprocess
import sys
import tempfile


def run(program, arguments):
    """Runs the program in a fresh working and home folder; its result and what it left there."""
    with tempfile.TemporaryDirectory() as work, tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home, TMPDIR=home)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        done = subprocess.run([program] + arguments, cwd=work, env=env, stdin=subprocess.DEVNULL,
                              capture_output=True, text=True, errors="replace", timeout=120)
        left = sorted(os.listdir(work)) + sorted(os.listdir(home))
        return done, left


def check(name, program, arguments, help_asked):
    """The problems of one run, as lines; none when it behaved."""
    done, left = run(program, arguments)
    problems = []
    where, other = (done.stdout, done.stderr) if help_asked else (done.stderr, done.stdout)
    expected = 0 if help_asked else 2
    if done.returncode != expected:
        problems.append(f"ended with {done.returncode}, not {expected}")
    if "usage" not in where.lower() or name not in where:
        problems.append("printed no usage naming %s on standard %s" % (name, "output" if help_asked else "error"))
    if not help_asked and other.strip():
        problems.append("wrote on standard output: " + other.strip()[:200])
    if left:
        problems.append("left files behind: " + ", ".join(left))
    return [f"{name} {' '.join(arguments)}: {p}" for p in problems]


def untried(arguments):
    """The programs of the folders before "--" that the names after it leave out."""
    split = arguments.index("--")
    folders, names = arguments[:split], set(arguments[split + 1:])
    found = []
    for folder in folders:
        for entry in sorted(os.listdir(folder)):
            path = os.path.join(folder, entry)
            if os.path.isdir(path) and not os.path.islink(path):
                found += [os.path.join(path, e) for e in sorted(os.listdir(path))]
            else:
                found.append(path)
    programs = [p for p in found if os.path.isfile(p) and os.access(p, os.X_OK) and ".so" not in p
                and not p.endswith((".dll", "Tests")) and "/CMakeFiles/" not in p]
    return [p for p in programs if os.path.basename(p) not in names]


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--every":
        left = untried(sys.argv[2:])
        for program in left:
            print(f"{program} is not tried with --help and --bogus")
        return 1 if left else 0
    if len(sys.argv) not in (3, 4):
        print(__doc__, file=sys.stderr)
        return 2
    name, program = sys.argv[1], os.path.abspath(sys.argv[2])
    runs = [(["--help"], True), (["--bogus"], False)]
    if len(sys.argv) == 4:
        runs.append(([sys.argv[3]], False))
    problems = []
    for arguments, help_asked in runs:
        problems += check(name, program, arguments, help_asked)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Checks that the committed output of one generator under tools/ is what a fresh run writes.

    check_generated.py GENERATOR COMMITTED_DIR     (paths from the repository's root)

Runs `python3 GENERATOR --out TMP` and compares every file it writes with the file of the same name in
COMMITTED_DIR. Fails naming each file that differs (with the start of the difference) or is not committed,
and the command that regenerates it. ctest runs it once per generator (see CMakeLists.txt).
"""
import difflib
import os
import subprocess
import sys
import tempfile

DIFF_LINES = 30


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    generator, committed = sys.argv[1], sys.argv[2]
    regenerate = f"python3 {generator}"
    with tempfile.TemporaryDirectory(prefix="zombie-generated-") as fresh:
        # -B: the generators import each other, and no __pycache__ is left in the source tree
        run = subprocess.run([sys.executable, "-B", generator, "--out", fresh], capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit(f"{generator} failed (exit status {run.returncode}):\n{run.stdout}{run.stderr}")
        written = sorted(os.listdir(fresh))
        if not written:
            sys.exit(f"{generator} --out {fresh} wrote nothing")
        problems = []
        for name in written:
            path = os.path.join(committed, name)
            with open(os.path.join(fresh, name), encoding="utf-8") as f:
                new = f.read()
            if not os.path.exists(path):
                problems.append(f"{path} is not committed, but {generator} writes it")
                continue
            with open(path, encoding="utf-8") as f:
                old = f.read()
            if old != new:
                diff = list(difflib.unified_diff(old.splitlines(), new.splitlines(), f"{path} (committed)",
                                                 f"{path} (fresh run)", lineterm=""))
                shown = "\n".join(diff[:DIFF_LINES]) + ("\n..." if len(diff) > DIFF_LINES else "")
                problems.append(f"{path} differs from a fresh run of {generator}:\n{shown}")
    if problems:
        print("\n\n".join(problems))
        sys.exit(f"\nStale generated files: regenerate them with `{regenerate}` and commit the result "
                 "(or change the generator, not its output).")
    print(f"{generator}: {len(written)} written, each the same as in {committed}")


if __name__ == "__main__":
    main()

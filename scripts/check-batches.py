#!/usr/bin/env python3
"""Checks that every target's sources compile as one translation unit, as batched builds (CI's)
put them together: configures a batched build with one batch per target in build-batches/ and runs
the compiler over each batch for syntax only, in parallel. A name defined twice at namespace scope
in one target (even in anonymous namespaces) or a using-directive that makes a later file's names
ambiguous shows here, whatever batches a real build happens to form. About a minute on 8 cores.

Usage: scripts/check-batches.py   (prints each failing batch's errors; exits 1 if any)
"""
import concurrent.futures
import json
import os
import re
import subprocess
import sys

root = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
build = os.environ.get("KB_BATCHES_BUILD_DIR", os.path.join(root, "build-batches"))


def main():
    subprocess.run(["cmake", "-S", root, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                    "-DKB_WERROR=ON", "-DKB_BATCHED=ON", "-DKB_BATCH_SIZE=100000", "-DKB_BUILD_BENCH=ON",
                    "-DKB_BUILD_DEVTOOLS=ON"], check=True, stdout=subprocess.DEVNULL)
    # Qt's generated headers (moc) are not needed for a syntax check, but the autogen include
    # folders must exist.
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = [e for e in json.load(f) if "/batches/" in e["file"]]

    def check(entry):
        command = re.sub(r" -o \S+", "", entry["command"])
        command = re.sub(r" -M[DTF]( \S+)?", "", command).replace(" -c ", " -fsyntax-only -c ")
        done = subprocess.run(command, shell=True, cwd=entry["directory"], capture_output=True, text=True)
        return entry["file"], done.returncode, done.stderr

    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        results = list(pool.map(check, entries))
    failed = [(name, errors) for name, status, errors in results if status != 0]
    for name, errors in failed:
        print(f"== {os.path.relpath(name, build)}")
        print("\n".join(line for line in errors.splitlines() if "error" in line)[:4000])
    print(f"{len(entries)} targets, {len(failed)} failing")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Runs scripts/setup.sh --no-build as on a fresh machine: stand-ins for dpkg-query, apt-get,
apt-cache, sudo and id come first on PATH, keep a package database of their own and record what
they were asked. A machine with none of the packages, some of them or all of them, a user without
root, and apt-get failing or not knowing a package."""
import os
import stat
import subprocess
import tempfile
import textwrap
import unittest

SCRIPTS = os.path.dirname(os.path.abspath(__file__))
SETUP = os.path.join(SCRIPTS, "setup.sh")


def wanted_packages():
    with open(os.path.join(SCRIPTS, "packages.txt"), encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


# Like the real dpkg-query -W: a line for each package it knows, a complaint on standard error for
# each it does not, and status 1 when there was one.
DPKG_QUERY = r"""
format=""
status=0
declare -A known
while read -r pkg; do known[$pkg]=1; done < "$FAKE/db"
for arg in "$@"; do
  case "$arg" in
    -W) ;;
    -f=*) format=${arg#-f=} ;;
    *) if [ -n "${known[$arg]:-}" ]; then
         printf '%s ii \n' "$arg"
       else
         echo "dpkg-query: no packages found matching $arg" >&2
         status=1
       fi ;;
  esac
done
[ -n "$format" ] || exit 2
exit $status
"""

# Records its arguments; "install" adds the packages to the database unless told to fail.
APT_GET = r"""
echo "apt-get $*" >> "$FAKE/log"
if [ "$1" = install ]; then
  [ -e "$FAKE/apt-fails" ] && { echo "E: Unable to locate package $(cat "$FAKE/apt-fails")" >&2; exit 100; }
  for arg in "${@:2}"; do
    case "$arg" in -*) ;; *) echo "$arg" >> "$FAKE/db" ;; esac
  done
fi
exit 0
"""

APT_CACHE = r"""
pkg="${!#}"
[ -e "$FAKE/apt-fails" ] && grep -qx -- "$pkg" "$FAKE/apt-fails" && exit 100
echo "Package: $pkg"
"""

# Records that it was used, then runs the command as the stand-ins' root would.
SUDO = r"""
echo "sudo $*" >> "$FAKE/log"
exec "$@"
"""

ID = r"""
[ "$1" = -u ] && { cat "$FAKE/uid"; exit 0; }
exec /usr/bin/id "$@"
"""


class Machine:
    def __init__(self, installed, uid=0, apt_fails=None):
        self.dir = tempfile.TemporaryDirectory()
        self.fake = self.dir.name
        stubs = os.path.join(self.fake, "bin")
        os.mkdir(stubs)
        for name, body in {"dpkg-query": DPKG_QUERY, "apt-get": APT_GET, "apt-cache": APT_CACHE,
                           "sudo": SUDO, "id": ID}.items():
            path = os.path.join(stubs, name)
            with open(path, "w", encoding="utf-8") as f:
                f.write("#!/bin/bash\n" + textwrap.dedent(body))
            os.chmod(path, os.stat(path).st_mode | stat.S_IEXEC)
        self.write("db", "".join(p + "\n" for p in installed))
        self.write("log", "")
        self.write("uid", f"{uid}\n")
        if apt_fails:
            self.write("apt-fails", apt_fails + "\n")
        self.path = stubs + ":/usr/bin:/bin"

    def write(self, name, text):
        with open(os.path.join(self.fake, name), "w", encoding="utf-8") as f:
            f.write(text)

    def read(self, name):
        with open(os.path.join(self.fake, name), encoding="utf-8") as f:
            return f.read().splitlines()

    def setup(self):
        env = {"PATH": self.path, "FAKE": self.fake, "HOME": self.fake, "LANG": "C"}
        return subprocess.run(["bash", SETUP, "--no-build"], capture_output=True, text=True, env=env,
                              stdin=subprocess.DEVNULL, timeout=60)

    def close(self):
        self.dir.cleanup()


class FreshMachine(unittest.TestCase):
    def run_setup(self, **kwargs):
        machine = Machine(**kwargs)
        self.addCleanup(machine.close)
        return machine, machine.setup()

    def test_installs_what_is_missing(self):
        wanted = wanted_packages()
        cases = {
            "none installed": [],
            "some installed": wanted[::2],
        }
        for name, installed in cases.items():
            with self.subTest(name):
                machine, done = self.run_setup(installed=installed)
                missing = [p for p in wanted if p not in installed]
                self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
                self.assertIn("Installing", done.stdout)
                self.assertIn(" ".join(missing), done.stdout)
                installs = [line for line in machine.read("log") if line.startswith("apt-get install")]
                self.assertEqual(len(installs), 1, machine.read("log"))
                self.assertEqual([a for a in installs[0].split()[2:] if not a.startswith("-")], missing)
                self.assertIn("apt-get update -qq", machine.read("log"))
                self.assertEqual(sorted(machine.read("db")), sorted(wanted))

    def test_a_machine_with_everything_asks_for_nothing(self):
        machine, done = self.run_setup(installed=wanted_packages())
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(machine.read("log"), [])
        self.assertEqual(done.stdout, "")

    def test_a_user_installs_through_sudo(self):
        machine, done = self.run_setup(installed=[], uid=1000)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        log = machine.read("log")
        self.assertTrue(any(line.startswith("sudo apt-get update") for line in log), log)
        # sudo resets the environment, so the noninteractive frontend goes through it.
        self.assertTrue(any(line.startswith("sudo env DEBIAN_FRONTEND=noninteractive apt-get install")
                            for line in log), log)

    def test_a_package_apt_cannot_install_fails_naming_it(self):
        unknown = wanted_packages()[3]
        machine, done = self.run_setup(installed=[], apt_fails=unknown)
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        self.assertIn("could not install", done.stderr)
        self.assertIn(f"not in this machine's package lists: {unknown}", done.stderr)
        self.assertNotIn("Installed:", done.stdout)


if __name__ == "__main__":
    unittest.main()

# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Zarno's Debian package as Debian checks a package: reprotest builds it again, varying what
a builder's machine may vary, and the package and its debug symbols must be identical bit for
bit to those of the package test's build; autopkgtest runs the package's own tests
(debian/tests) against the package as installed.

Usage: test_debian.py SOURCE_DIR ARTIFACT_DIR
The package tested, as built and as installed, is the .deb that the package test left in
ARTIFACT_DIR, with its debug symbols' package in ARTIFACT_DIR/debug-symbols.
autopkgtest's null server installs the package on this machine, as root (through sudo for
another user); the test removes it again when it was not installed before."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = ARTIFACTS = None
AS_ROOT = [] if os.geteuid() == 0 else ["sudo"]

# What reprotest varies between its two builds: the build path, the clock (by faketime), the
# locale, the time zone, the umask, the environment, the home folder, PATH, the number of CPUs
# and address-space randomisation. Left out: the user and group, host and domain name and
# file ordering, which need other accounts, namespaces or FUSE; and the kernel's version.
VARIATIONS = "-all,+environment,+build_path,+time,+locales,+timezone,+umask,+home,+exec_path," \
             "+num_cpus,+aslr"


def source_copy(into):
    """The files that the package is built from, and the end-to-end helpers that its tests
    use, copied as scripts/package.sh copies them."""
    tree = os.path.join(into, "zarno")
    os.mkdir(tree)
    for name in ("CMakeLists.txt", "LICENSE", "src", "desktop", "docs", "debian"):
        path = os.path.join(SOURCE, name)
        (shutil.copytree if os.path.isdir(path) else shutil.copy2)(path, os.path.join(tree, name))
    shutil.copytree(os.path.join(SOURCE, "tests", "e2e"), os.path.join(tree, "tests", "e2e"),
                    ignore=shutil.ignore_patterns("__pycache__"))
    return tree


def run(argv, log, **kwargs):
    """Runs argv, its output kept in the artifact log; returns the result."""
    result = subprocess.run(argv, capture_output=True, text=True, stdin=subprocess.DEVNULL,
                            **kwargs)
    with open(os.path.join(ARTIFACTS, log), "w") as out:
        out.write(result.stdout + result.stderr)
    return result


def package_test_build(into):
    """The package test's build laid out as reprotest lays out a build of its own (the packages
    beside an empty source-root/, every time stamp the epoch), to stand for reprotest's first
    build: the same package is not built twice in a run."""
    build = os.path.join(into, "control")
    os.makedirs(os.path.join(build, "source-root"))
    debs = [os.path.join(ARTIFACTS, f) for f in os.listdir(ARTIFACTS) if f.endswith(".deb")]
    folder = os.path.join(ARTIFACTS, "debug-symbols")
    if os.path.isdir(folder):
        debs += [os.path.join(folder, f) for f in os.listdir(folder) if f.endswith(".deb")]
    for deb in debs:
        shutil.copy2(deb, build)
    for path in [os.path.join(build, f) for f in os.listdir(build)] + [build]:
        os.utime(path, (0, 0))
    return build, sorted(os.path.basename(d) for d in debs)


class Debian(unittest.TestCase):
    def test_two_builds_are_identical(self):
        # reprotest builds a source tree with a debian/ folder as Debian does
        # (dpkg-buildpackage -b), the program's debug symbols in a package of their own, and
        # compares it with the package test's build of the same sources.
        with tempfile.TemporaryDirectory() as work:
            tree = source_copy(work)
            control, debs = package_test_build(work)
            self.assertEqual(sorted(d.split("_")[0] for d in debs), ["zarno", "zarno-dbgsym"],
                             f"the package test's packages in {ARTIFACTS}")
            result = run(["reprotest", f"--variations={VARIATIONS}", "--control-build", control,
                          "--store-dir", os.path.join(work, "store"), tree, "--", "null"],
                         "reprotest.log")
            self.assertEqual(result.returncode, 0,
                             f"not reproducible: see {ARTIFACTS}/reprotest.log\n"
                             + result.stdout[-2000:])
            self.assertIn("Reproduction successful", result.stdout + result.stderr)

    def test_package_passes_its_own_tests_as_installed(self):
        installed = subprocess.run(["dpkg-query", "-W", "-f=${Status}", "zarno"],
                                   capture_output=True, text=True).stdout
        # The package that the package test built and checked in this run.
        debs = [os.path.join(ARTIFACTS, f) for f in os.listdir(ARTIFACTS) if f.endswith(".deb")]
        self.assertEqual(len(debs), 1, f"the package test's .deb in {ARTIFACTS}")
        deb = debs[0]
        with tempfile.TemporaryDirectory() as work:
            tree = source_copy(work)
            out = os.path.join(work, "out")
            try:
                result = run(AS_ROOT + ["autopkgtest", "--output-dir", out, deb, tree, "--",
                                        "null"], "autopkgtest.log")
            finally:
                if installed != "install ok installed":
                    subprocess.run(AS_ROOT + ["dpkg", "--purge", "zarno"], capture_output=True)
                # What the package's tests left (the program's log among it), for a reader.
                kept = os.path.join(ARTIFACTS, "autopkgtest-artifacts")
                shutil.rmtree(kept, ignore_errors=True)
                if os.path.isdir(os.path.join(out, "artifacts")):
                    shutil.copytree(os.path.join(out, "artifacts"), kept)
            self.assertEqual(result.returncode, 0,
                             f"see {ARTIFACTS}/autopkgtest.log\n" + result.stdout[-2000:])
            self.assertRegex(result.stdout, r"smoke\s+PASS")


def main():
    global SOURCE, ARTIFACTS
    SOURCE, ARTIFACTS = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(ARTIFACTS, exist_ok=True)
    suite = unittest.defaultTestLoader.loadTestsFromModule(sys.modules[__name__])
    return 0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())

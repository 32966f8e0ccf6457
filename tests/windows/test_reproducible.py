# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""zarno.exe and its setup program are reproducible: built a second time from a copy of the
sources in another folder, a month later (by libfaketime's clock), in another time zone and
with another umask, they are the same bytes as the build's own; and neither folder, nor the
Qt's, is written into the program.

Usage: test_reproducible.py SOURCE_DIR BUILD_DIR QT_TOOLCHAIN_FILE VERSION"""

import os
import subprocess
import sys
import tempfile
import unittest

SOURCE = BUILD = QT_TOOLCHAIN = VERSION = None


def built(folder):
    return {name: os.path.join(folder, name)
            for name in ("zarno.exe", f"zarno-{VERSION}-setup.exe")}


class Reproducible(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory(prefix="zarno-again-")
        source = os.path.join(cls.work.name, "sources elsewhere")
        build = os.path.join(cls.work.name, "build")
        # The sources as a release has them: no build folders, no repository.
        subprocess.run(f"mkdir '{source}' && tar -C '{SOURCE}' --exclude='./build*' "
                       f"--exclude=./.git -cf - . | tar -C '{source}' -xf -",
                       shell=True, check=True)
        # The clock a month on; files' times as they are (NO_FAKE_STAT: libfaketime would shift
        # what stat reports as well, which no real build a month later sees).
        again = ["env", "NO_FAKE_STAT=1", "faketime", "-f", "+31d", "env",
                 "TZ=Pacific/Kiritimati", "sh", "-c", 'umask 077 && exec "$@"', "-"]
        with open(os.path.join(cls.work.name, "build.log"), "w") as log:
            for step in (["cmake", "-S", source, "-B", build, "-G", "Ninja",
                          "-DCMAKE_BUILD_TYPE=Release", "-DBUILD_TESTING=OFF",
                          # Qt's toolchain file loads ours, from the sources being built.
                          f"-DCMAKE_TOOLCHAIN_FILE={QT_TOOLCHAIN}",
                          f"-DQT_CHAINLOAD_TOOLCHAIN_FILE={source}/cmake/mingw-w64-x86_64.cmake"],
                         ["cmake", "--build", build, "--target", "setup"]):
                status = subprocess.run(again + step, stdout=log, stderr=subprocess.STDOUT)
                if status.returncode != 0:
                    log.flush()
                    sys.stderr.write(open(log.name).read()[-4000:])
                    raise AssertionError(f"the second build failed: {' '.join(step)}")
        cls.first, cls.second = built(BUILD), built(build)
        # The folders of both builds, and the cache that holds the Qt (its toolchain file is
        # in CACHE/QT/lib/cmake/Qt6).
        qt_cache = QT_TOOLCHAIN
        for _ in range(5):
            qt_cache = os.path.dirname(qt_cache)
        cls.folders = [SOURCE, BUILD, source, build, qt_cache]

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def test_same_bytes(self):
        for name, first in self.first.items():
            with self.subTest(name), open(first, "rb") as a, \
                    open(self.second[name], "rb") as b:
                one, two = a.read(), b.read()
                differ = next((i for i, (x, y) in enumerate(zip(one, two)) if x != y), None)
                self.assertTrue(one == two, f"{name}: {len(one)} and {len(two)} bytes, the "
                                f"first difference at offset {differ}")

    def test_no_build_folder_in_the_program(self):
        with open(self.second["zarno.exe"], "rb") as f:
            program = f.read()
        for folder in self.folders:
            for encoding in ("utf-8", "utf-16-le"):
                with self.subTest(folder=folder, encoding=encoding):
                    self.assertFalse(folder.encode(encoding) in program, "found in zarno.exe")


def main():
    global SOURCE, BUILD, QT_TOOLCHAIN, VERSION
    SOURCE, BUILD, QT_TOOLCHAIN = map(os.path.abspath, sys.argv[1:4])
    VERSION = sys.argv[4]
    suite = unittest.defaultTestLoader.loadTestsFromModule(sys.modules[__name__])
    return 0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())

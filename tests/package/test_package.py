# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Installs Zarno into a staging folder and builds its Debian package, then checks that every
file is where the freedesktop conventions and Debian policy put it, that lintian, reuse and
the validators find nothing, and that the installed binary starts from its desktop entry and
closes with status 0.

Usage: test_package.py SOURCE_DIR BUILD_DIR APP_ID VERSION ARTIFACT_DIR"""

import configparser
import fnmatch
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from zarno_testing.session import run_suite

SOURCE = BUILD = APP_ID = VERSION = ARTIFACTS = None
SESSION = None


def installed_files(app_id, program="bin/zarno"):
    """Where the conventions put each file, under the prefix."""
    return {
        program,
        f"share/applications/{app_id}.desktop",
        f"share/metainfo/{app_id}.metainfo.xml",
        f"share/icons/hicolor/scalable/apps/{app_id}.svg",
        f"share/icons/hicolor/48x48/apps/{app_id}.png",
        "share/man/man6/zarno.6",
    }


def packaged_files(app_id):
    """The package's files: the game where Debian keeps games, the manual page compressed,
    the copyright file and the changelog."""
    return (installed_files(app_id, "games/zarno") - {"share/man/man6/zarno.6"}) | {
        "share/man/man6/zarno.6.gz", "share/doc/zarno/copyright", "share/doc/zarno/changelog.gz"}


def files_below(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def run(*argv, **kwargs):
    return subprocess.run(argv, capture_output=True, text=True, **kwargs)


class InstalledTree:
    """Checks shared by the staged install and the unpacked package."""

    def check_tree(self, prefix, files, program):
        self.assertEqual(files_below(prefix), files)
        self.assertTrue(os.access(os.path.join(prefix, program), os.X_OK))

        from PIL import Image
        with Image.open(os.path.join(prefix, f"share/icons/hicolor/48x48/apps/{APP_ID}.png")) as png:
            self.assertEqual(png.size, (48, 48))
        svg = ElementTree.parse(os.path.join(prefix, f"share/icons/hicolor/scalable/apps/{APP_ID}.svg"))
        self.assertTrue(svg.getroot().tag.endswith("svg"))

        desktop_file = os.path.join(prefix, f"share/applications/{APP_ID}.desktop")
        result = run("desktop-file-validate", desktop_file)
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))
        entry = configparser.ConfigParser(interpolation=None, strict=True)
        entry.optionxform = str
        entry.read(desktop_file, encoding="utf-8")
        entry = entry["Desktop Entry"]
        self.assertEqual(entry["Type"], "Application")
        self.assertEqual(entry["Name"], "Zarno")
        self.assertTrue(entry["Comment"] and entry["Comment[de]"])
        # The full path of the program as installed under /usr.
        self.assertEqual(entry["Exec"], "/usr/" + program)
        self.assertEqual(entry["StartupWMClass"], "zarno")  # the X class; Wayland: the app id
        self.assertEqual(entry["Icon"], APP_ID)
        self.assertEqual(entry["Terminal"], "false")
        self.assertIn("Game", entry["Categories"].split(";"))

        metainfo = os.path.join(prefix, f"share/metainfo/{APP_ID}.metainfo.xml")
        result = run("appstreamcli", "validate", "--no-net", metainfo)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        for line in result.stdout.splitlines():
            self.assertFalse(line.startswith(("E:", "W:")), line)
        component = ElementTree.parse(metainfo).getroot()
        self.assertEqual(component.findtext("id"), APP_ID)
        self.assertEqual(component.findtext("launchable"), f"{APP_ID}.desktop")
        self.assertEqual(component.findtext("provides/binary"), "zarno")
        self.assertEqual(component.find("releases/release").get("version"), VERSION)
        self.assertIsNotNone(component.find("content_rating"))
        self.assertIsNotNone(component.find("screenshots/screenshot/image"))
        self.assertEqual(component.findtext("project_license"), "GPL-3.0-or-later")
        self.assertEqual(component.findtext("metadata_license"), "CC0-1.0")
        return entry

    def start_and_close(self, prefix, entry, tag):
        """Starts the program as its desktop entry says (its full path, under the staging
        prefix) and closes it with Alt+C: it must end with status 0."""
        from zarno_testing.zarno_window import ZarnoWindow
        binary = os.path.join(prefix, os.path.relpath(entry["Exec"], "/usr"))
        self.assertTrue(os.access(binary, os.X_OK), binary)
        window = ZarnoWindow(SESSION, binary, os.path.join(ARTIFACTS, f"{tag}.stderr.log"))
        try:
            self.assertEqual(window.title(), "Zarno")
            window.key("alt+c")
            self.assertEqual(window.wait_exit(), 0)
        finally:
            window.kill()


class StagedInstall(InstalledTree, unittest.TestCase):
    def test_install_puts_files_where_conventions_do(self):
        with tempfile.TemporaryDirectory() as stage:
            result = run("cmake", "--install", BUILD, "--prefix", "/usr",
                         env=dict(os.environ, DESTDIR=stage))
            self.assertEqual(result.returncode, 0, result.stderr)
            prefix = os.path.join(stage, "usr")
            entry = self.check_tree(prefix, installed_files(APP_ID), "bin/zarno")
            self.start_and_close(prefix, entry, "staged")

            # The manual page renders without a warning from groff or man.
            result = run("man", "--warnings", "-l", os.path.join(prefix, "share/man/man6/zarno.6"),
                         env=dict(os.environ, MANWIDTH="80", MAN_KEEP_STDERR="1"))
            self.assertEqual((result.returncode, result.stderr), (0, ""))
            page = " ".join(result.stdout.split())
            self.assertIn("zarno - six-from-forty-nine number game", page)
            self.assertIn("takes no arguments", page)


class Licensing(unittest.TestCase):
    def test_every_file_says_its_licence(self):
        # reuse leaves out what .gitignore names only in a git checkout; the sources may be a
        # plain copy (as in the Debian 13 run), so it reads a copy without those.
        with open(os.path.join(SOURCE, ".gitignore")) as text:
            patterns = [line.strip() for line in text
                        if line.strip() and not line.startswith("#")]

        def ignored(folder, names):
            top = os.path.samefile(folder, SOURCE)
            return [n for n in names if n == ".git" or any(
                (top or not p.startswith("/")) and fnmatch.fnmatch(n, p.strip("/"))
                for p in patterns)]
        with tempfile.TemporaryDirectory() as work:
            sources = os.path.join(work, "zarno")
            shutil.copytree(SOURCE, sources, ignore=ignored, symlinks=True)
            result = run("reuse", "--root", sources, "lint")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        with open(os.path.join(SOURCE, "LICENSE")) as licence:
            self.assertIn("GNU GENERAL PUBLIC LICENSE\n                       Version 3",
                          licence.read())


class DebianPackage(InstalledTree, unittest.TestCase):
    def test_package_fields_files_and_start(self):
        with tempfile.TemporaryDirectory() as out:
            # With the debug symbols' package, as Debian builds it: the Debian test compares
            # this build with one of its own.
            debug = os.path.join(out, "debug-symbols")
            result = run("bash", os.path.join(SOURCE, "scripts/package.sh"), out, debug)
            self.assertEqual(result.returncode, 0, result.stdout[-3000:] + result.stderr[-3000:])
            debs = [f for f in os.listdir(out) if f.endswith(".deb")]
            self.assertEqual(len(debs), 1, os.listdir(out))
            deb = os.path.join(out, debs[0])
            self.assertTrue(debs[0].startswith(f"zarno_{VERSION}_"), debs[0])
            self.assertEqual([f.split("_")[0] for f in os.listdir(debug)], ["zarno-dbgsym"])
            # The run's one package and its debug symbols, which the Debian test takes from
            # there.
            for old in os.listdir(ARTIFACTS):
                if old.endswith(".deb"):
                    os.remove(os.path.join(ARTIFACTS, old))
            shutil.copy(deb, ARTIFACTS)
            shutil.rmtree(os.path.join(ARTIFACTS, "debug-symbols"), ignore_errors=True)
            shutil.copytree(debug, os.path.join(ARTIFACTS, "debug-symbols"))

            field = lambda name: run("dpkg-deb", "-f", deb, name).stdout.strip()
            self.assertEqual(field("Package"), "zarno")
            self.assertEqual(field("Version"), VERSION)
            self.assertEqual(field("Section"), "games")
            self.assertIn("<", field("Maintainer"))
            description = field("Description").splitlines()
            self.assertTrue(description and all(len(line) <= 80 for line in description))
            # Each dependency, its alternatives by name: the packages that hold the libraries
            # the program links and the font it is laid out in, as this release names them
            # (Debian 13: libqt6core6t64; Liberation 2 in fonts-liberation, on Debian 12 in
            # fonts-liberation2).
            depends = [{a.strip().split(" ")[0] for a in d.split("|")}
                       for d in field("Depends").split(",")]
            font = run("fc-match", "-f", "%{file}", "Liberation Sans").stdout
            self.assertIn("LiberationSans", font)
            for library in ("libQt6Core.so.6", "libQt6Gui.so.6", "libQt6Widgets.so.6",
                            "libc.so.6", font):
                name = "/" + os.path.basename(library)
                found = run("dpkg", "-S", library if library == font else "*" + name).stdout
                holders = {line.split(":")[0] for line in found.splitlines()
                           if line.endswith(name)}
                self.assertTrue(holders, library)
                self.assertTrue(any(h in d for h in holders for d in depends),
                                f"{holders} ({library})")
            self.assertEqual(field("Recommends"), "qt6-wayland")  # native on Wayland

            listing = run("dpkg-deb", "-c", deb).stdout.splitlines()
            files = {line.split()[-1].lstrip("./") for line in listing if not line.startswith("d")}
            self.assertEqual(files, {"usr/" + f for f in packaged_files(APP_ID)})

            # No error or warning from lintian; what it only notes is listed in the log.
            result = run("lintian", "--fail-on", "error,warning", "--info", "--pedantic", deb)
            print(f"lintian: {result.stdout.strip() or 'no tags'}", file=sys.stderr)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            self.assertEqual([line for line in result.stdout.splitlines()
                              if line.startswith(("E:", "W:"))], [])

            root = os.path.join(out, "root")
            self.assertEqual(run("dpkg", "-x", deb, root).returncode, 0)
            self.assert_hardened(os.path.join(root, "usr/games/zarno"))
            with open(os.path.join(root, "usr/share/doc/zarno/copyright")) as copyright_file:
                copyright_text = copyright_file.read()
            self.assertTrue(copyright_text.startswith(
                "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"))
            self.assertIn("License: GPL-3.0-or-later", copyright_text)
            entry = self.check_tree(os.path.join(root, "usr"), packaged_files(APP_ID),
                                    "games/zarno")
            self.start_and_close(os.path.join(root, "usr"), entry, "package")

    def assert_hardened(self, binary):
        """Stripped, position-independent, full RELRO with immediate binding, and built with
        the stack protector."""
        self.assertIn("stripped", run("file", binary).stdout.replace("not stripped", ""))
        header = run("readelf", "--file-header", "--program-headers", "--dynamic", "--wide",
                     binary).stdout
        self.assertIn("DYN (Position-Independent Executable file)", header)
        self.assertIn("GNU_RELRO", header)
        self.assertRegex(header, r"\(FLAGS\)\s+BIND_NOW")
        self.assertRegex(header, r"FLAGS_1\)\s+Flags: NOW PIE")
        self.assertIn("__stack_chk_fail", run("nm", "--dynamic", binary).stdout)


def main():
    global SOURCE, BUILD, APP_ID, VERSION, ARTIFACTS
    SOURCE, BUILD, APP_ID, VERSION, ARTIFACTS = sys.argv[1:6]
    os.makedirs(ARTIFACTS, exist_ok=True)
    return run_suite(sys.modules[__name__], os.path.join(ARTIFACTS, "package.log"))


if __name__ == "__main__":
    sys.exit(main())

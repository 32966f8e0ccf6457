"""Installs Zarno into a staging folder and builds its Debian package, then checks that every
file is where the freedesktop conventions put it, that the metadata validates, and that the
installed binary starts from its desktop entry and closes with status 0.

Usage: test_package.py BUILD_DIR APP_ID VERSION ARTIFACT_DIR"""

import configparser
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from xsession import run_suite  # noqa: E402

BUILD = APP_ID = VERSION = ARTIFACTS = None
SESSION = None


def installed_files(app_id):
    """Where the conventions put each file, under the prefix."""
    return {
        "bin/zarno",
        f"share/applications/{app_id}.desktop",
        f"share/metainfo/{app_id}.metainfo.xml",
        f"share/icons/hicolor/scalable/apps/{app_id}.svg",
        f"share/icons/hicolor/48x48/apps/{app_id}.png",
    }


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

    def check_tree(self, prefix):
        self.assertEqual(files_below(prefix), installed_files(APP_ID))
        self.assertTrue(os.access(os.path.join(prefix, "bin/zarno"), os.X_OK))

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
        self.assertEqual(entry["Exec"], "zarno")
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
        return entry

    def start_and_close(self, prefix, entry, tag):
        """Starts the program as its desktop entry says, with the installed bin/ on the PATH,
        and closes it with Alt+C: it must end with status 0."""
        from zarno_window import ZarnoWindow
        binary = shutil.which(entry["Exec"], path=os.path.join(prefix, "bin"))
        self.assertIsNotNone(binary)
        window = ZarnoWindow(SESSION, binary, os.path.join(ARTIFACTS, f"{tag}.stderr.log"))
        try:
            self.assertEqual(window.title(), "Zarno")
            window.key("alt+c")
            self.assertEqual(window.wait_exit(3.0), 0)
        finally:
            window.kill()


class StagedInstall(InstalledTree, unittest.TestCase):
    def test_install_puts_files_where_conventions_do(self):
        with tempfile.TemporaryDirectory() as stage:
            result = run("cmake", "--install", BUILD, "--prefix", "/usr",
                         env=dict(os.environ, DESTDIR=stage))
            self.assertEqual(result.returncode, 0, result.stderr)
            entry = self.check_tree(os.path.join(stage, "usr"))
            self.start_and_close(os.path.join(stage, "usr"), entry, "staged")


class DebianPackage(InstalledTree, unittest.TestCase):
    def test_package_fields_files_and_start(self):
        with tempfile.TemporaryDirectory() as out:
            result = run("cpack", "-G", "DEB", "-B", out, cwd=BUILD)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            debs = [f for f in os.listdir(out) if f.endswith(".deb")]
            self.assertEqual(len(debs), 1, os.listdir(out))
            deb = os.path.join(out, debs[0])
            self.assertTrue(debs[0].startswith(f"zarno_{VERSION}_"), debs[0])
            shutil.copy(deb, ARTIFACTS)

            field = lambda name: run("dpkg-deb", "-f", deb, name).stdout.strip()
            self.assertEqual(field("Package"), "zarno")
            self.assertEqual(field("Version"), VERSION)
            self.assertEqual(field("Section"), "games")
            self.assertIn("<", field("Maintainer"))
            self.assertTrue(field("Description"))
            depends = {d.strip().split(" ")[0] for d in field("Depends").split(",")}
            for needed in ("libqt6core6", "libqt6gui6", "libqt6widgets6", "libc6",
                           "fonts-liberation2"):
                self.assertIn(needed, depends)

            listing = run("dpkg-deb", "-c", deb).stdout.splitlines()
            files = {line.split()[-1].lstrip("./") for line in listing if not line.startswith("d")}
            self.assertEqual(files, {"usr/" + f for f in installed_files(APP_ID)})

            root = os.path.join(out, "root")
            self.assertEqual(run("dpkg", "-x", deb, root).returncode, 0)
            entry = self.check_tree(os.path.join(root, "usr"))
            self.start_and_close(os.path.join(root, "usr"), entry, "package")


def main():
    global BUILD, APP_ID, VERSION, ARTIFACTS
    BUILD, APP_ID, VERSION, ARTIFACTS = sys.argv[1:5]
    os.makedirs(ARTIFACTS, exist_ok=True)
    return run_suite(sys.modules[__name__], os.path.join(ARTIFACTS, "package.log"))


if __name__ == "__main__":
    sys.exit(main())

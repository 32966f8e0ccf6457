# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The setup program under Wine, as an administrator on Windows would use it: installed
silently (/S) into a fresh Wine prefix; the files, the Start-menu shortcut and the entry under
installed apps with their values; Zarno started from that shortcut, its window shown and
ended with Alt+C; then removed with the entry's own quiet uninstall command, after which the
prefix's files and registry are as they were before the install. Started by hand, its window
is German, and cancelling installs nothing; installed again, it goes where it went before.

Usage: test_installer.py SETUP_EXE ZARNO_EXE LICENCE VERSION ARTIFACT_DIR"""

import hashlib
import os
import re
import subprocess
import sys
import unittest

from zarno_testing.wine_session import WineSession
from zarno_testing.session import ends_with_test, wait_until

SETUP = ZARNO = LICENCE = VERSION = ARTIFACTS = None
FOLDER = r"C:\Program Files\Zarno"
SHORTCUT = r"C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Zarno.lnk"
UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\Zarno"
INSTALLED = ["zarno.exe", "Lizenz.txt", "uninstall.exe", r"Lizenzen\Qt.txt",
             r"Lizenzen\LGPL-3.0.txt", r"Lizenzen\MinGW-w64.txt", r"Lizenzen\GCC.txt",
             r"Lizenzen\Liberation-Sans.txt"]

# What Wine itself rewrites in the registry, whatever runs: the hardware it finds (display
# adapters and monitors, with the time it found them, when a window is first shown after it
# starts; devices and network cards when it starts).
WINE_AT_START = re.compile(r"^(System\\CurrentControlSet\\Control\\Class\\|"
                           r"System\\CurrentControlSet\\Enum\\|"
                           r"Software\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards)")


def read_registry(path):
    """A Wine registry file as {key: {value name: value as written}}, without the times at
    which Wine last wrote each key."""
    keys, values, pending = {}, None, ""
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        for line in f:
            line = pending + line.rstrip("\n")
            if line.endswith("\\") and values is not None and not line.startswith("["):
                pending = line[:-1]  # a long value goes on on the next line
                continue
            pending = ""
            if line.startswith("["):
                name = line[1:line.rindex("]")].replace("\\\\", "\\")
                values = keys.setdefault(name, {})
            elif line and not line.startswith("#") and values is not None:
                name, _, value = line.partition("=")
                values[name] = value
    return keys


def reg_string(text):
    """A string value as a Wine registry file writes it."""
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def shell_link(path):
    """What a shell link (.lnk) holds: its target's local path, working folder, icon and
    description (the file format of Windows' shell links, [MS-SHLLINK])."""
    data = open(path, "rb").read()
    u16 = lambda at: int.from_bytes(data[at:at + 2], "little")
    u32 = lambda at: int.from_bytes(data[at:at + 4], "little")
    assert u32(0) == 0x4C, "not a shell link"
    flags, icon_index = u32(0x14), u32(0x38)
    at = 0x4C
    if flags & 0x1:  # HasLinkTargetIDList
        at += 2 + u16(at)
    link = {"icon index": icon_index}
    if flags & 0x2:  # HasLinkInfo
        base = data[at + u32(at + 0x10):].split(b"\0", 1)[0]
        link["target"] = base.decode("latin-1")  # the local path, in the ANSI code page
        at += u32(at)
    for bit, field in ((0x4, "description"), (0x8, "relative path"), (0x10, "working folder"),
                       (0x20, "arguments"), (0x40, "icon")):
        if flags & bit:
            count = u16(at)
            # Wine counts the terminating null too, which Windows leaves out.
            link[field] = data[at + 2:at + 2 + 2 * count].decode("utf-16-le").rstrip("\0")
            at += 2 + 2 * count
    return link


class Installer(unittest.TestCase):
    def setUp(self):
        self.session = WineSession().start()
        self.addCleanup(self.session.stop)
        self.prefix = self.session.env["WINEPREFIX"]

    def unix(self, windows_path):
        drive, rest = windows_path.split(":", 1)
        assert drive == "C"
        return os.path.join(self.prefix, "drive_c", *rest.strip("\\").split("\\"))

    def run_windows(self, *argv, timeout=300):
        """Runs a Windows program and waits until it and everything it started have ended, and
        Wine has written its registry to disk; returns the program's status."""
        status = subprocess.run(["wine", *argv], env=self.session.env, timeout=timeout,
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL).returncode
        subprocess.run(["wineserver", "--wait"], env=self.session.env, timeout=timeout,
                       check=True)
        return status

    def restart(self):
        """Wine's "Windows" started anew, which does what Windows does when it starts: among
        it, the deletions that programs left for the next start."""
        self.assertEqual(self.run_windows("wineboot"), 0)

    def snapshot(self):
        """Every file and folder of drive C (size and content for files) and the registry."""
        files = {}
        root = os.path.join(self.prefix, "drive_c")
        for folder, dirs, names in os.walk(root):
            for name in dirs + names:
                path = os.path.join(folder, name)
                if os.path.islink(path):
                    value = "link " + os.readlink(path)
                elif os.path.isdir(path):
                    value = "folder"
                else:
                    with open(path, "rb") as f:
                        value = hashlib.sha256(f.read()).hexdigest()
                files[os.path.relpath(path, root)] = value
        registry = {}
        for hive in ("system.reg", "user.reg", "userdef.reg"):
            for key, values in read_registry(os.path.join(self.prefix, hive)).items():
                if not WINE_AT_START.match(key):
                    registry[f"{hive}: {key}"] = values
        return files, registry

    def assertSameFiles(self, path, expected_path):
        with open(path, "rb") as a, open(expected_path, "rb") as b:
            self.assertTrue(a.read() == b.read(), f"{path} is not {expected_path}")

    def assertInstalled(self):
        folder = self.unix(FOLDER)
        found = sorted(os.path.relpath(os.path.join(d, n), folder).replace("/", "\\")
                       for d, _, names in os.walk(folder) for n in names)
        self.assertEqual(found, sorted(INSTALLED))
        self.assertSameFiles(os.path.join(folder, "zarno.exe"), ZARNO)
        self.assertSameFiles(os.path.join(folder, "Lizenz.txt"), LICENCE)
        for name in INSTALLED:
            if name.startswith("Lizenzen"):
                self.assertGreater(os.path.getsize(self.unix(FOLDER + "\\" + name)), 1000, name)

        link = shell_link(self.unix(SHORTCUT))
        exe = FOLDER + r"\zarno.exe"
        self.assertEqual(link["target"], exe)
        self.assertEqual(link["working folder"], FOLDER)
        self.assertEqual((link["icon"], link["icon index"]), (exe, 0))
        self.assertEqual(link["description"], "Sechs aus neunundvierzig")

        # In the 64-bit view of HKEY_LOCAL_MACHINE, where "Installed apps" finds a 64-bit
        # program for every user.
        entry = read_registry(os.path.join(self.prefix, "system.reg")).get(UNINSTALL_KEY)
        self.assertIsNotNone(entry, "the uninstall entry")
        self.assertEqual({name: value for name, value in entry.items()
                          if name != '"EstimatedSize"'}, {
            '"DisplayName"': reg_string("Zarno"),
            '"DisplayVersion"': reg_string(VERSION),
            '"Publisher"': reg_string("The Zarno developers"),
            '"URLInfoAbout"': reg_string("https://zarno.de/"),
            '"DisplayIcon"': reg_string(exe + ",0"),
            '"InstallLocation"': reg_string(FOLDER),
            '"UninstallString"': reg_string(f'"{FOLDER}\\uninstall.exe"'),
            '"QuietUninstallString"': reg_string(f'"{FOLDER}\\uninstall.exe" /S'),
            '"NoModify"': "dword:00000001",
            '"NoRepair"': "dword:00000001",
        })
        # In KiB: what the files take, give or take the uninstaller and rounding.
        size = int(entry['"EstimatedSize"'].split(":")[1], 16)
        files = sum(os.path.getsize(os.path.join(d, n))
                    for d, _, names in os.walk(folder) for n in names)
        self.assertLess(abs(size - files / 1024), 256, f"EstimatedSize {size} KiB")
        return entry

    def windows(self, name):
        return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"],
                              env=self.session.env, capture_output=True, text=True).stdout.split()

    def start(self, link):
        """Zarno started as its shortcut says (wine's status is the program's); its window is
        found and ended with Alt+C; returns the program's status."""
        process = subprocess.Popen(["wine", link["target"]], preexec_fn=ends_with_test(),
                                   cwd=self.unix(link["working folder"]),
                                   env=self.session.env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            window = wait_until(lambda: self.windows("Zarno"), 'the window "Zarno"')[0]
            self.session.x.run(["xdotool", "windowfocus", "--sync", window])
            self.session.x.run(["xdotool", "key", "--clearmodifiers", "alt+c"])
            return process.wait(timeout=60)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()

    def test_in_german_and_cancelled(self):
        """Started as a user starts it: its window in German ("Installation von Zarno", where
        an English one says "Zarno Setup"); cancelled on its second page, after the question
        it asks, it ends with NSIS's status for a cancel and installs nothing."""
        from PIL import ImageGrab
        process = subprocess.Popen(["wine", SETUP], preexec_fn=ends_with_test(),
                                   env=self.session.env, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: process.poll() is None and (process.kill(), process.wait()))
        title = r"Installation von Zarno\s*"  # NSIS's German caption ends in a space
        window = wait_until(lambda: self.windows(title), "the window \"Installation von Zarno\"")[0]
        self.session.x.run(["xdotool", "windowfocus", "--sync", window])
        self.session.x.run(["xdotool", "key", "Return"])  # "Weiter": the folder's page
        self.session.x.run(["xdotool", "key", "Escape"])  # "Abbrechen"
        wait_until(lambda: len(self.windows(title)) == 2, "the question whether to cancel")
        ImageGrab.grab(xdisplay=self.session.env["DISPLAY"]).save(
            os.path.join(ARTIFACTS, "setup-cancel.png"))
        self.session.x.run(["xdotool", "key", "Return"])  # yes
        self.assertEqual(process.wait(timeout=60), 1)
        self.assertFalse(os.path.exists(self.unix(FOLDER)))

    def test_installed_again_where_it_was(self):
        """Installed into a folder of the user's choice (/D=), then again without one, as a
        new version would be: that goes into the same folder, which the entry names."""
        elsewhere = r"C:\Spiele\Zarno"
        self.assertEqual(self.run_windows(SETUP, "/S", "/D=" + elsewhere), 0)
        self.assertEqual(self.run_windows(SETUP, "/S"), 0)
        self.assertTrue(os.path.isfile(self.unix(elsewhere + r"\zarno.exe")))
        self.assertFalse(os.path.exists(self.unix(FOLDER)))
        entry = read_registry(os.path.join(self.prefix, "system.reg"))[UNINSTALL_KEY]
        self.assertEqual(entry['"InstallLocation"'], reg_string(elsewhere))

    def test_install_start_and_remove(self):
        self.restart()  # what Wine changes only the first time it starts is behind us
        before = self.snapshot()

        self.assertEqual(self.run_windows(SETUP, "/S"), 0)
        entry = self.assertInstalled()
        self.assertEqual(self.start(shell_link(self.unix(SHORTCUT))), 0)
        subprocess.run(["wineserver", "--wait"], env=self.session.env, timeout=300, check=True)

        # The command Windows runs for a quiet removal: the uninstaller copies itself to the
        # temporary folder and goes on from there, so that it can delete itself.
        command = re.fullmatch(r'"((?:[^"\\]|\\.)*)"', entry['"QuietUninstallString"'])
        program, arguments = re.fullmatch(r'"([^"]+)"\s*(.*)',
                                          command.group(1).replace('\\"', '"')
                                          .replace("\\\\", "\\")).groups()
        self.assertEqual(self.run_windows(program, *arguments.split()), 0)
        self.assertFalse(os.path.exists(self.unix(FOLDER)), "the folder is removed")
        self.assertFalse(os.path.exists(self.unix(SHORTCUT)), "the shortcut is removed")
        # That copy is deleted when Windows next starts.
        self.restart()
        after = self.snapshot()

        for kind, was, now in (("file", before[0], after[0]), ("key", before[1], after[1])):
            added = sorted(set(now) - set(was))
            removed = sorted(set(was) - set(now))
            changed = sorted(k for k in set(now) & set(was) if now[k] != was[k])
            self.assertEqual((added, removed, changed), ([], [], []),
                             f"{kind}s added, removed, changed by installing and removing")


def main():
    global SETUP, ZARNO, LICENCE, VERSION, ARTIFACTS
    SETUP, ZARNO, LICENCE, VERSION, ARTIFACTS = sys.argv[1:6]
    SETUP, ZARNO, LICENCE, ARTIFACTS = map(os.path.abspath, (SETUP, ZARNO, LICENCE, ARTIFACTS))
    os.makedirs(ARTIFACTS, exist_ok=True)
    suite = unittest.defaultTestLoader.loadTestsFromModule(sys.modules[__name__])
    return 0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())

# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""A Wine session for the Windows tests: Xvfb alone (Wine draws the Windows frames itself) and
a Wine prefix of its own, made fresh, in which Windows programs run.

Usage: wine_session.py COMMAND …   runs COMMAND there (ctest of the Windows build, say), every
                                   window in a virtual desktop, and returns its status"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from xsession import XSession  # noqa: E402


class WineSession:
    def __init__(self, width=1920, height=1200):
        self.x = XSession(width, height, desktop="bare")
        self.env = {}

    def start(self):
        self.x.start()
        try:
            self.env = dict(self.x.env, WINEPREFIX=os.path.join(self.x.tmp.name, "wine"),
                            WINEDEBUG="-all",
                            # No .NET or HTML engine, which Wine would offer to download,
                            # and no menu builder, which would copy the programs' shortcuts
                            # and icons into the host's own menus, outside the session.
                            WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=")
            self.wine("wineboot", "--init")
            subprocess.run(["wineserver", "--wait"], env=self.env, check=True)
        except BaseException:
            self.stop()
            raise
        return self

    def wine(self, *argv):
        """Runs a Windows program to its end; returns what it printed."""
        return subprocess.run(["wine", *argv], env=self.env, check=True, capture_output=True,
                              text=True, stdin=subprocess.DEVNULL).stdout

    def set_value(self, key, name, kind, value):
        """Sets a value in the prefix's registry, as Wine's own reg.exe does."""
        self.wine("reg", "add", key, "/v", name, "/t", kind, "/d", str(value), "/f")

    def virtual_desktop(self, width, height):
        """Every window in a virtual desktop of that size, drawn by Wine with its frame, as on
        Windows; Wine's own programs included."""
        self.set_value(r"HKCU\Software\Wine\Explorer", "Desktop", "REG_SZ", "Default")
        self.set_value(r"HKCU\Software\Wine\Explorer\Desktops", "Default", "REG_SZ",
                       f"{width}x{height}")

    def stop(self):
        if self.env:
            subprocess.run(["wineserver", "--kill"], env=self.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            subprocess.run(["wineserver", "--wait"], env=self.env, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        self.x.stop()


def main():
    session = WineSession().start()
    try:
        # Wine draws the frames itself there, as Windows does, and shows a window at once:
        # with no window manager to answer it, it waits about two seconds for each.
        session.virtual_desktop(1920, 1200)
        return subprocess.run(sys.argv[1:], env=session.env).returncode
    finally:
        session.stop()


if __name__ == "__main__":
    sys.exit(main())

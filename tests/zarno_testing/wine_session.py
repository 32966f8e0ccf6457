# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""A Wine session for the Windows tests: Xvfb alone (Wine draws the Windows frames itself) and
a Wine prefix of its own, made fresh, in which Windows programs run. The prefix has the fonts
that Windows has, and none of the Linux host's, so that a program sees the fonts a Windows
user's does.

Usage: wine_session.py COMMAND …   runs COMMAND there (ctest of the Windows build, say), every
                                   window in a virtual desktop, and returns its status"""

import os
import shutil
import subprocess
import sys
from zarno_testing.session import XSession


# Wine's own fonts (Debian's fonts-wine), which stand in for those of Windows: "MS Sans Serif"
# as the bitmap font it is on Windows (sserife.fon at 96 dpi, sseriff.fon for large scalings,
# with their code-page siblings), Tahoma, Marlett for the frames' buttons, and the rest. Wine's
# outline copies of fonts that Windows has only as bitmaps are left out.
WINE_FONTS = "/usr/share/wine/fonts"
NOT_WINDOWS_FONTS = {"ms_sans_serif.ttf", "courier.ttf", "fixedsys.ttf", "fixedsys_jp.ttf",
                     "small_fonts.ttf", "small_fonts_jp.ttf", "system.ttf"}
MS_SANS_SERIF = ("sserif", "ssee", "ssef")  # the bitmap font's files, by their names' start

# fontconfig with no font folder: Wine finds none of the host's fonts through it.
NO_HOST_FONTS = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><cachedir>{cache}</cachedir></fontconfig>
"""


class WineError(subprocess.CalledProcessError):
    def __str__(self):
        return f"{super().__str__()}\n{(self.stdout or '').strip()}\n{(self.stderr or '').strip()}"


class WineSession:
    def __init__(self, width=1920, height=1200, ms_sans_serif=True):
        """ms_sans_serif=False leaves that font out, as on a Windows that lacks it."""
        self.x = XSession(width, height, desktop="bare")
        self.ms_sans_serif = ms_sans_serif
        self.env = {}

    def start(self):
        self.x.start()
        try:
            fontconfig = os.path.join(self.x.tmp.name, "fonts.conf")
            with open(fontconfig, "w") as f:
                f.write(NO_HOST_FONTS.format(cache=os.path.join(self.x.tmp.name, "fc-cache")))
            self.env = dict(self.x.env, WINEPREFIX=os.path.join(self.x.tmp.name, "wine"),
                            FONTCONFIG_FILE=fontconfig,
                            # Quiet, but for why a program could not reach the display.
                            WINEDEBUG="-all,err+winediag",
                            # No .NET or HTML engine, which Wine would offer to download,
                            # and no menu builder, which would copy the programs' shortcuts
                            # and icons into the host's own menus, outside the session.
                            WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=")
            self.make_prefix()
            self.install_fonts()
            # Text smoothed as Windows smooths it unless told otherwise: ClearType.
            for name, value in (("FontSmoothing", "2"), ("FontSmoothingType", "2")):
                self.set_value(r"HKCU\Control Panel\Desktop", name,
                               "REG_DWORD" if name.endswith("Type") else "REG_SZ", value)
        except BaseException:
            self.stop()
            raise
        return self

    def make_prefix(self, tries=3):
        """A new prefix. Wine 8's first start fails now and then, on a busy machine more often,
        with "could not load kernel32.dll" (exit status 53, STATUS_DLL_NOT_FOUND's low byte):
        nothing of the program's, so the prefix is made anew, up to three times."""
        for attempt in range(1, tries + 1):
            shutil.rmtree(self.env["WINEPREFIX"], ignore_errors=True)
            try:
                self.wine("wineboot", "--init")
                subprocess.run(["wineserver", "--wait"], env=self.env, check=True)
                return
            except subprocess.CalledProcessError as error:
                subprocess.run(["wineserver", "--kill"], env=self.env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                subprocess.run(["wineserver", "--wait"], env=self.env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                if error.returncode != 53 or attempt == tries:
                    raise
                print(f"wineboot --init failed (status 53), try {attempt} of {tries}: "
                      f"{(error.stderr or '').strip()}", file=sys.stderr)

    def install_fonts(self):
        """Windows' fonts into the prefix's Fonts folder, where Wine loads them at each start."""
        folder = os.path.join(self.env["WINEPREFIX"], "drive_c", "windows", "Fonts")
        os.makedirs(folder, exist_ok=True)
        for name in sorted(os.listdir(WINE_FONTS)):
            if name in NOT_WINDOWS_FONTS or \
                    (not self.ms_sans_serif and name.startswith(MS_SANS_SERIF)):
                continue
            shutil.copy(os.path.join(WINE_FONTS, name), folder)

    def wine(self, *argv):
        """Runs a Windows program to its end; returns what it printed. A failure raises
        CalledProcessError, whose message carries what the program wrote to standard error."""
        result = subprocess.run(["wine", *argv], env=self.env, capture_output=True, text=True,
                                stdin=subprocess.DEVNULL)
        if result.returncode != 0:
            raise WineError(result.returncode, ["wine", *argv], result.stdout, result.stderr)
        return result.stdout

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

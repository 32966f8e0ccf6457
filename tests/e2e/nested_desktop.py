# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The built zarno binary in a GNOME or Plasma session whose compositor (GNOME Shell, KWin)
runs nested in Xvfb: natively on Wayland or through the compositor's XWayland, as the program
or QT_QPA_PLATFORM chooses. The pointer and keys reach the compositor through its window on
Xvfb, as a user's would; a screenshot of that window shows what the desktop shows; AT-SPI
reads the window's controls."""

import re
import subprocess

import pyatspi
from PIL import ImageGrab

from wayland_window import active, lit_rectangle
from zarno_testing.session import wait_steady, wait_until
from zarno_testing.window import LAYOUT
from zarno_testing.zarno_window import ZarnoProcess

OUTPUT = (1200, 800)  # the compositor's output, in its window at 0, 0 on Xvfb


class DesktopZarno(ZarnoProcess):
    def __init__(self, session, binary, log_path, environment=None):
        super().__init__(session, binary, log_path, dict(session.env, **(environment or {})))
        with self.killed_on_failure():
            self.app = wait_until(self._find_application, "the window in the accessibility tree")
            self.window = wait_until(lambda: self.app.childCount and self.app[0], "the window")
            wait_until(lambda: active(self.window), "the window to be active")
            # The compositor frames the window and the program then fits its frame, each in a
            # step of its own: nothing is measured or pressed before both are done, and the
            # window has stood so for a moment.
            wait_steady(self._fitted_geometry,
                        lambda: f"the window framed and fitted: {self._geometry()}")

    def _geometry(self):
        """The frame as the desktop shows it, and the client's size as the program reports it."""
        return self.outer(), self.client_size()

    def _fitted_geometry(self):
        """The geometry once framed (a title bar above the client) and fitted: the frame 713 ×
        409, within KWin 6's outline, or the client the layout's where the frame counts
        invisible shadows in or is one of which no Wayland client is told."""
        outer, client = self._geometry()
        if not outer or outer[3] <= client[1] or client[0] < LAYOUT[0] or client[1] < LAYOUT[1]:
            return None
        framed = abs(outer[2] - 713) <= 2 and abs(outer[3] - 409) <= 2
        return (outer, client) if framed or client == LAYOUT else None

    def x_window(self):
        """The window on XWayland, or None where the program runs natively on Wayland."""
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                              str(self.process.pid), "--name", "^Zarno$"],
                             env=self.session.env, capture_output=True, text=True).stdout.split()
        return out[0] if out else None

    def client_size(self):
        # In desktop coordinates: Qt 6.4 reports window coordinates on X11 wrongly.
        extents = self.window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return extents.width, extents.height

    # --- what the desktop shows -----------------------------------------------------------

    def screenshot(self, path=None):
        self._park_pointer()
        image = ImageGrab.grab(bbox=(0, 0, *OUTPUT), xdisplay=self.session.outer_env["DISPLAY"])
        if path:
            image.save(path)
        return image

    def outer(self):
        """The window with its frame, x, y, w, h on the output: the light rows and columns
        (the window's face and title bar) on the desktop's dark background, bar and shadows;
        None while no window shows."""
        return lit_rectangle(self.screenshot().convert("L").point(lambda v: 255 if v > 200 else 0),
                             300, 200)

    def close_button(self):
        """The centre of the title bar's close button, once two screenshots agree on it: the
        title bar is drawn after the frame is placed, and may be drawn again when the window
        becomes active."""
        return wait_steady(self._close_button_now,
                           lambda: f"the close button in the title bar of {self._geometry()}: "
                                   f"{self._close_button_now(explain=True)}")

    def _close_button_now(self, explain=False):
        """The centre of the title bar's rightmost glyph, the close button's, in every title
        bar here (GNOME's, Qt's own, Breeze): looked for in the bar's middle third, clear of
        the rounded corners and the outline, which are dark against the desktop too. None
        where none shows (explain: why not, as text)."""
        geometry = self._fitted_geometry()
        if not geometry:
            return "the window is not framed and fitted" if explain else None
        (x, y, w, h), (_, ch) = geometry
        bar = h - ch  # the title bar, and the bottom border if any
        image = self.screenshot().convert("L")
        dark = [(i, j) for i in range(x + w - 4, x + w - 60, -1)
                for j in range(y + bar // 3, y + 2 * bar // 3 + 1)
                if image.getpixel((i, j)) < 110]
        if not dark:
            return "no dark glyph at its right end" if explain else None
        if explain:
            return "shown, but not yet steady"
        right = dark[0][0]
        glyph = [(i, j) for i, j in dark if right - i < 16]
        return (round(sum(i for i, _ in glyph) / len(glyph)),
                round(sum(j for _, j in glyph) / len(glyph)))

    # --- input, as a user gives it --------------------------------------------------------

    def _outer_run(self, argv):
        return subprocess.run(argv, env=self.session.outer_env, capture_output=True, text=True,
                              check=True).stdout

    def _park_pointer(self):
        self._outer_run(["xdotool", "mousemove", str(OUTPUT[0] - 2), str(OUTPUT[1] - 2)])

    def click_screen(self, sx, sy):
        self._outer_run(["xdotool", "mousemove", str(sx), str(sy)])
        self._outer_run(["xdotool", "click", "1"])

    def key(self, *keys):
        # The compositor's window on Xvfb: the one as large as its output.
        tree = self._outer_run(["xwininfo", "-root", "-children"])
        compositor = re.search(rf"^\s+(0x[0-9a-f]+) .*\s{OUTPUT[0]}x{OUTPUT[1]}\+0\+0", tree,
                               re.MULTILINE).group(1)
        self._outer_run(["xdotool", "windowfocus", "--sync", compositor])
        self._outer_run(["xdotool", "key", "--clearmodifiers", *keys])

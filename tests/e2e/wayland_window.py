# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The built zarno binary as a native Wayland client of weston, which runs nested in Xvfb:
xdotool reaches it through weston's window as a user's pointer and keyboard would, a
screenshot of that window shows what weston shows, and AT-SPI (which needs no X) reads the
window's controls. Or of sway headless, which lists and closes its windows through its IPC."""

import json
import re
import subprocess

import pyatspi

from zarno_testing.session import wait_until
from zarno_testing.window import CLIENT_PANEL
from zarno_testing.zarno_window import ZarnoProcess

# The pointer's arrival or motion over the window, as the program's protocol log shows it
# (events come in without the "->" of requests; libwayland 1.23 of Debian 13 writes an object
# as wl_pointer#17, older ones as wl_pointer@17).
POINTER_MOVED = re.compile(r"^(?!.*->).*wl_pointer[@#]\d+\.(?:enter|motion)\(", re.MULTILINE)
POINTER_BUTTON = re.compile(r"^(?!.*->).*wl_pointer[@#]\d+\.button\(", re.MULTILINE)
# The keyboard coming to the window or leaving it.
KEYBOARD_FOCUS = re.compile(r"^(?!.*->).*wl_keyboard[@#]\d+\.(enter|leave)\(", re.MULTILINE)


def lit_rectangle(mask, row_pixels, column_pixels):
    """x, y, w, h around the rows of mask (an image of 0 and 255) with more than row_pixels lit
    and its columns with more than column_pixels lit; None where none are."""
    from PIL import Image
    width, height = mask.size
    by_row, by_column = mask.resize((1, height), Image.BOX), mask.resize((width, 1), Image.BOX)
    rows = [by_row.getpixel((0, y)) for y in range(height)]
    columns = [by_column.getpixel((x, 0)) for x in range(width)]
    lit_rows = [y for y, v in enumerate(rows) if v * width / 255 > row_pixels]
    lit_columns = [x for x, v in enumerate(columns) if v * height / 255 > column_pixels]
    if not lit_rows or not lit_columns:
        return None
    return (lit_columns[0], lit_rows[0], lit_columns[-1] - lit_columns[0] + 1,
            lit_rows[-1] - lit_rows[0] + 1)


def active(window):
    window.clearCache()
    return window.getState().contains(pyatspi.STATE_ACTIVE)


class WaylandZarno(ZarnoProcess):
    def __init__(self, session, binary, log_path, settle=True):
        """Starts the program and waits for its window drawn at its size; settled, also for the
        window to have the keyboard and be active."""
        self.scale = session.scale
        # DISPLAY is set too: the program must choose Wayland. Its protocol log goes along.
        super().__init__(session, binary, log_path, dict(session.env, WAYLAND_DEBUG="client"))
        with self.killed_on_failure():
            self._start(settle)

    def _start(self, settle):
        session = self.session
        self.compositor = wait_until(lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--class", "^Weston Compositor$"],
            env=session.env, capture_output=True, text=True).stdout.split(), "weston's window")[0]
        self.app = wait_until(self._find_application, "the window in the accessibility tree")
        self.window = wait_until(lambda: self.app.childCount and self.app[0], "the window")
        size = (713 * self.scale, 409 * self.scale)
        wait_until(lambda: (self.outer() or (0, 0, 0, 0))[2:] == size, "the window drawn")
        if settle:
            self._settle()

    def _settle(self):
        session = self.session
        # The pointer comes into weston's window from outside, as weston follows it only from
        # then on. Leaving it may take the keyboard away from the window (X's focus follows the
        # pointer there), and when that reaches the program is a matter of load: so, as a user
        # would, a click on its title bar, after which the program has had the keyboard back.
        self.session.run(["xdotool", "mousemove", str(session.width - 1), str(session.height - 1)])
        self.park_pointer()
        self.session.run(["xdotool", "windowfocus", "--sync", self.compositor])
        x, y, w, _ = self.outer()
        clicked = len(POINTER_BUTTON.findall(self.log()))
        self.click_screen(x + w // 2, y + 8 * self.scale)
        wait_until(lambda: len(POINTER_BUTTON.findall(self.log())) > clicked
                   and KEYBOARD_FOCUS.findall(self.log())[-1:] == ["enter"],
                   "the keyboard on the window after a click on its title bar")
        wait_until(lambda: active(self.window), "the window to be active")

    def close_window(self):
        """A click on the close button of the frame, at its right end in the title bar."""
        x, y, w, _ = self.outer()
        _, cy, _, _ = self.client()
        self.click_screen(x + w - 1 - round(12 * self.scale), (y + cy) // 2)

    def x_windows_named_zarno(self):
        return subprocess.run(["xdotool", "search", "--name", "^Zarno$"], env=self.session.env,
                              capture_output=True, text=True).stdout.split()

    # --- what weston shows ------------------------------------------------------------

    def park_pointer(self):
        """The pointer to the bottom right corner of weston's output, away from the window
        but not out of weston, which would take the keyboard away with it."""
        ox, oy = self.compositor_origin()
        x, y = ox + 1200 * self.scale - 2, oy + 800 * self.scale - 2
        self.session.run(["xdotool", "mousemove", str(x), str(y)])

    def compositor_origin(self):
        out = self.session.run(["xwininfo", "-id", self.compositor])
        field = lambda label: int(out.split(label + ":")[1].split()[0])
        return field("Absolute upper-left X"), field("Absolute upper-left Y")

    def screenshot(self, path=None):
        """weston's output as shown on the X screen."""
        from PIL import ImageGrab
        x, y = self.compositor_origin()
        w, h = 1200 * self.scale, 800 * self.scale
        image = ImageGrab.grab(bbox=(x, y, x + w, y + h), xdisplay=self.session.env["DISPLAY"])
        if path:
            image.save(path)
        return image

    def outer(self):
        """The window with its frame on weston's output, where all else is black: x, y, w, h.
        A window lights hundreds of pixels in each of its rows and columns; the pointer, which
        weston draws too, only a few."""
        self.park_pointer()
        return lit_rectangle(self.screenshot().convert("L").point(lambda v: 255 if v > 8 else 0),
                             100, 100)

    def client(self):
        """The client area on weston's output: the frame that Qt draws has equal borders on
        the left, right and bottom and the title bar on top."""
        x, y, w, h = self.outer()
        extents = self.window.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        cw, ch = round(extents.width * self.scale), round(extents.height * self.scale)
        side = (w - cw) // 2
        return x + side, y + h - side - ch, cw, ch

    # --- input, as a user gives it --------------------------------------------------------

    def click(self, x, y):
        """A left click at a point of Panel3 (the control table's coordinates)."""
        cx, cy, _, _ = self.client()
        self.click_screen(cx + round((CLIENT_PANEL[0] + x) * self.scale),
                          cy + round((CLIENT_PANEL[1] + y) * self.scale))

    def click_screen(self, sx, sy):
        """A left click at a point of weston's output, once the program has seen the pointer
        arrive there: a press before that would go to where the pointer was."""
        self.park_pointer()
        arrived = len(POINTER_MOVED.findall(self.log()))
        ox, oy = self.compositor_origin()
        self.session.run(["xdotool", "mousemove", str(ox + sx), str(oy + sy)])
        wait_until(lambda: len(POINTER_MOVED.findall(self.log())) > arrived,
                   "the pointer to reach the window")
        self.session.run(["xdotool", "click", "1"])

    def key(self, *keys):
        self.session.run(["xdotool", "windowfocus", "--sync", self.compositor])
        self.session.run(["xdotool", "key", "--clearmodifiers", *keys])


class SwayZarno(ZarnoProcess):
    """The program as a native Wayland client of sway, started and waited for until sway lists
    its window; settled, also until the window is in the accessibility tree and active."""

    def __init__(self, session, binary, log_path, settle=True):
        super().__init__(session, binary, log_path, session.env)
        with self.killed_on_failure():
            wait_until(self._listed, "the window in sway's tree")
            if settle:
                self.app = wait_until(self._find_application,
                                      "the window in the accessibility tree")
                self.window = wait_until(lambda: self.app.childCount and self.app[0], "the window")
                wait_until(lambda: active(self.window), "the window to be active")

    def _criteria(self):
        return f'[app_id="de.zarno.Zarno" pid={self.process.pid}]'

    def _listed(self):
        def views(node):
            yield node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                yield from views(child)
        tree = json.loads(self.session.run(["swaymsg", "--raw", "-t", "get_tree"]))
        return any(view.get("app_id") == "de.zarno.Zarno" and view.get("pid") == self.process.pid
                   for view in views(tree))

    def close_window(self):
        """sway asks the window to close, as its kill binding does."""
        self.session.run(["swaymsg", self._criteria() + " kill"])

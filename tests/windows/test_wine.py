# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""zarno.exe under Wine, driven from outside as a user would, in Wine's virtual desktop, where
Wine draws the Windows frames itself, as Windows does: the window and its frame, a game by
mouse, the rows as the screen shows them, and the two ways to close it; at 100 % and 150 %.

Wine offers no accessibility bridge to read the window, so what it shows is read from the
screen: a number in a field is known by its pixels, which are those of the number box with the
same caption (the fields and the boxes share their font).

Usage: test_wine.py ZARNO_EXE ARTIFACT_DIR"""

import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
from test_e2e import PLACE, contrast, ink, text_order  # noqa: E402
from wine_session import WineSession  # noqa: E402
from xsession import wait_until  # noqa: E402

EXE = ARTIFACTS = None
DESKTOP = (1600, 1000)  # Wine's virtual desktop
FRAME = (200, 133, 713, 409)  # the outer frame on the desktop, at 100 %
CLIENT_PANEL = (8, 8)  # Panel3's origin in the client area


def ink_mask(image, box, background):
    """The pixels of a region that stand out from its background by 1.5 : 1 or more, cut to
    their bounding box, as a tuple of rows of booleans (None where there are none)."""
    x0, y0, x1, y1 = box
    rows = [[contrast(image.getpixel((x, y)), background) >= 1.5 for x in range(x0, x1)]
            for y in range(y0, y1)]
    used_rows = [i for i, row in enumerate(rows) if any(row)]
    used_columns = [j for j in range(x1 - x0) if any(row[j] for row in rows)]
    if not used_rows:
        return None
    return tuple(tuple(rows[i][used_columns[0]:used_columns[-1] + 1])
                 for i in range(used_rows[0], used_rows[-1] + 1))


def glyphs(mask):
    """The glyphs of a mask from ink_mask, left to right: the runs of columns with ink, each
    cut to its own bounding box."""
    columns = [any(row[j] for row in mask) for j in range(len(mask[0]))]
    runs, start = [], None
    for j, used in enumerate(columns + [False]):
        if used and start is None:
            start = j
        elif not used and start is not None:
            runs.append((start, j))
            start = None
    shapes = []
    for a, b in runs:
        rows = [tuple(row[a:b]) for row in mask]
        used = [i for i, row in enumerate(rows) if any(row)]
        shapes.append(tuple(rows[used[0]:used[-1] + 1]))
    return shapes


class WineZarno:
    """zarno.exe started in the session's virtual desktop; the X server sees that desktop as
    one window, in which Wine draws the program's framed window."""

    def __init__(self, session, scale, log_path):
        from PIL import ImageGrab
        self.session, self.scale = session, scale
        self.grab = lambda: ImageGrab.grab(
            bbox=self.desktop_box(), xdisplay=session.env["DISPLAY"]).convert("RGB")
        with open(log_path, "w") as log:
            self.process = subprocess.Popen(["wine", EXE], env=session.env,
                                            stdout=log, stderr=subprocess.STDOUT)
        wait_until(self._desktop_window, "Wine's desktop")

    def _desktop_window(self):
        found = subprocess.run(["xdotool", "search", "--name", "^Default - Wine desktop$"],
                               env=self.session.env, capture_output=True, text=True).stdout.split()
        self.desktop = found[0] if found else None
        return self.desktop

    def desktop_box(self):
        out = self.session.x.run(["xwininfo", "-id", self.desktop])
        field = lambda label: int(out.split(label + ":")[1].split()[0])
        x, y = field("Absolute upper-left X"), field("Absolute upper-left Y")
        return (x, y, x + field("Width"), y + field("Height"))

    def frame(self, image=None):
        """The window with its frame, as Wine draws it on the desktop (a new grab unless image
        is given): x, y, width, height. The desktop is one colour (Wine's, no wallpaper), as
        its corner shows it."""
        from PIL import Image, ImageChops
        image = image or self.grab()
        empty = Image.new("RGB", image.size, image.getpixel((0, 0)))
        box = ImageChops.difference(image, empty).getbbox()
        return (box[0], box[1], box[2] - box[0], box[3] - box[1]) if box else None

    def expected_frame(self):
        return tuple(round(v * self.scale) for v in FRAME)

    def framed(self):
        frame = self.frame()
        return frame and all(abs(a - b) <= (0 if self.scale == 1 else 2)
                             for a, b in zip(frame, self.expected_frame()))

    def find_client(self, image):
        """The client area's origin on the desktop. Panel1, at 8, 8 in the client area, is
        raised: its top edge is a line of the theme's light colour, 681 pixels long, the only
        line of that length in the window."""
        frame = self.frame(image)  # in the same picture: the window may have changed since
        if frame is None:
            return None
        fx, fy, fw, fh = frame
        length = round(681 * self.scale)
        for y in range(fy, fy + fh):
            run_start, run_colour = fx, image.getpixel((fx, y))
            for x in range(fx + 1, fx + fw + 1):
                colour = image.getpixel((x, y)) if x < fx + fw else None
                if colour != run_colour:
                    if abs((x - run_start) - length) <= 1:
                        return (run_start - round(CLIENT_PANEL[0] * self.scale),
                                y - round(CLIENT_PANEL[1] * self.scale))
                    run_start, run_colour = x, colour
        return None

    def to_desktop(self, x, y):
        """A point of Panel3 (the control table's coordinates) on the desktop."""
        cx, cy = self.client
        return (cx + round((CLIENT_PANEL[0] + x) * self.scale),
                cy + round((CLIENT_PANEL[1] + y) * self.scale))

    def region(self, x, y, w, h):
        left, top = self.to_desktop(x, y)
        return (left, top, left + round(w * self.scale), top + round(h * self.scale))

    def click_desktop(self, x, y):
        dx, dy, _, _ = self.desktop_box()
        self.session.x.run(["xdotool", "mousemove", str(dx + x), str(dy + y), "click", "1"])

    def click(self, role, name):
        x, y, w, h = PLACE[(role, name)]
        self.click_desktop(*self.to_desktop(x + w // 2, y + h // 2))

    def key(self, *keys):
        self.session.x.run(["xdotool", "windowfocus", "--sync", self.desktop])
        self.session.x.run(["xdotool", "key", "--clearmodifiers", *keys])

    def wait_exit(self):
        try:
            return self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            return None

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


class WineTestCase(unittest.TestCase):
    scale = 1
    session = None

    @classmethod
    def setUpClass(cls):
        cls.session = WineSession(DESKTOP[0] + 64, DESKTOP[1] + 64).start()
        cls.session.virtual_desktop(*DESKTOP)
        cls.session.set_value(r"HKCU\Control Panel\Desktop", "LogPixels", "REG_DWORD",
                              round(96 * cls.scale))

    @classmethod
    def tearDownClass(cls):
        cls.session.stop()

    def setUp(self):
        log = os.path.join(ARTIFACTS, f"{self.id().split('.', 1)[1]}.log")
        self.zarno = WineZarno(self.session, self.scale, log)
        self.addCleanup(self.zarno.kill)
        wait_until(self.zarno.framed, lambda: f"the frame {self.zarno.expected_frame()}, "
                   f"not {self.zarno.frame()}")
        self.start = self.zarno.grab()
        self.zarno.client = self.zarno.find_client(self.start)
        self.assertIsNotNone(self.zarno.client, "Panel1's top edge")
        self.start.save(os.path.join(ARTIFACTS, f"wine-{self.scale}-start.png"))

    # --- what the screen shows ---------------------------------------------------------

    def box_region(self, n, part):
        """The inside of box n's indicator, or its caption (the Windows style's metrics)."""
        x, y, _, _ = PLACE[("check box", str(n))]
        return self.zarno.region(x + 3, y + 5, 7, 7) if part == "indicator" \
            else self.zarno.region(x + 17, y, 16, 17)

    def ticked(self, image):
        """The boxes with a mark in their indicator."""
        return [n for n in range(1, 50) if ink(image, self.box_region(n, "indicator"))[1] >= 2]

    def greyed(self, image):
        """The boxes whose number is drawn greyed, as a locked grid draws the unticked ones:
        its strongest ink well below the contrast it had at the start. (The ticked ones keep
        their text colour; the classic style etches every disabled caption with a light
        shadow, so their pixels change too.)"""
        return [n for n in range(1, 50)
                if ink(image, self.box_region(n, "caption"))[1]
                < 0.6 * ink(self.start, self.box_region(n, "caption"))[1]]

    def shapes(self):
        """What each number and digit looks like as the boxes show it at the start: the
        numbers 1 to 49 from their boxes, each digit alone (0 from box 10, cut after its 1)."""
        def mask_of(n):
            box = self.box_region(n, "caption")
            return ink_mask(self.start, box, ink(self.start, box)[0])
        numbers = {mask_of(n): str(n) for n in range(1, 50)}
        digits = {glyphs(mask_of(n))[0]: str(n) for n in range(1, 10)}
        ten, one = mask_of(10), mask_of(1)
        digits[glyphs(tuple(row[len(one[0]):] for row in ten))[0]] = "0"
        return numbers, digits

    def row(self, image, label):
        """The six numbers of a row, read by their pixels: a number as a whole, else digit by
        digit (a number can stand at another fraction of a pixel in a field than in its box);
        "" for an empty field, "?" for pixels that are no digit's."""
        numbers, digits = self.shapes()
        texts = []
        for i in range(1, 7):
            x, y, w, h = PLACE[("label", f"{label} Zahl {i}")]
            box = self.zarno.region(x + 3, y + 3, w - 6, h - 6)
            mask = ink_mask(image, box, ink(image, box)[0])
            texts.append("" if mask is None else numbers.get(mask) or
                         "".join(digits.get(glyph, "?") for glyph in glyphs(mask)))
        return texts

    def row_contrast(self, image, label):
        ratios = []
        for i in range(1, 7):
            x, y, w, h = PLACE[("label", f"{label} Zahl {i}")]
            _, ratio = ink(image, self.zarno.region(x + 3, y + 3, w - 6, h - 6))
            ratios.append(ratio)
        return min(ratios)


class Playing(WineTestCase):
    def test_a_game(self):
        z = self.zarno
        self.assertEqual(self.row(self.start, "Ausgewählt:"), [""] * 6)
        for n in (3, 11, 19, 27, 35):
            z.click("check box", str(n))
        wait_until(lambda: self.ticked(z.grab()) == [3, 11, 19, 27, 35], "five boxes ticked")
        self.assertEqual(self.greyed(z.grab()), [])
        z.click("check box", "35")  # the sixth click clears a box, and locks the grid
        locked = [n for n in range(1, 50) if n not in (3, 11, 19, 27)]  # not the ticked ones
        wait_until(lambda: self.greyed(z.grab()) == locked,
                   lambda: f"the lock: greyed {self.greyed(z.grab())}")
        z.click("check box", "44")  # locked: no change
        z.click("push button", "Abschicken")
        wait_until(lambda: self.row(z.grab(), "Ausgewählt:") == ["0", "0", "11", "19", "27",
                                                                "3"],
                   lambda: f"the picks, not {self.row(z.grab(), 'Ausgewählt:')}")
        self.assertEqual(self.ticked(z.grab()), [3, 11, 19, 27])

        previous = None
        for draw in range(3):
            z.click("push button", "Zahlen ziehen")
            row = wait_until(lambda: (r := self.row(z.grab(), "Gewinnzahlen:")) != [""] * 6
                             and r != previous and "?" not in r and r, "a draw")
            numbers = [int(t) for t in row]
            self.assertEqual(len(set(numbers)), 6)
            self.assertTrue(all(1 <= n <= 49 for n in numbers))
            self.assertEqual(row, text_order(numbers))
            previous = row
        played = z.grab()
        played.save(os.path.join(ARTIFACTS, f"wine-{self.scale}-played.png"))
        # The rows read as on Linux: at 7 : 1 or more.
        for label in ("Ausgewählt:", "Gewinnzahlen:"):
            self.assertGreaterEqual(self.row_contrast(played, label), 7.0, label)

    def test_alt_c(self):
        self.zarno.key("alt+c")
        self.assertEqual(self.zarno.wait_exit(), 0)

    def test_close_button(self):
        self.zarno.click("push button", "Schließen")
        self.assertEqual(self.zarno.wait_exit(), 0)

    def test_frame_close_button(self):
        """The frame's close button, at the right end of the title bar that Wine draws."""
        fx, fy, fw, _ = self.zarno.frame()
        _, cy = self.zarno.client
        self.zarno.click_desktop(fx + fw - round(14 * self.scale), (fy + cy) // 2)
        self.assertEqual(self.zarno.wait_exit(), 0)


class PlayingAt150(Playing):
    """At 150 % (Wine's LogPixels 144) the whole window scales: frame, controls and text."""
    scale = 1.5


def main():
    global EXE, ARTIFACTS
    EXE, ARTIFACTS = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(ARTIFACTS, exist_ok=True)
    suite = unittest.defaultTestLoader.loadTestsFromModule(sys.modules[__name__])
    return 0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())

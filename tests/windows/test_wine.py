# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""zarno.exe under Wine, driven from outside as a user would, in Wine's virtual desktop, where
Wine draws the Windows frames itself, as Windows does: the window and its frame, a game by
mouse, the rows as the screen shows them, and the two ways to close it, at 100 % and 150 %;
every caption whole at each scaling Windows offers, with and without "MS Sans Serif"; and the
window in a high-contrast scheme. The prefix has Windows' fonts and none of the host's
(wine_session.py), so the fonts are those a Windows user has.

Wine offers no accessibility bridge to read the window, so what it shows is read from the
screen: a number in a field is known by its pixels, which are those of the number box with the
same caption (the fields and the boxes share their font).

Usage: test_wine.py ZARNO_EXE ARTIFACT_DIR [TEST …]
       TEST: a class (Playing) or one of its tests (Playing.test_alt_c); all where none is given"""

import os
import subprocess
import sys
import unittest

from zarno_testing.session import DEADLINE, ends_with_test, wait_until
from zarno_testing.window import (BUTTON, PLACE, TABLE, caption_of_box, contrast, field_inside,
                                  indicator_inside, ink, pixels, text_order)
from zarno_testing.wine_session import WineSession

EXE = ARTIFACTS = None
DESKTOP = (1600, 1000)  # Wine's virtual desktop
FRAME = (200, 133, 713, 409)  # the outer frame on the desktop, at 100 %
CLIENT_PANEL = (8, 8)  # Panel3's origin in the client area
RADIO_ITEMS = {"einmal ziehen": (392, 226, 281, 17), "ziehen bis 4er": (392, 252, 281, 17)}
INDICATOR = 13  # a check box's or radio item's indicator, left of its caption

# A black high-contrast scheme, as Windows sets it in the registry's system colours: white text
# on black, bevels in white, a cyan selection and green for disabled text. Wine's desktop keeps
# its own colour, so that the window's edge shows against it.
HIGH_CONTRAST = {
    "Window": (0, 0, 0), "WindowText": (255, 255, 255), "WindowFrame": (255, 255, 255),
    "ButtonFace": (0, 0, 0), "ButtonText": (255, 255, 255), "ButtonHilight": (255, 255, 255),
    "ButtonLight": (255, 255, 255), "ButtonShadow": (255, 255, 255),
    "ButtonDkShadow": (128, 128, 128), "ButtonAlternateFace": (0, 0, 0),
    "GrayText": (63, 242, 65), "Hilight": (26, 235, 255), "HilightText": (0, 0, 0),
    "HotTrackingColor": (255, 255, 0), "MenuHilight": (26, 235, 255), "MenuBar": (0, 0, 0),
    "Menu": (0, 0, 0), "MenuText": (255, 255, 255), "InfoWindow": (0, 0, 0),
    "InfoText": (255, 255, 255), "ActiveTitle": (0, 0, 128), "TitleText": (255, 255, 255),
    "InactiveTitle": (0, 128, 0), "InactiveTitleText": (255, 255, 255),
    "ActiveBorder": (255, 255, 0), "InactiveBorder": (255, 255, 0), "AppWorkSpace": (0, 0, 0),
    "Scrollbar": (0, 0, 0)}


def caption_areas(with_fields):
    """Where each caption may draw, in Panel3's coordinates, and the sides on which a caption
    cut off would reach the area's edge: the whole control but a check box's or radio item's
    indicator (the caption starts at the left, so a cut one reaches the right edge), a row's
    label whole, a button inside its bevel and a field inside its frame (both centred: cut, they
    reach both sides). Top and bottom always: a font too tall is cut there."""
    areas = []
    for role, name, (x, y, w, h), _ in TABLE:
        if role == "check box":
            areas.append((name, (x + INDICATOR, y, w - INDICATOR, h), "rtb"))
        elif role == BUTTON:
            areas.append((name, (x + 3, y + 3, w - 6, h - 6), "lrtb"))
        elif role == "label" and " Zahl " in name:
            if with_fields:
                areas.append((name, (x + 2, y + 2, w - 4, h - 4), "lrtb"))
        elif role == "label":
            # A descender (the g of "Ausgewählt:") may end on the label's last row.
            areas.append((name, (x, y, w, h), "rt" if "g" in name else "rtb"))
    for name, (x, y, w, h) in RADIO_ITEMS.items():
        areas.append((name, (x + INDICATOR, y, w - INDICATOR, h), "rtb"))
    return areas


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
            self.process = subprocess.Popen(["wine", EXE], preexec_fn=ends_with_test(),
                                            env=session.env,
                                            stdout=log, stderr=subprocess.STDOUT)
        # Wine's first start in a prefix, beside another Wine test on two busy cores, has taken
        # longer than a minute.
        wait_until(self._desktop_window, "Wine's desktop", timeout=3 * DEADLINE)

    def _desktop_window(self):
        # The one shown: the desktop of a program that has just ended may still be there.
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                "^Default - Wine desktop$"],
                               env=self.session.env, capture_output=True, text=True).stdout.split()
        self.desktop = found[0] if found else None
        return self.desktop

    def desktop_box(self):
        """Where Wine's desktop window is now. It is found anew each time: on a busy machine
        Wine has made the desktop window anew under the test, and the one found before was
        gone."""
        def box():
            if not self._desktop_window():
                return None
            info = subprocess.run(["xwininfo", "-id", self.desktop], env=self.session.env,
                                  capture_output=True, text=True)
            if info.returncode != 0:
                return None
            field = lambda label: int(info.stdout.split(label + ":")[1].split()[0])
            x, y = field("Absolute upper-left X"), field("Absolute upper-left Y")
            return (x, y, x + field("Width"), y + field("Height"))
        return wait_until(box, "Wine's desktop window")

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
        wait_until(self._desktop_window, "Wine's desktop")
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
    ms_sans_serif = True  # the prefix has Windows' "MS Sans Serif"
    colours = {}  # system colours set in the registry, as a colour scheme sets them
    session = None

    @classmethod
    def desktop(cls):
        """Wine's virtual desktop, large enough for the window at its place at every scale."""
        return DESKTOP if cls.scale <= 1.5 else (1920, 1200)

    @classmethod
    def setUpClass(cls):
        width, height = cls.desktop()
        cls.session = WineSession(width + 64, height + 64, cls.ms_sans_serif).start()
        cls.session.virtual_desktop(width, height)
        cls.session.set_value(r"HKCU\Control Panel\Desktop", "LogPixels", "REG_DWORD",
                              round(96 * cls.scale))
        for name, (r, g, b) in cls.colours.items():
            cls.session.set_value(r"HKCU\Control Panel\Colors", name, "REG_SZ", f"{r} {g} {b}")

    @classmethod
    def tearDownClass(cls):
        cls.session.stop()

    def setUp(self):
        log = os.path.join(ARTIFACTS, f"{self.id().split('.', 1)[1]}.log")
        self.zarno = WineZarno(self.session, self.scale, log)
        self.addCleanup(self.zarno.kill)
        wait_until(self.zarno.framed, lambda: f"the frame {self.zarno.expected_frame()}, "
                   f"not {self.zarno.frame()}")

        # The frame may be on the screen before the client is painted in it (seen on a busy
        # machine at 200 %): a picture is taken until Panel1's edge is in it.
        def painted():
            self.start = self.zarno.grab()
            self.zarno.client = self.zarno.find_client(self.start)
            return self.zarno.client is not None
        wait_until(painted, "Panel1's top edge in the window")
        self.start.save(os.path.join(ARTIFACTS, f"wine-{self.label()}-start.png"))

    @classmethod
    def label(cls):
        """The session's name in the artifacts' names."""
        return f"{cls.scale}" + ("" if cls.ms_sans_serif else "-no-ms-sans-serif") + \
            ("-colours" if cls.colours else "")

    # --- what the screen shows ---------------------------------------------------------

    def box_region(self, n, part):
        """The inside of box n's indicator, or its caption."""
        return self.zarno.region(*(indicator_inside(n) if part == "indicator"
                                   else caption_of_box(n)))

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
            box = self.zarno.region(*field_inside(f"{label} Zahl {i}"))
            mask = ink_mask(image, box, ink(image, box)[0])
            texts.append("" if mask is None else numbers.get(mask) or
                         "".join(digits.get(glyph, "?") for glyph in glyphs(mask)))
        return texts

    def row_contrast(self, image, label):
        ratios = []
        for i in range(1, 7):
            _, ratio = ink(image, self.zarno.region(*field_inside(f"{label} Zahl {i}")))
            ratios.append(ratio)
        return min(ratios)


    def cut(self, image, areas):
        """The captions, of those in areas, whose ink reaches their area's edge on a side where
        a cut caption would, or that show no ink at all: a caption drawn whole leaves the
        outermost pixels clear. Ink is what stands out from the area's background by 1.5 : 1,
        as a glyph's core and its anti-aliased edge do."""
        cut = []
        for name, place, sides in areas:
            left, top, right, bottom = self.zarno.region(*place)
            background, _ = ink(image, (left, top, right, bottom))
            inked = [(x, y) for y in range(top, bottom) for x in range(left, right)
                     if contrast(image.getpixel((x, y)), background) >= 1.5]
            if not inked:
                cut.append(f"{name}: no caption")
                continue
            xs, ys = [x for x, _ in inked], [y for _, y in inked]
            reached = [side for side, touches in (("l", min(xs) == left),
                                                  ("r", max(xs) == right - 1),
                                                  ("t", min(ys) == top),
                                                  ("b", max(ys) == bottom - 1))
                       if side in sides and touches]
            if reached:
                cut.append(f"{name}: ink at the {'/'.join(reached)} edge of "
                           f"{(left, top, right - left, bottom - top)}")
        return cut

    def group_title_cut(self, image):
        """Whether the group's title is cut: no ink above the frame's top line (the first row
        that runs across most of the group's left half, where the title stands), or ink in the
        group's top row. (Its right edge is the panel's.)"""
        x, y, w, h = PLACE[("panel", "Einstellung")]
        left, top, right, bottom = self.zarno.region(x + 2, y, w // 2, h)
        background, _ = ink(image, (left, top, right, bottom))
        rows = [[x for x in range(left, right)
                 if contrast(image.getpixel((x, y)), background) >= 1.5]
                for y in range(top, bottom)]
        line = next(i for i, row in enumerate(rows) if len(row) > (right - left) // 2)
        return not any(rows[:line]) or bool(rows[0])

    def play_for_captions(self):
        """A game that fills the rows, with the widest numbers picked, and three draws: for
        each draw, the picture and what each field shows."""
        z = self.zarno
        picks = [48, 40, 44, 38, 28, 49]
        for n in picks:
            z.click("check box", str(n))
        wait_until(lambda: self.ticked(z.grab()) == sorted(picks), "six boxes ticked")
        z.click("push button", "Abschicken")
        wait_until(lambda: self.row(z.grab(), "Ausgewählt:") == text_order(picks),
                   lambda: f"the picks, not {self.row(z.grab(), 'Ausgewählt:')}")
        previous, shown = None, []
        for draw in range(3):
            z.click("push button", "Zahlen ziehen")

            def drawn():
                image = z.grab()
                row = self.row(image, "Gewinnzahlen:")
                return row != [""] * 6 and row != previous and "?" not in row and (image, row)
            image, previous = wait_until(drawn, "a draw")
            texts = {f"Ausgewählt: Zahl {i + 1}": t for i, t in enumerate(text_order(picks))}
            texts.update({f"Gewinnzahlen: Zahl {i + 1}": t for i, t in enumerate(previous)})
            shown.append((image, texts))
        return shown

    def ink_width(self, image, place):
        """From the first to the last column of a region with ink; 0 where it has none."""
        box = self.zarno.region(*place)
        mask = ink_mask(image, box, ink(image, box)[0])
        return len(mask[0]) if mask else 0

    def narrowed(self, image, shown):
        """The numbers, of those shown ({place: number text}), whose ink is narrower than that
        of their digits side by side, less a pixel, each digit as wide as box 1 to 9 shows it
        at the start: a digit cut off inside its control, as a bitmap font drawn at a scale it
        lacks cuts it. A 0 counts as nothing (it has no box of its own)."""
        def caption(n):  # where a box's number stands, clear of its indicator
            x, y, w, h = PLACE[("check box", str(n))]
            return (x + 15, y, w - 15, h)
        digit = {str(d): self.ink_width(self.start, caption(d)) for d in range(1, 10)}
        digit["0"] = 0
        narrow = []
        for place, text in shown.items():
            needed = sum(digit[d] for d in text) - 1
            width = self.ink_width(image, place)
            if width < needed:
                narrow.append(f"{text}: {width} pixels wide, its digits {needed + 1}")
        return narrow


class CaptionsWhole:
    """Every caption of the window whole, at the start and with both rows filled: the 49
    numbers, the buttons, the labels, the group and its items, the twelve fields; and every
    number as wide as its digits."""

    def test_no_caption_is_cut(self):
        self.assertEqual(self.cut(self.start, caption_areas(with_fields=False)), [])
        self.assertFalse(self.group_title_cut(self.start), "the group's title")
        boxes = {}
        for n in range(10, 50):
            x, y, w, h = PLACE[("check box", str(n))]
            boxes[(x + 15, y, w - 15, h)] = str(n)
        self.assertEqual(self.narrowed(self.start, boxes), [])
        for i, (image, texts) in enumerate(self.play_for_captions()):
            image.save(os.path.join(ARTIFACTS, f"wine-{self.label()}-captions-{i}.png"))
            self.assertEqual(self.cut(image, caption_areas(with_fields=True)), [], f"draw {i}")
            fields = {}
            for name, text in texts.items():
                fields[field_inside(name)] = text
            self.assertEqual(self.narrowed(image, fields), [], f"draw {i}")


class Playing(CaptionsWhole, WineTestCase):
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
        played.save(os.path.join(ARTIFACTS, f"wine-{self.label()}-played.png"))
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


class CaptionsAt125(CaptionsWhole, WineTestCase):
    scale = 1.25


class CaptionsAt175(CaptionsWhole, WineTestCase):
    scale = 1.75


class CaptionsAt200(CaptionsWhole, WineTestCase):
    scale = 2


class NoMsSansSerif(CaptionsWhole, WineTestCase):
    """On a Windows that lacks "MS Sans Serif"."""
    ms_sans_serif = False


class NoMsSansSerifAt150(NoMsSansSerif):
    scale = 1.5


class HighContrast(WineTestCase):
    """The window in a black high-contrast scheme: every caption at 4.5 : 1 or more against
    its background, every outline and the focus ring at 3 : 1, and the disabled button told
    apart from the enabled ones."""
    colours = HIGH_CONTRAST

    def outline_weakest_side(self, image, place, round_):
        """How the least distinct side of an outline stands out: at the middle and quarters of
        each side (only the middle for a round one), the strongest of the two outermost pixels
        inside against the pixel two pixels outside."""
        left, top, right, bottom = self.zarno.region(*place)
        out = depth = round(2 * self.scale)
        weakest = 21.0
        for at in ((0.5,) if round_ else (0.25, 0.5, 0.75)):
            x, y = left + int((right - left) * at), top + int((bottom - top) * at)
            for (ex, ey), (dx, dy) in (((x, top), (0, 1)), ((x, bottom - 1), (0, -1)),
                                       ((left, y), (1, 0)), ((right - 1, y), (-1, 0))):
                outside = image.getpixel((ex - dx * out, ey - dy * out))
                weakest = min(weakest, max(contrast(image.getpixel((ex + dx * d, ey + dy * d)),
                                                    outside) for d in range(depth)))
        return weakest

    def test_captions_outlines_and_focus_stand_out(self):
        image = self.start
        captions = {name: ink(image, self.zarno.region(*place))[1]
                    for name, place, _ in caption_areas(with_fields=False)}
        x, y, w, _ = PLACE[("panel", "Einstellung")]
        captions["Einstellung"] = ink(image, self.zarno.region(x + 4, y, w - 8, 8))[1]
        weak = {name: round(ratio, 2) for name, ratio in captions.items() if ratio < 4.5}
        self.assertEqual(weak, {}, "captions under 4.5 : 1")

        outlines = {}
        for n in (2, 17, 49):  # box 1 has the focus ring around it
            bx, by, _, _ = PLACE[("check box", str(n))]
            outlines[str(n)] = self.outline_weakest_side(image, (bx, by + 2, 13, 13), False)
        for name in ("Abschicken", "Schließen"):
            outlines[name] = self.outline_weakest_side(image, PLACE[(BUTTON, name)], False)
        for name, (rx, ry, _, _) in RADIO_ITEMS.items():
            outlines[name] = self.outline_weakest_side(image, (rx, ry + 2, 12, 12), True)
        weak = {name: round(ratio, 2) for name, ratio in outlines.items() if ratio < 3}
        self.assertEqual(weak, {}, "outlines under 3 : 1")

        # The focus moved from box 1 to box 2 by an arrow key: the ring around box 1 is the
        # pixels there that change by 3 : 1, at least a two-pixel line around the box.
        bx, by, bw, bh = PLACE[("check box", "1")]
        grown = self.zarno.region(bx - 4, by - 4, bw + 8, bh + 8)
        s = self.scale

        def ring():
            now = self.zarno.grab()
            return sum(contrast(image.getpixel((x, y)), now.getpixel((x, y))) >= 3
                       for y in range(grown[1], grown[3]) for x in range(grown[0], grown[2]))
        needed = round(bw * s) * round(bh * s) - round((bw - 4) * s) * round((bh - 4) * s)
        self.zarno.key("Right")
        wait_until(lambda: ring() >= needed,
                   lambda: f"a focus ring of {needed} pixels at 3 : 1 around box 1, "
                           f"not {ring()}")

    def test_disabled_button_told_apart(self):
        """"Zahlen ziehen", disabled until the picks are submitted, in another colour than the
        enabled buttons' captions, and with no copy of their colour around it."""
        def caption(name):
            x, y, w, h = PLACE[(BUTTON, name)]
            box = self.zarno.region(x + 3, y + 3, w - 6, h - 6)
            found = pixels(self.start, box)
            background = max(set(found), key=found.count)
            return background, max(found, key=lambda p: contrast(p, background)), found
        background, enabled, _ = caption("Abschicken")
        _, disabled, disabled_caption = caption("Zahlen ziehen")
        self.assertGreaterEqual(contrast(enabled, disabled), 1.5,
                                f"disabled {disabled}, enabled {enabled}")
        self.assertEqual([p for p in disabled_caption if contrast(p, enabled) < 1.2], [],
                         "the enabled colour in the disabled caption")
        self.assertGreaterEqual(contrast(disabled, background), 4.5)


def main():
    global EXE, ARTIFACTS
    EXE, ARTIFACTS = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(ARTIFACTS, exist_ok=True)
    module = sys.modules[__name__]
    loader = unittest.defaultTestLoader
    suite = loader.loadTestsFromNames(sys.argv[3:], module) if sys.argv[3:] \
        else loader.loadTestsFromModule(module)
    return 0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())

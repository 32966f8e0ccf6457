# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""End-to-end tests of the built zarno binary in a private X session with a window manager.

Usage: test_e2e.py ZARNO_BINARY ARTIFACT_DIR
Starts Xvfb, a session bus with the accessibility bus and openbox, runs the tests, saves a
screenshot and the log to ARTIFACT_DIR, and ends every process it started."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import sys
import unittest

import pyatspi

from zarno_testing.session import DEADLINE, ends_with_test, run_suite, wait_until
from zarno_testing.window import (BUTTON, CAPTIONS_AT_START, FIELDS, PLACE, TABLE,
                                  caption_of_box, centre, contrast, field_inside,
                                  indicator_inside, ink, luminance, pixels, text_order)
from zarno_testing.zarno_window import ZarnoWindow

BINARY = None
ARTIFACTS = None
SESSION = None

WINDOW_ROLES = {"frame", "window", "dialog", "alert"}


class ZarnoTestCase(unittest.TestCase):
    scale = None
    environment = None

    def setUp(self):
        from zarno_testing.zarno_window import ZarnoWindow
        self.window = ZarnoWindow(SESSION, BINARY, self.program_log(), self.scale,
                                  self.environment)
        self.window.activate()

    def program_log(self):
        """Where the program's standard error is kept for this test."""
        return os.path.join(ARTIFACTS, self.id().split(".", 1)[1] + ".stderr.log")

    def tearDown(self):
        self.window.kill()
        said = self.window.log()
        # A sanitizer report in what the program said fails the test; the log can be long
        # (the Wayland client's protocol log goes there too), so it is named, not printed.
        for marker in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"):
            self.assertFalse(marker in said, f"{marker}: see {self.window.log_path}")

    def click_box(self, n):
        self.window.click(*centre("check box", str(n)))

    def click_button(self, name):
        self.window.click(*centre(BUTTON, name))

    def wait(self, condition, what):
        return wait_until(condition, what)

    def region(self, x, y, w, h):
        """A rectangle of Panel3 as a box of the framed window's screenshot."""
        fx, fy, _, _ = self.window.frame()
        s = self.window.scale
        sx, sy = self.window.to_screen(x, y)
        return (sx - fx, sy - fy, sx - fx + round(w * s), sy - fy + round(h * s))

    def drawn_shot(self, path, inked):
        """A screenshot of the framed window once each rectangle of Panel3 in inked shows
        something drawn on its background: the accessibility tree may tell of a change before
        the window has painted it."""
        def shot():
            image = self.window.screenshot(path).convert("RGB")
            return all(ink(image, self.region(*r))[1] >= 1.5 for r in inked) and image
        return self.wait(shot, f"the window to draw what {os.path.basename(path)} shows")

    def play_through_actions(self):
        """A game through AT-SPI's actions alone: every change of a box counts, whatever
        route it took, and the sixth locks the grid against every route."""
        w = self.window
        for n in (3, 11, 19, 27, 35):
            self.assertTrue(w.act("check box", str(n), "Toggle"), f"box {n} offers Toggle")
        self.wait(lambda: w.checked() == [3, 11, 19, 27, 35], "five boxes ticked by actions")
        self.assertEqual(w.enabled_boxes(), 49)
        self.assertTrue(w.act("check box", "44", "Toggle"))
        self.wait(lambda: w.enabled_boxes() == 0, "the lock after the sixth action")
        for n in (1, 3, 44, 49):
            self.assertNotIn("Toggle", w.every_action("check box", str(n)))
        self.assertTrue(w.act(BUTTON, "Abschicken", "Press"))
        self.wait(lambda: w.row("Ausgewählt:") == ["11", "19", "27", "3", "35", "44"],
                  "the picks row")
        self.assertEqual(w.checked(), [3, 11, 19, 27, 35, 44])
        self.assertEqual(w.enabled_boxes(), 0)

    def assert_layout(self):
        w, s = self.window, self.window.scale
        # Scaled, a frame of odd pixels leaves the client a fraction of a pixel to round.
        tolerance = 0 if s == 1 else 1
        self.assertTrue(w.fitted(), f"frame {w.frame()} at scale {s}")
        cx, cy, _, _ = w.client()
        # Qt reports extents in its own, unscaled pixels: the client's origin in those.
        ox, oy = round(cx / s), round(cy / s)
        read = w.controls()
        controls = {(c.role, c.name): c for c in read}
        for role, name, (px, py, pw, ph), enabled in TABLE:
            with self.subTest(control=name, scale=s):
                c = controls[(role, name)]
                ex, ey, ew, eh = c.extents
                self.assertLessEqual(abs(ex - ox - (8 + px)), tolerance)
                self.assertLessEqual(abs(ey - oy - (8 + py)), tolerance)
                self.assertEqual(eh, ph)
                if role == "check box":  # a box reports only the part that takes clicks
                    self.assertLessEqual(ew, pw)
                else:
                    self.assertEqual(ew, pw)
                self.assertEqual(c.enabled, enabled)
                if role == "check box":
                    self.assertFalse(c.checked)
                if " Zahl " in name:
                    self.assertEqual(c.text, "")
        # One window, "Zarno"; the two panels are panes within it, not windows of their own.
        tree = w.tree()
        self.assertEqual([(d, r, n) for d, r, n in tree if r in WINDOW_ROLES],
                         [(0, "frame", "Zarno")])
        panels = [c.extents for c in read if c.role == "panel" and c.extents[2:] == (681, 353)]
        self.assertEqual(len(panels), 2)  # Panel1 and Panel3
        for fx, fy, fw, fh in panels:
            self.assertLessEqual(abs(fx - ox - 8), tolerance)
            self.assertLessEqual(abs(fy - oy - 8), tolerance)
        # The fields are text to read, not to type into or focus, each labelled by its row.
        for c in read:
            if " Zahl " in c.name:
                with self.subTest(field=c.name):
                    self.assertEqual((c.enabled, c.editable, c.focusable, c.read_only),
                                     (False, False, False, True))
                    label = c.name.split(" ")[0]
                    self.assertEqual(c.relations.get(pyatspi.RELATION_LABELLED_BY), [label])
        for label in ("Ausgewählt:", "Gewinnzahlen:"):
            self.assertEqual(controls[("label", label)].relations.get(pyatspi.RELATION_LABEL_FOR),
                             sorted(f"{label} Zahl {i}" for i in range(1, 7)))
        self.assertTrue(controls[("radio button", "einmal ziehen")].checked)
        self.assertFalse(controls[("radio button", "ziehen bis 4er")].checked)
        # The sorted lists are nobody's business: nothing of them is in the tree.
        roles = {c.role for c in controls.values()}
        self.assertFalse(roles & {"list", "list box", "list item", "table"})

    def assert_nothing_clipped(self, tag):
        """No caption runs into the right edge of a control without a border. (Descenders may
        touch the bottom edge unclipped; the height is checked from the font in process.)"""
        image = self.drawn_shot(os.path.join(ARTIFACTS, f"start-{tag}.png"),
                                CAPTIONS_AT_START).convert("L")
        fx, fy, _, _ = self.window.frame()
        s = self.window.scale
        checked = 0
        for role, name, (px, py, pw, ph), _ in TABLE:
            if role not in ("check box", "label") or " Zahl " in name or name == "1":
                continue  # captions without a border only; box 1 has the focus frame
            sx, sy = self.window.to_screen(px, py)
            right = sx - fx + round(pw * s) - 1
            column = [image.getpixel((right, sy - fy + j)) for j in range(round(ph * s))]
            with self.subTest(control=name, scale=s):
                self.assertGreater(min(column), 100, "ink at the right edge")
            checked += 1
        self.assertEqual(checked, 48 + 2)


class StartUp(ZarnoTestCase):
    def test_window_as_the_table_lays_it_out(self):
        self.assertEqual(self.window.title(), "Zarno")
        # The desktop entry names the window's class, so that a desktop matches the two.
        wm_class = self.window.session.run(["xprop", "-id", self.window.window, "WM_CLASS"])
        entry = os.path.join(os.path.dirname(__file__), "../../desktop/de.zarno.Zarno.desktop.in")
        with open(entry) as text:
            startup_class = re.search(r"^StartupWMClass=(.*)$", text.read(), re.M).group(1)
        self.assertEqual(re.findall(r'"([^"]*)"', wm_class)[-1], startup_class)
        self.assertEqual(self.window.frame(), (200, 133, 713, 409))
        self.assert_layout()
        self.assert_nothing_clipped("1")


class StartUpAt1_5(ZarnoTestCase):
    scale = 1.5

    def test_scaled_window(self):
        self.assert_layout()
        self.assert_nothing_clipped("1.5")
        self.assert_clicks_land_where_scaled()

    def assert_clicks_land_where_scaled(self):
        """Clicks at the scaled places of the table hit the controls it names there."""
        for n in (1, 25, 49):
            self.click_box(n)
        self.click_button("Abschicken")
        self.wait(lambda: self.window.row("Ausgewählt:") == ["0", "0", "0", "1", "25", "49"],
                  "the picks")


class StartUpAt2(StartUpAt1_5):
    scale = 2

    def test_scaled_window(self):
        self.assert_layout()
        self.assert_nothing_clipped("2")
        self.assert_clicks_land_where_scaled()


class Playing(ZarnoTestCase):
    def test_typical_run(self):
        w = self.window
        for n in (3, 11, 19, 27, 35):
            self.click_box(n)
        self.wait(lambda: w.checked() ==
                  [3, 11, 19, 27, 35], "five checked boxes")
        self.assertEqual(w.enabled_boxes(), 49)
        self.click_box(44)
        self.wait(lambda: w.enabled_boxes() == 0, "the lock")
        self.assertEqual(w.checked(),
                         [3, 11, 19, 27, 35, 44])

        self.click_button("Abschicken")
        self.wait(lambda: w.row("Ausgewählt:") == ["11", "19", "27", "3", "35", "44"],
                  "the picks row")
        self.wait(lambda: w.find(BUTTON, "Zahlen ziehen").enabled, "Zahlen ziehen")
        self.assertEqual(w.row("Gewinnzahlen:"), [""] * 6)

        previous = None
        for draw in range(8):
            self.click_button("Zahlen ziehen")
            row = self.wait(lambda: (r := w.row("Gewinnzahlen:")) != [""] * 6 and r != previous
                            and r, "a draw")  # a repeat of the same six is too rare to wait for
            numbers = [int(t) for t in row]
            self.assertEqual(len(set(numbers)), 6)
            self.assertTrue(all(1 <= n <= 49 for n in numbers))
            self.assertEqual(row, text_order(numbers))
            self.assertEqual(w.row("Ausgewählt:"), ["11", "19", "27", "3", "35", "44"])
            previous = row
            if draw == 0:
                w.screenshot(os.path.join(ARTIFACTS, "typical-run.png"))
        self.assertEqual(w.enabled_boxes(), 0)

    def test_game_through_accessibility_actions(self):
        self.play_through_actions()

    def test_lock_by_keyboard(self):
        w = self.window
        self.wait(lambda: w.focused_box() == 1, "focus on box 1")
        # Space checks and unchecks the focused box; Tab moves on. Each change is a click.
        w.key("space")  # 1 on
        w.key("Tab", "space", "space")  # 2 on and off
        w.key("Tab", "space")  # 3 on
        w.key("Tab", "space")  # 4 on
        self.wait(lambda: w.checked() == [1, 3, 4],
                  "boxes 1, 3 and 4")
        self.assertEqual(w.enabled_boxes(), 49)
        w.key("space")  # the sixth click unchecks 4 and locks
        self.wait(lambda: w.enabled_boxes() == 0, "the lock")
        self.assertEqual(w.checked(), [1, 3])
        for n in (4, 5, 49):  # locked boxes ignore the mouse
            self.click_box(n)
        self.click_button("Abschicken")
        self.wait(lambda: w.row("Ausgewählt:") == ["0", "0", "0", "0", "1", "3"], "picks")
        self.assertEqual(w.checked(), [1, 3])
        self.assertEqual(w.enabled_boxes(), 0)

    def test_walk_the_grid_by_arrow_keys(self):
        w = self.window
        self.wait(lambda: w.focused_box() == 1, "focus on box 1")
        for key, steps, lands in (("Down", 6, 43), ("Right", 6, 49), ("Home", 1, 43),
                                  ("ctrl+Home", 1, 1), ("ctrl+End", 1, 49)):
            w.key(*[key] * steps)
            self.wait(lambda: w.focused_box() == lands, f"focus on box {lands} after {key}")
        self.assertEqual(w.checked(), [])  # moving ticks nothing
        w.key("space")
        self.wait(lambda: w.checked() == [49], "box 49 ticked")
        self.assertEqual(w.enabled_boxes(), 49)

    def test_setting_and_draws_leave_picks_alone(self):
        w = self.window
        choice = w.find("radio button", "ziehen bis 4er")
        x, y, width, height = choice.extents
        w.click_screen(x + 8, y + height // 2)
        self.wait(lambda: w.find("radio button", "ziehen bis 4er").checked, "the setting")
        self.click_box(49)
        self.click_box(1)
        self.click_button("Abschicken")
        self.wait(lambda: w.row("Ausgewählt:") == ["0", "0", "0", "0", "1", "49"], "picks")
        for _ in range(5):
            before = w.row("Gewinnzahlen:")
            self.click_button("Zahlen ziehen")
            row = self.wait(lambda: (r := w.row("Gewinnzahlen:")) != before and r, "a draw")
            self.assertEqual(len(set(row)), 6)
            self.assertEqual(row, sorted(row))
        self.assertEqual(w.row("Ausgewählt:"), ["0", "0", "0", "0", "1", "49"])
        self.assertEqual(w.checked(), [1, 49])

    def test_a_move_through_the_window_manager_sticks(self):
        w = self.window
        self.assertEqual(w.frame(), (200, 133, 713, 409))
        w.session.run(["wmctrl", "-i", "-r", w.window, "-e", "0,420,300,-1,-1"])
        moved = self.wait(lambda: (f := w.frame())[:2] != (200, 133) and f, "the move")
        self.assertEqual(moved[2:], (713, 409))
        # A fit that would snap the window back follows the events of the move: once the
        # program has handled a click made after them, it has asked for any such fit, and the
        # window manager has carried it out once it has answered a request sent after that.
        self.click_box(7)  # the window still works where it now is
        self.wait(lambda: w.checked() == [7], "box 7 ticked")
        w.session.run(["wmctrl", "-i", "-r", w.window, "-b", "add,above"])
        self.wait(lambda: "_NET_WM_STATE_ABOVE" in w.session.run(
            ["xprop", "-id", w.window, "_NET_WM_STATE"]), "the window manager's answer")
        self.assertEqual(w.frame(), moved)

    def test_a_changed_frame_is_fitted_again(self):
        """When the window manager's frame changes (here the decorations are taken off, with
        the key the session's openbox binds for that), the window is fitted to the new frame."""
        self.change_frame_and_wait_for_the_fit()

    def test_a_late_report_of_an_old_place_is_no_move(self):
        """A busy window manager may report a place that the window had before its fit, after
        the fit, and then the place it has: the window was not moved, so a frame that changes
        later is fitted too."""
        w = self.window
        x, y, width, height = w.client()
        for place in ((200, 133), (x, y)):
            w.report_place(*place, width, height)
            self.wait(lambda: w.find("frame", "Zarno").extents[:2] == place,
                      f"the program to take the report of {place}")
        self.change_frame_and_wait_for_the_fit()

    def change_frame_and_wait_for_the_fit(self):
        w = self.window
        decorated, decorated_client = w.frame_extents(), w.client()
        w.key("super+u")
        self.wait(lambda: w.frame_extents() != decorated, "the frame to change")
        self.wait(lambda: w.frame() == (200, 133, 713, 409),
                  lambda: f"the fit to the new frame {w.frame_extents()}: the frame is at "
                          f"{w.frame()}, the client at {w.client()}")
        self.assertNotEqual(w.client(), decorated_client)  # the client grew into the frame

    def test_resize_moves_nothing(self):
        w = self.window
        before = {(c.role, c.name): c.extents for c in w.controls()}
        origin = w.client()[:2]
        for size in ((420, 260), (1100, 700)):
            w.resize(*size)
            self.wait(lambda: w.client()[2:] == size, f"the size {size}")
            self.assertEqual(w.client()[:2], origin)
            after = {(c.role, c.name): c.extents for c in w.controls()}
            for key, extents in before.items():
                if key[0] in ("filler", "frame") and key[1] in ("Zarno", ""):
                    continue  # the window itself, and panels that the small window cuts
                self.assertEqual(after[key], extents, key)


class Legibility(ZarnoTestCase):
    """After a game, measured from the pixels on the screen: the digits of the twelve fields,
    and the marks and numbers of the ticked boxes in the locked grid."""
    theme = "default"

    def test_rows_and_ticked_boxes_read_clearly(self):
        self.play_and_measure()

    def play_and_measure(self):
        """Plays a game, measures, and returns the screenshot of the played window."""
        w = self.window
        ticked = (3, 11, 19, 27, 35, 44)
        shot = lambda tag, inked: self.drawn_shot(
            os.path.join(ARTIFACTS, f"legible-{self.theme}-{tag}.png"), inked)
        open_grid = shot("open", CAPTIONS_AT_START)
        for n in ticked:
            self.click_box(n)
        self.wait(lambda: w.enabled_boxes() == 0, "the lock")
        self.click_button("Abschicken")
        self.click_button("Zahlen ziehen")
        self.wait(lambda: "" not in w.row("Gewinnzahlen:"), "a draw")
        image = shot("played", [field_inside(name) for name in FIELDS])
        said = []
        for name in FIELDS:
            _, ratio = ink(image, self.region(*field_inside(name)))
            said.append(f"{name} {ratio:.1f}")
            self.assertGreaterEqual(ratio, 7.0, name)
        for n in ticked:
            inside = self.region(*indicator_inside(n))
            background, mark = ink(image, inside)
            _, caption = ink(image, self.region(*caption_of_box(n)))
            said.append(f"box {n}: mark {mark:.1f}, number {caption:.1f}")
            self.assertGreaterEqual(mark, 3.0, f"the mark of box {n}")
            self.assertGreaterEqual(caption, 4.5, f"the number of box {n}")
            # Still plainly locked: the indicator is no longer the open grid's.
            open_background, _ = ink(open_grid, inside)
            self.assertGreater(contrast(background, open_background), 1.05, f"box {n}")
        print(f"contrast ({self.theme}): " + "; ".join(said), file=sys.stderr)
        return image


class LegibilityDark(Legibility):
    """The same under a dark desktop theme, given as GNOME gives it to Qt programs."""
    theme = "dark"
    environment = {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark"}

    def test_rows_and_ticked_boxes_read_clearly(self):
        image = self.play_and_measure()
        background, _ = ink(image, self.region(300, 330, 60, 15))
        self.assertLess(luminance(background), 0.2, "the dark theme is in effect")


def changed(before, after, box):
    """Pixels of a region that differ by 3 : 1 or more between two images."""
    return sum(1 for a, b in zip(pixels(before, box), pixels(after, box))
               if contrast(a, b) >= 3.0)


def weakest_side(image, box, scale, round_=False):
    """How the least distinct side of an outline stands out: at the middle and the quarters of
    each side (the middle only for a round one), the strongest of the two outermost pixel rows
    inside against the pixel two pixels outside."""
    left, top, right, bottom = box[0], box[1], box[2] - 1, box[3] - 1
    out, depth = round(2 * scale), round(2 * scale)
    weakest = 21.0
    for at in ((0.5,) if round_ else (0.25, 0.5, 0.75)):
        x, y = left + int((right - left + 1) * at), top + int((bottom - top + 1) * at)
        for (ex, ey), (dx, dy) in (((x, top), (0, 1)), ((x, bottom), (0, -1)),
                                   ((left, y), (1, 0)), ((right, y), (-1, 0))):
            outside = image.getpixel((ex - dx * out, ey - dy * out))
            weakest = min(weakest, max(contrast(image.getpixel((ex + dx * d, ey + dy * d)),
                                                outside) for d in range(depth)))
    return weakest


class Visibility(ZarnoTestCase):
    """Every control that the player works, and where the keyboard focus is, as a player with
    low vision sees them on the screen: each outline stands out from the window by 3 : 1, and
    the focus changes at least as many pixels by 3 : 1 as a two-pixel ring around the control
    holds, outside the control, whose caption and tick stay as they are."""
    theme = "default"

    def area(self, x, y, w, h, grow=0):
        """A rectangle of Panel3, grown by grow on each side, as a box of the framed window's
        screenshot."""
        return self.region(x - grow, y - grow, w + 2 * grow, h + 2 * grow)

    def settled_shot(self, tag, before, where):
        """A screenshot once the window has drawn what it is about to: changed from before
        around where (a rectangle of Panel3; the accessibility tree tells of the focus before
        the window has painted it), and then two alike in a row."""
        path = os.path.join(ARTIFACTS, f"visible-{self.theme}-{self.window.scale:g}-{tag}.png")
        around = self.area(*where, grow=4)
        last = [self.wait(lambda: changed(before, now := self.window.screenshot(path)
                                          .convert("RGB"), around) and now,
                          f"the window to draw the change around {where} ({tag})")]

        def settled():
            now = self.window.screenshot(path).convert("RGB")
            same = now.tobytes() == last[0].tobytes()
            last[0] = now
            return same
        self.wait(settled, f"the window to be drawn ({tag})")
        return last[0]

    def focus(self, keys, role, name):
        self.window.key(*keys)
        self.wait(lambda: self.window.focused(role, name), f"the focus on {name}")

    def test_outlines_and_focus_stand_out(self):
        w, s = self.window, self.window.scale
        self.wait(lambda: w.focused_box() == 1, "focus on box 1")
        start = self.drawn_shot(os.path.join(ARTIFACTS, f"visible-{self.theme}-{s:g}-start.png"),
                                CAPTIONS_AT_START)
        item = (392, 226, 281, 17)  # "einmal ziehen" in its group
        self.focus(["Down", "Down", "Right", "Right"], "check box", "17")
        w.key("space")  # ticked, so that the tick is seen not to be covered
        self.wait(lambda: w.checked() == [17], "box 17 ticked")
        box17 = self.settled_shot("box17", start, PLACE[("check box", "17")])
        self.focus(["Right"], "check box", "18")
        box18 = self.settled_shot("box18", box17, PLACE[("check box", "18")])
        self.focus(["ctrl+End", "Tab"], BUTTON, "Abschicken")
        submit = self.settled_shot("submit", box18, PLACE[(BUTTON, "Abschicken")])
        self.focus(["Tab"], BUTTON, "Schließen")
        close = self.settled_shot("close", submit, PLACE[(BUTTON, "Schließen")])
        self.focus(["Tab"], "radio button", "einmal ziehen")
        setting = self.settled_shot("setting", close, item)

        said = []
        for name, (x, y, cw, ch), focused, unfocused in (
                ("box 17", PLACE[("check box", "17")], box17, box18),
                ("Abschicken", PLACE[(BUTTON, "Abschicken")], submit, close),
                ("Schließen", PLACE[(BUTTON, "Schließen")], close, setting),
                ("einmal ziehen", item, setting, close)):
            ring = changed(unfocused, focused, self.area(x, y, cw, ch, grow=4))
            needed = round(cw * s) * round(ch * s) - round((cw - 4) * s) * round((ch - 4) * s)
            said.append(f"{name}: focus {ring} px (needs {needed})")
            self.assertGreaterEqual(ring, needed, f"the focus ring of {name}")
            self.assertEqual(changed(unfocused, focused, self.area(x, y, cw, ch)), 0,
                             f"the focus changed {name} itself")

        # The outlines, with the focus elsewhere: the indicators where the Windows style puts
        # them (13 and 12 pixels square, centred in the height), the buttons all round.
        for name, (x, y, cw, ch), round_ in (
                ("box 17", (24 + 48 * 2, 24 + 48 * 2 + 2, 13, 13), False),
                ("box 49", (24 + 48 * 6, 24 + 48 * 6 + 2, 13, 13), False),
                ("Abschicken", PLACE[(BUTTON, "Abschicken")], False),
                ("Schließen", PLACE[(BUTTON, "Schließen")], False),
                ("einmal ziehen", (392, 228, 12, 12), True),
                ("ziehen bis 4er", (392, 254, 12, 12), True)):
            unfocused = box18 if name != "box 17" else submit
            ratio = weakest_side(unfocused, self.area(x, y, cw, ch), s, round_)
            said.append(f"{name}: outline {ratio:.2f}")
            self.assertGreaterEqual(ratio, 3.0, f"the outline of {name}")
        print(f"visibility ({self.theme}, {s:g}x): " + "; ".join(said), file=sys.stderr)


class VisibilityDark(Visibility):
    theme = "dark"
    environment = LegibilityDark.environment


class VisibilityAt2(Visibility):
    scale = 2


class UnderGnomeSessionVariables(ZarnoTestCase):
    """As in a GNOME session, where Qt loads GTK 3's theme plug-in and GTK 3 with it."""
    environment = {"XDG_CURRENT_DESKTOP": "GNOME"}

    def test_one_application_on_the_accessibility_bus(self):
        w = self.window
        gtk = [name for name in w.libraries() if name.startswith("libgtk-3.so")]
        self.assertTrue(gtk, "GTK 3 is not in the program: the case is not made")
        # GTK's bridge, were it there, registers while the application object is made, which
        # the window found has come after.
        self.assertEqual([(name, toolkit) for name, toolkit, _ in w.applications()],
                         [("zarno", "Qt")])


class _WithScreenReader(ZarnoTestCase):
    """Orca started before the program, and ended after it, its debug output kept."""
    orca_log = "orca-debug.log"

    def setUp(self):
        from zarno_testing.screen_reader import ScreenReader as Orca
        self.orca = Orca(SESSION)
        try:
            self.start_program()
        except BaseException:
            self.orca.stop(os.path.join(ARTIFACTS, self.orca_log))
            raise

    def start_program(self):
        super().setUp()

    def tearDown(self):
        try:
            super().tearDown()
        finally:
            self.orca.stop(os.path.join(ARTIFACTS, self.orca_log))


class ScreenReader(_WithScreenReader):
    """The game played by keyboard alone with Orca running: what it says at each step. Beside
    it runs what is another Orca of the same user by its name, as the developer's own reader
    or the suite of another release would be."""

    def setUp(self):
        folder = tempfile.mkdtemp(prefix="zarno-other-orca-")
        self.addCleanup(shutil.rmtree, folder)
        other = os.path.join(folder, "orca")
        shutil.copy(shutil.which("sleep"), other)
        process = subprocess.Popen([other, "infinity"], start_new_session=True,
                                   preexec_fn=ends_with_test())
        self.addCleanup(process.wait)
        self.addCleanup(process.kill)
        super().setUp()

    def test_game_by_keyboard_is_spoken(self):
        w, orca = self.window, self.orca
        at = orca.wait_said(0, r"\b1\b", "check box", "not checked")  # box 1 has the focus
        orca.wait_focus_handled("check box", "1")
        ticks = (("space", 1), ("Right", 2), ("space", 2), ("Down", 9), ("space", 9),
                 ("ctrl+End", 49), ("space", 49), ("Home", 43), ("space", 43), ("Up", 36))
        for key, box in ticks:
            w.key(key)
            if key == "space":
                at = orca.wait_said(at, r"^checked$")
            else:
                at = orca.wait_said(at, rf"^{box}\b", "check box", "not checked")
        self.assertEqual(w.enabled_boxes(), 49)
        lock = at
        w.key("space")  # the sixth click: the lock, and the focus on "Abschicken" at once
        at = orca.wait_said(at, "Abschicken", BUTTON)
        at = orca.wait_said(at - 1, "gesperrt", r"1, 2, 9, 36, 43, 49\b")
        self.assertFalse([t for t in orca.said()[lock:at] if "check box" in t],
                         "the focus hopped through the grid")
        self.assertEqual(w.enabled_boxes(), 0)

        w.key("space")  # Abschicken
        picks = ", ".join(self.wait(lambda: "" not in (r := w.row("Ausgewählt:")) and r,
                                    "the picks"))
        self.assertEqual(picks, "1, 2, 36, 43, 49, 9")
        at = orca.wait_said(at, "Ausgewählt: " + picks)
        # The lock was said once, whatever paths reach the screen reader: anything said of it
        # twice came before the picks that the press was followed by.
        locks = [t for t in orca.said()[lock:at] if "gesperrt" in t and "Ausgewählt:" not in t]
        self.assertEqual(len(locks), 1, f"the lock said {len(locks)} times: {locks}")
        w.key("Tab")
        at = orca.wait_said(at, "Zahlen ziehen", BUTTON)
        w.key("space")
        draw = ", ".join(self.wait(lambda: "" not in (r := w.row("Gewinnzahlen:")) and r,
                                   "a draw"))
        at = orca.wait_said(at, "Gewinnzahlen: " + draw)
        # Said again on request: back to each button, once the screen reader reads anew what
        # it read of them before.
        orca.wait_descriptions_dropped()
        w.key("shift+Tab")
        at = orca.wait_said(at, "Abschicken", BUTTON)
        at = orca.wait_said(at - 1, "Ausgewählt: " + picks)
        w.key("Tab")
        at = orca.wait_said(at, "Zahlen ziehen", BUTTON)
        orca.wait_said(at - 1, "Gewinnzahlen: " + draw)


# How long Qt waits for the accessibility bus's answer before it gives up on it.
QT_DBUS_TIMEOUT = 25


class _WindowActiveBeforeItsBridge(ZarnoWindow):
    """The program started while the session's accessibility bus launcher is stopped, and the
    bus's address taken off the X root window (where Qt 6.8 reads it too), so that Qt's bridge
    waits for the launcher's answer; the launcher goes on once the window shows that it is
    active, its focus ring drawn around box 1."""

    def __init__(self, session, binary, log_path):
        self.session, self.launcher = session, session.accessibility_launcher.pid
        if not session.launcher_owns_its_name():
            raise AssertionError("the accessibility bus's name is not its launcher's: "
                                 f"{session.accessibility_launcher.poll()=}")
        # The launcher stopped first, the address taken off after: the launcher puts it on the
        # root window again when a screen reader turns accessibility on, as the test's Orca has
        # just done (it did so between the two, now and then, when they came the other way).
        os.kill(self.launcher, signal.SIGSTOP)
        self.stopped = time.monotonic()
        self.address = None
        try:
            wait_until(lambda: self._launcher_state() == "T", "the launcher stopped")
            self.address = re.search(r'"(.*)"', session.run(["xprop", "-root", "AT_SPI_BUS"]))
            wait_until(self._address_taken_off, "the bus's address off the root window")
            # Unless accessibility is always on, Qt asks the launcher two more questions and
            # waits for their answers before the window comes; with it, it asks only for the
            # address, and goes on without it.
            super().__init__(session, binary, log_path,
                             environment={"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        finally:
            self._go_on()

    def _launcher_state(self):
        try:
            with open(f"/proc/{self.launcher}/stat") as stat:
                return stat.read().rsplit(")", 1)[1].split()[0]
        except OSError:
            return "gone"

    def _address_taken_off(self):
        self.session.run(["xprop", "-root", "-remove", "AT_SPI_BUS"])
        return "not found" in self.session.run(["xprop", "-root", "AT_SPI_BUS"])

    def _held(self):
        """How the bus was held back, as things stand: for a program that was not held."""
        shown = self.session.run(["xprop", "-root", "AT_SPI_BUS"]).strip()
        return (f"after {time.monotonic() - self.stopped:.1f} s; the launcher's state "
                f"{self._launcher_state()}; the root window's {shown!r}")

    def _go_on(self):
        os.kill(self.launcher, signal.SIGCONT)
        if self.address:
            self.session.run(["xprop", "-root", "-f", "AT_SPI_BUS", "8s", "-set",
                              "AT_SPI_BUS", self.address.group(1)])
            self.address = None

    def _ring_drawn(self):
        """Whether the focus ring shows around box 1: pixels of a four-pixel band around the
        box that stand out by 3 : 1 from the band's own colour, as many as a two-pixel ring
        inside the box would hold (Visibility's measure)."""
        from PIL import ImageGrab
        x, y, w, h = PLACE[("check box", "1")]
        left, top = self.to_screen(x - 4, y - 4)
        right, bottom = self.to_screen(x + w + 4, y + h + 4)
        inner_left, inner_top = self.to_screen(x, y)
        inner_right, inner_bottom = self.to_screen(x + w, y + h)
        shot = ImageGrab.grab(bbox=(left, top, right, bottom),
                              xdisplay=self.session.env["DISPLAY"]).convert("RGB")
        band = [shot.getpixel((i - left, j - top))
                for j in range(top, bottom) for i in range(left, right)
                if not (inner_left <= i < inner_right and inner_top <= j < inner_bottom)]
        background = max(set(band), key=band.count)
        return sum(contrast(p, background) >= 3.0 for p in band) >= w * h - (w - 4) * (h - 4)

    def _start(self):
        try:
            self.window = wait_until(self._find_window, "the window to be mapped")
            wait_until(self._ring_drawn, "the window active, its focus ring drawn on box 1")
            if self.applications():
                raise AssertionError("the program came onto the accessibility bus before its "
                                     f"bus answered it: nothing is late ({self._held()})")
        finally:
            self._go_on()
        held = time.monotonic() - self.stopped
        if held >= QT_DBUS_TIMEOUT:
            raise unittest.SkipTest(f"the window took {held:.0f} s, longer than Qt waits for "
                                    "the bus's answer: the bridge gave up, and nothing is late")
        super()._start()


class ScreenReaderBeforeTheBridge(_WithScreenReader):
    """Qt's accessibility bridge comes up once the accessibility bus has answered, and sends
    nothing before that; on a busy machine the window may be active by then. The screen reader
    still hears the window and where the focus is."""
    orca_log = "orca-late-bridge-debug.log"

    def start_program(self):
        self.window = _WindowActiveBeforeItsBridge(SESSION, BINARY, self.program_log())

    def test_window_and_focus_are_said(self):
        w, orca = self.window, self.orca
        at = orca.wait_said(0, r"^Zarno\b")  # "Zarno frame." (Orca 43, 48), "Zarno" (later)
        at = orca.wait_said(at, r"^1\b", "check box", "not checked")
        orca.wait_focus_handled("check box", "1")
        w.key("Right")
        orca.wait_said(at, r"^2\b", "check box", "not checked")


class Closing(ZarnoTestCase):
    def assert_ends_with_zero(self):
        self.assertEqual(self.window.wait_exit(), 0,
                         "the exit status (None: still running at the deadline)")

    def test_close_button(self):
        self.click_button("Schließen")
        self.assert_ends_with_zero()

    def test_alt_c(self):
        self.window.key("alt+c")
        self.assert_ends_with_zero()

    def test_window_manager_close(self):
        self.window.close_by_window_manager()
        self.assert_ends_with_zero()


class WithoutADisplay(unittest.TestCase):
    """Started where no display answers, the program says so in one line and ends with 1."""

    def test_one_line_and_status_1(self):
        runtime = os.path.join(ARTIFACTS, "no-display-runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        base = {k: v for k, v in os.environ.items()
                if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                             "XDG_SESSION_TYPE")}
        base["XDG_RUNTIME_DIR"] = runtime
        cases = [
            ({}, ["DISPLAY is not set", "WAYLAND_DISPLAY is not set"]),
            ({"DISPLAY": ":987"}, ['the X display ":987" (DISPLAY) does not answer',
                                   "WAYLAND_DISPLAY is not set"]),
            ({"WAYLAND_DISPLAY": "wayland-987"},
             ["DISPLAY is not set",
              'the Wayland display "wayland-987" (WAYLAND_DISPLAY) does not answer']),
            ({"DISPLAY": ":987", "QT_QPA_PLATFORM": "xcb"},
             ['the X display ":987" (DISPLAY) does not answer']),
            ({"WAYLAND_DISPLAY": "wayland-987", "QT_QPA_PLATFORM": "wayland;xcb"},
             ["DISPLAY is not set",
              'the Wayland display "wayland-987" (WAYLAND_DISPLAY) does not answer']),
        ]
        for extra, looked in cases:
            with self.subTest(environment=extra):
                done = subprocess.run([BINARY], env={**base, **extra}, capture_output=True,
                                      text=True, timeout=DEADLINE)
                self.assertEqual(done.returncode, 1, done.stderr)
                self.assertEqual(done.stderr, "zarno: no display to show the window on: "
                                 + "; ".join(looked) + "\n")
                self.assertEqual(done.stdout, "")


def main():
    global BINARY, ARTIFACTS
    BINARY, ARTIFACTS = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    os.makedirs(ARTIFACTS, exist_ok=True)
    status = run_suite(sys.modules[__name__], os.path.join(ARTIFACTS, "e2e.log"))
    print(f"artifacts: {ARTIFACTS}", file=sys.stderr)
    return status


if __name__ == "__main__":
    sys.exit(main())

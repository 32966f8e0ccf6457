# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The built zarno binary on the desktops people use, one session a run:

  jwm              X11 under a second window manager, which frames unlike openbox
  weston-xwayland  X11 in weston's XWayland, whose window manager publishes no frame (weston
                   10) or one with its invisible shadows in it (weston 14)
  weston SCALE     native Wayland in weston (nested in Xvfb), at output scale 1 or 2
  sway             native Wayland in sway headless, without X: closed again and again
  gnome PLATFORM   a GNOME Wayland session (GNOME Shell nested in Xvfb), the program on
                   PLATFORM: natively (wayland) or through XWayland (xcb), and as it chooses
  kde PLATFORM     a Plasma Wayland session (KWin nested in Xvfb), the same

Usage: test_desktops.py ZARNO_BINARY ARTIFACT_DIR DESKTOP [SCALE | PLATFORM]"""

import glob
import os
import shutil
import sys
import unittest

import test_e2e
from zarno_testing.session import XSession, run_suite, wait_until
from zarno_testing.window import BUTTON, LAYOUT, PLACE
from zarno_testing.zarno_window import Control

DESKTOP = SCALE = PLATFORM = SESSION = None


def setUpModule():
    test_e2e.SESSION = SESSION  # the window classes of the main suite start the program there


class UnderJwm(test_e2e.StartUp):
    """Outer 713 × 409 at 200, 133 and every control in place, in jwm's frame."""


class UnderJwmPlaying(test_e2e.ZarnoTestCase):
    test_a_move_through_the_window_manager_sticks = \
        test_e2e.Playing.test_a_move_through_the_window_manager_sticks


class UnderJwmClosing(test_e2e.Closing):
    pass


class UnderWestonXwayland(test_e2e.ZarnoTestCase):
    """weston's window manager places windows itself, and its frame window holds invisible
    shadows: weston 10 publishes no frame, and the program keeps its layout's size; weston 14
    publishes the frame with the shadows in it (38, 38, 59, 38), larger than the room that
    713 × 409 leaves, and the client keeps at least the layout's size. Either way every
    control is inside the window. weston's headless XWayland takes no input from X tools, so
    the window is pressed through AT-SPI, as a screen reader presses a button."""

    def test_no_frame_cuts_the_layout(self):
        w = self.window
        _, _, cw, ch = w.client()
        # The client's origin as the program reports its controls: weston 10 does not tell
        # the program where it placed the window.
        cx, cy = Control(w.app[0]).extents[:2]
        extents = w.frame_extents()
        self.assertEqual(extents is not None, w.publishes_frame)
        if extents:
            left, right, top, bottom = extents
            self.assertEqual((cw, ch), (max(713 - left - right, LAYOUT[0]),
                                        max(409 - top - bottom, LAYOUT[1])), f"frame {extents}")
        else:
            self.assertEqual((cw, ch), (713, 409))
        for c in w.controls():
            if c.role in ("frame", "filler") and c.name in ("Zarno", ""):
                continue  # the window itself
            x, y, width, height = c.extents
            with self.subTest(control=(c.role, c.name)):
                self.assertTrue(cx <= x and x + width <= cx + cw and
                                cy <= y and y + height <= cy + ch,
                                f"{c.extents} outside the client area {(cx, cy, cw, ch)}")
        self.assertEqual(w.title(), "Zarno")
        self.assertEqual(w.find(BUTTON, "Abschicken").extents[2:], (89, 25))
        w._fresh(BUTTON, "Schließen").queryAction().doAction(0)
        self.assertEqual(w.wait_exit(), 0)


class NativeWayland(test_e2e.ZarnoTestCase):
    """Native Wayland: the program's own frame, 713 × 409 with the client inside it; the
    place is the compositor's, as Wayland gives a client no say in it."""

    def setUp(self):
        from wayland_window import WaylandZarno
        log = os.path.join(test_e2e.ARTIFACTS, f"wayland-{SCALE}-{self._testMethodName}.log")
        self.window = WaylandZarno(test_e2e.SESSION, test_e2e.BINARY, log)

    def test_window_and_game(self):
        w = self.window
        self.assertEqual(w.x_windows_named_zarno(), [])  # Wayland, though DISPLAY is set too
        # The app id that the desktop entry's name gives, and the title, as the program told
        # the compositor (the client's own protocol log).
        self.assertIn('set_app_id("de.zarno.Zarno")', w.log())
        self.assertIn('set_title("Zarno")', w.log())
        self.assertEqual((w.window.getRoleName(), w.window.name), ("frame", "Zarno"))
        self.assertEqual(w.outer()[2:], (713 * SCALE, 409 * SCALE))
        shot = w.screenshot(os.path.join(test_e2e.ARTIFACTS, f"wayland-{SCALE}-start.png"))
        self.assert_nothing_clipped(shot.convert("L"))

        for n in (3, 11, 19):  # by mouse
            self.click_box(n)
        wait_until(lambda: w.checked() == [3, 11, 19], "three boxes ticked by mouse")
        w.key("Tab", "space")  # by keyboard: box 20, after 19 which the last click focused
        wait_until(lambda: w.checked() == [3, 11, 19, 20], "box 20 ticked by keyboard")
        self.click_button("Abschicken")
        wait_until(lambda: w.row("Ausgewählt:") == ["0", "0", "11", "19", "20", "3"], "picks")
        w.key("Tab", "space")  # Zahlen ziehen
        row = wait_until(lambda: "" not in (r := w.row("Gewinnzahlen:")) and r, "a draw")
        self.assertEqual(row, sorted(row))
        self.assertEqual(len(set(row)), 6)
        w.screenshot(os.path.join(test_e2e.ARTIFACTS, f"wayland-{SCALE}-played.png"))

    def test_game_through_accessibility_actions(self):
        self.play_through_actions()

    def assert_nothing_clipped(self, image):
        """No caption runs into the right edge of its box."""
        cx, cy, _, _ = self.window.client()
        for n in range(2, 50):
            x, y, w, h = PLACE[("check box", str(n))]
            right = cx + round((8 + x + w) * SCALE) - 1
            top = cy + round((8 + y) * SCALE)
            column = [image.getpixel((right, top + j)) for j in range(round(h * SCALE))]
            self.assertGreater(min(column), 100, f"ink at the right edge of box {n}")

    assert_ends_with_zero = test_e2e.Closing.assert_ends_with_zero
    test_close_button = test_e2e.Closing.test_close_button
    test_alt_c = test_e2e.Closing.test_alt_c

    def test_frame_close_button(self):
        self.window.close_window()
        self.assert_ends_with_zero()


def gnome_title_bar_in_qt():
    """Whether the Qt in use draws an Adwaita-like title bar on GNOME (Qt 6.8, Debian 13)."""
    return bool(glob.glob("/usr/lib/*/qt6/plugins/wayland-decoration-client/*adwaita*"))


class OnADesktop(test_e2e.ZarnoTestCase):
    """GNOME's or Plasma's compositor, the program on PLATFORM. Where the program can know its
    frame (the compositor's on X11, Qt's own on Wayland) the window measures 713 × 409; where
    the compositor draws a frame of a size no Wayland client is told (KWin), or Qt's frame
    counts invisible shadows in (its GNOME-like one), the client area is the layout's,
    697 × 369, with no empty strip below or beside the panel. Either way no control is cut. A game through the accessibility interface; the close routes end the
    process with status 0."""
    environment_of = staticmethod(lambda: {"QT_QPA_PLATFORM": PLATFORM})

    def setUp(self):
        from nested_desktop import DesktopZarno
        log = os.path.join(test_e2e.ARTIFACTS, f"{DESKTOP}-{PLATFORM}-{self._testMethodName}.log")
        self.window = DesktopZarno(test_e2e.SESSION, test_e2e.BINARY, log, self.environment_of())

    def platform(self):
        return PLATFORM

    def test_window_and_game(self):
        w = self.window
        name = f"{DESKTOP}-{PLATFORM}-{self.platform()}"
        self.assertEqual([app[:2] for app in w.applications()], [("zarno", "Qt")])
        self.assertEqual(w.x_window() is not None, self.platform() == "xcb", "on X11")
        w.screenshot(os.path.join(test_e2e.ARTIFACTS, f"{name}-start.png"))
        _, _, width, height = w.outer()
        client = w.client_size()
        if self.platform() == "wayland" and (DESKTOP == "kde" or gnome_title_bar_in_qt()):
            # KWin's frame, or Qt's GNOME-like one, whose margins count its invisible shadows in.
            self.assertEqual(client, LAYOUT)
            self.assertEqual(width, LAYOUT[0], "the frame's width")
        else:  # within KWin 6's outline, darker than the frame's face
            self.assertTrue(abs(width - 713) <= 2 and abs(height - 409) <= 2,
                            f"the frame {width} × {height}")
        self.assertTrue(client[0] >= LAYOUT[0] and client[1] >= LAYOUT[1], f"client {client}")
        cx, cy = Control(w.app[0]).extents[:2]
        for c in w.controls():
            if c.role in ("frame", "filler") and c.name in ("Zarno", ""):
                continue  # the window itself
            x, y, cw, ch = c.extents
            with self.subTest(control=(c.role, c.name)):
                self.assertTrue(cx <= x and x + cw <= cx + client[0] and
                                cy <= y and y + ch <= cy + client[1],
                                f"{c.extents} outside the client area {(cx, cy, *client)}")
        self.play_through_actions()
        w.screenshot(os.path.join(test_e2e.ARTIFACTS, f"{name}-played.png"))

    assert_ends_with_zero = test_e2e.Closing.assert_ends_with_zero

    def test_alt_f4(self):
        self.window.key("alt+F4")
        self.assert_ends_with_zero()

    def test_frame_close_button(self):
        w = self.window
        button = w.close_button()
        w.click_screen(*button)
        status = w.wait_exit()
        if status is None:
            w.screenshot(os.path.join(test_e2e.ARTIFACTS, f"{DESKTOP}-{PLATFORM}-close.png"))
        self.assertEqual(status, 0, f"the exit status after a click at {button} (None: still "
                                    "running at the deadline)")


class OnADesktopAsTheProgramChooses(OnADesktop):
    """The same, with no QT_QPA_PLATFORM: on KDE natively on Wayland; on GNOME natively where
    Qt draws a GNOME-like title bar, else through XWayland, where GNOME draws its own."""
    environment_of = staticmethod(lambda: {})

    def platform(self):
        native = DESKTOP == "kde" or gnome_title_bar_in_qt()
        return "wayland" if native else "xcb"

    test_alt_f4 = test_frame_close_button = None


class ClosedAgainAndAgain(unittest.TestCase):
    """The window closed natively on Wayland round after round, at once when it appears and
    once it has settled (in the accessibility tree, active): each time the process ends by
    itself with status 0 within the deadline, and leaves nothing behind. (Qt 6.4's teardown of
    its Wayland connection hung now and then, the window gone and the process there for good.)"""
    rounds = 15

    def test_closed_at_once(self):
        self.close_rounds(settle=False)

    def test_closed_once_settled(self):
        self.close_rounds(settle=True)

    def close_rounds(self, settle):
        from wayland_window import SwayZarno, WaylandZarno
        kind = SwayZarno if DESKTOP == "sway" else WaylandZarno
        name = f"{DESKTOP}-{SCALE}-{self._testMethodName}"
        log = os.path.join(test_e2e.ARTIFACTS, name + ".log")
        failed = []
        for n in range(self.rounds):
            program = kind(test_e2e.SESSION, test_e2e.BINARY, log, settle)
            try:
                program.close_window()
                status = program.wait_exit()
            finally:
                program.kill()
            problems = []
            if status != 0:
                problems.append(f"status {status} (None: still running at the deadline)")
            left = XSession.leftovers([program.process.pid])
            if left:
                problems.append(f"processes left: {left}")
                os.killpg(program.process.pid, 9)
            said = program.log()
            problems += [m for m in ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                                     "runtime error:") if m in said]
            if problems:
                kept = os.path.join(test_e2e.ARTIFACTS, f"{name}-round-{n}.log")
                shutil.copyfile(log, kept)
                failed.append(f"round {n}: {', '.join(problems)} (see {kept})")
        self.assertEqual(failed, [], f"{len(failed)} of {self.rounds} rounds")


def load_tests(loader, tests, pattern):
    classes = {
        "jwm": (UnderJwm, UnderJwmPlaying, UnderJwmClosing),
        "weston-xwayland": (UnderWestonXwayland,),
        # Closing does not depend on the scale: at 1 only.
        "weston": (NativeWayland,) + ((ClosedAgainAndAgain,) if SCALE == 1 else ()),
        "sway": (ClosedAgainAndAgain,),
        # The program's own choice once, in the session where it is not forced to X11.
        "gnome": (OnADesktop,) + ((OnADesktopAsTheProgramChooses,) if PLATFORM == "wayland"
                                  else ()),
        "kde": (OnADesktop,) + ((OnADesktopAsTheProgramChooses,) if PLATFORM == "wayland"
                                else ()),
    }[DESKTOP]
    return unittest.TestSuite(loader.loadTestsFromTestCase(c) for c in classes)


def main():
    global DESKTOP, SCALE, PLATFORM
    test_e2e.BINARY, test_e2e.ARTIFACTS = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    DESKTOP = sys.argv[3]
    if DESKTOP in ("gnome", "kde"):
        SCALE, PLATFORM = 1, sys.argv[4]
    else:
        SCALE = int(sys.argv[4]) if len(sys.argv) > 4 else 1
    os.makedirs(test_e2e.ARTIFACTS, exist_ok=True)
    session = XSession(desktop=DESKTOP, scale=SCALE)
    log = os.path.join(test_e2e.ARTIFACTS, f"desktop-{DESKTOP}-{PLATFORM or SCALE}.log")
    return run_suite(sys.modules[__name__], log, session)


if __name__ == "__main__":
    sys.exit(main())

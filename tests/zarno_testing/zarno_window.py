# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The built zarno binary in an X session, driven and read only from outside: xdotool for
the mouse and keys, the window manager for closing, AT-SPI for what the window shows."""

import contextlib
import ctypes
import os
import re
import subprocess

import pyatspi

from zarno_testing.session import DEADLINE, ends_with_test, wait_until

from zarno_testing.window import CLIENT_PANEL, LAYOUT

class Control:
    """One accessible as read at one moment."""

    def __init__(self, accessible):
        self.role = accessible.getRoleName()
        self.name = accessible.name
        extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        self.extents = (extents.x, extents.y, extents.width, extents.height)
        states = accessible.getState()
        self.enabled = states.contains(pyatspi.STATE_ENABLED)
        self.checked = states.contains(pyatspi.STATE_CHECKED)
        self.editable = states.contains(pyatspi.STATE_EDITABLE)
        self.focusable = states.contains(pyatspi.STATE_FOCUSABLE)
        self.read_only = states.contains(pyatspi.STATE_READ_ONLY)
        self.description = accessible.description
        self.text = None
        try:
            self.text = accessible.queryText().getText(0, -1)
        except NotImplementedError:
            pass
        # Relation type → the names of its targets.
        self.relations = {}
        for relation in accessible.getRelationSet():
            targets = self.relations.setdefault(relation.getRelationType(), [])
            targets += [relation.getTarget(i).name for i in range(relation.getNTargets())]
            targets.sort()


class ZarnoProcess:
    """The built program as a process of the session, its standard error kept in log_path,
    and what its window shows read through AT-SPI."""

    def __init__(self, session, binary, log_path, env):
        self.session = session
        self.log_path = log_path
        if os.environ.get("ZARNO_PROGRAM_PRELOAD"):  # the sanitizer build's, see CMakeLists.txt
            env = dict(env, LD_PRELOAD=os.environ["ZARNO_PROGRAM_PRELOAD"])
        with open(log_path, "w") as log:  # what the program says on its standard error
            self.process = subprocess.Popen([binary], env=env, start_new_session=True,
                                            preexec_fn=ends_with_test(), stdout=log,
                                            stderr=subprocess.STDOUT)

    def _running(self):
        """Fails at once, with what the program said, once it has ended: a window or an
        accessible that will never come is not waited for."""
        status = self.process.poll()
        if status is not None:
            with open(self.log_path, errors="replace") as log:
                said = log.read()[-2000:]
            raise AssertionError(f"the program ended with status {status} before it showed: "
                                 f"{said!r}")

    def applications(self):
        """(name, toolkit, children) of every application on the accessibility bus that is the
        program's process."""
        found = []
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app and app.get_process_id() == self.process.pid:
                    found.append((app.name, app.get_toolkit_name(), app.childCount))
            except Exception:
                continue
        return found

    def _find_application(self):
        self._running()
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app and app.get_process_id() == self.process.pid and app.childCount > 0:
                    return app
            except Exception:
                continue
        return None

    def libraries(self):
        """The file names of the shared libraries loaded into the program."""
        with open(f"/proc/{self.process.pid}/maps") as maps:
            return {os.path.basename(line.split()[-1]) for line in maps if "/" in line}

    # --- what the window shows, through AT-SPI ------------------------------------------

    def _accessibles(self):
        """Every accessible below the window. The tree never changes after start-up, so it is
        walked once; what the accessibles show is read afresh each time."""
        if not hasattr(self, "_tree"):
            found = []

            def walk(accessible):
                for child in accessible:
                    if child is not None:
                        found.append(child)
                        walk(child)

            walk(self.app)
            self._tree = found
            self._named = {(a.getRoleName(), a.name): a for a in found}
        return self._tree

    def tree(self):
        """(depth, role, name) of the window and every accessible below it, in tree order."""
        found = []

        def walk(accessible, depth):
            for child in accessible:
                if child is not None:
                    found.append((depth, child.getRoleName(), child.name))
                    walk(child, depth + 1)

        walk(self.app, 0)
        return found

    def controls(self):
        controls = []
        for accessible in self._accessibles():
            accessible.clearCache()
            controls.append(Control(accessible))
        return controls

    def _fresh(self, role, name):
        """The accessible of that role and name, its cached values dropped."""
        self._accessibles()
        accessible = self._named[(role, name)]
        accessible.clearCache()
        return accessible

    def find(self, role, name):
        return Control(self._fresh(role, name))

    def boxes(self):
        """Number → (enabled, checked) of each number box."""
        result = {}
        for n in range(1, 50):
            states = self._fresh("check box", str(n)).getState()
            result[n] = (states.contains(pyatspi.STATE_ENABLED),
                         states.contains(pyatspi.STATE_CHECKED))
        return result

    def checked(self):
        return sorted(n for n, (_, checked) in self.boxes().items() if checked)

    def enabled_boxes(self):
        return sum(1 for enabled, _ in self.boxes().values() if enabled)

    def focused_box(self):
        return next((n for n in range(1, 50) if self.focused("check box", str(n))), None)

    def focused(self, role, name):
        return self._fresh(role, name).getState().contains(pyatspi.STATE_FOCUSED)

    def act(self, role, name, action):
        """Does a control's action through AT-SPI, by its name, as an assistive tool (voice
        control, switch access, a screen reader's "activate") does; False where the control
        does not offer it now."""
        actions = self._fresh(role, name).queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        if action not in names:
            return False
        actions.doAction(names.index(action))
        return True

    def every_action(self, role, name):
        """Does every action that a control offers now, and returns their names."""
        actions = self._fresh(role, name).queryAction()
        names = [actions.getName(i) for i in range(actions.nActions)]
        for i in range(len(names)):
            actions.doAction(i)
        return names

    def row(self, label):
        return [self._fresh("label", f"{label} Zahl {i}").queryText().getText(0, -1)
                for i in range(1, 7)]

    # --- the end -------------------------------------------------------------------------

    def wait_exit(self, timeout=DEADLINE):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            return None

    def log(self):
        with open(self.log_path, errors="replace") as log:
            return log.read()

    def kill(self):
        if self.process.poll() is None:
            os.killpg(self.process.pid, 9)
            self.process.wait()

    @contextlib.contextmanager
    def killed_on_failure(self):
        """The program ended if what follows fails, as nobody holds it then to end it."""
        try:
            yield
        except BaseException:
            self.kill()
            raise


class ZarnoWindow(ZarnoProcess):
    """The program on X11: its window found, placed and driven through the X server."""

    def __init__(self, session, binary, log_path, scale=None, environment=None):
        self.scale = float(scale) if scale else 1.0
        env = dict(session.env)
        if scale:
            env["QT_SCALE_FACTOR"] = str(scale)
        env.update(environment or {})
        super().__init__(session, binary, log_path, env)
        # A window that comes up late, once its test has failed, would stand over the next
        # test's window and take its clicks.
        with self.killed_on_failure():
            self._start()

    def _start(self):
        self.window = wait_until(self._find_window,
                                 lambda: f"the window to be mapped ({self._windows_known()})")
        self.app = wait_until(self._find_application, "the window in the accessibility tree")
        # The window manager frames the window, then the program fits its frame: wait for both
        # (where the window manager publishes its frame).
        supported = self.session.run(["xprop", "-root", "_NET_SUPPORTED"])
        self.publishes_frame = "_NET_FRAME_EXTENTS" in supported
        if self.publishes_frame:
            wait_until(lambda: self.frame_extents() is not None, "the frame")
            wait_until(self.fitted, lambda: f"the frame fitted: {self.frame()}")

    def _find_window(self):
        self._running()
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                              str(self.process.pid), "--name", "^Zarno$"],
                             env=self.session.env, capture_output=True, text=True).stdout.split()
        return out[0] if out else None

    def _windows_known(self):
        """What the X server knows of the program's windows, and whether the window manager
        that maps them runs: for a window that does not come."""
        ids = subprocess.run(["xdotool", "search", "--pid", str(self.process.pid)],
                             env=self.session.env, capture_output=True, text=True).stdout.split()
        states = []
        for window in ids:
            info = subprocess.run(["xwininfo", "-id", window], env=self.session.env,
                                  capture_output=True, text=True).stdout
            state = re.search(r"Map State:\s+(\w+)", info)
            states.append(f"{window} {state.group(1) if state else 'gone'}")
        manager = "running" if self.session._window_manager_running() else "not running"
        return f"the program's windows: {', '.join(states) or 'none'}; the window manager " \
               f"{manager}"

    def fitted(self):
        """Whether the framed window stands at 200, 133 (where the window manager lets a
        window choose its place; weston's places every window itself) and measures
        713 × 409, or more where the frame leaves the layout less than its room, scaled; at a
        scale that leaves the client a fraction of a pixel to round, within two."""
        tolerance = 0 if self.scale == 1 else 2 * self.scale
        left, right, top, bottom = self.frame_extents() or (0, 0, 0, 0)
        s = self.scale
        want = (200 * s, 133 * s, max(713 * s, LAYOUT[0] * s + left + right),
                max(409 * s, LAYOUT[1] * s + top + bottom))
        got = self.frame()
        if self.session.desktop == "weston-xwayland":
            got, want = got[2:], want[2:]
        return all(abs(g - round(w)) <= tolerance for g, w in zip(got, want))

    # --- geometry, from the X server -----------------------------------------------------

    def client(self):
        """The client area: x, y, width, height in screen pixels."""
        out = self.session.run(["xwininfo", "-id", self.window])
        field = lambda label: int(re.search(label + r":\s+(-?\d+)", out).group(1))
        return (field("Absolute upper-left X"), field("Absolute upper-left Y"),
                field("Width"), field("Height"))

    def frame_extents(self):
        out = self.session.run(["xprop", "-id", self.window, "_NET_FRAME_EXTENTS"])
        numbers = re.findall(r"\d+", out.split("=", 1)[-1]) if "=" in out else []
        return tuple(int(n) for n in numbers) if len(numbers) == 4 else None

    def frame(self):
        """The frame that the window manager drew: x, y, width, height (the client area where
        it publishes no frame)."""
        left, right, top, bottom = self.frame_extents() or (0, 0, 0, 0)
        x, y, w, h = self.client()
        return (x - left, y - top, w + left + right, h + top + bottom)

    def report_place(self, x, y, width, height):
        """Tells the program that its client area stands at x, y and measures width × height,
        as a window manager does after it has moved the window (a ConfigureNotify sent to the
        client), whether or not it stands there."""
        class ConfigureNotify(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                        ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                        ("event", ctypes.c_ulong), ("window", ctypes.c_ulong),
                        ("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int),
                        ("height", ctypes.c_int), ("border_width", ctypes.c_int),
                        ("above", ctypes.c_ulong), ("override_redirect", ctypes.c_int)]

        class Event(ctypes.Union):  # Xlib's XEvent: as large as 24 longs
            _fields_ = [("configure", ConfigureNotify), ("pad", ctypes.c_long * 24)]

        xlib = ctypes.CDLL("libX11.so.6")
        xlib.XOpenDisplay.restype = ctypes.c_void_p
        xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                    ctypes.POINTER(Event)]
        xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        display = xlib.XOpenDisplay(self.session.env["DISPLAY"].encode())
        if not display:
            raise AssertionError(f"cannot open the display {self.session.env['DISPLAY']}")
        try:
            window = int(self.window)
            event = Event()
            event.configure = ConfigureNotify(type=22, event=window, window=window, x=x, y=y,
                                              width=width, height=height)  # 22: ConfigureNotify
            structure_notify = 1 << 17
            if not xlib.XSendEvent(display, window, 0, structure_notify, ctypes.byref(event)):
                raise AssertionError("the X server did not take the ConfigureNotify")
            xlib.XSync(display, 0)
        finally:
            xlib.XCloseDisplay(display)

    def to_screen(self, x, y):
        """A point of Panel3 (the control table's coordinates) on the screen."""
        cx, cy, _, _ = self.client()
        return (cx + round((CLIENT_PANEL[0] + x) * self.scale),
                cy + round((CLIENT_PANEL[1] + y) * self.scale))

    # --- input ---------------------------------------------------------------------------

    def activate(self):
        self.session.run(["xdotool", "windowactivate", "--sync", self.window])

    def click(self, x, y):
        """A left click at a point of Panel3."""
        self.click_screen(*self.to_screen(x, y))

    def click_screen(self, sx, sy):
        # The X server handles the move before the button, so no --sync is needed (it would
        # wait forever when the pointer is already there).
        self.session.run(["xdotool", "mousemove", str(sx), str(sy), "click", "1"])

    def key(self, *keys):
        self.activate()
        self.session.run(["xdotool", "key", "--clearmodifiers", *keys])

    def resize(self, width, height):
        self.session.run(["xdotool", "windowsize", "--sync", self.window, str(width), str(height)])

    def close_by_window_manager(self):
        self.session.run(["wmctrl", "-i", "-c", self.window])

    def title(self):
        return self.session.run(["xdotool", "getwindowname", self.window]).strip()

    def screenshot(self, path):
        """Saves the framed window as the screen shows it, and returns the image."""
        from PIL import ImageGrab
        x, y, w, h = self.frame()
        image = ImageGrab.grab(bbox=(x, y, x + w, y + h), xdisplay=self.session.env["DISPLAY"])
        image.save(path)
        return image


# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""A private desktop session for end-to-end tests: an X server (Xvfb, or weston's XWayland)
with a window manager, or a Wayland compositor (weston, or sway headless), and a session bus
with the accessibility bus. Every process runs in its own process group and is ended by that
group's id, pass or fail."""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest


# How long any wait may take at the most: only a ceiling, since every wait ends as soon as
# what it waits for has come; generous for a sanitizer build on a loaded two-core machine.
DEADLINE = 60.0


def wait_until(condition, what, timeout=DEADLINE):
    """Polls condition until it returns something true, and returns that. what names what is
    awaited, for the failure; a callable gives it as things stand then."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what() if callable(what) else what}")
        time.sleep(0.05)


def wait_steady(sample, what, hold=0.5, timeout=DEADLINE):
    """Polls sample until it has given the same true value for hold seconds on end, and returns
    that value: for a state that is only seen in pixels, which may still be on its way."""
    seen = {"value": None, "since": 0.0}

    def steady():
        value, now = sample(), time.monotonic()
        if not value or value != seen["value"]:
            seen.update(value=value, since=now)
            return None
        return value if now - seen["since"] >= hold else None
    return wait_until(steady, what, timeout)


PR_SET_PDEATHSIG = 1


def ends_with_test(also=None):
    """Popen's preexec_fn for a process that a test starts: it is killed when the test's own
    process dies, however it dies (CTest's timeout kills the test with SIGKILL, which leaves no
    clean-up of its own a chance). also: a preexec_fn to run besides."""
    import ctypes
    # Looked up before the fork: the child only calls it.
    prctl, test = ctypes.CDLL(None, use_errno=True).prctl, os.getpid()

    def preexec():
        prctl(PR_SET_PDEATHSIG, signal.SIGKILL)
        if os.getppid() != test:  # the test died before the call: no signal will come
            os._exit(1)
        if also:
            also()
    return preexec


def run_suite(module, log_path, session=None):
    """Runs the tests of module in a fresh session (set as module.SESSION; an openbox session
    unless given), writing the report to standard error and log_path; fails if any of the
    session's processes is left. Returns the exit status."""
    # Stopped (CTest, the run, a user's kill), the suite still ends its session.
    for stop in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(stop, lambda number, frame: sys.exit(128 + number))
    session = (session or XSession()).start()
    module.SESSION = session
    groups = [p.pid for p in session.processes]
    try:
        os.environ.update(session.env)  # an accessibility client joins this session's bus
        _listen_as_assistive_technology()
        with open(log_path, "w") as log:
            suite = unittest.defaultTestLoader.loadTestsFromModule(module)
            result = unittest.TextTestRunner(stream=_Tee(sys.stderr, log), verbosity=2).run(suite)
    finally:
        session.stop()
    left = session.leftovers(groups)
    if left:
        print(f"processes left behind: {left}", file=sys.stderr)
        return 1
    return 0 if result.wasSuccessful() else 1


def _listen_as_assistive_technology():
    """The suite reads the windows as an assistive technology does, and listens for events as
    one does. Since at-spi2-core 2.62 (Debian testing) accessibility is on while such a listener
    is there and off once the last one has gone, whatever was set before: without one of its
    own, the suite would find no window's accessibles after a screen reader had ended."""
    import pyatspi
    pyatspi.Registry.registerEventListener(lambda event: None, "object:state-changed:focused")


class _Tee:
    def __init__(self, *streams):
        self.streams = streams

    def write(self, text):
        for s in self.streams:
            s.write(text)

    def flush(self):
        for s in self.streams:
            s.flush()


# A Wayland compositor with plain black around the windows, so that a window's outer
# edge can be found in a screenshot, and nothing moving on its own.
WESTON_CONFIG = """[core]
idle-time=0
[shell]
background-color=0xff000000
panel-position=none
locking=false
animation=none
close-animation=none
startup-animation=none
focus-animation=none
"""


# Where every local X server listens. A booted system makes it (tmpfiles) and Xvfb makes it
# when it starts, but weston's XWayland does not: on a machine where no X server has run yet,
# XWayland has nowhere to listen.
X_SOCKET_FOLDER = "/tmp/.X11-unix"

# What GNOME Shell logs once it has started, its start-up animation done (43 and 48 alike).
STARTED_SHELL = "GNOME Shell started at"


def _make_x_socket_folder():
    """Makes the X socket folder when it is missing, as the system would: sticky and writable
    by every user (owned by root when run as root, as tmpfiles makes it)."""
    try:
        os.mkdir(X_SOCKET_FOLDER)
    except FileExistsError:
        return
    os.chmod(X_SOCKET_FOLDER, 0o1777)  # mkdir's mode would be cut by the umask


# sway headless, with no X server beside it; its windows are closed through its IPC (swaymsg),
# as a user's key binding closes them.
SWAY_CONFIG = """xwayland disable
"""


class XSession:
    """desktop: "openbox" or "jwm" (X11 window managers in Xvfb); "bare" (Xvfb alone, for
    Wine's virtual desktop, which draws the Windows frames itself); "weston-xwayland" (X11 in
    weston's XWayland, headless); "weston" (a Wayland session: weston nested in Xvfb through
    its X11 backend, at the given output scale, so that xdotool reaches it as a user would);
    "sway" (a Wayland session alone, no X: sway headless, as in a Wayland desktop session);
    "gnome" or "kde" (GNOME Shell or KWin nested in Xvfb, with XWayland: a GNOME or Plasma
    Wayland session, in whose environment the program starts; the Xvfb display, which
    takes the pointer and keys for the compositor and shows its output, is outer_env's)."""

    def __init__(self, width=1920, height=1200, desktop="openbox", scale=1):
        self.desktop, self.scale = desktop, scale
        if desktop == "weston":  # room for weston's output of 1200 × 800 at its scale, and beside it
            width, height = max(width, 1200 * scale + 64), max(height, 800 * scale + 64)
        self.width, self.height = width, height
        self.processes = []
        self.tmp = tempfile.TemporaryDirectory(prefix="zarno-e2e-")
        self.env = {}

    def start(self):
        try:
            self._start()
        except BaseException:
            self.stop()
            raise
        return self

    def _start(self):
        _make_x_socket_folder()
        runtime = os.path.join(self.tmp.name, "runtime")
        os.mkdir(runtime, 0o700)
        bus = os.path.join(self.tmp.name, "bus")
        self.env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
                     "SESSION_MANAGER", "XDG_SESSION_TYPE"):
            self.env.pop(name, None)
        self.env.update(DBUS_SESSION_BUS_ADDRESS="unix:path=" + bus, XDG_RUNTIME_DIR=runtime,
                        NO_AT_BRIDGE="0", LANG="C.UTF-8")
        if self.desktop == "weston-xwayland":
            self.env["DISPLAY"] = self._start_weston("--backend=headless-backend.so",
                                                     "--xwayland")
        elif self.desktop != "sway":
            self.env["DISPLAY"] = self._start_xvfb()

        self._spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                     "--address=unix:path=" + bus])
        wait_until(lambda: os.path.exists(bus), "the session bus")
        self.accessibility_launcher = self._spawn(["/usr/libexec/at-spi-bus-launcher",
                                                   "--launch-immediately"])
        # Asked before it owns its name, the bus would start a second launcher of its own (from
        # its service file), which the session would not know of: a test that holds the
        # launcher back would hold back the wrong one.
        wait_until(self.launcher_owns_its_name, "the accessibility bus's launcher")
        wait_until(self._accessibility_enabled, "the accessibility bus")

        if self.desktop == "weston":
            self._start_weston("--backend=x11-backend.so", f"--scale={self.scale}",
                               "--width=1200", "--height=800")
            self.env["WAYLAND_DISPLAY"] = "wayland-zarno"
        elif self.desktop == "sway":
            self._start_sway()
        elif self.desktop in ("openbox", "jwm"):
            self._start_window_manager()
        elif self.desktop in ("gnome", "kde"):
            self._start_nested_desktop()
        # "bare": the X server and the buses alone, for a program that draws its own frames

    def _start_xvfb(self):
        read_end, write_end = os.pipe()
        # -noreset: a server that resets once its last client has gone refuses connections
        # while it does (on two busy cores, 3 to 27 in 100 of a run of them), and a session
        # with no window manager (Wine's) has no client between two programs.
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-noreset",
                     "-screen", "0", f"{self.width}x{self.height}x24"], pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as display_pipe:
            display = display_pipe.readline().strip()
        if not display:
            raise RuntimeError("Xvfb did not start")
        return ":" + display

    def _start_weston(self, *options):
        """Starts weston on the socket wayland-zarno; returns its XWayland display, if any."""
        config = os.path.join(self.tmp.name, "weston.ini")
        with open(config, "w") as out:
            out.write(WESTON_CONFIG)
        log = os.path.join(self.tmp.name, "weston.log")
        self._spawn(["weston", "--socket=wayland-zarno", f"--config={config}", f"--log={log}",
                     *options])
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], "wayland-zarno")
        wait_until(lambda: os.path.exists(socket), "weston")

        def xwayland_display():
            with open(log, errors="replace") as text:
                found = re.findall(r"xserver listening on display (:\d+)", text.read())
            return found[-1] if found else None
        return wait_until(xwayland_display, "XWayland") if "--xwayland" in options else None

    def _start_sway(self):
        """Starts sway headless; its socket and its IPC socket go into the session's
        environment, and the session says it is Wayland's, as a Wayland desktop's does."""
        config = os.path.join(self.tmp.name, "sway.config")
        with open(config, "w") as out:
            out.write(SWAY_CONFIG)
        runtime = os.path.join(self.tmp.name, "sway-runtime")
        os.mkdir(runtime, 0o700)
        user = {}
        if os.geteuid() == 0:
            # sway refuses to run as root: as nobody then, in a runtime directory of its own
            # (the program, root here, reaches its socket by the full path).
            os.chmod(self.tmp.name, 0o711)
            os.chmod(config, 0o644)
            os.chown(runtime, 65534, 65534)
            user = dict(user=65534, group=65534, extra_groups=[])
        self._spawn(["sway", "--config", config],
                    env=dict(self.env, XDG_RUNTIME_DIR=runtime, WLR_BACKENDS="headless",
                             WLR_LIBINPUT_NO_DEVICES="1", WLR_RENDERER="pixman"), **user)

        def sockets():
            names = os.listdir(runtime)
            ipc = [n for n in names if n.startswith("sway-ipc.")]
            wayland = [n for n in names if n.startswith("wayland-") and "." not in n]
            return ipc and wayland and (ipc[0], wayland[0])
        ipc, wayland = wait_until(sockets, "sway")
        self.env.update(WAYLAND_DISPLAY=os.path.join(runtime, wayland),
                        SWAYSOCK=os.path.join(runtime, ipc), XDG_SESSION_TYPE="wayland")
        wait_until(lambda: subprocess.run(["swaymsg", "-t", "get_version"], env=self.env,
                                          capture_output=True).returncode == 0, "sway's IPC")

    def _start_nested_desktop(self):
        """Starts GNOME Shell or KWin on the socket wayland-zarno, in a window of 1200 × 800 on
        the Xvfb display, with XWayland, and sets the session's environment as the desktop's
        session sets it."""
        self.outer_env = dict(self.env)
        env = dict(self.env, XDG_SESSION_TYPE="wayland")
        if self.desktop == "gnome":
            # The shell asks the system bus for logind and UPower: a bus of its own, where it
            # finds neither and goes on. It opens the overview at start, which a user leaves.
            system_bus = os.path.join(self.tmp.name, "system-bus")
            self._spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                         "--address=unix:path=" + system_bus])
            wait_until(lambda: os.path.exists(system_bus), "the shell's system bus")
            env.update(DBUS_SYSTEM_BUS_ADDRESS="unix:path=" + system_bus,
                       XDG_CURRENT_DESKTOP="GNOME", MUTTER_DEBUG_DUMMY_MODE_SPECS="1200x800")
            argv = ["gnome-shell", "--nested", "--wayland", "--wayland-display=wayland-zarno"]
        else:
            # kwin_wayland carries the file capability cap_sys_resource, which a sandbox may
            # not grant (exec then fails): a copy without it, under the name that KWin's Qt
            # platform plug-in looks for.
            kwin = os.path.join(self.tmp.name, "kwin", "kwin_wayland")
            os.mkdir(os.path.dirname(kwin))
            shutil.copy(shutil.which("kwin_wayland"), kwin)
            env.update(XDG_CURRENT_DESKTOP="KDE", KDE_FULL_SESSION="true")
            argv = [kwin, "--x11-display", self.env["DISPLAY"], "--socket", "wayland-zarno",
                    "--width", "1200", "--height", "800", "--xwayland"]
        self.compositor_log = os.path.join(self.tmp.name, "compositor.log")
        # GNOME Shell 43 now and then hangs at start: the child it forks to start ibus-daemon
        # runs some of the shell's own code before it starts the program, and waits there for
        # a lock that another of the shell's threads held at the fork. Start it again then.
        for attempt in range(3):
            with open(self.compositor_log, "w") as log:
                compositor = self._spawn(argv, env=env, stdout=log, stderr=subprocess.STDOUT)
            try:
                self._compositor_started(compositor, env["XDG_CURRENT_DESKTOP"])
                return
            except AssertionError as failure:
                print(f"{self.desktop} did not start ({failure}); starting it again",
                      file=sys.stderr)
                self._end(compositor)
                for name in self._xwayland_authorities():  # the next one makes its own
                    os.remove(name)
        raise RuntimeError(f"{self.desktop} did not start in three tries")

    def _end(self, process):
        self._end_group(process)
        try:
            os.killpg(process.pid, signal.SIGKILL)  # what it started, in its group
        except ProcessLookupError:
            pass
        self.processes.remove(process)

    @staticmethod
    def _end_group(process):
        """Asks the process's group to end, then makes it."""
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(process.pid, sig)
            except ProcessLookupError:
                break
            try:
                process.wait(timeout=3)
                break
            except subprocess.TimeoutExpired:
                continue

    def _compositor_started(self, compositor, desktop_name):
        """Waits until the compositor serves Wayland and XWayland clients (GNOME Shell with its
        overview closed), and sets the session's environment for them."""
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], "wayland-zarno")
        wait_until(lambda: compositor.poll() is not None or
                   self._x_displays_of(compositor.pid) and os.path.exists(socket), self.desktop)
        if compositor.poll() is not None:
            raise RuntimeError(f"{self.desktop} ended with status {compositor.returncode}: "
                               f"{self._compositor_said()}")
        # The compositor makes XWayland's sockets itself (the lowest is its clients'; mutter
        # 48 makes a second for its own services), and may start XWayland only once a client
        # comes.
        displays = wait_until(lambda: self._x_displays_of(compositor.pid), "XWayland's socket")
        display = f":{displays[0]}"
        self.env.update(WAYLAND_DISPLAY="wayland-zarno", DISPLAY=display,
                        XDG_CURRENT_DESKTOP=desktop_name, XDG_SESSION_TYPE="wayland")
        if self.desktop == "kde":
            self.env["KDE_FULL_SESSION"] = "true"
        wait_until(self._xwayland_answers, lambda: f"XWayland to answer on {display}: "
                   f"{self._compositor_said()}")
        if self.desktop == "gnome":
            # The shell takes keys and clicks once its start-up animation, which ends in the
            # overview, is done. Under load GNOME Shell 48 was seen never to get there, taking
            # no input for good: such a start fails here, and the shell is started again.
            wait_until(lambda: STARTED_SHELL in self._compositor_said(whole=True),
                       lambda: f"GNOME Shell to start: {self._compositor_said()}")
            wait_until(lambda: self._overview("Get") == "true", "GNOME Shell's overview")
            wait_until(self._close_overview, "GNOME Shell's overview to close")

    @staticmethod
    def _x_displays_of(pid):
        """The numbers of the X displays whose sockets process pid listens on, lowest first."""
        inodes = set()
        try:
            fds = os.listdir(f"/proc/{pid}/fd")
        except OSError:  # it has ended
            return []
        for fd in fds:
            try:
                target = os.readlink(f"/proc/{pid}/fd/{fd}")
            except OSError:
                continue
            if target.startswith("socket:["):
                inodes.add(target[8:-1])
        displays = set()
        with open("/proc/net/unix") as table:
            for line in table.read().splitlines()[1:]:
                fields = line.split()
                if len(fields) >= 8 and fields[6] in inodes:
                    found = re.fullmatch(r"@?/tmp/\.X11-unix/X(\d+)", fields[7])
                    if found:
                        displays.add(int(found.group(1)))
        return sorted(displays)

    def _xwayland_answers(self):
        """Whether XWayland answers, with the authority file that the compositor made for its
        clients, where it made one (in the runtime folder)."""
        for name in self._xwayland_authorities():
            self.env["XAUTHORITY"] = name
        return self._display_answers()

    def _xwayland_authorities(self):
        runtime = self.env["XDG_RUNTIME_DIR"]
        return [os.path.join(runtime, name) for name in os.listdir(runtime)
                if name.startswith((".mutter-Xwaylandauth.", "xauth_"))]

    def _compositor_said(self, whole=False):
        with open(self.compositor_log, errors="replace") as log:
            said = log.read()
        return said if whole else said[-1500:]

    def _close_overview(self):
        self._overview("Set", "<false>")
        return self._overview("Get") == "false"

    def _overview(self, method, *value):
        out = subprocess.run(["gdbus", "call", "--session", "--timeout", "10", "--dest",
                              "org.gnome.Shell", "--object-path", "/org/gnome/Shell", "--method",
                              "org.freedesktop.DBus.Properties." + method, "org.gnome.Shell",
                              "OverviewActive", *value], env=self.env, capture_output=True,
                             text=True).stdout
        return re.sub(r"[^a-z]", "", out)

    def _start_window_manager(self):
        # Now and then a window manager fails to open a display that has just come up, says
        # so and exits: start it again then, once the display answers another client.
        argv = [self.desktop]
        if self.desktop == "openbox":
            argv = ["openbox", "--sm-disable", "--config-file", self._openbox_config()]
        for _ in range(6):
            wait_until(self._display_answers, "the X display to answer")
            manager = self._spawn(argv)
            wait_until(lambda: self._window_manager_running() or manager.poll() is not None,
                       self.desktop)
            if self._window_manager_running():
                return
        raise RuntimeError(f"{self.desktop} did not start")

    def _openbox_config(self):
        """Debian's openbox configuration, and a key (Super+U) to take a window's decorations
        off and on, as a user may: a frame that changes. (With Debian testing's keyboard data,
        xkb-data 2.48, a function key with Super, Ctrl or Shift sent by xdotool reaches none of
        openbox's key bindings; a letter does.)"""
        with open("/etc/xdg/openbox/rc.xml") as text:
            config = text.read()
        config = config.replace("<keyboard>", '<keyboard><keybind key="W-u">'
                                '<action name="ToggleDecorations"/></keybind>', 1)
        path = os.path.join(self.tmp.name, "openbox-rc.xml")
        with open(path, "w") as out:
            out.write(config)
        return path

    def launcher_owns_its_name(self):
        """Whether the session's launcher owns the accessibility bus's name, as the session bus
        itself tells (a question that starts nothing)."""
        out = subprocess.run(
            ["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
             "/org/freedesktop/DBus", "--method",
             "org.freedesktop.DBus.GetConnectionUnixProcessID", "org.a11y.Bus"],
            env=self.env, capture_output=True, text=True).stdout
        owner = re.search(r"\buint32 (\d+)", out)
        return owner is not None and int(owner.group(1)) == self.accessibility_launcher.pid

    def _accessibility_enabled(self):
        # Tell every toolkit that assistive technology listens, as a screen reader would.
        return subprocess.run(
            ["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
             "/org/a11y/bus", "--method", "org.freedesktop.DBus.Properties.Set",
             "org.a11y.Status", "IsEnabled", "<true>"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0

    def _display_answers(self):
        try:  # an X server that takes the connection and never answers answers no
            return subprocess.run(["xprop", "-root", "_NET_SUPPORTED"], env=self.env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                  timeout=10).returncode == 0
        except subprocess.TimeoutExpired:
            return False

    def _window_manager_running(self):
        out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                             capture_output=True, text=True).stdout
        return "window id" in out

    def _spawn(self, argv, env=None, **kwargs):
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(argv, env=env or self.env or None, start_new_session=True,
                                   preexec_fn=ends_with_test(), **kwargs)
        self.processes.append(process)
        return process

    def run(self, argv, **kwargs):
        return subprocess.run(argv, env=self.env, capture_output=True, text=True, check=True,
                              **kwargs).stdout

    def stop(self):
        """Ends every process group this session started, newest first."""
        for process in reversed(self.processes):
            self._end_group(process)
        # The launchers' children share their groups; none may be left behind.
        for process in self.processes:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.processes.clear()
        self.tmp.cleanup()

    @staticmethod
    def leftovers(groups, timeout=30.0):
        """Processes still alive in any of the given process groups, after a moment's grace
        for those that are ending."""
        deadline = time.monotonic() + timeout
        while True:
            alive = []
            for entry in os.listdir("/proc"):
                if not entry.isdigit():
                    continue
                try:
                    with open(f"/proc/{entry}/stat") as stat:
                        fields = stat.read().rsplit(")", 1)[1].split()
                except OSError:
                    continue
                state, pgid = fields[0], int(fields[2])
                if pgid in groups and state != "Z":  # a zombie is already dead
                    alive.append(int(entry))
            if not alive or time.monotonic() > deadline:
                return alive
            time.sleep(0.1)

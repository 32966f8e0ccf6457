"""A private X session for end-to-end tests: Xvfb, a session bus with the accessibility
bus, and openbox drawing frames. Every process runs in its own process group and is ended
by that group's id, pass or fail."""

import os
import signal
import subprocess
import tempfile
import time


class XSession:
    def __init__(self, width=1920, height=1200):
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
        read_end, write_end = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                     "-screen", "0", f"{self.width}x{self.height}x24"], pass_fds=(write_end,))
        os.close(write_end)
        with os.fdopen(read_end) as display_pipe:
            display = display_pipe.readline().strip()
        if not display:
            raise RuntimeError("Xvfb did not start")

        bus = os.path.join(self.tmp.name, "bus")
        runtime = os.path.join(self.tmp.name, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = dict(os.environ)
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "SESSION_MANAGER"):
            self.env.pop(name, None)
        self.env.update(DISPLAY=":" + display, DBUS_SESSION_BUS_ADDRESS="unix:path=" + bus,
                        XDG_RUNTIME_DIR=runtime, NO_AT_BRIDGE="0", LANG="C.UTF-8")

        self._spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                     "--address=unix:path=" + bus])
        self._wait_for(lambda: os.path.exists(bus), "the session bus")
        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        self._wait_for(self._accessibility_enabled, "the accessibility bus")
        self._spawn(["openbox", "--sm-disable"])
        self._wait_for(self._window_manager_running, "openbox")

    def _accessibility_enabled(self):
        # Tell every toolkit that assistive technology listens, as a screen reader would.
        return subprocess.run(
            ["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
             "/org/a11y/bus", "--method", "org.freedesktop.DBus.Properties.Set",
             "org.a11y.Status", "IsEnabled", "<true>"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0

    def _window_manager_running(self):
        out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                             capture_output=True, text=True).stdout
        return "window id" in out

    def _spawn(self, argv, **kwargs):
        process = subprocess.Popen(argv, env=self.env or None, start_new_session=True,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   **kwargs)
        self.processes.append(process)
        return process

    @staticmethod
    def _wait_for(condition, what, timeout=10.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if condition():
                return
            time.sleep(0.05)
        raise RuntimeError(f"{what} did not come up within {timeout} s")

    def run(self, argv, **kwargs):
        return subprocess.run(argv, env=self.env, capture_output=True, text=True, check=True,
                              **kwargs).stdout

    def stop(self):
        """Ends every process group this session started, newest first."""
        for process in reversed(self.processes):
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
        # The launchers' children share their groups; none may be left behind.
        for process in self.processes:
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.processes.clear()
        self.tmp.cleanup()

    @staticmethod
    def leftovers(groups, timeout=3.0):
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

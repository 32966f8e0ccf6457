# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""zarno.exe read from outside through UI Automation, as a Windows screen reader reads it, by
the project's own client (uia_client.exe, tests/windows/uia_client.cpp): the tree, which
controls are enabled, the lock after six clicks by mouse, the focus moving to "Abschicken" and
what that button then says. It needs Debian 13's Wine (10), whose UI Automation reaches into
another process; Debian 12's Wine 8 sees only the window. scripts/test.sh runs it in the
Debian 13 tree.

What Wine's UI Automation cannot do is not tested here: calling a pattern (Toggle, Invoke,
Value) and notification events.

Usage: test_uia.py ZARNO_EXE UIA_CLIENT_EXE ARTIFACT_DIR"""

import os
import subprocess
import sys
import threading
import unittest

from zarno_testing.wine_session import WineSession
from zarno_testing.session import DEADLINE, ends_with_test, wait_until

EXE = CLIENT = ARTIFACTS = None
DESKTOP = (1600, 1000)  # Wine's virtual desktop
# The client's own waits end at two minutes each; this only stops one that hangs.
CLIENT_DEADLINE = 1200


class UiAutomation(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = WineSession(DESKTOP[0] + 64, DESKTOP[1] + 64).start()
        cls.session.virtual_desktop(*DESKTOP)

    @classmethod
    def tearDownClass(cls):
        cls.session.stop()

    def test_a_client_reads_the_window_and_the_lock(self):
        with open(os.path.join(ARTIFACTS, "uia-zarno.log"), "w") as log:
            zarno = subprocess.Popen(["wine", EXE], preexec_fn=ends_with_test(),
                                     env=self.session.env, stdout=log, stderr=subprocess.STDOUT)
        self.addCleanup(self.end, zarno)
        # Wine 10 gives each top-level window an X window of its own inside the desktop's,
        # with the window's title.
        wait_until(lambda: zarno.poll() is not None or subprocess.run(
            ["xdotool", "search", "--name", "^Zarno$"], env=self.session.env,
            capture_output=True, text=True).stdout.strip(),
            "zarno.exe's window", timeout=3 * DEADLINE)
        self.assertIsNone(zarno.poll(), "zarno.exe ended at the start")
        client = subprocess.Popen(["wine", CLIENT], preexec_fn=ends_with_test(),
                                  env=self.session.env, text=True,
                                  errors="replace", stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        # Stops a client that hangs; its own waits end at two minutes each.
        watchdog = threading.Timer(CLIENT_DEADLINE, client.kill)
        watchdog.start()
        report = []
        for line in client.stdout:
            if line.startswith("click "):
                # Wine's desktop is an X window: its point (x, y) is at its origin plus (x, y).
                x, y = (int(v) for v in line.split()[1:3])
                left, top = self.desktop_origin()
                self.session.x.run(["xdotool", "mousemove", str(left + x), str(top + y),
                                    "click", "1"])
                client.stdin.write("done\n")
                client.stdin.flush()
            else:
                report.append(line)
        status = client.wait()
        watchdog.cancel()
        report = "".join(report)
        from PIL import ImageGrab
        ImageGrab.grab(xdisplay=self.session.env["DISPLAY"]).save(
            os.path.join(ARTIFACTS, "uia-end.png"))
        with open(os.path.join(ARTIFACTS, "uia-client.log"), "w") as log:
            log.write(report)
        print(report, file=sys.stderr)
        self.assertEqual(status, 0, "the client's checks (above)")
        # Its last word, printed only once every check has run.
        self.assertIn("UI Automation: all passed", report)
        self.assertNotIn("\nFAIL ", "\n" + report)
        self.assertIsNone(zarno.poll(), "zarno.exe ended while being read")

    def desktop_origin(self):
        window = self.session.x.run(["xdotool", "search", "--name", "^Wine Desktop$"]).split()[0]
        out = self.session.x.run(["xwininfo", "-id", window])
        return tuple(int(out.split(f"Absolute upper-left {axis}:")[1].split()[0])
                     for axis in "XY")

    @staticmethod
    def end(process):
        if process.poll() is None:
            process.kill()
        process.wait()


def main():
    global EXE, CLIENT, ARTIFACTS
    EXE, CLIENT, ARTIFACTS = (os.path.abspath(a) for a in sys.argv[1:4])
    os.makedirs(ARTIFACTS, exist_ok=True)
    suite = unittest.defaultTestLoader.loadTestsFromTestCase(UiAutomation)
    return 0 if unittest.TextTestRunner(verbosity=2).run(suite).wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())

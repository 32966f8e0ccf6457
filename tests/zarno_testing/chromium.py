# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Debian's Chromium, headless, driven through its DevTools protocol over a pipe (no port, no
client library): the page as a user's browser shows it, the user's mouse, keys and touches, and
what the browser tells assistive technology (its accessibility tree)."""

import base64
import importlib.util
import io
import json
import os
import shutil
import signal
import subprocess
import tempfile
import threading

from PIL import Image
from zarno_testing.session import ends_with_test, wait_until


def _serve_web():
    """The project's own server of the page (scripts/serve-web.py), as a module."""
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                        "serve-web.py")
    spec = importlib.util.spec_from_file_location("serve_web", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def serve(folder):
    """Serves folder on 127.0.0.1 from a thread, at the returned server's port, as the README's
    way to try the page serves it: each file compressed where the browser takes it."""
    server = _serve_web().server(folder)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


# Keys as the DevTools protocol takes them: key, code, Windows virtual key code, text.
KEYS = {
    "Tab": ("Tab", "Tab", 9, ""),
    "space": (" ", "Space", 32, " "),
    "Right": ("ArrowRight", "ArrowRight", 39, ""),
    "Down": ("ArrowDown", "ArrowDown", 40, ""),
    "Home": ("Home", "Home", 36, ""),
    "End": ("End", "End", 35, ""),
    "c": ("c", "KeyC", 67, "c"),
}
ALT, CTRL = 1, 2


class Chromium:
    """One headless Chromium with one page, its viewport at the given device pixel ratio and
    colour scheme; mobile: as on a phone or tablet of that size, which scales the page as its
    viewport asks, and takes touches. In a session (xsession.XSession): a window on its display
    instead, as a user runs it, which tells the session's screen reader of the page."""

    def __init__(self, width=1000, height=700, ratio=1.0, scheme="light", mobile=False,
                 session=None, url="about:blank"):
        self.profile = tempfile.mkdtemp(prefix="zarno-chromium-")
        commands_read, self._commands = os.pipe()
        self._replies, replies_write = os.pipe()
        shown = (["--headless=new"] if session is None else
                 ["--force-renderer-accessibility", "--window-position=0,0",
                  f"--window-size={width},{height + 200}", "--password-store=basic"])
        arguments = ["/usr/bin/chromium", *shown, "--disable-gpu", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", "--disable-quic", "--remote-debugging-pipe",
                     f"--user-data-dir={self.profile}", url]
        if os.geteuid() == 0:
            arguments.insert(1, "--no-sandbox")  # Chromium's sandbox refuses root

        def pipes():  # the protocol's pipes as Chromium expects them: commands 3, replies 4
            os.dup2(commands_read, 100)
            os.dup2(replies_write, 101)
            os.dup2(100, 3)
            os.dup2(101, 4)
            os.close(100)
            os.close(101)

        if session:  # a German page: the browser would offer to translate it
            os.makedirs(os.path.join(self.profile, "Default"))
            with open(os.path.join(self.profile, "Default", "Preferences"), "w") as prefs:
                json.dump({"translate": {"enabled": False}}, prefs)
        self.log = open(os.path.join(self.profile, "chromium.log"), "w+")
        # Every other descriptor of ours is closed on exec (Python makes them so).
        self.process = subprocess.Popen(arguments, preexec_fn=ends_with_test(also=pipes),
                                        close_fds=False, env=session.env if session else None,
                                        stdout=self.log, stderr=subprocess.STDOUT,
                                        start_new_session=True)
        os.close(commands_read)
        os.close(replies_write)
        self._buffer = b""
        self._next = 0
        self.events = []
        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"],
                                 flatten=True)["sessionId"]
        self.send("Page.enable")
        self.send("Runtime.enable")
        self.send("Log.enable")
        self.ratio = ratio
        self.turn(width, height, mobile)
        self.send("Emulation.setEmulatedMedia",
                  features=[{"name": "prefers-color-scheme", "value": scheme}])

    def turn(self, width, height, mobile=True):
        """The screen at the given size, as a device held upright or sideways shows it."""
        orientation = ({"type": "portraitPrimary", "angle": 0} if height >= width else
                       {"type": "landscapePrimary", "angle": 90})
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=self.ratio, mobile=mobile, screenOrientation=orientation)
        if mobile:
            self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def close(self):
        try:
            os.killpg(self.process.pid, signal.SIGKILL)  # with its zygote, renderers, GPU process
            self.process.wait(timeout=30)
        finally:
            os.close(self._commands)
            os.close(self._replies)
            self.log.close()
            shutil.rmtree(self.profile, ignore_errors=True)

    # The protocol: one JSON message, ended by a NUL, each way.
    def _read_message(self):
        while b"\0" not in self._buffer:
            chunk = os.read(self._replies, 1 << 20)
            if not chunk:
                raise AssertionError("Chromium ended: " + self._chromium_said())
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def _chromium_said(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read()[-2000:]

    def call(self, method, session=None, **params):
        self._next += 1
        message = {"id": self._next, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self._commands, json.dumps(message).encode() + b"\0")
        while True:
            reply = self._read_message()
            if reply.get("id") == self._next:
                if "error" in reply:
                    raise AssertionError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            self.events.append(reply)

    def send(self, method, **params):
        """A command to the page."""
        return self.call(method, session=self.session, **params)

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page (awaited if a promise)."""
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise AssertionError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def navigate(self, url):
        """Opens url, and returns once the page holds its document, parsed, rather than the one
        before, which knows none of its elements."""
        before = self.evaluate("performance.timeOrigin")
        self.send("Page.navigate", url=url)

        def opened():
            origin, state = self.evaluate("[performance.timeOrigin, document.readyState]")
            return origin != before and state != "loading"
        wait_until(opened, f"{url} opened")

    # The user's hands.
    def click(self, x, y, count=1):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      clickCount=count if kind != "mouseMoved" else 0)

    def tap(self, x, y):
        self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        self.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def swipe(self, x, y, dy):
        """A finger put down at x, y and moved up by dy in steps, then lifted."""
        self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        self.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        for step in range(1, 11):
            self.send("Input.dispatchTouchEvent", type="touchMove",
                      touchPoints=[{"x": x, "y": y - dy * step / 10}])
        self.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def cancelled_touch(self, x, y):
        """A touch that the system takes over, as a gesture or the start of a scroll does."""
        self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
        self.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        self.send("Input.dispatchTouchEvent", type="touchCancel", touchPoints=[])

    def key(self, name, modifiers=0):
        key, code, virtual, text = KEYS[name]
        if modifiers & ALT:
            text = ""
        self.send("Input.dispatchKeyEvent", type="keyDown" if text else "rawKeyDown", key=key,
                  code=code, windowsVirtualKeyCode=virtual, text=text, modifiers=modifiers)
        self.send("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                  windowsVirtualKeyCode=virtual, modifiers=modifiers)

    def console_errors(self):
        """What the console has shown as an error so far: uncaught exceptions, errors logged by
        the page's scripts, and the browser's own (a failed load, say)."""
        self.evaluate("0")  # the events sent until now read
        found = []
        for event in self.events:
            method, params = event.get("method"), event.get("params", {})
            if method == "Runtime.exceptionThrown":
                details = params["exceptionDetails"]
                found.append(f"{details.get('text')} {details.get('exception', {})}"
                             f" at {details.get('url')}")
            elif method == "Runtime.consoleAPICalled" and params["type"] in ("error", "assert"):
                found.append(" ".join(str(a.get("value", a.get("description")))
                                      for a in params["args"]))
            elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
                found.append(params["entry"]["text"])
        return found

    # What the user sees and what assistive technology reads.
    def screenshot(self):
        data = self.send("Page.captureScreenshot", format="png")["data"]
        return Image.open(io.BytesIO(base64.b64decode(data))).convert("RGB")

    def accessibility_tree(self):
        self.send("Accessibility.enable")
        return self.send("Accessibility.getFullAXTree")["nodes"]

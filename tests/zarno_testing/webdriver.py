# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Firefox and WebKitGTK driven as WebDriver defines it, by clients of our own (standard library
only): Debian's Firefox ESR through WebDriver BiDi, its own protocol over a WebSocket, and
WebKitGTK's MiniBrowser through WebKitWebDriver's HTTP protocol, in an X session of its own.
Both take a user's mouse and keys as WebDriver's input actions, and give the page as the screen
shows it; each offers what the suite's Chromium offers (chromium.py), but the accessibility
tree, which the tests read from the page's mirror instead."""

import base64
import io
import json
import os
import re
import shutil
import signal
import socket
import struct
import subprocess
import tempfile
import urllib.error
import urllib.request

from PIL import Image

from zarno_testing.chromium import ALT, CTRL
from zarno_testing.session import DEADLINE, XSession, ends_with_test, wait_until

# WebDriver's key values (its table of normalised keys).
KEYS = {"Tab": "\ue004", "space": " ", "Right": "\ue014", "Down": "\ue015", "Home": "\ue011",
        "End": "\ue010", "c": "c"}
MODIFIER_KEYS = ((ALT, "\ue00a"), (CTRL, "\ue009"))


def click_actions(x, y):
    return [{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
             "actions": [{"type": "pointerMove", "x": round(x), "y": round(y)},
                         {"type": "pointerDown", "button": 0},
                         {"type": "pointerUp", "button": 0}]}]


def key_actions(name, modifiers):
    held = [key for flag, key in MODIFIER_KEYS if modifiers & flag]
    sequence = ([{"type": "keyDown", "value": k} for k in held] +
                [{"type": "keyDown", "value": KEYS[name]}, {"type": "keyUp", "value": KEYS[name]}] +
                [{"type": "keyUp", "value": k} for k in reversed(held)])
    return [{"type": "key", "id": "keyboard", "actions": sequence}]


def as_json(expression):
    """A script whose result is expression's value as JSON text, awaited if a promise: values
    cross both protocols whole as a string."""
    return f"(async () => JSON.stringify(await ({expression})))()"


def png(data):
    return Image.open(io.BytesIO(base64.b64decode(data))).convert("RGB")


class _WebSocket:
    """A WebSocket client (RFC 6455) for text messages, enough for a local browser."""

    def __init__(self, url):
        host, port, path = re.match(r"ws://([^:/]+):(\d+)(/.*)?", url).groups()
        self.socket = socket.create_connection((host, int(port)), timeout=DEADLINE)
        key = base64.b64encode(os.urandom(16)).decode()
        self.socket.sendall((f"GET {path or '/'} HTTP/1.1\r\nHost: {host}:{port}\r\n"
                             "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                             f"Sec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n")
                            .encode())
        self.buffer = b""
        while b"\r\n\r\n" not in self.buffer:
            self.buffer += self._received()
        head, self.buffer = self.buffer.split(b"\r\n\r\n", 1)
        if b" 101 " not in head.split(b"\r\n")[0]:
            raise AssertionError(f"no WebSocket at {url}: {head.decode(errors='replace')}")

    def _received(self):
        chunk = self.socket.recv(1 << 20)
        if not chunk:
            raise AssertionError("the browser closed its WebSocket")
        return chunk

    def _take(self, count):
        while len(self.buffer) < count:
            self.buffer += self._received()
        taken, self.buffer = self.buffer[:count], self.buffer[count:]
        return taken

    def _send_frame(self, opcode, payload):
        length = len(payload)
        if length < 126:
            header = struct.pack("!BB", 0x80 | opcode, 0x80 | length)
        elif length < 1 << 16:
            header = struct.pack("!BBH", 0x80 | opcode, 0x80 | 126, length)
        else:
            header = struct.pack("!BBQ", 0x80 | opcode, 0x80 | 127, length)
        mask = os.urandom(4)  # a client masks every frame
        self.socket.sendall(header + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(payload)))

    def send(self, text):
        self._send_frame(0x1, text.encode())

    def receive(self):
        message = b""
        while True:
            first, second = self._take(2)
            length = second & 0x7F
            if length == 126:
                length = struct.unpack("!H", self._take(2))[0]
            elif length == 127:
                length = struct.unpack("!Q", self._take(8))[0]
            payload = self._take(length)
            opcode = first & 0x0F
            if opcode == 0x9:  # ping
                self._send_frame(0xA, payload)
            elif opcode == 0x8:
                raise AssertionError("the browser closed its WebSocket")
            elif opcode in (0x0, 0x1):
                message += payload
                if first & 0x80:
                    return message.decode()

    def close(self):
        self.socket.close()


class Firefox:
    """One headless Firefox ESR with one page, its view of the given size in CSS pixels."""

    def __init__(self, width=1000, height=700, ratio=1.0, scheme="light"):
        self.profile = tempfile.mkdtemp(prefix="zarno-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w") as prefs:
            # The page's colour scheme, as the user's system would ask for it: 0 dark, 1 light.
            prefs.write(f'user_pref("layout.css.prefers-color-scheme.content-override", '
                        f'{0 if scheme == "dark" else 1});\n')
        self.log = open(os.path.join(self.profile, "firefox.log"), "w+")
        self.process = subprocess.Popen(
            ["/usr/bin/firefox-esr", "--headless", "--no-remote", "--profile", self.profile,
             "--remote-debugging-port=0", "about:blank"],
            stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True,
            preexec_fn=ends_with_test(), env=dict(os.environ, MOZ_CRASHREPORTER_DISABLE="1"))
        address = wait_until(self._address, "Firefox's WebDriver BiDi address", 2 * DEADLINE)
        self.socket = _WebSocket(address + "/session")
        self._next = 0
        self.events = []  # the events heard, in the order they came
        self.call("session.new", capabilities={})
        self.call("session.subscribe", events=["log.entryAdded"])
        self.context = self.call("browsingContext.getTree")["contexts"][0]["context"]
        self.call("browsingContext.setViewport", context=self.context,
                  viewport={"width": width, "height": height}, devicePixelRatio=ratio)

    def _address(self):
        self.log.flush()
        self.log.seek(0)
        found = re.search(r"WebDriver BiDi listening on (ws://[\d.:]+)", self.log.read())
        if not found and self.process.poll() is not None:
            raise AssertionError(f"Firefox ended: {self._said()}")
        return found and found.group(1)

    def _said(self):
        self.log.seek(0)
        return self.log.read()[-2000:]

    def close(self):
        try:
            self.socket.close()
        finally:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait(timeout=30)
            self.log.close()
            shutil.rmtree(self.profile, ignore_errors=True)

    def call(self, method, **params):
        self._next += 1
        self.socket.send(json.dumps({"id": self._next, "method": method, "params": params}))
        while True:
            reply = json.loads(self.socket.receive())
            if "id" not in reply and "method" in reply:
                self.events.append(reply)
            elif reply.get("id") == self._next:
                if reply.get("type") == "error":
                    raise AssertionError(f"{method}: {reply.get('error')}: {reply.get('message')}")
                return reply.get("result", {})

    def evaluate(self, expression):
        result = self.call("script.evaluate", expression=as_json(expression), awaitPromise=True,
                           target={"context": self.context}, resultOwnership="none")
        if result.get("type") == "exception":
            raise AssertionError(f"{expression}: {result['exceptionDetails']}")
        value = result["result"]
        return json.loads(value["value"]) if value.get("type") == "string" else None

    def navigate(self, url):
        self.call("browsingContext.navigate", context=self.context, url=url, wait="none")

    def console_errors(self):
        """What the console has shown as an error so far: uncaught exceptions and errors logged
        by the page's scripts."""
        self.evaluate("0")  # the events sent until now read
        return [f"{e['params'].get('type')}: {e['params'].get('text')}" for e in self.events
                if e["method"] == "log.entryAdded" and e["params"].get("level") == "error"]

    def click(self, x, y):
        self.call("input.performActions", context=self.context, actions=click_actions(x, y))

    def key(self, name, modifiers=0):
        self.call("input.performActions", context=self.context,
                  actions=key_actions(name, modifiers))

    def screenshot(self):
        return png(self.call("browsingContext.captureScreenshot", context=self.context)["data"])


MINIBROWSER = "/usr/lib/{}/webkit2gtk-4.1/MiniBrowser"


class WebKit:
    """WebKitGTK's MiniBrowser with one page, under WebKitWebDriver, in an X session of its own
    (Xvfb), its view of the given size in CSS pixels."""

    def __init__(self, width=1000, height=700, ratio=1.0, scheme="light"):
        if ratio != 1.0 or scheme != "light":
            raise NotImplementedError("WebKitGTK is tested at its defaults")
        self.session = XSession(desktop="bare").start()
        try:
            self._start(width, height)
        except BaseException:
            self.session.stop()
            raise

    def _start(self, width, height):
        with socket.socket() as probe:  # a free port, which the driver takes at once
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
        self.log = tempfile.TemporaryFile("w+")
        self.driver = subprocess.Popen(
            ["/usr/bin/WebKitWebDriver", f"--port={port}", "--host=127.0.0.1"],
            stdout=self.log, stderr=subprocess.STDOUT, start_new_session=True,
            preexec_fn=ends_with_test(), env=self.session.env)
        self.url = f"http://127.0.0.1:{port}"
        wait_until(self._listening, "WebKitWebDriver", 2 * DEADLINE)
        architecture = subprocess.run(["dpkg-architecture", "-qDEB_HOST_MULTIARCH"],
                                      capture_output=True, text=True).stdout.strip()
        options = {"binary": MINIBROWSER.format(architecture), "args": ["--automation"]}
        reply = self._request("POST", "/session", {"capabilities": {"alwaysMatch": {
            "webkitgtk:browserOptions": options}}})
        self.id = reply["sessionId"]
        # The window sized so that its view is width × height: the frame around the view, if
        # any, measured once.
        self._command("POST", "window/rect", {"x": 0, "y": 0, "width": width, "height": height})
        inner = self.evaluate("[innerWidth, innerHeight]")
        self._command("POST", "window/rect", {"width": 2 * width - inner[0],
                                              "height": 2 * height - inner[1]})
        wait_until(lambda: self.evaluate("[innerWidth, innerHeight]") == [width, height],
                   lambda: f"MiniBrowser's view {width} × {height}: "
                           f"{self.evaluate('[innerWidth, innerHeight]')}")

    def _listening(self):
        if self.driver.poll() is not None:
            self.log.seek(0)
            raise AssertionError(f"WebKitWebDriver ended: {self.log.read()[-2000:]}")
        try:
            return self._request("GET", "/status")["ready"]
        except OSError:
            return False

    def _request(self, method, path, body=None):
        request = urllib.request.Request(
            self.url + path, method=method, headers={"Content-Type": "application/json"},
            data=None if body is None else json.dumps(body).encode())
        try:
            with urllib.request.urlopen(request, timeout=2 * DEADLINE) as response:
                return json.loads(response.read())["value"]
        except urllib.error.HTTPError as error:
            said = error.read().decode(errors="replace")
            if "invalid session id" in said:  # the browser gone: what it and the driver said
                self.log.flush()
                self.log.seek(0)
                said += f"\nWebKitWebDriver and MiniBrowser said: {self.log.read()[-3000:]}"
            raise AssertionError(f"{method} {path}: {said}")

    def _command(self, method, path, body=None):
        return self._request(method, f"/session/{self.id}/{path}", body)

    def close(self):
        try:
            self._request("DELETE", f"/session/{self.id}")
        except (AssertionError, OSError):
            pass  # ended in any case, below
        finally:
            os.killpg(self.driver.pid, signal.SIGKILL)
            self.driver.wait(timeout=30)
            self.log.close()
            self.session.stop()

    def evaluate(self, expression):
        script = {"script": f"const done = arguments[0]; {as_json(expression)}.then(done, "
                            "error => done('{\"zarnoError\": ' + JSON.stringify(String(error)) "
                            "+ '}'))",
                  "args": []}
        # While the page compiles the module it may not answer the driver in time, which the
        # driver reports as a result it cannot parse; a page that ended would lose the session.
        value = wait_until(lambda: self._answered(script), "the page's answer to a script")
        result = json.loads(value[0]) if isinstance(value[0], str) else None
        if isinstance(result, dict) and "zarnoError" in result:
            raise AssertionError(f"{expression}: {result['zarnoError']}")
        return result

    def _answered(self, script):
        try:
            return [self._command("POST", "execute/async", script)]
        except AssertionError as error:
            if "Could not parse script result" in str(error):
                return None
            raise

    def navigate(self, url):
        # The driver waits for the page's load, which ends before the module is compiled.
        self._command("POST", "url", {"url": url})

    def click(self, x, y):
        self._command("POST", "actions", {"actions": click_actions(x, y)})

    def key(self, name, modifiers=0):
        self._command("POST", "actions", {"actions": key_actions(name, modifiers)})

    def screenshot(self):
        return png(self._command("GET", "screenshot"))

# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Zarno in the browser: build-web/ served on 127.0.0.1 as any static host serves it, opened in
headless Chromium, played by mouse, keys and touch, and read as a user sees it (screenshots) and
as a screen reader reads it (the browser's accessibility tree); and a game by mouse and by keys
in the two other engines people use, Firefox and WebKitGTK (Safari's), read from the page.

    test_web.py BUILD_WEB ARTIFACTS
"""

import functools
import gzip
import io
import os
import random
import shutil
import subprocess
import sys
import tarfile
import tempfile
import time
import unittest
import urllib.error
import urllib.parse
import urllib.request

from zarno_testing.chromium import ALT, CTRL, Chromium, serve
from zarno_testing.screen_reader import ScreenReader
from zarno_testing.session import DEADLINE, XSession, wait_until
from zarno_testing.webdriver import Firefox, WebKit
from zarno_testing.window import BUTTON, CLIENT_PANEL, centre, contrast, text_order

ENGINES = {"chromium": Chromium, "firefox": Firefox, "webkit": WebKit}

WEB = None  # build-web/
ARTIFACTS = None
SERVER = None

# The layout: the frame's size and place in the page, the client's size, and the places of the
# controls in the client (the panel's origin, a number box's centre, the buttons' centres).
FRAME = (200, 133, 713, 409)
FITTED = (4, 4, 713, 409)  # on a small screen: the window alone, at the margin
CLIENT_SIZE = (697, 369)
PANEL = CLIENT_PANEL


def client_centre(role, name):
    """A control's centre in the client area."""
    x, y = centre(role, name)
    return PANEL[0] + x, PANEL[1] + y


BUTTONS = {name: client_centre(BUTTON, name) for name in ("Abschicken", "Zahlen ziehen",
                                                          "Schließen")}


def box_centre(n):
    return client_centre("check box", str(n))


# The window's elements, read in the page (Qt draws them into a shadow tree of its own).
WINDOW_JS = """(() => {
    const host = document.getElementById('qt-shadow-container');
    const frame = host && host.shadowRoot.querySelector('.qt-window');
    if (!frame || frame.style.display === 'none') return null;
    const canvas = frame.querySelector('canvas');
    const pixel = canvas.getContext('2d').getImageData(canvas.width >> 1, canvas.height >> 1, 1, 1);
    const rect = element => { const r = element.getBoundingClientRect();
                              return [r.x, r.y, r.width, r.height]; };
    return {frame: rect(frame), client: rect(frame.querySelector('.qt-window-contents')),
            title: frame.querySelector('.window-name').innerText,
            close: rect(frame.querySelector('.title-bar .image-button:last-child')),
            drawn: pixel.data[3] !== 0};
})()"""

# The window's controls as its mirror in the page tells of them, where the browser's own
# accessibility tree cannot be read: role, name, value and states, in the mirror's order.
MIRROR_JS = """(() => {
    const root = document.getElementById('qt-shadow-container')?.shadowRoot;
    const mirror = root && root.querySelector('.zarno-mirror');
    if (!mirror) return [];
    const role = e => e.matches('[role=application]') ? 'application'
        : e.matches('[role=group]') ? 'group' : e.tagName === 'BUTTON' ? 'button'
        : e.tagName !== 'INPUT' ? 'StaticText' : e.type === 'text' ? 'textbox' : e.type;
    return [mirror, ...mirror.querySelectorAll('[data-zarno-id]')].filter(e => !e.hidden)
        .map(e => ({role: role(e), name: e.getAttribute('aria-label') ?? e.textContent,
                    value: e.tagName === 'INPUT' && e.type === 'text' ? e.value : '',
                    checked: !!e.checked, disabled: !!e.disabled,
                    focused: root.activeElement === e}));
})()"""

# Everything the page's live regions say, from the page's start, each once as it is said:
# the region's id and the words.
RECORD_SAID_JS = """(() => {
    window.zarnoSaid = [];
    new MutationObserver(records => {
        for (const record of records) {  // the words as each change put them there
            const words = [...record.addedNodes].map(node => node.textContent).join('');
            if (record.target.id?.startsWith('zarno-') && words)
                zarnoSaid.push([record.target.id, words]);
        }
    }).observe(document.body, {subtree: true, childList: true, characterData: true});
})()"""

# The title bar's icon as the page shows it, once loaded: where it comes from.
ICON_JS = """(() => {
    const host = document.getElementById('qt-shadow-container');
    const icon = host && host.shadowRoot.querySelector(
        '.qt-window .title-bar > .image-button:first-child > img');
    return icon && icon.complete && icon.naturalWidth > 0 ? icon.src : null;
})()"""


# What WebKitGTK says as Skia's shader compiler fails in its page process, which then dies.
WEBKIT_SKIA_CRASH = "SkRuntimeEffectPriv.h"


class Page:
    """One page of Zarno in its own browser (an engine of ENGINES); a screen of the given size
    (in CSS pixels), mobile as on a phone or a tablet, where the window stands at `frame`;
    in Chromium's window in a session, where given one."""

    def __init__(self, test, ratio=1.0, scheme="light", size=(1000, 700), mobile=False,
                 frame=FRAME, engine="chromium", session=None):
        self.test, self.engine = test, engine
        options = {"mobile": mobile} if mobile else {}
        url = f"http://127.0.0.1:{SERVER.server_address[1]}/"
        if session:
            # A window in the session, opened at the page as a user opens it (Chromium): the
            # page, not the address bar, has the keyboard.
            options.update(session=session, url=url)
        started = time.monotonic()
        try:
            self.open(engine, size, ratio, scheme, options, url, session)
        except AssertionError as error:
            # WebKitGTK 2.54's own Skia, on a busy machine, now and then fails to compile one of
            # its built-in shaders and its page process dies while the page loads: that crash
            # alone, named by what the browser said, is met with a second browser, once.
            if engine != "webkit" or WEBKIT_SKIA_CRASH not in str(error):
                raise
            print(f"WebKitGTK's page process crashed in Skia; a second browser: {error}",
                  file=sys.stderr)
            self.open(engine, size, ratio, scheme, options, url, session)
        self.first_frame = time.monotonic() - started
        # The window is fitted to the frame Qt draws as it shows; waited for, should a fit come late.
        fitted = lambda: (lambda w: w if [round(v) for v in w["frame"]] == list(frame) else None)(
            self.browser.evaluate(WINDOW_JS))
        try:
            self.window = wait_until(fitted, "the window fitted to its frame")
        except AssertionError:
            self.window = self.browser.evaluate(WINDOW_JS)  # the test of the window tells
        self.client = self.window["client"][:2]
        # The mirror for assistive technology follows the first frame shown: a screen reader
        # finds the application in the page's tree once it is there, before anyone could act.
        wait_until(lambda: any(c["role"] == "application" for c in self.controls()),
                   "the window's mirror in the accessibility tree")
        self.browser.evaluate(RECORD_SAID_JS)  # before anything is done, and so said

    def open(self, engine, size, ratio, scheme, options, url, session):
        """A browser of the engine, at the page, to the window's first frame."""
        self.browser = ENGINES[engine](*size, ratio=ratio, scheme=scheme, **options)
        self.test.addCleanup(self.browser.close)
        if not session:
            self.browser.navigate(url)
        self.window = wait_until(
            lambda: (lambda w: w if w and w["drawn"] else None)(self.browser.evaluate(WINDOW_JS)),
            "the window's first frame", timeout=2 * DEADLINE)  # the module is compiled first

    def at(self, place):
        return (self.client[0] + place[0], self.client[1] + place[1])

    def moved(self):
        """The window read again, after the page has scrolled or been scaled."""
        self.window = self.browser.evaluate(WINDOW_JS)
        self.client = self.window["client"][:2]

    def shown(self):
        """The part of the page on the screen (the visual viewport): x, y, width, height in the
        page's CSS pixels as the window's places are given, and the scale it is shown at."""
        return self.browser.evaluate("""(() => { const v = visualViewport;
            return {area: [v.offsetLeft, v.offsetTop, v.width, v.height], scale: v.scale,
                    scroll: [scrollX, scrollY]}; })()""")

    def targets(self):
        """What takes a tap in the window, by name: the boxes, the buttons and the setting's
        items (their elements in the mirror stand where the controls do), and the title bar's
        close button; each x, y, width, height in the page's CSS pixels."""
        return self.browser.evaluate("""(() => {
            const root = document.getElementById('qt-shadow-container').shadowRoot;
            const rect = e => { const r = e.getBoundingClientRect();
                                return [r.x, r.y, r.width, r.height]; };
            const found = {};
            for (const e of root.querySelectorAll('.zarno-mirror input[type=checkbox], '
                                                + '.zarno-mirror input[type=radio], '
                                                + '.zarno-mirror button'))
                found[e.getAttribute('aria-label')] = rect(e);
            found['close'] = rect(root.querySelector('.title-bar .image-button:last-child'));
            return found; })()""")

    def focused_place(self):
        """Where the element of the focused control stands, as targets() gives it."""
        return self.browser.evaluate("""(() => {
            const root = document.getElementById('qt-shadow-container').shadowRoot;
            const e = root.activeElement;
            if (!e || !e.closest('.zarno-mirror')) return null;
            const r = e.getBoundingClientRect();
            return {name: e.getAttribute('aria-label'), place: [r.x, r.y, r.width, r.height]};
            })()""")

    def click_box(self, n):
        self.browser.click(*self.at(box_centre(n)))

    def click_button(self, caption):
        self.browser.click(*self.at(BUTTONS[caption]))

    def controls(self):
        """The controls as the browser tells assistive technology of them: role, name, value
        and states, in the tree's order (in Chromium; in the others, as the mirror tells)."""
        if not hasattr(self.browser, "accessibility_tree"):
            return self.browser.evaluate(MIRROR_JS)
        found = []
        for node in self.browser.accessibility_tree():
            if node.get("ignored"):
                continue
            properties = {p["name"]: p["value"].get("value") for p in node.get("properties", [])}
            found.append({"role": node.get("role", {}).get("value"),
                          "name": node.get("name", {}).get("value", ""),
                          "value": node.get("value", {}).get("value", ""),
                          "checked": properties.get("checked") in ("true", True),
                          "disabled": bool(properties.get("disabled")),
                          "focused": bool(properties.get("focused"))})
        return found

    def boxes(self):
        return {c["name"]: c for c in self.controls() if c["role"] == "checkbox"}

    def row(self, label):
        fields = {c["name"]: c["value"] for c in self.controls()
                  if c["name"].startswith(label + " Zahl ")}
        return [fields.get(f"{label} Zahl {i}") for i in range(1, 7)]

    def wait_row(self, label, expected):
        wait_until(lambda: self.row(label) == expected,
                   lambda: f"the row {label} {expected}; it reads {self.row(label)}")

    def ticked(self):
        return sorted(int(n) for n, box in self.boxes().items() if box["checked"])

    def announcement(self):
        return self.browser.evaluate(
            "document.getElementById('zarno-announcement')?.textContent ?? ''")

    def said(self, region="zarno-announcement"):
        """All that a live region has said since the page's start: the announcements, or
        "zarno-box-state", each box that changed."""
        return [text for name, text in self.browser.evaluate("window.zarnoSaid") if name == region]

    def focused(self):
        return [c["name"] for c in self.controls()
                if c["focused"] and c["role"] != "RootWebArea"]  # the page itself, in Chromium

    def wait_ended(self):
        return wait_until(lambda: self.browser.evaluate(
            "document.getElementById('screen').hidden && "
            "document.getElementById('message-title').textContent"), "the ended page")

    def check_no_text_field_of_qt(self):
        """Qt types through a hidden text field of its own where the program has not told it
        there is nothing to type: the page has none, for a screen reader to find unnamed or for
        Tab to stop at."""
        self.test.assertEqual(self.browser.evaluate(
            "[...document.querySelectorAll('input, textarea, [contenteditable=true]')]"
            ".map(e => e.outerHTML)"), [])

    def mirror_element(self, name):
        """A script's expression for the element of the control named name, in the mirror."""
        return ("document.getElementById('qt-shadow-container').shadowRoot"
                f".querySelector('.zarno-mirror [aria-label=\"{name}\"]')")

    def save(self, name):
        image = self.browser.screenshot()
        image.save(os.path.join(ARTIFACTS, name + ".png"))
        return image


class Loading(unittest.TestCase):
    """What arrives, and how: compressed where the browser takes it, the load shown as it goes."""

    FILES = ("index.html", "qtloader.js", "zarno.js", "zarno.wasm")
    # Everything the page loads, as a host sends it: over a slow 4G (1.6 Mbit/s) each 200 kB of
    # it is a second more before the window shows.
    BUDGET = 2_000_000

    def test_what_the_page_loads_stays_within_its_budget(self):
        sent = {name: os.path.getsize(os.path.join(WEB, name + ".br")) for name in self.FILES}
        print(f"everything the page loads, brotli: {sum(sent.values()):,} bytes", file=sys.stderr)
        self.assertLessEqual(sum(sent.values()), self.BUDGET, sent)

    def test_the_server_sends_the_compressed_copies(self):
        for name in self.FILES:
            with self.subTest(file=name):
                with open(os.path.join(WEB, name), "rb") as plain:
                    original = plain.read()
                with open(os.path.join(WEB, name + ".gz"), "rb") as packed:
                    self.assertEqual(gzip.decompress(packed.read()), original, "the gzip copy")
                unpacked = subprocess.run(["brotli", "-d", "-c", os.path.join(WEB, name + ".br")],
                                          capture_output=True, check=True).stdout
                self.assertEqual(unpacked, original, "the brotli copy")
                for accepted, coding, suffix in (("gzip, deflate, br, zstd", "br", ".br"),
                                                 ("gzip", "gzip", ".gz"), ("", None, "")):
                    request = urllib.request.Request(
                        f"http://127.0.0.1:{SERVER.server_address[1]}/{name}",
                        headers={"Accept-Encoding": accepted})
                    with urllib.request.urlopen(request) as response:
                        body = response.read()
                        self.assertEqual(response.headers.get("Content-Encoding"), coding, accepted)
                        self.assertEqual(response.headers["Content-Type"].split(";")[0],
                                         TYPES[os.path.splitext(name)[1]])
                        modified = response.headers["Last-Modified"]
                    with open(os.path.join(WEB, name + suffix), "rb") as sent:
                        self.assertEqual(body, sent.read(), f"{accepted!r}: the file or its copy")
                    # Asked again as a browser that has it (the service worker's fill): not sent
                    # again.
                    request.add_header("If-Modified-Since", modified)
                    with self.assertRaises(urllib.error.HTTPError) as asked_again:
                        urllib.request.urlopen(request)
                    self.assertEqual(asked_again.exception.code, 304, accepted)
        with open(os.path.join(WEB, "index.html")) as page:
            self.assertIn(f'name="zarno-module-size" content="'
                          f'{os.path.getsize(os.path.join(WEB, "zarno.wasm"))}"', page.read())

    def test_a_failed_load_is_told_with_a_way_to_try_again(self):
        folder = tempfile.mkdtemp(prefix="zarno-web-")
        self.addCleanup(shutil.rmtree, folder)
        shutil.copytree(WEB, folder, dirs_exist_ok=True)
        for name in ("zarno.wasm", "zarno.wasm.br", "zarno.wasm.gz"):
            os.remove(os.path.join(folder, name))  # as a host that lost it, or a broken link
        server = serve(folder)
        self.addCleanup(server.server_close)  # after the shutdown: cleanups run last first
        self.addCleanup(server.shutdown)
        browser = Chromium()
        self.addCleanup(browser.close)
        browser.navigate(f"http://127.0.0.1:{server.server_address[1]}/")
        told = wait_until(lambda: browser.evaluate(
            "!document.getElementById('reload').hidden && "
            "[document.getElementById('message-title').textContent,"
            " document.getElementById('message-text').textContent,"
            " document.activeElement.textContent]"), "the page's word on the failed load")
        self.assertEqual(told[0], "Zarno konnte nicht geladen werden.")
        self.assertTrue(told[1].startswith("Bitte prüfen Sie die Verbindung"), told[1])
        self.assertEqual(told[2], "Neu laden", "the way to try again, focused")

    def test_the_progress_bar_rises_as_the_module_arrives(self):
        # A slow connection (600 kB/s, 50 ms), nothing from the cache: the bar, read as a screen
        # reader reads it, rises while the module arrives, and the window follows.
        browser = Chromium()
        self.addCleanup(browser.close)
        browser.send("Network.enable")
        browser.send("Network.setCacheDisabled", cacheDisabled=True)
        browser.send("Network.emulateNetworkConditions", offline=False, latency=50,
                     downloadThroughput=600_000, uploadThroughput=600_000)
        browser.navigate(f"http://127.0.0.1:{SERVER.server_address[1]}/")
        seen = []

        def window_shown():
            state = browser.evaluate("""(() => { const p = document.getElementById('progress');
                return p && [p.getAttribute('role'), p.value, p.getAttribute('aria-valuetext'),
                             document.getElementById('message').hidden]; })()""")
            if state and state[0] == "progressbar" and not state[3]:
                if not seen or seen[-1] != state[1]:
                    seen.append(state[1])
                self.assertEqual(state[2], f"{state[1]} %")
            return state and state[3]
        wait_until(window_shown, lambda: f"the window after the load; the bar read {seen}",
                   timeout=4 * DEADLINE)
        self.assertEqual(seen, sorted(seen), "the bar only rises")
        self.assertGreaterEqual(len([v for v in seen if 0 < v < 100]), 3,
                                f"the bar moves as the module arrives: {seen}")


class Licences(unittest.TestCase):
    def test_the_page_links_its_licences_and_its_source(self):
        page = Page(self)
        links = page.browser.evaluate(
            "[...document.querySelectorAll('header a')].map(a => [a.textContent, a.href])")
        self.assertEqual([text for text, _ in links], ["Lizenzen", "Quelltext"])
        with urllib.request.urlopen(links[0][1]) as licences:
            listed = licences.read().decode()
        for name in ("Zarno.txt", "Qt.txt", "emscripten.txt", "Liberation-Sans.txt"):
            self.assertIn(f'href="{name}"', listed)
            with urllib.request.urlopen(urllib.parse.urljoin(links[0][1], name)) as licence:
                self.assertGreater(len(licence.read()), 1000, name)
        with urllib.request.urlopen(links[1][1]) as archive:
            with tarfile.open(fileobj=io.BytesIO(archive.read()), mode="r:xz") as sources:
                names = set(sources.getnames())
        for name in ("CMakeLists.txt", "LICENSE", "src/gui/zarno.cpp", "web/index.html",
                     "scripts/web-qt.sh", "scripts/web-qt-pointer-cancel.patch"):
            self.assertIn(name, names, "the source the page was built from")
        self.assertFalse([n for n in names if n.startswith("build") or "__pycache__" in n])


class WebApp(unittest.TestCase):
    """Installable, and playable without a network once visited; a new build replaces the old
    one whole."""

    URL = "http://127.0.0.1:{}/"

    def visit(self, browser, server):
        """A visit, to the window's first frame; the page's service worker made active."""
        browser.navigate(self.URL.format(server.server_address[1]))
        wait_until(lambda: (lambda w: w and w["drawn"])(browser.evaluate(WINDOW_JS)),
                   "the window's first frame", timeout=2 * DEADLINE)
        # Asked without waiting: where there is none, it says so at once.
        wait_until(lambda: browser.evaluate(
            "navigator.serviceWorker.getRegistration().then("
            "r => !!(r && r.active && r.active.state === 'activated'))"),
            "the service worker active")

    def build_of_the_page(self, browser):
        return browser.evaluate("""(() => {
            const module = performance.getEntriesByType('resource')
                .map(e => e.name).find(n => n.includes('zarno.wasm'));
            return {page: document.querySelector('meta[name="zarno-module-size"]').content,
                    module: module && new URL(module).search}; })()""")

    def test_a_first_visit_loads_the_module_once(self):
        # The service worker keeps the files once the window is there, from the browser's cache
        # as the server confirms it: on a slow connection the module does not come twice.
        server = serve(WEB)
        self.addCleanup(server.server_close)  # after the shutdown: cleanups run last first
        self.addCleanup(server.shutdown)
        sent = []
        handler = server.RequestHandlerClass

        class Counted(handler.func):
            def send_response(self, code, message=None):
                sent.append((self.path, code))
                super().send_response(code, message)
        server.RequestHandlerClass = functools.partial(Counted, *handler.args, **handler.keywords)
        browser = Chromium()
        self.addCleanup(browser.close)
        self.visit(browser, server)
        module = [code for path, code in sent if path.startswith("/zarno.wasm")]
        self.assertEqual(module.count(200), 1, f"the module sent once: {sent}")
        self.assertIn(304, module, "the worker asked for it, and was told it has it")

    def test_installable(self):
        browser = Chromium()
        self.addCleanup(browser.close)
        self.visit(browser, SERVER)
        manifest = browser.send("Page.getAppManifest")
        self.assertEqual(manifest.get("errors"), [], manifest)
        errors = browser.send("Page.getInstallabilityErrors")["installabilityErrors"]
        self.assertEqual(errors, [], "Chromium would install it")

    def test_it_starts_without_a_network_after_one_visit(self):
        browser = Chromium()
        self.addCleanup(browser.close)
        self.visit(browser, SERVER)
        browser.send("Network.enable")
        browser.send("Network.setCacheDisabled", cacheDisabled=True)
        browser.send("Network.emulateNetworkConditions", offline=True, latency=0,
                     downloadThroughput=-1, uploadThroughput=-1)
        for _ in range(2):  # once for the page's own worker to take it, once more
            browser.evaluate("window.zarnoBefore = true")  # gone with the page
            browser.send("Page.reload")
            wait_until(lambda: browser.evaluate(
                f"!window.zarnoBefore && !!navigator.serviceWorker.controller && "
                f"({WINDOW_JS} || {{}}).drawn === true"),
                lambda: f"the window again, with no network: {browser.evaluate('location.href')}"
                        f" {browser.evaluate('document.title')}")

    def test_a_new_build_replaces_the_old_one_whole(self):
        folder = tempfile.mkdtemp(prefix="zarno-web-")
        self.addCleanup(shutil.rmtree, folder)
        shutil.copytree(WEB, folder, dirs_exist_ok=True)
        server = serve(folder)
        self.addCleanup(server.server_close)  # after the shutdown: cleanups run last first
        self.addCleanup(server.shutdown)
        browser = Chromium()
        self.addCleanup(browser.close)
        self.visit(browser, server)
        old = self.build_of_the_page(browser)
        browser.navigate("about:blank")  # no page of the old build open
        # A new build: the module changed (a custom section more, which WebAssembly skips),
        # and the folder's last step again, as the build takes it.
        with open(os.path.join(folder, "zarno.wasm"), "ab") as module:
            name = b"zarno-test"
            payload = bytes([len(name)]) + name + b"new"
            module.write(b"\0" + bytes([len(payload)]) + payload)
        source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
        subprocess.run(["cmake", f"-DCMAKE_INSTALL_PREFIX={folder}",
                        f"-DZARNO_PAGE={os.path.join(source, 'web', 'index.html')}",
                        f"-DZARNO_SOURCE={os.path.abspath(source)}", "-P",
                        os.path.join(source, "web", "finish.cmake")], check=True,
                       capture_output=True)
        self.visit(browser, server)
        new = self.build_of_the_page(browser)
        size = str(os.path.getsize(os.path.join(folder, "zarno.wasm")))
        self.assertEqual(new["page"], size, "the new page")
        self.assertNotEqual(new["module"], old["module"], "the new module, by its new address")
        with open(os.path.join(folder, "sw.js")) as worker:
            self.assertIn(new["module"].split("=")[1], worker.read())
        self.assertEqual(browser.evaluate(
            f"fetch('zarno.wasm{new['module']}').then(r => r.arrayBuffer()).then(b => b.byteLength)"),
            int(size), "the module the page runs is the new build's")


# The types a host sends the page's files with.
TYPES = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm"}


class Window(unittest.TestCase):
    def test_the_window_stands_as_the_layout_draws_it(self):
        for ratio in (1, 2):
            with self.subTest(ratio=ratio):
                page = Page(self, ratio=ratio)
                print(f"first frame at device pixel ratio {ratio}: {page.first_frame:.2f} s",
                      file=sys.stderr)
                window = page.window
                self.assertEqual(window["title"], "Zarno")
                self.assertEqual([round(v) for v in window["frame"]], list(FRAME))
                self.assertEqual([round(v) for v in window["client"][2:]], list(CLIENT_SIZE))
                self.assertGreater(window["close"][2], 0, "the close button is shown")
                # The title bar's icon: the page's own file, loaded, not Qt's logo.
                self.assertEqual(wait_until(lambda: page.browser.evaluate(ICON_JS),
                                            "the icon in the title bar"),
                                 page.browser.evaluate(
                                     "document.querySelector(\"link[rel~='icon']\").href"))
                # The frame as the screen shows it: its outline, which stands out from the page
                # (its shadow does not), around the frame.
                image = page.save(f"window-{ratio}")
                background = image.getpixel((10 * ratio, 600 * ratio))
                for y in (150, 300, 530):
                    row = [contrast(image.getpixel((x, y * ratio)), background) >= 3
                           for x in range(image.width)]
                    left = row.index(True)
                    right = len(row) - row[::-1].index(True)
                    self.assertEqual((left / ratio, right / ratio), (199, 914),
                                     f"at {y}: the outline around the frame, 199 to 913")
                column = [contrast(image.getpixel((400 * ratio, y)), background) >= 3
                          for y in range(image.height)]
                top = column.index(True)
                bottom = len(column) - column[::-1].index(True)
                self.assertEqual((top / ratio, bottom / ratio), (132, 543),
                                 "the outline around the frame, 132 to 542")


# The controls whose captions run up to their right edge, as the layout places them in the
# panel: the boxes, the labels, the two choices (a button's caption is centred, with room on
# both sides).
CAPTIONED = ([(str(n), (24 + 48 * ((n - 1) % 7), 24 + 48 * ((n - 1) // 7), 33, 17))
              for n in range(1, 50)] +
             [("Ausgewählt:", (488, 32, 72, 16)), ("Gewinnzahlen:", (488, 112, 86, 16)),
              ("einmal ziehen", (392, 226, 281, 17)), ("ziehen bis 4er", (392, 252, 281, 17))])


class Captions(unittest.TestCase):
    def test_every_caption_is_whole(self):
        """A caption cut off by its control's edge leaves ink in the control's last column: the
        layout's font is the one that fits (a wider one, such as stock Qt's DejaVu Sans, does
        not)."""
        for ratio in (1, 1.5, 2):
            with self.subTest(ratio=ratio):
                page = Page(self, ratio=ratio)
                image = page.save(f"captions-{ratio}")
                for name, (x, y, width, height) in CAPTIONED:
                    if name == "1":  # the focus ring around box 1 is drawn at its edge
                        continue
                    left, top = page.at((PANEL[0] + x, PANEL[1] + y))
                    box = [round(v * ratio) for v in (left, top, left + width, top + height)]
                    ground = max(image.crop(tuple(box)).getcolors(1 << 16))[1]
                    last = [image.getpixel((box[2] - 1, row)) for row in range(box[1], box[3])]
                    ink = [c for c in last if contrast(c, ground) >= 1.5]
                    self.assertFalse(ink, f"{name!r} at {ratio}: cut at its right edge")
                self.check_every_glyph_drawn(page, image, ratio)

    def check_every_glyph_drawn(self, page, image, ratio):
        """Every glyph of a caption has ink on the screen: a box's number ink as wide as its
        digits (each digit's advance is 7 px at 13 px), and a row's label its first letter at its
        start (a glyph left out would leave the gap where it stands)."""

        def ink_columns(box):
            region = image.crop(tuple(round(v * ratio) for v in box))
            ground = max(region.getcolors(1 << 16))[1]
            width, height = region.size
            return [any(contrast(region.getpixel((x, y)), ground) >= 3 for y in range(height))
                    for x in range(width)]

        for n in range(1, 50):
            x, y, width, height = CAPTIONED[n - 1][1]
            left, top = page.at((PANEL[0] + x + 17, PANEL[1] + y))  # right of the indicator
            columns = ink_columns((left, top, left + width - 17, top + height))
            inked = [i for i, ink in enumerate(columns) if ink]
            span = inked[-1] - inked[0] + 1 if inked else 0
            self.assertGreaterEqual(span, (7 * (len(str(n)) - 1) + 2) * ratio,
                                    f"box {n} at {ratio}: its number drawn")
        for name in ("Ausgewählt:", "Gewinnzahlen:"):
            x, y, width, height = dict(CAPTIONED)[name]
            left, top = page.at((PANEL[0] + x, PANEL[1] + y))
            columns = ink_columns((left, top, left + width, top + height))
            self.assertIn(True, columns[:round(3 * ratio)],
                          f"{name!r} at {ratio}: its first letter")


class Game(unittest.TestCase):
    def check_game(self, page, touch_or_click):
        """Six clicks lock the grid; the picks and the draw show in text order."""
        rng = random.Random(43)
        picks = rng.sample(range(1, 50), 5)
        # Five boxes, one of them twice: six clicks, four ticked, so two "0"s.
        clicks = picks[:4] + [picks[4], picks[4]]
        locked = lambda: all(b["disabled"] for b in page.boxes().values())
        ticked = []
        for count, n in enumerate(clicks, 1):
            touch_or_click(n)
            ticked = sorted(set(ticked) ^ {n})
            # One tap or click is one click: the grid stays open until the sixth.
            wait_until(lambda: page.ticked() == ticked and (count < 6 or locked()),
                       lambda: f"after click {count} on {n}, {ticked} ticked"
                               f"{' and the lock' if count == 6 else ''}; {page.ticked()}")
            self.assertEqual(locked(), count == 6, f"locked after click {count}")
        self.assertEqual(ticked, sorted(picks[:4]))
        lock = ("Zahlen gesperrt nach sechs Klicks, angekreuzt: "
                + ", ".join(str(n) for n in ticked) + ".")
        touch_or_click(rng.choice([n for n in range(1, 50) if n not in ticked]))
        page.click_button("Abschicken")
        expected = text_order([str(n) for n in ticked] + ["0", "0"])
        page.wait_row("Ausgewählt:", expected)
        self.assertEqual(page.ticked(), ticked, "a click on a locked box changes nothing")
        picks_said = "Ausgewählt: " + ", ".join(expected)
        wait_until(lambda: page.announcement() == picks_said,
                   lambda: f"the picks said; the page said {page.announcement()!r}")
        page.click_button("Zahlen ziehen")
        wait_until(lambda: all(page.row("Gewinnzahlen:")), "the draw")
        drawn = page.row("Gewinnzahlen:")
        self.assertEqual(drawn, text_order(drawn))
        self.assertEqual(len(set(drawn)), 6)
        self.assertTrue(all(1 <= int(n) <= 49 for n in drawn), drawn)
        wait_until(lambda: page.announcement() == "Gewinnzahlen: " + ", ".join(drawn),
                   lambda: f"the draw said; the page said {page.announcement()!r}")
        # Each said once, with what it adds: the lock, then the row, then the draw; and each
        # click's box with its new state, up to the lock.
        self.assertEqual(page.said(), [lock, picks_said, "Gewinnzahlen: " + ", ".join(drawn)])
        states, shown = [], set()
        for n in clicks:
            shown ^= {n}
            states.append(f"{n} angekreuzt" if n in shown else f"{n} nicht angekreuzt")
        self.assertEqual(page.said("zarno-box-state"), states)
        self.assertFalse(page.browser.evaluate(
            "document.getElementById('qt-shadow-container').shadowRoot"
            ".querySelectorAll('.zarno-mirror [aria-description]').length"),
            "no description in the mirror, which a screen reader would say as well")

    def test_by_mouse(self):
        page = Page(self)
        self.check_game(page, page.click_box)
        page.save("game-by-mouse")

    def test_by_touch(self):
        page = Page(self)
        self.check_game(page, lambda n: page.browser.tap(*page.at(box_centre(n))))

    def test_by_keyboard_with_the_focus_followed(self):
        self.check_keyboard_game(Page(self))

    def check_keyboard_game(self, page):
        """A game by keys alone, from the focus at start to the ended page."""
        page.browser.key("space")  # box 1 has the focus at start
        wait_until(lambda: page.ticked() == [1], "box 1 ticked by Space")
        page.browser.key("Right")
        wait_until(lambda: page.focused() == ["2"],
                   lambda: f"box 2 focused; focused: {page.focused()}")
        page.browser.key("space")
        page.browser.key("space")  # a click that unticks counts too
        page.browser.key("Down")  # to 9
        page.browser.key("space")
        page.browser.key("End")  # to the row's end, 14
        page.browser.key("space")
        page.browser.key("Home")  # to the row's start, 8
        page.browser.key("space")  # the sixth click, and the lock
        wait_until(lambda: page.focused() == ["Abschicken"],
                   lambda: f"the focus on Abschicken at the lock; focused: {page.focused()}")
        self.assertEqual(page.ticked(), [1, 8, 9, 14])
        page.browser.key("space")
        page.wait_row("Ausgewählt:", ["0", "0", "1", "14", "8", "9"])
        page.browser.key("Tab")
        page.browser.key("space")
        wait_until(lambda: all(page.row("Gewinnzahlen:")), "the draw by keys")
        page.browser.key("c", ALT)
        self.assertEqual(page.wait_ended(), "Zarno ist beendet.")
        page.check_no_text_field_of_qt()
        # The console, as Chromium's and Firefox's protocols read it (WebKit's driver has none).
        if hasattr(page.browser, "console_errors"):
            self.assertEqual(page.browser.console_errors(), [],
                             "from the page's load through a game to its end, no console error")


class InEveryEngine(unittest.TestCase):
    """The two engines beside Chromium's that people play in: Firefox (Gecko) and WebKitGTK
    (WebKit, as Safari and every browser on an iPhone or iPad)."""

    ENGINES = ("firefox", "webkit")

    def test_a_game_by_mouse(self):
        for engine in self.ENGINES:
            with self.subTest(engine=engine):
                page = Page(self, engine=engine)
                Game.check_game(self, page, page.click_box)
                page.save(f"game-by-mouse-{engine}")

    def test_a_game_by_keyboard_to_its_end(self):
        for engine in self.ENGINES:
            with self.subTest(engine=engine):
                Game.check_keyboard_game(self, Page(self, engine=engine))

    def test_a_press_on_a_scrolled_page(self):
        for engine in self.ENGINES:
            with self.subTest(engine=engine):
                page = scrolled_page(self, engine)
                check_presses_on_a_scrolled_page(self, page, ((45, page.click_box),
                                                              (47, page.click_box)))


class OneFocus(unittest.TestCase):
    """The page's focus and Qt's are on the same control, whichever moved first: Space acts on
    the control a screen reader last named."""

    def test_the_page_focus_moved_by_a_screen_reader_moves_qt_focus(self):
        page = Page(self)
        # A screen reader's reading cursor on box 20 focuses its element, as Orca's browse
        # mode does: Space then ticks box 20, not box 1, where Qt's focus was.
        page.browser.evaluate(page.mirror_element(20) + ".focus()")
        wait_until(lambda: page.focused() == ["20"], lambda: f"box 20 focused: {page.focused()}")
        page.browser.key("space")
        wait_until(lambda: page.ticked() == [20], lambda: f"box 20 ticked: {page.ticked()}")
        page.browser.key("Right")  # and Qt goes on from there
        wait_until(lambda: page.focused() == ["21"], lambda: f"box 21 focused: {page.focused()}")
        # On a row's field, which takes no focus of Qt's, Space ticks nothing.
        page.browser.evaluate(page.mirror_element("Ausgewählt: Zahl 1") + ".focus()")
        page.browser.key("space")
        page.browser.key("Right")  # a key that does reach Qt, from where its focus was: to 22
        wait_until(lambda: page.focused() == ["22"], lambda: f"box 22 focused: {page.focused()}")
        self.assertEqual(page.ticked(), [20], "Space on a field ticks nothing")
        # Qt focuses its canvas as the window comes and at each press: the canvas takes no
        # focus, and the page's focus stays on Qt's control.
        canvas = ("document.getElementById('qt-shadow-container').shadowRoot"
                  ".querySelector('.qt-window canvas')")
        page.browser.evaluate(canvas + ".focus()")
        self.assertEqual(page.browser.evaluate(f"{canvas}.isContentEditable"), False)
        page.click_box(23)
        wait_until(lambda: page.ticked() == [20, 23] and page.focused() == ["23"],
                   lambda: f"box 23 ticked by a click, and focused: {page.focused()}")


# Screens people play on, in CSS pixels at their device pixel ratio: a phone upright and
# sideways, a tablet upright.
PHONE, PHONE_SIDEWAYS, TABLET = (390, 844), (844, 390), (820, 1180)


def inside(rect, area):
    x, y, w, h = rect
    ax, ay, aw, ah = area
    return ax - 0.5 <= x and ay - 0.5 <= y and x + w <= ax + aw + 0.5 and y + h <= ay + ah + 0.5


def too_small(targets, scale):
    """The targets that miss WCAG 2.5.8 on the screen: smaller than 24 × 24 px, and with a circle
    of 24 px around their centre that meets another target, or the circle of another small one."""
    on_screen = {n: [v * scale for v in r] for n, r in targets.items()}
    small = {n for n, (_, _, w, h) in on_screen.items() if w < 24 or h < 24}
    centre = lambda r: (r[0] + r[2] / 2, r[1] + r[3] / 2)

    def distance_to(point, r):
        dx = max(r[0] - point[0], 0, point[0] - (r[0] + r[2]))
        dy = max(r[1] - point[1], 0, point[1] - (r[1] + r[3]))
        return (dx * dx + dy * dy) ** 0.5
    missing = set()
    for n in small:
        c = centre(on_screen[n])
        for m, r in on_screen.items():
            if m == n:
                continue
            d = distance_to(c, r)
            other = centre(r)
            apart = ((c[0] - other[0]) ** 2 + (c[1] - other[1]) ** 2) ** 0.5
            if d < 12 - 0.01 or (m in small and apart < 24 - 0.01):
                missing.add(n)
    return missing


class OnAPhone(unittest.TestCase):
    """In a phone's or a tablet's browser (Chromium's mobile emulation, with touch): the whole
    window in view, as large as the screen allows, every target 24 px on the screen where the
    screen allows it (and a word on how to get there where it does not), and every tap one
    click, whatever happened to the touch before it."""

    def page(self, size, ratio=3):
        return Page(self, ratio=ratio, size=size, mobile=True, frame=FITTED)

    def check_fit(self, page, name, expect_too_small=frozenset()):
        shown = page.shown()
        self.assertTrue(inside(page.window["frame"], shown["area"]),
                        f"{name}: the window {page.window['frame']} in view {shown}")
        scale, frame, area = shown["scale"], page.window["frame"], shown["area"]
        # With its margins, the window fills the screen's width or its height.
        filled = max((frame[2] + 8) / area[2], (frame[3] + 8) / area[3])
        self.assertGreater(filled, 0.99, f"{name}: as large as the screen allows ({shown})")
        targets = page.targets()
        self.assertEqual(len(targets), 49 + 3 + 2 + 1, sorted(targets))
        self.assertEqual(too_small(targets, scale), set(expect_too_small),
                         f"{name} at {scale:.3f}: the targets under 24 px")
        turn = page.browser.evaluate("!document.getElementById('turn').hidden")
        self.assertEqual(turn, bool(expect_too_small), f"{name}: the word on turning the device")
        page.save(f"phone-{name}")

    def test_window_fits_every_screen(self):
        # Upright, a phone shows the window at about half its size: the boxes and buttons are
        # far enough apart, the setting's two items not, and the page says to turn the phone.
        page = self.page(PHONE)
        self.check_fit(page, "upright", {"einmal ziehen", "ziehen bis 4er"})
        page.browser.turn(*PHONE_SIDEWAYS)
        wait_until(lambda: page.shown()["scale"] > 0.9,
                   lambda: f"the window fitted again, the phone turned: {page.shown()}")
        page.moved()
        self.check_fit(page, "sideways")
        self.check_fit(self.page(TABLET, ratio=2), "tablet")

    def check_cancelled_then_game(self, size):
        page = self.page(size)
        # A touch taken over by the system on box 50 - 7 = 43, which the game below does not
        # tick: it ticks nothing, and each tap after it is one click, to the lock.
        page.browser.cancelled_touch(*page.at(box_centre(43)))
        Game.check_game(self, page, lambda n: page.browser.tap(*page.at(box_centre(n))))
        self.assertNotIn(43, page.ticked())

    def test_a_game_by_touch_after_a_cancelled_touch_upright(self):
        self.check_cancelled_then_game(PHONE)

    def test_a_game_by_touch_after_a_cancelled_touch_sideways(self):
        self.check_cancelled_then_game(PHONE_SIDEWAYS)


def scrolled_page(test, engine="chromium"):
    """A page that does not fit its window's height, scrolled by 160 px."""
    page = Page(test, size=(1000, 400), engine=engine)
    page.browser.evaluate("window.scrollTo(0, 160)")
    wait_until(lambda: page.shown()["scroll"] == [0, 160], "the page scrolled")
    page.moved()
    return page


def check_presses_on_a_scrolled_page(test, page, presses):
    """Each press of presses (a box, and how) ticks its box and leaves the page where it was."""
    for n, press in presses:
        press(n)
        wait_until(lambda: n in page.ticked(),
                   lambda: f"box {n} ticked on the scrolled page; {page.ticked()}")
        test.assertEqual(page.shown()["scroll"], [0, 160], "the page stays where it was")
    test.assertEqual(page.ticked(), sorted(n for n, _ in presses))


class ScrolledOrZoomed(unittest.TestCase):
    """A page that does not fit its window (a small window, a zoomed-in desktop): a press on
    the window counts and leaves the page where the user put it, and the focus stays in view."""

    def test_a_press_on_a_scrolled_page(self):
        page = scrolled_page(self)
        check_presses_on_a_scrolled_page(self, page, (
            (45, page.click_box), (47, lambda n: page.browser.tap(*page.at(box_centre(n))))))

    def test_wheel_and_finger_scroll_the_page_over_the_window(self):
        # Nothing in the window scrolls: over it, as beside it, the wheel and a finger that moves
        # scroll the page.
        page = Page(self, size=(1000, 400))
        x, y = page.at(box_centre(24))
        page.browser.send("Input.dispatchMouseEvent", type="mouseWheel", x=x, y=y, deltaX=0,
                          deltaY=120)
        wait_until(lambda: page.shown()["scroll"][1] > 0,
                   lambda: f"the page scrolled by the wheel: {page.shown()}")
        page.browser.evaluate("window.scrollTo(0, 0)")
        wait_until(lambda: page.shown()["scroll"] == [0, 0], "the page back at its top")
        page.browser.swipe(x, y, 120)
        wait_until(lambda: page.shown()["scroll"][1] > 0,
                   lambda: f"the page scrolled by a finger: {page.shown()}")
        self.assertEqual(page.ticked(), [], "a finger that scrolls ticks nothing")

    def test_the_focus_stays_in_view_at_200_percent(self):
        # 200 % of a 960 × 600 window: half as many CSS pixels, each of two device pixels.
        page = Page(self, ratio=2, size=(480, 300))
        in_view = lambda: (lambda f, v: f and inside(f["place"], v["area"]) and f)(
            page.focused_place(), page.shown())
        steps = [("Right", None, "2"), ("End", None, "7"), ("End", CTRL, "49"),
                 ("Home", CTRL, "1")]
        for key, modifiers, name in steps:
            page.browser.key(key, modifiers or 0)
            wait_until(lambda: (lambda f: f and f["name"] == name)(in_view()),
                       lambda: f"box {name} focused and in view: {page.focused_place()} in "
                               f"{page.shown()}")
        for _ in range(6):  # six clicks on box 1: the lock, and the focus on Abschicken
            page.browser.key("space")
        wait_until(lambda: (lambda f: f and f["name"] == "Abschicken")(in_view()),
                   lambda: f"Abschicken focused and in view: {page.focused_place()} in "
                           f"{page.shown()}")


class WithOrca(unittest.TestCase):
    """Orca, Debian's screen reader, with Chromium in a window of a session of its own (X11,
    openbox): a whole game in Orca's browse mode, where Orca's own keys move its reading cursor,
    and in its focus mode, where the keys go to the page; read from what Orca says."""

    def setUp(self):
        self.session = XSession(desktop="openbox").start()
        self.addCleanup(self.session.stop)
        self.orca = ScreenReader(self.session)
        self.addCleanup(lambda: self.orca.stop(os.path.join(ARTIFACTS, self.id() + ".orca.log")))
        self.page = Page(self, session=self.session)
        # The page's first focus, box 1, said once the page is there, and the page's load
        # taken in by Orca, which keys before that would reach as if in no page.
        first = self.orca.wait_said(0, r"^1 check box not checked")
        self.at = max(first, self.orca.wait_said(0, r"^Finished loading"))

    def key(self, key):
        self.session.run(["xdotool", "key", "--clearmodifiers", key])

    def named_after(self, key):
        """Presses key, which moves to a box; returns the box's number as Orca says it."""
        self.key(key)
        self.at = self.orca.wait_said(self.at, r"^\d+ check box")
        return int(self.orca.said()[self.at - 1].split()[0])

    def tick(self, n, sixth=False):
        """Space, on box n, which Orca named last: n ticked, and said with its number (but for
        the sixth click's box, which the lock names with the others as the focus moves on)."""
        wait_until(lambda: self.page.focused() == [str(n)],
                   lambda: f"the page's focus on box {n}, which Orca named: {self.page.focused()}")
        self.key("space")
        wait_until(lambda: n in self.page.ticked(),
                   lambda: f"box {n} ticked: {self.page.ticked()}; the page's focus on "
                           f"{self.page.focused()}; Orca said {self.orca.said()[self.at:]}")
        if not sixth:
            self.at = self.orca.wait_said(self.at, rf"^{n} angekreuzt$")

    def check_the_rest_of_the_game(self, ticked, next_button):
        """From the lock on: Abschicken and Zahlen ziehen, each row said once."""
        page, orca = self.page, self.orca
        self.assertEqual(page.ticked(), sorted(ticked), "only the boxes Orca named")
        lock = self.at
        self.at = orca.wait_said(self.at, "Abschicken", "button")
        self.at = orca.wait_said(lock, "gesperrt", ", ".join(str(n) for n in sorted(ticked)))
        self.key("space")
        picks = ", ".join(text_order([str(n) for n in ticked]))
        self.at = orca.wait_said(self.at, f"^Ausgewählt: {picks}$")
        self.key(next_button)
        self.at = orca.wait_said(self.at, "Zahlen ziehen", "button")
        self.key("space")
        wait_until(lambda: all(page.row("Gewinnzahlen:")), "the draw")
        draw = ", ".join(page.row("Gewinnzahlen:"))
        self.at = orca.wait_said(self.at, f"^Gewinnzahlen: {draw}$")
        said = orca.said()[lock:]
        for words in ("gesperrt", "Ausgewählt:", "Gewinnzahlen:"):
            self.assertEqual(len([t for t in said if words in t]), 1,
                             f"{words} said once: {said}")

    def mode(self, name):
        """Orca in its browse or its focus mode: its key for the other mode, until it says it
        is in the mode asked for."""
        while True:
            self.key("Insert+a")
            self.at = self.orca.wait_said(self.at, "^(browse|focus) mode$")
            if self.orca.said()[self.at - 1].lower() == f"{name} mode":
                return

    def test_a_game_in_browse_mode(self):
        # Orca begins in browse mode, which the page keeps: nothing of Qt's that takes the
        # page's focus reads to it as a text field.
        self.assertFalse([t for t in self.orca.said() if "mode" in t.lower()], self.orca.said())
        # Orca's key for the next check box moves its reading cursor, and the page's focus with
        # it: Space ticks the box it named, six times, to the lock.
        ticked = []
        for click in range(1, 7):
            n = self.named_after("x")
            self.tick(n, sixth=click == 6)
            ticked.append(n)
        self.check_the_rest_of_the_game(ticked, "b")  # Orca's key for the next button

    def test_a_game_in_focus_mode(self):
        self.mode("focus")
        ticked = []
        for click, key in enumerate(("space", "Right", "Down", "Right", "Down", "Right"), 1):
            n = 1 if key == "space" else self.named_after(key)  # box 1: the focus at start
            self.tick(n, sixth=click == 6)
            ticked.append(n)
        self.check_the_rest_of_the_game(ticked, "Tab")


class Accessibility(unittest.TestCase):
    def test_the_tree_names_every_control_with_its_state(self):
        page = Page(self)
        tree = page.controls()
        self.assertTrue(any(c["role"] == "application" and c["name"] == "Zarno" for c in tree))
        # The text boxes are the rows' twelve fields: nothing unnamed of Qt's own.
        self.assertEqual(sorted(c["name"] for c in tree if c["role"] == "textbox"),
                         sorted(f"{label} Zahl {i}" for label in ("Ausgewählt:", "Gewinnzahlen:")
                                for i in range(1, 7)))
        page.check_no_text_field_of_qt()
        boxes = page.boxes()
        self.assertEqual(sorted(boxes, key=int), [str(n) for n in range(1, 50)])
        self.assertFalse(any(b["checked"] or b["disabled"] for b in boxes.values()))
        names = [c["name"] for c in tree if c["role"] == "button"]
        for caption in ("Abschicken", "Zahlen ziehen", "Schließen"):
            self.assertIn(caption, names)
        self.assertEqual(page.row("Ausgewählt:"), [""] * 6)
        # A box ticked and cleared again reads as cleared.
        page.click_box(7)
        wait_until(lambda: page.ticked() == [7], "box 7 ticked")
        page.click_box(7)
        wait_until(lambda: page.ticked() == [], "box 7 cleared")
        self.assertFalse(any(c["name"] == "Enable Screen Reader" for c in page.controls()),
                         "one mirror of the window, the program's")
        # A screen reader's own click on a box's element is a click of the game: four more
        # make six, and the lock.
        for n in (12, 13, 14, 15):
            page.browser.evaluate("document.getElementById('qt-shadow-container').shadowRoot"
                                  f".querySelector('.zarno-mirror [aria-label=\"{n}\"]').click()")
        wait_until(lambda: page.ticked() == [12, 13, 14, 15] and
                   all(b["disabled"] for b in page.boxes().values()),
                   lambda: f"12 to 15 ticked by the screen reader's clicks, and the lock; "
                           f"ticked: {page.ticked()}")


class Ending(unittest.TestCase):
    def test_every_close_route_shows_the_ended_page(self):
        routes = {
            "Schließen": lambda page: page.click_button("Schließen"),
            "Alt+C": lambda page: page.browser.key("c", ALT),
            "the frame's close button": lambda page: page.browser.click(
                page.window["close"][0] + page.window["close"][2] / 2,
                page.window["close"][1] + page.window["close"][3] / 2),
        }
        for route, close in routes.items():
            with self.subTest(route=route):
                page = Page(self)
                close(page)
                self.assertEqual(page.wait_ended(), "Zarno ist beendet.")
                said = page.browser.evaluate(
                    "document.getElementById('message-text').textContent")
                self.assertEqual(said, "Um wieder zu spielen, laden Sie die Seite neu.")
                page.check_no_text_field_of_qt()
                self.assertEqual(page.browser.console_errors(), [],
                                 "from the page's load to its end, no error in the console")
                page.save("ended")


class Themes(unittest.TestCase):
    def test_rows_and_outlines_stand_out_light_and_dark(self):
        for scheme in ("light", "dark"):
            with self.subTest(scheme=scheme):
                page = Page(self, scheme=scheme)
                page.click_button("Abschicken")
                page.wait_row("Ausgewählt:", ["0"] * 6)
                image = page.save(f"theme-{scheme}")
                # The first field of the picks row: its text on its ground.
                x, y = page.at((PANEL[0] + 384, PANEL[1] + 64))
                colours = sorted(image.crop((x + 2, y + 2, x + 31, y + 22)).getcolors(4096),
                                 reverse=True)
                ground = colours[0][1]
                text = max((c for _, c in colours), key=lambda c: contrast(c, ground))
                self.assertGreaterEqual(contrast(text, ground), 7, (scheme, text, ground))
                # Locked, a ticked box's number reads as the rows do; an open one's is greyed.
                for n in range(1, 7):
                    page.click_box(n)
                wait_until(lambda: all(b["disabled"] for b in page.boxes().values()), "the lock")
                page.click_box(1)  # one more click, on the locked grid: nothing changes
                image = page.save(f"theme-{scheme}-locked")
                ticked, open_ = (self.caption_ink(page, image, n) for n in (2, 9))
                self.assertGreaterEqual(contrast(*ticked), 4.5, (scheme, "ticked", ticked))
                self.assertGreaterEqual(contrast(ticked[0], open_[0]), 1.5,
                                        (scheme, "ticked and open told apart", ticked, open_))
                # The frame's outline on the page.
                page_ground = image.getpixel((10, 600))
                outline = image.getpixel((199, 300))
                self.assertGreaterEqual(contrast(outline, page_ground), 3,
                                        (scheme, outline, page_ground))


    @staticmethod
    def caption_ink(page, image, n):
        """The ink of box n's number that stands out most, and its ground."""
        x, y = page.at(box_centre(n))  # the number stands right of the box's centre
        colours = image.crop((x + 1, y - 7, x + 17, y + 8)).getcolors(4096)
        ground = max(colours)[1]
        return max((c for _, c in colours), key=lambda c: contrast(c, ground)), ground


def main():
    global WEB, ARTIFACTS, SERVER
    WEB, ARTIFACTS = sys.argv[1:3]
    os.makedirs(ARTIFACTS, exist_ok=True)
    SERVER = serve(WEB)
    program = unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[3:], exit=False)
    SERVER.shutdown()
    SERVER.server_close()
    sys.exit(0 if program.result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()

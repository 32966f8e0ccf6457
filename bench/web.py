# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The browser's figures: what the page transfers (brotli and gzip, as a web host sends it) and
the time from navigation to the first frame in headless Chromium, for Zarno's page against the
floor (bench/web_floor.cpp: the same 71 controls in stock Qt, built with the same Qt).

    web.py BUILD_WEB FLOOR_DIR [--runs N]
"""

import argparse
import os
import statistics
import subprocess

from zarno_testing.chromium import Chromium, serve
from zarno_testing.session import wait_until

# Recorded by the page itself, at the first animation frame whose window canvas has pixels:
# milliseconds since navigation began.
FIRST_FRAME = """(() => {
    const check = () => {
        const host = document.getElementById('qt-shadow-container');
        const canvas = host && host.shadowRoot &&
                       host.shadowRoot.querySelector('.qt-window canvas');
        const context = canvas && canvas.width > 0 && canvas.getContext('2d');
        if (context && context.getImageData(canvas.width >> 1, canvas.height >> 1, 1, 1)
                           .data[3] !== 0) {
            window.firstFrame = performance.now();
            return;
        }
        requestAnimationFrame(check);
    };
    requestAnimationFrame(check);
})()"""


def compressed(path, tool):
    command = {"brotli": ["brotli", "-q", "11", "-c", path], "gzip": ["gzip", "-9", "-c", path]}
    return len(subprocess.run(command[tool], check=True, capture_output=True).stdout)


def sizes(folder, files):
    figures = {"raw": 0, "gzip": 0, "brotli": 0}
    for name in files:
        path = os.path.join(folder, name)
        figures["raw"] += os.path.getsize(path)
        figures["gzip"] += compressed(path, "gzip")
        figures["brotli"] += compressed(path, "brotli")
    return figures


def first_frame(url):
    browser = Chromium()
    try:
        browser.send("Page.addScriptToEvaluateOnNewDocument", source=FIRST_FRAME)
        browser.navigate(url)
        return wait_until(lambda: browser.evaluate("window.firstFrame"), "the first frame") / 1000
    finally:
        browser.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("web")
    parser.add_argument("floor")
    parser.add_argument("--runs", type=int, default=15)
    options = parser.parse_args()

    pages = {
        "zarno": (options.web, "index.html", ["index.html", "qtloader.js", "zarno.js", "zarno.wasm"]),
        "floor": (options.floor, "zarno_web_floor.html",
                  ["zarno_web_floor.html", "qtloader.js", "zarno_web_floor.js",
                   "zarno_web_floor.wasm"]),
    }
    figures = {}
    for name, (folder, page, files) in pages.items():
        figures[name] = sizes(folder, files)
        figures[name]["url"] = f"http://127.0.0.1:{serve(folder).server_address[1]}/{page}"
        figures[name]["times"] = []
    # In turn, each first as often as second; the first run of each is a warm-up.
    for run in range(options.runs + 1):
        order = ["zarno", "floor"] if run % 2 else ["floor", "zarno"]
        for name in order:
            seconds = first_frame(figures[name]["url"])
            if run:
                figures[name]["times"].append(seconds)

    print(f"{'':8} {'raw MB':>8} {'gzip MB':>8} {'brotli MB':>10} {'first frame s':>14}")
    for name in ("zarno", "floor"):
        f = figures[name]
        f["frame"] = statistics.median(f["times"])
        print(f"{name:8} {f['raw'] / 1e6:8.2f} {f['gzip'] / 1e6:8.2f} {f['brotli'] / 1e6:10.2f}"
              f" {f['frame']:14.2f}")
    for key in ("gzip", "brotli", "frame"):
        print(f"zarno / floor, {key}: {figures['zarno'][key] / figures['floor'][key]:.3f}")


if __name__ == "__main__":
    main()

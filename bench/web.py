# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The browser's figures: what the page transfers (brotli and gzip, as a web host sends it) and
the time from navigation to the first frame in headless Chromium, on this machine and over a
slow 4G, for Zarno's page against the floor (bench/web_floor.cpp: the same 71 controls in stock
Qt, built with the same Qt).

    web.py BUILD_WEB FLOOR_DIR [--runs N] [--slow-runs N]
"""

import argparse
import os
import statistics
import subprocess

from zarno_testing.chromium import Chromium, serve
from zarno_testing.session import DEADLINE, wait_until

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


# A slow 4G, 1.6 Mbit/s down and 750 kbit/s up with 150 ms of latency, as Chromium's DevTools
# throttle a page (bytes a second, milliseconds): a phone on a poor signal, where the page's size
# is most of its first frame.
SLOW_4G = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8,
           "uploadThroughput": 750e3 / 8}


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


def precompress(folder, files):
    """The brotli and gzip copies beside files, as the release's install makes them
    (web/finish.cmake): the floor's build has none, and the server sends them as a host does."""
    for name in files:
        path = os.path.join(folder, name)
        subprocess.run(["brotli", "--best", "--force", f"--output={path}.br", path], check=True)
        subprocess.run(["gzip", "--best", "--no-name", "--force", "--keep", path], check=True)


def first_frame(url, network=None):
    """Seconds to the first frame, and the bytes the page received by then as they came over
    the network (compressed); network: Network.emulateNetworkConditions' parameters, with the
    cache off."""
    browser = Chromium()
    try:
        browser.send("Page.addScriptToEvaluateOnNewDocument", source=FIRST_FRAME)
        if network:
            browser.send("Network.enable")
            browser.send("Network.setCacheDisabled", cacheDisabled=True)
            browser.send("Network.emulateNetworkConditions", **network)
        browser.navigate(url)
        seconds = wait_until(lambda: browser.evaluate("window.firstFrame"), "the first frame",
                             timeout=180 if network else DEADLINE) / 1000
        received = sum(e["params"]["encodedDataLength"] for e in browser.events
                       if e.get("method") == "Network.loadingFinished")
        return seconds, received
    finally:
        browser.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("web")
    parser.add_argument("floor")
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--slow-runs", type=int, default=3)
    options = parser.parse_args()
    precompress(options.floor, ["zarno_web_floor.html", "qtloader.js", "zarno_web_floor.js",
                                "zarno_web_floor.wasm"])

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
        figures[name]["slow"] = []
        figures[name]["received"] = []
    # In turn, each first as often as second; the first run of each is a warm-up.
    for run in range(options.runs + 1):
        order = ["zarno", "floor"] if run % 2 else ["floor", "zarno"]
        for name in order:
            seconds, _ = first_frame(figures[name]["url"])
            if run:
                figures[name]["times"].append(seconds)
    # The same over a slow 4G, without a warm-up: the network's seconds outweigh the machine's.
    for run in range(options.slow_runs):
        order = ["floor", "zarno"] if run % 2 else ["zarno", "floor"]
        for name in order:
            seconds, received = first_frame(figures[name]["url"], SLOW_4G)
            figures[name]["slow"].append(seconds)
            figures[name]["received"].append(received)

    print(f"{'':8} {'raw MB':>8} {'gzip MB':>8} {'brotli MB':>10} {'first frame s':>14}"
          f" {'slow 4G s':>10} {'received MB':>12}")
    for name in ("zarno", "floor"):
        f = figures[name]
        f["frame"] = statistics.median(f["times"])
        f["slow 4G"] = statistics.median(f["slow"])
        received = statistics.median(f["received"])
        print(f"{name:8} {f['raw'] / 1e6:8.2f} {f['gzip'] / 1e6:8.2f} {f['brotli'] / 1e6:10.2f}"
              f" {f['frame']:14.2f} {f['slow 4G']:10.2f} {received / 1e6:12.2f}")
    for key in ("gzip", "brotli", "frame", "slow 4G"):
        print(f"zarno / floor, {key}: {figures['zarno'][key] / figures['floor'][key]:.3f}")


if __name__ == "__main__":
    main()

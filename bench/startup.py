#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Start-up and memory of the full Zarno window against an empty Qt window.

Usage: startup.py HARNESS [--runs N] [--warmup N]

Runs HARNESS (bench/startup.cpp) in turn as "form", "empty" and "label" in one private Xvfb,
after a few uncounted warm-up runs, and reports for each the median time from start to the
first painted frame and the median peak resident memory, and the ratios of the medians."""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

GOAL_RATIO = 1.15


def start_xvfb():
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                             "-screen", "0", "1280x1024x24"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        display = pipe.readline().strip()
    if not display:
        xvfb.kill()
        sys.exit("Xvfb did not start")
    return xvfb, ":" + display


def run_once(harness, kind, env):
    """Returns (milliseconds to the first frame, peak resident memory in MiB)."""
    with tempfile.TemporaryFile(mode="w+") as errors:
        t0 = time.monotonic_ns()
        process = subprocess.Popen([harness, kind], env=dict(env, ZARNO_BENCH_T0_NS=str(t0)),
                                   stdout=subprocess.PIPE, stderr=errors, text=True)
        out = process.stdout.read()
        _, status, usage = os.wait4(process.pid, 0)
        code = os.waitstatus_to_exitcode(status)
        if code != 0 or "first_frame_ns" not in out:
            errors.seek(0)
            sys.exit(f"{kind}: exit {code}, said {out!r}\n{errors.read()[-3000:]}")
    ns = int(out.split("first_frame_ns")[1].split()[0])
    return ns / 1e6, usage.ru_maxrss / 1024


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("harness")
    parser.add_argument("--runs", type=int, default=40)
    parser.add_argument("--warmup", type=int, default=3)
    args = parser.parse_args()

    xvfb, display = start_xvfb()
    try:
        env = {k: v for k, v in os.environ.items()
               if k not in ("QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "WAYLAND_DISPLAY")}
        env["DISPLAY"] = display
        kinds = ("form", "empty", "label")
        results = {kind: [] for kind in kinds}
        for i in range(args.warmup + args.runs):
            for kind in kinds[i % 3:] + kinds[:i % 3]:  # each kind in each place in turn
                measured = run_once(args.harness, kind, env)
                if i >= args.warmup:
                    results[kind].append(measured)
    finally:
        os.killpg(xvfb.pid, 9)
        xvfb.wait()

    medians = {kind: (statistics.median(t for t, _ in runs), statistics.median(m for _, m in runs))
               for kind, runs in results.items()}
    print(f"{args.runs} runs each after {args.warmup} warm-up runs, alternating, one Xvfb")
    print(f"{'':8}{'first frame (ms)':>18}{'peak RSS (MiB)':>16}")
    for kind in ("empty", "label", "form"):
        t, m = medians[kind]
        print(f"{kind:8}{t:18.1f}{m:16.1f}")
    time_ratio = medians["form"][0] / medians["empty"][0]
    rss_ratio = medians["form"][1] / medians["empty"][1]
    for name, ratio in (("first frame", time_ratio), ("peak RSS", rss_ratio)):
        verdict = "met" if ratio <= GOAL_RATIO else "missed"
        print(f"ratio {name}, form / empty: {ratio:.3f} (goal ≤ {GOAL_RATIO}: {verdict})")
    print(f"ratio first frame, form / label: {medians['form'][0] / medians['label'][0]:.3f}")
    print(f"ratio peak RSS, form / label: {medians['form'][1] / medians['label'][1]:.3f}")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Start-up and memory of the full Zarno window against a Qt window with one label.

Usage: startup.py HARNESS [--runs N] [--warmup N] [--wine]

Runs HARNESS (bench/startup.cpp) in turn as "form", "empty" and "label" in one private Xvfb,
after a few uncounted warm-up runs, and reports for each the median time from start to the
first painted frame and the median peak resident memory, and the ratios of the medians: the
goal is the form within GOAL_RATIO of the label window, the floor of any window that shows text.

With --wine, HARNESS is the Windows build's startup.exe, run under Wine in a session and a
prefix of its own; the time is then from starting `wine` to the harness's line about the first
frame (Windows programs read another clock), and memory is not reported (Wine's own processes
share it)."""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

GOAL_RATIO = 1.05


def start_xvfb():
    read_end, write_end = os.pipe()
    # -noreset: between two runs the server has no client, and while it resets then it
    # refuses connections (on two busy cores, 3 to 27 in 100 of a run of them).
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                             "-noreset", "-screen", "0", "1280x1024x24"], pass_fds=(write_end,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    os.close(write_end)
    with os.fdopen(read_end) as pipe:
        display = pipe.readline().strip()
    if not display:
        xvfb.kill()
        sys.exit("Xvfb did not start")
    return xvfb, ":" + display


def run_once(command, kind, env, wine=False):
    """Returns (milliseconds to the first frame, peak resident memory in MiB)."""
    with tempfile.TemporaryFile(mode="w+") as errors:
        t0 = time.monotonic_ns()
        process = subprocess.Popen(command + [kind], env=dict(env, ZARNO_BENCH_T0_NS=str(t0)),
                                   stdout=subprocess.PIPE, stderr=errors, text=True)
        first = process.stdout.readline()
        t1 = time.monotonic_ns()
        out = first + process.stdout.read()
        _, status, usage = os.wait4(process.pid, 0)
        code = os.waitstatus_to_exitcode(status)
        if code != 0 or "first_frame_ns" not in first:
            errors.seek(0)
            sys.exit(f"{kind}: exit {code}, said {out!r}\n{errors.read()[-3000:]}")
    if wine:
        return (t1 - t0) / 1e6, None
    ns = int(first.split("first_frame_ns")[1].split()[0])
    return ns / 1e6, usage.ru_maxrss / 1024


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("harness")
    parser.add_argument("--runs", type=int, default=40)
    parser.add_argument("--warmup", type=int, default=3)
    parser.add_argument("--wine", action="store_true")
    args = parser.parse_args()

    kinds = ("form", "empty", "label")
    results = {kind: [] for kind in kinds}

    def run_all(command, env):
        for i in range(args.warmup + args.runs):
            for kind in kinds[i % 3:] + kinds[:i % 3]:  # each kind in each place in turn
                measured = run_once(command, kind, env, args.wine)
                if i >= args.warmup:
                    results[kind].append(measured)

    if args.wine:
        from zarno_testing.wine_session import WineSession
        session = WineSession().start()
        try:
            run_all(["wine", os.path.abspath(args.harness)], session.env)
        finally:
            session.stop()
    else:
        xvfb, display = start_xvfb()
        try:
            env = {k: v for k, v in os.environ.items()
                   if k not in ("QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "WAYLAND_DISPLAY")}
            env["DISPLAY"] = display
            run_all([args.harness], env)
        finally:
            os.killpg(xvfb.pid, 9)
            xvfb.wait()

    ratios = [("first frame", 0)] + ([] if args.wine else [("peak RSS", 1)])
    medians = {kind: [statistics.median(run[i] for run in runs) for _, i in ratios]
               for kind, runs in results.items()}
    print(f"{args.runs} runs each after {args.warmup} warm-up runs, alternating, "
          f"{'under Wine' if args.wine else 'one Xvfb'}")
    print(f"{'':8}" + "".join(f"{heading:>18}" for heading in
                               ("first frame (ms)", "peak RSS (MiB)")[:len(ratios)]))
    for kind in ("empty", "label", "form"):
        print(f"{kind:8}" + "".join(f"{value:18.1f}" for value in medians[kind]))
    for name, i in ratios:
        ratio = medians["form"][i] / medians["label"][i]
        verdict = "met" if ratio <= GOAL_RATIO else "missed"
        print(f"ratio {name}, form / label: {ratio:.3f} (goal ≤ {GOAL_RATIO}: {verdict})")
    for name, i in ratios:
        print(f"ratio {name}, form / empty: {medians['form'][i] / medians['empty'][i]:.3f}")


if __name__ == "__main__":
    main()

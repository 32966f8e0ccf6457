#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Zarno with its tests, warnings as errors, and runs every test: on Linux twice, once as
# shipped and once with sanitizers; then the Linux suite as shipped once more on each other
# release, side by side, in a clean tree of that release (scripts/debian.sh: Debian 13 and
# testing). Beside all of it, zarno.exe and its tests, built for Windows and run under Wine
# (read through UI Automation under Debian 13's Wine, in the Debian 13 tree); the Windows build
# needs Debian 12: elsewhere it is left out. Then the browser build and its tests in Chromium
# (with Orca too), Firefox and WebKitGTK, with Debian 13's emscripten (in the Debian 13 tree on
# Debian 12).
#
#   scripts/test.sh                  as on an idle machine
#   scripts/test.sh --under-load     the same while a CPU hog (stress-ng) keeps every core busy,
#                                    as on a busy build machine
#   scripts/test.sh --no-windows     without the Windows build, for a quick run
#   scripts/test.sh --no-trees       without the runs on the other releases, for a quick run
#   scripts/test.sh --no-sanitizers  without the sanitizer build
#   scripts/test.sh --no-desktops    without the GNOME and Plasma sessions (which run on Debian
#                                    12 and 13 only)
#   scripts/test.sh --no-web         without the browser build
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/packages.sh
. scripts/lib/linux-suite.sh
. scripts/lib/jobs.sh

under_load=false windows=true sanitizers=true trees=() desktops=false web=true
for release in "${DESKTOP_RELEASES[@]}"; do
    [ "$release" != "$DEBIAN_RELEASE" ] || desktops=true
done
for release in "${TREE_RELEASES[@]}"; do
    [ "$release" = "$DEBIAN_RELEASE" ] || trees+=("$release")
done
for option in "$@"; do
    case "$option" in
    --under-load) under_load=true ;;
    --no-windows) windows=false ;;
    --no-trees) trees=() ;;
    --no-sanitizers) sanitizers=false ;;
    --no-desktops) desktops=false ;;
    --no-web) web=false ;;
    *)
        echo "usage: $0 [--under-load] [--no-windows] [--no-trees] [--no-sanitizers]" \
            "[--no-desktops] [--no-web]" >&2
        exit 2
        ;;
    esac
done
if [ "$DEBIAN_RELEASE" != 12 ] && $windows; then
    echo "Debian $DEBIAN_RELEASE: the Windows build and its tests need Debian 12; left out"
    windows=false
fi
debian13=false
for release in "${trees[@]}"; do
    [ "$release" = 13 ] && debian13=true
done
# The browser build needs Debian 13's emscripten and its layout: the machine's own on Debian 13,
# else the tree's (Debian 12's emscripten is too old; Qt's build takes testing's for an emsdk).
if $web && [ "$DEBIAN_RELEASE" != 13 ] && ! $debian13; then
    echo "the browser build: left out with the Debian 13 tree (--no-trees)"
    web=false
fi

# The packages in two rounds: first what the jobs made once per machine (below) need, so that
# they start at once; then the rest, most of them, while those jobs compute. Nothing after that
# installs anything while it runs.
job_packages=()
$windows && job_packages+=("${WINDOWS_BUILD_PACKAGES[@]}")
$web && [ "$DEBIAN_RELEASE" = 13 ] && job_packages+=("${WEB_BUILD_PACKAGES[@]}")
[ ${#trees[@]} -eq 0 ] || job_packages+=("${TREE_PACKAGES[@]}")
$under_load && job_packages+=(stress-ng)
packages=("${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}")
$windows && packages+=("${WINDOWS_TEST_PACKAGES[@]}")
$desktops && packages+=("${DESKTOP_TEST_PACKAGES[@]}")
$web && [ "$DEBIAN_RELEASE" = 13 ] && packages+=("${WEB_TEST_PACKAGES[@]}")
ensure_packages "${job_packages[@]}"

jobs_begin
$under_load && job hog stress-ng --cpu "$(nproc)" --cpu-method int64 --quiet # every core, spinning

# What is made once per machine and cached (the Qts of the Windows and browser builds, the
# releases' trees) is made beside the suites, from the start: the Qts are the longest single
# jobs of a run from nothing, and what waits for them (the Windows and browser tests) waits
# more on Wine and Chromium than on the CPU, so the sooner they are there, the more of the
# run's waiting overlaps the suites' computing. The Qts go --ahead: the suites wait on
# nothing. With the cache full, each job finds what it would make and ends at once.
$windows && job --once --ahead windows-qt bash scripts/windows-qt.sh
for release in "${trees[@]}"; do
    job --once "debian-$release-tree" bash scripts/debian.sh "$release" --make-tree
done
if $web && [ "$DEBIAN_RELEASE" != 13 ]; then
    job --once --ahead --after debian-13-tree web-qt \
        bash scripts/debian.sh 13 bash scripts/web-qt.sh
elif $web; then
    job --once --ahead web-qt bash scripts/web-qt.sh
fi
ensure_packages "${packages[@]}"

# Windows and the browser: a lane of their own beside the Linux suites, each part once its Qt
# is made (scripts/other-platforms.sh).
lane=()
$windows && lane+=(--windows)
$windows && $debian13 && lane+=(--uia)
$web && lane+=(--web)
[ ${#lane[@]} -eq 0 ] || job --marked "Windows, browser" other-platforms \
    bash scripts/other-platforms.sh "${lane[@]}"

# Each build runs the suite (scripts/lib/linux-suite.sh): first as shipped, then under
# AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails the test that caused
# it. The sanitizer build leaves out what it cannot change: the package, the analysers and the
# benchmarks.
builds=(test)
$sanitizers && builds+=(asan)
for build in "${builds[@]}"; do
    sanitize=OFF benchmarks=ON
    [ "$build" = asan ] && sanitize=ON benchmarks=OFF
    echo "== build-$build (sanitizers: $sanitize)"
    stage "build-$build built" \
        linux_build "$build" "$sanitize" "$benchmarks" "$($desktops && echo ON || echo OFF)"
    stage "build-$build, weston" linux_tests "$build" weston
    stage "build-$build, the rest" linux_tests "$build" rest
done

# The same suite on the other releases, side by side, each as soon as its tree is made: one
# after the other, the last would run alone at the end, waiting on its sessions with a core
# idle.
for release in "${trees[@]}"; do
    job --after "debian-$release-tree" --marked "Debian $release" "debian-$release" \
        bash scripts/debian.sh "$release"
done

# Each release's suite, and the lane, ran whatever another's did: what failed is told here.
failed=()
for release in "${trees[@]}"; do
    job_passed "debian-$release" || failed+=("Debian $release")
done
[ ${#lane[@]} -eq 0 ] || job_passed other-platforms ||
    failed+=("Windows or the browser (the lines marked so, above)")

# Nothing that a test started may outlive it: once the jobs have been ended, none of the run's
# processes is left (scripts/lib/run-mark.sh).
jobs_end
end_marked 30 || failed+=("processes left running (named above)")

if [ ${#failed[@]} -gt 0 ]; then
    printf 'The suite failed on %s\n' "${failed[@]}" >&2
    exit 1
fi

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
. scripts/packages.sh
. scripts/linux-suite.sh
. scripts/run-mark.sh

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

# Each stage says what it took when it ends, wall-clock and CPU (its own and its children's):
# the run's profile (docs/testing.md).
export TIMEFORMAT='-- took %R s, CPU %U s user + %S s system' # of the once-per-machine jobs
stage() { # NAME COMMAND...
    local TIMEFORMAT="-- $1: %R s, CPU %U s user + %S s system"
    shift
    time "$@"
}

# Processes started here, each the leader of a group of its own, all ended with the run; and
# then any other that the run started and that is still running (scripts/run-mark.sh), whether
# the run passed, failed or was stopped.
mark_run
groups=()
end_groups() {
    local group
    for group in "${groups[@]}"; do
        kill -- "-$group" 2>/dev/null || true
    done
    wait || true
}
trap 'end_groups; end_marked 0 || true' EXIT

if $under_load; then
    # One worker a core this run may use, each spinning without a pause, until the tests end.
    setsid stress-ng --cpu "$(nproc)" --cpu-method int64 --quiet &
    groups+=($!)
fi

# What is made once per machine and cached (the Qts of the Windows and browser builds, the
# releases' trees) is made beside the suites, from the start: the Qts are the longest single
# jobs of a run from nothing, and what waits for them (the Windows and browser tests) waits
# more on Wine and Chromium than on the CPU, so the sooner they are there, the more of the
# run's waiting overlaps the suites' computing. With the cache full, each job finds what it
# would make and ends at once. Their output, and the exit status each leaves when it ends:
# build-once/.
rm -rf build-once
mkdir -p build-once
once() { # [--ahead] NAME COMMAND...
    local ahead=false
    [ "$1" != --ahead ] || { ahead=true; shift; }
    local name=$1
    shift
    # A session of its own is a scheduling group of its own too, where the kernel groups by
    # session (autogroup): the job shares the CPU with the suites, however many processes each
    # runs; equally, or, --ahead, about twice as much (as root, who may raise a group's share):
    # the Qts, on which the Windows and browser tests wait, while the suites wait on nothing.
    # Its disk use yields to theirs. Not a child of this shell (started from a subshell that
    # ends at once): the CPU time of a child that ends is counted in the stage that is timed
    # then.
    (setsid bash -c 'name=$1 ahead=$2
                     shift 2
                     if $ahead && [ "$(id -u)" = 0 ]; then
                         # A kernel without autogroups shares the CPU by process instead.
                         { echo -3 >/proc/self/autogroup; } 2>/dev/null || true
                     fi
                     time ionice -c 2 -n 7 "$@"
                     echo $? >"build-once/$name.status"' bash "$name" "$ahead" "$@" \
        >"build-once/$name.log" 2>&1 &
     echo $! >"build-once/$name.group")
    groups+=("$(cat "build-once/$name.group")")
}
ended() { # NAME: whether the job has ended
    [ -f "build-once/$1.status" ]
}
await() { # NAME: waits for the job, from any of the run's processes; its output, all of it if
    # it failed, and then fails
    local name=$1
    until ended "$name"; do
        sleep 1
    done
    if [ "$(cat "build-once/$name.status")" = 0 ]; then
        tail -n 2 "build-once/$name.log"
    else
        cat "build-once/$name.log"
        echo "$name: failed" >&2
        return 1
    fi
}
$windows && once --ahead windows-qt bash scripts/windows-qt.sh
for release in "${trees[@]}"; do
    once "debian-$release-tree" bash scripts/debian.sh "$release" --make-tree
done
# The browser build's Qt, in the Debian 13 tree on another release (once the tree is made).
if $web && [ "$DEBIAN_RELEASE" != 13 ]; then
    once --ahead web-qt bash scripts/debian.sh 13 bash scripts/web-qt.sh
elif $web; then
    once --ahead web-qt bash scripts/web-qt.sh
fi
ensure_packages "${packages[@]}"

# Windows and the browser: a lane of their own beside the Linux suites, from the start, each
# part once its Qt is made. Its lines go out as they come, marked. What failed there is told at
# the end, with the suites' failures.
other_platforms() {
    local failed=()
    if $windows; then
        echo "== build-windows (zarno.exe, tested under Wine)"
        await windows-qt && windows_part || failed+=("Windows")
    fi
    if $web; then
        echo "== build-web (Zarno in the browser, tested in Chromium, Firefox and WebKitGTK)"
        await web-qt && stage "build-web, built and tested" bash scripts/web.sh --test ||
            failed+=("the browser")
    fi
    if [ ${#failed[@]} -gt 0 ]; then
        echo "failed: ${failed[*]}"
        return 1
    fi
}
windows_part() {
    stage "build-windows built" bash scripts/windows.sh || return 1
    # The Qt Test suites in one Wine session, one at a time (in one desktop a test's window
    # would take the focus from another's). The tests from outside make sessions of their own;
    # the second build of the reproducibility check runs beside them.
    local status=0
    stage "build-windows, Qt Test under Wine" \
        /usr/bin/python3 tests/windows/wine_session.py ctest --test-dir build-windows \
        --output-on-failure --timeout 1800 -LE '^(e2e|package)$' || status=1
    stage "build-windows, from outside" \
        ctest --test-dir build-windows --output-on-failure --timeout 1800 --parallel 2 \
        -L '^(e2e|package)$' || status=1
    # zarno.exe read through UI Automation by a client of our own: Debian 12's Wine 8 reads only
    # the window, so it runs under Debian 13's Wine 10, in the Debian 13 tree, with the two
    # programs brought in.
    if $debian13; then
        echo "== zarno.exe through UI Automation, under Debian 13's Wine"
        await debian-13-tree &&
            stage "zarno.exe through UI Automation" bash scripts/debian.sh 13 \
                --bring build-windows/zarno.exe \
                --bring build-windows/uia_client.exe \
                /usr/bin/python3 tests/windows/test_uia.py build-windows/zarno.exe \
                build-windows/uia_client.exe build-windows/uia-artifacts || status=1
    else
        echo "zarno.exe through UI Automation: left out with the Debian 13 tree (--no-trees)"
    fi
    return "$status"
}
lane=false
if $windows || $web; then
    # In a session of its own and not a child of this shell, as the jobs above, so that it ends
    # with the run whatever it is doing; each line marked as it comes (stdbuf), not when a
    # buffer fills.
    export -f other_platforms windows_part stage await ended
    export windows web debian13
    (setsid bash -c 'set -uo pipefail
                     other_platforms
                     echo $? >build-once/other-platforms.status' \
        > >(stdbuf -oL sed 's/^/[Windows, browser] /') 2>&1 &
     echo $! >build-once/other-platforms.group)
    groups+=("$(cat build-once/other-platforms.group)")
    lane=true
fi

# Each build runs the suite (scripts/linux-suite.sh): first as shipped, then under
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

# The same suite on the other releases, side by side, each as soon as its tree is made: one after
# the other, the last would run alone at the end, waiting on its sessions with a core idle. Each
# release's suite runs even where another's failed; their failures are told at the end. Their
# lines go out as they come, marked.
release_suite() { # RELEASE
    await "debian-$1-tree" && stage "Debian $1" bash scripts/debian.sh "$1"
}
suites=()
for release in "${trees[@]}"; do
    (release_suite "$release" 2>&1 | stdbuf -oL sed "s/^/[Debian $release] /") &
    suites+=("$release:$!")
done
failed=()
for suite in "${suites[@]}"; do
    wait "${suite#*:}" || failed+=("Debian ${suite%%:*}")
done

if $lane; then
    until ended other-platforms; do
        sleep 1
    done
    [ "$(cat build-once/other-platforms.status)" = 0 ] ||
        failed+=("Windows or the browser (the lines marked so, above)")
fi

# Nothing that a test started may outlive it: once the jobs above have been ended, none of the
# run's processes is left.
end_groups
end_marked 30 || failed+=("processes left running (named above)")

if [ ${#failed[@]} -gt 0 ]; then
    printf 'The suite failed on %s\n' "${failed[@]}" >&2
    exit 1
fi

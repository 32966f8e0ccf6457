#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs tests from outside again and again, to show that they pass every time and not by luck:
# each chosen group N times in a row in each chosen release (the machine's own, or its tree,
# scripts/debian.sh), on the cores it is given (taskset), optionally beside CPU hogs. Each round
# runs the Linux groups as the test command does (scripts/lib/linux-suite.sh); every round runs,
# whatever failed before it, and each failed round's log and artefacts (screenshots, the
# programs' and sessions' logs) are kept in build-repeat/RELEASE/round-K/ (from a tree:
# build-debian-RELEASE/build-repeat/). At the end, each group's count of failed rounds, and the
# time the rounds took; the exit status is 1 when any round failed.
#
#   scripts/repeat.sh [--times N] [--hogs K] [--release R]... [GROUP]...
#
#   --times N     rounds of each group (10)
#   --hogs K      K CPU hogs (stress-ng, one busy process each) beside the rounds, as long as
#                 they run
#   --release R   12, 13 or testing (more than once for more; the machine's own by default)
#   GROUP         a Linux end-to-end test by its CTest name (e2e, e2e_jwm, e2e_kde-xcb, ...;
#                 `ctest -N -L e2e` in build-test lists them), "linux" for all of them (the
#                 default), "wine" for the Windows build's tests under Wine (Debian 12), or
#                 "web" for the browser tests (in Debian 13, its tree on Debian 12)
#
# Two busy cores, as docs/testing.md has it: taskset -c 0,1 scripts/repeat.sh --hogs 2 --times 30
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/packages.sh
. scripts/lib/linux-suite.sh
. scripts/lib/run-mark.sh

usage() {
    echo "usage: $0 [--times N] [--hogs K] [--release 12|13|testing]... [GROUP]..." >&2
    exit 2
}
times=10 hogs=0 releases=() groups=()
while [ $# -gt 0 ]; do
    case "$1" in
    --times | --hogs | --release)
        [ $# -ge 2 ] || usage
        case "$1" in
        --times) times=$2 ;;
        --hogs) hogs=$2 ;;
        --release) releases+=("$2") ;;
        esac
        shift 2
        ;;
    -*) usage ;;
    *) groups+=("$1") && shift ;;
    esac
done
[[ "$times" =~ ^[1-9][0-9]*$ && "$hogs" =~ ^[0-9]+$ ]] || usage
[ ${#releases[@]} -gt 0 ] || releases=("$DEBIAN_RELEASE")
[ ${#groups[@]} -gt 0 ] || groups=(linux)

mark_run
hog_group=
end_run() {
    [ -z "$hog_group" ] || kill -- "-$hog_group" 2>/dev/null || true
    end_marked 0 || true
}
trap end_run EXIT
if [ "$hogs" -gt 0 ]; then
    ensure_packages stress-ng
    setsid stress-ng --cpu "$hogs" --cpu-method int64 --quiet 2>/dev/null &
    hog_group=$!
fi

# The Linux groups' tests, by name, as a CTest expression.
linux_tests_chosen() {
    local names=() group
    for group in "${groups[@]}"; do
        case "$group" in
        linux) names+=(".*") ;;
        wine | web) ;;
        *) names+=("$group") ;;
        esac
    done
    [ ${#names[@]} -eq 0 ] || (IFS='|' && echo "^(${names[*]})\$")
}

# Each round of a group: "GROUP round K: passed", or "GROUP round K: failed", with its log and
# artefacts kept.
results=build-repeat/results.log
record() { # GROUP ROUND STATUS LOG ARTEFACTS...
    local group=$1 round=$2 status=$3 log=$4
    shift 4
    if [ "$status" = 0 ]; then
        echo "$group round $round: passed" >>"$results"
        return
    fi
    local kept="build-repeat/$DEBIAN_RELEASE/round-$round" artefacts
    mkdir -p "$kept"
    cp "$log" "$kept/$group.log"
    for artefacts in "$@"; do
        [ ! -d "$artefacts" ] || cp -r "$artefacts" "$kept/"
    done
    echo "$group round $round: failed, kept in $kept" >>"$results"
    echo "-- round $round: $group failed; its log and artefacts are kept in $kept"
}

linux_rounds() {
    local chosen
    chosen=$(linux_tests_chosen)
    [ -n "$chosen" ] || return 0
    local desktops=OFF release
    for release in "${DESKTOP_RELEASES[@]}"; do
        [ "$release" != "$DEBIAN_RELEASE" ] || desktops=ON
    done
    local packages=("${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}")
    [ "$desktops" = OFF ] || packages+=("${DESKTOP_TEST_PACKAGES[@]}")
    ensure_packages "${packages[@]}"
    linux_build test OFF OFF "$desktops" >build-repeat/build.log 2>&1 ||
        { cat build-repeat/build.log; return 1; }
    local tests
    read -r -a tests <<<"$(ctest --test-dir build-test -N -L '^e2e$' -R "$chosen" |
                           sed -n 's/^ *Test *#[0-9]*: //p' | tr '\n' ' ')"
    echo "-- Debian $DEBIAN_RELEASE: $times rounds of ${tests[*]}"
    local round status log=build-repeat/round.log test verdict
    for round in $(seq "$times"); do
        rm -rf build-test/e2e-artifacts
        status=0
        linux_tests test weston "${tests[@]}" >"$log" 2>&1 || status=1
        linux_tests test rest "${tests[@]}" >>"$log" 2>&1 || status=1
        # Each test's own verdict, as CTest gives it: "Test #3: e2e_jwm ....   Passed".
        sed -nE 's/^.*Test +#[0-9]+: ([^ ]+) \.* *(\*\*\*)?([A-Za-z]+).*$/\1 \3/p' "$log" |
            while read -r test verdict; do
                record "$test" "$round" "$([ "$verdict" = Passed ] && echo 0 || echo 1)" "$log" \
                    build-test/e2e-artifacts
            done
        [ "$status" = 0 ] || grep -q "round $round: failed" "$results" ||
            record linux "$round" "$status" "$log" # failed, but no test said so
        echo "-- round $round: $(grep -E '^[0-9]+% tests passed' "$log" | tr '\n' ' ')"
    done
}

wine_rounds() {
    if [ "$DEBIAN_RELEASE" != 12 ]; then
        echo "the Windows build's tests run on Debian 12 only: left out" >&2
        return 1
    fi
    ensure_packages "${WINDOWS_TEST_PACKAGES[@]}"
    bash scripts/windows.sh >build-repeat/build-windows.log 2>&1 ||
        { cat build-repeat/build-windows.log; return 1; }
    local round status log=build-repeat/round.log
    for round in $(seq "$times"); do
        rm -rf build-windows/wine-artifacts
        status=0
        ctest --test-dir build-windows --output-on-failure --timeout 900 --parallel 2 \
            -L '^e2e$' >"$log" 2>&1 || status=$?
        record wine "$round" "$status" "$log" build-windows/wine-artifacts
        echo "-- round $round: $(grep -E '^[0-9]+% tests passed' "$log")"
    done
}

web_rounds() {
    if [ "$DEBIAN_RELEASE" != 13 ]; then
        # Built (in the Debian 13 tree) once, then tested there round after round.
        bash scripts/web.sh >build-repeat/build-web.log 2>&1 ||
            { cat build-repeat/build-web.log; return 1; }
        bash scripts/debian.sh 13 --bring build-web bash scripts/repeat.sh --times "$times" web
        return
    fi
    ensure_packages "${WEB_TEST_PACKAGES[@]}"
    [ -f build-web/zarno.wasm ] || bash scripts/web.sh
    local round status log=build-repeat/round.log
    for round in $(seq "$times"); do
        rm -rf build-repeat/web-artifacts
        status=0
        PYTHONPATH="$PWD/tests" /usr/bin/python3 tests/web/test_web.py build-web \
            build-repeat/web-artifacts \
            >"$log" 2>&1 || status=$?
        record web "$round" "$status" "$log" build-repeat/web-artifacts
        echo "-- round $round: $(tail -n 1 "$log")"
    done
}

# In the machine's own release, every group chosen, one after the other.
run_here() {
    rm -rf "build-repeat/$DEBIAN_RELEASE" "$results"
    mkdir -p build-repeat
    local start=$SECONDS status=0 group
    linux_rounds || status=1
    for group in "${groups[@]}"; do
        case "$group" in
        wine) wine_rounds || status=1 ;;
        web) web_rounds || status=1 ;;
        esac
    done
    echo "== Debian $DEBIAN_RELEASE, $times rounds a group, in $((SECONDS - start)) s:"
    [ ! -f "$results" ] || awk '{ group = $1; total[group]++; if ($4 ~ /^failed/) bad[group]++ }
        END { for (g in total) printf "   %s: %d of %d rounds failed\n", g, bad[g], total[g] }' \
        "$results" | sort
    ! grep -q ': failed' "$results" 2>/dev/null || { grep ': failed' "$results"; status=1; }
    return "$status"
}

status=0
for release in "${releases[@]}"; do
    if [ "$release" = "$DEBIAN_RELEASE" ]; then
        run_here || status=1
    else
        # In the release's tree, which the test command makes (as it does, once per machine);
        # the hogs outside it share its cores.
        bash scripts/debian.sh "$release" bash scripts/repeat.sh --times "$times" "${groups[@]}" ||
            status=1
    fi
done
exit "$status"

#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The test command's lane for Windows and the browser (scripts/test.sh runs it as a job beside
# the Linux suites): each part once the job that makes its Qt (windows-qt, web-qt) has passed.
# Fails if any part failed, after running the others.
#
#   scripts/other-platforms.sh [--windows] [--uia] [--web]
#     --windows   zarno.exe built and tested under Wine
#     --uia       and read through UI Automation, under Debian 13's Wine in its tree (once the
#                 debian-13-tree job has passed)
#     --web       the browser build, tested in Chromium, Firefox and WebKitGTK
set -uo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/jobs.sh

windows=false uia=false web=false
for option in "$@"; do
    case "$option" in
    --windows) windows=true ;;
    --uia) uia=true ;;
    --web) web=true ;;
    *)
        echo "usage: $0 [--windows] [--uia] [--web]" >&2
        exit 2
        ;;
    esac
done

windows_part() {
    stage "build-windows built" bash scripts/windows.sh || return 1
    # The Qt Test suites in one Wine session, one at a time (in one desktop a test's window
    # would take the focus from another's). The tests from outside make sessions of their own;
    # the second build of the reproducibility check runs beside them.
    local status=0
    stage "build-windows, Qt Test under Wine" \
        env PYTHONPATH="$PWD/tests" /usr/bin/python3 -m zarno_testing.wine_session \
        ctest --test-dir build-windows --output-on-failure --timeout 1800 -LE '^(e2e|package)$' ||
        status=1
    stage "build-windows, from outside" \
        ctest --test-dir build-windows --output-on-failure --timeout 1800 --parallel 2 \
        -L '^(e2e|package)$' || status=1
    # zarno.exe read through UI Automation by a client of our own: Debian 12's Wine 8 reads only
    # the window, so it runs under Debian 13's Wine 10, in the Debian 13 tree, with the two
    # programs brought in.
    if $uia; then
        echo "== zarno.exe through UI Automation, under Debian 13's Wine"
        job_await debian-13-tree &&
            stage "zarno.exe through UI Automation" bash scripts/debian.sh 13 \
                --bring build-windows/zarno.exe --bring build-windows/uia_client.exe \
                env PYTHONPATH=tests /usr/bin/python3 tests/windows/test_uia.py \
                build-windows/zarno.exe build-windows/uia_client.exe build-windows/uia-artifacts ||
            status=1
    else
        echo "zarno.exe through UI Automation: left out with the Debian 13 tree (--no-trees)"
    fi
    return "$status"
}

failed=()
if $windows; then
    echo "== build-windows (zarno.exe, tested under Wine)"
    job_await windows-qt && windows_part || failed+=("Windows")
fi
if $web; then
    echo "== build-web (Zarno in the browser, tested in Chromium, Firefox and WebKitGTK)"
    job_await web-qt && stage "build-web, built and tested" bash scripts/web.sh --test ||
        failed+=("the browser")
fi
if [ ${#failed[@]} -gt 0 ]; then
    echo "failed: ${failed[*]}"
    exit 1
fi

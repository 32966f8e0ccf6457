#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Zarno for the browser into build-web/: the page, its script, the module and the
# licences, a folder that any static web host serves as it is. It links a Qt for WebAssembly
# built once per machine from Debian's own source (scripts/web-qt.sh), with Debian 13's
# emscripten: on another release (Debian 12's emscripten is too old, and Qt's build takes
# testing's for an emsdk of its own, which it is not) the build runs in the Debian 13 tree that
# the test command makes (scripts/debian.sh), and build-web/ is copied out of it.
#
#   scripts/web.sh           builds build-web/
#   scripts/web.sh --test    and runs the browser tests on it, in Chromium, Firefox and WebKitGTK
#   scripts/web.sh --bench   and measures the page against the floor (docs/performance.md)
#
# To try it: scripts/serve-web.py build-web, then open http://127.0.0.1:8000/ in a browser.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/packages.sh

test=false bench=false
for option in "$@"; do
    case "$option" in
    --test) test=true ;;
    --bench) bench=true ;;
    *)
        echo "usage: $0 [--test] [--bench]" >&2
        exit 2
        ;;
    esac
done

if [ "$DEBIAN_RELEASE" != 13 ]; then
    exec bash scripts/debian.sh 13 bash scripts/web.sh "$@"
fi

packages=("${WEB_BUILD_PACKAGES[@]}")
$test || $bench && packages+=("${WEB_TEST_PACKAGES[@]}")
ensure_packages "${packages[@]}"
qt=$(bash scripts/web-qt.sh)
export EMSDK=/usr/share/emscripten

echo "== build-wasm (Zarno for the browser, with $qt)"
"$qt/bin/qt-cmake" -S . -B build-wasm -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DZARNO_WARNINGS_AS_ERRORS=ON -DZARNO_BENCHMARKS="$($bench && echo ON || echo OFF)" >/dev/null
cmake --build build-wasm --parallel "$(nproc)"
rm -rf build-web
cmake --install build-wasm --prefix "$PWD/build-web" >/dev/null
echo "build-web/: $(du -sh build-web | cut -f1), the module $(stat -c %s build-web/zarno.wasm) bytes"

if $test; then
    echo "== the browser tests"
    PYTHONPATH="$PWD/tests" /usr/bin/python3 tests/web/test_web.py build-web build-wasm/web-artifacts
fi

if $bench; then
    echo "== the page against the floor"
    PYTHONPATH="$PWD/tests" /usr/bin/python3 bench/web.py build-web build-wasm/bench
fi

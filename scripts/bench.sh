#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds Zarno's start-up harness and micro-benchmarks and runs them (docs/performance.md).
#
#   scripts/bench.sh         the desktop program
#   scripts/bench.sh --web   the page in the browser (scripts/web.sh --bench)
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --web ]; then
    exec bash scripts/web.sh --bench
fi
. scripts/lib/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" xvfb python3 libbenchmark-dev

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DZARNO_BENCHMARKS=ON
cmake --build build-bench --parallel "$(nproc)" --target zarno_startup zarno_micro
cmake --build build-bench --target bench

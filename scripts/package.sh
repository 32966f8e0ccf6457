#!/usr/bin/env bash
# Builds Zarno's Debian package: build/zarno_VERSION_ARCH.deb.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" dpkg-dev file

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build build --parallel "$(nproc)"
(cd build && cpack -G DEB)

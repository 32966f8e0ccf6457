#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Builds Zarno's Debian package from debian/, with dpkg-buildpackage in a private copy of
# the sources, so that nothing is written beside the clone: OUT/zarno_VERSION_ARCH.deb,
# OUT being build/ unless given.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"

out="$(realpath -m "${1:-build}")"
mkdir -p "$out"
work="$(mktemp -d "$out/package.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir "$work/zarno"
cp -a CMakeLists.txt LICENSE src desktop docs debian "$work/zarno/"
# Only the package itself: no separate debug-symbol package.
(cd "$work/zarno" && DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-} noddebs" \
    dpkg-buildpackage --build=binary --no-sign)
mv "$work"/zarno_*.deb "$out/"
ls "$out"/zarno_*.deb

#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs the analysers that Qt projects run on the program's sources: clang-tidy with the checks
# of .clang-tidy, and clazy, the Qt-aware one, at levels 0 to 2; and clang-format, which every
# C++ file, the tests' and benchmarks' too, must already be formatted as (.clang-format; the few
# lines it would break are kept off with "// clang-format off"). Any finding fails.
# Usage: analysers.sh BUILD_DIR (with compile_commands.json) SOURCE_DIR
set -euo pipefail
build="$1"
cd "$2"
status=0

# The program's sources that this build compiles: another platform's files need its headers.
mapfile -t sources < <(python3 -c '
import json, os, sys
build, top = sys.argv[1], os.path.join(os.getcwd(), "src", "")
commands = json.load(open(os.path.join(build, "compile_commands.json")))
print("\n".join(sorted({c["file"] for c in commands
                        if c["file"].startswith(top) and c["file"].endswith(".cpp")})))' "$build")

echo "== clang-tidy"
# A file a process, as many at once as there are cores.
tidy="$(printf '%s\0' "${sources[@]}" |
    xargs -0 -n 1 -P "$(nproc)" clang-tidy -p "$build" --quiet 2>&1)" || status=1
grep -v "warnings\? generated\.$" <<<"$tidy" || true

echo "== clazy (level0, level1, level2)"
clazy="$(clazy-standalone -p "$build/compile_commands.json" -checks=level0,level1,level2 \
    "${sources[@]}" 2>&1)" || status=1
if grep -E "(warning|error):" <<<"$clazy"; then
    status=1
fi

echo "== clang-format"
while IFS= read -r -d '' file; do
    if ! clang-format --style=file "$file" | diff -u --label "$file" --label formatted "$file" -; then
        status=1
    fi
done < <(find src tests bench -name '*.cpp' -print0 -o -name '*.h' -print0)
exit "$status"

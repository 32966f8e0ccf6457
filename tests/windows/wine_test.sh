#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs a Qt Test program under Wine with its report on standard output, as on Linux: on Windows
# Qt Test writes its report to the debugger unless it is asked for a file.
#
#   wine_test.sh PROGRAM.exe [ARGUMENT …]
set -uo pipefail
program=$1
shift
report=$(mktemp --suffix=.txt)
trap 'rm -f "$report"' EXIT
wine "$program" "$@" -o "$report,txt"
status=$?
cat "$report"
exit "$status"

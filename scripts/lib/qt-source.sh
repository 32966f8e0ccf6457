# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Debian's own Qt source, fetched and built for the Windows and browser builds
# (scripts/windows-qt.sh, scripts/web-qt.sh). Sourced.

# Fetches Debian's source of PACKAGE at VERSION into the folder DIR, through a private apt set-up:
# the machine's own sources (one-line or deb822) as deb-src, and lists of its own, so that
# nothing of the machine's apt configuration changes.
fetch_debian_source() { # PACKAGE VERSION DIR
    local dir=$3 f
    mkdir -p "$dir/apt/lists/partial" "$dir/apt/sources"
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] && sed -n 's/^deb /deb-src /p' "$f"
    done >"$dir/apt/sources/debian.list"
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$dir/apt/sources/$(basename "$f")"
    done
    local apt=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$dir/apt/sources"
               -o "Dir::State::Lists=$dir/apt/lists" -o Debug::NoLocking=1)
    echo "Fetching Debian's $1 $2 source"
    apt-get "${apt[@]}" update -qq
    (cd "$dir" && apt-get "${apt[@]}" source --only-source -qq "$1=$2")
}

# Prints the folder of Debian's qt6-base source at VERSION in the folder WORK: fetched there,
# unless a build that was stopped left it, which then goes on with it.
qt_source() { # VERSION WORK
    if [ ! -f "$2/.fetched" ]; then
        rm -rf "$2"
        fetch_debian_source qt6-base "$1" "$2" >&2
        touch "$2/.fetched"
    fi
    find "$2" -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1
}

# Builds the Qt configured in WORK/build and installs it into PREFIX, marked complete (the
# build folder then goes).
qt_build_and_install() { # WORK PREFIX
    nice cmake --build "$1/build" --parallel "$(nproc)"
    cmake --install "$1/build" >/dev/null
    touch "$2/.complete"
    rm -rf "$1"
}

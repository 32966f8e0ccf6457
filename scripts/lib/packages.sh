# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the Debian packages that a step needs, skipping those already there.
# Sourced by the run and test scripts: `ensure_packages name …`; DEBIAN_RELEASE, the
# machine's Debian release (12, 13, or testing, which has no number yet); and `debian_release`,
# what the project knows of each release that the suite runs on in a tree of its own.

DEBIAN_RELEASE=$(. /etc/os-release && echo "${VERSION_ID:-testing}")

ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if [ "$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null)" != "install ok installed" ]; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    echo "Installing: ${missing[*]}"
    # The package lists once a run: a second round installs from the lists the first fetched.
    if [ -z "${PACKAGE_LISTS_FETCHED:-}" ]; then
        "${sudo[@]}" apt-get update -qq
        PACKAGE_LISTS_FETCHED=1
    fi
    # A package's set-up (KWin's screen locker) asks systemd to unlock sessions, and says that it
    # cannot where systemd does not run, as in a container or a tree: harmless, and left unsaid.
    # A service that a package's set-up starts is the machine's, not the test run's
    # (scripts/lib/run-mark.sh).
    "${sudo[@]}" env -u ZARNO_RUN DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" \
        2> >(grep -v -e '^Failed to connect to bus: Host is down$' \
                      -e '^System has not been booted with systemd as init system' >&2)
}

# What building and running the program needs.
BUILD_PACKAGES=(cmake make g++ pkg-config qt6-base-dev libxcb1-dev fonts-liberation2)

# What building the Debian package needs besides.
PACKAGE_PACKAGES=(build-essential debhelper dpkg-dev file)

# What the tests need besides: Ninja for the test builds, Qt's platform interface (a touch
# cancelled as a system cancels it), an X server, a window manager, the
# accessibility bus and the tools that drive and read the window from outside; Wayland
# compositors (weston, and sway headless) to run the program natively on Wayland.
TEST_PACKAGES=(ninja-build qt6-base-private-dev xvfb openbox xdotool wmctrl x11-utils dbus-daemon
               libglib2.0-bin at-spi2-core python3 python3-pyatspi python3-pil desktop-file-utils appstream
               "${PACKAGE_PACKAGES[@]}" lintian reuse man-db libbenchmark-dev
               qt6-gtk-platformtheme gnome-themes-extra orca jwm weston sway xwayland
               qt6-wayland clang-tidy clang-format clazy reprotest diffoscope-minimal faketime locales-all
               autopkgtest)

# What the GNOME and Plasma sessions of the tests need: their compositors (with XWayland,
# above), Plasma's own title bar, and the desktop portal, from which Qt's GNOME-like title bar
# takes the buttons that the desktop's settings show. On the released Debians, 12 and 13
# (DESKTOP_RELEASES).
DESKTOP_TEST_PACKAGES=(gnome-shell kwin-wayland kwin-style-breeze xdg-desktop-portal
                       xdg-desktop-portal-gtk)
DESKTOP_RELEASES=(12 13)

# What the Windows build needs: the MinGW-w64 cross compiler, NSIS for the setup program, the
# font that zarno.exe carries and, for the Qt it builds once per machine, Debian's host Qt tools
# and the means to fetch and build Qt's source.
WINDOWS_BUILD_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix qt6-base-dev nsis
                        fonts-liberation2 qt6-base-dev-tools dpkg-dev perl xz-utils)

# What the Windows tests need: Wine (with the fonts it brings, "MS Sans Serif" among them) in
# an X session of their own, and libfaketime for the second build of the reproducibility check.
WINDOWS_TEST_PACKAGES=(wine wine64 fonts-wine xvfb xdotool x11-utils python3 python3-pil faketime)

# What the UI Automation test of zarno.exe needs: Debian 13's Wine (10), whose UI Automation
# reads another process's controls (Debian 12's Wine 8 sees only the window), in an X session.
UIA_TEST_PACKAGES=(wine wine64 fonts-wine xvfb xdotool x11-utils python3 python3-pil)

# What the browser build needs (scripts/web.sh): Debian 13's emscripten, and its Qt as the host
# Qt (moc, rcc, uic) for the Qt it builds once per machine from Debian's own qt6-base source; the
# layout's font, which the page carries. Only in the Debian 13 tree: Debian 12's emscripten is
# too old for Qt 6.8.
WEB_BUILD_PACKAGES=(emscripten cmake ninja-build qt6-base-dev qt6-base-dev-tools dpkg-dev xz-utils
                    fonts-liberation2 brotli librsvg2-bin)

# What the browser tests need: the three engines people use, each driven by a client of the
# suite's own (Python's standard library): Chromium headless through its DevTools protocol,
# Firefox ESR headless through WebDriver BiDi, WebKitGTK's MiniBrowser through WebKitWebDriver
# in an X session of its own (Xvfb, with its session and accessibility buses); Orca with
# Chromium in such a session, with a window manager and keys from xdotool; the pictures read
# with PIL; brotli, to unpack the page's compressed copies.
WEB_TEST_PACKAGES=(chromium firefox-esr webkit2gtk-driver xvfb dbus-daemon at-spi2-core
                   libglib2.0-bin orca openbox xdotool procps python3 python3-pil brotli)

# What making a tree of another release needs (scripts/debian.sh).
TREE_PACKAGES=(mmdebstrap debian-archive-keyring mount)

# The releases that the suite runs on in a tree, besides the machine's own.
TREE_RELEASES=(13 testing)

# What the suite knows of a release it runs on in a tree: its name; its suite on the mirror and
# the suites the tree's sources list; whether the mirror's copy may be frozen past its Release
# file's date (testing's is: a moving release copied once); whether it has a security archive;
# what the tree holds (what the scripts would install there, so that a run does not fetch it every
# time); and the options of scripts/test.sh there. The sanitizer build runs on Debian 12 alone:
# what it finds is the program's, whatever the release, and the run stays within its time.
debian_release() { # RELEASE: sets the RELEASE_ variables; fails for a release it does not know
    RELEASE=$1
    RELEASE_TREE_PACKAGES=("${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}")
    # The browser build runs once, from the machine's own run.
    RELEASE_SUITE_OPTIONS=(--no-windows --no-sanitizers --no-trees --no-web)
    case "$1" in
    13)
        RELEASE_NAME="Debian 13" RELEASE_SUITE=trixie RELEASE_FROZEN=false RELEASE_SECURITY=true
        RELEASE_SUITES=(trixie trixie-updates)
        # The UI Automation test of zarno.exe and the browser build run only there.
        RELEASE_TREE_PACKAGES+=("${UIA_TEST_PACKAGES[@]}" "${DESKTOP_TEST_PACKAGES[@]}"
                                "${WEB_BUILD_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}")
        ;;
    testing)
        RELEASE_NAME="Debian testing" RELEASE_SUITE=testing RELEASE_FROZEN=true
        RELEASE_SECURITY=false RELEASE_SUITES=(testing)
        ;;
    *) return 1 ;;
    esac
}

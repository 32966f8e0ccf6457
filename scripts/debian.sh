#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Zarno developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs the Linux suite on another Debian release than the machine's (13, testing): in a clean
# tree of that release, made once per machine with mmdebstrap from the machine's own Debian
# mirror and cached outside the clone, keyed by the release and everything that shapes the tree.
# Each run enters the tree as it was made (the changes of a run go to a layer that is thrown away
# afterwards), in a mount namespace of its own with its own /proc, /dev, /run and an empty /tmp,
# copies the sources in and runs `scripts/test.sh` there with the release's options
# (packages.sh). The cache of what is built once per machine is the run's own cache, so that what
# is built there once (the browser build's Qt) is kept. What the suite leaves (logs, screenshots)
# is copied out into build-debian-RELEASE/; the browser build (build-web/), whole, into the
# sources' build-web/.
#
#   scripts/debian.sh RELEASE             exits non-zero when the suite fails there
#   scripts/debian.sh RELEASE COMMAND...  runs COMMAND there instead, in the sources' folder
#                                         (bash for a shell), and exits with its status
#   scripts/debian.sh RELEASE --make-tree only makes the tree, where the cache does not have it
#   scripts/debian.sh RELEASE --bring PATH … COMMAND…
#                                         brings PATH (a built file, which the copy of the
#                                         sources leaves out with the build folders) into the
#                                         run at the same place; the option may be given more
#                                         than once
set -euo pipefail
# The tree is made and entered as root (mmdebstrap, the mounts): through sudo when not root.
[ "$(id -u)" -eq 0 ] || exec sudo --preserve-env=CI,TERM bash "$0" "$@"
cd "$(dirname "$0")/.."
. scripts/lib/packages.sh
repo=$PWD
[ $# -ge 1 ] && debian_release "$1" ||
    { echo "usage: $0 RELEASE [--make-tree | [--bring PATH]... [COMMAND...]]" >&2; exit 2; }
shift
brought=()
while [ $# -ge 2 ] && [ "$1" = --bring ]; do
    [ -e "$2" ] || { echo "scripts/debian.sh: nothing to bring at $2" >&2; exit 2; }
    brought+=("$2")
    shift 2
done
command=("$@")
[ $# -gt 0 ] || command=(bash scripts/test.sh "${RELEASE_SUITE_OPTIONS[@]}")

ensure_packages "${TREE_PACKAGES[@]}"

# The scripts inside still check for every package.
packages=("${RELEASE_TREE_PACKAGES[@]}")
options=(--variant=apt --components=main --dpkgopt=path-exclude=/usr/share/doc/*
         --dpkgopt=path-include=/usr/share/doc/*/copyright)
# A frozen copy of a release that moves on (testing) has a Release file past its date.
$RELEASE_FROZEN && options+=(--aptopt='Acquire::Check-Valid-Until "false"')

key=$( (printf '%s\n' "$RELEASE_SUITE" "${options[@]}"; printf '%s\n' "${packages[@]}" | sort -u) |
    sha256sum | cut -c1-12)
cache=${ZARNO_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/zarno}
tree=$cache/debian-$RELEASE_SUITE-$key

# The machine's own mirrors, the main archive's and the security archive's, from its apt
# sources (one-line or deb822), with the release's suites instead of the machine's: needed only
# to make a tree.
mirror_of() { # PATTERN: the first archive with a suite that matches PATTERN
    cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
        awk -v p="$1" '$1 == "deb" { for (i = 2; i <= NF; i++) if ($i !~ /^\[/) break
                                     if ($(i + 1) ~ p) { print $i; exit } }'
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk -v p="$1" 'BEGIN { RS = ""; FS = "\n" }
            { uri = suites = ""
              for (i = 1; i <= NF; i++) {
                  if ($i ~ /^URIs:/) {
                      uri = $i; sub(/^URIs:[ \t]*/, "", uri); sub(/[ \t].*/, "", uri) }
                  if ($i ~ /^Suites:/) { suites = $i; sub(/^Suites:/, "", suites) } }
              n = split(suites, s, /[ \t]+/)
              for (i = 1; i <= n; i++) if (s[i] ~ p && uri != "") { print uri; exit } }' "$f"
    done
}

# One tree at a time is made: a second job that needs the same tree waits for the first.
mkdir -p "$cache"
exec 7>"$tree.lock"
flock 7
if [ ! -f "$tree/.complete" ]; then
    # Made under a name of its own, renamed when complete: a stopped run leaves no tree that
    # looks finished.
    rm -rf "$tree" "$tree.part"
    # The machine's suite by its codename, or, on testing and unstable, by the name that its
    # sources may use instead.
    host=$(. /etc/os-release && echo "$VERSION_CODENAME")
    main=$(mirror_of "^($host|testing|unstable|sid)\$" | head -n 1)
    security=$(mirror_of "^($host|testing)-security\$" | head -n 1)
    [ -n "$main" ] || { echo "no Debian mirror in this machine's apt sources" >&2; exit 1; }
    echo "Making a $RELEASE_NAME tree from $main into $tree"
    start=$SECONDS
    sources=()
    for suite in "${RELEASE_SUITES[@]}"; do
        sources+=("deb $main $suite main")
    done
    if [ -n "$security" ] && $RELEASE_SECURITY; then
        sources+=("deb $security $RELEASE_SUITE-security main")
    fi
    mmdebstrap --mode=root --include="$(IFS=,; echo "${packages[*]}")" "${options[@]}" \
        "$RELEASE_SUITE" "$tree.part" "${sources[@]}"
    touch "$tree.part/.complete"
    mv "$tree.part" "$tree"
    echo "$RELEASE_NAME tree made in $((SECONDS - start)) s"
fi
exec 7>&-
if [ "${command[*]}" = --make-tree ]; then
    echo "$RELEASE_NAME tree: $tree"
    exit 0
fi

# The folder for what the runs leave, each build's folder replaced by the run that leaves a new
# one; the run's layer beside it (the builds go there, too large for a /tmp in memory), with the
# sources copied in: what git tracks, with the changes not yet committed, and no build folders
# but what is brought.
out=$repo/build-debian-$RELEASE
mkdir -p "$out"
# Runs in the same release may go on side by side (the suite, and the Windows and browser tests):
# each holds a lock on its layer while it lives, and a layer that nobody holds is one a stopped
# run left, which goes.
exec 5>"$out/.lock"
flock 5
for old in "$out"/run.*; do
    [ ! -d "$old" ] || ! flock -n "$old" true || rm -rf "$old"
done
run=$(mktemp -d "$out/run.XXXXXX")
exec 6<"$run"
flock 6
exec 5>&-
trap 'rm -rf "$run"' EXIT
mkdir -p "$run/upper/src/zarno" "$run/work" "$run/root"
if git -C "$repo" rev-parse --git-dir >/dev/null 2>&1; then
    git -C "$repo" ls-files -z --cached --others --exclude-standard |
        (cd "$repo" && xargs -0 -r sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh) |
        tar -C "$repo" --null -T - -cf - | tar -C "$run/upper/src/zarno" -xf -
else
    tar -C "$repo" --exclude='./build*' -cf - . | tar -C "$run/upper/src/zarno" -xf -
fi
[ ${#brought[@]} -eq 0 ] ||
    tar -C "$repo" -cf - "${brought[@]}" | tar -C "$run/upper/src/zarno" -xf -

# Inside the namespace: the tree with the run's layer on top, the kernel's file systems and
# an empty /tmp, as on a new machine, and a fresh /run; the host's name servers; the cache.
# The namespace's first process, and with it every process in it, ends with unshare, however
# unshare ends (a run that is stopped kills it).
echo "== $RELEASE_NAME: ${command[*]} in $tree"
status=0 start=$SECONDS
unshare --mount --pid --fork --kill-child --propagation private sh -ec '
    tree=$1 run=$2 cache=$3
    shift 3
    root=$run/root
    mount -t overlay overlay -o "lowerdir=$tree,upperdir=$run/upper,workdir=$run/work" "$root"
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount -t tmpfs -o mode=755 tmpfs "$root/dev"
    for d in null zero full random urandom tty; do
        touch "$root/dev/$d"
        mount --bind "/dev/$d" "$root/dev/$d"
    done
    mkdir -p "$root/dev/pts" "$root/dev/shm"
    mount -t devpts -o newinstance,ptmxmode=0666 devpts "$root/dev/pts"
    ln -s pts/ptmx "$root/dev/ptmx"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    ln -s /proc/self/fd "$root/dev/fd"
    ln -s /proc/self/fd/0 "$root/dev/stdin"
    ln -s /proc/self/fd/1 "$root/dev/stdout"
    ln -s /proc/self/fd/2 "$root/dev/stderr"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
    mount -t tmpfs -o mode=755 tmpfs "$root/run"
    mkdir -p "$root/run/lock" "$root/run/user"
    chmod 1777 "$root/run/lock"
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
    mkdir -p "$root/root/.cache/zarno"
    mount --bind "$cache" "$root/root/.cache/zarno"
    exec chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM="${TERM:-dumb}" \
        CI="${CI:-}" PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        sh -c "cd /src/zarno && exec \"\$@\"" sh "$@"
' sh "$tree" "$run" "$cache" "${command[@]}" || status=$?

# What the run left for a reader: the logs and pictures of every build's tests (build-windows:
# those of the tests of what was brought) and of the repetitions (build-repeat).
for build in test asan windows wasm repeat; do
    [ -d "$run/upper/src/zarno/build-$build" ] || continue
    rm -rf "$out/build-$build"
    (cd "$run/upper/src/zarno/build-$build" &&
        find . -path ./CMakeFiles -prune -o \( -name '*.png' -o -name '*.log' -o -name '*.xml' \) \
            -type f -print0 | tar --null -T - -cf - 2>/dev/null) |
        (mkdir -p "$out/build-$build" && tar -C "$out/build-$build" -xf -)
done
if [ -d "$run/upper/src/zarno/build-web" ]; then
    rm -rf "$repo/build-web"
    cp -a "$run/upper/src/zarno/build-web" "$repo/build-web"
fi
verdict=passed
[ "$status" -eq 0 ] || verdict="failed ($status)"
echo "$RELEASE_NAME: ${command[*]} $verdict" \
    "in $((SECONDS - start)) s; what it left: $out"
exit "$status"

#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
# Makes a Debian 13 root with debootstrap, outside the checkout, and runs a command in this
# checkout inside it. Needs root and Debian's archive, whose address comes from the host's apt
# sources.
#   scripts/debian13-root.sh [COMMAND [ARG...]]
# The root is NUVALET_DEBIAN13_ROOT (default /var/tmp/nuvalet-debian13), made once and reused:
# it holds what scripts/install-deps.sh installs, the Wayland compositors and tools, and an
# ordinary user "nuvalet" (sway refuses to run as root). COMMAND runs as root, in the checkout,
# which is bound at /nuvalet; its build/ is the root's own, so that builds of the host and of
# the root never mix. Without COMMAND the root is only made.
set -eu

# Every run mounts in a private mount namespace: runs side by side cannot unmount each
# other's /proc, and a run that is killed leaves no mount behind.
if [ -z "${NUVALET_DEBIAN13_NAMESPACE:-}" ]; then
    NUVALET_DEBIAN13_NAMESPACE=1 exec unshare --mount --propagation private sh "$0" "$@"
fi

cd "$(dirname "$0")/.."
CHECKOUT=$(pwd)
ROOT=${NUVALET_DEBIAN13_ROOT:-/var/tmp/nuvalet-debian13}

# What the root holds beyond scripts/install-deps.sh: the Wayland platform and layer-shell-qt,
# headless compositors, bars and their tools, and the accessibility bus.
EXTRA_PACKAGES="qt6-base-private-dev qt6-wayland qt6-wayland-dev liblayershellqtinterface-dev
xauth libx11-dev libxcb-xfixes0-dev
libwayland-dev sway labwc weston grim waybar wayland-utils wtype wlrctl fonts-dejavu-core
at-spi2-core python3-pyatspi"

in_root() {
    chroot "$ROOT" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        DEBIAN_FRONTEND=noninteractive CI="${CI:-}" "$@"
}

# The first Debian archive of the host's deb822 sources, or else of its one-line sources.
debian_mirror() {
    if [ -r /etc/apt/sources.list.d/debian.sources ]; then
        awk 'BEGIN { RS = ""; FS = "\n" }
             { uris = ""; suites = ""
               for (i = 1; i <= NF; i++) {
                   if ($i ~ /^URIs:/) uris = $i
                   if ($i ~ /^Suites:/) suites = $i } }
             uris != "" && suites !~ /-security/ {
                 sub(/^URIs:[ \t]*/, "", uris); split(uris, u, /[ \t]+/); print u[1]; exit }' \
            /etc/apt/sources.list.d/debian.sources
    elif [ -r /etc/apt/sources.list ]; then
        awk '$1 == "deb" && $3 !~ /-security/ { for (i = 2; i <= NF; i++) if ($i ~ /:\/\//) {
             print $i; exit } }' /etc/apt/sources.list
    fi
}

MOUNTED=""
mount_in_root() {
    _target=$ROOT$1
    shift
    mkdir -p "$_target"
    mount "$@" "$_target"
    MOUNTED="$_target $MOUNTED"
}
unmount_all() {
    for _target in $MOUNTED; do
        umount "$_target" || umount -l "$_target"
    done
    MOUNTED=""
}
trap unmount_all EXIT
trap 'exit 130' INT TERM

# One run at a time makes or changes the root.
mkdir -p "$(dirname "$ROOT")"
exec 9>"$ROOT.lock"
flock 9

if [ ! -e "$ROOT/.nuvalet-debootstrap-done" ]; then
    if ! command -v debootstrap >/dev/null; then
        apt-get -o DPkg::Lock::Timeout=900 update -qq
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
            --no-install-recommends debootstrap
    fi
    MIRROR=$(debian_mirror)
    if [ -z "$MIRROR" ]; then
        echo "debian13-root: no Debian archive in the host's apt sources" >&2
        exit 1
    fi
    # An unfinished root from a run that was stopped; nothing is mounted in it here.
    rm -rf --one-file-system "$ROOT"
    echo "== debian13-root: debootstrap into $ROOT"
    debootstrap --variant=minbase trixie "$ROOT" "$MIRROR" >"$ROOT.debootstrap.log" 2>&1 ||
        { tail -n 30 "$ROOT.debootstrap.log" >&2; exit 1; }
    # No daemon of a package starts inside the root.
    printf '#!/bin/sh\nexit 101\n' >"$ROOT/usr/sbin/policy-rc.d"
    chmod 755 "$ROOT/usr/sbin/policy-rc.d"
    touch "$ROOT/.nuvalet-debootstrap-done"
fi

mount_in_root /proc -t proc proc
mount_in_root /sys -t sysfs sysfs
mount_in_root /dev --bind /dev
mount_in_root /dev/pts --bind /dev/pts
mount_in_root /dev/shm -t tmpfs -o mode=1777 tmpfs
cp /etc/resolv.conf "$ROOT/etc/resolv.conf" 2>/dev/null || true

# The checkout, with a build/ of the root's own over its build/, one for each checkout: all
# are /nuvalet inside, and two runs side by side must not build into the same folder.
BUILD=$ROOT/var/lib/nuvalet/$(printf '%s' "$CHECKOUT" | tr -c 'A-Za-z0-9._-' '_')
mkdir -p "$CHECKOUT/build" "$BUILD"
mount_in_root /nuvalet --bind "$CHECKOUT"
mount_in_root /nuvalet/build --bind "$BUILD"

wanted=$(cat scripts/install-deps.sh; echo "$EXTRA_PACKAGES")
if [ "$(cat "$ROOT/.nuvalet-packages" 2>/dev/null)" != "$wanted" ]; then
    echo "== debian13-root: packages"
    # shellcheck disable=SC2086
    {
        in_root apt-get update -qq &&
            in_root /nuvalet/scripts/install-deps.sh &&
            in_root apt-get install -y -qq --no-install-recommends $EXTRA_PACKAGES &&
            in_root apt-get clean
    } >"$ROOT.packages.log" 2>&1 || { tail -n 30 "$ROOT.packages.log" >&2; exit 1; }
    in_root id nuvalet >/dev/null 2>&1 || in_root useradd --create-home --shell /bin/sh nuvalet
    printf '%s\n' "$wanted" >"$ROOT/.nuvalet-packages"
fi
exec 9>&-

[ $# -eq 0 ] && exit 0
in_root sh -c 'cd /nuvalet && exec "$@"' sh "$@"

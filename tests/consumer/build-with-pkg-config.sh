#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
# Builds and runs the consumer as a plain-Makefile host would: compiler flags from
# pkg-config alone. Every installed header must also compile on its own.
#   build-with-pkg-config.sh <prefix> <libdir relative to prefix> <work dir> <version>
# Honours CXX, CXXFLAGS, LDFLAGS and PKG_CONFIG.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
prefix=$1
libdir=$2
out=$3
version=$4

export PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}"
pkgconfig=${PKG_CONFIG:-pkg-config}
cxx=${CXX:-c++}
# Qt requires position-independent code in its users.
flags="-std=c++17 -fPIC -Wall -Wextra -Wpedantic -Werror ${CXXFLAGS:-}"

if ! "$pkgconfig" --exists --print-errors "nuvalet = $version"; then
    echo "pkg-config does not find nuvalet $version" >&2
    exit 1
fi
cflags=$("$pkgconfig" --cflags nuvalet)
libs=$("$pkgconfig" --libs nuvalet)
rpath=$("$pkgconfig" --variable=libdir nuvalet)
echo "cflags: $cflags"
echo "libs: $libs"

mkdir -p "$out"
for header in "$prefix"/include/Nuvalet/*.h; do
    name=$(basename "$header")
    # shellcheck disable=SC2086
    echo "#include <Nuvalet/$name>" | $cxx $flags $cflags -fsyntax-only -x c++ - ||
        { echo "<Nuvalet/$name> does not compile on its own" >&2; exit 1; }
done

# shellcheck disable=SC2086
$cxx $flags $cflags "$here/main.cpp" -o "$out/nuvalet-consumer" $libs ${LDFLAGS:-} \
    "-Wl,-rpath,$rpath"
"$out/nuvalet-consumer"

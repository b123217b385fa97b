#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Nuvalet authors
# Builds and runs the consumer with qmake, the library through PKGCONFIG.
#   build-with-qmake.sh <qmake> <make> <prefix> <libdir relative to prefix> <work dir>
# Exits 77 (skipped) without qmake or make. Honours CXX, CXXFLAGS and LDFLAGS.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
qmake=$1
make=$2
prefix=$3
libdir=$4
out=$5

if [ -z "$qmake" ] || [ ! -x "$qmake" ] || [ -z "$make" ]; then
    echo "qmake or make not available: skipped"
    exit 77
fi

export PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig${PKG_CONFIG_PATH:+:$PKG_CONFIG_PATH}"
cxx=${CXX:-c++}

mkdir -p "$out"
cd "$out"
"$qmake" "$here/consumer.pro" \
    "QMAKE_CXX=$cxx" "QMAKE_LINK=$cxx" \
    "QMAKE_CXXFLAGS+=-Wpedantic -Werror ${CXXFLAGS:-}" \
    "QMAKE_LFLAGS+=${LDFLAGS:-}" \
    "QMAKE_RPATHDIR+=$prefix/$libdir"
"$make"
./nuvalet-consumer

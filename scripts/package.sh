#!/usr/bin/env bash
# Builds QV Bench (only what is installed, in build/) and its Debian package; prints the
# package's path as the last line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target qvbench qvsim qvbench_icon |
  awk '/Building|Linking/ && !said { print "Building QV Bench in build/ ..."; said = 1; fflush() }'
rm -f build/package/qvbench_*.deb
(cd build && cpack -G DEB -B package >/dev/null)
deb=$(ls build/package/qvbench_*.deb)
echo "$(pwd)/$deb"

#!/usr/bin/env bash
# Builds QV Bench (only what is installed, in build/) and its Debian package; prints the
# package's path as the last line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh --quiet --target qvbench qvsim qvbench_icon
rm -f build/package/qvbench_*.deb
(cd build && cpack -G DEB -B package >/dev/null)
deb=$(ls build/package/qvbench_*.deb)
echo "$(pwd)/$deb"

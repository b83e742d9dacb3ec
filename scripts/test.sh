#!/usr/bin/env bash
# Builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 300
# The Debian package: built from the same build/ and its contents checked.
deb=$(bash scripts/package.sh | tail -n 1)
bash scripts/check-package.sh "$deb"

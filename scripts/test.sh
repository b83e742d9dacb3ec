#!/usr/bin/env bash
# Builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
# A build with nothing to do must do nothing: a rule that regenerates a file on every build would
# make every later change cost minutes. The second build may only re-check the source folders.
again=$(cmake --build build 2>&1)
if ! grep -q '^ninja: no work to do' <<<"$again"; then
  echo "A second build, with nothing changed, did work:" >&2
  echo "$again" >&2
  exit 1
fi
export QT_QPA_PLATFORM=offscreen
# One case more than there are CPUs: many cases spend much of their time waiting for a child
# process or a scaled time limit.
ctest --test-dir build --output-on-failure -j"$(( $(nproc) + 1 ))" --timeout 300
# The Debian package: built from the same build/ and its contents checked.
deb=$(bash scripts/package.sh | tail -n 1)
bash scripts/check-package.sh "$deb"

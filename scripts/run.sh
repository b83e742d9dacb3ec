#!/usr/bin/env bash
# Builds and starts QV Bench. Without arguments it runs on the built-in simulated bus;
# pass --port DEVICE (e.g. --port /dev/ttyUSB0 or --port Com3) for a real port.
# Only the two programs are built here (not the tests or the benchmarks).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh --quiet --target qvbench qvsim
exec ./build/qvbench "$@"
